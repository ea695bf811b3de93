/*
 * Tests AlertFlash over a VornadelContext built from fakes, with fixed main and clipboard colours.
 * ZDAlert or ClipboardFlash starts a flash, and its ticks are then stepped by hand through
 * runToEnd until running() turns false, so no timer is involved. The expectations are these: an
 * alert alternates between its colour and the main colour and ends on the main colour. tag() holds
 * the remaining tick count, which a second alert resets and a clipboard flash keeps. Once the
 * context's program objects are released, nothing starts or ticks.
 */
#include "app/AlertFlash.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"
#include "support/FakeUserNotifier.h"

#include "settings/VornadelContext.h"

#include <QTest>

namespace {
// Distinct colour values; the tests only compare them for equality.
constexpr std::uint32_t kMain = 0x800000;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kYellow = 0x00FFFF;
constexpr std::uint32_t kClipboard = 15859569;
} // namespace

class TestAlertFlash : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void anAlertBlinksAndEndsOnTheNormalColour_data();
    void anAlertBlinksAndEndsOnTheNormalColour();
    void theMainColourStartsNothing();
    void aSecondAlertRestartsTheCountWithItsColour();
    void aClipboardChangeShowsItsColourForOneTick();
    void aClipboardChangeJoinsARunningAlert();
    void nothingHappensOnceTheSettingsAreReleased();

  private:
    // Colours of the ticks until the flash stops (at most 100).
    QList<std::uint32_t> runToEnd(AlertFlash &flash);

    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    FakeUserNotifier notifier;
    std::unique_ptr<VornadelContext> context;
};

// Runs before each test and builds a fresh context, so Color_Flashing and any running flash never
// carry over. The fake services themselves are not reset between tests.
void TestAlertFlash::init()
{
    context = std::make_unique<VornadelContext>(
        VornadelContext::Services{store, screen, clock, debug, notifier},
        QStringLiteral("/opt/vornadel/vornadel"), QStringLiteral("M/d/yyyy"));
    context->oSettings->Color_Main = kMain;
    context->oSettings->Color_Clipboard = kClipboard;
}

// The cap of 100 turns a flash that never stops into a failed comparison instead of a hang. A tick
// that returns no colour is recorded as 0xFFFFFFFF, which differs from every colour used here.
QList<std::uint32_t> TestAlertFlash::runToEnd(AlertFlash &flash)
{
    QList<std::uint32_t> colours;
    for (int i = 0; i < 100 && flash.running(); ++i)
        colours.append(flash.Tick().value_or(0xFFFFFFFF));
    return colours;
}

// Each row lists every tick's colour until the flash stops. Duration 1 gives six ticks starting on
// the alert colour. Duration 2 gives eleven ticks starting on the main colour. Duration 0 gives a
// single tick of the main colour.
void TestAlertFlash::anAlertBlinksAndEndsOnTheNormalColour_data()
{
    QTest::addColumn<int>("howLong");
    QTest::addColumn<QList<std::uint32_t>>("ticks");
    QTest::newRow("duration 1 blinks three times in 600 ms")
        << 1 << QList<std::uint32_t>{kRed, kMain, kRed, kMain, kRed, kMain};
    QTest::newRow("duration 2 blinks five times and a half, ending normal")
        << 2 << QList<std::uint32_t>{kMain, kRed, kMain, kRed, kMain, kRed, kMain, kRed, kMain, kRed, kMain};
    QTest::newRow("duration 0 shows the normal colour at the first tick") << 0 << QList<std::uint32_t>{kMain};
}

void TestAlertFlash::anAlertBlinksAndEndsOnTheNormalColour()
{
    QFETCH(int, howLong);
    QFETCH(QList<std::uint32_t>, ticks);
    AlertFlash flash(*context);
    // ZDAlert returns the colour to show at once and also stores it in Color_Flashing.
    QCOMPARE(flash.ZDAlert(kRed, howLong), std::optional<std::uint32_t>(kRed));
    QCOMPARE(context->oSettings->Color_Flashing, kRed);
    QCOMPARE(runToEnd(flash), ticks);
    QVERIFY(!flash.running());
}

// Alerting with the main colour returns no colour and starts nothing. Color_Flashing keeps 0, its
// value in a fresh context.
void TestAlertFlash::theMainColourStartsNothing()
{
    AlertFlash flash(*context);
    QCOMPARE(flash.ZDAlert(kMain, 1), std::nullopt);
    QVERIFY(!flash.running());
    QCOMPARE(context->oSettings->Color_Flashing, 0u);
}

// Two ticks of the red alert are used up, then the yellow alert resets tag to 5, the same as a
// fresh duration-1 alert. The run that follows has six ticks in yellow and main only.
void TestAlertFlash::aSecondAlertRestartsTheCountWithItsColour()
{
    AlertFlash flash(*context);
    flash.ZDAlert(kRed, 1);
    flash.Tick();
    flash.Tick();
    QCOMPARE(flash.ZDAlert(kYellow, 1), std::optional<std::uint32_t>(kYellow));
    QCOMPARE(flash.tag(), 5);
    QCOMPARE(runToEnd(flash), (QList<std::uint32_t>{kYellow, kMain, kYellow, kMain, kYellow, kMain}));
}

// A clipboard flash on its own returns the clipboard colour at once and then needs a single tick,
// which shows the main colour.
void TestAlertFlash::aClipboardChangeShowsItsColourForOneTick()
{
    AlertFlash flash(*context);
    QCOMPARE(flash.ClipboardFlash(), std::optional<std::uint32_t>(kClipboard));
    QVERIFY(flash.running());
    QCOMPARE(runToEnd(flash), QList<std::uint32_t>{kMain});
}

// The clipboard flash keeps the alert's remaining count of 4. The five remaining ticks continue
// the red pattern from where it was.
void TestAlertFlash::aClipboardChangeJoinsARunningAlert()
{
    AlertFlash flash(*context);
    flash.ZDAlert(kRed, 1);
    flash.Tick(); // tag 5 -> 4
    QCOMPARE(flash.ClipboardFlash(), std::optional<std::uint32_t>(kClipboard));
    QCOMPARE(flash.tag(), 4);
    QCOMPARE(runToEnd(flash), (QList<std::uint32_t>{kMain, kRed, kMain, kRed, kMain}));
}

// Once FreeProgramObjects has run, the pending tick yields no colour and stops the flash. A new
// alert returns no colour.
void TestAlertFlash::nothingHappensOnceTheSettingsAreReleased()
{
    AlertFlash flash(*context);
    flash.ZDAlert(kRed, 1);
    context->FreeProgramObjects();
    QCOMPARE(flash.Tick(), std::nullopt);
    QVERIFY(!flash.running());
    QCOMPARE(flash.ZDAlert(kRed, 1), std::nullopt);
}

QTEST_GUILESS_MAIN(TestAlertFlash)
#include "tst_alertflash.moc"
