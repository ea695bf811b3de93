/*
 * Checks how TMagicWordList loads and saves its library format through LoadFromFile, LoadFromData
 * and SaveToFile. Loading follows the INI rules: each section is a word, a non-blank Filename is
 * required, ",N_@@DUPE" suffixes are undone, names are lower-cased, and same-named entries with
 * equal GUIDs collapse into the later one. Load failures go to FakeUserNotifier with a fixed
 * prefix and keep the entries already read. Saving writes an exact CR LF layout with a UTF-8 mark
 * or in Windows-1252, skips lists of fewer than two entries, and throws LibraryWriteError while
 * leaving the old file whole. describe flattens each entry to one line so rows compare whole
 * entries.
 */
#include "library/LibraryFile.h"
#include "library/LibraryWriteError.h"
#include "library/TMagicWordList.h"
#include "support/FakeUserNotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// name|exe|path|params|notes|guid|mode|flags|count, flags as A(dmin) Y (an)Y R(edir) or -.
QString describe(const TMagicWord &entry)
{
    const QString flags = QString(entry.RunAsAdmin ? u'A' : u'-') + (entry.RunAsAny ? u'Y' : u'-') +
                          (entry.Disable32BitRedir ? u'R' : u'-');
    return QStringList{entry.MagicWord, entry.ExeName, entry.Path, entry.Params, entry.Notes, entry.GUID,
                       QString::number(entry.StartMode), flags, QString::number(entry.UseCount)}
        .join(u'|');
}

QStringList describe(const TMagicWordList &list)
{
    QStringList result;
    for (const TMagicWord &entry : list)
        result.append(describe(entry));
    return result;
}

// Only name, GUID and file are set; the rows show the other fields keep start mode 1, flags off
// and a count of 0.
TMagicWord word(const QString &name, const QString &guid, const QString &exe = QStringLiteral("exe"))
{
    TMagicWord entry;
    entry.MagicWord = name;
    entry.GUID = guid;
    entry.ExeName = exe;
    return entry;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A marker instead of an empty array, so an unreadable file cannot pass for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every load failure message starts with this text, and rows append the specific error.
const QString kFailurePrefix = QStringLiteral("Vornadel Bug Found. Please report to bugs@vornadel.org\r\r");

}  // namespace

class TestLibraryFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readsByTheRules_data();
    void readsByTheRules();
    void decodesByMark_data();
    void decodesByMark();
    void missingOrEmptyFile_data();
    void missingOrEmptyFile();
    void loadingAppendsAndSorts();
    void loadFailureIsShownAndKeepsEntries_data();
    void loadFailureIsShownAndKeepsEntries();
    void notARegularFileIsAFailureWithoutBlocking();
    void writesTheExactFormat();
    void fewerThanTwoEntriesAreNotSaved();
    void duplicateSuffixRoundTrip();
    void sameGuidDuplicatesReadBackAsOne();
    void namesDifferingOnlyInCaseSurviveARoundTrip();
    void blankNamesAreNotSaved();
    void lineBreaksCannotForgeSections();
    void encodingsRoundTrip();
    void hostileInputStaysBounded_data();
    void hostileInputStaysBounded();
    void writeIntoMissingFolderThrows();
    void failedWriteLeavesTheOldFileWhole();

private:
    // Shared by all test functions, so files from earlier rows can still be there; init checks the
    // folder before each one.
    QTemporaryDir m_dir;
};

void TestLibraryFile::init()
{
    QVERIFY(m_dir.isValid());
}

