// vornadel-cli format / display: the idle display's formatter and variable
// expansion at a chosen instant, for scripts and for checking a pattern.

#include "cli/CliCommand.h"
#include "cli/FixedScreenInfo.h"
#include "cli/CliFormatSettings.h"
#include "engine/DisplayString.h"
#include "platform/IClock.h"
#include "platform/IPerUserStore.h"
#include "platform/IScreenInfo.h"
#include "platform/linux/LinuxDebugOutput.h"
#include "platform/linux/LinuxSystemFacts.h"
#include "platform/linux/LinuxSystemInfo.h"
#include "settings/TVornadelSettings.h"
#include "text/DateTimeFormatter.h"
#include "text/FormatSettings.h"
#include "text/TextCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// Options shared by format and display. An empty at means --at was not given, and dataDir is
// filled only when parseOptions allows --data.
struct FormatOptions {
    std::optional<QString> localeName;
    std::optional<QString> formatSettingsFile;
    std::optional<QString> dataDir;
    QString at;
    QStringList positional;
};

// Reads the options; returns an error message for a usage error.
QString parseOptions(const QStringList &args, bool allowData, FormatOptions &options)
{
    // Scans once, left to right. A value option takes the next argument, a repeated option keeps
    // its last value, and "--" sends all that follows to positional. E.g. --at T "d m" gives at T
    // and the one positional "d m", while --at as the last argument returns at once.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // --data takes a value only for display; for format it falls through to the unknown-option
        // error below.
        const bool takesValue = arg == QLatin1String("--locale") || arg == QLatin1String("--format-settings") ||
                                arg == QLatin1String("--at") || (allowData && arg == QLatin1String("--data"));
        if (arg == QLatin1String("--")) {
            options.positional += args.mid(i + 1);
            break;
        }
        if (takesValue) {
            if (i + 1 >= args.size())
                return arg + QStringLiteral(" needs a value");
            const QString value = args[++i];
            if (arg == QLatin1String("--locale"))
                options.localeName = value;
            else if (arg == QLatin1String("--format-settings"))
                options.formatSettingsFile = value;
            else if (arg == QLatin1String("--data"))
                options.dataDir = value;
            else
                options.at = value;
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            // Any unknown argument longer than "--" that starts with it is an error. A single "-"
            // or "-x" is kept as a positional argument.
            return QStringLiteral("unknown option ") + arg;
        } else {
            options.positional.append(arg);
        }
    }
    // These checks run after the whole scan, in this order, so only the first problem is reported.
    // A malformed --at text passes here and fails later in parseInstant.
    if (options.localeName && options.formatSettingsFile)
        return QStringLiteral("--locale and --format-settings exclude each other");
    if (options.at.isEmpty())
        return QStringLiteral("--at is required");
    if (options.positional.size() != 1)
        return QStringLiteral("exactly one PATTERN is required");
    return {};
}

// Accepts ISO 8601 with optional milliseconds. Text with a Z or an offset is moved to local time
// and text without one is already read as local, so the formatter always gets local clock values.
std::optional<QDateTime> parseInstant(const QString &text)
{
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    if (instant.timeSpec() != Qt::LocalTime)
        instant = instant.toLocalTime();
    return instant;
}

std::optional<FormatSettings> loadFormatSettings(const FormatOptions &options, CliIo &io, int &exitCode)
{
    return loadCliFormatSettings(options.localeName, options.formatSettingsFile, io, exitCode);
}

// ---- display: the services the settings object needs, reduced to what a
// one-shot preview uses --------------------------------------------------------

// "now" is the instant asked for; the tick count runs as usual.
class FixedInstantClock : public IClock {
public:
    // now() stays frozen at the instant asked for. tickCount() counts milliseconds since
    // construction, cut to 32 bits by the unsigned conversion.
    explicit FixedInstantClock(QDateTime instant) : instant_(std::move(instant)) { sinceStart_.start(); }
    QDateTime now() const override { return instant_; }
    std::uint32_t tickCount() const override { return std::uint32_t(sinceStart_.elapsed()); }

private:
    QDateTime instant_;
    QElapsedTimer sinceStart_;
};

// The preview reads the settings file only; registry-style values are not
// consulted and nothing is written.
class EmptyPerUserStore : public IPerUserStore {
public:
    // Every read finds nothing, and every write, delete or key creation reports failure, so
    // nothing reaches or comes from the per-user store.
    std::optional<QString> readValue(const QString &, const QString &) const override { return std::nullopt; }
    bool writeValue(const QString &, const QString &, const QString &) override { return false; }
    bool deleteValue(const QString &, const QString &) override { return false; }
    bool ensureKey(const QString &) override { return false; }
};

