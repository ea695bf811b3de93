#pragma once

#include "input/CommandBoxAction.h"
#include "input/CommandBoxText.h"
#include "input/CommandKeyMap.h"

#include <QColor>
#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <optional>

class AutoCompleter;
class TFileList;

// The command box e_Cmd: a borderless line edit that hands every key, click
// and wheel turn to CommandKeyMap, shows the line and selection the map
// leaves, and carries out the map's window actions (width, menus, file
// picker, the application search). Completion proposals arrive from
// AutoCompleter on the user-interface thread and are shown as a selected
// tail.
//
// The CmdFont colour is whatever text colour the owner puts in the palette;
// the box turns it red only while a failed history entry is shown.
// User-interface thread only; the services must outlive the box.
class CommandBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kWidthMargin = 8;
    static constexpr int kNarrowWidth = 12;
    static inline const QString kFilePickerTitle = QStringLiteral("Select filename(s)...");
    static inline const QString kFilePickerFilter = QStringLiteral("All files (*)");

    // autocomplete: start a completion search for each character typed at
    // the end of the line.
    explicit CommandBox(const CommandKeyMap::Services &services, QWidget *parent = nullptr, bool autocomplete = true);
    ~CommandBox() override;

    const CommandBoxText &line() const { return m_line; }
    CommandKeyMap &keyMap() { return m_keyMap; }
    AutoCompleter *completer() const { return m_completer.get(); }

    // Blocks until running completion searches have ended. The owner calls it
    // before the expansion function handed in (its engine) goes away.
    void waitForCompletion();
    // FormMouseWheelUp / FormMouseWheelDown of the owner window.
    void historyWheel(bool up);
    // The popup menu's "&Paste".
    void paste();
    void setPreviousWindowRemembered(bool remembered) { m_keyMap.setPreviousWindowRemembered(remembered); }
    // Where the application search looks instead of the session's XDG
    // folders (tests).
    void setApplicationFolders(const QStringList &systemFolders, const QString &userFolder);

    QColor cmdFontColor() const { return m_cmdFontColor; }

signals:
    // Alt+Space: the owner's pop-up menu at its top-left corner.
    void popupMenuRequested();
    // Ctrl+Tab: the focus to Jot, else Setup.
    void focusJotOrSetupRequested();
    // Escape on an empty line.
    void previousWindowRequested();
    void desktopFocusRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool dialogKey(QKeyEvent *event);
    // The edit's text and selection into the model (after the edit's own
    // handling, or a change made from outside).
    void pullFromEdit();
    // The model into the edit, and the colour.
    void render();
    void applyTextColor();
    void perform(const CommandBoxActions &actions);
    void showSuggestions(const QStringList &captions);
    void startApplicationSearch(const QString &filter);
    void showApplications(TFileList *search);
    void openFilePicker();
    void setWidthFromOwner();

    CommandKeyMap::Services m_services;
    CommandBoxText m_line;
    std::unique_ptr<AutoCompleter> m_completer;
    CommandKeyMap m_keyMap;
    QColor m_cmdFontColor;
    bool m_rendering = false;
    std::optional<std::pair<QStringList, QString>> m_applicationFolders;
};