void TestLibraryFile::readsByTheRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("every field with its key")
        << "[Ed]\nFilename=\"/bin/ed\"\nPath=\"/tmp\"\nParams=\"-p\"\nNotes=\"n\"\nGUID={G}\nStartMode=3\n"
           "UseRunAs=-1\nRunAsAny=-1\nDisable32BitRedir=-1\nUseCount=4"
        << QStringList{"ed|/bin/ed|/tmp|-p|n|{G}|3|AYR|4"};
    QTest::newRow("missing keys give the defaults")
        << "[a]\nFilename=x" << QStringList{"a|x|||||1|---|0"};
    QTest::newRow("keys compare ignoring case")
        << "[a]\nFILENAME=x\nstartmode=7\nuserunas=1" << QStringList{"a|x|||||7|A--|0"};
    // The suffix matches in any case, and what stays before the comma is lower-cased to "foo".
    QTest::newRow("a suffixed section reads as its lower-cased word")
        << "[Foo,7_@@DUPE]\nFilename=x" << QStringList{"foo|x|||||1|---|0"};
    QTest::newRow("only the last comma starts the suffix")
        << "[a,b,2_@@dupe]\nFilename=x" << QStringList{"a,b|x|||||1|---|0"};
    // With no comma before the suffix, the name comes out empty, yet the entry is kept.
    QTest::newRow("a suffix without a comma leaves an empty name")
        << "[foo_@@dupe]\nFilename=x" << QStringList{"|x|||||1|---|0"};
    // Two quotes alone are not unquoted, so the value is not empty and the entry stays.
    QTest::newRow("a Filename of two quotes stays two quotes")
        << "[a]\nFilename=\"\"" << QStringList{"a|\"\"|||||1|---|0"};
    QTest::newRow("a section without Filename is discarded") << "[a]\nPath=x\n[b]\nFilename=y"
                                                               << QStringList{"b|y|||||1|---|0"};
    QTest::newRow("an empty Filename is discarded") << "[a]\nFilename=" << QStringList{};
    // The quotes come off and leave only blanks, which count as no Filename.
    QTest::newRow("a Filename of quoted blanks is discarded") << "[a]\nFilename=\"  \"" << QStringList{};
    // The bare Filename line hides the earlier value, so the section has no Filename.
    QTest::newRow("a Filename line without equals is discarded") << "[a]\nFilename=x\nFilename"
                                                                 << QStringList{};
    QTest::newRow("Notes in two pairs of quotes keep one")
        << "[a]\nFilename=x\nNotes=\"\"hi\"\"" << QStringList{"a|x|||\"hi\"||1|---|0"};
    QTest::newRow("Path keeps the blanks inside its quotes")
        << "[a]\nFilename=x\nPath=   \" my dir \"   " << QStringList{"a|x| my dir ||||1|---|0"};
    QTest::newRow("flags read 1, -1 and 0x1 as true")
        << "[a]\nFilename=x\nUseRunAs=1\nRunAsAny=0x1\nDisable32BitRedir=-1"
        << QStringList{"a|x|||||1|AYR|0"};
    // "yes" is not a number, so UseRunAs stays false; StartMode and UseCount fall back to 1 and 0.
    QTest::newRow("yes is not true and abc is no StartMode")
        << "[a]\nFilename=x\nUseRunAs=yes\nStartMode=abc\nUseCount=many" << QStringList{"a|x|||||1|---|0"};
    // The stored value is a quote, 68 nines and a quote, 70 characters; the first 64 are the
    // opening quote and 63 nines, and nothing is unquoted.
    QTest::newRow("a GUID is cut to 64 characters and not unquoted")
        << "[a]\nFilename=x\nGUID=\"" + QString(68, u'9') + "\""
        << QStringList{"a|x||||\"" + QString(63, u'9') + "|1|---|0"};
    QTest::newRow("an empty header gives an empty name") << "[]\nFilename=x" << QStringList{"|x|||||1|---|0"};
    // [a] and [A] merge into one section: Filename "second" wins and Path p from the first part
    // survives.
    QTest::newRow("sections a and A merge and the second's values win")
        << "[a]\nFilename=first\nPath=p\n[b]\nFilename=y\n[A]\nFilename=second"
        << QStringList{"a|second|p||||1|---|0", "b|y|||||1|---|0"};
    QTest::newRow("blank lines, comments and lines before the first section are ignored")
        << "Filename=z\n[a]\n\n;Filename=c\nFilename=x\n  \n" << QStringList{"a|x|||||1|---|0"};
    QTest::newRow("names are lower-cased by full Unicode rules")
        << QStringLiteral("[\u00C4RGER]\nFilename=x") << QStringList{QStringLiteral("\u00E4rger|x|||||1|---|0")};
}

void TestLibraryFile::readsByTheRules()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    const QString path = m_dir.filePath("rules.zds");
    QVERIFY(writeBytes(path, text.toUtf8()));
    TMagicWordList list;
    FakeUserNotifier notifier;
    // Every row must load without failure and without any message.
    QVERIFY(list.LoadFromFile(path, false, &notifier));
    QCOMPARE(describe(list), expected);
    QCOMPARE(notifier.messages, QStringList());
}

