/*
 * Drives the main strip window, TMain, through an AppFixture that supplies fake hotkeys, window
 * activator, clock, sound, notifier, system events, shell and a temporary data folder. Each test
 * builds its own fixture and writes the library or settings it needs before create() builds the
 * window. It then acts through fake events, direct calls to the timer slots, or synthetic key and
 * mouse input. Results are read from the window's own state, from what the fakes recorded, and
 * from the history file on disk. Data-driven tests repeat the same steps once per row.
 */
#include "AppFixture.h"

#include "app/AppStrings.h"
#include "library/TMagicWordList.h"
#include "settings/HistoryFile.h"
#include "windows/Tfrm_Parameters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

namespace {

// A colour handed to ZDAlert; the alert test checks that the background takes exactly this value
// while the flash runs.
constexpr std::uint32_t kRed = 0x0000FF;
// A window id that the fake activator reports as foreground; the hotkey tests check that TMain
// remembers exactly this id as the previous window.
constexpr quintptr kOtherWindow = 777;

// Another window of the desktop, to take the focus from the strip.
class OtherWindow {
  public:
    // A visible 200 by 100 widget that can take activation away from the strip.
    OtherWindow()
    {
        m_widget.resize(200, 100);
        m_widget.show();
    }
    // Activation is asynchronous on a real window system, so this waits until the widget is really
    // active before the test goes on.
    void activate()
    {
        m_widget.activateWindow();
        QTRY_VERIFY(m_widget.isActiveWindow());
    }

