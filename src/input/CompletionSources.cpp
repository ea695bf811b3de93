#include "input/CompletionSources.h"

#include "settings/VornadelContext.h"

#include <QDir>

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
