#pragma once

#include "input/CommandBoxText.h"

#include <QStringList>
#include <cstdint>

// Recalling lines from the command history into the command box (Up, Down,
// F3, the wheel) and removing the current line from it (Ctrl+Delete).
//
// Works on the program's own history list (oldest first; a leading "~" marks
// a failed line) and its cursor, 0 to Count, Count meaning nothing recalled.
// When part of the line is selected (a completion proposal or a recalled
// tail), only entries that start with the typed part are visited and the
// rest of the entry is shown selected, so repeated steps keep filtering by
// the same prefix. Comparisons ignore case. User-interface thread only; both
// references must outlive the navigator.
class HistoryNavigator {
public:
    HistoryNavigator(QStringList &slHistory, std::int32_t &iHistoryPos);

    // One step towards older entries; nothing when the cursor is at 0. When no
    // older entry fits the prefix, the line stays and the cursor returns to
    // Count, so the next step starts again from the newest entry.
    void older(CommandBoxText &line);
    // One step towards newer entries; past the newest one the line becomes the
    // prefix alone (empty without a prefix) and the cursor Count.
    void newer(CommandBoxText &line);

    // Removes every entry equal to `text` or to "~" + `text`, ignoring case,
    // newest first. Returns how many were removed.
    int removeEntries(const QString &text);

private:
    static QString prefixOf(const CommandBoxText &line);
    static void showEntry(CommandBoxText &line, const QString &entry, const QString &prefix);
    void leaveAtPrefix(CommandBoxText &line, const QString &prefix);
    int count() const { return int(m_history.size()); }

    QStringList &m_history;
    std::int32_t &m_pos;
};
