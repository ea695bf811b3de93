/*
 * Checks that LogindPowerSession sends power, shutdown-dialog and screen-saver requests to
 * whichever D-Bus service is present. initTestCase starts a private dbus-daemon and opens two
 * connections: a client handed to the code under test as both buses, and a services connection
 * that registers one StandIn at every well-known object path. Each test then claims only the bus
 * names it wants through offer(), and cleanup releases them, clears the recorded calls and deletes
 * the fallback's marker file. A fake xdg-screensaver placed first on PATH writes its arguments to
 * a file, so the fallback path can be seen. Checks compare the StandIn's recorded calls, with QTRY
 * for calls that arrive asynchronously.
 */
#include "platform/linux/LogindPowerSession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kServiceCheckPath = QStringLiteral("/");

// Stands in for logind, the desktops' session managers and screen savers:
// answers every call on its paths and records it as
// "interface.Member(arg, ...)".
class StandIn : public QDBusVirtualObject {
public:
    // Returns empty introspection data; only the method calls matter to these tests.
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Arguments are rendered with QVariant::toString, so bools appear as true/false and ints
        // as digits, matching strings like "logout(1, 2, -1)".
        QStringList arguments;
        for (const QVariant &argument : message.arguments())
            arguments.append(argument.toString());
        calls.append(message.interface() + '.' + message.member() + '(' + arguments.join(", ") + ')');
        // An empty reply is sent so a caller waiting on the call gets an answer.
        connection.send(message.createReply());
        return true;
    }
    // Shared by every path and name; cleanup empties it between tests.
    QStringList calls;
};

}  // namespace

// A private bus plays both the system and the session bus, so nothing real
// is ever powered off.
class TestLogindPowerSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void sendsPowerRequestsToLogindInteractively();
    void asksNothingWithoutLogind();
    void asksTheDesktopForItsShutdownDialog_data();
    void asksTheDesktopForItsShutdownDialog();
    void startsTheScreenSaver_data();
    void startsTheScreenSaver();

private:
    void offer(const QString &service);
    // The same client connection serves as both the buses the session takes.
    LogindPowerSession session() const { return LogindPowerSession(m_client, m_client); }

    QTemporaryDir m_dir;
    QProcess m_bus;
    // Unconnected until initTestCase replaces it with a connection to the private bus.
    QDBusConnection m_client{QString()};
    QDBusConnection m_services{QString()};
    StandIn m_standIn;
    // Names claimed in the current test, released by cleanup so each test starts with none.
    QStringList m_offered;
};

