/*
 * Table-driven tests pin down how EnvironmentExpansion::expand treats percent references: the data
 * function lists input text and the expected result, and expandsLikeWindows runs each row against
 * the same small environment, built afresh. usesTheProcessEnvironment checks the overload without
 * an environment argument, which reads variables set in the running process.
 */
#include "text/EnvironmentExpansion.h"

#include <QTest>

class TestEnvironmentExpansion : public QObject {
    Q_OBJECT
private slots:
    void expandsLikeWindows_data();
    void expandsLikeWindows();
    void usesTheProcessEnvironment();
};

void TestEnvironmentExpansion::expandsLikeWindows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expanded");

    QTest::newRow("a set name is substituted") << "%HOME%/bin" << "/home/ann/bin";
    QTest::newRow("names ignore letter case") << "%home%" << "/home/ann";
    // Both spellings are set, so each reference takes the value stored under its exact spelling
    // rather than the first case-insensitive match.
    QTest::newRow("an exact name wins over other spellings") << "%Mixed%|%MIXED%" << "exact|upper";
    QTest::newRow("an unknown name stays as written") << "a%NOPE%b" << "a%NOPE%b";
    // NOPE is unknown, so its closing percent is consumed with it; the remaining "HOME%" has only
    // one percent and stays literal.
    QTest::newRow("scan continues after an unknown name's closing percent")
        << "%NOPE%HOME%" << "%NOPE%HOME%";
    QTest::newRow("an unpaired percent is literal") << "100% of %HOME" << "100% of %HOME";
    QTest::newRow("two percents are an unknown empty name") << "50%%" << "50%%";
    QTest::newRow("adjacent references") << "%USER%%USER%" << "annann";
    QTest::newRow("values are not expanded again") << "%INDIRECT%" << "%HOME%";
    QTest::newRow("a set empty value vanishes") << "[%EMPTY%]" << "[]";
    QTest::newRow("text without references is unchanged") << "C:\\Windows\\notepad.exe" << "C:\\Windows\\notepad.exe";
    QTest::newRow("Windows example: system root") << "%SystemRoot%\\system32" << "C:\\Windows\\system32";
}

void TestEnvironmentExpansion::expandsLikeWindows()
{
    QFETCH(QString, text);
    QFETCH(QString, expanded);
    QProcessEnvironment environment(QProcessEnvironment::InheritFromParent);
    // Clearing the inherited copy leaves only the names inserted below, so no row depends on the
    // machine running the test.
    environment.clear();
    environment.insert("HOME", "/home/ann");
    environment.insert("USER", "ann");
    environment.insert("Mixed", "exact");
    environment.insert("MIXED", "upper");
    environment.insert("INDIRECT", "%HOME%");
    environment.insert("EMPTY", "");
    // Stored in capitals, so the row spelled %SystemRoot% can only match through the
    // case-insensitive lookup.
    environment.insert("SYSTEMROOT", "C:\\Windows");
    QCOMPARE(EnvironmentExpansion::expand(text, environment), expanded);
}

void TestEnvironmentExpansion::usesTheProcessEnvironment()
{
    qputenv("VORNADEL_TEST_EXPANSION", "seen");
    // The reference is lower case while qputenv used capitals, so this also exercises
    // case-insensitive lookup on the real environment.
    QCOMPARE(EnvironmentExpansion::expand("<%vornadel_test_expansion%>"), QString("<seen>"));
}

QTEST_GUILESS_MAIN(TestEnvironmentExpansion)
#include "tst_environmentexpansion.moc"
