/*
 * Tests the command engine through EngineFixture, which pairs the engine with recording fakes for
 * the shell, host, clipboard, sound and debug output and with a context holding history, settings
 * and the library. Each test builds a fixture, adds library entries with add(names, file, params,
 * notes) and calls run(line, keys, history flag, quiet flag). It then checks what the fakes
 * recorded: launches() as "verb|file|params" strings, host log, prompt and question lists, sounds
 * played and the history list. shell.codes sets the result code the fake shell returns per file,
 * which is how failures are staged. host.answers and host.yesNo queue the replies to prompts and
 * questions.
 */
#include "EngineFixture.h"

#include <QFile>
#include <QTest>

// Q_DECLARE_METATYPE lets KeyState be a QTest column type, and the ShellCodes alias avoids the
// comma in QHash<QString, int> splitting the QFETCH and addColumn macro arguments.
Q_DECLARE_METATYPE(KeyState)
using ShellCodes = QHash<QString, int>;

// Each slot builds its own EngineFixture, so no state is shared between slots or data rows.
class TestCommandEngine : public QObject {
    Q_OBJECT
private slots:
    // Dispatch
    void blankLineDoesNothing();
    void calculatorLineStaysInTheBox();
    void historyKeepsOneCopyOfTheLine();
    void leadingSwitchGivesTheRestAsParams_data();
    void leadingSwitchGivesTheRestAsParams();
    void builtinWordWinsOverMagicWord();
    void matchingEntriesRunInLibraryOrder_data();
    void matchingEntriesRunInLibraryOrder();
    void runAsComesFromKeysAndEntries_data();
    void runAsComesFromKeysAndEntries();
    void runAsUserAsksForTheAccount();
    void elevationOfOneEntryCarriesToTheNext();
    void fallbackChain_data();
    void fallbackChain();
    void defaultMagicWordTakesFailedLines();
    void lineNamingAFileWithBlanksIsOneWord();
    void countsEveryLaunchAttemptAndSuccessfulUses();
    void survivesHostileInput();

    // Launching
    void fillsPlaceholders_data();
    void fillsPlaceholders();
    void promptsWithNotesAndEncodesAnswers();
    void cancellingAPromptLaunchesNothing();
    void answersAndClipboardAreNeverExpandedAgain();
    void brokenMagicWordIsReported_data();
    void brokenMagicWordIsReported();
    void brokenMagicWordOpensSetupOnYes();
    void declinedElevationReshowsTheBox();
    void eventWordsRunQuietlyWithoutHistory();
};

void TestCommandEngine::blankLineDoesNothing()
{
    EngineFixture f;
    // A line of only blanks and tabs returns true yet leaves history, shell and host untouched.
    QVERIFY(f.run(QStringLiteral(" \t ")));
    QVERIFY(f.context.slHistory.isEmpty());
    QVERIFY(f.shell.requests.isEmpty());
    QVERIFY(f.host.log.isEmpty());
}

void TestCommandEngine::calculatorLineStaysInTheBox()
{
    EngineFixture f;
    f.context.slHistory = {QStringLiteral("ls")};
    // After trimming, a line starting with "=" is evaluated instead of launched; the comma here
    // reads as a decimal point, the result replaces the box text, run returns false and history is
    // unchanged.
    QVERIFY(!f.run(QStringLiteral(" =2,5*2 ")));
    QCOMPARE(f.host.commandText, QStringLiteral("=5"));
    QCOMPARE(f.context.slHistory, QStringList{"ls"});
    QVERIFY(f.shell.requests.isEmpty());

    // A million unclosed parentheses must end either in a result or in the calculator's failure
    // text, never in a crash.
    const QString huge = QStringLiteral("=") + QString(1000000, QLatin1Char('('));
    QVERIFY(!f.run(huge));
    QVERIFY(f.host.commandText.startsWith(QLatin1Char('=')) ||
            f.host.commandText.startsWith(QStringLiteral("Calculator failed: ")));
}

