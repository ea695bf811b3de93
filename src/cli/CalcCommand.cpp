// vornadel-cli calc: what the command box shows after a "=" line ran
// through the calculator, for scripts and for checking an expression.

#include "cli/CliCommand.h"
#include "cli/CliFormatSettings.h"
#include "engine/Calculator.h"
#include "text/FormatSettings.h"
#include "text/TextCodec.h"

#include <QFile>
#include <QLocale>
#include <optional>

namespace {

// Each option stays empty unless its flag is given; words gathers every argument that is not an
// option or an option's value.
struct CalcOptions {
    std::optional<QString> localeName;
    std::optional<QString> formatSettingsFile;
    QStringList words;
};

// Reads the options; returns an error message for a usage error.
QString parseOptions(const QStringList &args, CalcOptions &options)
{
    // A lone "--" ends option parsing, so "calc -- --5" yields the word "--5". A single-dash
    // argument such as "-3" is an ordinary word, because only "--" followed by more characters
    // counts as an option.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--")) {
            options.words += args.mid(i + 1);
            break;
        }
        if (arg == QLatin1String("--locale") || arg == QLatin1String("--format-settings")) {
            // The value is taken by advancing i past it. A repeated flag keeps its last value.
            if (i + 1 >= args.size())
                return arg + QStringLiteral(" needs a value");
            (arg == QLatin1String("--locale") ? options.localeName : options.formatSettingsFile) = args[++i];
        } else if (arg.startsWith(QLatin1String("--")) && arg.size() > 2) {
            return QStringLiteral("unknown option ") + arg;
        } else {
            options.words.append(arg);
        }
    }
    // Giving both flags is a usage error even when each value would be valid alone.
    if (options.localeName && options.formatSettingsFile)
        return QStringLiteral("--locale and --format-settings exclude each other");
    if (options.words.isEmpty())
        return QStringLiteral("an EXPR is required");
    return {};
}

// When this returns no settings, the loader has set exitCode, and runCalc returns that code.
std::optional<FormatSettings> loadFormatSettings(const CalcOptions &options, CliIo &io, int &exitCode)
{
    return loadCliFormatSettings(options.localeName, options.formatSettingsFile, io, exitCode);
}

// The expression the command box hands to the calculator for a typed line:
// blanks and control characters trimmed, the leading "=" dropped, and every
// "," made a "." so that a decimal comma can be typed.
QString expressionOfLine(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Any character at or below U+0020 is trimmed, so tabs and newlines go too. For example, "
    // =1,5\t" becomes "=1,5", then "1,5", then "1.5".
    while (begin < end && line[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && line[end - 1].unicode() <= u' ')
        --end;
    QString expression = line.sliced(begin, end - begin);
    // Only one leading "=" is dropped, so "==2" reaches the calculator as "=2".
    if (expression.startsWith(QLatin1Char('=')))
        expression.remove(0, 1);
    return expression.replace(QLatin1Char(','), QLatin1Char('.'));
}

int runCalc(const QStringList &args, CliIo &io)
{
    CalcOptions options;
    const QString usageError = parseOptions(args, options);
    if (!usageError.isEmpty()) {
        io.err << "vornadel-cli calc: " << usageError << "\n";
        return CliExit::Usage;
    }
    int exitCode = CliExit::Success;
    const std::optional<FormatSettings> format = loadFormatSettings(options, io, exitCode);
    if (!format)
        return exitCode;

    const Calculator calculator(*format);
    // Words are joined by single blanks before trimming, so the arguments "1," and "+2" become "1,
    // +2", then "1. +2".
    const QString line = options.words.join(QLatin1Char(' '));
    const Calculator::Outcome outcome = calculator.Evaluate(expressionOfLine(line));
    // The command-box text goes to standard output for every outcome. Only the status decides the
    // exit code and whether a message is also written to standard error.
    io.out << Calculator::CommandBoxText(outcome) << "\n";
    if (outcome.status == Calculator::Outcome::Status::Value)
        return CliExit::Success;
    io.err << "vornadel-cli calc: " << outcome.message << "\n";
    return CliExit::Failure;
}

const CliCommandRegistration registration{{
    QStringLiteral("calc"),
    QStringLiteral("  calc [--locale NAME | --format-settings FILE] EXPR...\n"
                   "      prints the command box after the line \"=EXPR\" ran through the calculator:\n"
                   "      \"=\" and the value, \"=\" alone after an error in the expression, or\n"
                   "      \"Calculator failed: \" and a message. As in the command box, commas become\n"
                   "      points and a leading \"=\" is optional; several words are joined by blanks.\n"
                   "      Numbers use the user's locale unless a locale or a format-settings file\n"
                   "      is given. Exit 0 for a value, 1 after an error, 2 on a usage error."),
    runCalc,
}};

}  // namespace
