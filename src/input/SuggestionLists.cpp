/*
 * Builds suggestion lists from the history, the magic-word library, builtin words and the file
 * system. PrefixList gathers text that starts with the line, ignoring case, from the sources
 * selected in offers. ContainsList always searches history and magic words for text that contains
 * the line. Both pass their results through TextOrder's sortedUnique.
 */
#include "input/SuggestionLists.h"

#include "input/FileSystemSource.h"
#include "input/TextOrder.h"

#include <QStringMatcher>

namespace SuggestionLists {

namespace {

const QChar kAliasSeparator = u',';

// A field may list comma-separated aliases; only the first is offered. Example: "edit,e" gives
// "edit", and a field without a comma is returned whole.
QString firstName(const QString &magicWordField)
{
    return magicWordField.section(kAliasSeparator, 0, 0);
}

void addHistory(QStringList &found, const QStringList &history,
                const std::function<bool(const QString &)> &matches)
{
    // History is stored oldest first, so this adds the newest entries first.
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        if (matches(history.at(i)))
            found.append(history.at(i));
    }
}

}  // namespace

QStringList PrefixList(const QString &line, std::int32_t offers, const CompletionSources &sources)
{
    const TextOrder order;
    const auto startsWithLine = [&](const QString &text) { return text.startsWith(line, Qt::CaseInsensitive); };
    QStringList found;

    if (offers & CompletionSource::History)
        addHistory(found, sources.history, startsWithLine);
    if (offers & CompletionSource::MagicWords) {
        const TMagicWordSnapshot &library = sources.library;
        // The scan starts at the first field not ordered before the line and ends at the first
        // later field that does not match.
        for (qsizetype i = sources.firstMagicWordNotBefore(line, order); i < library.size(); ++i) {
            const QString &field = library.at(i).MagicWord;
            // The test is on the whole field, so in practice it matches the first name.
            if (startsWithLine(field))
                found.append(firstName(field));
            else if (order.compare(field, line) > 0)
                break;  // sorted library: nothing further on starts with the line
        }
    }
    if (offers & CompletionSource::Builtins) {
        for (const QString &word : sources.builtins) {
            if (startsWithLine(word))
                found.append(word);
        }
    }
    if (offers & CompletionSource::FileSystem)
        found += FileSystemSource::suggestions(sources.expand(line), sources.homeFolder);

    return order.sortedUnique(found);
}

QStringList ContainsList(const QString &line, const CompletionSources &sources)
{
    const QStringMatcher matcher(line, Qt::CaseInsensitive);  // built once for the long history
    const auto containsLine = [&](const QString &text) { return matcher.indexIn(text) >= 0; };
    QStringList found;
    addHistory(found, sources.history, containsLine);
    // The whole field is searched, aliases included, but the first name is added. Example:
    // "edit,notes" with the line "not" adds "edit".
    for (const TMagicWord &entry : sources.library) {
        if (containsLine(entry.MagicWord))
            found.append(firstName(entry.MagicWord));
    }
    return TextOrder().sortedUnique(found);
}

}  // namespace SuggestionLists
