/*
 * Sends power, log-out and screen-saver requests as fire-and-forget D-Bus calls, each only after
 * checking that the target service is registered. callIfPresent is the single gate, and its bool
 * tells only whether a call went out. showDesktopShutdownDialog and startScreenSaver chain those
 * results with ||, so the first registered service is called and later ones are never tried. When
 * no service is registered, programs found on PATH are started detached instead. Both buses are
 * held by value and come either from the real system and session buses or from the caller.
 */
#include "platform/linux/LogindPowerSession.h"

#include "platform/linux/DetachedProcess.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStandardPaths>

namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
// Sent as the single boolean argument of logind's PowerOff, Suspend and Hibernate.
constexpr bool kInteractive = true;

// ksmserver's logout(confirm, type, mode): confirm yes, shut down, the
// desktop's default mode.
constexpr int kKsmConfirmYes = 1;
constexpr int kKsmShutdownTypeHalt = 2;
constexpr int kKsmShutdownModeDefault = -1;

struct DesktopTool {
    QString desktop;  // as named in XDG_CURRENT_DESKTOP
    QString program;  // shows the desktop's log-out dialog when run bare
};
// Entries are matched against the upper-cased XDG_CURRENT_DESKTOP parts, so names here must be
// upper case. List order is the try order.
const QList<DesktopTool> kLogoutTools = {
    {QStringLiteral("XFCE"), QStringLiteral("xfce4-session-logout")},
    {QStringLiteral("LXQT"), QStringLiteral("lxqt-leave")},
};

// Returns false when the name is not on PATH or when the detached start reports a nonzero error.
// Arguments default to none.
bool startFromPath(const QString &name, const QStringList &arguments = {})
{
    const QString program = QStandardPaths::findExecutable(name);
    return !program.isEmpty() && DetachedProcess::start(program, arguments, QString()).error == 0;
}

}  // namespace

LogindPowerSession::LogindPowerSession()
    : LogindPowerSession(QDBusConnection::systemBus(), QDBusConnection::sessionBus())
{
}

LogindPowerSession::LogindPowerSession(const QDBusConnection &systemBus, const QDBusConnection &sessionBus)
    : m_systemBus(systemBus), m_sessionBus(sessionBus)
{
}

bool LogindPowerSession::callIfPresent(const QDBusConnection &bus, const QString &service, const QString &path,
                                       const QString &interface, const QString &method,
                                       const QVariantList &arguments)
{
    // Only registration is checked, not whether the method exists. A registered service that later
    // rejects the call still returns true, which stops the caller's fallbacks.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // Async: an authentication dialog may stay open longer than any timeout.
    bus.asyncCall(call);
    return true;
}

bool LogindPowerSession::startDesktopLogoutTool()
{
    // For example, "ubuntu:GNOME" becomes ["UBUNTU", "GNOME"]. An unset variable splits into one
    // empty entry, which matches no tool.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper().split(QLatin1Char(':'));
    for (const DesktopTool &tool : kLogoutTools) {
        // When a matching desktop's tool is not on PATH, the loop goes on to the next entry.
        if (desktops.contains(tool.desktop) && startFromPath(tool.program))
            return true;
    }
    return false;
}

bool LogindPowerSession::showDesktopShutdownDialog()
{
    // Services are tried in this order and only the first registered one is called. ksmserver gets
    // the three ints declared above, and Xfce's Logout gets two true flags. startDesktopLogoutTool
    // runs only when none of the four services is registered.
    return callIfPresent(m_sessionBus, QStringLiteral("org.kde.LogoutPrompt"), QStringLiteral("/LogoutPrompt"),
                         QStringLiteral("org.kde.LogoutPrompt"), QStringLiteral("promptShutDown"))
        || callIfPresent(m_sessionBus, QStringLiteral("org.kde.ksmserver"), QStringLiteral("/KSMServer"),
                         QStringLiteral("org.kde.KSMServerInterface"), QStringLiteral("logout"),
                         {kKsmConfirmYes, kKsmShutdownTypeHalt, kKsmShutdownModeDefault})
        || callIfPresent(m_sessionBus, QStringLiteral("org.gnome.SessionManager"),
                         QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("org.gnome.SessionManager"),
                         QStringLiteral("Shutdown"))
        || callIfPresent(m_sessionBus, QStringLiteral("org.xfce.SessionManager"),
                         QStringLiteral("/org/xfce/SessionManager"), QStringLiteral("org.xfce.Session.Manager"),
                         QStringLiteral("Logout"), {true, true})
        || startDesktopLogoutTool();
}

void LogindPowerSession::callLogind(const QString &method)
{
    // The reply is never read, so a polkit refusal or an error goes unseen. Without logind on the
    // system bus, nothing is sent.
    callIfPresent(m_systemBus, kLogindService, kLogindPath, kLogindManager, method, {kInteractive});
}

void LogindPowerSession::powerOff()
{
    callLogind(QStringLiteral("PowerOff"));
}

void LogindPowerSession::suspend()
{
    callLogind(QStringLiteral("Suspend"));
}

void LogindPowerSession::hibernate()
{
    callLogind(QStringLiteral("Hibernate"));
}

void LogindPowerSession::startScreenSaver()
{
    // Both services get SetActive(true). GNOME's is asked only when the freedesktop one is not
    // registered.
    const bool asked =
        callIfPresent(m_sessionBus, QStringLiteral("org.freedesktop.ScreenSaver"),
                      QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                      QStringLiteral("SetActive"), {true})
        || callIfPresent(m_sessionBus, QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
                         QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("SetActive"), {true});
    // xdg-screensaver is the last resort, and its start result is ignored.
    if (!asked)
        startFromPath(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")});
}
