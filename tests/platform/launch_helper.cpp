// Launches one target through the real shell layer and exits at once, so a
// test can see the launched program outlive the process that started it.
// Usage: vornadel_launch_helper FILE [PARAMS [FOLDER]]; prints the code.
#include "platform/linux/LinuxShell.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2)
        return 2;
    ShellExecuteRequest request;
    request.file = arguments.at(1);
    request.params = arguments.value(2);
    request.folder = arguments.value(3);
    std::printf("%d\n", LinuxShell().shellExecute(request));
    return 0;
}
