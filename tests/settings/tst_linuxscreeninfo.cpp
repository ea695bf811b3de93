/*
 * Checks LinuxScreenInfo against whatever display the test runs on, so it asserts relations rather
 * than exact numbers: a non-empty desktop, a work area no wider than it, a primary screen at left
 * 0, text height that grows with font size, and mouse buttons that are not swapped.
 */
#include "platform/linux/LinuxScreenInfo.h"

#include <QTest>

class TestLinuxScreenInfo : public QObject {
    Q_OBJECT
private slots:
    void reportsTheScreensAndFontHeights();
};

void TestLinuxScreenInfo::reportsTheScreensAndFontHeights()
{
    const LinuxScreenInfo screens;
    const ScreenRect desktop = screens.virtualDesktop();
    const ScreenRect workArea = screens.primaryWorkArea();
    QVERIFY(desktop.width() > 0 && desktop.height() > 0);
    QVERIFY(workArea.width() > 0 && workArea.width() <= desktop.width());
    QCOMPARE(screens.primaryScreen().left, 0);

    const FontSpec small{QStringLiteral("Tahoma"), 1, 0, 8, 0};
    FontSpec large = small;
    large.size = 30;
    QVERIFY(screens.textHeight(small, QStringLiteral("Wg!")) > 0);
    QVERIFY(screens.textHeight(large, QStringLiteral("Wg!")) > screens.textHeight(small, QStringLiteral("Wg!")));
    QVERIFY(!screens.mouseButtonsSwapped());
}

QTEST_MAIN(TestLinuxScreenInfo)
#include "tst_linuxscreeninfo.moc"
