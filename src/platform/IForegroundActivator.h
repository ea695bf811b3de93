#pragma once

#include <QtGlobal>

// Which top-level window has the desktop's focus, and taking it. Windows are
// native ids (QWidget::winId()); 0 means none. User-interface thread only.
class IForegroundActivator {
public:
    virtual ~IForegroundActivator() = default;

    // The window that has the keyboard focus now (the desktop's active
    // window), or 0 when unknown.
    virtual quintptr foregroundWindow() const = 0;
    // Asks the desktop to make the window active. timestamp is the time of
    // the user action that asked for it (the hotkey's), 0 for "now"; desktops
    // with focus-stealing prevention refuse stale or missing ones. Returns
    // false when the request could not be sent; the window becomes active
    // asynchronously, so check foregroundWindow() or the toolkit's activation
    // to know that it did.
    virtual bool forceForeground(quintptr window, quint32 timestamp) = 0;
    // Keys typed from now on go to the window, in order, even before the
    // desktop has made it active, so nothing typed right after a hotkey is
    // lost. Ends by itself when the window becomes active, after a short
    // safety limit (about one second), or on releaseKeyboard(). False when
    // the keyboard could not be held (another program holds it).
    virtual bool holdKeyboardFor(quintptr window, quint32 timestamp) = 0;
    virtual void releaseKeyboard() = 0;
};
