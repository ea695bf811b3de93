#pragma once

#include "engine/IEngineHost.h"

class IUserNotifier;
class TMain;

// The engine's host in the desktop program: the strip (TMain), the Dynamic
// Input window, message boxes and the open-with chooser. Windows this
// version does not have yet (Setup, Jot, the calendar) tell the user so.
// Once the program is shutting down no dialog opens any more: prompts count
// as cancelled, questions as No, messages go to the debug output.
// User-interface thread only.
class DesktopEngineHost : public IEngineHost {
  public:
    DesktopEngineHost(TMain &main, IUserNotifier &notifier);

    void ZDAlert(std::uint32_t alertColor, int howLong) override;
    void HiUser() override;
    void ByeUser() override;
    void DoHide() override;
    void CloseMainWindow() override;
    void FocusCommandBox() override;
    void SetCommandText(const QString &text) override;
    MainWindowBounds MainWindowGeometry() const override;
    ScreenRect MainMonitorWorkArea() const override;
    void SetMainWindowLeft(int left) override;
    void SetMainWindowTop(int top) override;
    int SetMainWindowWidth(int width) override;

    void ShowSetup() override;
    void ShowSetupNewMagicWord(const SetupNewMagicWord &request) override;
    void ShowSetupEditMagicWord(const QString &magicWord) override;
    void ShowJot() override;
    void ShowCalendar(const QString &dateText) override;

    bool ShowDynamicInput(DynamicInputModel &model) override;
    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &text, QuestionKind kind) override;
    void QuestionBeep() override;
    std::optional<QString> ChooseApplication(const QString &target,
                                             const QList<ApplicationChoice> &applications) override;
    std::optional<QString> AskUserName(const QString &file) override;

  private:
    void tellNotAvailable(const QString &windowName);

    TMain &m_main;
    IUserNotifier &m_notifier;
};
