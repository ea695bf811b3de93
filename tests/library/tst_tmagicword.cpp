/*
 * Checks the helpers in TMagicWord.h with Qt Test: MagicWordMatches against a table of typed text
 * and comma-separated alias lists, its case folding under a Turkish default locale, the braced
 * upper-case hex form of NewGUIDString, and the fields NewMagicWord fills. The locale test changes
 * the process-wide default QLocale, so its calls must stay between setting it and restoring it.
 */
#include "library/TMagicWord.h"

#include <QRegularExpression>
#include <QTest>

class TestTMagicWord : public QObject {
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void matchingUsesTheUserLocaleUpperCase();
    void newGuidIsRegistryFormAndFresh();
    void newMagicWordFillsDefaults();
};

void TestTMagicWord::matching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("matches");

    QTest::newRow("first of three aliases") << "g" << "g,goo,google" << true;
    QTest::newRow("middle alias in another case") << "GOO" << "g,goo,google" << true;
    QTest::newRow("last alias in mixed case") << "GoOgLe" << "g,goo,google" << true;
    // Typed text that spans two whole adjacent aliases, comma included, is expected to match, so
    // the typed side is not split on commas.
    QTest::newRow("two adjacent aliases joined by a comma") << "goo,google" << "g,goo,google" << true;
    QTest::newRow("a prefix of an alias does not match") << "goog" << "g,goo,google" << false;
    QTest::newRow("a suffix of an alias does not match") << "ogle" << "g,goo,google" << false;
    // Blanks are not trimmed: "a, b" yields the alias " b", so "b" misses here and " b" hits in
    // the next row.
    QTest::newRow("a blank after a comma belongs to the alias") << "b" << "a, b" << false;
    QTest::newRow("the alias with its blank matches") << " b" << "a, b" << true;
    // An empty entry is expected to give no alias at all, not one empty alias that empty typed
    // text would equal.
    QTest::newRow("an empty MagicWord matches nothing typed") << "" << "" << false;
    QTest::newRow("an empty MagicWord does not match a word") << "x" << "" << false;
    // Case is ignored beyond ASCII: a capital A with diaeresis matches its small form.
    QTest::newRow("non-ASCII letters ignore case") << QStringLiteral("\u00C4RGER") << QStringLiteral("\u00E4rger")
                                                  << true;
}

void TestTMagicWord::matching()
{
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(bool, matches);
    QCOMPARE(MagicWordMatches(typed, entry), matches);
}

void TestTMagicWord::matchingUsesTheUserLocaleUpperCase()
{
    // Turkish upper-cases a dotted i to a dotted capital I, so "i" and "I" are
    // different letters there.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const bool dottedMatchesPlain = MagicWordMatches("i", "I");
    const bool dottedMatchesDotted = MagicWordMatches("i", QStringLiteral("\u0130"));
    // The default is restored before any QVERIFY, because a failing check returns at once and
    // would leave Turkish as the default for later tests.
    QLocale::setDefault(previous);
    QVERIFY(!dottedMatchesPlain);
    QVERIFY(dottedMatchesDotted);
    // With the previous locale back, the plain "i"/"I" match holds again, so the rule follows the
    // current default locale.
    QVERIFY(MagicWordMatches("i", "I"));
}

void TestTMagicWord::newGuidIsRegistryFormAndFresh()
{
    const QString first = NewGUIDString();
    const QRegularExpression registryForm(
        "^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    // 38 characters are 32 hex digits, 4 hyphens and 2 braces.
    QCOMPARE(first.size(), 38);
    QVERIFY2(registryForm.match(first).hasMatch(), qPrintable(first));
    QVERIFY(NewGUIDString() != first);
}

void TestTMagicWord::newMagicWordFillsDefaults()
{
    const TMagicWord entry = NewMagicWord("ed", "/usr/bin/ed", "/tmp", "-p x", "editor", 3);
    QCOMPARE(entry.MagicWord, QString("ed"));
    QCOMPARE(entry.ExeName, QString("/usr/bin/ed"));
    QCOMPARE(entry.Path, QString("/tmp"));
    QCOMPARE(entry.Params, QString("-p x"));
    QCOMPARE(entry.Notes, QString("editor"));
    QCOMPARE(entry.StartMode, 3);
    QCOMPARE(entry.GUID.size(), 38);
    // Flags start false and UseCount at zero, whatever the arguments.
    QVERIFY(!entry.RunAsAdmin && !entry.RunAsAny && !entry.Disable32BitRedir);
    QCOMPARE(entry.UseCount, 0);
}

QTEST_GUILESS_MAIN(TestTMagicWord)
#include "tst_tmagicword.moc"
