#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Something the key map decided that only the main window can carry out.
// The window performs the actions in order.
struct CommandBoxAction {
    enum class Kind {
        // The box back to the main window's width minus 8 pixels.
        RestoreWidth,
        // The box narrowed to 12 pixels (until the next key, change or click).
        NarrowWidth,
        // Show `items` (SuggestMenu captions) as a pop-up menu without
        // automatic accelerators at the main window's top-left corner; a
        // chosen caption goes back to CommandKeyMap::chooseSuggestion().
        ShowSuggestions,
        // Start an application search (TFileList) for `text` and show its
        // result menu when it is done.
        StartApplicationSearch,
        // The main window's pop-up menu at its top-left corner.
        ShowPopupMenu,
        // The focus to Jot when it exists and is visible, else to Setup when
        // it is visible, else nowhere.
        FocusJotOrSetup,
        // The multiple-choice file dialog ("Select filename(s)...", filter
        // "All files (*.*)|*.*", links returned as themselves); the chosen
        // paths go back to CommandKeyMap::insertPickedFiles().
        OpenFilePicker,
        // Activate the window that was in the foreground before the command
        // box was brought up.
        ActivatePreviousWindow,
        // None was remembered: give up the focus as if the desktop took it.
        ReleaseFocusToDesktop,
    };

    Kind kind;
    QStringList items;
    QString text;

    bool operator==(const CommandBoxAction &) const = default;
};

using CommandBoxActions = QList<CommandBoxAction>;
