/*
 * Registers the bring-up and Jot hotkeys through IGlobalHotkeys, each with one fallback attempt
 * that adds the Shift bit, and records a refusal in a settings flag. Win-key captures are
 * requested separately under the bring-up id. Text turns a combination into readable form from its
 * modifier bits and a key name.
 */
#include "app/HotkeyRegistration.h"

#include "platform/IDebugOutput.h"
#include "platform/IGlobalHotkeys.h"
#include "settings/TVornadelSettings.h"

#include <QStringList>

namespace HotkeyRegistration {

namespace {

std::optional<Combination> registerWithFallback(IGlobalHotkeys &hotkeys, int id, Combination wanted,
                                                bool &failedFlag, IDebugOutput &debug,
                                                const QString &failureLine)
{
    if (hotkeys.registerHotkey(id, wanted.modifiers, wanted.virtualKey))
        return wanted;
    // The flag and the trace line are set on the first refusal, whether or not the fallback then
    // succeeds.
    failedFlag = true;
    debug.trace(failureLine);
    // The fallback keeps the key and adds 4 to the modifiers, so modifiers 8 become 12.
    const Combination withShift{wanted.modifiers + kShiftBit, wanted.virtualKey};
    if (hotkeys.registerHotkey(id, withShift.modifiers, withShift.virtualKey))
        return withShift;
    // When both attempts are refused, this hotkey's entry in the result stays empty.
    return std::nullopt;
}

QString keyName(int virtualKey)
{
    // Letters and digits stand for themselves, so 'Q' gives "Q".
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return QString(QChar(virtualKey));
    // Codes 0x70 to 0x87 count on from F1, so 0x74 gives "F5".
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return QStringLiteral("F%1").arg(virtualKey - 0x70 + 1);
    // Codes 0x60 to 0x69 become "Num 0" to "Num 9".
    if (virtualKey >= 0x60 && virtualKey <= 0x69)
        return QStringLiteral("Num %1").arg(virtualKey - 0x60);
    switch (virtualKey) {
    case 0x20:
        return QStringLiteral("Space");
    case 0x0D:
        return QStringLiteral("Enter");
    case 0x1B:
        return QStringLiteral("Esc");
    case 0x09:
        return QStringLiteral("Tab");
    default:
        // Any other code is shown as its decimal number, e.g. "key 186".
        return QStringLiteral("key %1").arg(virtualKey);
    }
}

} // namespace

Result RegisterHotkeys(IGlobalHotkeys &hotkeys, TVornadelSettings &settings, IDebugOutput &debug)
{
    Result result;
    result.bringUp = registerWithFallback(
        hotkeys, kBringUpId, {settings.BringUpMod, int(settings.BringUpKey)}, settings.vHotkeyFailed, debug,
        QStringLiteral("Vornadel cannot register BringUp hotkey."));
    result.jot = registerWithFallback(hotkeys, kJotId, {settings.BringUpJotMod, int(settings.BringUpJotKey)},
                                      settings.bUsingWinShiftJ, debug,
                                      QStringLiteral("Cannot register default jotkey"));
    return result;
}

bool CaptureWinKeys(IGlobalHotkeys &hotkeys, const TVornadelSettings &settings, IDebugOutput &debug)
{
    const bool wanted = settings.bGrabWinQ || settings.bGrabWinR || settings.bGrabWinSpace;
    // When none of the three captures is enabled, nothing is requested and the result is false.
    if (!wanted)
        return false;
    if (!hotkeys.setCapturedWinKeys(kBringUpId, settings.bGrabWinQ, settings.bGrabWinR,
                                    settings.bGrabWinSpace))
        debug.trace(QStringLiteral("Vornadel cannot capture every Win key combination asked for."));
    return true;
}

QString Text(const Combination &combination)
{
    // Modifiers always come in the order Ctrl, Alt, Shift, Win before the key, so Ctrl and Alt
    // with F5 reads "Ctrl+Alt+F5".
    QStringList parts;
    if (combination.modifiers & IGlobalHotkeys::Ctrl)
        parts << QStringLiteral("Ctrl");
    if (combination.modifiers & IGlobalHotkeys::Alt)
        parts << QStringLiteral("Alt");
    if (combination.modifiers & IGlobalHotkeys::Shift)
        parts << QStringLiteral("Shift");
    if (combination.modifiers & IGlobalHotkeys::Win)
        parts << QStringLiteral("Win");
    parts << keyName(combination.virtualKey);
    return parts.join(QLatin1Char('+'));
}

} // namespace HotkeyRegistration
