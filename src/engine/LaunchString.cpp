/*
 * Keeps the text as an ordered list of segments tagged with their origin, and Text joins them all.
 * Searches and replacements look only inside Entry segments. Each replacement splits one segment
 * into up to three, so inserted text sits in its own non-Entry segment. Expanded joins
 * neighbouring Entry and Typed segments into runs for the callback and copies Verbatim segments
 * between them.
 */
#include "engine/LaunchString.h"

LaunchString::LaunchString(const QString &entryText)
{
    // Append drops empty text, so an empty entry gives an object with no segments.
    Append(entryText, Origin::Entry);
}

bool LaunchString::Contains(const QString &placeholder, Qt::CaseSensitivity cs) const
{
    for (const Segment &segment : m_segments) {
        if (segment.origin == Origin::Entry && segment.text.contains(placeholder, cs))
            return true;
    }
    return false;
}

void LaunchString::ReplaceAll(const QString &placeholder, Qt::CaseSensitivity cs, const QString &with,
                              Origin origin)
{
    // The size is read again on each pass because a split grows the list. The piece before the
    // match holds no earlier match and the inserted piece is not Entry, so both are passed over.
    for (qsizetype index = 0; index < m_segments.size(); ++index) {
        if (m_segments.at(index).origin != Origin::Entry)
            continue;
        const qsizetype at = m_segments.at(index).text.indexOf(placeholder, 0, cs);
        if (at < 0)
            continue;
        // The replacement and the rest become separate segments; the loop goes
        // on with the rest, which is entry text again.
        ReplaceInSegment(index, at, placeholder.size(), with, origin);
    }
}

bool LaunchString::ReplaceFirst(const QString &placeholder, Qt::CaseSensitivity cs, const QString &with,
                                Origin origin)
{
    for (qsizetype index = 0; index < m_segments.size(); ++index) {
        if (m_segments.at(index).origin != Origin::Entry)
            continue;
        const qsizetype at = m_segments.at(index).text.indexOf(placeholder, 0, cs);
        if (at >= 0) {
            ReplaceInSegment(index, at, placeholder.size(), with, origin);
            return true;
        }
    }
    return false;
}

void LaunchString::Append(const QString &text, Origin origin)
{
    if (!text.isEmpty())
        m_segments.append({text, origin});
}

QString LaunchString::Text() const
{
    QString text;
    for (const Segment &segment : m_segments)
        text += segment.text;
    return text;
}

QString LaunchString::Expanded(const std::function<QString(const QString &)> &expand) const
{
    QString result;
    QString run;
    // Example: Entry "run ", Verbatim "C:" and Typed " x" give expand("run ") + "C:" + expand("
    // x"). The callback also receives empty runs, such as the one before a leading Verbatim
    // segment.
    for (const Segment &segment : m_segments) {
        if (segment.origin == Origin::Verbatim) {
            result += expand(run);
            run.clear();
            result += segment.text;
        } else {
            run += segment.text;
        }
    }
    result += expand(run);
    return result;
}

void LaunchString::ReplaceInSegment(qsizetype index, qsizetype at, qsizetype length, const QString &with,
                                    Origin origin)
{
    // Inserted text is never entry text: it must not be searched again.
    if (origin == Origin::Entry)
        origin = Origin::Verbatim;
    const QString text = m_segments.at(index).text;
    QList<Segment> pieces;
    if (at > 0)
        pieces.append({text.left(at), Origin::Entry});
    // An empty replacement still separates the entry text on both sides, so
    // the two halves can never join into a new placeholder.
    pieces.append({with, origin});
    if (at + length < text.size())
        pieces.append({text.mid(at + length), Origin::Entry});
    m_segments.remove(index);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        m_segments.insert(index + i, pieces.at(i));
}