void TestLogindPowerSession::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // --print-address=1 writes the bus address to stdout, which is read as the first line below.
    m_bus.start("dbus-daemon", {"--session", "--address=unix:dir=" + m_dir.path(), "--nofork", "--print-address=1"});
    // A missing binary skips the whole test case instead of failing it.
    if (!m_bus.waitForStarted(5000))
        QSKIP("dbus-daemon is not installed");
    QVERIFY(m_bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(m_bus.readLine().trimmed());
    m_client = QDBusConnection::connectToBus(address, "client");
    m_services = QDBusConnection::connectToBus(address, "services");
    QVERIFY(m_client.isConnected());
    QVERIFY(m_services.isConnected());
    // One StandIn answers every path; which object receives a call depends only on the bus names a
    // test offers.
    for (const char *path : {"/org/freedesktop/login1", "/org/gnome/SessionManager", "/org/xfce/SessionManager",
                                "/LogoutPrompt", "/KSMServer", "/org/freedesktop/ScreenSaver",
                                "/org/gnome/ScreenSaver"})
        QVERIFY(m_services.registerVirtualObject(path, &m_standIn));

    QVERIFY(QDir().mkpath(m_dir.filePath("bin")));
    QFile tool(m_dir.filePath("bin/xdg-screensaver"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    // The script writes its arguments to "$0.ran", that is bin/xdg-screensaver.ran beside itself.
    tool.write("#!/bin/sh\necho \"$@\" > \"$0.ran\"\n");
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The script's directory goes first, so it is found before any installed xdg-screensaver.
    qputenv("PATH", QFile::encodeName(m_dir.filePath("bin")) + ':' + qgetenv("PATH"));
    // Emptied so the host's desktop setting does not reach the code under test.
    qputenv("XDG_CURRENT_DESKTOP", "");
}

void TestLogindPowerSession::cleanup()
{
    for (const QString &service : std::as_const(m_offered))
        m_services.unregisterService(service);
    m_offered.clear();
    m_standIn.calls.clear();
    // Deletes the fallback's marker so the next row starts with no file.
    QFile::remove(m_dir.filePath("bin/xdg-screensaver.ran"));
}

void TestLogindPowerSession::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus("client");
    QDBusConnection::disconnectFromBus("services");
    // The daemon runs with --nofork, so killing this process ends the bus.
    m_bus.kill();
    m_bus.waitForFinished(5000);
}

void TestLogindPowerSession::offer(const QString &service)
{
    QVERIFY(m_services.registerService(service));
    m_offered.append(service);
}

void TestLogindPowerSession::sendsPowerRequestsToLogindInteractively()
{
    offer("org.freedesktop.login1");
    LogindPowerSession power = session();
    power.powerOff();
    power.suspend();
    power.hibernate();
    // Each request carries true, the interactive flag, and the calls must arrive in the order they
    // were made.
    QTRY_COMPARE(m_standIn.calls, (QStringList{"org.freedesktop.login1.Manager.PowerOff(true)",
                                               "org.freedesktop.login1.Manager.Suspend(true)",
                                               "org.freedesktop.login1.Manager.Hibernate(true)"}));
}

void TestLogindPowerSession::asksNothingWithoutLogind()
{
    LogindPowerSession power = session();
    power.powerOff();
    power.suspend();
    // A fixed wait lets any stray call arrive before the empty list is checked, since nothing
    // would retry.
    QTest::qWait(100);
    QVERIFY(m_standIn.calls.isEmpty());

    // An unconnected connection as both buses: powerOff must return quietly and no dialog can be
    // shown.
    const QDBusConnection none{QString()};
    LogindPowerSession disconnected(none, none);
    disconnected.powerOff();
    QVERIFY(!disconnected.showDesktopShutdownDialog());
}

void TestLogindPowerSession::asksTheDesktopForItsShutdownDialog_data()
{
    QTest::addColumn<QStringList>("services");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("GNOME's session manager")
        << QStringList{"org.gnome.SessionManager"} << true << QStringList{"org.gnome.SessionManager.Shutdown()"};
    // Both KDE names are offered, but only the LogoutPrompt call may appear.
    QTest::newRow("KDE's logout prompt wins over the older ksmserver")
        << QStringList{"org.kde.ksmserver", "org.kde.LogoutPrompt"} << true
        << QStringList{"org.kde.LogoutPrompt.promptShutDown()"};
    QTest::newRow("KDE's ksmserver asks to confirm a shut-down")
        << QStringList{"org.kde.ksmserver"} << true << QStringList{"org.kde.KSMServerInterface.logout(1, 2, -1)"};
    QTest::newRow("Xfce's session manager shows its dialog")
        << QStringList{"org.xfce.SessionManager"} << true << QStringList{"org.xfce.Session.Manager.Logout(true, true)"};
    // Only logind is present, which offers no dialog, so the method reports false and nothing is
    // called.
    QTest::newRow("no desktop dialog leaves it to the caller")
        << QStringList{"org.freedesktop.login1"} << false << QStringList{};
}

void TestLogindPowerSession::asksTheDesktopForItsShutdownDialog()
{
    QFETCH(QStringList, services);
    QFETCH(bool, shown);
    QFETCH(QStringList, calls);
    for (const QString &service : services)
        offer(service);
    QCOMPARE(session().showDesktopShutdownDialog(), shown);
    // QTRY_COMPARE on an empty list would pass at once, so a short wait gives late calls time to
    // show up.
    if (calls.isEmpty())
        QTest::qWait(100);
    QTRY_COMPARE(m_standIn.calls, calls);
}

void TestLogindPowerSession::startsTheScreenSaver_data()
{
    QTest::addColumn<QStringList>("services");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("toolRan");

    // With both names offered, only the freedesktop service may be called.
    QTest::newRow("the freedesktop screen saver")
        << QStringList{"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}
        << QStringList{"org.freedesktop.ScreenSaver.SetActive(true)"} << false;
    QTest::newRow("GNOME's screen saver")
        << QStringList{"org.gnome.ScreenSaver"} << QStringList{"org.gnome.ScreenSaver.SetActive(true)"} << false;
    // No service is offered, so the script must run and record "activate".
    QTest::newRow("xdg-screensaver when no service answers") << QStringList{} << QStringList{} << true;
}

void TestLogindPowerSession::startsTheScreenSaver()
{
    QFETCH(QStringList, services);
    QFETCH(QStringList, calls);
    QFETCH(bool, toolRan);
    for (const QString &service : services)
        offer(service);
    session().startScreenSaver();
    QTRY_COMPARE(m_standIn.calls, calls);
    const QString ran = m_dir.filePath("bin/xdg-screensaver.ran");
    if (toolRan) {
        QTRY_VERIFY(QFile::exists(ran));
        QFile record(ran);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(record.readAll().trimmed(), QByteArray("activate"));
    } else {
        // Waits before checking that the marker is absent, for the same reason as the dialog test.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(ran));
    }
}

QTEST_GUILESS_MAIN(TestLogindPowerSession)
#include "tst_logindpowersession.moc"