void TestLibraryFile::decodesByMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");

    // The header holds the euro sign as UTF-8 bytes, expected back as U+20AC with or without a
    // mark.
    const QByteArray body = "[\xE2\x82\xAC]\r\nFilename=x";
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + body << QStringLiteral("\u20AC");
    QTest::newRow("valid UTF-8 without a mark") << body << QStringLiteral("\u20AC");
    QTest::newRow("Windows-1252 without a mark")
        << QByteArray("[\x80\xFC]\r\nFilename=x") << QStringLiteral("\u20AC\u00FC");
    const QString utf16Text = QStringLiteral("[\u20AC]\r\nFilename=x");
    QByteArray littleEndian("\xFF\xFE");
    QByteArray bigEndian("\xFE\xFF");
    // Builds the text in both UTF-16 byte orders, each after its own mark.
    for (QChar ch : utf16Text) {
        littleEndian += char(ch.unicode() & 0xFF);
        littleEndian += char(ch.unicode() >> 8);
        bigEndian += char(ch.unicode() >> 8);
        bigEndian += char(ch.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16 little-endian") << littleEndian << QStringLiteral("\u20AC");
    QTest::newRow("UTF-16 big-endian") << bigEndian << QStringLiteral("\u20AC");
}

void TestLibraryFile::decodesByMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    TMagicWordList list;
    QVERIFY(list.LoadFromData(bytes, false, nullptr));
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list[0].MagicWord, name);
}

void TestLibraryFile::missingOrEmptyFile_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("isLibrary");
    QTest::addColumn<QStringList>("expected");

    // The GUID is random, so the test checks its length of 38 and replaces it with "*".
    const QStringList shutdown{"shutdown|@shutdown@|||Shutdown Windows|*|5|---|0"};
    QTest::newRow("a missing library gets the shutdown entry") << false << true << shutdown;
    QTest::newRow("an empty library gets the shutdown entry") << true << true << shutdown;
    QTest::newRow("a missing exchange file gives nothing") << false << false << QStringList{};
    QTest::newRow("an empty exchange file gives nothing") << true << false << QStringList{};
}

void TestLibraryFile::missingOrEmptyFile()
{
    QFETCH(bool, fileExists);
    QFETCH(bool, isLibrary);
    QFETCH(QStringList, expected);

    const QString path = m_dir.filePath("Vornadel.vdl");
    // Removes any file left by an earlier row, so a row expecting no file really has none.
    QFile::remove(path);
    if (fileExists)
        QVERIFY(writeBytes(path, QByteArray()));
    TMagicWordList list;
    FakeUserNotifier notifier;
    QVERIFY(list.LoadFromFile(path, isLibrary, &notifier));
    QStringList described = describe(list);
    for (QString &line : described) {
        QStringList fields = line.split(u'|');
        QCOMPARE(fields[5].size(), 38);
        fields[5] = "*";
        line = fields.join(u'|');
    }
    QCOMPARE(described, expected);
    QCOMPARE(notifier.messages, QStringList());
}

void TestLibraryFile::loadingAppendsAndSorts()
{
    TMagicWordList list;
    list.Add(word("m", "{1}"));
    list.Add(word("z", "{2}"));
    // The data adds B and a, and z with the existing GUID {2}, which replaces z's Filename; the
    // result is sorted and B is lower-cased.
    QVERIFY(list.LoadFromData("[B]\nFilename=x\nGUID={3}\n[a]\nFilename=y\nGUID={4}\n"
                              "[z]\nFilename=replaced\nGUID={2}",
                              true, nullptr));
    QCOMPARE(describe(list), QStringList({"a|y||||{4}|1|---|0", "b|x||||{3}|1|---|0",
                                          "m|exe||||{1}|1|---|0", "z|replaced||||{2}|1|---|0"}));
}

void TestLibraryFile::loadFailureIsShownAndKeepsEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("expected");

    // Each ASCII byte followed by a zero byte is little-endian UTF-16; the trailing 'z' leaves an
    // odd byte count.
    QByteArray oddUtf16("\xFF\xFE");
    for (char ch : QByteArray("[a]\nFilename=x\n"))
        oddUtf16 += QByteArray(1, ch) + '\0';
    oddUtf16 += 'z';
    QTest::newRow("odd UTF-16 is reported, the entries before stay")
        << oddUtf16
        << "The file is not valid UTF-16 text."
        << QStringList{"a|x|||||1|---|0", "kept|exe||||{k}|1|---|0"};
    QTest::newRow("invalid UTF-8 after a mark is reported, the rest is read")
        << QByteArray("\xEF\xBB\xBF[a\xFF]\nFilename=x") << "The file is not valid UTF-8 text."
        << QStringList{QStringLiteral("a\uFFFD|x|||||1|---|0"), "kept|exe||||{k}|1|---|0"};
}

