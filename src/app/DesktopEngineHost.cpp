/*
 * Carries out the engine's host calls by forwarding them to the main strip window (TMain) and to
 * the user notifier. Calls for the window and the command box go straight to TMain. Geometry is
 * read and written through the window's position and size, and the work area comes from the
 * window's screen or the primary screen. Setup, Jot and calendar requests only tell the user
 * through the notifier that the window is not available. Every call that opens a dialog first
 * checks TMain's shutdown flag and gives the cancelled or negative answer without opening
 * anything.
 */
#include "app/DesktopEngineHost.h"

#include "app/AppStrings.h"
#include "app/CommandBox.h"
#include "app/TMain.h"
#include "engine/DynamicInputModel.h"
#include "platform/IUserNotifier.h"
#include "windows/OpenWithDialog.h"
#include "windows/Tfrm_Parameters.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>

DesktopEngineHost::DesktopEngineHost(TMain &main, IUserNotifier &notifier)
    : m_main(main), m_notifier(notifier)
{
}

void DesktopEngineHost::ZDAlert(std::uint32_t alertColor, int howLong)
{
    m_main.ZDAlert(alertColor, howLong);
}

void DesktopEngineHost::HiUser()
{
    m_main.HiUser();
}

void DesktopEngineHost::ByeUser()
{
    m_main.ByeUser();
}

void DesktopEngineHost::DoHide()
{
    m_main.DoHide();
}

void DesktopEngineHost::CloseMainWindow()
{
    m_main.close();
}

void DesktopEngineHost::FocusCommandBox()
{
    m_main.FocusCommandBox();
}

void DesktopEngineHost::SetCommandText(const QString &text)
{
    m_main.e_Cmd->setText(text);
}

MainWindowBounds DesktopEngineHost::MainWindowGeometry() const
{
    return {m_main.x(), m_main.y(), m_main.width(), m_main.height()};
}

ScreenRect DesktopEngineHost::MainMonitorWorkArea() const
{
    // The screen the strip is on is used first; the primary screen stands in when the window has
    // none, and an empty rectangle comes back when neither exists.
    const QScreen *screen = m_main.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    // Qt's origin plus size becomes x, y, x + width, y + height: a 1920x1040 area at (0,40) gives
    // (0, 40, 1920, 1080).
    return {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
}

void DesktopEngineHost::SetMainWindowLeft(int left)
{
    // Only the horizontal position changes; the current top is kept.
    m_main.move(left, m_main.y());
}

void DesktopEngineHost::SetMainWindowTop(int top)
{
    m_main.move(m_main.x(), top);
}

int DesktopEngineHost::SetMainWindowWidth(int width)
{
    // The result of TMain::SetWidth goes back to the engine unchanged.
    return m_main.SetWidth(width);
}

void DesktopEngineHost::tellNotAvailable(const QString &windowName)
{
    // The window name is put into the %1 of the kWindowNotAvailable text.
    m_notifier.showMessage(AppStrings::kWindowNotAvailable.arg(windowName));
}

void DesktopEngineHost::ShowSetup()
{
    tellNotAvailable(AppStrings::kSetupWindowName);
}

void DesktopEngineHost::ShowSetupNewMagicWord(const SetupNewMagicWord &)
{
    tellNotAvailable(AppStrings::kSetupWindowName);
}

void DesktopEngineHost::ShowSetupEditMagicWord(const QString &)
{
    tellNotAvailable(AppStrings::kSetupWindowName);
}

void DesktopEngineHost::ShowJot()
{
    tellNotAvailable(AppStrings::kJotWindowName);
}

void DesktopEngineHost::ShowCalendar(const QString &)
{
    tellNotAvailable(AppStrings::kCalendarWindowName);
}

bool DesktopEngineHost::ShowDynamicInput(DynamicInputModel &model)
{
    Tfrm_Parameters *window = m_main.frm_Parameters();
    // With no Parameters window, or during shutdown, the model still gets Closed() so it learns
    // the prompt ended, and false reports a cancel.
    if (!window || m_main.bShuttingDown()) {
        model.Closed();
        return false;
    }
    return window->Ask(model);
}

void DesktopEngineHost::ShowMessage(const QString &text)
{
    m_notifier.showMessage(text);
}

bool DesktopEngineHost::AskYesNo(const QString &text, QuestionKind)
{
    if (m_main.bShuttingDown())
        return false;
    // The QuestionKind is not used here; every question opens with No as the default button.
    return m_notifier.askYesNo(text, false);
}

void DesktopEngineHost::QuestionBeep()
{
    QApplication::beep();
}

std::optional<QString> DesktopEngineHost::ChooseApplication(const QString &target,
                                                            const QList<ApplicationChoice> &applications)
{
    if (m_main.bShuttingDown())
        return std::nullopt;
    OpenWithDialog dialog(target, applications, &m_main);
    // Rejecting the dialog and accepting it with no application chosen both count as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.chosenApplicationId().isEmpty())
        return std::nullopt;
    return dialog.chosenApplicationId();
}

std::optional<QString> DesktopEngineHost::AskUserName(const QString &file)
{
    if (m_main.bShuttingDown())
        return std::nullopt;
    bool ok = false;
    const QString name = QInputDialog::getText(&m_main, AppStrings::kApplicationTitle,
                                               QStringLiteral("Run \"%1\" as the user:").arg(file),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancel gives nullopt; OK with an empty field gives an empty string, because only the
    // surrounding blanks are trimmed.
    if (!ok)
        return std::nullopt;
    return name.trimmed();
}
