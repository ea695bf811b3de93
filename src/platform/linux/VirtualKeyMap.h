#pragma once

#include <cstdint>

// Windows virtual-key codes, as the settings store hotkeys, mapped to X11.
class VirtualKeyMap {
public:
    // The keysym the key produces unshifted (letters in lower case); 0 when
    // the code names no key we know.
    static std::uint32_t keysymFor(int virtualKey);
    // The keycode of the key at the letter's or digit's place on a US
    // keyboard (evdev numbering), for layouts where the keysym itself does
    // not exist (Cyrillic, Greek, ...): Windows codes are positional there.
    // 0 for other keys.
    static std::uint8_t positionalKeycodeFor(int virtualKey);
};
