/*
 * Drives VornadelContext against fake services in a fresh temporary folder for each test. It
 * checks where the data folder ends up, how a first start seeds the word library, and how the
 * command history is recorded, purged, wiped and written. It also checks how SaveSettings behaves
 * when steps fail or run after teardown. init gives each row a new folder, points XDG_CONFIG_HOME
 * inside it and resets the store, trace output and notifier; makeContext then binds a new context
 * to those shared fakes. Traces are compared only from the last markTraces call, so each test
 * ignores whatever earlier loading logged.
 */
#include "library/TMagicWordList.h"
#include "settings/VornadelContext.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

namespace {

// Starter library bytes: a byte-order mark, then two sections, each with Filename, GUID and
// StartMode lines and CRLF line ends, so a successful copy yields exactly two magic words.
const QByteArray kTwoWordLibrary = "\xEF\xBB\xBF[edit]\r\nFilename=\"gedit\"\r\nGUID={00000000-0000-0000-0000-"
                                   "000000000001}\r\nStartMode=1\r\n[term]\r\nFilename=\"xterm\"\r\nGUID={00000000-"
                                   "0000-0000-0000-000000000002}\r\nStartMode=1\r\n";

}  // namespace

class TestVornadelContext : public QObject {
    Q_OBJECT
private slots:
    void init();

    void dataFolderResolution_data();
    void dataFolderResolution();
    void firstStartCopiesTheStarterLibrary_data();
    void firstStartCopiesTheStarterLibrary();
    void shippedStarterLibraryLoads();
    void uncreatableDataFolderIsReportedAndLoadingGoesOn();
    void jotFilenameFromTheStoreWins();

    void historyRules_data();
    void historyRules();
    void purgeDropsFailedEmptyAndBuiltinEntries();
    void wipeAsksFirst_data();
    void wipeAsksFirst();
    void largeHistoryRoundTrips();

    void saveSettingsGoesOnAfterAFailingStep();
    void saveSettingsTakesTheMainWindowPlacement_data();
    void saveSettingsTakesTheMainWindowPlacement();
    void saveSettingsAfterTeardownOnlyTraces();

private:
    std::unique_ptr<VornadelContext> makeContext();
    QString programFolder() const { return m_dir->path() + QStringLiteral("/program/"); }
    QString dataFolder() const { return m_dir->path() + QStringLiteral("/data/"); }
    // Stores an index rather than clearing the fake, so traces() returns only the lines written
    // after this call.
    void markTraces() { m_traceMark = m_debug->lines().size(); }
    QStringList traces() const { return m_debug->lines().mid(m_traceMark); }

    // Replaced in init, so each row starts with an empty folder tree; QTemporaryDir removes the
    // previous tree when it is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakePerUserStore m_store;
    FakeScreenInfo m_screen;
    FakeClock m_clock;
    std::unique_ptr<FakeDebugOutput> m_debug;
    qsizetype m_traceMark = 0;
    FakeUserNotifier m_notifier;
};

void TestVornadelContext::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Moves the per-user config location into the temporary folder, which is why the default data
    // folder below is <temp>/config/Vornadel/.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/config")));
    // Only the program folder is created here; any data folder must be made by the context itself.
    QVERIFY(QDir().mkpath(programFolder()));
    m_store = FakePerUserStore();
    m_debug = std::make_unique<FakeDebugOutput>();
    markTraces();
    m_notifier = FakeUserNotifier();
}

std::unique_ptr<VornadelContext> TestVornadelContext::makeContext()
{
    // The executable path lies in the program folder, so the portable marker and DefaultMagic.zds
    // are looked for there.
    return std::make_unique<VornadelContext>(
        VornadelContext::Services{m_store, m_screen, m_clock, *m_debug, m_notifier},
        programFolder() + QStringLiteral("vornadel"), QStringLiteral("M/d/yy"));
}

