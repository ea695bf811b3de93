// Feeds arbitrary UTF-8 to the command line's first-word split and to the
// placeholder filling. Besides crashes it checks that splitting never invents
// text (word and params together are never longer than the line, and a line
// without quotes splits exactly at its first blank) and that filling a
// placeholder with text that holds the placeholder again always ends.
#include "engine/CommandLineText.h"
#include "engine/LaunchString.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkSplit(const QString &line)
{
    const CommandLineText::Split split = CommandLineText::SplitCommandLine(line, {});
    if (split.word.size() + split.params.size() > line.size())
        std::abort();
    if (!line.contains(QLatin1Char('"'))) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const CommandLineText::Split expected = blank < 0 ? CommandLineText::Split{line, QString()}
                                                          : CommandLineText::Split{line.left(blank), line.mid(blank + 1)};
        if (split != expected)
            std::abort();
    }
    // A path the probe accepts is always all word.
    const auto everything = [](const QString &) { return true; };
    if (CommandLineText::SplitCommandLine(line, everything) != CommandLineText::Split{line, QString()})
        std::abort();
}

void checkPlaceholders(const QString &text)
{
    LaunchString launch(text);
    launch.ReplaceAll(QStringLiteral("$W$"), Qt::CaseInsensitive, QStringLiteral("$W$$I$"),
                      LaunchString::Origin::Typed);
    qsizetype prompts = 0;
    while (launch.ReplaceFirst(QStringLiteral("$I$"), Qt::CaseSensitive, QStringLiteral("$I$"),
                               LaunchString::Origin::Verbatim)) {
        if (++prompts > text.size())
            std::abort();
    }
    if (launch.Contains(QStringLiteral("$I$"), Qt::CaseSensitive))
        std::abort();
    if (launch.Expanded([](const QString &run) { return run; }) != launch.Text())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString line = CommandLineText::SeparateLeadingSwitch(CommandLineText::TrimLine(input));
    checkSplit(line);
    checkPlaceholders(input);
    CommandLineText::LooksLikeURL(input, {QStringLiteral(".com"), QStringLiteral(".co")});
    if (CommandLineText::URLEncodeParam(input).size() > input.toUtf8().size() * 3)
        std::abort();
    return 0;
}
