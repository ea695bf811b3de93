#include "platform/linux/LinuxScreenSaver.h"
#include "platform/linux/LinuxSystemEvents.h"
#include "support/FakeDebugOutput.h"
#include "support/FakeScreenSaver.h"
#include "DesktopTestMain.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>

#include <csignal>

// Registers the change type with the meta-type system so QFETCH can carry lists of it through the
// data-driven environment test.
Q_DECLARE_METATYPE(LinuxSystemEvents::EnvironmentChange)

namespace {

// Desktop services played by this process on a connection of its own.
class StandInScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // The answer GetActive gives; it is set before the service is registered so the first query
    // already sees it.
    bool active = false;
public slots:
    bool GetActive() { return active; }
signals:
    void ActiveChanged(bool active);
};

// Exposes only an Environment property over D-Bus; the test edits variables between refreshes to
// make the manager's environment change.
class StandInSystemdManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
    Q_PROPERTY(QStringList Environment READ environment)
public:
    QStringList environment() const { return variables; }
    QStringList variables;
};

// Claims a well-known name on a private session connection named after the service and exports the
// object's slots, signals and properties; destruction gives the name and the connection up so a
// later test can claim the name again.
class StandInService {
public:
    StandInService(const QString &service, const QString &path, QObject *object)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, service)), m_service(service)
    {
        // The steps short-circuit: a missing bus, a name someone else already owns or a path
        // already taken leaves isRegistered false, which the tests turn into a skip.
        m_registered = m_bus.isConnected() && m_bus.registerService(service)
                       && m_bus.registerObject(path, object,
                                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                                   | QDBusConnection::ExportAllProperties);
    }
    ~StandInService()
    {
        m_bus.unregisterService(m_service);
        // The connection was opened with the service string as its connection name, so the same
        // string closes it.
        QDBusConnection::disconnectFromBus(m_service);
    }
    bool isRegistered() const { return m_registered; }

private:
    QDBusConnection m_bus;
    QString m_service;
    bool m_registered = false;
};

// Wrapped in do/while so the macro acts as a single statement after an if; QSKIP returns from the
// calling test function.
#define SKIP_WITHOUT_SESSION_BUS()                                                                         \
    do {                                                                                                   \
        if (!QDBusConnection::sessionBus().isConnected())                                                  \
            QSKIP("needs a D-Bus session");                                                                \
    } while (false)

} // namespace

class TestSystemEvents : public QObject {
    Q_OBJECT
private slots:
    void unlockIsReportedOncePerLock();
    void unlockFollowsTheDesktopScreenSaver();
    void environmentChanges_data();
    void environmentChanges();
    void refreshAppliesWhatChangedInTheUserManager();
    void terminationSignalReportsSessionEndingOnce();
    void clipboardChangeIsReported();
    void modeSwitchIsReportedOnceWithTheNewSize();
};

// An unlock is the edge from running to stopped: stopping when nothing was running is not one, and
// a repeated stopped report after an unlock adds nothing.
void TestSystemEvents::unlockIsReportedOncePerLock()
{
    FakeDebugOutput debug;
    FakeScreenSaver screenSaver;
    LinuxSystemEvents events(debug, screenSaver);
    QSignalSpy unlocked(&events, &ISystemEvents::sessionUnlocked);

    screenSaver.setRunning(false);
    QCOMPARE(unlocked.size(), 0);
    screenSaver.setRunning(true);
    QCOMPARE(unlocked.size(), 0);
    screenSaver.setRunning(false);
    QCOMPARE(unlocked.size(), 1);
    emit screenSaver.runningChanged(false); // a second source saying the same
    QCOMPARE(unlocked.size(), 1);
}

void TestSystemEvents::unlockFollowsTheDesktopScreenSaver()
{
    SKIP_WITHOUT_SESSION_BUS();
    StandInScreenSaver standIn;
    standIn.active = true;
    StandInService service(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                           &standIn);
    if (!service.isRegistered())
        QSKIP("a screen saver service already runs");

    LinuxScreenSaver screenSaver;
    QTRY_VERIFY(screenSaver.isRunning()); // answered by GetActive at start
    FakeDebugOutput debug;
    LinuxSystemEvents events(debug, screenSaver);
    QSignalSpy unlocked(&events, &ISystemEvents::sessionUnlocked);
    // These reach events only through the bus and LinuxScreenSaver; the true report repeats the
    // state read at start, so only the false one is a change and exactly one unlock is expected.
    emit standIn.ActiveChanged(true);
    QTest::qWait(100);
    emit standIn.ActiveChanged(false);
    QTRY_VERIFY(!screenSaver.isRunning());
    QTRY_COMPARE(unlocked.size(), 1);
}