void TestCommandEngine::historyKeepsOneCopyOfTheLine()
{
    EngineFixture f;
    f.context.slHistory = {QStringLiteral("NOTEPAD"), QStringLiteral("ls"), QStringLiteral("~notepad"),
                           QStringLiteral("notepad")};
    f.run(QStringLiteral("  notepad "));
    // After the run, "NOTEPAD" and "~notepad" are gone and the trimmed line is last; iHistoryPos
    // equals the list size, which points past the last entry.
    QCOMPARE(f.context.slHistory, (QStringList{"ls", "notepad", "notepad"}));
    QCOMPARE(f.context.iHistoryPos, 3);
    // With the third argument false the line is not added, so the size stays 3.
    f.run(QStringLiteral("other"), {}, false);
    QCOMPARE(f.context.slHistory.size(), 3);
}

void TestCommandEngine::leadingSwitchGivesTheRestAsParams_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("params");
    QTest::newRow("question mark and a word") << "?weather" << "weather";
    QTest::newRow("question mark alone") << "?" << "";
    QTest::newRow("question mark, blank and word") << "? weather" << "weather";
}

void TestCommandEngine::leadingSwitchGivesTheRestAsParams()
{
    QFETCH(QString, line);
    QFETCH(QString, params);
    EngineFixture f;
    f.add(QStringLiteral("?"), QStringLiteral("/usr/bin/lookup"));
    f.run(line);
    // A leading "?" matches the "?" entry, and the rest of the line, with its leading blank
    // dropped, becomes the params.
    QCOMPARE(f.launches(), QStringList{"|/usr/bin/lookup|" + params});
    // History keeps the line exactly as typed.
    QCOMPARE(f.context.slHistory, QStringList{line});
}

void TestCommandEngine::builtinWordWinsOverMagicWord()
{
    EngineFixture f;
    f.add(QStringLiteral("setup"), QStringLiteral("/usr/bin/never"));
    f.add(QStringLiteral("setupx"), QStringLiteral("/usr/bin/reached"));
    // Built-in words match regardless of letter case and go to the host log before any library
    // lookup, so the "setup" entry never launches.
    f.run(QStringLiteral("SETUP"));
    QCOMPARE(f.host.log, QStringList{"setup"});
    QVERIFY(f.shell.requests.isEmpty());
    // "setupx" is no built-in word, so it reaches its library entry.
    f.run(QStringLiteral("setupx"));
    QCOMPARE(f.launches(), QStringList{"|/usr/bin/reached|"});
}

void TestCommandEngine::matchingEntriesRunInLibraryOrder_data()
{
    QTest::addColumn<bool>("programFirst");
    QTest::addColumn<QStringList>("launches");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("program then copy: both happen") << true << QStringList{"|/usr/bin/editor|"} << "copied";
    QTest::newRow("copy first: the list ends there") << false << QStringList{} << "copied";
}

void TestCommandEngine::matchingEntriesRunInLibraryOrder()
{
    QFETCH(bool, programFirst);
    QFETCH(QStringList, launches);
    QFETCH(QString, clipboard);
    EngineFixture f;
    // Names are comma-separated, so "ed,edit" and "ED" both match "Ed" regardless of letter case.
    const auto addProgram = [&] { f.add(QStringLiteral("ed,edit"), QStringLiteral("/usr/bin/editor")); };
    // The @Copy@ entry puts its params text on the clipboard and launches nothing.
    const auto addCopy = [&] { f.add(QStringLiteral("ED"), QStringLiteral("@Copy@"), QStringLiteral("copied")); };
    if (programFirst) {
        addProgram();
        addCopy();
    } else {
        addCopy();
        addProgram();
    }
    // A non-matching entry is added to show that only entries whose names match the line run.
    f.add(QStringLiteral("other"), QStringLiteral("/usr/bin/other"));
    QVERIFY(f.run(QStringLiteral("Ed")));
    QCOMPARE(f.launches(), launches);
    QCOMPARE(f.clipboard.plainText, clipboard);
}

