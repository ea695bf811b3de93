#pragma once

#include <QList>
#include <QString>
#include <functional>

// A MagicWord's file name or parameters while its placeholders are filled.
// The text remembers where each part came from, so that what is put in for a
// placeholder is never searched for placeholders again (an answer holding
// "$I$" is not prompted for; a clipboard text holding "$D$" stays as it is),
// and so that only the user's own text gets "$VDPATH$" and %NAME% expansion.
// A plain value; any thread.
class LaunchString {
public:
    enum class Origin {
        Entry,     // the MagicWord's own text: placeholders and expansion apply
        Typed,     // parameters typed after the MagicWord: expansion applies
        Verbatim,  // clipboard text, the drive, Dynamic Input answers
    };

    LaunchString() = default;
    explicit LaunchString(const QString &entryText);

    // Whether the entry's own text holds the placeholder.
    bool Contains(const QString &placeholder, Qt::CaseSensitivity cs) const;
    // Replaces every occurrence in the entry's own text. The replacement is
    // typed or verbatim text (an Entry origin counts as verbatim).
    void ReplaceAll(const QString &placeholder, Qt::CaseSensitivity cs, const QString &with, Origin origin);
    // Replaces the first occurrence in the entry's own text; false when none.
    bool ReplaceFirst(const QString &placeholder, Qt::CaseSensitivity cs, const QString &with, Origin origin);
    void Append(const QString &text, Origin origin);

    QString Text() const;
    // The text with `expand` applied to each run of entry and typed text;
    // verbatim parts are copied unchanged.
    QString Expanded(const std::function<QString(const QString &)> &expand) const;

private:
    struct Segment {
        QString text;
        Origin origin;
    };
    // Splits the entry segment at `index` around one occurrence.
    void ReplaceInSegment(qsizetype index, qsizetype at, qsizetype length, const QString &with, Origin origin);

    QList<Segment> m_segments;
};
