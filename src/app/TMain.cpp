/*
 * Implements the main strip window: a frameless bar with date and time labels and a command box
 * that appears on activation. Hotkeys, tray clicks and messages from later instances all lead to
 * prepareCommandBox, ForceForegroundWindow and HiUser. Losing activation leads through ByeUser to
 * the idle, ghost or hidden look. FormCreate loads the settings and starts the timers; handlers
 * that need settings return early while settings() is null. Commands run through the engine under
 * a hold on the shutdown sequence. Once shutting down, most handlers do nothing.
 */
#include "app/TMain.h"

#include "app/AppStrings.h"
#include "app/CommandBox.h"
#include "app/DesktopEngineHost.h"
#include "app/ExchangeFileImport.h"
#include "app/InstanceCommand.h"
#include "app/StripHitTest.h"
#include "app/StripPlacement.h"
#include "app/StripStacking.h"
#include "app/StripStyle.h"
#include "app/TrayTip.h"
#include "engine/CommandEngine.h"
#include "engine/DisplayString.h"
#include "platform/IClipboard.h"
#include "platform/IClock.h"
#include "platform/IDebugOutput.h"
#include "platform/IForegroundActivator.h"
#include "platform/IGlobalHotkeys.h"
#include "platform/IScreenInfo.h"
#include "platform/IScreenSaver.h"
#include "platform/ISoundPlayer.h"
#include "platform/ISystemEvents.h"
#include "platform/IUserNotifier.h"
#include "platform/SystemFacts.h"
#include "platform/linux/LinuxWindowBehaviour.h"
#include "settings/VornadelContext.h"
#include "text/FormatSettings.h"
#include "windows/Tfrm_Parameters.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPainter>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QWheelEvent>
#include <QWindow>
#include <QtMath>
#include <exception>

namespace {

constexpr int kCommandBoxLeft = 4;
constexpr int kCommandBoxTop = 2;
constexpr int kCommandBoxWidthMargin = 8;
constexpr int kHeightPadding = 4;
constexpr int kDateLabelLeft = 16;
constexpr int kLabelTop = 2;
constexpr int kLabelGap = 2;
constexpr int kSizerWidth = 10;
// The sample has a tall capital, a descender and a punctuation mark, so the measured height covers
// both ascent and descent.
const QString kHeightSample = QStringLiteral("Wg!");

// A desktop start-up id ends in "_TIME<X server time>" when the launcher
// knew the time of the click or key that started us.
quint32 timestampOfToken(const QString &token)
{
    // Example: a token ending in "_TIME4711" yields 4711. No suffix, or digits too large for
    // toUInt, yields 0.
    static const QRegularExpression time(QStringLiteral("_TIME(\\d+)$"));
    const QRegularExpressionMatch match = time.match(token);
    return match.hasMatch() ? match.captured(1).toUInt() : 0;
}

// Draws a 32×32 icon: a rounded bar in the given background colour, with a bold "V" in the text
// colour.
QIcon programIcon(std::uint32_t background, std::uint32_t text)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(StripStyle::ColorFromRef(background));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 8, 30, 16), 5, 5);
    painter.setPen(StripStyle::ColorFromRef(text));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(QRectF(1, 8, 30, 16), Qt::AlignCenter, QStringLiteral("V"));
    return QIcon(pixmap);
}

} // namespace