void TestCommandEngine::runAsComesFromKeysAndEntries_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<KeyState>("keys");
    QTest::addColumn<bool>("runAsAdmin");
    QTest::addColumn<bool>("runAsAny");
    QTest::addColumn<QString>("verb");
    const KeyState none;
    const KeyState ctrlShift{true, true, false};
    const KeyState ctrlAltShift{true, true, true};
    const KeyState ctrlAlt{false, true, true};
    // KeyState rows list three flags named after the held keys; Ctrl+Alt without Shift changes
    // nothing.
    QTest::newRow("no keys, plain entry") << "tool" << none << false << false << "";
    QTest::newRow("Ctrl+Shift elevates") << "tool" << ctrlShift << false << false << "runas";
    QTest::newRow("Ctrl+Alt+Shift asks for a user") << "tool" << ctrlAltShift << false << false << "runasuser";
    QTest::newRow("Ctrl+Alt alone does nothing") << "tool" << ctrlAlt << false << false << "";
    QTest::newRow("entry elevated") << "tool" << none << true << false << "runas";
    // With Ctrl+Shift held, a RunAsAny entry asks for a user rather than only elevating.
    QTest::newRow("Ctrl+Shift and a run-as-any entry") << "tool" << ctrlShift << false << true << "runasuser";
    // Keys elevate a typed line that matches no entry, too.
    QTest::newRow("typed line with Ctrl+Shift") << "/usr/bin/typed" << ctrlShift << false << false << "runas";
}

void TestCommandEngine::runAsComesFromKeysAndEntries()
{
    QFETCH(QString, line);
    QFETCH(KeyState, keys);
    QFETCH(bool, runAsAdmin);
    QFETCH(bool, runAsAny);
    QFETCH(QString, verb);
    EngineFixture f;
    // The runasuser path asks the host for an account, so a user name must be set.
    f.host.userName = QStringLiteral("bob");
    TMagicWord &entry = f.add(QStringLiteral("tool"), QStringLiteral("/usr/bin/tool"));
    entry.RunAsAdmin = runAsAdmin;
    entry.RunAsAny = runAsAny;
    f.run(line, keys);
    QCOMPARE(f.shell.requests.size(), 1);
    QCOMPARE(f.shell.requests.constFirst().verb, verb);
}

void TestCommandEngine::runAsUserAsksForTheAccount()
{
    EngineFixture f;
    f.add(QStringLiteral("tool"), QStringLiteral("/usr/bin/tool"));
    f.host.userName = QStringLiteral("bob");
    f.run(QStringLiteral("tool"), KeyState{true, true, true});
    QCOMPARE(f.shell.userNames, QStringList{"bob"});
    // The account goes to the shell request, and the host log records the file it was asked for.
    QVERIFY(f.host.log.contains(QStringLiteral("user-name /usr/bin/tool")));
}

void TestCommandEngine::elevationOfOneEntryCarriesToTheNext()
{
    EngineFixture f;
    f.add(QStringLiteral("pair"), QStringLiteral("/usr/bin/first")).RunAsAdmin = true;
    f.add(QStringLiteral("pair"), QStringLiteral("/usr/bin/second"));
    f.run(QStringLiteral("pair"));
    // The first entry's RunAsAdmin carries over, so the second entry, which has no flag of its
    // own, also launches with "runas".
    QCOMPARE(f.launches(), (QStringList{"runas|/usr/bin/first|", "runas|/usr/bin/second|"}));
}

