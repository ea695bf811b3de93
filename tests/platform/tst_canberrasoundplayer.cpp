/*
 * Checks how event names become sound-theme ids, and that playing events stays silent when no
 * sound server runs and no sound is assigned. The data-driven test passes each name through the
 * static eventId mapping. The other test only calls playEvent several times and passes if nothing
 * fails.
 */
#include "platform/linux/CanberraSoundPlayer.h"

#include <QTest>

class TestCanberraSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    void mapsEventNamesToThemeIds_data();
    void mapsEventNamesToThemeIds();
    void playsQuietlyWithoutAssignedSoundsOrServer();
};

void TestCanberraSoundPlayer::mapsEventNamesToThemeIds_data()
{
    QTest::addColumn<QString>("eventName");
    QTest::addColumn<QString>("eventId");
    QTest::newRow("command success") << "Command Success" << "vornadel-command-success";
    QTest::newRow("command failure") << "Command Failure" << "vornadel-command-failure";
    // A capital inside a word does not split it, so TextDrop stays one lowercased part.
    QTest::newRow("a capital inside a word") << "Jot TextDrop" << "vornadel-jot-textdrop";
    QTest::newRow("one word") << "Cuckoo" << "vornadel-cuckoo";
    QTest::newRow("clipboard change") << "Clipboard Change" << "vornadel-clipboard-change";
    // The surrounding blanks, the dots, the slash and the exclamation mark all disappear, and the
    // double blank becomes one hyphen, leaving only the prefixed id.
    QTest::newRow("odd characters never reach the theme lookup") << " ../Odd  Name! " << "vornadel-odd-name";
}

void TestCanberraSoundPlayer::mapsEventNamesToThemeIds()
{
    QFETCH(QString, eventName);
    QFETCH(QString, eventId);
    QCOMPARE(CanberraSoundPlayer::eventId(eventName), eventId);
}

void TestCanberraSoundPlayer::playsQuietlyWithoutAssignedSoundsOrServer()
{
    // No sound server runs here and no event has a sound: both are silence,
    // not errors, and playing again after a failure is harmless.
    CanberraSoundPlayer player;
    player.playEvent(ISoundPlayer::kCommandSuccess);
    player.playEvent(ISoundPlayer::kCommandFailure);
    player.playEvent(ISoundPlayer::kCommandSuccess);
}

QTEST_GUILESS_MAIN(TestCanberraSoundPlayer)
#include "tst_canberrasoundplayer.moc"
