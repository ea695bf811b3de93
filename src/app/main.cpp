#include "app/ProgramEntry.h"
#include "platform/linux/LinuxSystemFacts.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Taken before QApplication removes the options it knows (-name, ...),
    // which may be part of a command handed over.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const SystemFacts facts = LinuxSystemFacts::collect();

    QApplication app(argc, argv);
    return ProgramEntry::Run(arguments, facts);
}