void TestVornadelContext::dataFolderResolution_data()
{
    QTest::addColumn<QString>("settingsPath");  // "-" for none
    QTest::addColumn<bool>("portableMarker");
    QTest::addColumn<QString>("userDataPath");  // relative to the temporary folder

    QTest::newRow("nothing set gives the per-user folder") << "-" << false << "/config/Vornadel/";
    QTest::newRow("an empty SettingsPath gives the per-user folder") << "" << false << "/config/Vornadel/";
    // The "@" is replaced by the temporary folder path in the test body.
    QTest::newRow("SettingsPath names the folder") << "@/data/" << false << "/data/";
    QTest::newRow("a SettingsPath without its separator still names the folder")
        << "@/data" << false << "/data/";
    QTest::newRow("the portable marker beats SettingsPath") << "@/data/" << true << "/program/";
}

void TestVornadelContext::dataFolderResolution()
{
    QFETCH(QString, settingsPath);
    QFETCH(bool, portableMarker);
    QFETCH(QString, userDataPath);
    // "-" leaves SettingsPath unset, while the empty-string row stores an empty value; both must
    // fall back to the per-user folder.
    if (settingsPath != u'-')
        m_store.set(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath"),
                    settingsPath.replace(u'@', m_dir->path()));
    // The marker is written empty, so its presence alone must select the program folder.
    if (portableMarker)
        writeBytes(programFolder() + QStringLiteral("Vornadel.local"), "");

    const auto context = makeContext();
    context->StartUpLoad();
    // Every expected path ends in a separator, including the row whose SettingsPath lacked one, so
    // the library and jot paths are plain concatenations onto it.
    const QString expected = m_dir->path() + userDataPath;
    QCOMPARE(context->oSettings->UserDataPath, expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(context->oSettings->UserZDSFile, expected + QStringLiteral("Vornadel.vdl"));
    QCOMPARE(context->oSettings->JotFilePath, expected + QStringLiteral("Jot.txt"));
    // No user notice is expected whether the folder had to be created or not.
    QVERIFY(m_notifier.messages.isEmpty());
}

void TestVornadelContext::firstStartCopiesTheStarterLibrary_data()
{
    QTest::addColumn<bool>("starterPresent");
    QTest::newRow("with a starter library beside the program") << true;
    QTest::newRow("without one the library holds the default entry") << false;
}

void TestVornadelContext::firstStartCopiesTheStarterLibrary()
{
    QFETCH(bool, starterPresent);
    if (starterPresent)
        writeBytes(programFolder() + QStringLiteral("DefaultMagic.zds"), kTwoWordLibrary);

    const auto context = makeContext();
    // LoadAll is given the data folder directly, bypassing the resolution checked in
    // dataFolderResolution.
    context->LoadAll(dataFolder());

    // A first start turns UseUTF8 on whether or not a starter library was found.
    QVERIFY(context->oSettings->UseUTF8);
    // Built-in words come back sorted; PurgeHistory later compares history lines against this
    // list.
    QCOMPARE(context->slBuiltins, QStringList({"add", "corner", "help", "hide", "jot", "quit", "savepos",
                                               "setup"}));
    QCOMPARE(context->iHistoryPos, 0);
    const QString copied = dataFolder() + QStringLiteral("Vornadel.vdl");
    QCOMPARE(QFile::exists(copied), starterPresent);
    if (starterPresent) {
        QCOMPARE(readBytes(copied), kTwoWordLibrary);
        // The copy must be writable so later saves can replace it.
        QVERIFY(QFileInfo(copied).isWritable());
    }
    // Without a starter the library is still not empty: it holds one entry whose ExeName is
    // @shutdown@.
    QCOMPARE(context->oMagicWords->Count(), starterPresent ? 2 : 1);
    if (!starterPresent)
        QCOMPARE(context->oMagicWords->GetMagicWord(0).ExeName, QStringLiteral("@shutdown@"));
    // The exact trace order fixes the load sequence: settings, then history, then magic words,
    // with one line telling whether the starter was used.
    QCOMPARE(traces(),
             QStringList({"Start Loading Settings", "Done Loading Settings", "Start Loading History",
                          "Done Loading History", "Start Loading MagicWords",
                          starterPresent ? "Starting with default MagicWords." : "Cannot load default MagicWords.",
                          "Done Loading MagicWords"}));

    if (!starterPresent)
        return;
    // A later start finds the library and leaves UseUTF8 to the settings file.
    markTraces();
    // A second context over the same folder acts as the next start of the program.
    const auto again = makeContext();
    again->LoadAll(dataFolder());
    QVERIFY(!again->oSettings->UseUTF8);
    QVERIFY(!traces().contains("Starting with default MagicWords."));
}

void TestVornadelContext::shippedStarterLibraryLoads()
{
    // Uses the starter file from the source tree, so a shipped library that stops parsing fails
    // here.
    QVERIFY(QFile::copy(QStringLiteral(VORNADEL_SOURCE_DIR "/data/DefaultMagic.zds"),
                        programFolder() + QStringLiteral("DefaultMagic.zds")));
    const auto context = makeContext();
    context->LoadAll(dataFolder());
    QVERIFY(m_notifier.messages.isEmpty());
    // Only a floor is checked, so words can be added to the shipped file without breaking this.
    QVERIFY(context->oMagicWords->Count() >= 6);
    QStringList words;
    for (const TMagicWord &word : *context->oMagicWords) {
        // A braced GUID such as {00000000-0000-0000-0000-000000000001} is 38 characters, so each
        // entry must carry a complete one.
        QCOMPARE(word.GUID.size(), 38);
        words.append(word.MagicWord);
    }
    QVERIFY(words.contains("shutdown"));
    QVERIFY(words.contains("search"));
}

void TestVornadelContext::uncreatableDataFolderIsReportedAndLoadingGoesOn()
{
    // Two levels below the temporary folder, neither of which exists; the context is expected to
    // report that it cannot create this folder.
    const QString folder = m_dir->path() + QStringLiteral("/two/levels/");
    const auto context = makeContext();
    context->LoadAll(folder);
    // The failure reaches the user once, with the folder path appended, and loading still runs to
    // its last trace line.
    QCOMPARE(m_notifier.messages, QStringList{QStringLiteral("Cannot create profile directory: ") + folder});
    // With no library file readable, the single default entry is used.
    QCOMPARE(context->oMagicWords->Count(), 1);
    QCOMPARE(traces().last(), QStringLiteral("Done Loading MagicWords"));
}

void TestVornadelContext::jotFilenameFromTheStoreWins()
{
    // With SettingsPath set, JotFilePath would otherwise be that folder plus Jot.txt; the stored
    // JotFilename must replace it unchanged.
    m_store.set(IPerUserStore::kProgramKey, QStringLiteral("SettingsPath"), dataFolder());
    m_store.set(IPerUserStore::kProgramKey, QStringLiteral("JotFilename"), QStringLiteral("/notes/jot.txt"));
    const auto context = makeContext();
    context->StartUpLoad();
    QCOMPARE(context->oSettings->JotFilePath, QStringLiteral("/notes/jot.txt"));
}

void TestVornadelContext::historyRules_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("steps");  // "+line" records, "!" marks the last as failed
    QTest::addColumn<QStringList>("after");

    QTest::newRow("running a line twice leaves one entry at the end")
        << QStringList{"a"} << QStringList{"+notepad", "+b", "+notepad"} << QStringList{"a", "b", "notepad"};
    QTest::newRow("a line in other letter case replaces the earlier one")
        << QStringList{"notepad", "x"} << QStringList{"+Notepad"} << QStringList{"x", "Notepad"};
    // MarkLastHistoryFailed prefixes "~" to the last entry: {a} plus foo, then "!", gives {a,
    // ~foo}.
    QTest::newRow("a failed line is marked")
        << QStringList{"a"} << QStringList{"+foo", "!"} << QStringList{"a", "~foo"};
    // Matching ignores both the "~" mark and letter case: FOO removes "~foo" and is appended
    // unmarked.
    QTest::newRow("running a failed line again drops its mark")
        << QStringList{"~foo", "a"} << QStringList{"+FOO"} << QStringList{"a", "FOO"};
    // Only the first case-insensitive match is removed: recording "a" over {a, A, b} drops the
    // first "a" and keeps "A", giving {A, b, a}.
    QTest::newRow("only the first equal entry goes")
        << QStringList{"a", "A", "b"} << QStringList{"+a"} << QStringList{"A", "b", "a"};
    QTest::newRow("marking an empty history does nothing") << QStringList{} << QStringList{"!"}
                                                           << QStringList{};
}