  private:
    QWidget m_widget;
};

// Press and release carry LeftButton as the event's button, while a move carries NoButton, as Qt
// expects. `buttons` is the held state, so a release passes NoButton. sendEvent delivers at once,
// so the position checks that follow already see the result.
void sendMouse(QWidget &widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    const QPointF global = widget.mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Reads the history file from the fixture's data folder. A read failure gives an empty list, so a
// test that expects entries fails its comparison instead of crashing; the error text is dropped.
QStringList historyOnDisk(const AppFixture &app)
{
    QString error;
    return HistoryFile::read(app.dataFolder.filePath(VornadelContext::kHistoryFileName), &error)
        .value_or(QStringList{});
}

} // namespace

class TestTMain : public QObject {
    Q_OBJECT
  private slots:
    void startUpFillsTheStripAndRunsTheStartupWordFirst();
    void theHotkeyBringsUpAFocusedBoxThatRunsTheLine();
    void theHotkeyWhileServingWidensTheBoxAndKeepsThePreviousWindow();
    void theHotkeyPullsAStripFromOffTheScreen();
    void losingTheFocusReturnsToTheIdleStrip_data();
    void losingTheFocusReturnsToTheIdleStrip();
    void aGhostTurnsSolidUnderTheMouseAndBackAfterwards();
    void hidingWithoutATrayTellsOnceHowToComeBack_data();
    void hidingWithoutATrayTellsOnceHowToComeBack();
    void anAlertBlinksAndEndsOnTheNormalOrSeeThroughColour_data();
    void anAlertBlinksAndEndsOnTheNormalOrSeeThroughColour();
    void aClipboardChangeFlashesForOneTickAndSounds();
    void housekeepingWritesTheHistoryAndChimes();
    void aDisplayChangeOrUnlockRunsTheEventWord();
    void closingSavesOnceAndReleasesEverything();
    void theSessionEndingDuringAPromptSavesAtOnceAndCancelsIt();
    void aSecondStartsCommandIsRunImportedOrBringsTheStripUp();
    void theStripIsDraggedAndResizedUnlessLocked_data();
    void theStripIsDraggedAndResizedUnlessLocked();
    void f1OnTheStripAsksForHelp();
};

// Before create(), the library holds "_STARTUP" and "hello", so the order of launches shows which
// one ran first.
void TestTMain::startUpFillsTheStripAndRunsTheStartupWordFirst()
{
    AppFixture app;
    app.writeLibrary(AppFixture::entry("_STARTUP", AppFixture::kStartupTarget) +
                     AppFixture::entry("hello", "hello-target"));
    TMain &main = app.create(false);

    QCOMPARE(app.hotkeys.registered,
             (QMap<int, FakeGlobalHotkeys::Combination>{{1, {8, 'Q'}}, {2, {8, 'J'}}}));
    QVERIFY(main.Timer_General.isActive());
    QVERIFY(!main.lbl_time->text().isEmpty());
    // The idle strip is one text line tall plus 4 pixels; a text height of 16 gives 20.
    QCOMPARE(main.height(), app.screen.textHeightPixels + 4);
    QVERIFY(!main.e_Cmd->isVisible());
    QVERIFY(main.frm_Parameters());
    // Without GrabWinQ in the settings no keyboard hook is installed;
    // closingSavesOnceAndReleasesEverything checks the opposite case.
    QVERIFY(!main.keyboardHookInstalled());

    // The first start's own command runs after "_STARTUP".
    main.ReceiveInstanceMessage({QString(), QStringLiteral("hello there "), QString()}, false);
    // "hello there " loses its trailing space, the word becomes its target, and the remaining word
    // is appended: "hello-target there".
    QCOMPARE(app.launchedFiles(), (QStringList{AppFixture::kStartupTarget, "hello-target there"}));
}

void TestTMain::theHotkeyBringsUpAFocusedBoxThatRunsTheLine()
{
    AppFixture app;
    app.writeLibrary(AppFixture::entry("hello", "hello-target"));
    TMain &main = app.create();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // Focus is first moved to another window so that the hotkey really has to activate the strip.
    OtherWindow other;
    other.activate();
    QTRY_VERIFY(!main.e_Cmd->isVisible());
    app.activator.foreground = kOtherWindow;
    // Emptied so that first() below is the request made by this hotkey press.
    app.activator.foregroundRequests.clear();

    // 4242 is the press timestamp; the strip must pass it on unchanged in its foreground request.
    app.hotkeys.press(1, 4242);
    QTRY_VERIFY(main.isActiveWindow());
    QVERIFY(main.e_Cmd->isVisible());
    QVERIFY(main.e_Cmd->hasFocus());
    QCOMPARE(main.previousForegroundWindow(), kOtherWindow);
    QCOMPARE(app.activator.foregroundRequests.first().timestamp, 4242u);
    // While serving, the box spans the strip less 8 pixels; a 300-pixel strip gives a 292-pixel
    // box.
    QCOMPARE(main.e_Cmd->width(), main.width() - 8);
    // The serving opacity is 200 of 255, about 0.78.
    QCOMPARE(main.windowOpacity(), qreal(200) / 255);

    QTest::keyClicks(main.e_Cmd, "hello world");
    QTest::keyClick(main.e_Cmd, Qt::Key_Return);
    QCOMPARE(app.launchedFiles(), QStringList{"hello-target world"});
    QVERIFY(main.e_Cmd->text().isEmpty());
    // The history keeps the line as it was typed, not its expansion.
    QCOMPARE(app.context->slHistory, QStringList{"hello world"});
}

void TestTMain::theHotkeyWhileServingWidensTheBoxAndKeepsThePreviousWindow()
{
    AppFixture app;
    TMain &main = app.create();
    app.activator.foreground = kOtherWindow;
    app.hotkeys.press(1);
    QTRY_VERIFY(main.e_Cmd->hasFocus());

    // The box is narrowed by hand so the test can see the second press widen it again.
    main.e_Cmd->resize(TMain::kNarrowCommandBoxWidth, main.e_Cmd->height());
    // The strip itself is now foreground; a second press must not overwrite the remembered window
    // with its own id.
    app.activator.foreground = main.winId();
    app.hotkeys.press(1);
    QCOMPARE(main.e_Cmd->width(), main.width() - 8);
    QCOMPARE(main.previousForegroundWindow(), kOtherWindow);
    QVERIFY(main.e_Cmd->hasFocus());
}

void TestTMain::theHotkeyPullsAStripFromOffTheScreen()
{
    AppFixture app;
    TMain &main = app.create();
    // x = 5000 lies beyond the 1920-pixel screen of the fixture.
    main.move(5000, 300);
    app.hotkeys.press(1);
    // The strip is pulled back to x = 1920 - width + 3, so its right edge sits 3 pixels past the
    // screen edge; a 400-pixel strip lands at 1523, and y stays 300.
    QCOMPARE(main.pos(), QPoint(1920 - main.width() + 3, 300));
}

void TestTMain::losingTheFocusReturnsToTheIdleStrip_data()
{
    QTest::addColumn<bool>("ghost");
    QTest::newRow("solid strip at the idle opacity") << false;
    QTest::newRow("ghost: only the text remains") << true;
}

void TestTMain::losingTheFocusReturnsToTheIdleStrip()
{
    QFETCH(bool, ghost);
    AppFixture app;
    TMain &main = app.create();
    // An idle opacity of 100 gives a window opacity of 100/255, about 0.39.
    app.context->oSettings->MainIdleOpacity = 100;
    app.context->oSettings->bGhost = ghost;
    app.hotkeys.press(1);
    QTRY_VERIFY(main.e_Cmd->hasFocus());
    OtherWindow other;
    other.activate();

    QTRY_VERIFY(!main.e_Cmd->isVisible());
    QCOMPARE(main.e_Cmd->width(), TMain::kNarrowCommandBoxWidth);
    QCOMPARE(main.ghostOn(), ghost);
    if (ghost) {
        // In ghost mode the background becomes the colour key and a mask cuts it away. The point
        // 20 pixels in from the right at mid height is background, so it must lie outside the
        // mask.
        QCOMPARE(main.backgroundColor(), TMain::kColorKey);
        // The text stays, the background around it goes.
        QVERIFY(!main.mask().isEmpty());
        QVERIFY(!main.mask().contains(QPoint(main.width() - 20, main.height() / 2)));
    } else {
        QCOMPARE(main.windowOpacity(), qreal(100) / 255);
        QCOMPARE(main.backgroundColor(), app.context->oSettings->Color_Main);
    }
}

void TestTMain::aGhostTurnsSolidUnderTheMouseAndBackAfterwards()
{
    AppFixture app;
    TMain &main = app.create();
    app.context->oSettings->bGhost = true;
    // ByeUser puts the strip into its idle state, which with bGhost set turns the ghost on.
    main.ByeUser();
    QVERIFY(main.ghostOn());

    sendMouse(main, QEvent::MouseMove, QPoint(30, 5), Qt::NoButton);
    QVERIFY(!main.ghostOn());
    QVERIFY(main.Timer_Hover.isActive());
    // The first hover tick after the mouse has moved leaves the strip solid; only the second one
    // restores the ghost and stops the timer.
    main.Timer_HoverTimer();
    QVERIFY(!main.ghostOn());
    main.Timer_HoverTimer();
    QVERIFY(main.ghostOn());
    QVERIFY(!main.Timer_Hover.isActive());
}

void TestTMain::hidingWithoutATrayTellsOnceHowToComeBack_data()
{
    // Each row lists combinations that are already taken by other programs; the expected message
    // names the first hotkey still free, or, when none is free, tells the user to start again.
    QTest::addColumn<QList<FakeGlobalHotkeys::Combination>>("taken");
    QTest::addColumn<QString>("message");
    QTest::newRow("the bring-up hotkey")
        << QList<FakeGlobalHotkeys::Combination>{} << AppStrings::kHiddenWithHotkey.arg("Win+Q");
    QTest::newRow("the hotkey with Shift when Win+Q was taken")
        << QList<FakeGlobalHotkeys::Combination>{{8, 'Q'}}
        << AppStrings::kHiddenWithHotkey.arg("Shift+Win+Q");
    QTest::newRow("no hotkey at all: start again")
        << QList<FakeGlobalHotkeys::Combination>{{8, 'Q'}, {12, 'Q'}} << AppStrings::kHiddenWithoutHotkey;
}

void TestTMain::hidingWithoutATrayTellsOnceHowToComeBack()
{
    QFETCH(QList<FakeGlobalHotkeys::Combination>, taken);
    QFETCH(QString, message);
    AppFixture app;
    for (const auto &combination : taken)
        app.hotkeys.takenByOthers.insert(combination);
    TMain &main = app.create();

    main.DoHide();
    QVERIFY(!main.isVisible());
    QVERIFY(!main.trayIconVisible());
    // Shown and hidden a second time; a single message in the notifier shows that the hint is
    // given only once.
    main.show();
    main.DoHide();
    QCOMPARE(app.notifier.messages, QStringList{message});

    // Even after hiding without a tray icon, hotkey 1 brings the strip back.
    app.hotkeys.press(1);
    QVERIFY(main.isVisible());
}

void TestTMain::anAlertBlinksAndEndsOnTheNormalOrSeeThroughColour_data()
{
    QTest::addColumn<bool>("ghost");
    QTest::newRow("solid") << false;
    QTest::newRow("ghost") << true;
}

void TestTMain::anAlertBlinksAndEndsOnTheNormalOrSeeThroughColour()
{
    QFETCH(bool, ghost);
    AppFixture app;
    TMain &main = app.create();
    if (ghost)
        main.SetGhost(true);
    // An alert count of 1: the background turns to the alert colour at once and the flash timer
    // starts.
    main.ZDAlert(kRed, 1);
    QCOMPARE(main.backgroundColor(), kRed);
    QVERIFY(main.Timer_AlertFlash.isActive());
    // Six ticks are enough for a count of 1 to finish; the timer then stops and the background
    // ends on the ghost key or on Color_Main.
    for (int tick = 0; tick < 6; ++tick)
        main.Timer_AlertFlashTimer();
    QVERIFY(!main.Timer_AlertFlash.isActive());
    QCOMPARE(main.backgroundColor(), ghost ? TMain::kColorKey : app.context->oSettings->Color_Main);
}

void TestTMain::aClipboardChangeFlashesForOneTickAndSounds()
{
    AppFixture app;
    TMain &main = app.create();
    emit app.systemEvents.clipboardChanged();
    QCOMPARE(main.backgroundColor(), app.context->oSettings->Color_Clipboard);
    QCOMPARE(app.sound.played, QStringList{"Clipboard Change"});
    // A clipboard flash lasts a single tick, after which the timer is already stopped.
    main.Timer_AlertFlashTimer();
    QCOMPARE(main.backgroundColor(), app.context->oSettings->Color_Main);
    QVERIFY(!main.Timer_AlertFlash.isActive());
}

void TestTMain::housekeepingWritesTheHistoryAndChimes()
{
    AppFixture app;
    TMain &main = app.create();
    app.context->RecordHistoryLine(QStringLiteral("notes"));
    // The chime comes this many minutes before the full hour.
    app.context->oSettings->iCuckooAdvanceWarningMinutes = 1;

    app.clock.current = QDateTime(QDate(2026, 3, 14), QTime(10, 10, 0));
    // At 10:10 the tick only does housekeeping: the history reaches the disk, the housekeeping
    // line is logged, and nothing sounds.
    main.Timer_GeneralTimer();
    QCOMPARE(historyOnDisk(app), QStringList{"notes"});
    QVERIFY(app.debug.lines().contains("Vornadel::Housekeeping"));
    QVERIFY(app.sound.played.isEmpty());

    app.clock.current = QDateTime(QDate(2026, 3, 14), QTime(10, 59, 0));
    // At 10:59, one minute before 11:00, the advance warning plays "Cuckoo" and colours the strip
    // Color_Cuckoo.
    main.Timer_GeneralTimer();
    QCOMPARE(app.sound.played, QStringList{"Cuckoo"});
    QCOMPARE(main.backgroundColor(), app.context->oSettings->Color_Cuckoo);
}

void TestTMain::aDisplayChangeOrUnlockRunsTheEventWord()
{
    AppFixture app;
    app.writeLibrary(AppFixture::entry("_DISPLAYCHANGE", AppFixture::kDisplayTarget));
    app.create();
    // A display change runs "_DISPLAYCHANGE" with width and height as arguments; the unlock runs
    // it with no arguments.
    emit app.systemEvents.displayChanged(32, 1920, 1080);
    emit app.systemEvents.sessionUnlocked();
    QCOMPARE(app.launchedFiles(), (QStringList{"display-target 1920 1080", "display-target"}));
    // The log line with the last known mode appears twice, once for the display change and once
    // for the unlock.
    QCOMPARE(app.debug.lines().count("Display Change: 32bits 1920 x 1080"), 2);
    // Event words are not history.
    QVERIFY(app.context->slHistory.isEmpty());
}

void TestTMain::closingSavesOnceAndReleasesEverything()
{
    AppFixture app;
    // GrabWinQ=1 makes the strip install its keyboard hook and capture Win+Q.
    app.writeSettings(QStringLiteral("[General]\r\nGrabWinQ=1\r\n"));
    TMain &main = app.create();
    QVERIFY(main.keyboardHookInstalled());
    QVERIFY(app.hotkeys.capturesWinQ);
    app.context->RecordHistoryLine(QStringLiteral("notes"));
    app.context->RecordHistoryLine(QStringLiteral("~broken"));

    // Closing and then the session ending both reach the exit path; SaveSettings is entered only
    // once between them.
    main.close();
    emit app.systemEvents.sessionEnding();

    QCOMPARE(app.debug.lines().count("Vornadel::SaveSettings:Enter"), 1);
    // Of the two recorded lines, only "notes" reaches the file.
    QCOMPARE(historyOnDisk(app), QStringList{"notes"});
    QVERIFY(QFileInfo::exists(app.dataFolder.filePath("Vornadel.ini")));
    // Both hotkeys are released, in the order 1 then 2, the Win+Q capture is dropped, the settings
    // object is freed and the general timer stops.
    QCOMPARE(app.hotkeys.unregistered, (QList<int>{1, 2}));
    QVERIFY(!app.hotkeys.capturesWinQ);
    QVERIFY(!app.context->oSettings);
    QVERIFY(!main.Timer_General.isActive());
}

void TestTMain::theSessionEndingDuringAPromptSavesAtOnceAndCancelsIt()
{
    AppFixture app;
    // The "$I$" parameter makes this word open the Dynamic Input prompt, whose modal loop keeps
    // keyClick below from returning.
    app.writeLibrary(AppFixture::entry("ask", "ask-target", "$I$"));
    TMain &main = app.create();
    app.hotkeys.press(1);
    QTRY_VERIFY(main.e_Cmd->hasFocus());

    bool promptWasOpen = false;
    bool savedWhileOpen = false;
    bool keptWhileOpen = false;
    // Runs inside the prompt's modal loop 50 ms later, so the session ending arrives while the
    // prompt is still open.
    QTimer::singleShot(50, &main, [&] {
        promptWasOpen = main.frm_Parameters()->isVisible();
        emit app.systemEvents.sessionEnding();
        // The history must already be on disk with "ask" while the prompt is open, and the
        // settings object must still exist.
        savedWhileOpen = historyOnDisk(app) == QStringList{"ask"};
        keptWhileOpen = app.context->oSettings != nullptr;
    });
    QTest::keyClicks(main.e_Cmd, "ask");
    QTest::keyClick(main.e_Cmd, Qt::Key_Return);

    QVERIFY(promptWasOpen);
    QVERIFY(savedWhileOpen);
    QVERIFY(keptWhileOpen);
    // After the prompt is cancelled nothing is launched, and saving and freeing have each happened
    // exactly once.
    QVERIFY(app.shell.requests.isEmpty());
    QVERIFY(!app.context->oSettings);
    QCOMPARE(app.debug.lines().count("Vornadel::SaveSettings:Enter"), 1);
    QCOMPARE(app.debug.lines().count("Vornadel::DoFreeStuff:Enter"), 1);
}

void TestTMain::aSecondStartsCommandIsRunImportedOrBringsTheStripUp()
{
    AppFixture app;
    app.writeLibrary(AppFixture::entry("hello", "hello-target") + AppFixture::entry("term", "xterm"));
    TMain &main = app.create();
    main.hide();

    // The three fields are the sender's folder, its command line and a third field. An empty
    // message only shows the strip and focuses the box.
    main.ReceiveInstanceMessage({QString(), QString(), QString()});
    QVERIFY(main.isVisible());
    QTRY_VERIFY(main.e_Cmd->hasFocus());

    // A command line runs at once, like a typed line.
    main.ReceiveInstanceMessage({QString(), QStringLiteral("hello "), QString()});
    QCOMPARE(app.launchedFiles(), QStringList{"hello-target"});

    QFile exchange(app.dataFolder.filePath("Shared.zds"));
    QVERIFY(exchange.open(QIODevice::WriteOnly));
    exchange.write(AppFixture::entry("mail", "thunderbird").toUtf8());
    exchange.close();
    // A folder plus a ".zds" file name imports that exchange file instead of running it. The
    // notifier reports one imported word, and the launch list is unchanged.
    main.ReceiveInstanceMessage({app.dataFolder.path(), QStringLiteral("Shared.zds "), QString()});
    QVERIFY(app.context->oMagicWords->Exists("mail"));
    QCOMPARE(app.notifier.messages,
             QStringList{AppStrings::kImportedAll.arg(1).arg(app.dataFolder.filePath("Shared.zds"))});
    QCOMPARE(app.launchedFiles(), QStringList{"hello-target"});
}

void TestTMain::theStripIsDraggedAndResizedUnlessLocked_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("free") << false;
    QTest::newRow("locked") << true;
}

