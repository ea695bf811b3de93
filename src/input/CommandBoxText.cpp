/*
 * Keeps the line and its selection consistent. Each setter clamps into the current text, and
 * replaceSelection enforces kMaxLength on inserted text.
 */
#include "input/CommandBoxText.h"

#include <algorithm>

QString CommandBoxText::typedPart() const
{
    QString typed = m_text;
    typed.remove(m_selStart, m_selLength);
    return typed;
}

void CommandBoxText::setText(const QString &text)
{
    m_text = text;
    m_selStart = 0;
    m_selLength = 0;
}

void CommandBoxText::setTextCaretAtEnd(const QString &text)
{
    m_text = text;
    setSelStart(int(m_text.size()));
}

void CommandBoxText::setSelStart(int position)
{
    m_selStart = std::clamp(position, 0, int(m_text.size()));
    m_selLength = 0;
}

void CommandBoxText::setSelLength(int length)
{
    // The start is already clamped, so the length is at most the characters left after it.
    m_selLength = std::clamp(length, 0, int(m_text.size()) - m_selStart);
}

void CommandBoxText::setSelection(int start, int length)
{
    setSelStart(start);
    setSelLength(length);
}

int CommandBoxText::replaceSelection(const QString &inserted)
{
    // room is the limit minus the line without its selection. For example, an 8190-character line
    // with 2 selected leaves 8192 - 8188 = 4, so typing "abcdef" inserts "abcd".
    const int room = kMaxLength - (int(m_text.size()) - m_selLength);
    QString fitting = inserted.left(std::max(0, room));
    if (fitting.size() < inserted.size() && !fitting.isEmpty() && fitting.back().isHighSurrogate())
        fitting.chop(1);  // never leave half a character at the limit
    m_text.replace(m_selStart, m_selLength, fitting);
    m_selStart += int(fitting.size());
    m_selLength = 0;
    return int(fitting.size());
}