void TestVornadelContext::historyRules()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, after);
    const auto context = makeContext();
    context->slHistory = before;
    for (const QString &step : steps) {
        if (step.startsWith(u'+'))
            context->RecordHistoryLine(step.mid(1));
        else
            context->MarkLastHistoryFailed();
    }
    QCOMPARE(context->slHistory, after);
    // Only rows that start by recording a line are checked, since recording leaves iHistoryPos at
    // the history size, one past the last entry.
    if (steps.first().startsWith(u'+'))
        QCOMPARE(context->iHistoryPos, int(after.size()));
}

void TestVornadelContext::purgeDropsFailedEmptyAndBuiltinEntries()
{
    const auto context = makeContext();
    // Loading fills slBuiltins, which the purge compares against.
    context->LoadAll(dataFolder());
    // Purge drops empty lines, lines starting with "~" (including a lone "~") and lines equal to a
    // built-in in any case. "setup now" stays because it only begins with a built-in. Two of the
    // eight entries remain, and the position moves to the new end, 2.
    context->slHistory = {"ls", "", "~foo", "setup", "HIDE", "setup now", "~", "Quit"};
    context->iHistoryPos = 8;
    context->PurgeHistory();
    QCOMPARE(context->slHistory, (QStringList{"ls", "setup now"}));
    QCOMPARE(context->iHistoryPos, 2);
}

