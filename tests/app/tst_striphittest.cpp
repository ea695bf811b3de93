/*
 * Tests two small deciders behind the strip window. StripHitTest::Evaluate maps the mouse's x
 * position, the strip width, the button state and three settings to a hit area plus two flags,
 * which the row names call a widened box and turning solid. HoverCountdown counts down after the
 * mouse leaves and reports when a ghost strip should turn ghostly again. Evaluate is tested
 * through a data table, and HoverCountdown by calling OnTimer directly.
 */
#include "app/HoverCountdown.h"
#include "app/StripHitTest.h"
#include "support/FakeClock.h"
#include "support/FakeDebugOutput.h"
#include "support/FakePerUserStore.h"
#include "support/FakeScreenInfo.h"

#include "settings/TVornadelSettings.h"

#include <QTest>

// Registering Answer lets it serve as a column type in the QTest data table.
Q_DECLARE_METATYPE(StripHitTest::Answer)

using Area = StripHitTest::Area;

class TestStripHitTest : public QObject {
    Q_OBJECT
  private slots:
    void theMouseResizesMovesOrWakesTheStrip_data();
    void theMouseResizesMovesOrWakesTheStrip();
    void aGhostReturns250To500MsAfterTheMouseLeft_data();
    void aGhostReturns250To500MsAfterTheMouseLeft();
    void nothingHappensWhileShuttingDown();
};

void TestStripHitTest::theMouseResizesMovesOrWakesTheStrip_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("buttonDown");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("ghost");
    QTest::addColumn<bool>("noMouseActivation");
    QTest::addColumn<StripHitTest::Answer>("answer");
    // A strip 250 pixels wide.
    QTest::newRow("the last 5 pixels resize")
        << 245 << false << false << false << false << StripHitTest::Answer{Area::ResizeRight, false, false};
    // With a width of 250, x from 245 to 249 is the resize border, since 250 - 5 = 245, while 244
    // is already inside.
    QTest::newRow("6 pixels from the edge is inside")
        << 244 << false << false << false << false << StripHitTest::Answer{Area::Client, false, false};
    // Locking the position turns the resize border into ordinary client area.
    QTest::newRow("locked: the edge does not resize")
        << 248 << false << true << false << false << StripHitTest::Answer{Area::Client, false, false};
    QTest::newRow("button down inside: drag, box widened")
        << 100 << true << false << false << false << StripHitTest::Answer{Area::Caption, true, false};
    // Locking prevents the drag (Caption), but the box is still widened while the button is down.
    QTest::newRow("locked with the button down: no drag, box widened")
        << 100 << true << true << false << false << StripHitTest::Answer{Area::Client, true, false};
    // With bGhost set, the third field asks for the strip to turn solid under the mouse.
    QTest::newRow("a ghost under the mouse turns solid")
        << 100 << false << false << true << false << StripHitTest::Answer{Area::Client, false, true};
    // bNoMouseActivation suppresses that request.
    QTest::newRow("unless clicks must not activate")
        << 100 << false << false << true << true << StripHitTest::Answer{Area::Client, false, false};
}

void TestStripHitTest::theMouseResizesMovesOrWakesTheStrip()
{
    QFETCH(int, x);
    QFETCH(bool, buttonDown);
    QFETCH(bool, locked);
    QFETCH(bool, ghost);
    QFETCH(bool, noMouseActivation);
    QFETCH(StripHitTest::Answer, answer);
    FakePerUserStore store;
    FakeScreenInfo screen;
    FakeClock clock;
    FakeDebugOutput debug;
    TVornadelSettings settings(store, screen, clock, debug, QStringLiteral("/opt/v/vornadel"),
                               QStringLiteral("M/d/yyyy"));
    settings.bLockPosition = locked;
    settings.bGhost = ghost;
    settings.bNoMouseActivation = noMouseActivation;
    // The width of 250 passed here is the strip width the rows are written for.
    QCOMPARE(StripHitTest::Evaluate(x, 250, buttonDown, settings), answer);
}

void TestStripHitTest::aGhostReturns250To500MsAfterTheMouseLeft_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("ghostAgain");
    QTest::newRow("without the focus it turns ghost again") << false << true;
    QTest::newRow("with the focus it stays solid") << true << false;
}

void TestStripHitTest::aGhostReturns250To500MsAfterTheMouseLeft()
{
    QFETCH(bool, active);
    QFETCH(bool, ghostAgain);
    HoverCountdown hover;
    // Restart starts the countdown that the two OnTimer calls below run down.
    hover.Restart();
    QCOMPARE(hover.OnTimer(false, true, active), HoverCountdown::Tick{});
    // The first tick only counts down; the second ends the count with tag() at 0 and asks to turn
    // ghostly again only when the window is not active.
    QCOMPARE(hover.OnTimer(false, true, active), (HoverCountdown::Tick{true, ghostAgain}));
    QCOMPARE(hover.tag(), 0);
}

void TestStripHitTest::nothingHappensWhileShuttingDown()
{
    HoverCountdown hover;
    hover.Restart();
    QCOMPARE(hover.OnTimer(true, true, false), HoverCountdown::Tick{});
    // While shutting down, a tick neither reports anything nor advances the countdown, so tag()
    // stays at kStartMs.
    QCOMPARE(hover.tag(), HoverCountdown::kStartMs);
}

QTEST_GUILESS_MAIN(TestStripHitTest)
#include "tst_striphittest.moc"
