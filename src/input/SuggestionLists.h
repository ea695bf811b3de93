#pragma once

#include "input/CompletionSources.h"

#include <QString>
#include <QStringList>

// The candidate lists of the suggestion menus, built on the user-interface
// thread from copies of the sources. Both come back sorted by the user's
// locale ignoring case, with duplicates (by the same comparison) left out;
// of equal texts the one added first is kept: history before MagicWords
// before built-in words before files. All prefix and contains tests ignore
// case.
namespace SuggestionLists {

// Shift+Down, Alt+F, Alt+M: lines that start with `line`, from the sources in
// `offers` (CompletionSource bits): history entries (newest first), the first
// name of each MagicWord whose field starts with the line, built-in words,
// and, when the expanded line ends in a path, the entries of its folder whose
// names contain the last fragment, with the rest of the line in front.
QStringList PrefixList(const QString &line, std::int32_t offers, const CompletionSources &sources);

// Alt+Shift+F: history entries that contain `line`, and the first name of
// every MagicWord whose field contains it (the whole library is searched).
QStringList ContainsList(const QString &line, const CompletionSources &sources);

}  // namespace SuggestionLists
