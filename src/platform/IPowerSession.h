#pragma once

// Power and session requests. None of them reports the system's answer: a
// refused request simply does nothing. Called on the user-interface thread;
// none of them waits for an authentication dialog.
class IPowerSession {
public:
    virtual ~IPowerSession() = default;

    // Asks the desktop to show its own log-out/shut-down dialog. False when
    // the desktop offers none, so the caller confirms itself and powerOff()s.
    virtual bool showDesktopShutdownDialog() = 0;
    virtual void powerOff() = 0;
    virtual void suspend() = 0;
    virtual void hibernate() = 0;
    virtual void startScreenSaver() = 0;
};
