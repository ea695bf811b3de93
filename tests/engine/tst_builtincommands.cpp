/*
 * Qt Test cases that drive built-in words (add, hide, corner, savepos, help and others) and
 * built-in @targets@ through an EngineFixture command engine, then check what the fake services
 * and the recording host received. Each test builds its own fixture, so no engine state carries
 * over between tests. The data-driven tests pair a `_data` table with a body that fetches the same
 * column names. The @multi@ tests step the fake scheduler by hand to reach each paused line.
 */
#include "EngineFixture.h"

#include <QFile>
#include <QTest>

// QTest runs every slot under `private slots`; each `_data` slot supplies the rows for the slot of
// the same name without that suffix.
class TestBuiltinCommands : public QObject {
    Q_OBJECT
private slots:
    // Built-in words
    void addOpensSetupOnANewMagicWord();
    void addKeepsUnrelatedHistory();
    void wordsReachTheirWindows_data();
    void wordsReachTheirWindows();
    void hideSwitchesAutoHide_data();
    void hideSwitchesAutoHide();
    void cornerMovesAndRemembers();
    void savePosPreparesASetPosMagicWord();
    void helpOpensTheHelpPage();

    // Built-in targets
    void powerTargets_data();
    void powerTargets();
    void shutdownAsksWithoutADesktopDialog_data();
    void shutdownAsksWithoutADesktopDialog();
    void setPosMovesTheWindow_data();
    void setPosMovesTheWindow();
    void calendarTakesTypedParams();
    void copyPutsTextOnTheClipboard();
    void copyReadsFiles_data();
    void copyReadsFiles();
    void copyOfAMissingFileCopiesTheError();
    void multiRunsLinesWithPauses();
    void multiCallingItselfStopsWithAMessage();
    void multiWaitsWhileAnotherCommandPrompts();

private:
    // Returns an empty string if the file cannot be opened or is written short, so callers must
    // check for empty before using the path. The file lives inside `dir` and is removed along with
    // it.
    static QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }
};

// A word after "add" is prefilled as the shortcut and focus moves to the filename; history records
// only "add", not the whole line.
void TestBuiltinCommands::addOpensSetupOnANewMagicWord()
{
    EngineFixture f;
    f.run(QStringLiteral("add mynotes"));
    QCOMPARE(f.context.slHistory, QStringList{"add"});
    QCOMPARE(f.host.newMagicWords.size(), 1);
    const SetupNewMagicWord &request = f.host.newMagicWords.constFirst();
    QCOMPARE(request.Edit_Shortcut, std::optional<QString>(QStringLiteral("mynotes")));
    QVERIFY(request.focusFilename);
    QVERIFY(request.ensureVisible);

    // The upper case and trailing spaces still match "add", but with no argument there is neither
    // a prefilled shortcut nor filename focus.
    f.run(QStringLiteral("ADD  "));
    QVERIFY(!f.host.newMagicWords.constLast().Edit_Shortcut);
    QVERIFY(!f.host.newMagicWords.constLast().focusFilename);
}

void TestBuiltinCommands::addKeepsUnrelatedHistory()
{
    EngineFixture f;
    // The entry starts with "add" but is unrelated; with record false the run adds nothing, so the
    // check is only that this entry is not removed.
    f.context.slHistory = {QStringLiteral("address.example")};
    f.run(QStringLiteral("add x"), {}, false);
    QCOMPARE(f.context.slHistory, QStringList{"address.example"});
}

void TestBuiltinCommands::wordsReachTheirWindows_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("jot") << "jot" << QStringList{"jot"};
    // Matching ignores case: "Quit" reaches the host as "close".
    QTest::newRow("quit") << "Quit" << QStringList{"close"};
    QTest::newRow("setup") << "setup" << QStringList{"setup"};
    QTest::newRow("hide alone hides") << "hide" << QStringList{"DoHide"};
}

void TestBuiltinCommands::wordsReachTheirWindows()
{
    QFETCH(QString, line);
    QFETCH(QStringList, log);
    EngineFixture f;
    // Fixed ticks, so the setup row can expect the exact debug line.
    f.clock.ticks = 4242;
    QVERIFY(f.run(line));
    QCOMPARE(f.host.log, log);
    // Built-in words act on windows only and never launch through the shell.
    QVERIFY(f.shell.requests.isEmpty());
    if (line == QLatin1String("setup"))
        QVERIFY(f.debug.lines().contains(QStringLiteral("Vornadel > Setup requested at 4242")));
}

