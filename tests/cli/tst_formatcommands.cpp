/*
 * Runs the command-line program as a child process with its "format" and "display" subcommands and
 * checks exit code, standard output and standard error. Every run fixes the instant with --at, so
 * results do not depend on the clock. Format takes its locale rules from --locale or from a
 * key-value file. Display also expands %...% variables and can read a week adjustment from a
 * --data folder. Usage errors exit with 2, read failures with 1, and failures print nothing on
 * standard output.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The exit code stays -1 if the program does not finish within 30 seconds, so a hung run fails its
// comparison instead of blocking the suite.
Run runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(VORNADEL_CLI), args);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QString kAt = QStringLiteral("--at");

}  // namespace

class TestFormatCommands : public QObject {
    Q_OBJECT
private slots:
    void formatPrintsThePatternAlone_data();
    void formatPrintsThePatternAlone();
    void formatReadsAKeyValueSettingsFile();
    void displayExpandsVariablesAtTheInstant();
    void displayTakesTheWeekAdjustmentFromTheDataFolder();
    void reportsUsageAndFailures_data();
    void reportsUsageAndFailures();
};

void TestFormatCommands::formatPrintsThePatternAlone_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("a month-first locale")
        << QStringList{"format", "--locale", "en_US", kAt, "2026-03-14T21:26:53", "ddd m/d h:nn am/pm"} << "Sat 3/14 9:26 pm\n";
    QTest::newRow("a day-first locale")
        << QStringList{"format", "--locale", "de_DE", kAt, "2026-03-14T21:26:53", "ddddd t"} << "14.03.26 21:26\n";
    // The quoted part is copied without its quotes, and format leaves "%fm%" unexpanded.
    QTest::newRow("variables are left to the display command")
        << QStringList{"format", "--locale", "en_US", kAt, "2026-03-14T09:00", "\"%fm%\" d"} << "%fm% 14\n";
    // clang-format on
}

void TestFormatCommands::formatPrintsThePatternAlone()
{
    QFETCH(QStringList, args);
    const Run run = runCli(args);
    QCOMPARE(run.exitCode, 0);
    QTEST(run.out, "expected");
}

void TestFormatCommands::formatReadsAKeyValueSettingsFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("format.txt"));
    // A UTF-8 BOM and CR LF lines, as a settings file may have them; the reader must cope with
    // both.
    QVERIFY(writeBytes(file, "\xEF\xBB\xBFShortDateFormat=yyyy/MM/dd\r\nDateSeparator=-\r\n"
                             "LongTimeFormat=HH:mm:ss\r\n"));
    const Run run = runCli({"format", "--format-settings", file, kAt, "2026-03-14T09:26:53", "c"});
    QCOMPARE(run.exitCode, 0);
    // Under "c" the slashes of ShortDateFormat come out as the DateSeparator "-", and the time
    // follows in LongTimeFormat.
    QCOMPARE(run.out, QStringLiteral("2026-03-14 09:26:53\n"));
}

void TestFormatCommands::displayExpandsVariablesAtTheInstant()
{
    const Run run = runCli({"display", "--locale", "en_US", kAt, "2026-12-26T10:00:00",
                            "%days:12/25% %wk% %doy% [%pcname%] %ip% ddd"});
    QCOMPARE(run.exitCode, 0);
    // Splitting on spaces expects six fields, so the machine name must contain no space.
    const QStringList fields = run.out.trimmed().split(u' ');
    QCOMPARE(fields.size(), 6);
    // Days until the named day, week number and day of the year depend only on the instant and are
    // compared exactly.
    QCOMPARE(fields.mid(0, 3), (QStringList{"364", "52", "360"}));
    // The machine name and address differ from one machine to the next, so only their shape is
    // checked: the name is longer than two characters and unquoted, and the address has three
    // dots.
    QVERIFY2(fields[3].size() > 2 && !fields[3].contains(u'"'), qPrintable(fields[3]));
    QCOMPARE(fields[4].count(u'.'), 3);
    QCOMPARE(fields[5], QStringLiteral("Sat"));
}

void TestFormatCommands::displayTakesTheWeekAdjustmentFromTheDataFolder()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath(QStringLiteral("Vornadel.ini")),
                       "\xEF\xBB\xBF[Calendar]\r\nWeekAdjust=-2\r\n"));
    const Run run =
        runCli({"display", "--locale", "en_US", "--data", dir.path(), kAt, "2026-12-26T10:00", "%wk% %wk-1%"});
    QCOMPARE(run.exitCode, 0);
    // At this instant %wk% is 52 without adjustment, as the previous test shows; WeekAdjust=-2
    // makes it 50, and %wk-1% gives 49.
    QCOMPARE(run.out, QStringLiteral("50 49\n"));
}

void TestFormatCommands::reportsUsageAndFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString at = QStringLiteral("2026-01-01T00:00");
    // clang-format off
    QTest::newRow("no instant")         << QStringList{"format", "d"} << 2 << "--at is required";
    QTest::newRow("a bad instant")      << QStringList{"format", kAt, "tomorrow", "d"} << 2 << "ISO 8601";
    QTest::newRow("no pattern")         << QStringList{"display", kAt, at} << 2 << "exactly one PATTERN";
    // --data belongs to display only, so format rejects it as unknown.
    QTest::newRow("an unknown option")  << QStringList{"format", "--data", "x", kAt, at, "d"} << 2 << "unknown option --data";
    QTest::newRow("both locale sources")
        << QStringList{"format", "--locale", "de_DE", "--format-settings", "f", kAt, at, "d"} << 2 << "exclude each other";
    QTest::newRow("an unknown locale")  << QStringList{"format", "--locale", "xx_QQ", kAt, at, "d"} << 2 << "unknown locale";
    // Missing files and folders exit with 1, unlike the usage errors above, which exit with 2.
    QTest::newRow("a missing settings file")
        << QStringList{"format", "--format-settings", "/nonexistent/f", kAt, at, "d"} << 1 << "cannot read";
    QTest::newRow("a missing data folder")
        << QStringList{"display", "--data", "/nonexistent/dir", kAt, at, "d"} << 1 << "no such folder";
    // clang-format on
}

void TestFormatCommands::reportsUsageAndFailures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run run = runCli(args);
    QTEST(run.exitCode, "exitCode");
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // On any failure standard output stays empty; the message goes to standard error only.
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestFormatCommands)
#include "tst_formatcommands.moc"
