/*
 * Checks LegacyDatFile::read on fixed-size binary records and TMagicWordList::ImportLegacyDAT. A
 * record is six slots of kSlotSize bytes: word, file, path, params, an unused fifth slot and
 * notes. Each slot starts with a length byte followed by the text, with 0xEE filling the rest so
 * stray bytes would show in a result. Every entry read gets start mode 1, its own 38-character
 * GUID, cleared flags and a use count of zero.
 */
#include "library/LegacyDatFile.h"
#include "library/TMagicWordList.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The length byte defaults to the text size; passing lengthByte lets a row claim a different
// length, e.g. slot("abcdef", 3) must read back as "abc". left() cuts text that would overrun the
// slot.
QByteArray slot(const QByteArray &text, int lengthByte = -1)
{
    QByteArray bytes(LegacyDatFile::kSlotSize, '\xEE');
    bytes[0] = char(lengthByte < 0 ? text.size() : lengthByte);
    bytes.replace(1, text.size(), text);
    return bytes.left(LegacyDatFile::kSlotSize);
}

QByteArray record(const QByteArray &word, const QByteArray &file, const QByteArray &path = {},
                  const QByteArray &params = {}, const QByteArray &notes = {})
{
    // The fifth slot carries text, but no field is expected to hold it.
    return slot(word) + slot(file) + slot(path) + slot(params) + slot("unused fifth") + slot(notes);
}

}  // namespace

class TestLegacyDatFile : public QObject {
    Q_OBJECT
private slots:
    void readsRecordsInFileOrder();
    void readsTextAsItIs_data();
    void readsTextAsItIs();
    void partialRecordIsNoEntry();
    void importReplacesTheList();
};

void TestLegacyDatFile::readsRecordsInFileOrder()
{
    const QByteArray bytes = record("Zed", "z.exe", "c:\\z", "-a", "last word") + record("alpha", "a.exe") +
                             record("", "");
    // Three records give exactly three times kRecordSize, so a record is these six slots with
    // nothing in between.
    QCOMPARE(bytes.size(), 3 * LegacyDatFile::kRecordSize);
    const QList<TMagicWord> entries = LegacyDatFile::read(bytes);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].MagicWord, QString("Zed"));
    QCOMPARE(entries[0].ExeName, QString("z.exe"));
    QCOMPARE(entries[0].Path, QString("c:\\z"));
    QCOMPARE(entries[0].Params, QString("-a"));
    QCOMPARE(entries[0].Notes, QString("last word"));
    QCOMPARE(entries[1].MagicWord, QString("alpha"));
    QCOMPARE(entries[2].MagicWord, QString());
    // A set of three GUIDs shows that each entry got its own.
    QSet<QString> guids;
    for (const TMagicWord &entry : entries) {
        QCOMPARE(entry.StartMode, 1);
        QCOMPARE(entry.GUID.size(), 38);
        QVERIFY(!entry.RunAsAdmin && !entry.RunAsAny && !entry.Disable32BitRedir && entry.UseCount == 0);
        guids.insert(entry.GUID);
    }
    QCOMPARE(guids.size(), 3);
}

void TestLegacyDatFile::readsTextAsItIs_data()
{
    QTest::addColumn<QByteArray>("slotBytes");
    QTest::addColumn<QString>("expected");

    // The bytes are read as Windows-1252, not Latin-1, which is why 0x80 yields the euro sign.
    QTest::newRow("Windows-1252 bytes") << slot("\x80 \xE9") << QStringLiteral("\u20AC \u00E9");
    QTest::newRow("no trimming, lower-casing or unquoting") << slot(" \"Mixed\" ") << " \"Mixed\" ";
    QTest::newRow("the length byte counts") << slot("abcdef", 3) << "abc";
    // The length byte claims 255, but only the slot's own 128 text bytes are read.
    QTest::newRow("a length above 128 stops at the slot's end")
        << slot(QByteArray(128, 'x'), 255) << QString(128, u'x');
}

void TestLegacyDatFile::readsTextAsItIs()
{
    QFETCH(QByteArray, slotBytes);
    QFETCH(QString, expected);
    QByteArray bytes = record("w", "f");
    // Only the first slot, the word, is replaced, so ExeName must still read "f".
    bytes.replace(0, LegacyDatFile::kSlotSize, slotBytes);
    const QList<TMagicWord> entries = LegacyDatFile::read(bytes);
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].MagicWord, expected);
    QCOMPARE(entries[0].ExeName, QString("f"));
}

void TestLegacyDatFile::partialRecordIsNoEntry()
{
    // The second record has only 500 bytes and yields no entry; a buffer one byte short of a
    // record and an empty one yield none.
    QCOMPARE(LegacyDatFile::read(record("a", "b") + record("c", "d").left(500)).size(), 1);
    QCOMPARE(LegacyDatFile::read(QByteArray(LegacyDatFile::kRecordSize - 1, '\xFF')).size(), 0);
    QCOMPARE(LegacyDatFile::read(QByteArray()).size(), 0);
}

void TestLegacyDatFile::importReplacesTheList()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pallimor.dat");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(record("zz", "1") + record("aa", "2"));
    file.close();

    TMagicWordList list;
    list.Add(NewMagicWord("old", "x", {}, {}, {}, 1));
    // The import drops the earlier "old" entry and keeps file order, zz before aa.
    list.ImportLegacyDAT(path);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list[0].MagicWord, QString("zz"));  // not sorted
    QCOMPARE(list[1].MagicWord, QString("aa"));

    // A missing file and a folder both leave the list empty instead of keeping what was there.
    list.ImportLegacyDAT(dir.filePath("missing.dat"));
    QVERIFY(list.IsEmpty());
    list.Add(NewMagicWord("old", "x", {}, {}, {}, 1));
    list.ImportLegacyDAT(dir.path());
    QVERIFY(list.IsEmpty());
}

QTEST_GUILESS_MAIN(TestLegacyDatFile)
#include "tst_legacydatfile.moc"
