#pragma once

#include "platform/FontSpec.h"

#include <QColor>
#include <QFont>
#include <cstdint>

// The settings' colours and fonts as Qt's. Pure; user-interface thread (QFont).
namespace StripStyle {

// 0x00BBGGRR.
QColor ColorFromRef(std::uint32_t colorRef);
// Face, size in points (a negative size is a height in pixels) and the
// bold, italic, underline and strike-out bits. The colour is not part of a
// QFont: see ColorFromRef(font.color).
QFont FontFromSpec(const FontSpec &spec);
// Text with Windows line breaks ("\r\n" or a lone "\r") as Qt shows them.
QString WithNativeLineBreaks(QString text);

} // namespace StripStyle
