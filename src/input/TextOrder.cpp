/*
 * Implements the case-insensitive order of the library: a QCollator for the user's locale, or
 * case-folded comparison in the C locale. compare answers single questions. sortedUnique first
 * builds one key per text, so that sorting compares ready keys instead of recomputing them, and
 * then keeps the first text of each run of equal keys.
 */
#include "input/TextOrder.h"

#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

template <typename Key, typename Compare>
QStringList sortedUniqueBy(const QStringList &texts, const std::vector<Key> &keys, Compare compare)
{
    // Indices are sorted instead of the texts, so that input order survives among equal keys.
    std::vector<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so that of equal texts the one added first leads its run.
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return compare(keys[a], keys[b]) < 0; });
    QStringList sorted;
    sorted.reserve(texts.size());
    qsizetype previous = -1;
    for (qsizetype index : order) {
        // Each key is compared with the last one kept: ["Make", "make", "ls"] gives ["ls",
        // "Make"].
        if (previous >= 0 && compare(keys[previous], keys[index]) == 0)
            continue;
        sorted.append(texts.at(index));
        previous = index;
    }
    return sorted;
}

}  // namespace

TextOrder::TextOrder() : m_folded(QLocale().language() == QLocale::C), m_collator(QLocale())
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int TextOrder::compare(const QString &a, const QString &b) const
{
    if (m_folded)
        return compareFolded(a, b);
    return m_collator.compare(a, b);
}

int TextOrder::compareFolded(const QString &a, const QString &b)
{
    // What a.toCaseFolded().compare(b.toCaseFolded()) gives, without building
    // two strings per comparison: unit by unit while both are in the basic
    // plane.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QChar x = a.at(i);
        const QChar y = b.at(i);
        // A supplementary character must be folded as a whole pair, so the rest of the comparison
        // falls back to folding both strings.
        if (x.isSurrogate() || y.isSurrogate())
            return a.toCaseFolded().compare(b.toCaseFolded());
        const char16_t foldedX = x.toCaseFolded().unicode();
        const char16_t foldedY = y.toCaseFolded().unicode();
        if (foldedX != foldedY)
            return foldedX < foldedY ? -1 : 1;
    }
    // When the strings are equal up to the shorter length, the shorter sorts first, so "ab" comes
    // before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QStringList TextOrder::sortedUnique(const QStringList &texts) const
{
    if (m_folded) {
        std::vector<QString> keys;
        keys.reserve(texts.size());
        for (const QString &text : texts)
            keys.push_back(text.toCaseFolded());
        return sortedUniqueBy(texts, keys, [](const QString &a, const QString &b) { return a.compare(b); });
    }
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString &text : texts)
        keys.push_back(m_collator.sortKey(text));
    return sortedUniqueBy(texts, keys,
                          [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b); });
}
