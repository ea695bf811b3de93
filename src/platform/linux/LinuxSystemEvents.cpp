/*
 * Turns session-end signals, screen changes, lock state from the screen saver and logind, and the
 * systemd user manager's environment into ISystemEvents signals. The constructor wires each source
 * in turn and first takes baselines (the display state and screen saver state), so that only later
 * differences are reported. Termination signals reach the event loop through the global
 * g_signalPipe, which is why only one instance can own them. reportSessionEnding keeps
 * sessionEnding to a single emission, whichever path arrives first. The D-Bus queries run
 * asynchronously, and their replies are handled by watcher callbacks on this object.
 */
#include "platform/linux/LinuxSystemEvents.h"

#include "platform/IDebugOutput.h"
#include "platform/IScreenSaver.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QSocketNotifier>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kLogin1Service = QStringLiteral("org.freedesktop.login1");
const QString kSystemd1Service = QStringLiteral("org.freedesktop.systemd1");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Read end [0] and write end [1] of the socket pair that carries signal numbers from the handler
// to the event loop; both are -1 while no instance watches signals.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, so it only writes one byte and restores errno for the interrupted code.
// On the non-blocking socket, a full buffer drops the byte, and the result is ignored.
extern "C" void forwardSignalToEventLoop(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// Entries without '=', or starting with it, are skipped. A later entry of the same name replaces
// an earlier one, and only the first '=' splits, so "A=x=y" maps A to "x=y".
QMap<QString, QString> parseEnvironment(const QStringList &assignments)
{
    QMap<QString, QString> variables;
    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(u'=');
        if (equals > 0)
            variables.insert(assignment.left(equals), assignment.mid(equals + 1));
    }
    return variables;
}

} // namespace

LinuxSystemEvents::LinuxSystemEvents(IDebugOutput &debug, IScreenSaver &screenSaver, QObject *parent)
    : ISystemEvents(parent), m_debug(debug)
{
    // The session manager's end of session arrives as aboutToQuit; reportSessionEnding ignores it
    // if a signal already reported.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &LinuxSystemEvents::reportSessionEnding);
    watchTerminationSignals();
    registerRestart();

    m_displaySettle.setSingleShot(true);
    m_displaySettle.setInterval(kDisplaySettleMs);
    connect(&m_displaySettle, &QTimer::timeout, this, &LinuxSystemEvents::checkDisplay);
    if (qGuiApp) {
        // The baseline is taken before any screen is watched, so only changes after construction
        // are reported.
        m_display = currentDisplayState();
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen);
        // A new screen gets its own geometry and DPI watches, then starts the settle timer like
        // the other screen events.
        connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            watchScreen(screen);
            m_displaySettle.start();
        });
        // Each start restarts the single-shot timer, so a burst of events such as one mode switch
        // leads to one checkDisplay, kDisplaySettleMs after the last event.
        connect(qGuiApp, &QGuiApplication::screenRemoved, &m_displaySettle, qOverload<>(&QTimer::start));
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &m_displaySettle, qOverload<>(&QTimer::start));
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            connect(clipboard, &QClipboard::dataChanged, this, &ISystemEvents::clipboardChanged);
    }

    // The lock baseline comes from the screen saver, so an unlock is reported only after a lock
    // seen here or one already running now.
    m_locked = screenSaver.isRunning();
    connect(&screenSaver, &IScreenSaver::runningChanged, this, &LinuxSystemEvents::setLocked);
    watchLoginSession();
    readManagerEnvironment();
}

// Only the instance that installed the handlers undoes them. Handlers return to default before the
// pair closes, so no late signal writes to a closed descriptor; resetting to -1 lets a later
// instance set up again.
LinuxSystemEvents::~LinuxSystemEvents()
{
    if (!m_signalNotifier)
        return;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signalNumber, SIG_DFL);
    delete m_signalNotifier;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
}

void LinuxSystemEvents::refreshEnvironment()
{
    readManagerEnvironment();
}