TMain::TMain(Services services, QWidget *parent)
    : QWidget(parent), m_services(services), m_debug(services.context.services().debug),
      m_screen(services.context.services().screen), m_clock(services.context.services().clock),
      m_shutdown(services.context, services.context.services().debug, shutdownSteps()),
      m_alert(services.context),
      m_reactions(
          services.context.services().debug,
          [this](const QString &word, const QString &data) { return RunEventWord(word, data); },
          [this] {
              // The same lock guards ExpandCommandText, so an expansion never meets an environment
              // being replaced.
              const QMutexLocker lock(&m_expansionLock);
              m_engine->SetEnvironment(QProcessEnvironment::systemEnvironment());
          })
{
    setWindowTitle(AppStrings::kApplicationTitle);
    // Closing the strip must not quit through Qt's last-window rule; closeEvent quits by itself
    // after DoShutdown.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumWidth(kMinimumWidth);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // A starting size only; FormCreate sets the saved width, and SetHeight sets the height.
    resize(287, 23);

    lbl_date = new QLabel(this);
    lbl_time = new QLabel(this);
    for (QLabel *label : {lbl_date, lbl_time}) {
        label->setTextFormat(Qt::PlainText);
        // The labels ignore the mouse, so clicks and drags reach the strip's own hit testing.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->move(kDateLabelLeft, kLabelTop);
    }

    // The box runs its lines and expansions through this window, so each command passes the
    // shutdown hold in RunCommandLine.
    e_Cmd = new CommandBox(
        CommandKeyMap::Services{services.context, services.clipboard, services.context.services().store,
                                [this](const QString &line, bool record, bool quiet, KeyState keys) {
                                    return RunCommandLine(line, record, quiet, keys);
                                },
                                [this](const QString &text) { return ExpandCommandText(text); }},
        this);
    e_Cmd->setAutoFillBackground(true);
    e_Cmd->setContextMenuPolicy(Qt::NoContextMenu);
    e_Cmd->move(kCommandBoxLeft, kCommandBoxTop);
    // The box stays hidden until the strip is activated; prepareCommandBox and HiUser show it.
    e_Cmd->hide();
    // The filter sends the box's context-menu requests to the strip's own menu.
    e_Cmd->installEventFilter(this);
    connect(e_Cmd, &CommandBox::popupMenuRequested, this,
            [this] { mnu_Popup->popup(mapToGlobal(QPoint(0, 0))); });
    connect(e_Cmd, &CommandBox::previousWindowRequested, this, [this] {
        // Only a foreground window recorded by HandleHotkey can be returned to; 0 means none was
        // recorded.
        if (m_previousForeground != 0)
            m_services.activator.forceForeground(m_previousForeground, 0);
    });
    connect(e_Cmd, &CommandBox::desktopFocusRequested, this, &TMain::ByeUser);

    mnu_Popup = new QMenu(this);
    QAction *mi_Exit = mnu_Popup->addAction(AppStrings::kExitMenuItem);
    // Exit closes the window, which runs closeEvent and so the shutdown.
    connect(mi_Exit, &QAction::triggered, this, &QWidget::close);

    Timer_General.setInterval(kGeneralIntervalMs);
    Timer_AlertFlash.setInterval(kAlertFlashIntervalMs);
    Timer_Hover.setInterval(HoverCountdown::kIntervalMs);
    connect(&Timer_General, &QTimer::timeout, this, &TMain::Timer_GeneralTimer);
    connect(&Timer_AlertFlash, &QTimer::timeout, this, &TMain::Timer_AlertFlashTimer);
    connect(&Timer_Hover, &QTimer::timeout, this, &TMain::Timer_HoverTimer);
    m_activationWait.setSingleShot(true);
    m_activationWait.setInterval(kActivationWaitMs);
    connect(&m_activationWait, &QTimer::timeout, this, &TMain::onActivationWaitOver);

    // The engine receives *m_host, so the host is built first.
    m_host = std::make_unique<DesktopEngineHost>(*this, m_services.notifier);
    m_engine = std::make_unique<CommandEngine>(
        CommandEngine::Services{m_services.context, m_services.shell, m_services.sound, m_services.clipboard,
                                m_services.power, m_services.scheduler, *m_host});

    // Lets the context read the current position and width when saving. The destructor clears it
    // before the window goes.
    m_services.context.setMainWindowPlacementSource(
        [this]() -> std::optional<VornadelContext::MainWindowPlacement> {
            return VornadelContext::MainWindowPlacement{x(), y(), width()};
        });
    connect(&m_services.hotkeys, &IGlobalHotkeys::hotkeyPressed, this, &TMain::HandleHotkey);
}

TMain::~TMain()
{
    m_debug.trace(AppStrings::kTraceFormDestroyEnter);
    // DoShutdown runs here too; when it has already run, it only traces.
    DoShutdown();
    m_debug.trace(AppStrings::kTraceFormDestroyExit);
    m_services.context.setMainWindowPlacementSource({});
    // Completion searches expand through the engine, which goes before the
    // box (a child widget) does.
    e_Cmd->waitForCompletion();
}

QString TMain::ExpandCommandText(const QString &text)
{
    const QMutexLocker lock(&m_expansionLock);
    // The lock is held across the whole expansion, so the environment callback cannot swap the
    // engine's environment meanwhile.
    return m_engine->ExpandCommandText(text);
}

TVornadelSettings *TMain::settings() const
{
    return m_services.context.oSettings.get();
}

// ---- Start-up ---------------------------------------------------------------

void TMain::FormCreate()
{
    VornadelContext &context = m_services.context;
    // Settings exist only after StartUpLoad, so every step below depends on it.
    context.StartUpLoad();
    TVornadelSettings &s = *settings();
    m_display = std::make_unique<DisplayString>(s, m_services.systemInfo, m_clock,
                                                m_services.facts.computerName, m_services.facts.userName,
                                                FormatSettings::fromLocale(QLocale::system()));
    // Bound before the window is shown, so a session end during the rest of start-up already leads
    // to DoShutdown.
    bindSystemEvents();

    setWindowFlags(LinuxWindowBehaviour::stripWindowFlags(s.bAllowAltTab, s.bStayOnTop));
    move(s.MainLeft, s.MainTop);
    // A saved width below kMinimumWidth is raised to it.
    resize(std::max(s.MainWidth, kMinimumWidth), height());
    setWindowOpacity(LinuxWindowBehaviour::opacityForAlpha(s.MainActiveOpacity));
    applyAppearance();
    SetHeight();
    paintBackground(s.Color_Main);
    Timer_General.start();
    // SetWidth applies the window region again, now that height and background are set.
    SetWidth(s.MainWidth);
    // From here on, activation changes run HiUser or ByeUser.
    m_activationBound = true;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TMain::onApplicationStateChanged);

    m_hotkeys = HotkeyRegistration::RegisterHotkeys(m_services.hotkeys, s, m_debug);
    m_frmParameters = new Tfrm_Parameters({context, m_screen, m_debug, m_services.notifier}, this);
    m_frmParameters->setFadeOnClose(LinuxWindowBehaviour::compositorActive());
    m_winRHook = HotkeyRegistration::CaptureWinKeys(m_services.hotkeys, s, m_debug);
    setNoActivateOnClick(s.bNoMouseActivation);

    // One immediate tick fills the labels instead of waiting a full interval.
    Timer_GeneralTimer();
    if (isActiveWindow())
        HiUser();
    // _STARTUP runs last, once the timers, hotkeys and the prompt window exist.
    RunEventWord(QStringLiteral("_STARTUP"), QString());
}

