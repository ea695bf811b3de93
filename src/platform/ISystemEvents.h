#pragma once

#include <QObject>
#include <QStringList>

// The desktop notifications the main window reacts to. Each is reported on
// the user-interface thread.
class ISystemEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ISystemEvents() override = default;

    // Re-reads the user's session environment (what newly started programs of
    // the desktop get) and applies what changed since the last reading to
    // this process, so that programs launched afterwards see it. The desktop
    // gives no change notification for it, so call this when the user is
    // about to launch something (e.g. when the command box comes up). Never
    // blocks; environmentRefreshed follows when something changed.
    virtual void refreshEnvironment() = 0;

signals:
    // The desktop session ends (log-out, shut-down) or the process was asked
    // to terminate (SIGTERM, SIGINT, SIGHUP). Reported once; save now, the
    // process may be killed soon after.
    void sessionEnding();
    // The primary display's mode changed or a screen came or went: colour
    // depth in bits, width and height in pixels (0 x 0 when no screen is
    // left). Bursts of changes from one mode switch are reported once.
    void displayChanged(int bitsPerPixel, int width, int height);
    // The user unlocked the session (the lock screen or screen saver went
    // away after having been shown). Reported once per unlock.
    void sessionUnlocked();
    // Another program or this one changed the clipboard's contents.
    void clipboardChanged();
    // refreshEnvironment() applied changes: names set, changed or removed.
    void environmentRefreshed(const QStringList &changedNames);
};
