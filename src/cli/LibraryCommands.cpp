// vornadel-cli library: inspect and convert library, exchange and legacy files.

#include "cli/CliCommand.h"
#include "cli/OrderedJson.h"
#include "library/LibraryWriteError.h"
#include "library/TMagicWordList.h"
#include "platform/IUserNotifier.h"

#include <algorithm>

namespace {

// Exit code of "library save" when the list was too short to be written.
constexpr int kNothingWritten = 3;

// Serves both as the registry's --help text and as the text printed after every usage error of
// this command.
const QString kUsage = QStringLiteral(
    "  library dump FILE [--library]    print the entries of a library or exchange file, one JSON object a line\n"
    "  library save IN OUT [--ansi]     load exchange file IN and write it to OUT (UTF-8, or Windows-1252)\n"
    "  library import-dat FILE          print the entries of a legacy Pallimor.dat file\n");

// Messages go to stderr; the tool never asks questions.
class StderrNotifier : public IUserNotifier {
public:
    // Flushes after each message so it is not held back behind later output on the stream.
    explicit StderrNotifier(QTextStream &err) : m_err(err) {}
    void showMessage(const QString &text) override
    {
        // The message separates its parts with carriage returns, which a
        // terminal would print over each other.
        QString readable = text;
        m_err << readable.replace(u'\r', u'\n') << '\n';
        m_err.flush();
    }
    // Questions are not shown; each one is answered No.
    bool askYesNo(const QString &, bool) override { return false; }

private:
    QTextStream &m_err;
};

struct Arguments {
    QStringList positional;
    QStringList flags;
};

// Position does not matter: any argument starting with "--" is a flag, and the rest are positional
// in their order. E.g. a --library b gives positional a, b and flag --library. A lone "--" also
// becomes a flag.
Arguments splitArguments(const QStringList &args)
{
    Arguments result;
    for (const QString &arg : args)
        (arg.startsWith(QLatin1String("--")) ? result.flags : result.positional).append(arg);
    return result;
}

// Needs exactly positionalCount positionals, and every flag must be in allowedFlags. A repeated
// allowed flag still passes.
bool fits(const Arguments &args, qsizetype positionalCount, const QStringList &allowedFlags)
{
    if (args.positional.size() != positionalCount)
        return false;
    return std::all_of(args.flags.cbegin(), args.flags.cend(),
                       [&](const QString &flag) { return allowedFlags.contains(flag); });
}

// Fields keep this order in the output line, where a QJsonObject would sort its keys.
QString toJsonLine(const TMagicWord &entry)
{
    return orderedJsonLine({{QStringLiteral("MagicWord"), entry.MagicWord},
                            {QStringLiteral("ExeName"), entry.ExeName},
                            {QStringLiteral("Path"), entry.Path},
                            {QStringLiteral("Params"), entry.Params},
                            {QStringLiteral("Notes"), entry.Notes},
                            {QStringLiteral("GUID"), entry.GUID},
                            {QStringLiteral("StartMode"), entry.StartMode},
                            {QStringLiteral("RunAsAdmin"), entry.RunAsAdmin},
                            {QStringLiteral("RunAsAny"), entry.RunAsAny},
                            {QStringLiteral("Disable32BitRedir"), entry.Disable32BitRedir},
                            {QStringLiteral("UseCount"), entry.UseCount}});
}

void printEntries(const TMagicWordList &list, QTextStream &out)
{
    for (const TMagicWord &entry : list)
        out << toJsonLine(entry) << '\n';
    out.flush();
}

int usageError(CliIo &io, const QString &problem)
{
    io.err << "vornadel-cli library: " << problem << "\nusage:\n" << kUsage;
    return CliExit::Usage;
}

// Entries that were read are printed even when the load fails; in that case the exit code is 1.
int dump(const Arguments &args, CliIo &io)
{
    if (!fits(args, 1, {QStringLiteral("--library")}))
        return usageError(io, QStringLiteral("dump takes FILE [--library]"));
    StderrNotifier notifier(io.err);
    TMagicWordList list;
    const bool loaded = list.LoadFromFile(args.positional[0], args.flags.contains(QLatin1String("--library")),
                                          &notifier);
    printEntries(list, io.out);
    return loaded ? CliExit::Success : CliExit::Failure;
}

// There are three outcomes besides a usage error. A failed load gives 1 and writes nothing. A
// false from SaveToFile gives kNothingWritten (3). A LibraryWriteError gives 1 with its message.
// Without --ansi, SaveToFile gets true as its second argument, which the usage text ties to UTF-8.
int save(const Arguments &args, CliIo &io)
{
    if (!fits(args, 2, {QStringLiteral("--ansi")}))
        return usageError(io, QStringLiteral("save takes IN OUT [--ansi]"));
    StderrNotifier notifier(io.err);
    TMagicWordList list;
    // A file that did not read cleanly is not passed on.
    if (!list.LoadFromFile(args.positional[0], false, &notifier))
        return CliExit::Failure;
    try {
        if (!list.SaveToFile(args.positional[1], !args.flags.contains(QLatin1String("--ansi")))) {
            io.err << "vornadel-cli library: fewer than two entries; nothing was written\n";
            return kNothingWritten;
        }
    } catch (const LibraryWriteError &error) {
        io.err << error.message() << '\n';
        return CliExit::Failure;
    }
    return CliExit::Success;
}

// Exits 0 whenever the arguments fit, whatever ImportLegacyDAT read; only the printed lines show
// what was imported.
int importDat(const Arguments &args, CliIo &io)
{
    if (!fits(args, 1, {}))
        return usageError(io, QStringLiteral("import-dat takes FILE"));
    TMagicWordList list;
    list.ImportLegacyDAT(args.positional[0]);
    printEntries(list, io.out);
    return CliExit::Success;
}

// The first argument picks the subcommand. The rest are split before dispatch, so a flag written
// before the file is accepted too.
int runLibrary(const QStringList &args, CliIo &io)
{
    if (args.isEmpty())
        return usageError(io, QStringLiteral("missing subcommand"));
    const QString subcommand = args.first();
    const Arguments rest = splitArguments(args.mid(1));
    if (subcommand == QLatin1String("dump"))
        return dump(rest, io);
    if (subcommand == QLatin1String("save"))
        return save(rest, io);
    if (subcommand == QLatin1String("import-dat"))
        return importDat(rest, io);
    return usageError(io, QStringLiteral("unknown subcommand '%1'").arg(subcommand));
}

// Registers "library" with the same usage text that usageError prints.
const CliCommandRegistration kRegistration(CliCommand{QStringLiteral("library"), kUsage, runLibrary});

}  // namespace
