/*
 * Drives CommandKeyMap through keyDown, keyPress, dialogKey, mouseDown, wheel and its insert and
 * paste calls. Each test runs over a Setup that wires a CommandBoxText line, a clipboard object
 * and an InputFixture's context, store and runner into the map. Data-driven slots feed one row per
 * key combination and compare the resulting text, selection, consumed flag, swallow flag, action
 * list and the runs the fixture recorded. Tests that need completion build the parts by hand
 * around an AutoCompleter. Several tests depend on calling keyDown before keyPress, because the
 * flag set on key down decides what the following character does.
 */
#include "InputFixture.h"
#include "input/AutoCompleter.h"
#include "input/CommandKeyMap.h"
#include "support/FakeClipboard.h"

#include <QTest>

using Kind = CommandBoxAction::Kind;

namespace {
// Builds an expected action list holding one action of the given kind, with its other two members
// value-initialised, so whole CommandBoxActions lists can be compared with QCOMPARE.
CommandBoxActions onlyAction(Kind kind)
{
    return {CommandBoxAction{kind, {}, {}}};
}
}  // namespace

// Registers the modifier flags as a metatype so they can serve as a data column type for addColumn
// and QFETCH.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

// The command box's key map, row by row, over a fixture history and library.
class TestCommandKeyMap : public QObject {
    Q_OBJECT
private slots:
    void editingKeys_data();
    void editingKeys();
    void enterRunsTheLine_data();
    void enterRunsTheLine();
    void menuKeys_data();
    void menuKeys();
    void everyKeyDownRestoresTheWidth();
    void ctrlCopiesACalculatorResultWithoutItsMark();
    void ctrlDeleteRemovesTheLineFromTheHistory();
    void ctrlShiftDeleteWipesTheHistoryOnlyWhenConfirmed();
    void f1RunsHelpAndKeepsTheKey();
    void typingAtTheEndResetsTheCursorAndStartsCompletion();
    void typingInTheMiddleStartsNoCompletion();
    void aSwallowedKeyTypesNothing();
    void controlCharactersAreLeftToTheEdit();
    void escapeEmptiesThenLeaves();
    void dialogKeys();
    void middleButtonRunsTheLineAndEmptiesTheBox();
    void wheelWalksTheHistory();
    void pickedFilesAndChosenSuggestionsGoIntoTheLine();

private:
    // Owns one command box and its key map. Members are built in declaration order, so fixture,
    // clipboard and line already exist when keys receives them.
    struct Setup {
        // The history defaults to kHistory, and tests pass their own to check removal. The fixture
        // also gets kMagicWords, and the map gets InputFixture::expand as its last dependency,
        // which the Ctrl+K rows exercise.
        Setup(const QStringList &history = kHistory)
            : fixture(history, kMagicWords),
              keys(line,
                   {fixture.context, clipboard, fixture.store, fixture.runner(), &InputFixture::expand})
        {
        }
        InputFixture fixture;
        FakeClipboard clipboard;
        CommandBoxText line;
        CommandKeyMap keys;

        // Sets text and selection together; a selLength of 0 leaves only a caret at selStart.
        void set(const QString &text, int selStart, int selLength = 0)
        {
            line.setText(text);
            line.setSelection(selStart, selLength);
        }
    };

    // Stored oldest first, so Up recalls "notepad b.txt" first. A second Up reaches "~nope", which
    // the box shows as "nope" marked as failed.
    static inline const QStringList kHistory = {"cd /tmp", "~nope", "notepad b.txt"};
    // A comma separates a word's names. Alt+M is expected to list calc, notepad and wordpad: first
    // names only, in a different order from this list.
    static inline const QStringList kMagicWords = {"wordpad", "calc,calculator", "notepad"};
};

