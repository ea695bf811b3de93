/*
 * Tests TMagicWordList, whose Add removes one earlier entry with the same GUID and MagicWord, if
 * any, and appends the new entry. plainAdd restates that rule as a backward walk over a plain
 * QList and serves as the reference. The randomized tests apply Add, SetMagicWord, Delete,
 * in-place edits and RemoveDuplicateMagicWords to both the list and the reference, then compare
 * snapshot() after every step, so the index behind Add must stay in step with every kind of
 * change. Other cases cover AddAll, AddClone, locale-aware Sort, out_of_range on bad indices,
 * Exists and snapshot copies.
 */
#include "library/TMagicWordList.h"

#include <QRandomGenerator>
#include <QTest>
#include <stdexcept>

namespace {

// "name/guid" or "name/guid/exe"
TMagicWord entry(const QString &description)
{
    // QStringList::value returns an empty string for a missing field, so "a" alone gets an empty
    // GUID, and ExeName falls back to "exe" so descriptions need only name and GUID.
    const QStringList parts = description.split(u'/');
    TMagicWord result;
    result.MagicWord = parts.value(0);
    result.GUID = parts.value(1);
    result.ExeName = parts.value(2, QStringLiteral("exe"));
    return result;
}

QStringList describe(const TMagicWordList &list)
{
    QStringList result;
    for (const TMagicWord &item : list)
        result.append(item.MagicWord + u'/' + item.GUID + u'/' + item.ExeName);
    return result;
}

// The duplicate rule as written, without any index: the reference the list
// must agree with.
void plainAdd(QList<TMagicWord> &items, const TMagicWord &value)
{
    // Walks from the end and removes only the last equal entry; earlier equal pairs, which
    // SetMagicWord or in-place edits can create, stay in the list.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].GUID == value.GUID && items[i].MagicWord == value.MagicWord) {
            items.removeAt(i);
            break;
        }
    }
    items.append(value);
}

TMagicWord randomEntry(QRandomGenerator &random, int serial)
{
    // Few names and GUIDs, so that duplicates are frequent.
    TMagicWord result;
    // Four names times three GUIDs give twelve pairs, so most of the 3000 adds hit a duplicate;
    // the serial in ExeName shows which add an entry came from.
    result.MagicWord = QString(QChar(u'a' + random.bounded(4)));
    result.GUID = QString::number(random.bounded(3));
    result.ExeName = QString::number(serial);
    return result;
}

}  // namespace

class TestTMagicWordList : public QObject {
    Q_OBJECT
private slots:
    void duplicateRule_data();
    void duplicateRule();
    void duplicateRuleAgreesWithThePlainWalkAfterEdits();
    void addAllAgreesWithAddingOneByOne();
    void addCloneKeepsOnlyTextsStartModeAndGuid();
    void sortIgnoresCaseByLocale_data();
    void sortIgnoresCaseByLocale();
    void indexOutsideTheListThrows();
    void existsUsesTheMatchingRule();
    void snapshotIsUntouchedByLaterChanges();
};

void TestTMagicWordList::duplicateRule_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("same GUID and name replaces the entry and moves it to the end")
        << QStringList{"a/1/old", "b/2", "a/1/new"} << QStringList{"b/2/exe", "a/1/new"};
    QTest::newRow("same GUID with another name adds a second entry")
        << QStringList{"a/1", "b/1"} << QStringList{"a/1/exe", "b/1/exe"};
    QTest::newRow("same name with another GUID adds a second entry")
        << QStringList{"a/1", "a/2"} << QStringList{"a/1/exe", "a/2/exe"};
    QTest::newRow("names compare with letter case")
        << QStringList{"a/1", "A/1"} << QStringList{"a/1/exe", "A/1/exe"};
    QTest::newRow("entries without a GUID count as the same GUID")
        << QStringList{"a//x", "a//y"} << QStringList{"a//y"};
}