void TestLibraryFile::loadFailureIsShownAndKeepsEntries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(QStringList, expected);

    const QString path = m_dir.filePath("broken.vdl");
    QVERIFY(writeBytes(path, bytes));
    TMagicWordList list;
    list.Add(word("kept", "{k}"));
    FakeUserNotifier notifier;
    QVERIFY(!list.LoadFromFile(path, true, &notifier));
    QCOMPARE(notifier.messages, QStringList{kFailurePrefix + error});
    QCOMPARE(describe(list), expected);

    TMagicWordList withoutNotifier;
    // The return value reports the failure even with no notifier to tell.
    QVERIFY(!withoutNotifier.LoadFromFile(path, false, nullptr));
}

void TestLibraryFile::notARegularFileIsAFailureWithoutBlocking()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.vdl");
    // A named pipe would make a plain open for reading wait for a writer, so rejecting it by file
    // type keeps the load from hanging.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {dir.path(), fifo}) {
        TMagicWordList list;
        FakeUserNotifier notifier;
        QVERIFY(!list.LoadFromFile(path, true, &notifier));
        QCOMPARE(notifier.messages, QStringList{kFailurePrefix + "\"" + path + "\" is not a regular file."});
        // The library still gets its default entry.
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list[0].ExeName, QString("@shutdown@"));
    }
}

void TestLibraryFile::writesTheExactFormat()
{
    TMagicWord full = word("Ed", "{A}", "/bin/ed");
    full.Path = "/tmp";
    full.Params = "-p";
    full.Notes = "\"hi\"";
    // StartMode -3 is written as is; bare's UseCount -1 produces no UseCount line and reads back
    // as 0.
    full.StartMode = -3;
    full.RunAsAdmin = full.RunAsAny = full.Disable32BitRedir = true;
    full.UseCount = 12;
    TMagicWord bare = word("x", "", "");
    bare.UseCount = -1;
    TMagicWordList list;
    list.Add(full);
    list.Add(bare);

    const QString path = m_dir.filePath("format.vdl");
    QVERIFY(list.SaveToFile(path, true));
    QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF"
                                         "[Ed]\r\nFilename=\"/bin/ed\"\r\nPath=\"/tmp\"\r\nParams=\"-p\"\r\n"
                                         "Notes=\"\"hi\"\"\r\nGUID={A}\r\nStartMode=-3\r\nUseRunAs=-1\r\n"
                                         "RunAsAny=-1\r\nDisable32BitRedir=-1\r\nUseCount=12\r\n"
                                         "[x]\r\nFilename=\"\"\r\nGUID=\r\nStartMode=1\r\n"));

    TMagicWordList reread;
    QVERIFY(reread.LoadFromFile(path, false, nullptr));
    // An empty Filename comes back as two quotes, as a hand-written one does.
    full.MagicWord = "ed";
    bare.ExeName = "\"\"";
    bare.UseCount = 0;
    QCOMPARE(reread.snapshot(), TMagicWordSnapshot({full, bare}));
}

void TestLibraryFile::fewerThanTwoEntriesAreNotSaved()
{
    const QString path = m_dir.filePath("one.vdl");
    // Preset bytes show that a refused save leaves the file alone.
    QVERIFY(writeBytes(path, "earlier"));
    TMagicWordList list;
    QVERIFY(!list.SaveToFile(path, true));
    list.Add(word("a", "{1}"));
    QVERIFY(!list.SaveToFile(path, true));
    QCOMPARE(readBytes(path), QByteArray("earlier"));
    list.Add(word("b", "{2}"));
    QVERIFY(list.SaveToFile(path, true));
    TMagicWordList reread;
    QVERIFY(reread.LoadFromFile(path, false, nullptr));
    QCOMPARE(reread.Count(), 2);
}

void TestLibraryFile::duplicateSuffixRoundTrip()
{
    TMagicWordList list;
    for (const char *guid : {"{1}", "{2}", "{3}"})
        list.Add(word("x", guid));
    for (const char *guid : {"{4}", "{5}"})
        list.Add(word("y", guid));
    const QString path = m_dir.filePath("dupes.vdl");
    QVERIFY(list.SaveToFile(path, true));

    const QString text = QString::fromUtf8(readBytes(path));
    QStringList headers;
    for (const QString &line : text.split("\r\n")) {
        if (line.startsWith(u'['))
            headers.append(line);
    }
    // The first entry of each name keeps a plain header, and later ones get a counter that runs
    // across the file: x,1 and x,2, then y,3.
    QCOMPARE(headers, QStringList({"[x]", "[x,1_@@DUPE]", "[x,2_@@DUPE]", "[y]", "[y,3_@@DUPE]"}));

    TMagicWordList reread;
    QVERIFY(reread.LoadFromFile(path, false, nullptr));
    QCOMPARE(describe(reread), describe(list));
}

