#pragma once

#include <QString>
#include <optional>

class IDebugOutput;
class IGlobalHotkeys;
class TVornadelSettings;

// RegisterHotkeys and what came of it. User-interface thread only.
namespace HotkeyRegistration {

constexpr int kBringUpId = 1;
constexpr int kJotId = 2;
constexpr int kShiftBit = 4;

struct Combination {
    int modifiers = 0;
    int virtualKey = 0;
    bool operator==(const Combination &) const = default;
};

struct Result {
    // The bring-up combination that is registered, if any: the user's, or
    // the one with Shift added when the user's was taken.
    std::optional<Combination> bringUp;
    std::optional<Combination> jot;
};

// Registers hotkey 1 (BringUpMod/BringUpKey) and hotkey 2
// (BringUpJotMod/BringUpJotKey). A refused one is tried once more with 4
// added to its modifiers: for the bring-up key vHotkeyFailed := true, for
// Jot bUsingWinShiftJ := true (whatever the second attempt gives); each
// refusal writes its debug line.
Result RegisterHotkeys(IGlobalHotkeys &hotkeys, TVornadelSettings &settings, IDebugOutput &debug);

// The captures of Win+Q, Win+R and Win+Space that the options ask for, as
// the bring-up hotkey; true when any is wanted (the hook is "installed").
bool CaptureWinKeys(IGlobalHotkeys &hotkeys, const TVornadelSettings &settings, IDebugOutput &debug);

// A combination as the user reads it: "Win+Q", "Ctrl+Alt+F5", "Shift+Win+J".
QString Text(const Combination &combination);

} // namespace HotkeyRegistration
