#pragma once

#include "platform/IForegroundActivator.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QList>
#include <QTimer>

#include <xcb/xcb.h>

// Activation through the window manager (_NET_ACTIVE_WINDOW with the user's
// timestamp, so focus-stealing prevention accepts it), or directly through
// the input focus where no window manager runs.
//
// Holding the keyboard: an active keyboard grab (on the window, or on the root
// window while the window is not mapped yet) makes the X server report keys
// typed before the window manager has given the window the focus to this
// program. They are kept back until the window is active, because Qt hands
// key events to whichever of its windows has the focus, and then sent to the
// window again in the order typed (keys typed meanwhile queue up behind
// them). Only then is the keyboard let go. The window's focus widget receives
// them, so give the command box the focus before holding.
// User-interface thread only.
class LinuxForegroundActivator : public QObject, public IForegroundActivator, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit LinuxForegroundActivator(QObject *parent = nullptr);
    ~LinuxForegroundActivator() override;

    quintptr foregroundWindow() const override;
    bool forceForeground(quintptr window, quint32 timestamp) override;
    bool holdKeyboardFor(quintptr window, quint32 timestamp) override;
    void releaseKeyboard() override;

    static constexpr int kLongestHoldMs = 1000;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    bool isRealFocusOfHeldWindow(const xcb_focus_in_event_t &focus) const;
    void replayKeptKeys();
    void sendToHeldWindow(xcb_key_press_event_t key);

    quintptr m_heldFor = 0;
    bool m_replaying = false;
    int m_keysInFlight = 0;
    QList<xcb_key_press_event_t> m_keptKeys;
    QTimer m_holdLimit;
};