// Each row lists the variables before and after, and the expected changes sorted by name, with
// std::nullopt for a removed name. For example, B=2,C=3 turning into C=4,A=1 gives A set to 1, B
// removed and C set to 4. The order within a list does not matter, and for a duplicate name the
// later entry counts, so A=2,A=1 after A=1 is no change.
void TestSystemEvents::environmentChanges_data()
{
    using Change = LinuxSystemEvents::EnvironmentChange;
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<Change>>("changes");
    QTest::newRow("nothing changed") << QStringList{"A=1", "B=2"} << QStringList{"B=2", "A=1"} << QList<Change>{};
    QTest::newRow("added, changed and removed, by name")
        << QStringList{"B=2", "C=3"} << QStringList{"C=4", "A=1"}
        << QList<Change>{{"A", "1"}, {"B", std::nullopt}, {"C", "4"}};
    QTest::newRow("set to empty is a change, not a removal")
        << QStringList{"A=1"} << QStringList{"A="} << QList<Change>{{"A", ""}};
    QTest::newRow("the value may hold equals signs")
        << QStringList{} << QStringList{"OPTS=a=b=c"} << QList<Change>{{"OPTS", "a=b=c"}};
    QTest::newRow("entries without a name are ignored")
        << QStringList{} << QStringList{"=x", "junk"} << QList<Change>{};
    QTest::newRow("a later entry of a name wins")
        << QStringList{"A=1"} << QStringList{"A=2", "A=1"} << QList<Change>{};
}

void TestSystemEvents::environmentChanges()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QList<LinuxSystemEvents::EnvironmentChange>, changes);
    QCOMPARE(LinuxSystemEvents::environmentChanges(before, after), changes);
}

// Only what changed between two readings of the manager is applied, not its whole content.
// VD_TEST_KEPT differs between the manager and this process but is the same in both readings, so
// the process keeps its own value. The signal lists the changed, removed and added names in sorted
// order.
void TestSystemEvents::refreshAppliesWhatChangedInTheUserManager()
{
    SKIP_WITHOUT_SESSION_BUS();
    StandInSystemdManager manager;
    manager.variables = {"VD_TEST_CHANGED=1", "VD_TEST_GONE=x", "VD_TEST_KEPT=manager"};
    StandInService service(QStringLiteral("org.freedesktop.systemd1"), QStringLiteral("/org/freedesktop/systemd1"),
                           &manager);
    if (!service.isRegistered())
        QSKIP("a systemd user manager runs");
    // Set so that the removal has something to take away and the check at the end proves it was
    // unset.
    qputenv("VD_TEST_GONE", "x");
    qputenv("VD_TEST_KEPT", "this process");

    FakeDebugOutput debug;
    FakeScreenSaver screenSaver;
    LinuxSystemEvents events(debug, screenSaver);
    QSignalSpy refreshed(&events, &ISystemEvents::environmentRefreshed);
    QTest::qWait(300); // the first reading is the baseline

    // A refresh with the manager unchanged must emit nothing; the wait gives the asynchronous
    // reply time to arrive before the count is checked.
    events.refreshEnvironment();
    QTest::qWait(300);
    QCOMPARE(refreshed.size(), 0);

    manager.variables = {"VD_TEST_CHANGED=2", "VD_TEST_NEW=hello", "VD_TEST_KEPT=manager"};
    events.refreshEnvironment();
    QVERIFY(refreshed.wait(2000));
    QCOMPARE(refreshed.first().first().toStringList(),
             (QStringList{"VD_TEST_CHANGED", "VD_TEST_GONE", "VD_TEST_NEW"}));
    QCOMPARE(qgetenv("VD_TEST_CHANGED"), QByteArray("2"));
    QCOMPARE(qgetenv("VD_TEST_NEW"), QByteArray("hello"));
    QVERIFY(!qEnvironmentVariableIsSet("VD_TEST_GONE"));
    QCOMPARE(qgetenv("VD_TEST_KEPT"), QByteArray("this process"));
}

