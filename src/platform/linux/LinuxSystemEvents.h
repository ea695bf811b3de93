#pragma once

#include "platform/ISystemEvents.h"

#include <QList>
#include <QRect>
#include <QTimer>
#include <QVariantMap>

#include <optional>

class IDebugOutput;
class IScreenSaver;
class QScreen;
class QSocketNotifier;

// Where the notifications come from on a Linux desktop:
// - session end: QGuiApplication::aboutToQuit (the session manager's "die"
//   ends up there) and SIGTERM, SIGINT or SIGHUP, taken into the event loop
//   through a self-pipe; after a signal the event loop is asked to quit once
//   sessionEnding has been handled. The session manager is also told to start
//   the program again with "-restart" at the next log-in if it was running.
// - display: QGuiApplication/QScreen changes, settled for a moment so one
//   mode switch reports once, and only when the primary screen's depth or
//   size or the set of screens really changed.
// - unlock: the screen saver/locker going away (IScreenSaver), or logind's
//   LockedHint of this session going false; whichever comes first reports.
// - environment: the systemd user manager's Environment property (what
//   "systemctl --user set-environment" and environment.d give new programs);
//   the first reading is the baseline, later readings apply the differences.
// User-interface thread only; one instance per process.
class LinuxSystemEvents : public ISystemEvents {
    Q_OBJECT
public:
    struct EnvironmentChange {
        QString name;
        std::optional<QString> value; // nothing: the variable was removed
        bool operator==(const EnvironmentChange &) const = default;
    };

    static constexpr int kDisplaySettleMs = 250;

    LinuxSystemEvents(IDebugOutput &debug, IScreenSaver &screenSaver, QObject *parent = nullptr);
    ~LinuxSystemEvents() override;

    void refreshEnvironment() override;

    // "NAME=value" lists, as the user manager gives them; later entries of a
    // name win. Changes are ordered by name.
    static QList<EnvironmentChange> environmentChanges(const QStringList &before, const QStringList &after);

private slots:
    void onLoginSessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                         const QStringList &invalidated);

private:
    void watchTerminationSignals();
    void onTerminationSignal();
    void reportSessionEnding();
    void registerRestart();

    void watchScreen(QScreen *screen);
    void checkDisplay();

    void watchLoginSession();
    void setLocked(bool locked);

    void readManagerEnvironment();
    void applyManagerEnvironment(const QStringList &environment);

    struct DisplayState {
        int depth = 0;
        QSize primarySize;
        QList<QRect> screens;
        bool operator==(const DisplayState &) const = default;
    };
    static DisplayState currentDisplayState();

    IDebugOutput &m_debug;
    bool m_sessionEndingReported = false;
    QSocketNotifier *m_signalNotifier = nullptr;
    QTimer m_displaySettle;
    DisplayState m_display;
    bool m_locked = false;
    std::optional<QStringList> m_managerEnvironment;
};