void TestTMagicWordList::duplicateRule()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);

    TMagicWordList oneByOne;
    for (const QString &description : added) {
        const int index = oneByOne.Add(entry(description));
        // The entry is appended even when an older one was removed, so the returned index is
        // always the last position.
        QCOMPARE(index, oneByOne.Count() - 1);
    }
    QCOMPARE(describe(oneByOne), expected);

    TMagicWordList together;
    QList<TMagicWord> entries;
    for (const QString &description : added)
        entries.append(entry(description));
    // AddAll must also handle duplicates inside the batch itself, as in the first row, where
    // "a/1/new" replaces "a/1/old" from the same batch.
    together.AddAll(entries);
    QCOMPARE(describe(together), expected);
}

void TestTMagicWordList::duplicateRuleAgreesWithThePlainWalkAfterEdits()
{
    // A fixed seed makes every run take the same path, so a failure can be repeated.
    QRandomGenerator random(20240611);
    TMagicWordList list;
    QList<TMagicWord> reference;
    for (int step = 0; step < 3000; ++step) {
        const int action = random.bounded(10);
        // The other actions need an index, so an empty reference always adds.
        if (action < 6 || reference.isEmpty()) {
            const TMagicWord value = randomEntry(random, step);
            plainAdd(reference, value);
            list.Add(value);
        } else if (action == 6) {
            const int index = random.bounded(int(reference.size()));
            const TMagicWord value = randomEntry(random, step);
            reference[index] = value;
            list.SetMagicWord(index, value);
        } else if (action == 7) {
            const int index = random.bounded(int(reference.size()));
            reference.removeAt(index);
            list.Delete(index);
        } else if (action == 8) {
            // An edit in place, as the Setup editor makes one.
            const int index = random.bounded(int(reference.size()));
            const QString name = QString(QChar(u'a' + random.bounded(4)));
            reference[index].MagicWord = name;
            // The change goes through the reference GetMagicWord returns rather than through
            // SetMagicWord, yet a later Add must still find this entry under its new name.
            list.GetMagicWord(index).MagicWord = name;
        } else {
            const TMagicWord value = randomEntry(random, step);
            // A plain add that leaves the size unchanged has removed an entry, which is exactly
            // when RemoveDuplicateMagicWords should report true.
            const bool expected = [&] {
                QList<TMagicWord> copy = reference;
                plainAdd(copy, value);
                return copy.size() == reference.size();
            }();
            QCOMPARE(list.RemoveDuplicateMagicWords(value), expected);
            if (expected) {
                // Adding and then dropping the appended value leaves the reference with only the
                // removal, since RemoveDuplicateMagicWords removes without adding.
                plainAdd(reference, value);
                reference.removeLast();
            }
        }
        // Comparing the whole list after each step catches a divergence at the step that causes
        // it.
        QCOMPARE(list.snapshot(), reference);
    }
}

void TestTMagicWordList::addAllAgreesWithAddingOneByOne()
{
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        QList<TMagicWord> reference;
        TMagicWordList list;
        // Start from a list that may already hold equal entries.
        for (int i = 0, n = random.bounded(6); i < n; ++i) {
            const TMagicWord value = randomEntry(random, i);
            reference.append(value);
            list.Add(value);
            if (random.bounded(2))
                list.SetMagicWord(list.Count() - 1, value);
        }
        // The reference is taken from the list because reference.append above skipped the
        // duplicate rule that Add applied.
        reference = list.snapshot();
        QList<TMagicWord> batch;
        for (int i = 0, n = random.bounded(30); i < n; ++i)
            batch.append(randomEntry(random, 100 + i));
        for (const TMagicWord &value : batch)
            plainAdd(reference, value);
        list.AddAll(batch);
        QCOMPARE(list.snapshot(), reference);
        // The index behind Add is right after a batch, too.
        const TMagicWord value = randomEntry(random, 999);
        plainAdd(reference, value);
        list.Add(value);
        QCOMPARE(list.snapshot(), reference);
    }
}