void TestBuiltinCommands::hideSwitchesAutoHide_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("off clears auto-hide") << "hide OFF" << true << false;
    QTest::newRow("auto sets it") << "hide auto" << false << true;
    // "autooff" contains both "auto" and "off"; the row expects off to take precedence.
    QTest::newRow("off wins over auto") << "hide autooff" << true << false;
}

void TestBuiltinCommands::hideSwitchesAutoHide()
{
    QFETCH(QString, line);
    QFETCH(bool, before);
    QFETCH(bool, after);
    EngineFixture f;
    f.context.oSettings->bAutoHide = before;
    f.run(line);
    QCOMPARE(f.context.oSettings->bAutoHide, after);
    // With an argument, hide only changes the setting; the window is not hidden, unlike bare
    // "hide", which logs DoHide.
    QVERIFY(f.host.log.isEmpty());
}

void TestBuiltinCommands::cornerMovesAndRemembers()
{
    EngineFixture f;
    f.host.window = {1600, 1000, 250, 20};
    f.run(QStringLiteral("corner"));
    // The host receives the top before the left, and both values are stored in the settings.
    QCOMPARE(f.host.log, (QStringList{"top 1021", "left 1675"}));
    QCOMPARE(f.context.oSettings->MainLeft, 1675);
    QCOMPARE(f.context.oSettings->MainTop, 1021);
}

void TestBuiltinCommands::savePosPreparesASetPosMagicWord()
{
    EngineFixture f;
    f.host.window = {12, 34, 567, 20};
    f.run(QStringLiteral("savepos"));
    QCOMPARE(f.host.newMagicWords.size(), 1);
    const SetupNewMagicWord &request = f.host.newMagicWords.constFirst();
    QCOMPARE(request.Edit_Filename, std::optional<QString>(QStringLiteral("@SETPOS@")));
    // Only the first three window values are used; the fourth (20) does not appear in the
    // parameters.
    QCOMPARE(request.Edit_Params, std::optional<QString>(QStringLiteral("12,34,567")));
    QCOMPARE(request.Edit_Notes,
             std::optional<QString>(
                 QStringLiteral("Move Vornadel to the x,y coordinates in the Parameters field, with width z")));
    // No shortcut is prefilled, so the user names the new word.
    QVERIFY(!request.Edit_Shortcut);
}

void TestBuiltinCommands::helpOpensTheHelpPage()
{
    EngineFixture f;
    f.run(QStringLiteral("help"));
    // Default verb with empty params; history keeps both the typed word and the address it opened.
    QCOMPARE(f.launches(), QStringList{"|" + EngineStrings::kHelpAddress + "|"});
    QCOMPARE(f.context.slHistory, (QStringList{"help", EngineStrings::kHelpAddress}));
}

void TestBuiltinCommands::powerTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("requests");
    QTest::newRow("standby") << "@standby@" << QStringList{"suspend"};
    QTest::newRow("hibernate") << "@HIBERNATE@" << QStringList{"hibernate"};
    QTest::newRow("screen saver") << "@screensave@" << QStringList{"startScreenSaver"};
    QTest::newRow("shut-down with the desktop's dialog") << "@shutdown@" << QStringList{"desktopShutdownDialog"};
}

void TestBuiltinCommands::powerTargets()
{
    QFETCH(QString, target);
    QFETCH(QStringList, requests);
    EngineFixture f;
    // With a desktop dialog available, every power target runs with no question to the user.
    f.power.hasDesktopDialog = true;
    f.add(QStringLiteral("zz"), target);
    // A second entry with the same word; the empty shell log shows that only the first entry's
    // target runs.
    f.add(QStringLiteral("zz"), QStringLiteral("/usr/bin/never"));
    QVERIFY(f.run(QStringLiteral("zz")));
    QCOMPARE(f.power.requests, requests);
    QVERIFY(f.shell.requests.isEmpty());
    QVERIFY(f.host.questions.isEmpty());
}

void TestBuiltinCommands::shutdownAsksWithoutADesktopDialog_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("last");
    // Without a desktop dialog the engine still requests that dialog first, then beeps and asks.
    // "Yes" powers off and the question is the last log entry; "no" ends by refocusing the command
    // box.
    QTest::newRow("yes powers off") << true << QStringList{"desktopShutdownDialog", "powerOff"}
                                    << "question Are you sure you wish to Shutdown?";
    QTest::newRow("no returns to the command box") << false << QStringList{"desktopShutdownDialog"} << "focus";
}

