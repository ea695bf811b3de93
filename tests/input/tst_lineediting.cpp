/*
 * Tests the free functions of LineEditing on a CommandBoxText built by lineWith, checking text and
 * selection afterwards. It covers word steps left and right, swapping the last two words, toggling
 * between a character and its hex code, building a pasted line from clipboard text and file paths,
 * and the length limit of replaceSelection. The word-step rows show that a backslash, slash or
 * blank ends a word, while a blank inside a path does not.
 */
#include "input/LineEditing.h"

#include <QTest>

// The command box's editing moves over a text + selection: word steps, word
// swap, the code toggle and the paste rules.
class TestLineEditing : public QObject {
    Q_OBJECT
private slots:
    void wordLeft_data();
    void wordLeft();
    void wordRight_data();
    void wordRight();
    void swapWords_data();
    void swapWords();
    void codeToggle_data();
    void codeToggle();
    void codeToggleRoundTrips();
    void pastedLine_data();
    void pastedLine();
    void typingStopsAtTheLengthLimitWithoutSplittingACharacter();
};

namespace {

// Returns a line with the given text and selection; by default there is only a caret.
CommandBoxText lineWith(const QString &text, int selStart, int selLength = 0)
{
    CommandBoxText line;
    line.setText(text);
    line.setSelection(selStart, selLength);
    return line;
}

}  // namespace

void TestLineEditing::wordLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("selectToEnd");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");

    // From the end at 16, the caret stops at 11, just after the backslash of "c:\".
    QTest::newRow("from the end it stops just after the backslash")
        << "notepad c:\\x.txt" << 16 << false << 11 << 0;
    // From 11, the backslash just before the caret is passed over, so the step goes on to 8, after
    // the blank.
    QTest::newRow("the character before the caret is passed over, so it walks on")
        << "notepad c:\\x.txt" << 11 << false << 8 << 0;
    QTest::newRow("slash and blank stop it as well") << "cd /usr/share" << 13 << false << 8 << 0;
    QTest::newRow("with select to the end the rest is selected") << "cd /usr/share" << 13 << true << 8 << 5;
    QTest::newRow("the first word leads back to the start") << "notepad" << 4 << false << 0 << 0;
    QTest::newRow("at the start the caret stays at 0") << "notepad" << 0 << false << 0 << 0;
    QTest::newRow("an empty line stays as it is") << "" << 0 << true << 0 << 0;
}

void TestLineEditing::wordLeft()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(bool, selectToEnd);
    CommandBoxText line = lineWith(text, caret);
    LineEditing::wordLeft(line, selectToEnd);
    QCOMPARE(line.text(), text);
    QTEST(line.selStart(), "selStart");
    QTEST(line.selLength(), "selLength");
}

void TestLineEditing::wordRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("extend");
    QTest::addColumn<bool>("selectToEnd");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newLength");

    QTest::newRow("blanks separate words in a line without paths")
        << "a b c" << 0 << 0 << false << false << 2 << 0;
    QTest::newRow("a run of equal separators counts as one") << "a   b" << 0 << 0 << false << false << 4 << 0;
    // The blank at 7 does not count because a backslash follows later in the line, so the step
    // reaches 11.
    QTest::newRow("a blank before the last backslash does not stop it")
        << "notepad c:\\x.txt" << 0 << 0 << false << false << 11 << 0;
    QTest::newRow("a blank inside a path does not stop it")
        << "/home/u/My Docs/f" << 8 << 0 << false << false << 16 << 0;
    QTest::newRow("a leading slash is a word of its own") << "/home/u/My Docs/f" << 0 << 0 << false << false
                                                          << 1 << 0;
    QTest::newRow("extending grows the selection to the next word")
        << "a b c" << 0 << 2 << true << false << 0 << 4;
    // With selectToEnd, Tab over the selected proposal takes the caret to the end at 7.
    QTest::newRow("Tab over a proposal accepts it up to the end and selects nothing more")
        << "notepad" << 2 << 5 << false << true << 7 << 0;
    // From 3, the slash ends the step at 4, and "usr/share" (9 characters) stays selected.
    QTest::newRow("Tab stops after the next separator and selects the rest")
        << "cd /usr/share" << 3 << 10 << false << true << 4 << 9;
    QTest::newRow("at the end nothing moves") << "abc" << 3 << 0 << false << false << 3 << 0;
    QTest::newRow("an empty line stays as it is") << "" << 0 << 0 << false << true << 0 << 0;
}

void TestLineEditing::wordRight()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, extend);
    QFETCH(bool, selectToEnd);
    CommandBoxText line = lineWith(text, selStart, selLength);
    LineEditing::wordRight(line, extend, selectToEnd);
    QCOMPARE(line.text(), text);
    QTEST(line.selStart(), "newStart");
    QTEST(line.selLength(), "newLength");
}

void TestLineEditing::swapWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("swapped");

    QTest::newRow("the last two words trade places") << "copy a b" << "copy b a";
    QTest::newRow("a double-quoted run is one word and keeps its quotes")
        << "open \"my file\" x" << "open x \"my file\"";
    // Single quotes group "b c", but the group is written back in double quotes.
    QTest::newRow("a single-quoted run is one word, written in double quotes")
        << "a 'b c'" << "\"b c\" a";
    // Doubled quotes inside a quoted run stand for one quote and are written doubled again.
    QTest::newRow("inner double quotes are doubled when written")
        << "say \"he said \"\"hi\"\"\"" << "\"he said \"\"hi\"\"\" say";
    QTest::newRow("extra blanks are dropped") << "a  b  " << "b a";
    QTest::newRow("an apostrophe inside a word does not quote") << "don't stop" << "stop don't";
    QTest::newRow("one word stays as it is") << "one" << "one";
}