void TestTMain::theStripIsDraggedAndResizedUnlessLocked()
{
    QFETCH(bool, locked);
    AppFixture app;
    TMain &main = app.create();
    // Set after create(), so the lock is read when the mouse is used, not at start-up.
    app.context->oSettings->bLockPosition = locked;
    main.move(100, 200);
    const int width = main.width();

    sendMouse(main, QEvent::MouseButtonPress, QPoint(40, 5), Qt::LeftButton);
    sendMouse(main, QEvent::MouseMove, QPoint(70, 15), Qt::LeftButton);
    sendMouse(main, QEvent::MouseButtonRelease, QPoint(70, 15), Qt::NoButton);
    // Dragging from (40,5) to (70,15) moves the strip by (30,10), from (100,200) to (130,210), and
    // the new position is stored in MainLeft and MainTop.
    QCOMPARE(main.pos(), locked ? QPoint(100, 200) : QPoint(130, 210));
    if (!locked)
        QCOMPARE(QPoint(app.context->oSettings->MainLeft, app.context->oSettings->MainTop), QPoint(130, 210));

    // A press 2 pixels inside the right edge grips the border; moving 40 pixels right widens the
    // strip by 40 unless it is locked.
    sendMouse(main, QEvent::MouseButtonPress, QPoint(width - 2, 5), Qt::LeftButton);
    sendMouse(main, QEvent::MouseMove, QPoint(width + 38, 5), Qt::LeftButton);
    sendMouse(main, QEvent::MouseButtonRelease, QPoint(width + 38, 5), Qt::NoButton);
    QCOMPARE(main.width(), locked ? width : width + 40);
}

void TestTMain::f1OnTheStripAsksForHelp()
{
    AppFixture app;
    TMain &main = app.create();
    // F1 with the strip focused sends the help address to the same launcher the magic words use.
    QTest::keyClick(&main, Qt::Key_F1);
    QCOMPARE(app.launchedFiles(), QStringList{"https://www.vornadel.org/help/"});
}

QTEST_MAIN(TestTMain)
#include "tst_tmain.moc"