void TestLibraryFile::sameGuidDuplicatesReadBackAsOne()
{
    TMagicWordList list;
    list.LoadFromData("[x]\nFilename=first\nGUID={1}\n[x,1_@@DUPE]\nFilename=second\nGUID={1}\n"
                      "[y]\nFilename=third\n[y,2_@@DUPE]\nFilename=fourth",
                      false, nullptr);
    // The x pair shares GUID {1} and the y pair has no GUID, so each pair reads back as its later
    // section.
    QCOMPARE(describe(list), QStringList({"x|second||||{1}|1|---|0", "y|fourth|||||1|---|0"}));
}

void TestLibraryFile::namesDifferingOnlyInCaseSurviveARoundTrip()
{
    // The reader merges sections whose names differ only in case or in
    // surrounding blanks, so the writer must not give two entries such names.
    TMagicWordList list;
    list.Add(word("Foo", "{1}", "first"));
    list.Add(word("foo", "{2}", "second"));
    list.Add(word("bar", "{3}", "third"));
    list.Add(word(" bar", "{4}", "fourth"));
    const QString path = m_dir.filePath("case.vdl");
    QVERIFY(list.SaveToFile(path, true));
    TMagicWordList reread;
    QVERIFY(reread.LoadFromFile(path, false, nullptr));
    // The reread list is sorted, " bar" loses its blank, and all four entries stay separate.
    QCOMPARE(describe(reread), QStringList({"bar|third||||{3}|1|---|0", "bar|fourth||||{4}|1|---|0",
                                            "foo|first||||{1}|1|---|0", "foo|second||||{2}|1|---|0"}));
}

void TestLibraryFile::blankNamesAreNotSaved()
{
    TMagicWordList list;
    // The empty header loads as an entry with an empty name, giving 2 entries.
    list.LoadFromData("[]\nFilename=x\n[a]\nFilename=y", false, nullptr);
    QCOMPARE(list.Count(), 2);
    list.Add(word(" \t", "{b}"));
    const QString path = m_dir.filePath("blank.vdl");
    QVERIFY(list.SaveToFile(path, true));
    TMagicWordList reread;
    QVERIFY(reread.LoadFromFile(path, false, nullptr));
    // Neither the empty name nor the blank " \t" name is written, so only a survives.
    QCOMPARE(describe(reread), QStringList({"a|y|||||1|---|0"}));
}

void TestLibraryFile::lineBreaksCannotForgeSections()
{
    TMagicWordList list;
    // Each CR and LF in the Filename becomes a space, giving the two spaces in the expected value,
    // and "b\nc" becomes "b c".
    list.Add(word("a", "{1}", "x\r\n[evil]\r\nFilename=\"/bin/sh"));
    list.Add(word("b\nc", "{2}"));
    const QString path = m_dir.filePath("breaks.vdl");
    QVERIFY(list.SaveToFile(path, true));
    TMagicWordList reread;
    QVERIFY(reread.LoadFromFile(path, false, nullptr));
    QCOMPARE(describe(reread), QStringList({"a|x  [evil]  Filename=\"/bin/sh||||{1}|1|---|0",
                                            "b c|exe||||{2}|1|---|0"}));
}

void TestLibraryFile::encodingsRoundTrip()
{
    const QString name = QStringLiteral("\u20AC\u00FC\u4E2D\U0001F600");
    TMagicWordList list;
    list.Add(word(name, "{1}"));
    list.Add(word("plain", "{2}"));
    // Sorted first, so the comparisons below meet the order the reread lists come back in.
    list.Sort();

    const QString utf8Path = m_dir.filePath("utf8.vdl");
    QVERIFY(list.SaveToFile(utf8Path, true));
    QVERIFY(readBytes(utf8Path).startsWith("\xEF\xBB\xBF["));
    TMagicWordList utf8;
    QVERIFY(utf8.LoadFromFile(utf8Path, false, nullptr));
    QCOMPARE(utf8.snapshot(), list.snapshot());

    const QString ansiPath = m_dir.filePath("ansi.vdl");
    QVERIFY(list.SaveToFile(ansiPath, false));
    // Without a mark, [plain] is first; the euro and ü become single bytes, and characters the
    // code page cannot hold each become "?".
    QVERIFY(readBytes(ansiPath).startsWith("[plain]\r\n"));
    QVERIFY(readBytes(ansiPath).contains("\r\n[\x80\xFC??]\r\n"));
    TMagicWordList ansi;
    QVERIFY(ansi.LoadFromFile(ansiPath, false, nullptr));
    QCOMPARE(ansi[1].MagicWord, QStringLiteral("\u20AC\u00FC??"));
}

