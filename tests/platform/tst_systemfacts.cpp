/*
 * Checks the pure helpers that turn raw system readings into the program's facts, then checks the
 * facts collected from the real machine.
 */
#include "platform/linux/LinuxSystemFacts.h"

#include <QTest>

#include <pwd.h>
#include <unistd.h>

class TestSystemFacts : public QObject {
    Q_OBJECT
private slots:
    void computerNameFallsBackWhenUnreadable();
    void userNameComesFromTheEnvironmentFirst_data();
    void userNameComesFromTheEnvironmentFirst();
    void bitnessLabelNamesTheArchitecture();
    void collectedFactsAnswerTheWindowsQuestions();
};

// An unreadable name (nullopt) and an empty one both fall back to UNNAMED_PC; a readable name is
// used as it is.
void TestSystemFacts::computerNameFallsBackWhenUnreadable()
{
    QCOMPARE(LinuxSystemFacts::computerNameFrom(std::nullopt), QStringLiteral("UNNAMED_PC"));
    QCOMPARE(LinuxSystemFacts::computerNameFrom(QString()), QStringLiteral("UNNAMED_PC"));
    QCOMPARE(LinuxSystemFacts::computerNameFrom(QStringLiteral("desk-7")), QStringLiteral("desk-7"));
}

void TestSystemFacts::userNameComesFromTheEnvironmentFirst_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");
    // The last row's expectation comes from the password entry of the effective user id and is
    // empty if no entry exists.
    const passwd *entry = getpwuid(geteuid());
    const QString accountName = entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
    QTest::newRow("Username set by hand wins")
        << QStringList{"Username=carla", "USER=anna", "LOGNAME=bert"} << "carla";
    QTest::newRow("USER next") << QStringList{"USER=anna", "LOGNAME=bert"} << "anna";
    QTest::newRow("LOGNAME when USER is unset") << QStringList{"LOGNAME=bert"} << "bert";
    // An empty USER is skipped, so the lookup moves on to LOGNAME.
    QTest::newRow("empty USER counts as unset") << QStringList{"USER=", "LOGNAME=bert"} << "bert";
    QTest::newRow("the account name when neither is set") << QStringList{} << accountName;
}

void TestSystemFacts::userNameComesFromTheEnvironmentFirst()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    QProcessEnvironment processEnvironment;
    for (const QString &assignment : std::as_const(environment))
        processEnvironment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    QCOMPARE(LinuxSystemFacts::userNameFrom(processEnvironment), expected);
}

void TestSystemFacts::bitnessLabelNamesTheArchitecture()
{
    // x86_64 gets its own label, while arm64 is put in parentheses as given.
    QCOMPARE(LinuxSystemFacts::bitnessLabelFor(QStringLiteral("x86_64")), QStringLiteral("(x64)"));
    QCOMPARE(LinuxSystemFacts::bitnessLabelFor(QStringLiteral("arm64")), QStringLiteral("(arm64)"));
}

// collect reads the real machine, so only the shape of the result is checked rather than exact
// values.
void TestSystemFacts::collectedFactsAnswerTheWindowsQuestions()
{
    const SystemFacts facts = LinuxSystemFacts::collect();
    QCOMPARE(facts.osKind, QStringLiteral("NT"));
    QVERIFY(facts.majorVersion >= 6);
    QVERIFY(!facts.is32BitOn64);
    QVERIFY(!facts.computerName.isEmpty());
    QVERIFY(!facts.productName.isEmpty());
}

QTEST_GUILESS_MAIN(TestSystemFacts)
#include "tst_systemfacts.moc"
