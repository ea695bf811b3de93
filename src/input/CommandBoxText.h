#pragma once

#include <QString>
#include <limits>

// The command box's line with its selection, as the edit control holds them:
// the single source of truth that the key map, history navigation and
// autocomplete change, and that the widget renders.
//
// Positions are UTF-16 indexes. Setters clamp: a start beyond the end puts the
// caret at the end, a length beyond the end selects to the end. User-interface
// thread only.
class CommandBoxText {
public:
    // The edit control's limit for what the user types, pastes or picks.
    static constexpr int kMaxLength = 8192;
    // "To the end" for setSelStart and setSelLength. (Fixed values such as 999
    // would strand the caret inside a longer line.)
    static constexpr int kCaretToEnd = std::numeric_limits<int>::max();
    static constexpr int kSelectToEnd = std::numeric_limits<int>::max();

    const QString &text() const { return m_text; }
    int selStart() const { return m_selStart; }
    int selLength() const { return m_selLength; }
    bool isEmpty() const { return m_text.isEmpty(); }
    QString selectedText() const { return m_text.mid(m_selStart, m_selLength); }

    // The line without its selected characters, i.e. without a completion
    // proposal.
    QString typedPart() const;
    // True when the caret, or the end of the selection, is at the end of the line.
    bool selectionEndsAtEnd() const { return m_selStart + m_selLength == m_text.size(); }

    // Replaces the whole line; caret at 0, nothing selected (as the edit
    // control does when its text is set). Not limited to kMaxLength.
    void setText(const QString &text);
    // Replaces the line and puts the caret at its end.
    void setTextCaretAtEnd(const QString &text);
    void clear() { setText(QString()); }

    // Caret to `position`, nothing selected.
    void setSelStart(int position);
    // Keeps the start, selects `length` characters from it.
    void setSelLength(int length);
    void setSelection(int start, int length);
    void selectAll() { setSelection(0, int(m_text.size())); }

    // What typing and pasting do: `inserted` replaces the selection and the
    // caret ends after it. Only as much of it as keeps the line within
    // kMaxLength is inserted. Returns the number of characters inserted.
    int replaceSelection(const QString &inserted);

    // Red text: a history entry marked as failed is shown.
    bool showsFailedEntry() const { return m_failedEntry; }
    void setShowsFailedEntry(bool failed) { m_failedEntry = failed; }

private:
    QString m_text;
    int m_selStart = 0;
    int m_selLength = 0;
    bool m_failedEntry = false;
};