void TMain::applyAppearance()
{
    const TVornadelSettings &s = *settings();
    e_Cmd->setFont(StripStyle::FontFromSpec(s.CmdFont));
    // A zero or negative margin keeps the box's default text margins.
    if (s.MainLeftMargin > 0)
        e_Cmd->setTextMargins(s.MainLeftMargin, 0, 0, 0);
    QPalette box = e_Cmd->palette();
    box.setColor(QPalette::Base, StripStyle::ColorFromRef(s.Color_Edit));
    box.setColor(QPalette::Window, StripStyle::ColorFromRef(s.Color_Edit));
    box.setColor(QPalette::Text, StripStyle::ColorFromRef(s.CmdFont.color));
    e_Cmd->setPalette(box);

    const QFont labelFont = StripStyle::FontFromSpec(s.CmdFont);
    const std::pair<QLabel *, std::uint32_t> labels[] = {{lbl_time, s.Color_MainTime},
                                                         {lbl_date, s.Color_MainDate}};
    for (const auto &[label, colour] : labels) {
        label->setFont(labelFont);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, StripStyle::ColorFromRef(colour));
        label->setPalette(palette);
    }
}

void TMain::bindSystemEvents()
{
    // A second call is ignored, so no signal is connected twice.
    if (m_systemEventsBound)
        return;
    m_systemEventsBound = true;
    ISystemEvents &events = m_services.systemEvents;
    connect(&events, &ISystemEvents::sessionEnding, this, &TMain::DoShutdown);
    connect(&events, &ISystemEvents::displayChanged, this, &TMain::onDisplayChanged);
    connect(&events, &ISystemEvents::sessionUnlocked, this, [this] {
        if (!bShuttingDown())
            m_reactions.SessionUnlocked();
    });
    connect(&events, &ISystemEvents::clipboardChanged, this, &TMain::onClipboardChanged);
    connect(&events, &ISystemEvents::environmentRefreshed, this, &TMain::onEnvironmentRefreshed);
}

void TMain::unbindSystemEvents()
{
    if (!m_systemEventsBound)
        return;
    m_systemEventsBound = false;
    ISystemEvents &events = m_services.systemEvents;
    // sessionEnding stays connected; a later DoShutdown only traces.
    disconnect(&events, &ISystemEvents::displayChanged, this, nullptr);
    disconnect(&events, &ISystemEvents::sessionUnlocked, this, nullptr);
    disconnect(&events, &ISystemEvents::clipboardChanged, this, nullptr);
    disconnect(&events, &ISystemEvents::environmentRefreshed, this, nullptr);
}

// ---- Shutdown ---------------------------------------------------------------

ShutdownSequence::Steps TMain::shutdownSteps()
{
    ShutdownSequence::Steps steps;
    steps.StopTimers = [this] {
        // Activation is unbound first, so focus changes during the teardown cannot run HiUser or
        // ByeUser.
        m_activationBound = false;
        disconnect(qApp, &QGuiApplication::applicationStateChanged, this, nullptr);
        Timer_General.stop();
        Timer_AlertFlash.stop();
        Timer_Hover.stop();
        m_activationWait.stop();
    };
    steps.SaveSubformPositions = [this] {
        if (m_frmParameters) {
            m_frmParameters->SavePosition();
            // A prompt still open ends as cancelled, so its command finishes.
            if (m_frmParameters->isVisible())
                m_frmParameters->reject();
        }
    };
    steps.RemoveKeyboardHook = [this] {
        // The Win-key captures are released only when CaptureWinKeys reported them taken.
        if (m_winRHook)
            m_services.hotkeys.setCapturedWinKeys(HotkeyRegistration::kBringUpId, false, false, false);
        m_winRHook = false;
    };
    steps.UnregisterNotifications = [this] { unbindSystemEvents(); };
    steps.RemoveTrayIcon = [this] { removeTrayIcon(); };
    steps.UnregisterHotkeys = [this] {
        // This runs from DoFreeStuff, after the program-wide objects are freed, so the hotkeys
        // stay registered while a held command finishes.
        m_services.hotkeys.unregisterHotkey(HotkeyRegistration::kBringUpId);
        m_services.hotkeys.unregisterHotkey(HotkeyRegistration::kJotId);
    };
    return steps;
}

void TMain::DoShutdown()
{
    m_shutdown.DoShutdown();
}

