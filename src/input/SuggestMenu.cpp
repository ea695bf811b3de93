/*
 * Builds menu captions from the first kMaxItems suggestions, doubling each "&" so it shows
 * literally; choosing a caption undoes the doubling.
 */
#include "input/SuggestMenu.h"

namespace {
const QLatin1String kMark("&");
const QLatin1String kDoubledMark("&&");
}  // namespace

SuggestMenu::SuggestMenu(const QStringList &slSuggestions)
{
    const QStringList shown = slSuggestions.mid(0, kMaxItems);
    m_captions.reserve(shown.size());
    for (const QString &entry : shown)
        m_captions.append(QString(entry).replace(kMark, kDoubledMark));
}

void SuggestMenu::DoSuggestExecute(CommandBoxText &line, const QString &caption)
{
    // An entry holding "&&" became "&&&&" and comes back as "&&".
    line.setText(QString(caption).replace(kDoubledMark, kMark));
    line.setSelStart(CommandBoxText::kCaretToEnd);
}