void TestVornadelContext::wipeAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("No keeps everything") << false;
    QTest::newRow("Yes empties the history and deletes its file") << true;
}

void TestVornadelContext::wipeAsksFirst()
{
    QFETCH(bool, answer);
    const auto context = makeContext();
    context->LoadAll(dataFolder());
    // One recorded line makes the history size 1, the position that a No must leave in place.
    context->RecordHistoryLine("a");
    QVERIFY(context->WriteCommandHistorySilently());
    // Queues the reply the confirmation question will receive.
    m_notifier.answers = {answer};

    QCOMPARE(context->WipeHistory(), answer);
    QCOMPARE(m_notifier.questions,
             QStringList{"Are you sure you want to wipe your ENTIRE history?\r\rHint:\rHit CTRL+Del instead "
                         "to delete only the active command line."});
    // The question must be asked with No as its default answer.
    QCOMPARE(m_notifier.questionDefaults, QList<bool>{false});
    QCOMPARE(context->slHistory.isEmpty(), answer);
    QCOMPARE(context->iHistoryPos, answer ? 0 : 1);
    // A Yes also deletes the history file written just before; a No leaves it on disk.
    QCOMPARE(QFile::exists(context->HistoryFilePath()), !answer);
}

void TestVornadelContext::largeHistoryRoundTrips()
{
    QStringList history;
    // 5000 lines mixing accented, CJK and emoji characters test both volume and UTF-8 encoding
    // outside the basic plane. The empty line and the "~" line appended after them must come back
    // unfiltered.
    for (int i = 0; i < 5000; ++i)
        history.append(QStringLiteral("cmd %1 \u00E9\u4E2D\U0001F600").arg(i));
    history.append(QString());
    history.append(QStringLiteral("~failed"));
    {
        const auto context = makeContext();
        context->LoadAll(dataFolder());
        context->slHistory = history;
        QVERIFY(context->WriteCommandHistorySilently());
    }
    const QByteArray bytes = readBytes(dataFolder() + QStringLiteral("Vornadel.chf"));
    // The byte-order mark is followed directly by the first entry, and every line, including the
    // empty one, ends in CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF" "cmd 0 "));
    QVERIFY(bytes.endsWith("\r\n\r\n~failed\r\n"));

    const auto context = makeContext();
    context->LoadAll(dataFolder());
    QCOMPARE(context->slHistory, history);
    // The position lands one past the last of the 5002 entries.
    QCOMPARE(context->iHistoryPos, 5002);
}

