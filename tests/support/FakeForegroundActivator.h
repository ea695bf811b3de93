/*
 * Stands in for the foreground-window service. Every request is recorded with its window and
 * timestamp, and grantForeground decides whether a forced switch succeeds.
 */
#pragma once

#include "platform/IForegroundActivator.h"

#include <QList>

// The foreground window is whatever the test sets; a granted request makes
// the window the foreground at once.
class FakeForegroundActivator : public IForegroundActivator {
public:
    struct Request {
        quintptr window;
        quint32 timestamp;
    };

    quintptr foregroundWindow() const override { return foreground; }
    bool forceForeground(quintptr window, quint32 timestamp) override
    {
        foregroundRequests.append({window, timestamp});
        // When grantForeground is false, the request is still recorded, but foreground keeps its
        // old window.
        if (grantForeground)
            foreground = window;
        return grantForeground;
    }
    bool holdKeyboardFor(quintptr window, quint32 timestamp) override
    {
        keyboardHolds.append({window, timestamp});
        // Keyboard holds always succeed; releaseKeyboard only clears the flag and leaves
        // keyboardHolds as it is.
        keyboardHeld = true;
        return true;
    }
    void releaseKeyboard() override { keyboardHeld = false; }

    quintptr foreground = 0;
    bool grantForeground = true;
    bool keyboardHeld = false;
    QList<Request> foregroundRequests;
    QList<Request> keyboardHolds;
};
