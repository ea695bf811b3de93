/*
 * Merges two sources into one running flag. D-Bus ActiveChanged signals, plus a GetActive query
 * sent once without waiting, set the desktop flag. MIT-SCREEN-SAVER notify events seen by the
 * native event filter set the X flag. update ORs the two flags and emits runningChanged only when
 * the result changes.
 */
#include "platform/linux/LinuxScreenSaver.h"

#include "platform/linux/X11Connection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <xcb/screensaver.h>

LinuxScreenSaver::LinuxScreenSaver(QObject *parent) : IScreenSaver(parent)
{
    // The freedesktop service is watched at two object paths, but only the first path is asked for
    // its current state.
    watchDesktopService(QStringLiteral("org.freedesktop.ScreenSaver"),
                        {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")},
                        QStringLiteral("org.freedesktop.ScreenSaver"));
    watchDesktopService(QStringLiteral("org.gnome.ScreenSaver"), {QStringLiteral("/org/gnome/ScreenSaver")},
                        QStringLiteral("org.gnome.ScreenSaver"));
    watchXServerSaver();
}

LinuxScreenSaver::~LinuxScreenSaver()
{
    // The filter is installed only when the X saver extension is present.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool LinuxScreenSaver::isRunning() const
{
    return m_running;
}

// Subscribes to the signal whether or not the service runs now: a screen
// locker may start later. The current state is asked without waiting.
void LinuxScreenSaver::watchDesktopService(const QString &service, const QStringList &paths,
                                           const QString &interface)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus only the X server's saver is followed.
    if (!bus.isConnected())
        return;
    for (const QString &path : paths)
        bus.connect(service, path, interface, QStringLiteral("ActiveChanged"), this, SLOT(onActiveChanged(bool)));
    if (!bus.interface() || !bus.interface()->isServiceRegistered(service))
        return;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, paths.first(), interface, QStringLiteral("GetActive"));
    // The watcher is parented to this object so it is deleted along with it if no answer arrives;
    // once the call finishes, the lambda deletes it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<bool> reply = *finished;
        // Only a true answer is applied; false or an error leaves the flag as it is, so a signal
        // that arrived in the meantime is not overwritten.
        if (reply.isValid() && reply.value())
            setDesktopSaverActive(true);
        finished->deleteLater();
    });
}

void LinuxScreenSaver::watchXServerSaver()
{
    xcb_connection_t *c = X11Connection::connection();
    m_xSaverFirstEvent = X11Connection::extensionFirstEvent("MIT-SCREEN-SAVER");
    // Without the extension no filter is installed and the X flag stays false.
    if (!c || m_xSaverFirstEvent < 0)
        return;
    const xcb_window_t root = X11Connection::rootWindow();
    xcb_screensaver_select_input(c, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    auto info = ownReply(xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, root), nullptr));
    // The current state is read once so a saver that is already on at start counts.
    m_xSaverActive = info && info->state == XCB_SCREENSAVER_STATE_ON;
    QCoreApplication::instance()->installNativeEventFilter(this);
    update();
}

void LinuxScreenSaver::onActiveChanged(bool active)
{
    setDesktopSaverActive(active);
}

void LinuxScreenSaver::setDesktopSaverActive(bool active)
{
    m_desktopSaverActive = active;
    update();
}

bool LinuxScreenSaver::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The notify event's code is the extension's first event plus XCB_SCREENSAVER_NOTIFY; 0x7f
    // clears the sent-event bit.
    if ((event->response_type & 0x7f) != m_xSaverFirstEvent + XCB_SCREENSAVER_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_screensaver_notify_event_t *>(event);
    m_xSaverActive = notify->state == XCB_SCREENSAVER_STATE_ON;
    update();
    // The event is never consumed, so other filters and Qt still see it.
    return false;
}

void LinuxScreenSaver::update()
{
    const bool running = m_desktopSaverActive || m_xSaverActive;
    // Changes in one source that leave the combined flag as it was emit nothing.
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged(running);
}
