/*
 * A modal list of the applications the shell offers for a file, where the selected row maps by
 * index into m_choices. chooseAndOpen builds the dialog, runs it, and passes the chosen id and the
 * file to the shell.
 */
#include "windows/OpenWithDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

OpenWithDialog::OpenWithDialog(const QString &target, const QList<ApplicationChoice> &choices, QWidget *parent)
    : QDialog(parent),
      lbl_Prompt(new QLabel(this)),
      lv_Applications(new QListWidget(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      m_choices(choices)
{
    setWindowTitle(tr("Open with"));
    // For a target ending in "/" the file name is empty, so the whole target is shown.
    const QString name = QFileInfo(target).fileName().isEmpty() ? target : QFileInfo(target).fileName();
    lbl_Prompt->setText(choices.isEmpty() ? tr("No application is installed that could open \"%1\".").arg(name)
                                          : tr("Choose the application to open \"%1\":").arg(name));
    lbl_Prompt->setWordWrap(true);
    for (const ApplicationChoice &choice : choices)
        lv_Applications->addItem(choice.name);
    if (!choices.isEmpty())
        lv_Applications->setCurrentRow(0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Prompt);
    layout->addWidget(lv_Applications);
    layout->addWidget(m_buttons);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lv_Applications, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(lv_Applications, &QListWidget::currentRowChanged, this, &OpenWithDialog::updateButtons);
    // Called once here because setCurrentRow ran before the connection existed; with no choices,
    // OK stays disabled.
    updateButtons();
}

QString OpenWithDialog::chosenApplicationId() const
{
    const int row = lv_Applications->currentRow();
    // currentRow is -1 when nothing is selected.
    return row >= 0 && row < m_choices.size() ? m_choices.at(row).id : QString();
}

void OpenWithDialog::updateButtons()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!chosenApplicationId().isEmpty());
}

std::optional<int> OpenWithDialog::chooseAndOpen(IShell &shell, const QString &target, QWidget *parent)
{
    OpenWithDialog dialog(target, shell.applicationsFor(target), parent);
    // Activating an item accepts even while OK is disabled, so the id is checked again here.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenApplicationId().isEmpty())
        return std::nullopt;
    return shell.openWith(dialog.chosenApplicationId(), target);
}