void TMain::closeEvent(QCloseEvent *event)
{
    // The shutdown runs before the quit, so the settings are saved even though the event loop ends
    // right after.
    DoShutdown();
    event->accept();
    QCoreApplication::quit();
}

// ---- Commands ---------------------------------------------------------------

bool TMain::RunCommandLine(const QString &line, bool recordInHistory, bool quiet, KeyState keys)
{
    if (bShuttingDown())
        return false;
    // The guard ends the hold when the engine call returns or throws. A shutdown asked for
    // meanwhile frees the objects only after the command.
    struct Hold {
        ShutdownSequence &shutdown;
        explicit Hold(ShutdownSequence &sequence) : shutdown(sequence) { shutdown.HoldRelease(); }
        ~Hold() { shutdown.EndHold(); }
    } hold(m_shutdown);
    return m_engine->RunCommandLine(line, recordInHistory, quiet, keys);
}

bool TMain::RunEventWord(const QString &word, const QString &data)
{
    if (bShuttingDown())
        return false;
    // This is the same hold as in RunCommandLine, taken by hand.
    m_shutdown.HoldRelease();
    const bool result = m_engine->RunEventWord(word, data);
    m_shutdown.EndHold();
    return result;
}

void TMain::ReceiveInstanceMessage(const InstanceMessage &message, bool bringToFrontAfter)
{
    if (bShuttingDown())
        return;
    const InstanceCommand::Received received =
        InstanceCommand::Classify(message.commandText, message.workingDirectory);
    // An imported file bypasses the engine but still holds back the release while it runs.
    if (received.kind == InstanceCommand::Received::Kind::ImportFile) {
        m_shutdown.HoldRelease();
        ExchangeFileImport::ImportAll(received.text, m_services.context, m_services.notifier);
        m_shutdown.EndHold();
    } else if (received.kind == InstanceCommand::Received::Kind::Run) {
        // A forwarded line is recorded in the history and is not quiet.
        RunCommandLine(received.text, true, false);
    }
    // Checked again because the command itself may have started the shutdown.
    if (bringToFrontAfter && !bShuttingDown())
        bringToFront(message.activationToken);
}

void TMain::bringToFront(const QString &activationToken)
{
    // The tray icon only stands in for a hidden strip, so showing the strip removes it.
    if (!isVisible()) {
        show();
        removeTrayIcon();
    }
    KeepOnScreen();
    const quint32 timestamp = timestampOfToken(activationToken);
    prepareCommandBox(timestamp);
    ForceForegroundWindow(timestamp);
    HiUser();
}

// ---- Activation -------------------------------------------------------------

void TMain::HandleHotkey(int id, quint32 timestamp)
{
    TVornadelSettings *s = settings();
    if (bShuttingDown() || !s)
        return;
    if (id == HotkeyRegistration::kJotId) {
        m_host->ShowJot();
        return;
    }
    if (id != HotkeyRegistration::kBringUpId)
        return;
    // Remembers the window that had the focus so the box can return to it; no window, or the strip
    // itself, keeps the old one.
    const quintptr foreground = m_services.activator.foregroundWindow();
    if (foreground != 0 && foreground != winId()) {
        m_previousForeground = foreground;
        e_Cmd->setPreviousWindowRemembered(true);
    }
    if (s->bChaseCursor) {
        const QPoint at = StripPlacement::ChaseCursor(QCursor::pos(), height());
        move(at);
    }
    // A visible strip may hold a box that ByeUser left narrow, so the box is widened to full
    // width.
    if (isVisible()) {
        e_Cmd->resize(width() - kCommandBoxWidthMargin, e_Cmd->height());
    } else {
        show();
        removeTrayIcon();
    }
    KeepOnScreen();
    // Kept for HiUser's later activation attempt, which has no event time of its own.
    m_lastHotkeyTime = timestamp;
    prepareCommandBox(timestamp);
    ForceForegroundWindow(timestamp);
    HiUser();
}

// The box takes the focus before the desktop activates the strip, and the
// keyboard is held for it meanwhile, so nothing typed is lost.
void TMain::prepareCommandBox(quint32 timestamp)
{
    // Clicks may activate the strip while the box is up; showIdleLook restores the setting.
    setNoActivateOnClick(false);
    if (TVornadelSettings *s = settings(); s && s->bGhost)
        SetGhost(false);
    e_Cmd->show();
    e_Cmd->raise();
    e_Cmd->setFocus();
    // The hold and the wait apply only when the strip is not yet active; the timer undoes the hold
    // if activation never arrives.
    if (!isActiveWindow()) {
        m_services.activator.holdKeyboardFor(winId(), timestamp);
        m_activationWait.start();
    }
}

void TMain::onActivationWaitOver()
{
    // HiUser stops this timer on activation, so an active window here means nothing is left to
    // undo.
    if (bShuttingDown() || isActiveWindow())
        return;
    // The desktop refused the activation: the strip stays behind, idle.
    m_services.activator.releaseKeyboard();
    showIdleLook();
}

