#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// Exit codes shared by every command.
namespace CliExit {
constexpr int Success = 0;
constexpr int Failure = 1;
constexpr int Usage = 2;
}

struct CliIo {
    QTextStream &out;
    QTextStream &err;
};

// A top-level command ("library", "settings", ...). Each command file
// registers itself with a static CliCommandRegistration.
struct CliCommand {
    QString name;
    QString usage;  // one or more lines for --help
    std::function<int(const QStringList &args, CliIo &io)> run;
};

class CliCommandRegistry {
public:
    static void add(CliCommand command);
    static const QList<CliCommand> &all();
};

struct CliCommandRegistration {
    explicit CliCommandRegistration(CliCommand command) { CliCommandRegistry::add(std::move(command)); }
};
