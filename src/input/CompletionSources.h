#pragma once

#include "library/TMagicWordList.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TextOrder;
class VornadelContext;

// The source bits of the settings field AutoCompleteOffers.
namespace CompletionSource {
constexpr std::int32_t History = 1;
constexpr std::int32_t MagicWords = 2;
constexpr std::int32_t Builtins = 4;  // "Intrinsics"
constexpr std::int32_t FileSystem = 8;
constexpr std::int32_t All = History | MagicWords | Builtins | FileSystem;
}  // namespace CompletionSource

// ExpandCommandText: "$VDPATH$" and environment references. The function
// handed in here must be safe to call on any thread.
using ExpandCommandTextFn = std::function<QString(const QString &)>;

// What completion and the suggestion lists read: copies of the history, the
// library, the built-in words and the settings they need, taken on the
// user-interface thread when a search starts. The lists are implicitly
// shared, so taking them is O(1) and a later change on the user-interface
// thread detaches instead of disturbing a reader on another thread.
struct CompletionSources {
    QStringList history;  // oldest first
    TMagicWordSnapshot library;  // in library order (sorted by MagicWord)
    QStringList builtins;
    std::int32_t offers = CompletionSource::All;
    bool limitCaseFolding = true;
    ExpandCommandTextFn expandCommandText;  // unset: no expansion
    QString homeFolder;  // what "~/" stands for

    // User-interface thread. A context without settings or library gives the
    // defaults and an empty library.
    static CompletionSources take(const VornadelContext &context, ExpandCommandTextFn expandCommandText);

    QString expand(const QString &text) const { return expandCommandText ? expandCommandText(text) : text; }

    // Where a scan of the sorted library for MagicWords that start with
    // `typed` may begin: the first entry that does not sort before it. Every
    // entry before it sorts before `typed`, so none of them can start with it.
    qsizetype firstMagicWordNotBefore(const QString &typed, const TextOrder &order) const;
};