// Each row gives the starting line, the clipboard text and one key with modifiers. It then gives
// the line and selection expected afterwards, whether keyDown reports the key consumed, and
// whether its character is to be swallowed.
void TestCommandKeyMap::editingKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("clipboardText");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newSelStart");
    QTest::addColumn<int>("newSelLength");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<bool>("swallow");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

    // The caret goes to the end of the expanded text: 15 is the length of "/opt/vornadel/x".
    QTest::newRow("Ctrl+K expands the line, caret at the end")
        << "$vdpath$/x" << 0 << 0 << "" << int(Qt::Key_K) << ctrl << "/opt/vornadel/x" << 15 << 0 << true << true;
    // When the expansion is not used, the text stays but the caret still moves to the end at 8,
    // and the key is still consumed.
    QTest::newRow("Ctrl+K keeps a line whose expansion is too long to use")
        << "x %HUGE%" << 0 << 0 << "" << int(Qt::Key_K) << ctrl << "x %HUGE%" << 8 << 0 << true << true;
    // Modifiers must match exactly: with Alt added, the key is neither consumed nor swallowed and
    // the caret stays at 0.
    QTest::newRow("Ctrl+Alt+K is not exactly Ctrl and leaves the line")
        << "$VDPATH$" << 0 << 0 << "" << int(Qt::Key_K) << (ctrl | alt) << "$VDPATH$" << 0 << 0 << false << false;
    QTest::newRow("Ctrl+T swaps the last two words")
        << "copy a b" << 2 << 0 << "" << int(Qt::Key_T) << ctrl << "copy b a" << 8 << 0 << true << true;
    // Shift does not stop Ctrl+T, unlike Alt in the Ctrl+K row above.
    QTest::newRow("Ctrl+Shift+T swaps as well (Ctrl held)")
        << "copy a b" << 2 << 0 << "" << int(Qt::Key_T) << ctrlShift << "copy b a" << 8 << 0 << true << true;
    // The four hex digits before the caret become one character, and the caret lands after it at
    // 1.
    QTest::newRow("Alt+X turns the code before the caret into its character")
        << "263a" << 4 << 0 << "" << int(Qt::Key_X) << alt << "\u263A" << 1 << 0 << true << true;
    QTest::newRow("Ctrl+Backslash turns every slash into a backslash")
        << "a/b/c" << 0 << 0 << "" << int(Qt::Key_Backslash) << ctrl << "a\\b\\c" << 5 << 0 << true << true;
    // The clipboard text is pasted into the empty line first, so "x/y" ends as "x\y" with the
    // caret at 3.
    QTest::newRow("Ctrl+Backslash on an empty line pastes first, then converts")
        << "" << 0 << 0 << "x/y" << int(Qt::Key_Backslash) << ctrl << "x\\y" << 3 << 0 << true << true;
    QTest::newRow("Ctrl+Slash turns every backslash into a slash")
        << "a\\b" << 0 << 0 << "" << int(Qt::Key_Slash) << ctrl << "a/b" << 3 << 0 << true << true;
    // KeypadModifier makes the combination not exactly Ctrl, so the backslashes stay and the key
    // passes on.
    QTest::newRow("Ctrl with the keypad's divide key is no slash key")
        << "a\\b" << 0 << 0 << "" << int(Qt::Key_Slash) << (ctrl | Qt::KeypadModifier) << "a\\b" << 0 << 0 << false
        << false;
    QTest::newRow("Ctrl+Left steps back a word")
        << "cd /usr/share" << 13 << 0 << "" << int(Qt::Key_Left) << ctrl << "cd /usr/share" << 8 << 0 << true << true;
    // Ctrl+Backspace moves like Ctrl+Left: from 13 in "cd /usr/share" the caret stops at 8, after
    // the last slash.
    QTest::newRow("Ctrl+Backspace steps back a word and deletes nothing")
        << "cd /usr/share" << 13 << 0 << "" << int(Qt::Key_Backspace) << ctrl << "cd /usr/share" << 8 << 0 << true
        << true;
    // The selection runs from the new caret at 8 to the old end, a length of 5.
    QTest::newRow("Ctrl+Shift+Left steps back and selects to the end")
        << "cd /usr/share" << 13 << 0 << "" << int(Qt::Key_Left) << ctrlShift << "cd /usr/share" << 8 << 5 << true
        << true;
    QTest::newRow("Ctrl+Right moves the caret a word on")
        << "a b c" << 0 << 0 << "" << int(Qt::Key_Right) << ctrl << "a b c" << 2 << 0 << true << true;
    QTest::newRow("Ctrl+Shift+Right extends the selection")
        << "a b c" << 0 << 0 << "" << int(Qt::Key_Right) << ctrlShift << "a b c" << 0 << 2 << true << true;
    // The pasted text is trimmed, so " /tmp\r\n" replaces the selected X as "/tmp", and the caret
    // ends after it at 7.
    QTest::newRow("Ctrl+V pastes one line in place of the selection")
        << "ls X" << 3 << 1 << " /tmp\r\n" << int(Qt::Key_V) << ctrl << "ls /tmp" << 7 << 0 << true << true;
    QTest::newRow("Ctrl+A selects the whole line and keeps the key")
        << "abc" << 1 << 0 << "" << int(Qt::Key_A) << ctrl << "abc" << 0 << 3 << false << true;
    // History keys are consumed but do not swallow. The recalled entry puts the caret at its end,
    // 13.
    QTest::newRow("Up recalls the newest history entry")
        << "" << 0 << 0 << "" << int(Qt::Key_Up) << none << "notepad b.txt" << 13 << 0 << true << false;
    QTest::newRow("F3 works as Up") << "" << 0 << 0 << "" << int(Qt::Key_F3) << none << "notepad b.txt" << 13 << 0
                                    << true << false;
    // On a fresh Setup, Down clears the line instead of recalling anything.
    QTest::newRow("Down on a fresh line empties it")
        << "abc" << 3 << 0 << "" << int(Qt::Key_Down) << none << "" << 0 << 0 << true << false;
    QTest::newRow("Alt+Up is no history step")
        << "abc" << 3 << 0 << "" << int(Qt::Key_Up) << alt << "abc" << 3 << 0 << false << false;
    // Alt+F4 is reported as consumed so it goes no further, though the line does not change.
    QTest::newRow("Alt+F4 is held back so the window does not close")
        << "abc" << 3 << 0 << "" << int(Qt::Key_F4) << alt << "abc" << 3 << 0 << true << false;
    QTest::newRow("F5 does nothing") << "abc" << 3 << 0 << "" << int(Qt::Key_F5) << none << "abc" << 3 << 0 << false
                                     << false;
    // Unmapped keys report neither consumed nor swallow, so the edit handles them itself.
    QTest::newRow("ordinary editing keys stay with the edit")
        << "abc" << 1 << 0 << "" << int(Qt::Key_Left) << none << "abc" << 1 << 0 << false << false;
    QTest::newRow("Ctrl+Z stays with the edit")
        << "abc" << 1 << 0 << "" << int(Qt::Key_Z) << ctrl << "abc" << 1 << 0 << false << false;
}

