/*
 * Runs the command-line program's "library" subcommands as a child process: dump prints each entry
 * as one JSON object per line, save converts one library file into another, and import-dat reads
 * fixed-size binary records. Every test writes its inputs into m_dir, then checks the exit code,
 * the JSON lines or the bytes of the written file. Usage errors exit with 2 and print nothing on
 * standard output.
 */
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// "library" is put in front of every argument list. Output is kept as raw bytes so that encoding
// checks compare exact bytes.
Run runCli(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(VORNADEL_CLI), QStringList{"library"} + args);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A trailing newline leaves an empty last piece, which is skipped. A line that is not valid JSON
// gives an empty object, so the checks fail on its fields instead of here.
QList<QJsonObject> jsonLines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            objects.append(QJsonDocument::fromJson(line).object());
    }
    return objects;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // Empty when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestLibraryCommands : public QObject {
    Q_OBJECT
private slots:
    void dumpPrintsOneObjectPerEntry();
    void dumpOfAMissingLibraryShowsTheDefault();
    void dumpReportsAFailureAndStillPrints();
    void saveConvertsAndReportsWhatHappened();
    void importDatPrintsRecordsInFileOrder();
    void usageErrors_data();
    void usageErrors();

private:
    // One folder for the whole class; the tests keep apart by using different file names.
    QTemporaryDir m_dir;
};

void TestLibraryCommands::dumpPrintsOneObjectPerEntry()
{
    const QString path = m_dir.filePath("words.zds");
    // The input has "Zed" before "alpha". The output lists "alpha" first and the word in lower
    // case, and UseRunAs=-1 comes out as RunAsAdmin true.
    QVERIFY(writeBytes(path, "[Zed]\r\nFilename=\"z\"\r\nGUID={1}\r\nStartMode=3\r\nUseRunAs=-1\r\nUseCount=4\r\n"
                             "[alpha]\r\nFilename=\"a\"\r\nNotes=\"n\"\r\n"));
    const Run run = runCli({"dump", path});
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> entries = jsonLines(run.out);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].value("MagicWord").toString(), QString("alpha"));
    QCOMPARE(entries[0].value("Notes").toString(), QString("n"));
    const QJsonObject zed = entries[1];
    // A fully filled entry has 11 keys.
    QCOMPARE(zed.keys().size(), 11);
    QCOMPARE(zed.value("MagicWord").toString(), QString("zed"));
    QCOMPARE(zed.value("ExeName").toString(), QString("z"));
    QCOMPARE(zed.value("GUID").toString(), QString("{1}"));
    QCOMPARE(zed.value("StartMode").toInt(), 3);
    QCOMPARE(zed.value("RunAsAdmin"), QJsonValue(true));
    QCOMPARE(zed.value("RunAsAny"), QJsonValue(false));
    QCOMPARE(zed.value("Disable32BitRedir"), QJsonValue(false));
    QCOMPARE(zed.value("UseCount").toInt(), 4);
}

void TestLibraryCommands::dumpOfAMissingLibraryShowsTheDefault()
{
    // With --library a missing file yields the single default entry whose ExeName is "@shutdown@";
    // without it, the missing exchange file gives no entries at all.
    const Run library = runCli({"dump", m_dir.filePath("none.vdl"), "--library"});
    QCOMPARE(library.exitCode, 0);
    const QList<QJsonObject> entries = jsonLines(library.out);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].value("ExeName").toString(), QString("@shutdown@"));

    const Run exchange = runCli({"dump", m_dir.filePath("none.vdl")});
    QCOMPARE(exchange.exitCode, 0);
    QVERIFY(exchange.out.isEmpty());
}

void TestLibraryCommands::dumpReportsAFailureAndStillPrints()
{
    const QString path = m_dir.filePath("bad.vdl");
    // After a UTF-8 BOM the byte 0xFF is not valid UTF-8.
    QVERIFY(writeBytes(path, "\xEF\xBB\xBF[a\xFF]\nFilename=x"));
    const Run run = runCli({"dump", path});
    // The dump ends with exit code 1 and an error text, yet still prints the one entry it read.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Vornadel Bug Found. Please report to bugs@vornadel.org"), run.err);
    QVERIFY2(run.err.contains("not valid UTF-8"), run.err);
    QCOMPARE(jsonLines(run.out).size(), 1);
}

