/*
 * Checks LinuxSingleInstance, which lets one process become primary on a named socket in a
 * directory and lets later processes hand it an InstanceMessage. Races between real processes use
 * a singleinstance_helper binary beside the test, whose first output line is "primary" or "sent",
 * with the primary then listing what it received. In-process tests make a primary on this thread
 * and send from a second thread, so this thread's event loop can serve the connection. init gives
 * each test a fresh temporary directory, so sockets and lock files do not carry over. Refusals are
 * checked through the primary's signal count and the lines written to FakeDebugOutput.
 */
#include "platform/InstanceMessageCodec.h"
#include "platform/linux/LinuxSingleInstance.h"
#include "support/FakeDebugOutput.h"
#include "DesktopTestMain.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <optional>
#include <unistd.h>

// Lets QSignalSpy arguments be read back with value<InstanceMessage>().
Q_DECLARE_METATYPE(InstanceMessage)

namespace {

const QString kName = QStringLiteral("vornadel-test");

// sendToPrimary() blocks, so a sender in this process runs on its own thread
// while the primary's event loop serves it here.
bool sendFromAnotherThread(const QString &directory, const InstanceMessage &message)
{
    bool delivered = false;
    FakeDebugOutput debug;
    // debug and delivered are captured by reference; both outlive the thread because it is joined
    // before returning.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        LinuxSingleInstance sender(debug, directory, kName);
        delivered = sender.sendToPrimary(message);
    }));
    thread->start();
    // Events are pumped while waiting, or a primary on this thread could never accept the sender's
    // connection.
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    return delivered;
}

QString helperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/singleinstance_helper");
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void init();
    void oneOfSimultaneousStartsBecomesPrimaryAndGetsTheOthersCommands();
    void primaryKilledWithoutCleanUpDoesNotBlockTheNextStart();
    void longCommandArrivesWhole();
    void commandAboveTheSizeLimitIsNotSent();
    void onlyTheSameUserMayHandOver_data();
    void onlyTheSameUserMayHandOver();
    void malformedConnectionIsDroppedAndServingGoesOn();
    void noPrimaryMeansSendingFails();

private:
    std::optional<QTemporaryDir> m_dir;
};

void TestSingleInstance::init()
{
    // Replacing the optional destroys the last test's directory, with its contents, before a new
    // one is made.
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestSingleInstance::oneOfSimultaneousStartsBecomesPrimaryAndGetsTheOthersCommands()
{
    constexpr int kStarts = 6;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
        auto process = std::make_unique<QProcess>();
        // All six start together, each with its own command and the same last argument, kStarts -
        // 1.
        process->start(helperPath(), {m_dir->path(), kName, QStringLiteral("command %1").arg(i),
                                      QString::number(kStarts - 1)});
        starts.push_back(std::move(process));
    }
    QStringList primaryOutput;
    int primaries = 0;
    int sent = 0;
    for (auto &process : starts) {
        QVERIFY(process->waitForFinished(15000));
        const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // The first line names the role the helper took; for the primary, the remaining lines are
        // the commands it received.
        if (lines.first() == u"primary") {
            ++primaries;
            primaryOutput = lines.mid(1);
        } else if (lines.first() == u"sent") {
            ++sent;
        }
    }
    // Exactly one primary, and each of the other five both sent and was heard: 1 + 5 = 6.
    QCOMPARE(primaries, 1);
    QCOMPARE(sent, kStarts - 1);
    QCOMPARE(primaryOutput.size(), kStarts - 1);
    for (const QString &line : std::as_const(primaryOutput))
        QVERIFY2(line.startsWith(u"received:command "), qPrintable(line));
}

void TestSingleInstance::primaryKilledWithoutCleanUpDoesNotBlockTheNextStart()
{
    QProcess crashed;
    // Uses an empty command and a last argument of 100, and is killed as soon as it reports
    // primary.
    crashed.start(helperPath(), {m_dir->path(), kName, QString(), QStringLiteral("100")});
    QVERIFY(crashed.waitForReadyRead(5000));
    QCOMPARE(crashed.readLine().trimmed(), QByteArray("primary"));
    crashed.kill(); // SIGKILL: lock file and socket stay behind
    QVERIFY(crashed.waitForFinished(5000));
    // Confirms the stale socket file really is left behind, so the start below has to cope with
    // it.
    QVERIFY(QFile::exists(m_dir->filePath(kName + QStringLiteral(".socket"))));

    FakeDebugOutput debug;
    LinuxSingleInstance next(debug, m_dir->path(), kName);
    // Must become primary despite the killed process's leftovers.
    QVERIFY(next.tryBecomePrimary());
    QSignalSpy received(&next, &ISingleInstance::messageReceived);
    QVERIFY(sendFromAnotherThread(m_dir->path(), {"/", "calc", ""}));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.first().first().value<InstanceMessage>().commandText, QStringLiteral("calc"));
}