// The swallow column is met by either the result's own swallow field or the flag the map keeps
// until the next key goes down. No editing key may run a line, which the empty runs list confirms.
void TestCommandKeyMap::editingKeys()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, clipboardText);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    Setup s;
    s.set(text, selStart, selLength);
    s.clipboard.plainText = clipboardText;
    const auto result = s.keys.keyDown(key, modifiers);
    QTEST(s.line.text(), "newText");
    QTEST(s.line.selStart(), "newSelStart");
    QTEST(s.line.selLength(), "newSelLength");
    QTEST(result.consumed, "consumed");
    QTEST(result.swallow || s.keys.swallowFlag(), "swallow");
    QVERIFY(s.fixture.runs.isEmpty());
}

// Each row gives the typed line, the modifiers, an optional stored QuickComplete template and what
// the runner returns. It then gives the line expected to run, whether it is recorded, and the box
// text afterwards. A runResult of false means the dispatch keeps the line, so the box is not
// emptied.
void TestCommandKeyMap::enterRunsTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("storedTemplate");
    QTest::addColumn<bool>("runResult");
    QTest::addColumn<QString>("ranLine");
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("finalText");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;

    QTest::newRow("Enter runs the line recorded and empties the box")
        << "notepad" << none << "" << true << "notepad" << true << "";
    QTest::newRow("a line the dispatch keeps (a calculator line) stays in the box")
        << "=2+2" << none << "" << false << "=2+2" << true << "=2+2";
    QTest::newRow("Shift+Enter runs the line without recording it")
        << "x" << shift << "" << true << "x" << false << "";
    QTest::newRow("Ctrl+Enter puts the word into www.%s.com")
        << "example" << ctrl << "" << true << "www.example.com" << true << "";
    QTest::newRow("Ctrl+Enter uses the stored QuickComplete template, %s in any case")
        << "example" << ctrl << "https://%S.example.org/%s" << true << "https://example.example.org/example" << true
        << "";
    // The "\x01" marker tells the test slot to store an empty template, which must fall back to
    // the default just like having no template.
    QTest::newRow("an empty stored template gives the default")
        << "example" << ctrl << "\x01" << true << "www.example.com" << true << "";
    QTest::newRow("Alt+Enter runs _a with the line")
        << "x" << alt << "" << true << "_a x" << true << "";
    // When the runner returns false after Alt+Enter, the box keeps the rewritten "_a x", not the
    // typed "x".
    QTest::newRow("a rewritten line that the dispatch keeps stays rewritten")
        << "x" << alt << "" << false << "_a x" << true << "_a x";
    // Adding Ctrl to Alt turns the rewriting off. Ctrl with Shift then runs the line unrecorded,
    // as plain Shift does.
    QTest::newRow("Ctrl+Alt+Enter runs the line as typed")
        << "x" << (ctrl | alt) << "" << true << "x" << true << "";
    QTest::newRow("Ctrl+Shift+Enter runs the line as typed, unrecorded")
        << "x" << (ctrl | shift) << "" << true << "x" << false << "";
    QTest::newRow("the keypad's Enter is Enter")
        << "x" << Qt::KeyboardModifiers(Qt::KeypadModifier) << "" << true << "x" << true << "";
}

