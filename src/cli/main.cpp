/*
 * Runs the command-line tool by handing everything after the first argument to the registered
 * command whose name matches that argument. add keeps the shared command list sorted by name, so
 * the usage text lists commands alphabetically. A name registered twice leaves both entries, and
 * the lookup in main runs the first one.
 */
#include "cli/CliCommand.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

void CliCommandRegistry::add(CliCommand command)
{
    // all() hands out a const reference to a function-local static, and the const_cast lets add
    // change that same list. Because the static is built on first use, registrations made from
    // other files' static initialisers find it ready whatever the initialisation order.
    auto &commands = const_cast<QList<CliCommand> &>(all());
    commands.append(std::move(command));
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand &a, const CliCommand &b) { return a.name < b.name; });
}

const QList<CliCommand> &CliCommandRegistry::all()
{
    static QList<CliCommand> commands;
    return commands;
}

namespace {

void printUsage(QTextStream &stream)
{
    stream << "usage: vornadel-cli COMMAND [ARGS...]\n";
    for (const CliCommand &command : CliCommandRegistry::all())
        stream << command.usage << (command.usage.endsWith(u'\n') ? "" : "\n");
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    CliIo io{out, err};

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        // With no arguments, the usage goes to stderr with exit code Usage; "--help" or "-h"
        // prints it to stdout with exit code Success.
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? CliExit::Usage : CliExit::Success;
    }
    // The command name is taken off the list, so the command receives only its own arguments.
    const QString name = args.takeFirst();
    for (const CliCommand &command : CliCommandRegistry::all()) {
        if (command.name == name)
            return command.run(args, io);
    }
    err << "vornadel-cli: unknown command '" << name << "'\n";
    printUsage(err);
    return CliExit::Usage;
}
