#pragma once

#include "platform/IScreenInfo.h"
#include "platform/IShell.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class DynamicInputModel;

// Colours the command engine flashes the strip with (0x00BBGGRR).
namespace AlertColor {
constexpr std::uint32_t Red = 0x0000FF;     // a failed command
constexpr std::uint32_t Yellow = 0x00FFFF;  // a declined elevation prompt
}  // namespace AlertColor

// The main window's position and size, in pixels.
struct MainWindowBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MainWindowBounds &) const = default;
};

// What the Setup window does for "add" and "savepos": show itself, come to the
// front, create a new empty MagicWord (act_NewShortcut) and fill the edits
// that are set here.
struct SetupNewMagicWord {
    bool ensureVisible = true;
    std::optional<QString> Edit_Shortcut;
    std::optional<QString> Edit_Filename;
    std::optional<QString> Edit_Params;
    std::optional<QString> Edit_Notes;
    bool focusFilename = false;  // the focus goes to Edit_Filename
};

// How a message box looks; the texts are the engine's.
enum class QuestionKind {
    Error,         // the broken-MagicWord question
    Confirmation,  // "Are you sure ...?"
};

// Everything the command engine asks of the desktop program's windows. The
// engine never touches a window itself: the desktop program implements this
// with its real windows (a window that does not exist yet tells the user so),
// tests and `vornadel-cli run --dry-run` implement it by recording.
// Every call comes on the user-interface thread. Dialog calls are modal: they
// return once the user has answered.
class IEngineHost {
public:
    virtual ~IEngineHost() = default;

    // ---- The main window ----
    // The alert flash: ZDAlert(colour, duration).
    virtual void ZDAlert(std::uint32_t alertColor, int howLong) = 0;
    // Re-show and collapse the command box.
    virtual void HiUser() = 0;
    virtual void ByeUser() = 0;
    // Hide the main window (to the tray when it is shown).
    virtual void DoHide() = 0;
    // Close the main window; the program ends through its shutdown.
    virtual void CloseMainWindow() = 0;
    // Give the command box the focus again (e_CmdEnter).
    virtual void FocusCommandBox() = 0;
    // The command box's new text: the calculator's result line.
    virtual void SetCommandText(const QString &text) = 0;
    virtual MainWindowBounds MainWindowGeometry() const = 0;
    // The work area of the monitor that holds the main window.
    virtual ScreenRect MainMonitorWorkArea() const = 0;
    virtual void SetMainWindowLeft(int left) = 0;
    virtual void SetMainWindowTop(int top) = 0;
    // Returns the width the window really took (constraints may apply).
    virtual int SetMainWindowWidth(int width) = 0;

    // ---- Side windows ----
    // Setup shown, brought to the front and pulled onto the screen.
    virtual void ShowSetup() = 0;
    virtual void ShowSetupNewMagicWord(const SetupNewMagicWord &request) = 0;
    // Setup shown on the first MagicWord whose caption equals `magicWord`,
    // its property sheet open and the focus in Edit_Shortcut.
    virtual void ShowSetupEditMagicWord(const QString &magicWord) = 0;
    virtual void ShowJot() = 0;
    // An empty or unreadable date just opens the calendar.
    virtual void ShowCalendar(const QString &dateText) = 0;

    // ---- Dialogs ----
    // Shows the Dynamic Input window modally for the prompt the model was
    // prepared with (DynamicInputModel::BeginPrompt) and feeds it the user's
    // keys. True when it closed with OK; the answer is s_DynamicInput().
    virtual bool ShowDynamicInput(DynamicInputModel &model) = 0;
    // A plain message box, centred on the screen.
    virtual void ShowMessage(const QString &text) = 0;
    // A Yes/No box centred on the screen; true only for Yes.
    virtual bool AskYesNo(const QString &text, QuestionKind kind) = 0;
    // The system's question sound.
    virtual void QuestionBeep() = 0;
    // The open-with chooser for `target` over the registered applications
    // (possibly none); the chosen application's id, or nothing when cancelled.
    virtual std::optional<QString> ChooseApplication(const QString &target,
                                                     const QList<ApplicationChoice> &applications) = 0;
    // The account a "runasuser" launch runs as; nothing or empty: cancelled.
    virtual std::optional<QString> AskUserName(const QString &file) = 0;

    // ---- Tracing ----
    // A built-in word or target is about to act, with its arguments. Only
    // recording hosts care; the desktop program ignores it.
    virtual void BuiltinStarted(const QString &name, const QString &arguments)
    {
        Q_UNUSED(name);
        Q_UNUSED(arguments);
    }
};
