/*
 * Tests WindowsCommandLine::splitArguments, which splits one parameter string into arguments using
 * Windows quoting rules. Blanks and tabs separate arguments outside quotes. A double quote toggles
 * quoting, and backslashes only matter before a double quote. Single quotes and shell characters
 * are ordinary text.
 */
#include "text/WindowsCommandLine.h"

#include <QTest>

class TestWindowsCommandLine : public QObject {
    Q_OBJECT
private slots:
    void splitsLikeWindows_data();
    void splitsLikeWindows();
};

void TestWindowsCommandLine::splitsLikeWindows_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("arguments");

    // The examples Microsoft documents for the argument parser.
    QTest::newRow("documented: quoted first argument")
        << R"("abc" d e)" << QStringList{"abc", "d", "e"};
    QTest::newRow("documented: backslashes not before a quote are literal")
        << R"(a\\b d"e f"g h)" << QStringList{R"(a\\b)", "de fg", "h"};
    // Three backslashes before a quote: the first pair gives one backslash, and the odd one makes
    // the quote literal.
    QTest::newRow("documented: odd backslashes before a quote escape it")
        << R"(a\\\"b c d)" << QStringList{R"(a\"b)", "c", "d"};
    // Four backslashes halve to two, and the quote after them opens quoting, so "b c" joins the
    // argument.
    QTest::newRow("documented: even backslashes before a quote halve and open quotes")
        << R"(a\\\\"b c" d e)" << QStringList{R"(a\\b c)", "d", "e"};
    QTest::newRow("documented: doubled quote inside quotes is literal and ends quoting")
        << R"(a"b"" c d)" << QStringList{R"(ab")", "c", "d"};

    QTest::newRow("nothing gives no arguments") << "" << QStringList{};
    QTest::newRow("blanks and tabs alone give no arguments") << " \t  " << QStringList{};
    QTest::newRow("tabs and runs of blanks separate")
        << "  one\ttwo   three " << QStringList{"one", "two", "three"};
    QTest::newRow("empty quotes give an empty argument")
        << R"("" x "")" << QStringList{"", "x", ""};
    QTest::newRow("a path with spaces splits unless quoted")
        << R"(C:\Program Files\a "C:\Program Files\b")"
        << QStringList{R"(C:\Program)", R"(Files\a)", R"(C:\Program Files\b)"};
    // The lone backslash before a blank is literal. The two before the closing quote halve to one,
    // and the quote then closes quoting.
    QTest::newRow("a trailing backslash stays")
        << R"(dir\ "quoted dir\\")" << QStringList{R"(dir\)", R"(quoted dir\)"};
    // The opening quote starts quoting, and the "" pair inside gives a literal quote and ends it.
    // The next quote reopens quoting, so the blank and c stay in the same argument.
    QTest::newRow("third quote of a run is literal")
        << R"("a""b" c)" << QStringList{R"(a"b c)"};
    QTest::newRow("three quotes alone give one quote") << R"(""")" << QStringList{R"(")"};
    QTest::newRow("a run of quotes inside quotes")
        << R"("a"""b")" << QStringList{R"(a"b)"};
    // Each "" pair inside quotes gives one quote and closes quoting, so the run yields two quotes
    // with quoting closed, and x is a separate argument.
    QTest::newRow("six quotes give two quotes and leave quoting closed")
        << R"("""""" x)" << QStringList{R"("")", "x"};
    QTest::newRow("an unterminated quote runs to the end")
        << R"(x "abc  def)" << QStringList{"x", "abc  def"};
    QTest::newRow("single quotes are ordinary characters")
        << "it's 'a b'" << QStringList{"it's", "'a", "b'"};
    // Nothing is interpreted as shell syntax; only blanks split.
    QTest::newRow("shell characters are ordinary characters")
        << "$(rm -rf x) ; `y` | z" << QStringList{"$(rm", "-rf", "x)", ";", "`y`", "|", "z"};
    QTest::newRow("escaped quote followed by quotes inside quotes")
        << R"("a\"" b)" << QStringList{R"(a")", "b"};
}

void TestWindowsCommandLine::splitsLikeWindows()
{
    QFETCH(QString, params);
    QFETCH(QStringList, arguments);
    QCOMPARE(WindowsCommandLine::splitArguments(params), arguments);
}

QTEST_GUILESS_MAIN(TestWindowsCommandLine)
#include "tst_windowscommandline.moc"