void TestCommandKeyMap::enterRunsTheLine()
{
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, storedTemplate);
    QFETCH(bool, runResult);

    Setup s;
    // The caret is put at the end of the line before Enter goes down.
    s.set(text, int(text.size()));
    // The marker row stores an empty value, any other non-empty column stores that template, and
    // an empty column leaves the store untouched.
    if (storedTemplate == QLatin1String("\x01"))
        s.fixture.store.set(CommandKeyMap::kQuickCompleteKey, CommandKeyMap::kQuickCompleteValue, QString());
    else if (!storedTemplate.isEmpty())
        s.fixture.store.set(CommandKeyMap::kQuickCompleteKey, CommandKeyMap::kQuickCompleteValue, storedTemplate);
    s.fixture.runResult = runResult;

    // Keypad rows are sent as Key_Enter and every other row as Key_Return, so both keys are
    // covered.
    const int key = modifiers.testFlag(Qt::KeypadModifier) ? Qt::Key_Enter : Qt::Key_Return;
    const auto result = s.keys.keyDown(key, modifiers);
    QVERIFY(result.consumed);
    QVERIFY(s.keys.swallowFlag());
    QCOMPARE(s.fixture.runs.size(), 1);
    QTEST(s.fixture.runs.at(0).line, "ranLine");
    QTEST(s.fixture.runs.at(0).record, "record");
    QCOMPARE(s.fixture.runs.at(0).quiet, false);
    // The runner must receive Shift, Ctrl and Alt states that match the row's modifiers;
    // KeypadModifier is not part of this state.
    const KeyState expectedKeys{modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
                                modifiers.testFlag(Qt::AltModifier)};
    QCOMPARE(s.fixture.runs.at(0).keys, expectedKeys);
    QTEST(s.line.text(), "finalText");
}

