/*
 * Translates an integer virtual-key code into an X keysym or into an X keycode for a fixed key
 * position. keysymFor handles four contiguous ranges arithmetically and looks the remaining keys
 * up in kNamedKeys. positionalKeycodeFor covers only letters and digits and goes through evdev
 * codes, so its result names a physical key rather than a symbol. Both return 0 for any code they
 * do not map.
 */
#include "platform/linux/VirtualKeyMap.h"

#include <linux/input-event-codes.h>

#define XK_MISCELLANY
#define XK_LATIN1
#include <X11/XF86keysym.h>
#include <X11/keysymdef.h>

#include <iterator>

namespace {

// One kNamedKeys entry: an input code and the keysym it yields.
struct KeyPair {
    int virtualKey;
    std::uint32_t value;
};

// Keys outside the contiguous ranges handled in keysymFor().
constexpr KeyPair kNamedKeys[] = {
    {0x08, XK_BackSpace},    {0x09, XK_Tab},           {0x0C, XK_Clear},        {0x0D, XK_Return},
    {0x13, XK_Pause},        {0x14, XK_Caps_Lock},     {0x1B, XK_Escape},       {0x20, XK_space},
    {0x21, XK_Prior},        {0x22, XK_Next},          {0x23, XK_End},          {0x24, XK_Home},
    {0x25, XK_Left},         {0x26, XK_Up},            {0x27, XK_Right},        {0x28, XK_Down},
    {0x2C, XK_Print},        {0x2D, XK_Insert},        {0x2E, XK_Delete},       {0x2F, XK_Help},
    {0x5D, XK_Menu},         {0x6A, XK_KP_Multiply},   {0x6B, XK_KP_Add},       {0x6C, XK_KP_Separator},
    {0x6D, XK_KP_Subtract},  {0x6E, XK_KP_Decimal},    {0x6F, XK_KP_Divide},    {0x90, XK_Num_Lock},
    {0x91, XK_Scroll_Lock},  {0xAD, XF86XK_AudioMute}, {0xAE, XF86XK_AudioLowerVolume},
    {0xAF, XF86XK_AudioRaiseVolume},                   {0xB0, XF86XK_AudioNext},
    {0xB1, XF86XK_AudioPrev},                          {0xB2, XF86XK_AudioStop},
    {0xB3, XF86XK_AudioPlay},                          {0xBA, XK_semicolon},    {0xBB, XK_equal},
    {0xBC, XK_comma},        {0xBD, XK_minus},         {0xBE, XK_period},       {0xBF, XK_slash},
    {0xC0, XK_grave},        {0xDB, XK_bracketleft},   {0xDC, XK_backslash},    {0xDD, XK_bracketright},
    {0xDE, XK_apostrophe},   {0xE2, XK_less},
};

// Indexed by virtualKey - 0x41. The evdev letter codes follow the keyboard rows, not the alphabet,
// so a plain offset cannot replace this table.
constexpr std::uint8_t kLetterKeys[26] = {
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
    KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
};
// Indexed by virtualKey - 0x30. KEY_0 comes after KEY_9 in evdev, so this also cannot be a plain
// offset.
constexpr std::uint8_t kDigitKeys[10] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4,
                                         KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
// X keycodes are evdev codes shifted by 8.
constexpr int kEvdevToX11Offset = 8;

} // namespace

std::uint32_t VirtualKeyMap::keysymFor(int virtualKey)
{
    // 0x41 maps to XK_a, so 0x43 gives XK_a + 2, lower-case c. Upper-case letter keysyms are never
    // returned.
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return XK_a + (virtualKey - 0x41);
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return XK_0 + (virtualKey - 0x30);
    // 0x60..0x69 give XK_KP_0..XK_KP_9. 0x70..0x87 give 24 function keys counted from XK_F1, so
    // 0x7B gives XK_F12.
    if (virtualKey >= 0x60 && virtualKey <= 0x69)
        return XK_KP_0 + (virtualKey - 0x60);
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return XK_F1 + (virtualKey - 0x70);
    // Linear search in which the first matching entry wins.
    for (const KeyPair &pair : kNamedKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.value;
    }
    // 0 is X's NoSymbol value.
    return 0;
}

std::uint8_t VirtualKeyMap::positionalKeycodeFor(int virtualKey)
{
    // For example, 0x41 gives KEY_A (30) + 8, which is X keycode 38.
    if (virtualKey >= 0x41 && virtualKey <= 0x5A)
        return kLetterKeys[virtualKey - 0x41] + kEvdevToX11Offset;
    if (virtualKey >= 0x30 && virtualKey <= 0x39)
        return kDigitKeys[virtualKey - 0x30] + kEvdevToX11Offset;
    // Every other code, including keypad and function keys, has no positional keycode here.
    return 0;
}
