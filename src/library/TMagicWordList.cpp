/*
 * Keeps the user's entries in order together with a per-identity count that lets Add skip its
 * duplicate scan when nothing shares the new entry's identity. The count is either valid and
 * updated by each single change, or invalid after AddAll or a writable GetMagicWord, and then
 * rebuilt in full by the next duplicate check. Loading passes the entries read to AddAll, gives an
 * empty library its default entry and sorts; saving hands the whole list to LibraryFile.
 */
#include "library/TMagicWordList.h"

#include "library/LegacyDatFile.h"
#include "library/LibraryFile.h"
#include "platform/IUserNotifier.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

// Positions of the entries in their new order; ties keep their old order.
template <typename Key, typename Less>
std::vector<qsizetype> sortedOrder(const std::vector<Key> &keys, Less less)
{
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties fall back to the original index, which makes std::sort stable: two entries with equal
    // keys at positions 3 and 7 keep that order.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (less(keys[a], keys[b]))
            return true;
        if (less(keys[b], keys[a]))
            return false;
        return a < b;
    });
    return order;
}

std::vector<qsizetype> orderByMagicWord(const QList<TMagicWord> &items)
{
    const QLocale locale;
    // Qt's sort keys for the C locale ignore the case setting, so plain
    // case-folded text stands in for them there.
    if (locale.language() == QLocale::C) {
        std::vector<QString> keys;
        keys.reserve(items.size());
        for (const TMagicWord &entry : items)
            keys.push_back(entry.MagicWord.toCaseFolded());
        return sortedOrder(keys, [](const QString &a, const QString &b) { return a < b; });
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const TMagicWord &entry : items)
        keys.push_back(collator.sortKey(entry.MagicWord));
    return sortedOrder(keys, [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b) < 0; });
}

}  // namespace

void TMagicWordList::checkIndex(int Index) const
{
    if (Index < 0 || Index >= m_items.size())
        throw std::out_of_range("TMagicWordList index out of range: " + std::to_string(Index));
}

const TMagicWord &TMagicWordList::GetMagicWord(int Index) const
{
    checkIndex(Index);
    return m_items.at(Index);
}

TMagicWord &TMagicWordList::GetMagicWord(int Index)
{
    checkIndex(Index);
    // The caller may change GUID or MagicWord through the reference.
    m_identityCountValid = false;
    m_identityCount.clear();
    return m_items[Index];
}

void TMagicWordList::SetMagicWord(int Index, const TMagicWord &Value)
{
    checkIndex(Index);
    // The old entry's identity is counted out and the new one's counted in before the store; both
    // calls do nothing while the count is invalid.
    countIdentity(m_items.at(Index), -1);
    countIdentity(Value, +1);
    m_items[Index] = Value;
}

bool TMagicWordList::Exists(const QString &sWord) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(),
                       [&sWord](const TMagicWord &entry) { return MagicWordMatches(sWord, entry.MagicWord); });
}

int TMagicWordList::Add(TMagicWord Value)
{
    // Removes at most one earlier entry with the same GUID and MagicWord, so the returned index,
    // Count() - 1, is the new entry's position.
    RemoveDuplicateMagicWords(Value);
    countIdentity(Value, +1);
    m_items.append(std::move(Value));
    return Count() - 1;
}

int TMagicWordList::AddClone(const TMagicWord &Value)
{
    // Rebuilt through NewMagicWord, so flags and UseCount go back to their defaults, then given
    // the source's GUID so that Add's duplicate rule treats it like the source.
    TMagicWord clone = NewMagicWord(Value.MagicWord, Value.ExeName, Value.Path, Value.Params, Value.Notes,
                                    Value.StartMode);
    clone.GUID = Value.GUID;
    return Add(std::move(clone));
}

bool TMagicWordList::RemoveDuplicateMagicWords(const TMagicWord &Value)
{
    ensureIdentityCount();
    // When no entry shares the identity, the scan is skipped.
    if (m_identityCount.value(identityOf(Value)) == 0)
        return false;
    // Scans from the end and removes only the last match, so of two matching entries one stays.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        const TMagicWord &entry = m_items.at(i);
        if (entry.GUID == Value.GUID && entry.MagicWord == Value.MagicWord) {
            countIdentity(entry, -1);
            m_items.removeAt(i);
            return true;
        }
    }
    return false;
}

void TMagicWordList::Delete(int Index)
{
    checkIndex(Index);
    countIdentity(m_items.at(Index), -1);
    m_items.removeAt(Index);
}

void TMagicWordList::Clear()
{
    m_items.clear();
    m_identityCount.clear();
    m_identityCountValid = true;
}

void TMagicWordList::Sort()
{
    if (m_items.size() < 2)
        return;
    const std::vector<qsizetype> order = orderByMagicWord(m_items);
    QList<TMagicWord> sorted;
    sorted.reserve(m_items.size());
    for (qsizetype position : order)
        sorted.append(std::move(m_items[position]));
    m_items = std::move(sorted);
}

void TMagicWordList::ensureIdentityCount()
{
    if (m_identityCountValid)
        return;
    m_identityCount.clear();
    m_identityCount.reserve(m_items.size());
    for (const TMagicWord &entry : std::as_const(m_items))
        ++m_identityCount[identityOf(entry)];
    m_identityCountValid = true;
}

