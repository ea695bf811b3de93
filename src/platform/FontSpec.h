#pragma once

#include <QString>
#include <cstdint>

// A font as the settings store it: face name, character-set code, colour
// (0x00BBGGRR), size in points and style bits (1 bold, 2 italic, 4 underline,
// 8 strike-out).
struct FontSpec {
    enum StyleBit { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

    QString name;
    int charSet = 1;
    std::uint32_t color = 0;
    int size = 8;
    int style = 0;

    bool operator==(const FontSpec &) const = default;
};
