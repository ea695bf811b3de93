#pragma once

#include "input/ApplicationMatch.h"

#include <QList>
#include <QMenu>
#include <QStringList>

// The pop-up menus the command box opens at its window's top-left corner:
// the suggestion menu (captions as SuggestMenu made them, "&" already
// doubled) and the application-search result menu (each entry's name with
// its command right-aligned). Built anew each time; it deletes itself when
// closed. chosen() gives the index of the item the user picked.
class SuggestMenuWidget : public QMenu {
    Q_OBJECT
public:
    static SuggestMenuWidget *forSuggestions(const QStringList &captions, QWidget *owner);
    static SuggestMenuWidget *forApplications(const QList<ApplicationMatch> &matches, QWidget *owner);

    // The menu's text for one application: its name, a tab (what QMenu shows
    // right-aligned after it) and its command, or the entry's own path when
    // it could not be read. Every "&" is doubled.
    static QString applicationItemText(const ApplicationMatch &match);

    // Shows the menu without blocking at the owner window's top-left corner.
    void popupAtOwnerCorner();

signals:
    void chosen(int index);

private:
    explicit SuggestMenuWidget(QWidget *owner);
    void addChoice(const QString &text, int index);

    QWidget *m_owner;
};