bool TMain::ForceForegroundWindow(quint32 timestamp)
{
    raise();
    const bool asked = m_services.activator.forceForeground(winId(), timestamp);
    const TVornadelSettings *s = settings();
    // Returns the first attempt's result unless the strip is still inactive and
    // bAggressiveShowWindow asks for more.
    if (isActiveWindow() || !s || !s->bAggressiveShowWindow)
        return asked;
    // The second, stronger attempt: the toolkit's own request, which also
    // stamps the window with the newest user time it has seen, so window
    // managers with focus-stealing prevention do not refuse it.
    activateWindow();
    return true;
}

void TMain::HiUser()
{
    TVornadelSettings *s = settings();
    if (bShuttingDown() || !s)
        return;
    // The hover countdown ends, because the strip is now in use.
    Timer_Hover.stop();
    // A pending prompt or question keeps the focus.
    if (m_frmParameters && m_frmParameters->isVisible()) {
        m_frmParameters->raise();
        m_frmParameters->activateWindow();
        return;
    }
    // Any other modal dialog also keeps the focus over the command box.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    if (!isVisible())
        show();
    // A forced attempt may succeed at once. If not, HiUser returns and runs again from changeEvent
    // when activation arrives.
    if (!isActiveWindow())
        ForceForegroundWindow(m_lastHotkeyTime);
    if (!isActiveWindow())
        return;
    // Activation came, so the refusal fallback in onActivationWaitOver is no longer needed.
    m_activationWait.stop();
    if (s->bGhost)
        SetGhost(false);
    e_Cmd->show();
    e_Cmd->raise();
    e_Cmd->setFocus();
    e_CmdEnter();
    m_services.systemEvents.refreshEnvironment();
}

void TMain::e_CmdEnter()
{
    const TVornadelSettings *s = settings();
    if (!s)
        return;
    // e_CmdEnter restores the active opacity and edit colours that the idle look or a ghost may
    // have changed.
    setWindowOpacity(LinuxWindowBehaviour::opacityForAlpha(s->MainActiveOpacity));
    QPalette box = e_Cmd->palette();
    box.setColor(QPalette::Base, StripStyle::ColorFromRef(s->Color_Edit));
    box.setColor(QPalette::Window, StripStyle::ColorFromRef(s->Color_Edit));
    e_Cmd->setPalette(box);
}

void TMain::e_CmdExit()
{
    e_Cmd->hide();
}

void TMain::FocusCommandBox()
{
    if (bShuttingDown())
        return;
    e_Cmd->show();
    e_Cmd->setFocus();
    e_CmdEnter();
}

void TMain::ByeUser()
{
    TVornadelSettings *s = settings();
    if (bShuttingDown() || !s)
        return;
    m_activationWait.stop();
    // An empty box shrinks to kNarrowCommandBoxWidth. resizeEvent keeps it narrow while it is
    // hidden.
    if (e_Cmd->text().isEmpty())
        e_Cmd->resize(kNarrowCommandBoxWidth, e_Cmd->height());
    // A strip that chased the cursor returns to its home position.
    if (s->bChaseCursor)
        move(s->MainLeft, s->MainTop);
    if (s->bAutoHide) {
        DoHide();
        return;
    }
    showIdleLook();
    // The window manager may have lowered the strip while it was active, so stay-on-top is
    // asserted again.
    if (s->bStayOnTop && isVisible())
        LinuxWindowBehaviour::reassertStayOnTop(windowHandle());
    update();
}

void TMain::showIdleLook()
{
    const TVornadelSettings *s = settings();
    e_CmdExit();
    // A ghost paints the key colour, and a solid strip uses the idle opacity instead.
    if (s->bGhost)
        SetGhost(true);
    else
        setWindowOpacity(LinuxWindowBehaviour::opacityForAlpha(s->MainIdleOpacity));
    setNoActivateOnClick(s->bNoMouseActivation);
}

void TMain::setNoActivateOnClick(bool on)
{
    setAttribute(Qt::WA_ShowWithoutActivating, on);
    // windowHandle() is null until the native window exists; then only the attribute is set, and
    // showEvent applies both again.
    if (QWindow *window = windowHandle())
        window->setFlag(Qt::WindowDoesNotAcceptFocus, on);
}

void TMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Ignored before FormCreate binds activation and after StopTimers unbinds it.
    if (event->type() != QEvent::ActivationChange || !m_activationBound)
        return;
    if (isActiveWindow())
        HiUser();
    else
        ByeUser();
}

void TMain::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (!m_activationBound)
        return;
    if (state == Qt::ApplicationActive)
        HiUser();
    else if (state == Qt::ApplicationInactive)
        ByeUser();
}

// ---- Ghost, shape and size --------------------------------------------------

void TMain::SetGhost(bool on)
{
    const TVornadelSettings *s = settings();
    if (!s)
        return;
    m_ghost = on;
    // The ghost paints kColorKey, which SetWindowRegion cuts out of the mask.
    paintBackground(on ? kColorKey : s->Color_Main);
}

