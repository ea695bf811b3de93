/*
 * Tests HistoryNavigator, which moves a CommandBoxText line through a history list using an int32
 * cursor that the test owns and reads back afterwards. Rows encode a string of U and D steps,
 * which call older and newer in turn, and then check text, selection, cursor and the failed-entry
 * mark. A selection after the caret acts as a typed prefix filter; without one, every entry is
 * recalled with the caret at the end. Separate tests check removeEntries and a cursor left past a
 * history that has shrunk.
 */
#include "input/HistoryNavigator.h"

#include <QTest>

// History recall in the command box over a fixture history (oldest first).
class TestHistoryNavigator : public QObject {
    Q_OBJECT
private slots:
    void steps_data();
    void steps();
    void removeEntriesDropsEveryFormOfTheLine();
    void olderAfterEntriesWereRemovedUnderTheCursorDoesNothing();
};

namespace {

// Oldest first, five entries; "~nope" is the failed entry.
const QStringList kHistory = {"cd /tmp", "notepad a.txt", "~nope", "ls", "notepad b.txt"};

}  // namespace

void TestHistoryNavigator::steps_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("steps");  // U: older, D: newer
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newSelStart");
    QTest::addColumn<int>("newSelLength");
    QTest::addColumn<int>("newPos");
    QTest::addColumn<bool>("red");

    // count, 5, is the cursor value meaning past the newest entry.
    const int count = int(kHistory.size());
    QTest::newRow("Up without a selection recalls the newest entry")
        << kHistory << "" << 0 << 0 << count << "U" << "notepad b.txt" << 13 << 0 << 4 << false;
    QTest::newRow("Up walks the history unfiltered, caret at the end")
        << kHistory << "" << 0 << 0 << count << "UU" << "ls" << 2 << 0 << 3 << false;
    QTest::newRow("a failed entry is shown without its ~, in red")
        << kHistory << "" << 0 << 0 << count << "UUU" << "nope" << 4 << 0 << 2 << true;
    QTest::newRow("the oldest entry stays when Up goes on")
        << kHistory << "" << 0 << 0 << count << "UUUUUU" << "cd /tmp" << 7 << 0 << 0 << false;
    // The text before the selection, "no", is the prefix. The recalled entry keeps the selection
    // from 2 over the other 11 characters of "notepad b.txt".
    QTest::newRow("with a selected proposal only entries with the typed prefix are recalled")
        << kHistory << "notepad" << 2 << 5 << count << "U" << "notepad b.txt" << 2 << 11 << 4 << false;
    QTest::newRow("the prefix filter holds over several steps")
        << kHistory << "notepad" << 2 << 5 << count << "UU" << "notepad a.txt" << 2 << 11 << 1 << false;
    // After the oldest match at 1, a further Up leaves the line alone and sets the cursor back to
    // 5, so the next Up wraps to the newest match.
    QTest::newRow("past the oldest match the line stays and the cursor returns to Count")
        << kHistory << "notepad" << 2 << 5 << count << "UUU" << "notepad a.txt" << 2 << 11 << count << false;
    QTest::newRow("after that Up starts again from the newest entry")
        << kHistory << "notepad" << 2 << 5 << count << "UUUU" << "notepad b.txt" << 2 << 11 << 4 << false;
    // "notepad b.txt" equals the line itself, so it is skipped and "notepad a.txt" at 1 comes up.
    QTest::newRow("an entry equal to the line is passed over")
        << kHistory << "notepad b.txt" << 2 << 11 << count << "U" << "notepad a.txt" << 2 << 11 << 1 << false;
    QTest::newRow("a prefix with ~ matches a failed entry as stored")
        << kHistory << "~no" << 2 << 1 << count << "U" << "~nope" << 2 << 3 << 2 << true;
    QTest::newRow("Up at cursor 0 does nothing")
        << kHistory << "typed" << 5 << 0 << 0 << "U" << "typed" << 5 << 0 << 0 << false;
    QTest::newRow("Down on a fresh line with the cursor at Count empties it")
        << kHistory << "abc" << 3 << 0 << count << "D" << "" << 0 << 0 << count << false;
    QTest::newRow("Down steps to the next newer entry")
        << kHistory << "x" << 1 << 0 << 2 << "D" << "ls" << 2 << 0 << 3 << false;
    QTest::newRow("Down with a prefix skips entries without it")
        << kHistory << "notepad a.txt" << 2 << 11 << 1 << "D" << "notepad b.txt" << 2 << 11 << 4 << false;
    // Past the newest match, the line becomes just the prefix "no" and the cursor returns to 5.
    QTest::newRow("Down past the newest match leaves the prefix alone")
        << kHistory << "notepad a.txt" << 2 << 11 << 1 << "DD" << "no" << 2 << 0 << count << false;
    QTest::newRow("Up then Down returns to the typed prefix")
        << kHistory << "notepad" << 2 << 5 << count << "UD" << "no" << 2 << 0 << count << false;
    QTest::newRow("the next Up after a red entry resets the colour")
        << kHistory << "" << 0 << 0 << 3 << "UU" << "notepad a.txt" << 13 << 0 << 1 << false;
    QTest::newRow("an empty history makes Up a no-op")
        << QStringList() << "abc" << 3 << 0 << 0 << "U" << "abc" << 3 << 0 << 0 << false;
    // Down with an empty history cuts the line to the text before the selection, "abc".
    QTest::newRow("an empty history makes Down set the line to the prefix")
        << QStringList() << "abcdef" << 3 << 3 << 0 << "D" << "abc" << 3 << 0 << 0 << false;
}