void TestVornadelContext::saveSettingsGoesOnAfterAFailingStep()
{
    const auto context = makeContext();
    context->LoadAll(dataFolder());
    // With bSaveVDLOnExit set, SaveSettings also tries to write the library, so both blocked
    // writes are attempted.
    context->oSettings->bSaveVDLOnExit = true;
    context->RecordHistoryLine("keep");
    // Directories in the way of the library and the history make both writes fail.
    QVERIFY(QFile::remove(context->oSettings->UserZDSFile) || !QFile::exists(context->oSettings->UserZDSFile));
    QVERIFY(QDir().mkdir(context->oSettings->UserZDSFile));
    QVERIFY(QDir().mkdir(context->HistoryFilePath()));
    context->oMagicWords->Add(NewMagicWord("one", "a", "", "", "", 1));
    context->oMagicWords->Add(NewMagicWord("two", "b", "", "", "", 1));
    markTraces();

    context->SaveSettings();

    // Each failed write yields one notice, the second naming the history file. The WroteMagicWords
    // and WroteHistory traces are missing, yet saving goes on to GetProperties, WriteSettings and
    // Exit and still writes the settings file.
    QCOMPARE(m_notifier.messages.size(), 2);
    QVERIFY(m_notifier.messages[1].contains(context->HistoryFilePath()));
    QCOMPARE(traces(), QStringList({"Vornadel::SaveSettings:Enter", "Vornadel::SaveSettings:GetProperties",
                                           "Vornadel::SaveSettings:WriteSettings", "Vornadel::SaveSettings:Exit"}));
    QVERIFY(QFile::exists(context->oSettings->SettingsFilePath()));
}

void TestVornadelContext::saveSettingsTakesTheMainWindowPlacement_data()
{
    QTest::addColumn<bool>("chaseCursor");
    QTest::newRow("the window's position and width are saved") << false;
    QTest::newRow("a window that chases the cursor keeps its saved position") << true;
}

void TestVornadelContext::saveSettingsTakesTheMainWindowPlacement()
{
    QFETCH(bool, chaseCursor);
    const auto context = makeContext();
    context->LoadAll(dataFolder());
    context->oSettings->bChaseCursor = chaseCursor;
    // Only "good" should reach the file: "~bad" is a failed line and "jot" is a built-in.
    context->slHistory = {"~bad", "good", "jot"};
    // The placement source supplies left 12, top 34 and width 321 for SaveSettings to read.
    context->setMainWindowPlacementSource(
        [] { return VornadelContext::MainWindowPlacement{12, 34, 321}; });
    markTraces();

    context->SaveSettings();

    QVERIFY(m_notifier.messages.isEmpty());
    QCOMPARE(traces(),
             QStringList({"Vornadel::SaveSettings:Enter", "Vornadel::SaveSettings:WroteMagicWords",
                          "Vornadel::SaveSettings:WroteHistory", "Vornadel::SaveSettings:GetProperties",
                          "Vornadel::SaveSettings:WriteSettings", "Vornadel::SaveSettings:Exit"}));
    QCOMPARE(readBytes(context->HistoryFilePath()), QByteArray("\xEF\xBB\xBFgood\r\n"));
    const auto reloaded = makeContext();
    reloaded->LoadAll(dataFolder());
    QCOMPARE(reloaded->oSettings->MainWidth, 321);
    // The width always comes from the window; with bChaseCursor set, left and top stay at the
    // values already held in the settings instead of 12 and 34.
    QCOMPARE(reloaded->oSettings->MainLeft, chaseCursor ? 1673 : 12);
    QCOMPARE(reloaded->oSettings->MainTop, chaseCursor ? 1021 : 34);
}

void TestVornadelContext::saveSettingsAfterTeardownOnlyTraces()
{
    const auto context = makeContext();
    context->LoadAll(dataFolder());
    // Tears down the settings and library objects and empties both lists, leaving the state after
    // shutdown.
    context->FreeProgramObjects();
    QVERIFY(!context->oSettings && !context->oMagicWords);
    QVERIFY(context->slHistory.isEmpty() && context->slBuiltins.isEmpty());
    markTraces();
    context->SaveSettings();
    // SaveSettings then stops right after its entry trace with a message about the nulled
    // settings, and no ini file is written.
    QCOMPARE(traces(), QStringList({"Vornadel::SaveSettings:Enter",
                                           "Settings::SaveSettings called after oSettings was nulled."}));
    QVERIFY(!QFile::exists(dataFolder() + QStringLiteral("Vornadel.ini")));
}

QTEST_GUILESS_MAIN(TestVornadelContext)
#include "tst_vornadelcontext.moc"