void TMain::SetWindowRegion()
{
    const TVornadelSettings *s = settings();
    if (!s)
        return;
    // The rounded outline comes from the window size and MainCornerRounding.
    QRegion region = LinuxWindowBehaviour::roundedRegion(size(), s->MainCornerRounding);
    // Pixels are cut only while the key colour is actually painted, so a flash on a ghost shows
    // the full shape.
    if (m_ghost && m_background == kColorKey)
        region &= LinuxWindowBehaviour::regionWithoutColour(ghostCoverage(), ghostKeyRgb());
    setMask(region);
}

QRgb TMain::ghostKeyRgb()
{
    return StripStyle::ColorFromRef(kColorKey).rgb();
}

// The strip as drawn at the screen's resolution, reduced to one pixel per
// mask unit (the mask is in device-independent pixels): a unit keeps the
// key colour only when every screen pixel in it does, so on a high-DPI
// screen no edge of the sharply drawn text is cut off.
QImage TMain::ghostCoverage()
{
    // A ratio below 1 is treated as 1, so the drawing never has fewer pixels than the mask.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    QImage drawn(QSize(qCeil(width() * ratio), qCeil(height() * ratio)), QImage::Format_RGB32);
    drawn.setDevicePixelRatio(ratio);
    render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // At ratio 1 the drawing already has one pixel per mask unit.
    if (ratio == 1.0)
        return drawn;
    // Alpha is forced on both sides of the comparison, so only RGB decides.
    const QRgb key = ghostKeyRgb() | 0xFF000000u;
    QImage coverage(size(), QImage::Format_RGB32);
    coverage.fill(key);
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        // Example: at ratio 1.5, screen rows 0 and 1 map to unit 0 and row 2 to unit 1; any
        // non-key pixel among them blackens the unit, keeping it. The min keeps qCeil's extra row
        // inside the image.
        const int unitY = std::min(int(y / ratio), coverage.height() - 1);
        auto *target = reinterpret_cast<QRgb *>(coverage.scanLine(unitY));
        for (int x = 0; x < drawn.width(); ++x) {
            if ((line[x] | 0xFF000000u) != key)
                target[std::min(int(x / ratio), coverage.width() - 1)] = 0xFF000000u;
        }
    }
    return coverage;
}

int TMain::SetWidth(int newWidth)
{
    // Widths below kMinimumWidth are raised to it, and the actual width is returned.
    resize(std::max(newWidth, kMinimumWidth), height());
    SetWindowRegion();
    return width();
}

void TMain::SetHeight()
{
    const TVornadelSettings *s = settings();
    if (!s)
        return;
    // Example: a text height of 15 gives a 19-pixel strip and a 15-pixel box.
    const int textHeight = m_screen.textHeight(s->CmdFont, kHeightSample);
    resize(width(), textHeight + kHeightPadding);
    e_Cmd->resize(e_Cmd->width(), textHeight);
    SetWindowRegion();
    update();
}

void TMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A hidden box left narrow stays narrow; any other box follows the new width minus 8.
    if (e_Cmd->width() > kNarrowCommandBoxWidth || e_Cmd->isVisible())
        e_Cmd->resize(width() - kCommandBoxWidthMargin, e_Cmd->height());
    SetWindowRegion();
}

void TMain::restoreCommandBoxWidth()
{
    e_Cmd->resize(width() - kCommandBoxWidthMargin, e_Cmd->height());
}

void TMain::KeepOnScreen()
{
    const QPoint at = StripPlacement::KeepOnScreen({x(), y(), width(), height()}, m_screen.virtualDesktop(),
                                                   m_screen.primaryWorkArea());
    // The strip is moved only when KeepOnScreen changed the point, which avoids a needless move
    // request.
    if (at != pos())
        move(at);
}

void TMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window manager forgets these states whenever the strip is hidden.
    LinuxWindowBehaviour::skipTaskbarAndPager(windowHandle());
    // With the box up, clicks must activate the strip even under bNoMouseActivation.
    if (const TVornadelSettings *s = settings())
        setNoActivateOnClick(s->bNoMouseActivation && !e_Cmd->isVisible());
}

// ---- Painting ---------------------------------------------------------------

void TMain::paintBackground(std::uint32_t colour)
{
    // m_painted makes the first call always repaint, even when the colour equals the initial
    // m_background.
    if (colour == m_background && m_painted)
        return;
    m_background = colour;
    // A ghost's mask depends on which colour is painted, so it is rebuilt with the colour.
    if (m_ghost)
        SetWindowRegion();
    update();
}

// A flash ends on the normal colour, which for a ghost is the see-through one.
void TMain::paintFlashColour(std::optional<std::uint32_t> colour)
{
    if (!colour)
        return;
    const TVornadelSettings *s = settings();
    // Example: a flash that returns to Color_Main on a ghost paints kColorKey, so the strip turns
    // see-through again.
    if (m_ghost && s && *colour == s->Color_Main)
        paintBackground(kColorKey);
    else
        paintBackground(*colour);
}

void TMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), StripStyle::ColorFromRef(m_background));
    // firstPainted is emitted only once, on the first paint.
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

// ---- Timers -----------------------------------------------------------------

void TMain::ZDAlert(std::uint32_t alertColor, int howLong)
{
    if (bShuttingDown())
        return;
    paintFlashColour(m_alert.ZDAlert(alertColor, howLong));
    // The flash timer starts only when the alert is still running after its first colour.
    if (m_alert.running() && !Timer_AlertFlash.isActive())
        Timer_AlertFlash.start();
}

