#pragma once

#include "input/CommandBoxText.h"

#include <QString>
#include <QStringList>

// The suggestion menu as the window shows it: one item per entry of a
// suggestion list, at most kMaxItems, with every "&" doubled so that the
// menu shows it instead of taking it as an accelerator mark. Choosing an
// item only puts it into the command box; nothing is run.
class SuggestMenu {
public:
    static constexpr int kMaxItems = 51;

    explicit SuggestMenu(const QStringList &slSuggestions);

    const QStringList &captions() const { return m_captions; }

    // The chosen item's caption, "&&" turned back into "&", becomes the line;
    // caret at the end.
    static void DoSuggestExecute(CommandBoxText &line, const QString &caption);

private:
    QStringList m_captions;
};