void TestLineEditing::swapWords()
{
    QFETCH(QString, text);
    QFETCH(QString, swapped);
    CommandBoxText line = lineWith(text, 0);
    LineEditing::swapWords(line);
    QCOMPARE(line.text(), swapped);
    // When a swap happens, the caret goes to the end of the new text.
    if (swapped != text)
        QCOMPARE(line.selStart(), int(swapped.size()));
}

void TestLineEditing::codeToggle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("toggled");
    QTest::addColumn<int>("newCaret");

    // The digits 263a are worth more than 32, so they turn into the single character U+263A.
    QTest::newRow("hex digits above 32 become their character") << "263a" << 4 << "\u263A" << 1;
    // 1F is 31, not above 32, so the F itself becomes its code: "x1" plus "0046".
    QTest::newRow("digits worth 32 or less: the last character becomes its code")
        << "x1F" << 3 << "x10046" << 6;
    QTest::newRow("a character that is no digit becomes four upper-case digits") << "\u00e9" << 1 << "00E9" << 4;
    QTest::newRow("only digits before the caret count") << "263a rest" << 4 << "\u263A rest" << 1;
    // The code 1F600 needs two UTF-16 units, so the caret after it is at 2.
    QTest::newRow("a code beyond the basic plane becomes its surrogate pair")
        << "1F600" << 5 << QString::fromUcs4(U"\U0001F600") << 2;
    QTest::newRow("a pair before the caret becomes its full code")
        << QString::fromUcs4(U"a\U0001F600") << 3 << "a1F600" << 6;
    // Only the last six digits, 10ffff, are read. "ff" stays before the resulting pair, and the
    // caret lands at 4.
    QTest::newRow("at most six digits are read") << "ff10ffff" << 8 << "ff" + QString::fromUcs4(U"\U0010FFFF")
                                                 << 4;
    // Six digits ffffff exceed 10FFFF, so five digits fffff are used, leaving "ff" and the caret
    // at 4.
    QTest::newRow("too large a value uses fewer digits") << "fffffff" << 7 << "ff" + QString::fromUcs4(U"\U000FFFFF")
                                                         << 4;
    QTest::newRow("at position 0 nothing happens") << "abc" << 0 << "abc" << 0;
}

void TestLineEditing::codeToggle()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    CommandBoxText line = lineWith(text, caret);
    LineEditing::codeToggle(line);
    QTEST(line.text(), "toggled");
    QTEST(line.selStart(), "newCaret");
}

void TestLineEditing::codeToggleRoundTrips()
{
    // Toggling twice gives the code back in upper case: "263a" comes back as "263A".
    CommandBoxText line = lineWith("go 263a", 7);
    LineEditing::codeToggle(line);
    LineEditing::codeToggle(line);
    QCOMPARE(line.text(), QStringLiteral("go 263A"));
}

void TestLineEditing::pastedLine_data()
{
    QTest::addColumn<QString>("clipboardText");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("pasted");

    QTest::newRow("text is trimmed and line breaks become blanks")
        << "  hello\r\nworld  " << QStringList() << "hello world";
    // In a web address, line breaks, blanks and tabs all vanish instead of becoming blanks, so the
    // parts join into one address.
    QTest::newRow("a web address broken over lines is joined")
        << "http://example.com/a\r\n   b\tc" << QStringList() << "http://example.com/abc";
    QTest::newRow("www. counts as a web address, in any case") << "WWW.x.org/ y" << QStringList() << "WWW.x.org/y";
    QTest::newRow("files become quoted paths")
        << "" << QStringList{"/tmp/a b.txt", "/tmp/c"} << "\"/tmp/a b.txt\" \"/tmp/c\"";
    // The text "ls " is trimmed and joined to the quoted path with one blank.
    QTest::newRow("files follow the text") << "ls " << QStringList{"/x"} << "ls \"/x\"";
    // A lone LF is removed without a blank, unlike CR LF, which becomes one.
    QTest::newRow("a lone line feed is dropped") << "a\nb" << QStringList() << "ab";
    QTest::newRow("nothing gives nothing") << "" << QStringList() << "";
}

void TestLineEditing::pastedLine()
{
    QFETCH(QString, clipboardText);
    QFETCH(QStringList, files);
    QTEST(LineEditing::pastedLine(clipboardText, files), "pasted");
}

void TestLineEditing::typingStopsAtTheLengthLimitWithoutSplittingACharacter()
{
    CommandBoxText line;
    // With room for one more unit, a surrogate pair is refused whole and returns 0. "bc" then
    // inserts only "b" and returns 1, so the text ends exactly at kMaxLength.
    line.setText(QString(CommandBoxText::kMaxLength - 1, u'a'));
    line.setSelStart(CommandBoxText::kCaretToEnd);
    QCOMPARE(line.replaceSelection(QString::fromUcs4(U"\U0001F600")), 0);
    QCOMPARE(line.replaceSelection(QStringLiteral("bc")), 1);
    QCOMPARE(line.text().size(), CommandBoxText::kMaxLength);
    QVERIFY(line.text().endsWith(u'b'));
}

QTEST_GUILESS_MAIN(TestLineEditing)
#include "tst_lineediting.moc"
