#include "app/TrayTip.h"

namespace TrayTip {

QString Text(const QString &dateText, const QString &timeText)
{
    const QString tip = dateText + QStringLiteral("\r\n") + timeText;
    if (tip.size() < kLimit)
        return tip;
    // Never keep half of a character outside the Basic Multilingual Plane
    // (an emoji of %vol% or %pow%): it would show as a broken glyph.
    const qsizetype kept = tip.at(kKept - 1).isHighSurrogate() ? kKept - 1 : kKept;
    return tip.left(kept) + QChar(0x2026);
}

} // namespace TrayTip
