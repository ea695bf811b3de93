/*
 * Tests the two position helpers of StripPlacement. KeepOnScreen checks a strip against the whole
 * desktop and moves only one that shows too little of itself back into the primary work area;
 * ChaseCursor places the strip so that its bottom-left corner lies at the cursor. The desktop
 * changes from row to row, while the work area is always the primary 1920 x 1040 one.
 */
#include "app/StripPlacement.h"

#include <QTest>

// Registering Rect lets it serve as a column type in the QTest data table.
Q_DECLARE_METATYPE(StripPlacement::Rect)

class TestStripPlacement : public QObject {
    Q_OBJECT
  private slots:
    void keepOnScreenPullsBackOnlyWhatLiesTooFarOut_data();
    void keepOnScreenPullsBackOnlyWhatLiesTooFarOut();
    void chasingTheCursorPutsTheBottomLeftCornerAtIt();
};

void TestStripPlacement::keepOnScreenPullsBackOnlyWhatLiesTooFarOut_data()
{
    // One 1920x1080 screen with a 40-pixel panel at the bottom; a strip of
    // 250 x 20 pixels.
    QTest::addColumn<ScreenRect>("desktop");
    QTest::addColumn<StripPlacement::Rect>("strip");
    QTest::addColumn<QPoint>("expected");
    const ScreenRect one{0, 0, 1920, 1080};
    QTest::newRow("on the screen: stays")
        << one << StripPlacement::Rect{100, 200, 250, 20} << QPoint(100, 200);
    // At x 1905, 1920 - 1905 = 15 pixels are still visible, which is enough to stay.
    QTest::newRow("15 pixels beyond the right edge: stays")
        << one << StripPlacement::Rect{1905, 200, 250, 20} << QPoint(1905, 200);
    // At 1906 only 14 pixels show, so the strip moves to 1920 - 250 + 3 = 1673, its right edge 3
    // pixels past the work area.
    QTest::newRow("16 beyond the right edge: to the work area's right, 3 pixels out")
        << one << StripPlacement::Rect{1906, 200, 250, 20} << QPoint(1920 - 250 + 3, 200);
    // At -237, -237 + 250 = 13 pixels show, which is too few; at -235, 15 show, which is enough.
    QTest::newRow("all but 14 pixels beyond the left edge: to the left edge")
        << one << StripPlacement::Rect{-237, 200, 250, 20} << QPoint(0, 200);
    QTest::newRow("all but 15 beyond the left edge: stays")
        << one << StripPlacement::Rect{-235, 200, 250, 20} << QPoint(-235, 200);
    // At y 1075 only 1080 - 1075 = 5 rows show, so the strip sits on the panel at 1040 - 20 + 1 =
    // 1021; at 1074, 6 rows are enough to stay.
    QTest::newRow("7 beyond the bottom: above the panel")
        << one << StripPlacement::Rect{100, 1075, 250, 20} << QPoint(100, 1040 - 20 + 1);
    QTest::newRow("6 beyond the bottom: stays")
        << one << StripPlacement::Rect{100, 1074, 250, 20} << QPoint(100, 1074);
    // A strip partly above the top is moved to y 0.
    QTest::newRow("above the top: to the top")
        << one << StripPlacement::Rect{100, -15, 250, 20} << QPoint(100, 0);
    // Both rules apply at once: x becomes 1673 as on the right edge, and y becomes 1021 as on the
    // bottom.
    QTest::newRow("far off in a corner: both edges pulled in")
        << one << StripPlacement::Rect{5000, 5000, 250, 20} << QPoint(1673, 1021);
    const ScreenRect twoSideBySide{0, 0, 3840, 1080};
    QTest::newRow("on a second monitor to the right: stays")
        << twoSideBySide << StripPlacement::Rect{3000, 500, 250, 20} << QPoint(3000, 500);
    const ScreenRect secondOnTheLeft{-1280, 0, 1920, 1080};
    QTest::newRow("on a monitor left of the primary: stays")
        << secondOnTheLeft << StripPlacement::Rect{-1000, 300, 250, 20} << QPoint(-1000, 300);
    // The strip is checked against the whole desktop, from -1280 here, but a strip beyond its left
    // edge is moved to the primary work area's left edge at 0.
    QTest::newRow("left of every monitor: to the primary work area's left")
        << secondOnTheLeft << StripPlacement::Rect{-2000, 300, 250, 20} << QPoint(0, 300);
}

void TestStripPlacement::keepOnScreenPullsBackOnlyWhatLiesTooFarOut()
{
    QFETCH(ScreenRect, desktop);
    QFETCH(StripPlacement::Rect, strip);
    QFETCH(QPoint, expected);
    // The work area is 40 pixels shorter than the screen, leaving room for the panel.
    const ScreenRect workArea{0, 0, 1920, 1040};
    QCOMPARE(StripPlacement::KeepOnScreen(strip, desktop, workArea), expected);
}

void TestStripPlacement::chasingTheCursorPutsTheBottomLeftCornerAtIt()
{
    // The top is the cursor's y minus the strip height: 400 - 22 = 378.
    QCOMPARE(StripPlacement::ChaseCursor(QPoint(640, 400), 22), QPoint(640, 378));
}

QTEST_GUILESS_MAIN(TestStripPlacement)
#include "tst_stripplacement.moc"