// Example: before {A=1, B=2, D=5} and after {A=1, B=3, C=4} give B=3, C=4 and D removed, ordered
// by name through the QMap. A is unchanged and left out.
QList<LinuxSystemEvents::EnvironmentChange> LinuxSystemEvents::environmentChanges(const QStringList &before,
                                                                                  const QStringList &after)
{
    const QMap<QString, QString> old = parseEnvironment(before);
    const QMap<QString, QString> now = parseEnvironment(after);
    QMap<QString, EnvironmentChange> changes;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (old.value(it.key(), QString()) != it.value() || !old.contains(it.key()))
            changes.insert(it.key(), {it.key(), it.value()});
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        if (!now.contains(it.key()))
            changes.insert(it.key(), {it.key(), std::nullopt});
    }
    return changes.values();
}

// --- session end -------------------------------------------------------------

void LinuxSystemEvents::watchTerminationSignals()
{
    // Gives up when the pair is already open, meaning another instance owns the signals, or when
    // socketpair fails. Non-blocking mode keeps the handler from stalling, and close-on-exec keeps
    // the descriptors out of started programs.
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        m_debug.trace(QStringLiteral("Vornadel cannot watch termination signals"));
        return;
    }
    m_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &LinuxSystemEvents::onTerminationSignal);
    struct sigaction action {};
    action.sa_handler = forwardSignalToEventLoop;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupted instead of letting them fail
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}

void LinuxSystemEvents::onTerminationSignal()
{
    char signalNumber = 0;
    // Reads one byte per activation; further queued signals keep the notifier readable and are
    // handled on later activations.
    if (::read(g_signalPipe[0], &signalNumber, 1) != 1)
        return;
    m_debug.trace(QStringLiteral("Vornadel asked to end by signal %1").arg(int(signalNumber)));
    // sessionEnding is emitted before the quit request, so receivers run while the event loop is
    // still running.
    reportSessionEnding();
    QCoreApplication::quit();
}

void LinuxSystemEvents::reportSessionEnding()
{
    // Both aboutToQuit and a termination signal lead here; the flag keeps sessionEnding to one
    // emission.
    if (m_sessionEndingReported)
        return;
    m_sessionEndingReported = true;
    emit sessionEnding();
}

// Session managers (XSMP) start the program again at the next log-in when it
// was running at log-out, with the switch that marks such a start.
void LinuxSystemEvents::registerRestart()
{
#if QT_CONFIG(sessionmanager)
    if (!qGuiApp)
        return;
    connect(qGuiApp, &QGuiApplication::saveStateRequest, this, [](QSessionManager &manager) {
        manager.setRestartHint(QSessionManager::RestartIfRunning);
        // The restart command names this executable's own path, so the session manager restarts
        // this same binary.
        manager.setRestartCommand({QCoreApplication::applicationFilePath(), QStringLiteral("-restart")});
    });
#endif
}

// --- display -----------------------------------------------------------------

void LinuxSystemEvents::watchScreen(QScreen *screen)
{
    // Geometry and physical DPI changes only restart the settle timer; checkDisplay decides
    // whether anything really changed.
    connect(screen, &QScreen::geometryChanged, &m_displaySettle, qOverload<>(&QTimer::start));
    connect(screen, &QScreen::physicalDotsPerInchChanged, &m_displaySettle, qOverload<>(&QTimer::start));
}

LinuxSystemEvents::DisplayState LinuxSystemEvents::currentDisplayState()
{
    DisplayState state;
    for (const QScreen *screen : QGuiApplication::screens())
        state.screens.append(screen->geometry());
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Qt stands in a 0 x 0 screen when no output is left.
    if (primary && !primary->geometry().isEmpty()) {
        state.depth = primary->depth();
        // The size is in device pixels: a 1920 x 1080 screen at device pixel ratio 1.5 gives 2880
        // x 1620. With no usable primary screen, depth stays 0 and the size is 0 x 0.
        state.primarySize = (QSizeF(primary->geometry().size()) * primary->devicePixelRatio()).toSize();
    } else {
        state.primarySize = QSize(0, 0);
    }
    return state;
}

void LinuxSystemEvents::checkDisplay()
{
    const DisplayState now = currentDisplayState();
    // Depth, primary size and the list of screen geometries decide together; a DPI change that
    // leaves all three equal emits nothing.
    if (now == m_display)
        return;
    m_display = now;
    emit displayChanged(now.depth, now.primarySize.width(), now.primarySize.height());
}

