/*
 * Converts the stored colour and font settings into Qt values and normalises line breaks.
 */
#include "app/StripStyle.h"

namespace StripStyle {

namespace {
constexpr int kFallbackPointSize = 8;
}

QColor ColorFromRef(std::uint32_t colorRef)
{
    // Example: 0x000080FF gives red 0xFF, green 0x80 and blue 0x00.
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

QFont FontFromSpec(const FontSpec &spec)
{
    QFont font;
    if (!spec.name.isEmpty())
        font.setFamily(spec.name);
    // A size of 0 falls back to 8 points, and -12 means a 12-pixel font.
    if (spec.size > 0)
        font.setPointSize(spec.size);
    else if (spec.size < 0)
        font.setPixelSize(-spec.size);
    else
        font.setPointSize(kFallbackPointSize);
    font.setBold(spec.style & FontSpec::Bold);
    font.setItalic(spec.style & FontSpec::Italic);
    font.setUnderline(spec.style & FontSpec::Underline);
    font.setStrikeOut(spec.style & FontSpec::StrikeOut);
    return font;
}

QString WithNativeLineBreaks(QString text)
{
    // The pair goes first; otherwise each "\r\n" would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace StripStyle