// The first termination signal is reported; a second, different one after it is not, and the log
// names the signal that triggered the report.
void TestSystemEvents::terminationSignalReportsSessionEndingOnce()
{
    FakeDebugOutput debug;
    FakeScreenSaver screenSaver;
    LinuxSystemEvents events(debug, screenSaver);
    QSignalSpy ending(&events, &ISystemEvents::sessionEnding);

    // The report does not come during the raise call itself, so the count is polled with QTRY.
    std::raise(SIGTERM);
    QTRY_COMPARE(ending.size(), 1);
    std::raise(SIGINT);
    QTest::qWait(100);
    QCOMPARE(ending.size(), 1);
    QVERIFY(debug.lines().contains(QStringLiteral("Vornadel asked to end by signal %1").arg(SIGTERM)));
}

void TestSystemEvents::clipboardChangeIsReported()
{
    FakeDebugOutput debug;
    FakeScreenSaver screenSaver;
    LinuxSystemEvents events(debug, screenSaver);
    QSignalSpy changed(&events, &ISystemEvents::clipboardChanged);
    QGuiApplication::clipboard()->setText(QStringLiteral("copied"));
    // The check asks for at least one report, since a single setText may produce more than one
    // change notice.
    QTRY_VERIFY(changed.size() >= 1);
}

namespace {

// Waits for xrandr with the default timeout and counts only a finished run with exit code 0 as
// success.
bool runXrandr(const QStringList &arguments)
{
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), arguments);
    return xrandr.waitForFinished() && xrandr.exitCode() == 0;
}

// The mode the output shows now, as "1920x1080".
QString currentMode()
{
    QProcess xrandr;
    xrandr.start(QStringLiteral("xrandr"), {"--current"});
    xrandr.waitForFinished();
    const QStringList lines = QString::fromUtf8(xrandr.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        // xrandr marks the current mode with an asterisk; the first word of that line is the mode
        // name. If no line is marked, the result is an empty string, which the caller treats as a
        // server that cannot switch.
        if (line.contains(u'*'))
            return line.trimmed().section(u' ', 0, 0);
    }
    return {};
}

} // namespace

// Xvfb offers one mode; the test adds a smaller one and switches to it.
void TestSystemEvents::modeSwitchIsReportedOnceWithTheNewSize()
{
    SKIP_WITHOUT_X11();
    if (QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
        QSKIP("needs xrandr");
    const QString original = currentMode();
    const QString output = QGuiApplication::primaryScreen()->name();
    const QString testMode = QStringLiteral("800x600_vornadel");
    // The result is ignored; whether the test can go on is decided by --addmode below.
    runXrandr({"--newmode", testMode, "40", "800", "840", "968", "1056", "600", "601", "605", "628"});
    if (original.isEmpty() || !runXrandr({"--addmode", output, testMode}))
        QSKIP("the X server cannot switch modes");

    FakeDebugOutput debug;
    FakeScreenSaver screenSaver;
    LinuxSystemEvents events(debug, screenSaver);
    QSignalSpy changed(&events, &ISystemEvents::displayChanged);
    QVERIFY(runXrandr({"--output", output, "--mode", testMode}));
    QVERIFY(changed.wait(3000));
    // Waiting twice the settle time after the first signal shows that the switch produced one
    // report and not several.
    QTest::qWait(LinuxSystemEvents::kDisplaySettleMs * 2);
    QCOMPARE(changed.size(), 1);
    // The signal's arguments are the colour depth, the width and the height.
    QCOMPARE(changed.first(), (QList<QVariant>{QGuiApplication::primaryScreen()->depth(), 800, 600}));

    QVERIFY(runXrandr({"--output", output, "--mode", original}));
    QVERIFY(changed.wait(3000));
    // Switching back is checked by width only, parsed from the text of the original mode before
    // the x.
    QCOMPARE(changed.last().at(1).toInt(), original.section(u'x', 0, 0).toInt());
    // The added mode is taken off the output again.
    runXrandr({"--delmode", output, testMode});
}

VORNADEL_DESKTOP_TEST_MAIN(TestSystemEvents)
#include "tst_systemevents.moc"