void TestCommandEngine::fallbackChain_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<KeyState>("keys");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<ShellCodes>("codes");
    QTest::addColumn<QStringList>("launches");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QStringList>("history");

    const QString success = ISoundPlayer::kCommandSuccess;
    const QString failure = ISoundPlayer::kCommandFailure;
    const QString red = QStringLiteral("alert 0000ff 1");
    QTest::newRow("typed line that launches")
        << "xterm -e top" << KeyState{} << false << ShellCodes{} << QStringList{"|xterm|-e top"}
        << QStringList{} << QStringList{success} << QStringList{"xterm -e top"};
    QTest::newRow("failed line is flashed, sounded and marked")
        << "nothing here" << KeyState{} << false << ShellCodes{{"nothing", 2}}
        << QStringList{"|nothing|here"} << QStringList{red} << QStringList{failure} << QStringList{"~nothing here"};
    QTest::newRow("quiet failure is only marked")
        << "nothing" << KeyState{} << true << ShellCodes{{"nothing", 2}} << QStringList{"|nothing|"}
        << QStringList{} << QStringList{} << QStringList{"~nothing"};
    QTest::newRow("no application opens the chooser")
        << "notes.xyz" << KeyState{} << false << ShellCodes{{"notes.xyz", 31}}
        << QStringList{"|notes.xyz|"} << QStringList{"open-with notes.xyz (0 offered)"} << QStringList{}
        << QStringList{"notes.xyz"};
    QTest::newRow("denied network share shows the share message")
        << "//server/share/x" << KeyState{} << false << ShellCodes{{"//server/share/x", 5}}
        << QStringList{"|//server/share/x|"} << QStringList{"message " + EngineStrings::kNetworkShareDenied}
        << QStringList{} << QStringList{"//server/share/x"};
    QTest::newRow("declined elevation flashes yellow and re-shows the box")
        << "/usr/sbin/tool" << KeyState{true, true, false} << false
        << ShellCodes{{"/usr/sbin/tool", 5}} << QStringList{"runas|/usr/sbin/tool|"}
        << QStringList{"alert 00ffff 1", "ByeUser", "HiUser"} << QStringList{} << QStringList{"/usr/sbin/tool"};
    QTest::newRow("host name with a listed ending is opened as a web address")
        << "example.com" << KeyState{} << false << ShellCodes{{"example.com", 2}}
        << QStringList{"|example.com|", "|http://example.com|"} << QStringList{} << QStringList{success}
        << QStringList{"example.com"};
    QTest::newRow("file name with an extension starting like an ending too")
        << "report.cob" << KeyState{} << false << ShellCodes{{"report.cob", 2}}
        << QStringList{"|report.cob|", "|http://report.cob|"} << QStringList{} << QStringList{success}
        << QStringList{"report.cob"};
    QTest::newRow("failing web address gives no further feedback")
        << "bad.org" << KeyState{} << false
        << ShellCodes{{"bad.org", 2}, {"http://bad.org", 31}}
        << QStringList{"|bad.org|", "|http://bad.org|"} << QStringList{} << QStringList{}
        << QStringList{"bad.org"};
}

void TestCommandEngine::fallbackChain()
{
    QFETCH(QString, line);
    QFETCH(KeyState, keys);
    QFETCH(bool, quiet);
    QFETCH(ShellCodes, codes);
    QFETCH(QStringList, launches);
    QFETCH(QStringList, log);
    QFETCH(QStringList, sounds);
    QFETCH(QStringList, history);
    EngineFixture f;
    f.shell.codes = codes;
    // run returns true in every row, whatever the outcome of the launch.
    QVERIFY(f.run(line, keys, true, quiet));
    QCOMPARE(f.launches(), launches);
    QCOMPARE(f.host.log, log);
    QCOMPARE(f.sound.played, sounds);
    QCOMPARE(f.context.slHistory, history);
}

void TestCommandEngine::defaultMagicWordTakesFailedLines()
{
    EngineFixture f;
    f.add(QStringLiteral("_DEFAULT"), QStringLiteral("https://search.example/?q=$W$"));
    f.shell.codes = {{QStringLiteral("foo"), 2}, {QStringLiteral("_bar"), 2}};
    QVERIFY(f.run(QStringLiteral("foo a&b")));
    // Worked: the _DEFAULT entry gets the whole failed line through $W$, with the blank encoded as
    // "+" and "&" as "%26".
    QCOMPARE(f.launches(), (QStringList{"|foo|a&b", "|https://search.example/?q=foo+a%26b|"}));
    // Both the typed line and the _DEFAULT line it became are kept in history.
    QCOMPARE(f.context.slHistory, (QStringList{"foo a&b", "_DEFAULT foo a&b"}));

    // A line starting with "_" is never handed on.
    f.shell.requests.clear();
    f.run(QStringLiteral("_bar"));
    QCOMPARE(f.launches(), QStringList{"|_bar|"});
    // A line starting with "_" fails with the "~" mark, and nothing further is launched for it.
    QCOMPARE(f.context.slHistory.constLast(), QStringLiteral("~_bar"));
}

void TestCommandEngine::lineNamingAFileWithBlanksIsOneWord()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("My Notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    EngineFixture f;
    f.run(path);
    // An existing file whose path contains a blank is taken whole as the file, with no params.
    QCOMPARE(f.launches(), QStringList{"|" + path + "|"});
    f.shell.requests.clear();
    f.run(QLatin1Char('"') + path + QStringLiteral("\" --view"));
    // A quoted path ends at its closing quote, and the text after it becomes the params.
    QCOMPARE(f.launches(), QStringList{"|" + path + "|--view"});
}

