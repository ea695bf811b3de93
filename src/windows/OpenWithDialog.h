#pragma once

#include "platform/IShell.h"

#include <QDialog>
#include <optional>

class QDialogButtonBox;
class QLabel;
class QListWidget;

// The open-with chooser: the applications registered for a file's type (the
// default first and preselected), one of which opens the file. Stands in for
// the system's own open-with window, which Linux desktops do not share.
// User-interface thread.
class OpenWithDialog : public QDialog {
    Q_OBJECT
public:
    OpenWithDialog(const QString &target, const QList<ApplicationChoice> &choices, QWidget *parent = nullptr);

    // The id of the selected application; empty when none is selected.
    QString chosenApplicationId() const;

    // Asks the user which application should open `target` and opens it
    // with that one. The shell's code, or std::nullopt when the user
    // cancelled.
    static std::optional<int> chooseAndOpen(IShell &shell, const QString &target, QWidget *parent = nullptr);

private:
    void updateButtons();

    QLabel *lbl_Prompt;
    QListWidget *lv_Applications;
    QDialogButtonBox *m_buttons;
    QList<ApplicationChoice> m_choices;
};
