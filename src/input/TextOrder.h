#pragma once

#include <QCollator>
#include <QString>
#include <QStringList>

// Case-insensitive ordering by the user's locale, the same order the library
// is sorted in: so that a scan of the sorted library may stop at the first
// entry that sorts after what was typed. In the C locale, Qt's collation does
// not honour the case setting, so case-folded text is compared there.
//
// Construct one per search (building a collator is costly; reuse it within
// the search). Not shared between threads.
class TextOrder {
public:
    TextOrder();
    // <0, 0, >0 like strcmp.
    int compare(const QString &a, const QString &b) const;

    // The texts sorted by this order; of texts that compare equal only the
    // first one (in the given order) is kept.
    QStringList sortedUnique(const QStringList &texts) const;

private:
    static int compareFolded(const QString &a, const QString &b);

    bool m_folded = false;
    QCollator m_collator;
};