void TestCommandEngine::countsEveryLaunchAttemptAndSuccessfulUses()
{
    EngineFixture f;
    TMagicWord &works = f.add(QStringLiteral("works"), QStringLiteral("/usr/bin/works"));
    works.UseCount = 4;
    f.add(QStringLiteral("broken"), QStringLiteral("/usr/bin/broken"));
    f.shell.codes = {{QStringLiteral("/usr/bin/broken"), 2}, {QStringLiteral("example.com"), 2}};
    f.run(QStringLiteral("works"));
    f.run(QStringLiteral("works"));
    f.run(QStringLiteral("broken"));
    f.run(QStringLiteral("example.com"));  // two attempts: as typed and as a web address
    // Worked: two runs of "works", one of "broken" and two attempts for "example.com" make 5
    // launch attempts.
    QCOMPARE(f.context.oSettings->iCommandsRunCount, 5);
    // UseCount counts only successful runs: 4 + 2 = 6 for "works", and 0 for the failing "broken".
    QCOMPARE(f.context.oMagicWords->GetMagicWord(0).UseCount, 6);
    QCOMPARE(f.context.oMagicWords->GetMagicWord(1).UseCount, 0);
}

void TestCommandEngine::survivesHostileInput()
{
    EngineFixture f;
    // The file holds $I$ and $W$ and the params hold $I$, so three prompts are asked; the answers
    // hold placeholders, 8192 percent signs and a lone quote.
    f.add(QStringLiteral("q"), QStringLiteral("$I$ $W$"), QStringLiteral("\"$I$"));
    f.host.answers = {QStringLiteral("$I$$W$"), QString(8192, QLatin1Char('%')), QStringLiteral("\"")};
    f.run(QStringLiteral("q"));
    QCOMPARE(f.host.prompts.size(), 3);
    QCOMPARE(f.shell.requests.size(), 1);

    const QString longLine = QStringLiteral("\"") + QString(8190, QLatin1Char('a')) + QStringLiteral(" \"");
    // Lines with unbalanced quotes or thousands of repeated characters must still return true.
    QVERIFY(f.run(longLine));
    QVERIFY(f.run(QString(8192, QLatin1Char('"'))));
    QVERIFY(f.run(QString(8192, QLatin1Char('?'))));
}

void TestCommandEngine::fillsPlaceholders_data()
{
    QTest::addColumn<QString>("exeName");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("launch");
    QTest::newRow("typed params go into $W$ encoded and are not appended again")
        << "https://s.example/?q=$W$" << "" << "a b&c" << "|https://s.example/?q=a+b%26c|";
    QTest::newRow("lower-case placeholder is filled from typed params")
        << "/usr/bin/view" << "--file=$i$" << "x y" << "|/usr/bin/view|--file=x y";
    QTest::newRow("lower-case placeholder stays when nothing is typed")
        << "/usr/bin/view" << "--file=$i$" << "" << "|/usr/bin/view|--file=$i$";
    QTest::newRow("entry params and typed params are glued")
        << "/usr/bin/tool" << "-f" << "name" << "|/usr/bin/tool|-fname";
    QTest::newRow("a trailing blank in the entry params separates them")
        << "/usr/bin/tool" << "-f " << "name" << "|/usr/bin/tool|-f name";
    // Placeholders match in any letter case; the expected folders come from the fixture's program
    // path.
    QTest::newRow("program folder in any letter case") << "$vdPath$/helper" << "" << ""
                                                       << "|/opt/vornadel/helper|";
    // Known environment references are expanded, and an unknown one such as %NOPE% is left as
    // written.
    QTest::newRow("environment reference") << "%HOME%/bin/tool" << "%NOPE%" << ""
                                           << "|/home/ann/bin/tool|%NOPE%";
    QTest::newRow("drive of the program") << "$D$/data/tool" << "" << "" << "|/opt/data/tool|";
    // $C$ becomes the clipboard text followed by each clipboard file in quotes with a trailing
    // blank.
    QTest::newRow("clipboard text and files") << "/usr/bin/tool" << "$C$" << ""
                                              << "|/usr/bin/tool|clip\"/tmp/a b\" \"/tmp/c\" ";
    QTest::newRow("typed params are expanded like a typed line")
        << "/usr/bin/tool" << "" << "%HOME%/x" << "|/usr/bin/tool|/home/ann/x";
}