// Rows for keys that ask the window to show a list, start a search or move the focus. A kind of -1
// means RestoreWidth is the only action; otherwise the second action must have that kind, items
// and text.
void TestCommandKeyMap::menuKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("kind");  // -1: no action besides RestoreWidth
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("actionText");
    QTest::addColumn<bool>("consumed");

    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const int noAction = -1;

    // The selected proposal after the caret is dropped, so "notepad" with 2..7 selected becomes
    // "no". Only lines starting with "no" are listed, and "~nope" is not among them.
    QTest::newRow("Shift+Down lists lines that start with the typed part")
        << "notepad" << 2 << 5 << int(Qt::Key_Down) << shift << "no" << int(Kind::ShowSuggestions)
        << QStringList{"notepad", "notepad b.txt"} << "" << true;
    QTest::newRow("Alt+F lists them too") << "no" << 2 << 0 << int(Qt::Key_F) << alt << "no"
                                          << int(Kind::ShowSuggestions) << QStringList{"notepad", "notepad b.txt"}
                                          << "" << true;
    // An empty line still consumes the key but adds no action.
    QTest::newRow("Shift+Down on an empty line shows nothing")
        << "" << 0 << 0 << int(Qt::Key_Down) << shift << "" << noAction << QStringList() << "" << true;
    // With Shift added, the part may appear anywhere in a line, so "wordpad" joins the list.
    QTest::newRow("Alt+Shift+F lists lines that contain the typed part")
        << "pad" << 3 << 0 << int(Qt::Key_F) << (alt | shift) << "pad" << int(Kind::ShowSuggestions)
        << QStringList{"notepad", "notepad b.txt", "wordpad"} << "" << true;
    QTest::newRow("Alt+M on an empty line lists the MagicWords by their first names")
        << "" << 0 << 0 << int(Qt::Key_M) << alt << "" << int(Kind::ShowSuggestions)
        << QStringList{"calc", "notepad", "wordpad"} << "" << true;
    // The search action carries the text before the selection, "no", as its text.
    QTest::newRow("Shift+Up searches applications for the typed part")
        << "notepad" << 2 << 5 << int(Qt::Key_Up) << shift << "no" << int(Kind::StartApplicationSearch)
        << QStringList() << "no" << true;
    QTest::newRow("Alt+S searches applications too")
        << "fire" << 4 << 0 << int(Qt::Key_S) << alt << "fire" << int(Kind::StartApplicationSearch)
        << QStringList() << "fire" << true;
    QTest::newRow("Alt+S on an empty line searches nothing")
        << "" << 0 << 0 << int(Qt::Key_S) << alt << "" << noAction << QStringList() << "" << true;
    QTest::newRow("Ctrl+F opens the file picker")
        << "x" << 1 << 0 << int(Qt::Key_F) << ctrl << "x" << int(Kind::OpenFilePicker) << QStringList() << ""
        << true;
    QTest::newRow("Ctrl+I opens the file picker")
        << "x" << 1 << 0 << int(Qt::Key_I) << ctrl << "x" << int(Kind::OpenFilePicker) << QStringList() << ""
        << true;
    // Ctrl+Tab yields FocusJotOrSetup, but consumed is false so the key goes on.
    QTest::newRow("Ctrl+Tab moves the focus to Jot or Setup and keeps the key")
        << "x" << 1 << 0 << int(Qt::Key_Tab) << ctrl << "x" << int(Kind::FocusJotOrSetup) << QStringList() << ""
        << false;
}

void TestCommandKeyMap::menuKeys()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, kind);

    Setup s;
    s.set(text, selStart, selLength);
    const auto result = s.keys.keyDown(key, modifiers);
    QTEST(s.line.text(), "newText");
    QTEST(result.consumed, "consumed");
    // Every key in these rows swallows its character, and RestoreWidth always leads the action
    // list.
    QVERIFY(s.keys.swallowFlag());
    QCOMPARE(result.actions.first().kind, Kind::RestoreWidth);
    if (kind < 0) {
        QCOMPARE(result.actions.size(), 1);
        return;
    }
    QCOMPARE(result.actions.size(), 2);
    QCOMPARE(int(result.actions.at(1).kind), kind);
    QTEST(result.actions.at(1).items, "items");
    QTEST(result.actions.at(1).text, "actionText");
}

void TestCommandKeyMap::everyKeyDownRestoresTheWidth()
{
    Setup s;
    // A letter, Return and the unmapped F5 are checked alike. After the loop, textChanged is
    // checked for the same leading RestoreWidth.
    for (const int key : {int(Qt::Key_A), int(Qt::Key_Return), int(Qt::Key_F5)}) {
        const auto result = s.keys.keyDown(key, Qt::NoModifier);
        QCOMPARE(result.actions.first().kind, Kind::RestoreWidth);
    }
    QCOMPARE(s.keys.textChanged().first().kind, Kind::RestoreWidth);
}