void TMagicWordList::countIdentity(const TMagicWord &entry, int delta)
{
    if (!m_identityCountValid)
        return;
    const Identity identity = identityOf(entry);
    auto found = m_identityCount.find(identity);
    // A missing identity starts at 0, and a count at 0 or below is erased, so value() in
    // RemoveDuplicateMagicWords reads 0 for any identity not present.
    if (found == m_identityCount.end())
        found = m_identityCount.insert(identity, 0);
    *found += delta;
    if (*found <= 0)
        m_identityCount.erase(found);
}

// Equivalent to Add for each entry in turn: each Add removes the last entry
// with the same identity, which is always the newest one still present. So per
// identity the present positions form a stack (linked through previousSame),
// and removed positions are only marked, then dropped in one pass.
void TMagicWordList::AddAll(QList<TMagicWord> Values)
{
    const qsizetype existing = m_items.size();
    const qsizetype total = existing + Values.size();
    // previousSame[p] is the next older present position of p's identity, -1 when none; removed
    // marks the positions the final pass drops.
    std::vector<qsizetype> previousSame(total, -1);
    std::vector<bool> removed(total, false);
    QHash<Identity, qsizetype> newestPosition;
    newestPosition.reserve(total);

    // Pushes the position onto its identity's stack; with popFirst, the
    // newest position still present is removed first, as Add would.
    auto push = [&](const TMagicWord &entry, qsizetype position, bool popFirst) {
        const Identity identity = identityOf(entry);
        auto newest = newestPosition.find(identity);
        if (newest == newestPosition.end()) {
            newestPosition.insert(identity, position);
            return;
        }
        // The popped position's predecessor becomes the newest, possibly -1 once the stack is
        // empty; then nothing is removed, as Add finds no match. Example: existing A at 0, new A,
        // A: the first new A removes 0, the second removes 1, and only 2 stays.
        if (popFirst && *newest >= 0) {
            removed[*newest] = true;
            *newest = previousSame[*newest];
        }
        previousSame[position] = *newest;
        *newest = position;
    };

    // Existing entries only push, so duplicates already in the list stay, as they would before any
    // Add.
    for (qsizetype position = 0; position < existing; ++position)
        push(m_items.at(position), position, false);

    m_items.reserve(total);
    for (TMagicWord &entry : Values) {
        push(entry, m_items.size(), true);
        m_items.append(std::move(entry));
    }

    qsizetype kept = 0;
    for (qsizetype position = 0; position < total; ++position) {
        if (removed[position])
            continue;
        if (kept != position)
            m_items[kept] = std::move(m_items[position]);
        ++kept;
    }
    m_items.resize(kept);
    m_identityCount.clear();
    // Rebuilt lazily by the next duplicate check rather than kept in step through this bulk
    // change.
    m_identityCountValid = false;
}

bool TMagicWordList::finishLoad(QList<TMagicWord> entries, bool ok, const QString &errorMessage,
                                bool bIsLibrary, IUserNotifier *notifier)
{
    // Entries go in first, the message is shown even when entries were read, a library left empty
    // gets the default entry, and sorting comes last so the default is placed like any other.
    AddAll(std::move(entries));
    if (!ok && notifier)
        notifier->showMessage(LibraryFile::loadFailureMessage(errorMessage));
    if (bIsLibrary && IsEmpty())
        Add(LibraryFile::defaultLibraryEntry());
    Sort();
    return ok;
}

bool TMagicWordList::LoadFromFile(const QString &Filename, bool bIsLibrary, IUserNotifier *notifier)
{
    LibraryFile::ReadResult result = LibraryFile::readFile(Filename);
    return finishLoad(std::move(result.entries), result.ok, result.errorMessage, bIsLibrary, notifier);
}

bool TMagicWordList::LoadFromData(const QByteArray &bytes, bool bIsLibrary, IUserNotifier *notifier)
{
    LibraryFile::ReadResult result = LibraryFile::readBytes(bytes);
    return finishLoad(std::move(result.entries), result.ok, result.errorMessage, bIsLibrary, notifier);
}

bool TMagicWordList::SaveToFile(const QString &Filename, bool bUTF8) const
{
    // With fewer than two entries nothing is written and false is returned; a write failure throws
    // LibraryWriteError from writeFile.
    if (m_items.size() < 2)
        return false;
    LibraryFile::writeFile(Filename, LibraryFile::encode(m_items, bUTF8));
    return true;
}

void TMagicWordList::ImportLegacyDAT(const QString &Filename)
{
    // The list is cleared first; a missing or unreadable file leaves it empty, and the read's
    // error message is dropped.
    Clear();
    QByteArray bytes;
    QString ignoredError;
    if (LibraryFile::readFromDisk(Filename, bytes, ignoredError) == LibraryFile::DiskRead::Read)
        AddAll(LegacyDatFile::read(bytes));
}

void TMagicWordList::ImportLegacyData(const QByteArray &bytes)
{
    Clear();
    AddAll(LegacyDatFile::read(bytes));
}
