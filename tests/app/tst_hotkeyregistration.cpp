/*
 * Tests HotkeyRegistration against FakeGlobalHotkeys and a TVornadelSettings built over fakes.
 * Before each test, init sets the bring-up hotkey to Win+Q and the jot hotkey to Win+J.
 * RegisterHotkeys registers both hotkeys and retries a taken one with Shift added. It sets a
 * settings flag and writes a trace line for each hotkey whose first form was taken. CaptureWinKeys
 * depends on the grab options, and Text renders a combination the way a user writes it.
 */
#include "app/HotkeyRegistration.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakeGlobalHotkeys.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"

#include "settings/TVornadelSettings.h"

#include <QTest>

using Combination = FakeGlobalHotkeys::Combination;
using Registrations = QMap<int, Combination>;
using HotkeyRegistration::kBringUpId;
using HotkeyRegistration::kJotId;

class TestHotkeyRegistration : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void aTakenHotkeyIsRetriedWithShiftAdded_data();
    void aTakenHotkeyIsRetriedWithShiftAdded();
    void winKeyCapturesFollowTheOptions();
    void combinationsReadAsTheUserWritesThem_data();
    void combinationsReadAsTheUserWritesThem();

  private:
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    std::unique_ptr<FakeDebugOutput> debugOutput;
    std::unique_ptr<TVornadelSettings> settings;
};

void TestHotkeyRegistration::init()
{
    // settings was built from *debugOutput, so it is released before that object is replaced.
    settings.reset();
    debugOutput = std::make_unique<FakeDebugOutput>();
    settings = std::make_unique<TVornadelSettings>(
        store, screen, clock, *debugOutput, QStringLiteral("/opt/v/vornadel"), QStringLiteral("M/d/yyyy"));
    settings->BringUpMod = IGlobalHotkeys::Win;
    settings->BringUpKey = 'Q';
    settings->BringUpJotMod = IGlobalHotkeys::Win;
    settings->BringUpJotKey = 'J';
}

// The modifier numbers follow from the Text rows: Alt is 1, Ctrl is 2, Shift is 4 and Win is 8, so
// 12 means Shift+Win. A flag is set whenever a hotkey's first form is taken, even when the Shift
// form then registers. When both forms are taken, nothing is registered, but the flags and trace
// lines are the same.
void TestHotkeyRegistration::aTakenHotkeyIsRetriedWithShiftAdded_data()
{
    QTest::addColumn<QList<Combination>>("taken");
    QTest::addColumn<Registrations>("registered");
    QTest::addColumn<bool>("vHotkeyFailed");
    QTest::addColumn<bool>("bUsingWinShiftJ");
    QTest::addColumn<QStringList>("traces");
    QTest::newRow("both free") << QList<Combination>{}
                               << Registrations{{kBringUpId, {8, 'Q'}}, {kJotId, {8, 'J'}}} << false << false
                               << QStringList{};
    QTest::newRow("Win+Q taken: Shift+Win+Q")
        << QList<Combination>{{8, 'Q'}} << Registrations{{kBringUpId, {12, 'Q'}}, {kJotId, {8, 'J'}}} << true
        << false << QStringList{"Vornadel cannot register BringUp hotkey."};
    QTest::newRow("Win+J taken: Shift+Win+J")
        << QList<Combination>{{8, 'J'}} << Registrations{{kBringUpId, {8, 'Q'}}, {kJotId, {12, 'J'}}} << false
        << true << QStringList{"Cannot register default jotkey"};
    QTest::newRow("both taken with and without Shift: the flags are set all the same")
        << QList<Combination>{{8, 'Q'}, {12, 'Q'}, {8, 'J'}, {12, 'J'}} << Registrations{} << true << true
        << QStringList{"Vornadel cannot register BringUp hotkey.", "Cannot register default jotkey"};
}

void TestHotkeyRegistration::aTakenHotkeyIsRetriedWithShiftAdded()
{
    QFETCH(QList<Combination>, taken);
    QFETCH(Registrations, registered);
    QFETCH(bool, vHotkeyFailed);
    QFETCH(bool, bUsingWinShiftJ);
    QFETCH(QStringList, traces);
    FakeGlobalHotkeys hotkeys;
    // takenByOthers makes the fake refuse these combinations as if another program held them.
    for (const Combination &combination : taken)
        hotkeys.takenByOthers.insert(combination);

    const HotkeyRegistration::Result result =
        HotkeyRegistration::RegisterHotkeys(hotkeys, *settings, *debugOutput);

    QCOMPARE(hotkeys.registered, registered);
    QCOMPARE(settings->vHotkeyFailed, vHotkeyFailed);
    QCOMPARE(settings->bUsingWinShiftJ, bUsingWinShiftJ);
    QCOMPARE(debugOutput->lines(), traces);
    // result.bringUp is present exactly when the bring-up hotkey got registered, and then it
    // carries the modifiers actually used, with Shift when it was added.
    QCOMPARE(result.bringUp.has_value(), registered.contains(kBringUpId));
    if (result.bringUp)
        QCOMPARE(result.bringUp->modifiers, registered.value(kBringUpId).first);
}

void TestHotkeyRegistration::winKeyCapturesFollowTheOptions()
{
    FakeGlobalHotkeys hotkeys;
    // With no grab options set, nothing is captured and captureId stays 0.
    QVERIFY(!HotkeyRegistration::CaptureWinKeys(hotkeys, *settings, *debugOutput));
    QCOMPARE(hotkeys.captureId, 0);

    settings->bGrabWinR = true;
    settings->bGrabWinSpace = true;
    // With the R and Space grabs on, the capture is made under the bring-up id, and Win+Q is not
    // captured.
    QVERIFY(HotkeyRegistration::CaptureWinKeys(hotkeys, *settings, *debugOutput));
    QCOMPARE(hotkeys.captureId, kBringUpId);
    QCOMPARE(hotkeys.capturesWinQ, false);
    QCOMPARE(hotkeys.capturesWinR, true);
    QCOMPARE(hotkeys.capturesWinSpace, true);
}

void TestHotkeyRegistration::combinationsReadAsTheUserWritesThem_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // 0x74 renders as F5 and 0x20 as Space.
    QTest::newRow("Win+Q") << 8 << int('Q') << "Win+Q";
    QTest::newRow("Shift+Win+J") << 12 << int('J') << "Shift+Win+J";
    QTest::newRow("Ctrl+Alt+F5") << 3 << 0x74 << "Ctrl+Alt+F5";
    QTest::newRow("Alt+Space") << 1 << 0x20 << "Alt+Space";
}

void TestHotkeyRegistration::combinationsReadAsTheUserWritesThem()
{
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(QString, text);
    QCOMPARE(HotkeyRegistration::Text({modifiers, key}), text);
}

QTEST_GUILESS_MAIN(TestHotkeyRegistration)
#include "tst_hotkeyregistration.moc"