void TestTMagicWordList::addCloneKeepsOnlyTextsStartModeAndGuid()
{
    TMagicWord source = NewMagicWord("w", "exe", "path", "params", "notes", 7);
    source.RunAsAdmin = true;
    source.RunAsAny = true;
    source.Disable32BitRedir = true;
    source.UseCount = 12;

    TMagicWordList list;
    // AddClone returns the new index, here 0 for an empty list.
    QCOMPARE(list.AddClone(source), 0);
    TMagicWord expected = source;
    expected.RunAsAdmin = expected.RunAsAny = expected.Disable32BitRedir = false;
    expected.UseCount = 0;
    // Only the texts, StartMode and GUID survive the clone; the flags and UseCount are reset,
    // while the source keeps its count of 12.
    QCOMPARE(list[0], expected);
    QCOMPARE(source.UseCount, 12);

    // A second clone of the same entry replaces the first.
    list.Add(NewMagicWord("other", "exe", {}, {}, {}, 1));
    // The clone has the same GUID and name as the entry at 0, so it replaces it and moves to the
    // end: index 1, count still 2, "other" now first.
    QCOMPARE(list.AddClone(source), 1);
    QCOMPARE(list.Count(), 2);
    QCOMPARE(list[0].MagicWord, QString("other"));
}

void TestTMagicWordList::sortIgnoresCaseByLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C locale") << "C";
    QTest::newRow("English locale") << "en_US";
    QTest::newRow("German locale") << "de_DE";
}

void TestTMagicWordList::sortIgnoresCaseByLocale()
{
    QFETCH(QString, locale);
    const QLocale previous;
    // Sort reads the default locale, so it is set before the call and restored before the checks
    // can return early.
    QLocale::setDefault(QLocale(locale));
    TMagicWordList list;
    for (const char *name : {"Beta", "alpha", "zeta", "Alpha", "beta,b", "a"})
        list.Add(NewMagicWord(name, "exe", {}, {}, {}, 1));
    list.Sort();
    QLocale::setDefault(previous);

    QStringList names;
    for (const TMagicWord &item : list)
        names.append(item.MagicWord);
    QCOMPARE(names.first(), QString("a"));
    // "alpha" and "Alpha" compare equal when case is ignored, so their order is left open and only
    // the set is checked.
    QCOMPARE(QSet<QString>(names.begin() + 1, names.begin() + 3), QSet<QString>({"alpha", "Alpha"}));
    // Sort compares the whole MagicWord, so "Beta" comes before "beta,b" and takes position 3.
    QCOMPARE(names.at(3), QString("Beta"));
    QCOMPARE(names.last(), QString("zeta"));
}

void TestTMagicWordList::indexOutsideTheListThrows()
{
    TMagicWordList list;
    list.Add(NewMagicWord("a", "exe", {}, {}, {}, 1));
    const TMagicWordList &constList = list;
    // Both the const and the non-const accessors throw, for indices past the end and below zero.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, constList.GetMagicWord(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, constList[-1]);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.GetMagicWord(-1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.SetMagicWord(1, TMagicWord()));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.Delete(5));
    // The failed SetMagicWord and Delete left the list unchanged.
    QCOMPARE(list.Count(), 1);
}

void TestTMagicWordList::existsUsesTheMatchingRule()
{
    TMagicWordList list;
    QVERIFY(!list.Exists("g"));
    list.Add(NewMagicWord("g,goo,google", "exe", {}, {}, {}, 1));
    // Exists applies the same alias rule as MagicWordMatches: any case, whole aliases only.
    QVERIFY(list.Exists("GOO"));
    QVERIFY(!list.Exists("goog"));
}

void TestTMagicWordList::snapshotIsUntouchedByLaterChanges()
{
    TMagicWordList list;
    list.Add(NewMagicWord("a", "exe", {}, {}, {}, 1));
    const TMagicWordSnapshot before = list.snapshot();
    // Editing through the reference after the snapshot must not reach the snapshot's copy.
    list.GetMagicWord(0).MagicWord = "changed";
    list.Add(NewMagicWord("b", "exe", {}, {}, {}, 1));
    QCOMPARE(before.size(), 1);
    QCOMPARE(before.first().MagicWord, QString("a"));
    QCOMPARE(list.Count(), 2);
}

QTEST_GUILESS_MAIN(TestTMagicWordList)
#include "tst_tmagicwordlist.moc"
