/*
 * Checks UnquoteIniValue and QuoteIniValue against each other. Each row gives the stored text, its
 * unquoted form and what quoting gives back, and unquoting the quoted form must return the
 * unquoted text. The rows show one outer pair removed only when the value both starts and ends
 * with a quote and has more than two characters.
 */
#include "library/IniQuoting.h"

#include <QTest>

class TestIniQuoting : public QObject {
    Q_OBJECT
private slots:
    void quotingRules_data();
    void quotingRules();
};

void TestIniQuoting::quotingRules_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("unquoted");
    QTest::addColumn<QString>("requoted");

    QTest::newRow("a quoted value loses one pair") << "\"abc\"" << "abc" << "abc";
    // "\"hi\"" is quoted again with an extra pair so that its own quotes survive the next unquote.
    QTest::newRow("a value with two pairs keeps one and round-trips")
        << "\"\"hi\"\"" << "\"hi\"" << "\"\"hi\"\"";
    QTest::newRow("exactly two quotes stay as they are") << "\"\"" << "\"\"" << "\"\"";
    QTest::newRow("three quotes lose the outer two") << "\"\"\"" << "\"" << "\"";
    QTest::newRow("a quote only at the start stays") << "\"Mem: x" << "\"Mem: x" << "\"Mem: x";
    QTest::newRow("an unquoted value stays") << "plain" << "plain" << "plain";
    QTest::newRow("blanks inside the quotes stay") << "\" dir \"" << " dir " << " dir ";
    QTest::newRow("empty stays empty") << "" << "" << "";
}

void TestIniQuoting::quotingRules()
{
    QFETCH(QString, stored);
    QFETCH(QString, unquoted);
    QFETCH(QString, requoted);
    QCOMPARE(UnquoteIniValue(stored), unquoted);
    QCOMPARE(QuoteIniValue(unquoted), requoted);
    // Holds for every row, including "\"\"", which neither function changes.
    QCOMPARE(UnquoteIniValue(QuoteIniValue(unquoted)), unquoted);
}

QTEST_GUILESS_MAIN(TestIniQuoting)
#include "tst_iniquoting.moc"