// Steps run in order: options, instant, format settings, output. Each failure returns before
// anything is printed to io.out. parseOptions has already checked that there is exactly one
// positional, so first() is the pattern.
int runFormat(const QStringList &args, CliIo &io)
{
    FormatOptions options;
    if (const QString problem = parseOptions(args, false, options); !problem.isEmpty()) {
        io.err << "vornadel-cli format: " << problem << "\n";
        return CliExit::Usage;
    }
    const std::optional<QDateTime> at = parseInstant(options.at);
    if (!at) {
        io.err << "vornadel-cli format: --at needs an ISO 8601 date and time, e.g. 2026-03-14T09:26:53\n";
        return CliExit::Usage;
    }
    int exitCode = CliExit::Success;
    // On failure the loader has already printed the message and set exitCode to 2 or 1, which is
    // returned unchanged.
    const std::optional<FormatSettings> settings = loadFormatSettings(options, io, exitCode);
    if (!settings)
        return exitCode;
    io.out << DateTimeFormatter::format(options.positional.first(), *at, *settings) << "\n";
    return CliExit::Success;
}

// Makes the same checks as runFormat, then builds a TVornadelSettings on the fixed clock, empty
// store and fixed screen. Only with --data is a settings file read.
int runDisplay(const QStringList &args, CliIo &io)
{
    FormatOptions options;
    if (const QString problem = parseOptions(args, true, options); !problem.isEmpty()) {
        io.err << "vornadel-cli display: " << problem << "\n";
        return CliExit::Usage;
    }
    const std::optional<QDateTime> at = parseInstant(options.at);
    if (!at) {
        io.err << "vornadel-cli display: --at needs an ISO 8601 date and time, e.g. 2026-03-14T09:26:53\n";
        return CliExit::Usage;
    }
    int exitCode = CliExit::Success;
    const std::optional<FormatSettings> format = loadFormatSettings(options, io, exitCode);
    if (!format)
        return exitCode;

    FixedInstantClock clock(*at);
    EmptyPerUserStore store;
    FixedScreenInfo screen;
    LinuxDebugOutput debug;
    TVornadelSettings settings(store, screen, clock, debug, QString());
    if (options.dataDir) {
        const QFileInfo dir(*options.dataDir);
        // A missing or non-folder --data path is a failure (1), not a usage error.
        if (!dir.isDir()) {
            io.err << "vornadel-cli display: no such folder: " << *options.dataDir << "\n";
            return CliExit::Failure;
        }
        // E.g. --data cfg becomes the absolute path of cfg followed by "/". It is set before
        // LoadFromFile so that the load reads from that folder.
        settings.UserDataPath = QDir(dir.absoluteFilePath()).path() + u'/';
        settings.LoadFromFile();
    }
    // Computer and user names are read from the running system, so the same pattern can print
    // different text on different machines even at the same --at instant.
    const SystemFacts facts = LinuxSystemFacts::collect();
    LinuxSystemInfo system;
    DisplayString display(settings, system, clock, facts.computerName, facts.userName, *format);
    io.out << display.timeText(options.positional.first()) << "\n";
    return CliExit::Success;
}

// Static registration objects add their command to the registry during static initialisation. The
// usage string is the text --help shows for the command.
const CliCommandRegistration formatRegistration(CliCommand{
    QStringLiteral("format"),
    QStringLiteral("  format [--locale NAME | --format-settings FILE] --at ISO-DATETIME PATTERN\n"
                   "      prints PATTERN formatted as a date-time pattern (d m yy h nn am/pm ...) at that instant"),
    runFormat});

const CliCommandRegistration displayRegistration(CliCommand{
    QStringLiteral("display"),
    QStringLiteral("  display [--locale NAME | --format-settings FILE] [--data DIR] --at ISO-DATETIME PATTERN\n"
                   "      prints the idle display's text for PATTERN: variables (%fm% %cpu% %days:12/25% ...)\n"
                   "      from the live system, then the date-time pattern at that instant; --data reads\n"
                   "      WeekAdjust from DIR's Vornadel.ini\n"
                   "      FILE holds Key=value lines: ShortDateFormat, LongDateFormat, DateSeparator,\n"
                   "      TimeSeparator, ShortTimeFormat, LongTimeFormat, TimeAMString, TimePMString,\n"
                   "      ShortMonthNames, LongMonthNames, ShortDayNames, LongDayNames (comma lists,\n"
                   "      January/Sunday first), DecimalSeparator, ThousandSeparator"),
    runDisplay});

}  // namespace
