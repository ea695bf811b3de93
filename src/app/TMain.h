#pragma once

#include "app/AlertFlash.h"
#include "app/CommandBox.h"
#include "app/HotkeyRegistration.h"
#include "app/Housekeeping.h"
#include "app/HoverCountdown.h"
#include "app/ShutdownSequence.h"
#include "app/StripStacking.h"
#include "app/SystemEventReactions.h"
#include "engine/KeyState.h"
#include "platform/InstanceMessage.h"
#include "windows/Tfrm_Parameters.h"

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class CommandEngine;
class DesktopEngineHost;
class DisplayString;
class IClipboard;
class IClock;
class IDebugOutput;
class IEngineScheduler;
class IForegroundActivator;
class IGlobalHotkeys;
class IPowerSession;
class IScreenInfo;
class IScreenSaver;
class IShell;
class ISoundPlayer;
class ISystemEvents;
class ISystemInfo;
class IUserNotifier;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class TVornadelSettings;
class VornadelContext;
struct SystemFacts;

// The main window: the borderless, stay-on-top strip that shows the time and
// date while idle and the command box e_Cmd while serving the user.
//
// FormCreate runs the start-up (data folder and load, appearance, timers,
// hotkeys, the Dynamic Input window, notifications, "_STARTUP"); DoShutdown
// is the one way out, however the end is asked for. The rules live in plain
// classes (AlertFlash, Housekeeping, HoverCountdown, StripHitTest,
// StripPlacement, HotkeyRegistration, ShutdownSequence, SystemEventReactions,
// InstanceCommand); this widget wires them to the screen, the timers and the
// platform services passed in, which must outlive it.
//
// The Windows original activates synchronously; X11 window managers activate
// a window some milliseconds after being asked. So the bring-up hotkey shows
// the box and gives it the focus before asking, and holds the keyboard for it
// meanwhile: keys typed the instant after the hotkey land in the box in
// order. HiUser runs again when the activation arrives.
//
// User-interface thread only.
class TMain : public QWidget {
    Q_OBJECT
  public:
    struct Services {
        VornadelContext &context;
        IGlobalHotkeys &hotkeys;
        IForegroundActivator &activator;
        IScreenSaver &screenSaver;
        ISystemEvents &systemEvents;
        ISystemInfo &systemInfo;
        IShell &shell;
        ISoundPlayer &sound;
        IClipboard &clipboard;
        IPowerSession &power;
        IEngineScheduler &scheduler;
        IUserNotifier &notifier;
        const SystemFacts &facts;
    };

    // RGB(16, 0, 0): the colour that turns see-through in ghost mode.
    static constexpr std::uint32_t kColorKey = 16;
    static constexpr int kMinimumWidth = 30;
    static constexpr int kNarrowCommandBoxWidth = 12;
    static constexpr int kGeneralIntervalMs = 500;
    static constexpr int kAlertFlashIntervalMs = 100;
    // How long the bring-up hotkey waits for the desktop to activate the
    // strip before it leaves the box hidden again.
    static constexpr int kActivationWaitMs = 1000;

    explicit TMain(Services services, QWidget *parent = nullptr);
    // FormDestroy.
    ~TMain() override;

    void FormCreate();
    void DoShutdown();
    bool bShuttingDown() const { return m_shutdown.bShuttingDown(); }

    // ---- Commands ----
    // RunCommandLine through the engine; while it runs (modal prompts
    // included) a shutdown saves at once but releases the program-wide
    // objects only afterwards.
    bool RunCommandLine(const QString &line, bool recordInHistory, bool quiet, KeyState keys = {});
    bool RunEventWord(const QString &word, const QString &data);
    // ExpandCommandText of the engine; any thread (completion searches).
    QString ExpandCommandText(const QString &text);
    // A start's command (this one's own, or a second start's): an exchange
    // file is imported, anything else is run; bringToFront then shows the
    // strip as the bring-up hotkey does.
    void ReceiveInstanceMessage(const InstanceMessage &message, bool bringToFront = true);