void TestLibraryFile::hostileInputStaysBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");

    QByteArray longLine = "[a]\nFilename=x\nNotes=";
    // A single 50 MB Notes line still loads into one entry.
    longLine += QByteArray(50 * 1024 * 1024, 'n');
    QTest::newRow("a 50 MB line") << longLine << 1;

    QByteArray garbage(1024 * 1024, '\0');
    // Fixed seed, so every run gets the same bytes; -1 below means the count is not checked.
    quint32 state = 12345;
    for (char &byte : garbage) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    QTest::newRow("binary garbage") << garbage << -1;

    // Every word twice with the same GUID, the copies far apart: a duplicate
    // search walking the list for each copy would be quadratic.
    const int words = 20000;
    // The first pass writes w0 to w19999 and the second writes them again with a suffix and the
    // same GUID, so 20000 entries remain.
    QByteArray interleaved;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < words; ++i) {
            interleaved += "[w" + QByteArray::number(i) + (pass ? ",1_@@DUPE" : "") + "]\nFilename=x\nGUID={" +
                           QByteArray::number(i) + "}\n";
        }
    }
    QTest::newRow("twenty thousand far-apart duplicates") << interleaved << words;

    QByteArray sameName;
    for (int i = 0; i < 10000; ++i)
        sameName += "[same]\nFilename=" + QByteArray::number(i) + "\nGUID={" + QByteArray::number(i) + "}\n";
    // The sections share a name, so the INI rules merge them into one, and one entry with the last
    // values remains.
    QTest::newRow("ten thousand sections with one name") << sameName << 1;
}

void TestLibraryFile::hostileInputStaysBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    TMagicWordList list;
    list.LoadFromData(bytes, false, nullptr);
    if (entries >= 0)
        QCOMPARE(list.Count(), entries);
    // Whatever loads, no entry may lack a Filename.
    for (const TMagicWord &entry : list)
        QVERIFY(!entry.ExeName.trimmed().isEmpty());
}

void TestLibraryFile::writeIntoMissingFolderThrows()
{
    const QString parentIsFile = m_dir.filePath("file");
    QVERIFY(writeBytes(parentIsFile, "x"));
    TMagicWordList list;
    list.Add(word("a", "{1}"));
    list.Add(word("b", "{2}"));
    try {
        // The target's parent is a plain file, so the folder cannot exist; the error must name the
        // full path and leave that file as it was.
        list.SaveToFile(parentIsFile + "/Vornadel.vdl", true);
        QFAIL("no error raised");
    } catch (const LibraryWriteError &error) {
        QVERIFY2(error.message().contains(parentIsFile + "/Vornadel.vdl"), qPrintable(error.message()));
    }
    QCOMPARE(readBytes(parentIsFile), QByteArray("x"));
}

void TestLibraryFile::failedWriteLeavesTheOldFileWhole()
{
    // A file-size limit makes the write fail part-way, as a full disk would,
    // also for a user whom permissions do not stop.
    QTemporaryDir dir;
    const QString path = dir.filePath("Vornadel.vdl");
    const QByteArray old = "[old]\r\nFilename=\"x\"\r\n";
    QVERIFY(writeBytes(path, old));
    TMagicWordList list;
    for (int i = 0; i < 200; ++i)
        list.Add(word(QString::number(i), NewGUIDString()));

    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of the signal
    // ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // 4096 bytes is less than the 200 entries need, so the save stops part-way.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        list.SaveToFile(path, true);
    } catch (const LibraryWriteError &) {
        raised = true;
    }
    // Restored before the checks, since a failing QVERIFY returns at once and would leave the
    // limit and handler in place for later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(raised);
    QCOMPARE(readBytes(path), old);
    // Only the target remains in the folder, with its old bytes: nothing else is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vornadel.vdl"});
}

QTEST_GUILESS_MAIN(TestLibraryFile)
#include "tst_libraryfile.moc"
