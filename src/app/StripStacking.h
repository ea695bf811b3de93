#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

// Whether the strip is already the top window of the desktop's stacking
// order, so that the twice-a-second stay-on-top step can leave the window
// manager alone: restacking, and even asking the X server, wakes both
// programs, which would dominate the idle strip's CPU time.
//
// The answer is kept until the window manager announces a new stacking
// order (a PropertyNotify of _NET_CLIENT_LIST_STACKING on the root window),
// so a quiet desktop costs no request at all. User-interface thread only.
class StripStacking : private QAbstractNativeEventFilter {
  public:
    StripStacking();
    ~StripStacking() override;
    StripStacking(const StripStacking &) = delete;
    StripStacking &operator=(const StripStacking &) = delete;

    // True when the window manager lists `window` last in its stacking
    // order. False when it lies below another window, or when that cannot be
    // known (no X, a window manager without the list).
    bool IsTopOfStack(quintptr window);

    // Reads the stacking order from the X server.
    static bool ReadIsTopOfStack(quintptr window);

  private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    bool m_watching = false;
    bool m_known = false;
    bool m_top = false;
    quintptr m_window = 0;
};