void TestCommandEngine::fillsPlaceholders()
{
    QFETCH(QString, exeName);
    QFETCH(QString, params);
    QFETCH(QString, typed);
    QFETCH(QString, launch);
    EngineFixture f;
    f.clipboard.plainText = QStringLiteral("clip");
    f.clipboard.files = {QStringLiteral("/tmp/a b"), QStringLiteral("/tmp/c")};
    f.add(QStringLiteral("w"), exeName, params);
    f.run(typed.isEmpty() ? QStringLiteral("w") : QStringLiteral("w ") + typed);
    QCOMPARE(f.launches(), QStringList{launch});
    // None of these rows should prompt; every placeholder here is filled without asking.
    QVERIFY(f.host.prompts.isEmpty());
}

void TestCommandEngine::promptsWithNotesAndEncodesAnswers()
{
    EngineFixture f;
    f.add(QStringLiteral("s"), QStringLiteral("https://s.example/?q=$W$"), QString(), QStringLiteral("Search"));
    f.add(QStringLiteral("both"), QStringLiteral("/usr/bin/$W$"), QStringLiteral("$I$ $I$"));
    f.host.answers = {QStringLiteral("salt & pepper")};
    f.run(QStringLiteral("s"));
    // The entry's notes become the prompt, with a colon added, and the answer is URL-encoded for
    // $W$.
    QCOMPARE(f.host.prompts, QStringList{"Search:"});
    QCOMPARE(f.launches(), QStringList{"|https://s.example/?q=salt+%26+pepper|"});

    // Typed params fill the file's $W$; the params' $I$ are then prompted, once each.
    f.shell.requests.clear();
    f.host.prompts.clear();
    f.host.answers = {QStringLiteral("one"), QStringLiteral("two")};
    f.run(QStringLiteral("both typed"));
    // Typed params fill the file's $W$, so the two $I$ in the params each get their own default
    // prompt, and the answers fill them in order.
    QCOMPARE(f.host.prompts, (QStringList{DynamicInputModel::kDefaultPrompt, DynamicInputModel::kDefaultPrompt}));
    QCOMPARE(f.launches(), QStringList{"|/usr/bin/typed|one two"});
}

void TestCommandEngine::cancellingAPromptLaunchesNothing()
{
    EngineFixture f;
    f.add(QStringLiteral("two"), QStringLiteral("/usr/bin/a"), QStringLiteral("$I$ $I$"));
    f.add(QStringLiteral("two"), QStringLiteral("/usr/bin/b"));
    QVERIFY(f.run(QStringLiteral("two")));
    // No answer is queued, so the first prompt is cancelled: nothing launches, not even the second
    // entry, no sound plays and the line stays unmarked.
    QCOMPARE(f.host.prompts.size(), 1);
    QVERIFY(f.shell.requests.isEmpty());
    QVERIFY(f.sound.played.isEmpty());
    QCOMPARE(f.context.slHistory, QStringList{"two"});
}

void TestCommandEngine::answersAndClipboardAreNeverExpandedAgain()
{
    EngineFixture f;
    f.clipboard.plainText = QStringLiteral("$D$ $I$ %HOME%");
    f.add(QStringLiteral("p"), QStringLiteral("/usr/bin/p"), QStringLiteral("$C$|$I$|%HOME%"));
    f.host.answers = {QStringLiteral("$I$ $W$ $VDPATH$ %HOME%")};
    f.run(QStringLiteral("p"));
    QCOMPARE(f.host.prompts.size(), 1);
    // Clipboard and answer text are inserted literally, with no further expansion; only the
    // entry's own %HOME% expands.
    QCOMPARE(f.launches(), QStringList{"|/usr/bin/p|$D$ $I$ %HOME%|$I$ $W$ $VDPATH$ %HOME%|/home/ann"});
}

