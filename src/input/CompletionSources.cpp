/*
 * Builds the per-search copy of completion inputs from the context, and finds where a prefix scan
 * of the sorted library may begin. take() copies history and built-ins, and copies the library and
 * the two settings only when the context has them.
 */
#include "input/CompletionSources.h"

#include "input/TextOrder.h"
#include "settings/VornadelContext.h"

#include <QDir>
#include <algorithm>

CompletionSources CompletionSources::take(const VornadelContext &context, ExpandCommandTextFn expandCommandText)
{
    CompletionSources sources;
    sources.history = context.slHistory;
    sources.builtins = context.slBuiltins;
    if (context.oMagicWords)
        sources.library = context.oMagicWords->snapshot();
    if (context.oSettings) {
        sources.offers = context.oSettings->AutoCompleteOffers;
        sources.limitCaseFolding = context.oSettings->bLimitCaseFolding;
    }
    sources.expandCommandText = std::move(expandCommandText);
    sources.homeFolder = QDir::homePath();
    return sources;
}

qsizetype CompletionSources::firstMagicWordNotBefore(const QString &typed, const TextOrder &order) const
{
    // partition_point needs the library partitioned by the same order's compare. For example, if
    // that order puts "ab" before "c" and "cd" after it, the library "ab", "cd", "ce" with "c"
    // typed gives index 1.
    const auto first = std::partition_point(library.cbegin(), library.cend(), [&](const TMagicWord &entry) {
        return order.compare(entry.MagicWord, typed) < 0;
    });
    return first - library.cbegin();
}
