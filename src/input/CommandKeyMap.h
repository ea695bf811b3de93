#pragma once

#include "input/CommandBoxAction.h"
#include "input/CommandBoxText.h"
#include "input/CommandLineRunner.h"
#include "input/CompletionSources.h"
#include "input/HistoryNavigator.h"

#include <QString>
#include <Qt>

class AutoCompleter;
class IClipboard;
class IPerUserStore;
class VornadelContext;

// Everything the user does in the command box, as logic over the box's text
// and selection: the key-down table, typing and Escape, the dialog keys (Tab,
// Shift+Tab, Alt+Space), the mouse and the wheel. The widget forwards its
// events here, renders the line afterwards and carries out the returned
// actions; it lets its own edit handling run only where a result says so.
//
// Keys are Qt key codes with Qt modifiers ("Ctrl held": Ctrl among the
// modifiers; "exactly Ctrl": Ctrl without Shift and Alt). A widget calls, for
// one key press: keyDown(); unless consumed, keyPress() with the event's
// text; unless that handled it, its own edit handling.
//
// User-interface thread only. The services and the line must outlive the map.
class CommandKeyMap {
public:
    // Where the QuickComplete template for Ctrl+Enter is kept.
    static inline const QString kQuickCompleteKey =
        QStringLiteral("Software\\Microsoft\\Internet Explorer\\Toolbar\\QuickComplete");
    static inline const QString kQuickCompleteValue = QStringLiteral("QuickComplete");
    static inline const QString kDefaultWebTemplate = QStringLiteral("www.%s.com");
    static inline const QString kAltEnterTemplate = QStringLiteral("_a %s");
    static inline const QString kHelpLine = QStringLiteral("help");

    struct Services {
        VornadelContext &context;
        IClipboard &clipboard;
        IPerUserStore &store;
        CommandLineRunner runCommandLine;
        ExpandCommandTextFn expandCommandText;  // also used on completion threads
    };

    struct KeyDownResult {
        // The key code was set to 0: the edit must not act on the key.
        bool consumed = false;
        // The swallow flag: the character this key types is discarded.
        bool swallow = false;
        CommandBoxActions actions;
    };
    struct KeyPressResult {
        // The character was discarded or typed by the map; the edit does
        // nothing more. False for control characters the edit acts on
        // itself (Backspace, Ctrl+X...): let it.
        bool handled = false;
        CommandBoxActions actions;
    };

    // completer: starts completion searches while typing; may be null.
    CommandKeyMap(CommandBoxText &line, Services services, AutoCompleter *completer = nullptr);

    // e_CmdKeyDown: the key-down table, first matching row acts.
    KeyDownResult keyDown(int key, Qt::KeyboardModifiers modifiers);
    // e_CmdKeyPress: `typed` is what the key types (one character, or a
    // surrogate pair).
    KeyPressResult keyPress(const QString &typed);
    // The main window's dialog-key handler for Tab, Shift+Tab (Qt's Backtab)
    // and Alt+Space. True when the key was dealt with (the focus stays in the
    // command box).
    bool dialogKey(int key, Qt::KeyboardModifiers modifiers, CommandBoxActions &actions);
    // e_CmdMouseDown: the middle button runs the line and empties the box.
    CommandBoxActions mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // e_CmdChange, for the user's own edits (the map's changes carry their
    // own width actions).
    CommandBoxActions textChanged() const;
    // FormMouseWheelUp / FormMouseWheelDown: history Older / Newer.
    void wheel(bool up);

    // "&Paste" and Ctrl+V: clipboard text, then its files as quoted paths,
    // made one line; inserted at the caret in place of the selection.
    void Paste();
    // The file picker's confirmed choice, inserted as quoted paths.
    void insertPickedFiles(const QStringList &paths);
    // DoSuggestExecute for the caption the user chose.
    void chooseSuggestion(const QString &caption);

    // The window tells whether it remembers the window that was in the
    // foreground before it (what Escape on an empty line returns to).
    void setPreviousWindowRemembered(bool remembered) { m_previousWindowRemembered = remembered; }
    bool swallowFlag() const { return m_swallow; }

    // The template Ctrl+Enter puts the line into: the stored QuickComplete
    // value when there is one, else "www.%s.com".
    QString webTemplate() const;

private:
    void Enter(Qt::KeyboardModifiers modifiers);
    void showSuggestions(std::int32_t offers, bool evenWhenEmpty, CommandBoxActions &actions);
    void showContainsSuggestions(CommandBoxActions &actions);
    void convertSlashes(QChar from, QChar to);
    void setLineToTypedPart();
    void rowSixteen(int key, Qt::KeyboardModifiers modifiers, KeyDownResult &result);
    void expandLine();
    CompletionSources sources() const;

    CommandBoxText &m_line;
    Services m_services;
    AutoCompleter *m_completer;
    HistoryNavigator m_history;
    bool m_swallow = false;
    bool m_previousWindowRemembered = false;
};