void TestCommandEngine::brokenMagicWordIsReported_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("detail");
    const QString exe = QStringLiteral("/usr/bin/gone");
    // Each row maps a shell result code to the detail text of the broken-entry report; any
    // unlisted code falls through to the unknown-cause line with the number.
    QTest::newRow("0") << 0 << "Out of memory.";
    QTest::newRow("8") << 8 << "Out of memory.";
    QTest::newRow("2") << 2 << "File \"" + exe + "\" not found.";
    QTest::newRow("3") << 3 << "Path \"" + exe + "\" not found.";
    QTest::newRow("5") << 5 << "The operating system denied access to \"" + exe + "\".";
    QTest::newRow("11") << 11 << "File \"" + exe + "\" is invalid (non-Win32 .exe or error in .exe image).";
    QTest::newRow("26") << 26 << "Sharing violation accessing: \"" + exe + "\".";
    QTest::newRow("27") << 27 << "Windows doesn't know how to open: \"" + exe + "\".";
    QTest::newRow("31") << 31 << "Windows doesn't know how to open: \"" + exe + "\".";
    QTest::newRow("1155") << 1155 << "Windows doesn't know how to open: \"" + exe + "\".";
    QTest::newRow("28") << 28 << "DDE Error.";
    QTest::newRow("30") << 30 << "DDE Error.";
    QTest::newRow("other") << 17 << "Failure cause is unknown. Code: 17.";
}

void TestCommandEngine::brokenMagicWordIsReported()
{
    QFETCH(int, code);
    QFETCH(QString, detail);
    EngineFixture f;
    f.add(QStringLiteral("gone"), QStringLiteral("/usr/bin/gone"));
    f.shell.codes = {{QStringLiteral("/usr/bin/gone"), code}};
    // The report ignores the dispatch's quiet flag.
    f.run(QStringLiteral("gone"), {}, true, true);
    QCOMPARE(f.host.questions,
             QStringList{"The MagicWord gone is broken.\r\r" + detail + "\r\rWould you like to edit the MagicWord?"});
    QCOMPARE(f.host.questionKinds, QList<QuestionKind>{QuestionKind::Error});
    QCOMPARE(f.host.alerts, QList<std::uint32_t>{AlertColor::Red});
    QCOMPARE(f.sound.played, QStringList{ISoundPlayer::kCommandFailure});
    // The debug output records the raw result code.
    QVERIFY(f.debug.lines().contains(QStringLiteral("MagicWord Execution has failed: Result = %1").arg(code)));
    // The history keeps the line unmarked: the entry's failure was reported.
    QCOMPARE(f.context.slHistory, QStringList{"gone"});
}

void TestCommandEngine::brokenMagicWordOpensSetupOnYes()
{
    EngineFixture f;
    f.add(QStringLiteral("gone,g"), QStringLiteral("/usr/bin/gone"));
    f.shell.codes = {{QStringLiteral("/usr/bin/gone"), 2}};
    f.host.yesNo = {true};
    f.run(QStringLiteral("g"));
    // Answering yes opens setup on the entry by its full comma-separated names, not by the name
    // typed.
    QCOMPARE(f.host.log.constLast(), QStringLiteral("setup-edit gone,g"));
}

void TestCommandEngine::declinedElevationReshowsTheBox()
{
    EngineFixture f;
    f.add(QStringLiteral("admin"), QStringLiteral("/usr/sbin/admin")).RunAsAdmin = true;
    f.shell.codes = {{QStringLiteral("/usr/sbin/admin"), 5}};
    f.run(QStringLiteral("admin"));
    // A declined elevation gives only the alert and a hide and re-show of the box, and no
    // broken-entry question.
    QCOMPARE(f.host.log, (QStringList{"alert 00ffff 1", "ByeUser", "HiUser"}));
    QVERIFY(f.host.questions.isEmpty());
}

void TestCommandEngine::eventWordsRunQuietlyWithoutHistory()
{
    EngineFixture f;
    // RunEventWord returns false when no entry has the event word.
    QVERIFY(!f.engine->RunEventWord(QStringLiteral("_STARTUP"), QString()));
    f.add(QStringLiteral("_STARTUP"), QStringLiteral("/usr/bin/welcome"));
    QVERIFY(f.engine->RunEventWord(QStringLiteral("_STARTUP"), QStringLiteral("now")));
    // The given text becomes the params, and event words neither enter history nor play sounds.
    QCOMPARE(f.launches(), QStringList{"|/usr/bin/welcome|now"});
    QVERIFY(f.context.slHistory.isEmpty());
    QVERIFY(f.sound.played.isEmpty());
}

// This builds a GUI-less main for the test class, and the .moc include supplies the meta-object
// code for the Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCommandEngine)
#include "tst_commandengine.moc"