void TestHistoryNavigator::steps()
{
    QFETCH(QStringList, history);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, pos);
    QFETCH(QString, steps);

    // The navigator updates this cursor in place, so it is read back after the steps.
    std::int32_t cursor = pos;
    HistoryNavigator navigator(history, cursor);
    CommandBoxText line;
    line.setText(text);
    line.setSelection(selStart, selLength);
    for (const QChar step : steps) {
        if (step == u'U')
            navigator.older(line);
        else
            navigator.newer(line);
    }
    QTEST(line.text(), "newText");
    QTEST(line.selStart(), "newSelStart");
    QTEST(line.selLength(), "newSelLength");
    QTEST(int(cursor), "newPos");
    QTEST(line.showsFailedEntry(), "red");
}

void TestHistoryNavigator::removeEntriesDropsEveryFormOfTheLine()
{
    // removeEntries ignores case and a leading ~ but needs the whole line to match, so
    // "calculator" and "~calculator" stay. Three entries are removed.
    QStringList history = {"calc", "calculator", "CALC", "~Calc", "~calculator"};
    std::int32_t cursor = 5;
    HistoryNavigator navigator(history, cursor);
    QCOMPARE(navigator.removeEntries(QStringLiteral("calc")), 3);
    QCOMPARE(history, (QStringList{"calculator", "~calculator"}));
    QCOMPARE(navigator.removeEntries(QStringLiteral("none")), 0);
    QCOMPARE(history.size(), 2);
}

void TestHistoryNavigator::olderAfterEntriesWereRemovedUnderTheCursorDoesNothing()
{
    // Removing the only entry leaves cursor 1 beyond the list. older must leave everything as it
    // is, and newer then clears the line, with the cursor at the new count of 0.
    QStringList history = {"a"};
    std::int32_t cursor = 1;
    HistoryNavigator navigator(history, cursor);
    navigator.removeEntries(QStringLiteral("a"));
    CommandBoxText line;
    line.setText(QStringLiteral("a"));
    navigator.older(line);
    navigator.newer(line);
    QCOMPARE(line.text(), QString());
    QCOMPARE(cursor, 0);
}

QTEST_GUILESS_MAIN(TestHistoryNavigator)
#include "tst_historynavigator.moc"
