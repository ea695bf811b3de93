/*
 * Builds the command box's self-deleting pop-up menus. Each factory adds one action per entry, and
 * each action's triggered signal becomes chosen() carrying the entry's position in the input list.
 * The caller connects chosen and then calls popupAtOwnerCorner.
 */
#include "app/SuggestMenuWidget.h"

namespace {

QString doubledAmpersands(QString text)
{
    // QMenu reads a single "&" as a mnemonic marker, so doubling shows it literally.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A tab inside a name would split it at the wrong place.
QString withoutTabs(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' '));
}

}  // namespace

SuggestMenuWidget::SuggestMenuWidget(QWidget *owner) : QMenu(owner), m_owner(owner)
{
    // The menu is freed once it closes, so each build is a fresh object.
    setAttribute(Qt::WA_DeleteOnClose);
}

SuggestMenuWidget *SuggestMenuWidget::forSuggestions(const QStringList &captions, QWidget *owner)
{
    auto *menu = new SuggestMenuWidget(owner);
    for (int i = 0; i < captions.size(); ++i)
        menu->addChoice(captions.at(i), i);
    return menu;
}

SuggestMenuWidget *SuggestMenuWidget::forApplications(const QList<ApplicationMatch> &matches, QWidget *owner)
{
    auto *menu = new SuggestMenuWidget(owner);
    for (int i = 0; i < matches.size(); ++i)
        menu->addChoice(applicationItemText(matches.at(i)), i);
    return menu;
}

QString SuggestMenuWidget::applicationItemText(const ApplicationMatch &match)
{
    if (!match.readable())
        return doubledAmpersands(withoutTabs(match.entryPath));
    return doubledAmpersands(withoutTabs(match.name)) + QLatin1Char('\t') +
           doubledAmpersands(withoutTabs(match.command));
}

void SuggestMenuWidget::addChoice(const QString &text, int index)
{
    QAction *item = addAction(text);
    // The index is captured by value, so each action reports its own position.
    connect(item, &QAction::triggered, this, [this, index] { emit chosen(index); });
}

void SuggestMenuWidget::popupAtOwnerCorner()
{
    const QWidget *corner = m_owner ? m_owner->window() : nullptr;
    // Without an owner the menu opens at the screen origin.
    popup(corner ? corner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0));
}