    // ---- Activation and visibility ----
    void HandleHotkey(int id, quint32 timestamp);
    void HiUser();
    void ByeUser();
    void e_CmdEnter();
    void e_CmdExit();
    void SetGhost(bool on);
    void SetWindowRegion();
    int SetWidth(int newWidth);
    void SetHeight();
    void DoHide();
    void KeepOnScreen();
    bool ForceForegroundWindow(quint32 timestamp = 0);
    void FocusCommandBox();
    quintptr previousForegroundWindow() const { return m_previousForeground; }

    // ---- Timers and alerts ----
    void ZDAlert(std::uint32_t alertColor, int howLong);
    void Timer_GeneralTimer();
    void Timer_AlertFlashTimer();
    void Timer_HoverTimer();

    // ---- State for the host and tests ----
    CommandEngine &engine() { return *m_engine; }
    Tfrm_Parameters *frm_Parameters() const { return m_frmParameters; }
    std::uint32_t backgroundColor() const { return m_background; }
    bool ghostOn() const { return m_ghost; }
    bool keyboardHookInstalled() const { return m_winRHook; }
    const HotkeyRegistration::Result &hotkeyRegistration() const { return m_hotkeys; }
    bool trayIconVisible() const;
    QString trayTip() const;
    bool hiddenNoticeGiven() const { return m_hiddenNoticeGiven; }
    // The tray icon was clicked (left or right button released).
    void TrayIconClicked();

    CommandBox *e_Cmd;
    QLabel *lbl_time;
    QLabel *lbl_date;
    QMenu *mnu_Popup;
    QTimer Timer_AlertFlash;
    QTimer Timer_General;
    QTimer Timer_Hover;

  signals:
    // The first paint after FormCreate (start-up measurements wait for it).
    void firstPainted();

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    TVornadelSettings *settings() const;
    void applyAppearance();
    void bindSystemEvents();
    void unbindSystemEvents();
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onClipboardChanged();
    void onEnvironmentRefreshed(const QStringList &changedNames);
    void onDisplayChanged(int bitsPerPixel, int width, int height);
    void restoreCommandBoxWidth();
    void prepareCommandBox(quint32 timestamp);
    void onActivationWaitOver();
    void setNoActivateOnClick(bool on);
    void showIdleLook();
    void paintBackground(std::uint32_t colour);
    void paintFlashColour(std::optional<std::uint32_t> colour);
    void RefreshDisplay();
    void layoutLabels();
    QImage ghostCoverage();
    static QRgb ghostKeyRgb();
    void reassertStayOnTopIfDue();
    void ensureTrayIcon();
    void removeTrayIcon();
    void tellHiddenOnce();
    void bringToFront(const QString &activationToken);
    ShutdownSequence::Steps shutdownSteps();

    Services m_services;
    IDebugOutput &m_debug;
    IScreenInfo &m_screen;
    IClock &m_clock;
    std::unique_ptr<DesktopEngineHost> m_host;
    std::unique_ptr<CommandEngine> m_engine;
    std::unique_ptr<DisplayString> m_display;
    ShutdownSequence m_shutdown;
    AlertFlash m_alert;
    Housekeeping m_housekeeping;
    HoverCountdown m_hover;
    SystemEventReactions m_reactions;
    HotkeyRegistration::Result m_hotkeys;
    QPointer<Tfrm_Parameters> m_frmParameters;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer m_activationWait;
    StripStacking m_stacking;
    QMutex m_expansionLock;

    std::uint32_t m_background = 0;
    bool m_ghost = false;
    bool m_winRHook = false;
    bool m_activationBound = false;
    bool m_systemEventsBound = false;
    bool m_hiddenNoticeGiven = false;
    bool m_painted = false;
    quintptr m_previousForeground = 0;
    quint32 m_lastHotkeyTime = 0;

    enum class MouseAction { None, Dragging, Resizing };
    MouseAction m_mouseAction = MouseAction::None;
    QPoint m_pressOffset;
    int m_pressGlobalX = 0;
    int m_pressWidth = 0;
};
