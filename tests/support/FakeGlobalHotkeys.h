/*
 * Stands in for system-wide hotkey registration. It tracks the current combination for each id in
 * registered, and every attempt and every unregistration in order.
 */
#pragma once

#include "platform/IGlobalHotkeys.h"

#include <QMap>
#include <QPair>
#include <QSet>

// Records registrations; combinations listed in takenByOthers fail as if
// another program owned them. press() plays a hotkey as the desktop would.
class FakeGlobalHotkeys : public IGlobalHotkeys {
    Q_OBJECT
public:
    using Combination = QPair<int, int>; // modifiers, virtual key

    bool registerHotkey(int id, int modifiers, int virtualKey) override
    {
        attempts.append({modifiers, virtualKey});
        // The old combination for this id is dropped before the check, so a failed re-registration
        // leaves the id with no hotkey at all.
        registered.remove(id);
        if (takenByOthers.contains({modifiers, virtualKey}))
            return false;
        registered.insert(id, {modifiers, virtualKey});
        return true;
    }
    void unregisterHotkey(int id) override
    {
        unregistered.append(id);
        registered.remove(id);
    }
    bool setCapturedWinKeys(int id, bool winQ, bool winR, bool winSpace) override
    {
        captureId = id;
        capturesWinQ = winQ;
        capturesWinR = winR;
        capturesWinSpace = winSpace;
        // The requested Win-key flags are stored even when captureFails makes the call report
        // failure.
        return !captureFails;
    }

    // Emits hotkeyPressed whether or not the id is registered.
    void press(int id, quint32 timestamp = 1000) { emit hotkeyPressed(id, timestamp); }

    QMap<int, Combination> registered;
    QList<Combination> attempts;
    QList<int> unregistered;
    QSet<Combination> takenByOthers;
    int captureId = 0;
    bool capturesWinQ = false;
    bool capturesWinR = false;
    bool capturesWinSpace = false;
    bool captureFails = false;
};