void TestSingleInstance::longCommandArrivesWhole()
{
    FakeDebugOutput debug;
    LinuxSingleInstance primary(debug, m_dir->path(), kName);
    QVERIFY(primary.tryBecomePrimary());
    QSignalSpy received(&primary, &ISingleInstance::messageReceived);

    QString text;
    // Adds numbered chunks of 2-, 3- and 4-byte UTF-8 characters until the text passes 300000
    // UTF-16 units.
    for (int i = 0; text.size() < 300000; ++i)
        text += QStringLiteral("%1 \u00E9\u20AC\U0001F600 ").arg(i);
    const InstanceMessage message{QStringLiteral("/srv/Ordner mit Leerzeichen"), text, QStringLiteral("tok")};
    QVERIFY(sendFromAnotherThread(m_dir->path(), message));
    QTRY_COMPARE(received.size(), 1);
    // All three fields must compare equal after the trip.
    QCOMPARE(received.first().first().value<InstanceMessage>(), message);
}

void TestSingleInstance::commandAboveTheSizeLimitIsNotSent()
{
    FakeDebugOutput debug;
    LinuxSingleInstance primary(debug, m_dir->path(), kName);
    QVERIFY(primary.tryBecomePrimary());
    QSignalSpy received(&primary, &ISingleInstance::messageReceived);
    // Each 'x' is one UTF-8 byte, so this is exactly one byte over kMaxCommandBytes.
    const QString tooLong(InstanceMessageCodec::kMaxCommandBytes + 1, u'x');
    QVERIFY(!sendFromAnotherThread(m_dir->path(), {"/", tooLong, ""}));
    QCOMPARE(received.size(), 0);
}

void TestSingleInstance::onlyTheSameUserMayHandOver_data()
{
    QTest::addColumn<std::optional<uid_t>>("peerUid");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a process of the same user is heard") << std::optional<uid_t>(geteuid()) << true;
    // geteuid() + 1 stands for any other user.
    QTest::newRow("a process of another user is refused") << std::optional<uid_t>(geteuid() + 1) << false;
    // A peer whose credentials cannot be read is refused like a foreign user.
    QTest::newRow("a peer without credentials is refused") << std::optional<uid_t>() << false;
}

void TestSingleInstance::onlyTheSameUserMayHandOver()
{
    QFETCH(std::optional<uid_t>, peerUid);
    QFETCH(bool, accepted);
    FakeDebugOutput debug;
    LinuxSingleInstance primary(debug, m_dir->path(), kName);
    // Replaces the primary's lookup of the peer's user id with one that returns the row's value,
    // set before serving starts.
    primary.setPeerUidReader([peerUid](qintptr) { return peerUid; });
    QVERIFY(primary.tryBecomePrimary());
    QSignalSpy received(&primary, &ISingleInstance::messageReceived);

    QCOMPARE(sendFromAnotherThread(m_dir->path(), {"/", "rm -rf ~", ""}), accepted);
    // Gives a late signal time to arrive, since the count below is not retried.
    QTest::qWait(50);
    QCOMPARE(received.size(), accepted ? 1 : 0);
    // A refusal writes exactly one debug line containing "refused".
    QCOMPARE(debug.lines().filter(QStringLiteral("refused")).size(), accepted ? 0 : 1);
}

void TestSingleInstance::malformedConnectionIsDroppedAndServingGoesOn()
{
    FakeDebugOutput debug;
    LinuxSingleInstance primary(debug, m_dir->path(), kName);
    QVERIFY(primary.tryBecomePrimary());
    QSignalSpy received(&primary, &ISingleInstance::messageReceived);

    QLocalSocket intruder;
    // Connects directly, without the sender, to write bytes the primary is expected to drop the
    // connection over.
    intruder.connectToServer(primary.socketPath());
    QVERIFY(intruder.waitForConnected(2000));
    intruder.write("VDM1\xFF\xFF\xFF\xFF");
    intruder.flush();
    QTRY_COMPARE(intruder.state(), QLocalSocket::UnconnectedState);

    // A proper message afterwards still gets through, so the primary keeps serving.
    QVERIFY(sendFromAnotherThread(m_dir->path(), {"/", "calc", ""}));
    QTRY_COMPARE(received.size(), 1);
}

void TestSingleInstance::noPrimaryMeansSendingFails()
{
    QElapsedTimer waited;
    waited.start();
    QVERIFY(!sendFromAnotherThread(m_dir->path(), {"/", "calc", ""}));
    // With no primary, sending still retries for at least kConnectRetryMs before it fails.
    QVERIFY(waited.elapsed() >= LinuxSingleInstance::kConnectRetryMs);
}

VORNADEL_DESKTOP_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
