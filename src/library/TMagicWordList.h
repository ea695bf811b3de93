#pragma once

#include "library/TMagicWord.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <utility>

class IUserNotifier;

// An immutable copy of the list's entries for a reader on another thread.
using TMagicWordSnapshot = QList<TMagicWord>;

// The ordered list of MagicWords (the user's library, or a temporary list of
// the import window). Order matters: dispatch runs every matching entry in list
// order. Value semantics over an implicitly shared QList.
//
// Threading: every member is called on the user-interface thread only. A worker
// (autocomplete) reads a snapshot() taken on that thread: taking it is O(1),
// and since the snapshot shares the storage copy-on-write, a later change on
// the user-interface thread detaches first, so the worker never sees the list
// half-changed. No locks.
//
// Index errors (GetMagicWord, SetMagicWord, Delete, operator[]) throw
// std::out_of_range.
class TMagicWordList {
public:
    using const_iterator = QList<TMagicWord>::const_iterator;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }

    const TMagicWord &GetMagicWord(int Index) const;
    // For editing an entry in place.
    TMagicWord &GetMagicWord(int Index);
    void SetMagicWord(int Index, const TMagicWord &Value);
    const TMagicWord &operator[](int Index) const { return GetMagicWord(Index); }

    // True when some entry matches sWord by MagicWordMatches.
    bool Exists(const QString &sWord) const;
    // Applies RemoveDuplicateMagicWords(Value), appends Value, returns its index.
    int Add(TMagicWord Value);
    // The same result as Add for each entry in turn, in time linear in the
    // size of the list (for loading and importing many entries).
    void AddAll(QList<TMagicWord> Values);
    // Appends a new entry with Value's texts, StartMode and GUID (flags false,
    // UseCount 0) by the rule of Add.
    int AddClone(const TMagicWord &Value);
    // Removes the last entry whose GUID and MagicWord both equal Value's
    // (exactly, letter case included); false when there is none.
    bool RemoveDuplicateMagicWords(const TMagicWord &Value);
    void Delete(int Index);
    void Clear();
    // By MagicWord, the user locale's case-insensitive collation; entries that
    // compare equal keep their relative order.
    void Sort();

    // Appends the entries of a library (bIsLibrary) or exchange file, then
    // sorts. A missing file reads as empty; an empty library gets the default
    // "shutdown" entry. A failure (unreadable, too large, not valid in its
    // encoding) is shown through notifier (may be null), keeps whatever was
    // read and returns false.
    bool LoadFromFile(const QString &Filename, bool bIsLibrary, IUserNotifier *notifier);
    // LoadFromFile for bytes already in memory.
    bool LoadFromData(const QByteArray &bytes, bool bIsLibrary, IUserNotifier *notifier);
    // Writes the whole list (replacing the file atomically) as UTF-8 with a
    // byte-order mark, or as Windows-1252. Returns false without touching the
    // file when the list holds fewer than two entries. Throws LibraryWriteError
    // when the file cannot be written; the old file is then left whole.
    bool SaveToFile(const QString &Filename, bool bUTF8) const;
    // Replaces the content by the records of a legacy "Pallimor.dat" file (not
    // sorted). A file that cannot be read leaves the list empty, silently.
    void ImportLegacyDAT(const QString &Filename);
    // ImportLegacyDAT for bytes already in memory.
    void ImportLegacyData(const QByteArray &bytes);

    TMagicWordSnapshot snapshot() const { return m_items; }

    const_iterator begin() const { return m_items.cbegin(); }
    const_iterator end() const { return m_items.cend(); }

private:
    using Identity = std::pair<QString, QString>;  // GUID, MagicWord
    static Identity identityOf(const TMagicWord &entry) { return {entry.GUID, entry.MagicWord}; }

    void checkIndex(int Index) const;
    bool finishLoad(QList<TMagicWord> entries, bool ok, const QString &errorMessage, bool bIsLibrary,
                    IUserNotifier *notifier);
    void ensureIdentityCount();
    void countIdentity(const TMagicWord &entry, int delta);

    QList<TMagicWord> m_items;
    // How many entries carry each GUID + MagicWord, so that Add skips the
    // backwards walk when no duplicate can exist. Rebuilt lazily after the
    // entries were handed out for editing.
    QHash<Identity, int> m_identityCount;
    bool m_identityCountValid = true;
};