void TMain::Timer_AlertFlashTimer()
{
    if (bShuttingDown())
        return;
    paintFlashColour(m_alert.Tick());
    if (!m_alert.running())
        Timer_AlertFlash.stop();
}

void TMain::Timer_GeneralTimer()
{
    TVornadelSettings *s = settings();
    if (bShuttingDown() || !s)
        return;
    // An exception in a tick is traced, and the next tick runs as usual.
    try {
        const Housekeeping::Step step = m_housekeeping.Check(m_clock.now(), *s);
        if (step.runs) {
            m_debug.trace(AppStrings::kTraceHousekeeping);
            if (step.writeHistory)
                m_services.context.WriteCommandHistorySilently();
            if (step.chime) {
                ZDAlert(s->Color_Cuckoo, 1);
                m_services.sound.playEvent(ISoundPlayer::kCuckoo);
            }
        }
        RefreshDisplay();
        reassertStayOnTopIfDue();
    } catch (const std::exception &error) {
        m_debug.trace(QString::fromUtf8(error.what()));
    }
}

void TMain::RefreshDisplay()
{
    const TVornadelSettings &s = *settings();
    const QString date = m_display->dateText(s.DateFormat);
    const QString time = m_display->timeText(s.TimeFormat);
    // The labels, their layout and the mask are touched only when a text changed.
    const bool changed = date != lbl_date->text() || time != lbl_time->text();
    if (changed) {
        lbl_date->setText(date);
        lbl_time->setText(time);
        layoutLabels();
        // A ghost's mask follows the label text, so new digits stay visible.
        if (m_ghost)
            SetWindowRegion();
    }
    if (m_tray && m_tray->isVisible()) {
        const QString tip = StripStyle::WithNativeLineBreaks(trayTip());
        // The tooltip is set only when its text differs.
        if (m_tray->toolTip() != tip)
            m_tray->setToolTip(tip);
    }
}

void TMain::layoutLabels()
{
    lbl_date->adjustSize();
    lbl_date->move(kDateLabelLeft, kLabelTop);
    lbl_time->adjustSize();
    // An empty date label takes no room (its adjusted size is not zero).
    const int dateWidth = lbl_date->text().isEmpty() ? 0 : lbl_date->width();
    lbl_time->move(lbl_date->x() + dateWidth + kLabelGap, kLabelTop);
}

void TMain::reassertStayOnTopIfDue()
{
    const TVornadelSettings &s = *settings();
    // The check runs only for a visible, inactive strip with both stay-on-top settings on.
    if (!s.bStayOnTop || !s.bAggressiveStayOnTop || !isVisible() || isActiveWindow())
        return;
    // No restack happens while a screensaver runs, or when m_stacking's cached answer says the
    // strip is already on top.
    if (m_services.screenSaver.isRunning() || m_stacking.IsTopOfStack(winId()))
        return;
    LinuxWindowBehaviour::reassertStayOnTop(windowHandle());
}

void TMain::Timer_HoverTimer()
{
    const TVornadelSettings *s = settings();
    // The first flag tells the countdown to stop when shutting down or without settings.
    const HoverCountdown::Tick tick =
        m_hover.OnTimer(bShuttingDown() || !s, s && s->bGhost, isActiveWindow());
    if (tick.ghostAgain)
        SetGhost(true);
    if (tick.stopTimer)
        Timer_Hover.stop();
}

// ---- System events ----------------------------------------------------------

void TMain::onClipboardChanged()
{
    if (bShuttingDown())
        return;
    paintFlashColour(m_alert.ClipboardFlash());
    if (m_alert.running() && !Timer_AlertFlash.isActive())
        Timer_AlertFlash.start();
    m_services.sound.playEvent(ISoundPlayer::kClipboardChange);
}

void TMain::onEnvironmentRefreshed(const QStringList &changedNames)
{
    if (!bShuttingDown())
        m_reactions.EnvironmentRefreshed(changedNames);
}

void TMain::onDisplayChanged(int bitsPerPixel, int width, int height)
{
    if (bShuttingDown())
        return;
    // A monitor that went away must not take the strip with it.
    KeepOnScreen();
    m_reactions.DisplayChanged(bitsPerPixel, width, height);
}

// ---- Hiding and the tray ----------------------------------------------------

void TMain::DoHide()
{
    const TVornadelSettings *s = settings();
    if (!s)
        return;
    // The tray icon is used only when enabled and a system tray exists; otherwise the strip simply
    // hides.
    const bool withTray = s->bShowTrayIcon && QSystemTrayIcon::isSystemTrayAvailable();
    if (withTray) {
        ensureTrayIcon();
        m_tray->setToolTip(StripStyle::WithNativeLineBreaks(trayTip()));
        m_tray->show();
    }
    hide();
    // Without a tray icon the user is told once, the first time, how to bring the strip back.
    if (!withTray)
        tellHiddenOnce();
}

