// Patterns and typed dates are the user's own text: any of it must format or
// parse without a crash or a runaway. The first byte picks the instant and
// the locale; the rest is the pattern (UTF-8), also tried as a key=value
// settings text and as a typed date.

#include "text/DateTimeFormatter.h"
#include "text/FormatSettings.h"

#include <QLocale>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const FormatSettings monthFirst = FormatSettings::fromLocale(QLocale(QStringLiteral("en_US")));
    static const FormatSettings dayFirst = FormatSettings::fromLocale(QLocale(QStringLiteral("de_DE")));
    const std::uint8_t selector = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const QDateTime when(QDate(2026, 1 + selector % 12, 1 + selector % 28),
                         QTime(selector % 24, selector % 60, selector % 60, selector));
    const FormatSettings &settings = (selector & 0x80) ? dayFirst : monthFirst;
    (void)DateTimeFormatter::format(text, when, settings);
    (void)DateTimeFormatter::parseShortDate(text, settings, when.date());

    // Settings whose own formats are the fuzzed text, naming each other.
    FormatSettings selfNaming = settings;
    selfNaming.ShortDateFormat = text;
    selfNaming.LongTimeFormat = text;
    (void)DateTimeFormatter::format(QStringLiteral("c ddddd dddddd t tt"), when, selfNaming);

    QString error;
    const FormatSettings fromText = FormatSettings::fromKeyValueText(text, &error);
    (void)DateTimeFormatter::format(QStringLiteral("c dddddd"), when, fromText);
    return 0;
}
