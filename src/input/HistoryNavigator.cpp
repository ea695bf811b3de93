/*
 * Walks the shared history list with a shared cursor to recall entries into a CommandBoxText. With
 * a selection in the line, the typed part becomes a prefix filter, and matching entries are shown
 * as prefix plus a selected rest. older and newer both move the cursor. They return it to count()
 * when the search runs out, and then leaveAtPrefix restores the bare prefix. A leading "~" on an
 * entry marks a failed line, which showEntry flags on the box. removeEntries changes the list
 * without moving the cursor, so older clamps it first.
 */
#include "input/HistoryNavigator.h"

#include <algorithm>

namespace {

const QChar kFailedMark = u'~';

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool startsWithText(const QString &entry, const QString &prefix)
{
    return entry.startsWith(prefix, Qt::CaseInsensitive);
}

}  // namespace

HistoryNavigator::HistoryNavigator(QStringList &slHistory, std::int32_t &iHistoryPos)
    : m_history(slHistory), m_pos(iHistoryPos)
{
}

QString HistoryNavigator::prefixOf(const CommandBoxText &line)
{
    // Without a selection there is no prefix, and every entry is visited.
    if (!line.isEmpty() && line.selLength() > 0)
        return line.typedPart();
    return QString();
}

void HistoryNavigator::older(CommandBoxText &line)
{
    if (m_pos <= 0)
        return;
    const QString prefix = prefixOf(line);
    line.setShowsFailedEntry(false);
    // Clamps a cursor left beyond the list after entries were removed.
    if (m_pos > count())
        m_pos = count();
    if (m_pos == 0)
        return;  // entries were removed under the cursor: nothing older is left

    QString entry;
    // With a prefix, this skips entries that do not start with it or that equal the current line,
    // so the same text is not shown again. Example: history "cd x","ls a","ls b", cursor 3, line
    // "ls b" with prefix "ls ": "ls b" is skipped and "ls a" is shown with "a" selected.
    for (;;) {
        --m_pos;
        entry = m_history.at(m_pos);
        if (prefix.isEmpty() || m_pos == 0)
            break;
        if (startsWithText(entry, prefix) && !sameText(entry, line.text()))
            break;
    }
    // Index 0 stops the loop even without a match, so it is checked again here.
    if (m_pos == 0 && !prefix.isEmpty() && (sameText(entry, line.text()) || !startsWithText(entry, prefix))) {
        m_pos = count();
        return;
    }
    showEntry(line, entry, prefix);
}

void HistoryNavigator::newer(CommandBoxText &line)
{
    const QString prefix = prefixOf(line);
    // With an empty history, newest is -1, and the line falls back to the prefix.
    const int newest = count() - 1;
    if (m_pos >= newest) {
        leaveAtPrefix(line, prefix);
        return;
    }
    QString entry;
    do {
        m_pos = std::min(m_pos + 1, newest);
        entry = m_history.at(m_pos);
    } while (!prefix.isEmpty() && m_pos < newest && !startsWithText(entry, prefix));

    // The newest entry was reached without a match.
    if (m_pos >= newest && !prefix.isEmpty() && !startsWithText(entry, prefix)) {
        leaveAtPrefix(line, prefix);
        return;
    }
    line.setShowsFailedEntry(false);
    showEntry(line, entry, prefix);
}

void HistoryNavigator::leaveAtPrefix(CommandBoxText &line, const QString &prefix)
{
    // The typed prefix is the user's own text, never a failed entry.
    line.setShowsFailedEntry(false);
    line.setTextCaretAtEnd(prefix);
    m_pos = count();
}

void HistoryNavigator::showEntry(CommandBoxText &line, const QString &entry, const QString &prefix)
{
    const bool failed = entry.startsWith(kFailedMark);
    if (failed)
        line.setShowsFailedEntry(true);
    if (prefix.isEmpty()) {
        // Without a prefix, the failed mark is stripped before display.
        line.setTextCaretAtEnd(failed ? entry.mid(1) : entry);
        return;
    }
    // The prefix matched the entry as stored, so the rest is taken from the
    // stored entry too; the prefix itself is the user's own text.
    const QString rest = entry.mid(prefix.size());
    line.setText(prefix + rest);
    line.setSelection(int(prefix.size()), int(rest.size()));
}

int HistoryNavigator::removeEntries(const QString &text)
{
    const QString failed = kFailedMark + text;
    int removed = 0;
    // Runs backwards so that removeAt does not shift entries still to be checked.
    for (qsizetype i = m_history.size() - 1; i >= 0; --i) {
        if (sameText(m_history.at(i), text) || sameText(m_history.at(i), failed)) {
            m_history.removeAt(i);
            ++removed;
        }
    }
    return removed;
}