void TMain::tellHiddenOnce()
{
    if (m_hiddenNoticeGiven)
        return;
    m_hiddenNoticeGiven = true;
    // The message names the bring-up hotkey only when one was registered.
    const QString text = m_hotkeys.bringUp
                             ? AppStrings::kHiddenWithHotkey.arg(HotkeyRegistration::Text(*m_hotkeys.bringUp))
                             : AppStrings::kHiddenWithoutHotkey;
    m_services.notifier.showMessage(text);
}

void TMain::ensureTrayIcon()
{
    if (m_tray)
        return;
    const TVornadelSettings &s = *settings();
    // The icon is made once, in the colours the settings have at that moment.
    m_tray = new QSystemTrayIcon(programIcon(s.Color_Main, s.Color_MainTime), this);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Both a click and a context request on the icon restore the strip.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            TrayIconClicked();
    });
}

void TMain::removeTrayIcon()
{
    // The icon is hidden, not deleted, so ensureTrayIcon reuses it.
    if (m_tray)
        m_tray->hide();
}

bool TMain::trayIconVisible() const
{
    return m_tray && m_tray->isVisible();
}

QString TMain::trayTip() const
{
    return TrayTip::Text(lbl_date->text(), lbl_time->text());
}

void TMain::TrayIconClicked()
{
    if (bShuttingDown())
        return;
    show();
    removeTrayIcon();
    KeepOnScreen();
    // No event time is known for a tray click, so 0 is passed.
    prepareCommandBox(0);
    ForceForegroundWindow(0);
    HiUser();
}

// ---- Mouse ------------------------------------------------------------------

void TMain::mousePressEvent(QMouseEvent *event)
{
    const TVornadelSettings *s = settings();
    // Buttons other than the left one, and every press during shutdown, go to QWidget.
    if (bShuttingDown() || !s || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The primary button is down by definition on a left press.
    const StripHitTest::Answer answer = StripHitTest::Evaluate(int(event->position().x()), width(), true, *s);
    if (answer.widenCommandBox)
        restoreCommandBoxWidth();
    if (answer.area == StripHitTest::Area::ResizeRight) {
        m_mouseAction = MouseAction::Resizing;
        m_pressGlobalX = int(event->globalPosition().x());
        m_pressWidth = width();
    } else if (answer.area == StripHitTest::Area::Caption) {
        m_mouseAction = MouseAction::Dragging;
        // The offset keeps the point under the cursor fixed while dragging.
        m_pressOffset = event->globalPosition().toPoint() - pos();
    }
}

void TMain::mouseMoveEvent(QMouseEvent *event)
{
    TVornadelSettings *s = settings();
    if (bShuttingDown() || !s)
        return;
    if (m_mouseAction == MouseAction::Dragging) {
        const QPoint to = event->globalPosition().toPoint() - m_pressOffset;
        move(to);
        // The home position follows every move the user makes.
        s->MainLeft = to.x();
        s->MainTop = to.y();
        return;
    }
    if (m_mouseAction == MouseAction::Resizing) {
        // Example: pressed at global x 1000 with width 300, moving to 1050 asks for 350; SetWidth
        // clamps to kMinimumWidth.
        SetWidth(m_pressWidth + int(event->globalPosition().x()) - m_pressGlobalX);
        return;
    }
    const StripHitTest::Answer answer = StripHitTest::Evaluate(int(event->position().x()), width(),
                                                               event->buttons().testFlag(Qt::LeftButton), *s);
    // The sizing-cursor zone is kSizerWidth (10) pixels wide, while resizing starts only within
    // kResizeEdge (6).
    const bool onSizer = !s->bLockPosition && event->position().x() > width() - kSizerWidth;
    setCursor(onSizer ? Qt::SizeHorCursor : Qt::PointingHandCursor);
    // A hovered ghost turns solid, and the hover countdown decides when it becomes a ghost again.
    if (answer.turnSolid) {
        SetGhost(false);
        m_hover.Restart();
        Timer_Hover.start();
    }
}

void TMain::mouseReleaseEvent(QMouseEvent *event)
{
    // Release ends both dragging and resizing.
    m_mouseAction = MouseAction::None;
    QWidget::mouseReleaseEvent(event);
}

void TMain::contextMenuEvent(QContextMenuEvent *event)
{
    if (!bShuttingDown())
        mnu_Popup->popup(event->globalPos());
}

// FormMouseWheelUp / FormMouseWheelDown: history recall in the box.
void TMain::wheelEvent(QWheelEvent *event)
{
    const int turn = event->angleDelta().y();
    // A positive vertical turn (away from the user) passes true to historyWheel; horizontal-only
    // turns are ignored.
    if (turn != 0 && !bShuttingDown())
        e_Cmd->historyWheel(turn > 0);
    event->accept();
}

// FormHelp: F1 on the strip asks for the help pages.
void TMain::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        RunCommandLine(QStringLiteral("help"), true, false);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- The command box --------------------------------------------------------

bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    // The box's right-click opens the strip's menu, and returning true stops the box's own menu.
    if (watched == e_Cmd && event->type() == QEvent::ContextMenu) {
        contextMenuEvent(static_cast<QContextMenuEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