void TestBuiltinCommands::shutdownAsksWithoutADesktopDialog()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, requests);
    QFETCH(QString, last);
    EngineFixture f;
    f.add(QStringLiteral("shutdown"), QStringLiteral("@shutdown@"));
    // One queued answer for the single Confirmation question.
    f.host.yesNo = {yes};
    f.run(QStringLiteral("shutdown"));
    QCOMPARE(f.power.requests, requests);
    QCOMPARE(f.host.log.constFirst(), QStringLiteral("beep"));
    QCOMPARE(f.host.log.constLast(), last);
    QCOMPARE(f.host.questionKinds, QList<QuestionKind>{QuestionKind::Confirmation});
}

void TestBuiltinCommands::setPosMovesTheWindow_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("mainLeft");
    QTest::addColumn<int>("mainWidth");
    const QString syntax = QStringLiteral("message ") + EngineStrings::kSetPosSyntax;
    QTest::newRow("three numbers move and resize") << "10,20,300" << QStringList{"left 10", "top 20", "width 300"}
                                                   << 10 << 300;
    // The window is sent width 5, yet the stored width is 30, so the saved value is read back from
    // the window rather than taken from the parameter.
    QTest::newRow("width takes the window's own limit") << "10,20,5" << QStringList{"left 10", "top 20", "width 5"}
                                                       << 10 << 30;
    // A space also separates the numbers; with no third value the width stays at its default of
    // 250.
    QTest::newRow("two numbers only move") << "10 20" << QStringList{"left 10", "top 20"} << 10 << 250;
    // One or four values leave the window unmoved and show only the syntax message.
    QTest::newRow("one number shows the syntax") << "10" << QStringList{syntax} << 0 << 250;
    QTest::newRow("four numbers show the syntax") << "1,2,3,4" << QStringList{syntax} << 0 << 250;
    // The window already moved left when "top" failed to parse, yet MainLeft stays 0: settings are
    // stored only when every item parses.
    QTest::newRow("a bad second item keeps the left edge already set")
        << "10,top" << QStringList{"left 10", "message 'top' is not a valid integer value"} << 0 << 250;
}

void TestBuiltinCommands::setPosMovesTheWindow()
{
    QFETCH(QString, params);
    QFETCH(QStringList, log);
    QFETCH(int, mainLeft);
    QFETCH(int, mainWidth);
    EngineFixture f;
    // Starting from 0 shows whether a run stored a new left edge.
    f.context.oSettings->MainLeft = 0;
    f.add(QStringLiteral("pos"), QStringLiteral("@SetPos@"), params);
    f.run(QStringLiteral("pos"));
    QCOMPARE(f.host.log, log);
    QCOMPARE(f.context.oSettings->MainLeft, mainLeft);
    QCOMPARE(f.context.oSettings->MainWidth, mainWidth);
}

void TestBuiltinCommands::calendarTakesTypedParams()
{
    EngineFixture f;
    f.add(QStringLiteral("cal"), QStringLiteral("@calendar@"), QStringLiteral("ignored"));
    // Parameters typed after the word replace the stored "ignored".
    f.run(QStringLiteral("cal 2026-03-14"));
    QCOMPARE(f.host.log, QStringList{"calendar 2026-03-14"});
    QCOMPARE(f.host.builtins, QStringList{"@calendar@ 2026-03-14"});
}

void TestBuiltinCommands::copyPutsTextOnTheClipboard()
{
    EngineFixture f;
    // A literal backslash-n in the parameters becomes CRLF on the clipboard.
    f.add(QStringLiteral("sig"), QStringLiteral("@copy@"), QStringLiteral("Best,\\nAnn"));
    f.run(QStringLiteral("sig"));
    QCOMPARE(f.clipboard.plainText, QStringLiteral("Best,\r\nAnn"));
}

void TestBuiltinCommands::copyReadsFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("UTF-8 with a mark") << "a.txt" << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9") << "caf\u00E9"
                                       << QByteArray();
    // An explicit length of 6 keeps the embedded NUL bytes, which the literal would otherwise cut
    // at.
    QTest::newRow("UTF-16 little-endian") << "b.txt" << QByteArray("\xFF\xFE" "h\0i\0", 6) << "hi"
                                          << QByteArray();
    QTest::newRow("UTF-16 big-endian") << "c.txt" << QByteArray("\xFE\xFF" "\0h\0i", 6) << "hi" << QByteArray();
    // 0xE9 is not valid UTF-8 here, so the bytes are decoded as Windows-1252, where 0x80 is the
    // euro sign.
    QTest::newRow("no mark, not UTF-8: Windows-1252") << "d.txt" << QByteArray("caf\xE9 \x80") << "caf\u00E9 \u20AC"
                                                      << QByteArray();
    // The ".RTF" extension matches regardless of case; the raw bytes go out as rich text and the
    // plain text stays empty.
    QTest::newRow("rich text under its own format") << "e.RTF" << QByteArray("{\\rtf1 hi}") << ""
                                                    << QByteArray("{\\rtf1 hi}");
}

