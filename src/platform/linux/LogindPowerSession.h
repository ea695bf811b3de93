#pragma once

#include "platform/IPowerSession.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

// Power requests through logind (interactive, so polkit may ask for a
// password), the desktop's own log-out/shut-down dialog (KDE's logout
// prompt or ksmserver, GNOME/MATE's session manager, Xfce's session manager,
// or the desktop's log-out tool when it is on PATH) and the screen saver
// (org.freedesktop.ScreenSaver, org.gnome.ScreenSaver, else
// "xdg-screensaver activate"). Every D-Bus call is asynchronous and its
// answer ignored. User-interface thread.
class LogindPowerSession : public IPowerSession {
public:
    // The real system and session buses.
    LogindPowerSession();
    LogindPowerSession(const QDBusConnection &systemBus, const QDBusConnection &sessionBus);

    bool showDesktopShutdownDialog() override;
    void powerOff() override;
    void suspend() override;
    void hibernate() override;
    void startScreenSaver() override;

private:
    void callLogind(const QString &method);
    // Sends the call when `service` is on `bus`; false when it is not.
    static bool callIfPresent(const QDBusConnection &bus, const QString &service, const QString &path,
                              const QString &interface, const QString &method,
                              const QVariantList &arguments = {});
    static bool startDesktopLogoutTool();

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
};
