// A second (or first) start of the program, as far as the single-instance
// check goes: used by tst_singleinstance to race real processes.
//
//   singleinstance_helper <directory> <name> <command text> <expected messages>
//
// Prints "primary" and then "received:<text>" per message, ending after the
// expected number of messages or 10 s; or prints "sent" or "failed".
#include "platform/linux/LinuxSingleInstance.h"
#include "support/FakeDebugOutput.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5)
        return 2;
    FakeDebugOutput debug;
    LinuxSingleInstance instance(debug, arguments[1], arguments[2]);
    if (!instance.tryBecomePrimary()) {
        say(instance.sendToPrimary(LinuxSingleInstance::messageFromThisProcess(arguments[3])) ? "sent" : "failed");
        return 0;
    }
    say("primary");
    int remaining = arguments[4].toInt();
    QObject::connect(&instance, &ISingleInstance::messageReceived, &app, [&](const InstanceMessage &message) {
        say("received:" + message.commandText);
        if (--remaining <= 0)
            app.quit();
    });
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    return remaining > 0 ? app.exec() : 0;
}