void TestCommandKeyMap::ctrlCopiesACalculatorResultWithoutItsMark()
{
    Setup s;
    // With only a caret, Ctrl+C puts the result after the = mark on the clipboard, so "=42" gives
    // "42". The key is left unconsumed but is swallowed.
    s.set(QStringLiteral("=42"), 3);
    auto result = s.keys.keyDown(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(s.clipboard.plainText, QStringLiteral("42"));
    QVERIFY(!result.consumed);
    QVERIFY(s.keys.swallowFlag());

    // With a selection the edit copies it as usual.
    s.clipboard.plainText.clear();
    // With a selection, copying is left to the edit. setCount stays at 1 from the first copy, and
    // no swallow flag is set.
    s.set(QStringLiteral("=42"), 1, 2);
    result = s.keys.keyDown(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(s.clipboard.setCount, 1);
    QVERIFY(!s.keys.swallowFlag());
}

void TestCommandKeyMap::ctrlDeleteRemovesTheLineFromTheHistory()
{
    // The history holds three forms of the word. Ctrl+Delete on "Calc" drops "calc" and "~CALC"
    // regardless of case and the ~ mark, keeps "calculator", and empties the line.
    Setup s({"calc", "calculator", "~CALC"});
    s.set(QStringLiteral("Calc"), 4);
    auto result = s.keys.keyDown(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(s.fixture.context.slHistory, QStringList{"calculator"});
    QCOMPARE(s.line.text(), QString());
    QVERIFY(s.keys.swallowFlag());

    // A line that is not in the history leaves both the line and the history as they were, yet the
    // key is still consumed.
    s.set(QStringLiteral("other"), 5);
    result = s.keys.keyDown(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(result.consumed);  // the line stays: the edit must not delete a word either
    QCOMPARE(s.line.text(), QStringLiteral("other"));
    QCOMPARE(s.fixture.context.slHistory, QStringList{"calculator"});
}

void TestCommandKeyMap::ctrlShiftDeleteWipesTheHistoryOnlyWhenConfirmed()
{
    Setup s;
    s.set(QStringLiteral("keep"), 4);
    // The notifier answers the wipe question false first, then true. Only the second
    // Ctrl+Shift+Delete clears the history and resets iHistoryPos to 0, and the typed line
    // survives both.
    s.fixture.notifier.answers = {false, true};
    s.keys.keyDown(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    // After the first key exactly one question has been asked, and the history is unchanged.
    QCOMPARE(s.fixture.notifier.questions, QStringList{VornadelContext::kWipeQuestion});
    QCOMPARE(s.fixture.context.slHistory, kHistory);

    s.keys.keyDown(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(s.fixture.context.slHistory.isEmpty());
    QCOMPARE(s.fixture.context.iHistoryPos, 0);
    QCOMPARE(s.line.text(), QStringLiteral("keep"));
}

void TestCommandKeyMap::f1RunsHelpAndKeepsTheKey()
{
    Setup s;
    s.set(QStringLiteral("typed"), 5);
    // F1 runs "help" recorded and not quiet, but returns unconsumed and leaves the typed text in
    // place.
    const auto result = s.keys.keyDown(Qt::Key_F1, Qt::NoModifier);
    QVERIFY(!result.consumed);
    QCOMPARE(s.fixture.runs.size(), 1);
    QCOMPARE(s.fixture.runs.at(0).line, QStringLiteral("help"));
    QVERIFY(s.fixture.runs.at(0).record);
    QVERIFY(!s.fixture.runs.at(0).quiet);
    QCOMPARE(s.line.text(), QStringLiteral("typed"));
}

void TestCommandKeyMap::typingAtTheEndResetsTheCursorAndStartsCompletion()
{
    InputFixture fixture(kHistory);
    FakeClipboard clipboard;
    CommandBoxText line;
    AutoCompleter completer(line, [] { return CompletionSources(); });
    // Built by hand so the map gets an AutoCompleter with no sources and an empty expansion
    // dependency.
    CommandKeyMap keys(line, {fixture.context, clipboard, fixture.store, fixture.runner(), {}}, &completer);

    // Two Ups reach "~nope", which the box shows as "nope" marked as failed, with the history
    // cursor at 1.
    keys.keyDown(Qt::Key_Up, Qt::NoModifier);
    keys.keyDown(Qt::Key_Up, Qt::NoModifier);  // "~nope", shown red
    QVERIFY(line.showsFailedEntry());
    QCOMPARE(fixture.context.iHistoryPos, 1);

    // Typing "s" at the end goes through keyPress. The character is inserted, the failed mark
    // clears, the cursor returns to the history size of 3, and the completer's sequence counts one
    // request.
    keys.keyDown(Qt::Key_S, Qt::NoModifier);
    const auto result = keys.keyPress(QStringLiteral("s"));
    QVERIFY(result.handled);
    QCOMPARE(line.text(), QStringLiteral("nopes"));
    QCOMPARE(line.selStart(), 5);
    QVERIFY(!line.showsFailedEntry());
    QCOMPARE(fixture.context.iHistoryPos, 3);
    QCOMPARE(completer.sequence(), 1u);

    // Typing over a selected tail replaces it.
    line.setSelection(2, 3);
    keys.keyDown(Qt::Key_X, Qt::NoModifier);
    keys.keyPress(QStringLiteral("x"));
    QCOMPARE(line.text(), QStringLiteral("nox"));
    QCOMPARE(completer.sequence(), 2u);
    completer.waitForSearches();
}

void TestCommandKeyMap::typingInTheMiddleStartsNoCompletion()
{
    InputFixture fixture(kHistory);
    FakeClipboard clipboard;
    CommandBoxText line;
    AutoCompleter completer(line, [] { return CompletionSources(); });
    CommandKeyMap keys(line, {fixture.context, clipboard, fixture.store, fixture.runner(), {}}, &completer);
    // Inserting inside the text, "ac" with the caret at 1, gives "abc". It starts no completion
    // and leaves the history cursor at 1.
    line.setText(QStringLiteral("ac"));
    line.setSelStart(1);
    fixture.context.iHistoryPos = 1;

    keys.keyDown(Qt::Key_B, Qt::NoModifier);
    keys.keyPress(QStringLiteral("b"));
    QCOMPARE(line.text(), QStringLiteral("abc"));
    QCOMPARE(line.selStart(), 2);
    QCOMPARE(completer.sequence(), 0u);
    QCOMPARE(fixture.context.iHistoryPos, 1);
}

void TestCommandKeyMap::aSwallowedKeyTypesNothing()
{
    Setup s;
    s.set(QStringLiteral("abc"), 3);
    s.fixture.runResult = false;
    // Enter is swallowed, so its "\r" is handled without reaching the line. The runner returning
    // false keeps "abc" in the box.
    s.keys.keyDown(Qt::Key_Return, Qt::NoModifier);
    QVERIFY(s.keys.keyPress(QStringLiteral("\r")).handled);
    QCOMPARE(s.line.text(), QStringLiteral("abc"));

    // The flag lasts until the next key goes down.
    s.keys.keyDown(Qt::Key_D, Qt::NoModifier);
    s.keys.keyPress(QStringLiteral("d"));
    QCOMPARE(s.line.text(), QStringLiteral("abcd"));
}

void TestCommandKeyMap::controlCharactersAreLeftToTheEdit()
{
    Setup s;
    s.set(QStringLiteral("abc"), 3);
    // The map does not handle Backspace's control character and does not change the line, which
    // leaves deletion to the edit.
    s.keys.keyDown(Qt::Key_Backspace, Qt::NoModifier);
    const auto result = s.keys.keyPress(QStringLiteral("\b"));
    QVERIFY(!result.handled);
    QCOMPARE(s.line.text(), QStringLiteral("abc"));
}

void TestCommandKeyMap::escapeEmptiesThenLeaves()
{
    Setup s;
    s.set(QStringLiteral("abc"), 3);
    // Escape acts in stages. The first press clears a non-empty line and narrows the box. A second
    // press on the empty line gives the focus up to the desktop, or activates the previous window
    // once one is remembered.
    s.keys.keyDown(Qt::Key_Escape, Qt::NoModifier);
    auto result = s.keys.keyPress(QStringLiteral("\x1b"));
    QVERIFY(result.handled);
    QCOMPARE(s.line.text(), QString());
    QCOMPARE(result.actions, onlyAction(Kind::NarrowWidth));

    result = s.keys.keyPress(QStringLiteral("\x1b"));
    QCOMPARE(result.actions, onlyAction(Kind::ReleaseFocusToDesktop));

    s.keys.setPreviousWindowRemembered(true);
    result = s.keys.keyPress(QStringLiteral("\x1b"));
    QCOMPARE(result.actions, onlyAction(Kind::ActivatePreviousWindow));
}

void TestCommandKeyMap::dialogKeys()
{
    Setup s;
    CommandBoxActions actions;
    // "/usr/share" is selected from 3. Tab accepts up to the next separator, giving caret 4 with
    // "usr/share" (length 9) selected, and Shift+Backtab goes back to 3,10. Neither adds any
    // actions.
    s.set(QStringLiteral("cd /usr/share"), 3, 10);
    QVERIFY(s.keys.dialogKey(Qt::Key_Tab, Qt::NoModifier, actions));
    QCOMPARE(s.line.selStart(), 4);
    QCOMPARE(s.line.selLength(), 9);

    QVERIFY(s.keys.dialogKey(Qt::Key_Backtab, Qt::ShiftModifier, actions));
    QCOMPARE(s.line.selStart(), 3);
    QCOMPARE(s.line.selLength(), 10);
    QVERIFY(actions.isEmpty());

    // Alt+Space asks for the popup menu, while plain Space is not a dialog key.
    QVERIFY(s.keys.dialogKey(Qt::Key_Space, Qt::AltModifier, actions));
    QCOMPARE(actions, onlyAction(Kind::ShowPopupMenu));
    QVERIFY(!s.keys.dialogKey(Qt::Key_Space, Qt::NoModifier, actions));
}

void TestCommandKeyMap::middleButtonRunsTheLineAndEmptiesTheBox()
{
    Setup s;
    s.set(QStringLiteral("=1+1"), 4);
    s.fixture.runResult = false;
    // The left button runs nothing. The middle button runs "=1+1" recorded and empties the box
    // even though the runner returns false, unlike Enter.
    s.keys.mouseDown(Qt::LeftButton, Qt::NoModifier);
    QVERIFY(s.fixture.runs.isEmpty());
    const auto actions = s.keys.mouseDown(Qt::MiddleButton, Qt::NoModifier);
    QCOMPARE(s.fixture.runs.size(), 1);
    QCOMPARE(s.fixture.runs.at(0).line, QStringLiteral("=1+1"));
    QVERIFY(s.fixture.runs.at(0).record);
    QCOMPARE(s.line.text(), QString());
    QCOMPARE(actions.first().kind, Kind::RestoreWidth);
}

void TestCommandKeyMap::wheelWalksTheHistory()
{
    Setup s;
    // wheel(true) steps to older entries as Up does: two steps reach "~nope", shown as "nope", and
    // wheel(false) steps back to "notepad b.txt".
    s.keys.wheel(true);
    s.keys.wheel(true);
    QCOMPARE(s.line.text(), QStringLiteral("nope"));
    s.keys.wheel(false);
    QCOMPARE(s.line.text(), QStringLiteral("notepad b.txt"));
}

void TestCommandKeyMap::pickedFilesAndChosenSuggestionsGoIntoTheLine()
{
    Setup s;
    s.set(QStringLiteral("edit X"), 5, 1);
    // Picked files are quoted, each followed by a blank, and replace the selected X.
    s.keys.insertPickedFiles({QStringLiteral("/tmp/a b"), QStringLiteral("/tmp/c")});
    QCOMPARE(s.line.text(), QStringLiteral("edit \"/tmp/a b\" \"/tmp/c\" "));

    // A chosen suggestion replaces the whole line with && reduced to &, and the caret goes to its
    // end, 13.
    s.keys.chooseSuggestion(QStringLiteral("salt && pepper"));
    QCOMPARE(s.line.text(), QStringLiteral("salt & pepper"));
    QCOMPARE(s.line.selStart(), 13);

    // Paste with only files on the clipboard inserts the quoted path into the empty line.
    s.clipboard.files = {QStringLiteral("/x")};
    s.set(QString(), 0);
    s.keys.Paste();
    QCOMPARE(s.line.text(), QStringLiteral("\"/x\""));
}

QTEST_GUILESS_MAIN(TestCommandKeyMap)
#include "tst_commandkeymap.moc"
