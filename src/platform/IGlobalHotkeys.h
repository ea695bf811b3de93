#pragma once

#include <QObject>

// System-wide hotkeys, addressed the way the settings store them: an identifier
// of the caller's choice (1 bring-up, 2 Jot), a modifier bit set and a
// Windows virtual-key code (0x41..0x5A letters, 0x30..0x39 digits, 0x70..0x87
// F1..F24, 0x20 Space, ...). Lock keys (Caps, Num, Scroll) never matter; a
// held key fires once until it is released.
// User-interface thread only.
class IGlobalHotkeys : public QObject {
    Q_OBJECT
public:
    enum Modifier { Alt = 1, Ctrl = 2, Shift = 4, Win = 8 };

    using QObject::QObject;
    ~IGlobalHotkeys() override = default;

    // False when another program owns the combination or the key does not
    // exist on this keyboard; nothing stays registered under the identifier
    // then. Registering a used identifier again replaces the old combination.
    virtual bool registerHotkey(int id, int modifiers, int virtualKey) = 0;
    // Unknown identifiers are ignored.
    virtual void unregisterHotkey(int id) = 0;
    // Captures Win+Q, Win+R and/or Win+Space and reports each press as the
    // hotkey bringUpId, exactly as if that hotkey had been pressed; a captured
    // combination equal to a registered one fires once. Passing all false
    // releases the captures. False when some wanted capture could not be
    // taken; the others stay in place.
    virtual bool setCapturedWinKeys(int bringUpId, bool winQ, bool winR, bool winSpace) = 0;

signals:
    // timestamp: the desktop's time of the key press (milliseconds, X server
    // time on X11); pass it on to IForegroundActivator so that the desktop
    // accepts the activation as user-initiated.
    void hotkeyPressed(int id, quint32 timestamp);
};