// --- unlock ------------------------------------------------------------------

void LinuxSystemEvents::setLocked(bool locked)
{
    // Locking is only recorded. sessionUnlocked fires only on a change from locked to unlocked, so
    // when the screen saver and logind both report one unlock, the second finds m_locked false and
    // is ignored.
    if (locked) {
        m_locked = true;
        return;
    }
    if (!m_locked)
        return;
    m_locked = false;
    emit sessionUnlocked();
}

// logind signals on the session's own object path, not on the "auto" alias,
// so the path is looked up first (by process, else by $XDG_SESSION_ID).
void LinuxSystemEvents::watchLoginSession()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    // lookUp asks the logind manager for a session path and, on success, subscribes to
    // PropertiesChanged on that path; onFailure runs when the reply is an error.
    const auto lookUp = [this, bus](const QString &method, const QVariant &argument, auto onFailure) {
        QDBusMessage call = QDBusMessage::createMethodCall(kLogin1Service, QStringLiteral("/org/freedesktop/login1"),
                                                           QStringLiteral("org.freedesktop.login1.Manager"), method);
        call << argument;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, bus, onFailure](QDBusPendingCallWatcher *w) {
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            w->deleteLater();
            if (!reply.isValid()) {
                onFailure();
                return;
            }
            // The string-based SLOT form reaches the private slot whose parameters match the
            // PropertiesChanged signature.
            QDBusConnection(bus).connect(kLogin1Service, reply.value().path(), kPropertiesInterface,
                                         QStringLiteral("PropertiesChanged"), this,
                                         SLOT(onLoginSessionPropertiesChanged(QString, QVariantMap, QStringList)));
        });
    };
    const QString sessionId = qEnvironmentVariable("XDG_SESSION_ID");
    // Looks up the session by process first. Only if that fails and XDG_SESSION_ID is set is the
    // session looked up by id, and a second failure is dropped silently.
    lookUp(QStringLiteral("GetSessionByPID"), QVariant::fromValue(uint(::getpid())), [lookUp, sessionId] {
        if (!sessionId.isEmpty())
            lookUp(QStringLiteral("GetSession"), QVariant(sessionId), [] {});
    });
}

void LinuxSystemEvents::onLoginSessionPropertiesChanged(const QString &, const QVariantMap &changed,
                                                        const QStringList &)
{
    // Only LockedHint matters; other changed properties and the invalidated list are ignored.
    const auto lockedHint = changed.constFind(QStringLiteral("LockedHint"));
    if (lockedHint != changed.cend())
        setLocked(lockedHint->toBool());
}

// --- environment -------------------------------------------------------------

void LinuxSystemEvents::readManagerEnvironment()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Asynchronous Get of the manager's Environment property; an error reply, or no session bus,
    // leaves the stored environment as it was.
    QDBusMessage call = QDBusMessage::createMethodCall(kSystemd1Service, QStringLiteral("/org/freedesktop/systemd1"),
                                                       kPropertiesInterface, QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.systemd1.Manager") << QStringLiteral("Environment");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<QDBusVariant> reply = *w;
        w->deleteLater();
        if (reply.isValid())
            applyManagerEnvironment(reply.value().variant().toStringList());
    });
}

void LinuxSystemEvents::applyManagerEnvironment(const QStringList &environment)
{
    // The first successful reading is only stored as the baseline; nothing is applied or emitted
    // for it.
    if (!m_managerEnvironment) {
        m_managerEnvironment = environment;
        return;
    }
    const QList<EnvironmentChange> changes = environmentChanges(*m_managerEnvironment, environment);
    m_managerEnvironment = environment;
    if (changes.isEmpty())
        return;
    QStringList names;
    for (const EnvironmentChange &change : changes) {
        // Changed or added variables are set and removed ones are unset in this process's
        // environment; environmentRefreshed lists their names in name order.
        if (change.value)
            qputenv(change.name.toLocal8Bit().constData(), change.value->toLocal8Bit());
        else
            qunsetenv(change.name.toLocal8Bit().constData());
        names.append(change.name);
    }
    emit environmentRefreshed(names);
}