void TestLibraryCommands::saveConvertsAndReportsWhatHappened()
{
    const QString in = m_dir.filePath("in.zds");
    // No BOM, so the file is read in the legacy single-byte encoding; the header holds one
    // non-ASCII byte.
    QVERIFY(writeBytes(in, "[\x80]\r\nFilename=\"e\"\r\n[b]\r\nFilename=\"f\"\r\n"));
    const QString utf8 = m_dir.filePath("out-utf8.vdl");
    QCOMPARE(runCli({"save", in, utf8}).exitCode, 0);
    // The UTF-8 output begins with a BOM and lists "[b]" first, and the non-ASCII header becomes a
    // three-byte UTF-8 sequence.
    QVERIFY(readBytes(utf8).startsWith("\xEF\xBB\xBF[b]\r\n"));
    QVERIFY(readBytes(utf8).contains("[\xE2\x82\xAC]\r\n"));

    const QString ansi = m_dir.filePath("out-ansi.vdl");
    QCOMPARE(runCli({"save", in, ansi, "--ansi"}).exitCode, 0);
    // With --ansi there is no BOM, and the header keeps its original single byte.
    QVERIFY(readBytes(ansi).startsWith("[b]\r\n"));
    QVERIFY(readBytes(ansi).contains("[\x80]\r\n"));

    const QString single = m_dir.filePath("single.zds");
    QVERIFY(writeBytes(single, "[a]\r\nFilename=\"e\"\r\n"));
    const QString untouched = m_dir.filePath("untouched.vdl");
    QVERIFY(writeBytes(untouched, "before"));
    // A single-entry input ends with code 3, and the target keeps its old bytes.
    QCOMPARE(runCli({"save", single, untouched}).exitCode, 3);
    QCOMPARE(readBytes(untouched), QByteArray("before"));

    // The target path lies below a regular file, so the write fails with code 1 and an error that
    // names the file.
    const Run blocked = runCli({"save", in, utf8 + "/below-a-file.vdl"});
    QCOMPARE(blocked.exitCode, 1);
    QVERIFY2(blocked.err.contains("below-a-file.vdl"), blocked.err);
}

void TestLibraryCommands::importDatPrintsRecordsInFileOrder()
{
    // A slot is 129 bytes: a length byte, then the text, then zero padding.
    auto slot = [](const QByteArray &text) {
        QByteArray bytes(129, '\0');
        bytes[0] = char(text.size());
        bytes.replace(1, text.size(), text);
        return bytes;
    };
    auto record = [&](const QByteArray &word, const QByteArray &file) {
        // A record is six slots, 774 bytes in all; only the first two hold the word and the file.
        return slot(word) + slot(file) + slot("") + slot("") + slot("") + slot("");
    };
    const QString path = m_dir.filePath("Pallimor.dat");
    // The trailing "partial" is shorter than a record and produces no entry.
    QVERIFY(writeBytes(path, record("zz", "1") + record("aa", "2") + "partial"));
    const Run run = runCli({"import-dat", path});
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> entries = jsonLines(run.out);
    QCOMPARE(entries.size(), 2);
    // Entries come out in file order ("zz" before "aa"), not sorted, and StartMode is 1 when the
    // record gives none.
    QCOMPARE(entries[0].value("MagicWord").toString(), QString("zz"));
    QCOMPARE(entries[1].value("ExeName").toString(), QString("2"));
    QCOMPARE(entries[1].value("StartMode").toInt(), 1);
}

void TestLibraryCommands::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no subcommand") << QStringList{};
    QTest::newRow("unknown subcommand") << QStringList{"list"};
    QTest::newRow("dump without a file") << QStringList{"dump"};
    QTest::newRow("dump with an unknown option") << QStringList{"dump", "f", "--ansi"};
    QTest::newRow("save with one file") << QStringList{"save", "in"};
    QTest::newRow("import-dat with two files") << QStringList{"import-dat", "a", "b"};
}

void TestLibraryCommands::usageErrors()
{
    QFETCH(QStringList, args);
    const Run run = runCli(args);
    // Every usage error exits with 2, prints nothing on standard output and mentions "usage" on
    // standard error.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains("usage"));
}

QTEST_GUILESS_MAIN(TestLibraryCommands)
#include "tst_librarycommands.moc"