void TestBuiltinCommands::copyReadsFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QTemporaryDir dir;
    const QString path = writeFile(dir, name, bytes);
    // Stops the row if the temporary file could not be written.
    QVERIFY(!path.isEmpty());
    EngineFixture f;
    f.add(QStringLiteral("cp"), QStringLiteral("@copy@"), QStringLiteral("FILE:") + path);
    f.run(QStringLiteral("cp"));
    QCOMPARE(f.clipboard.plainText, text);
    QCOMPARE(f.clipboard.richText, rtf);
}

void TestBuiltinCommands::copyOfAMissingFileCopiesTheError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.txt"));
    EngineFixture f;
    // The lower-case "file:" prefix works like "FILE:" above.
    f.add(QStringLiteral("cp"), QStringLiteral("@copy@"), QStringLiteral("file:") + path);
    f.run(QStringLiteral("cp"));
    // The error text is copied instead of file contents: a quoted-path line, then CRLF and more
    // detail, which the length check requires; no message box is shown.
    QVERIFY2(f.clipboard.plainText.startsWith("File \"" + path + "\" could not be loaded.\r\n"),
             qPrintable(f.clipboard.plainText));
    QVERIFY(f.clipboard.plainText.size() > path.size() + 30);
    QVERIFY(f.host.messages.isEmpty());
}

void TestBuiltinCommands::multiRunsLinesWithPauses()
{
    EngineFixture f;
    // The first line launches at once with "one" as its parameters; the second is due 1200 ms
    // later.
    f.add(QStringLiteral("both"), QStringLiteral("@multi@"), QStringLiteral("first one@@second"));
    QVERIFY(f.run(QStringLiteral("both")));
    QCOMPARE(f.launches(), QStringList{"|first|one"});
    // 1199 ms is one short of the pause, so only one launch has happened.
    f.scheduler.advanceMs(1199);
    QCOMPARE(f.shell.requests.size(), 1);
    f.scheduler.advanceMs(1);
    QCOMPARE(f.launches(), (QStringList{"|first|one", "|second|"}));
    QVERIFY(f.scheduler.runUntilIdle());
    QVERIFY(!f.engine->IsRunningMulti());
    // History holds the @multi@ word followed by each line it ran.
    QCOMPARE(f.context.slHistory, (QStringList{"both", "first one", "second"}));
}

void TestBuiltinCommands::multiCallingItselfStopsWithAMessage()
{
    EngineFixture f;
    f.add(QStringLiteral("again"), QStringLiteral("@multi@"), QStringLiteral("tick@again"));
    f.run(QStringLiteral("again"));
    // The limit of 10000 bounds the self-calling loop; true means the scheduler went idle.
    QVERIFY(f.scheduler.runUntilIdle(10000));
    QCOMPARE(f.host.messages.size(), 1);
    QVERIFY(f.host.messages.constFirst().startsWith(QStringLiteral("The MagicWord again runs @multi@")));
    // Each nested "again" launches "tick" once, up to kMaxDepth, and then one message stops the
    // chain.
    QCOMPARE(f.shell.requests.size(), MultiCommandRunner::kMaxDepth);
    QVERIFY(!f.engine->IsRunningMulti());
}

void TestBuiltinCommands::multiWaitsWhileAnotherCommandPrompts()
{
    EngineFixture f;
    f.add(QStringLiteral("both"), QStringLiteral("@multi@"), QStringLiteral("first@second"));
    f.add(QStringLiteral("ask"), QStringLiteral("/usr/bin/ask"), QStringLiteral("$I$"));
    f.run(QStringLiteral("both"));
    f.host.answers = {QStringLiteral("answer")};
    // 500 ms pass while the $I$ prompt is open; the pending "second" must not launch during the
    // prompt.
    f.host.whileModal = [&f] { f.scheduler.advanceMs(500); };
    f.run(QStringLiteral("ask"));
    // $I$ was replaced by the typed answer, and "second" has still not run.
    QCOMPARE(f.launches(), (QStringList{"|first|", "|/usr/bin/ask|answer"}));
    QVERIFY(f.scheduler.runUntilIdle());
    // Once the prompt closes, the delayed "second" runs after the others.
    QCOMPARE(f.launches(), (QStringList{"|first|", "|/usr/bin/ask|answer", "|second|"}));
}

// Uses a core application with no GUI; the moc include is required because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBuiltinCommands)
#include "tst_builtincommands.moc"
