/*
 * Table-driven tests for the MainWindowPlacement helpers. Each _data method fills rows of inputs
 * and expected results, and the matching test method fetches one row at a time and compares. The
 * rows pin down three things: how a window moves to the nearest corner of a fixed 1920 x 1040 work
 * area, how SetPos parameter text splits into items, and which integer texts parse and to what
 * value.
 */
#include "engine/MainWindowPlacement.h"

#include <QTest>

using MainWindowPlacement::Position;
// Declaring both types as metatypes lets QTest keep them in data columns and lets QFETCH read them
// back.
Q_DECLARE_METATYPE(MainWindowBounds)
Q_DECLARE_METATYPE(Position)

class TestMainWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void movesToTheNearestCorner_data();
    void movesToTheNearestCorner();
    void readsSetPosItems_data();
    void readsSetPosItems();
    void parsesIntegers_data();
    void parsesIntegers();
};

void TestMainWindowPlacement::movesToTheNearestCorner_data()
{
    QTest::addColumn<MainWindowBounds>("window");
    // In the top right row x is 1920 - 250 + 3 = 1673, three pixels past where the window's right
    // edge meets the screen's, and y is -1.
    QTest::addColumn<Position>("expected");
    // Work area 0,0 - 1920,1040; window 250 x 20.
    QTest::newRow("near top right") << MainWindowBounds{1500, 100, 250, 20} << Position{1920 - 250 + 3, -1};
    QTest::newRow("near top left") << MainWindowBounds{40, 30, 250, 20} << Position{-3, -1};
    // Unlike the top right row, x here is 1920 - 250 + 5 = 1675. The y value 1040 - 20 + 1 = 1021
    // puts the window's bottom one pixel below the work area.
    QTest::newRow("near bottom right sits 5 px beyond the right edge")
        << MainWindowBounds{1600, 1000, 250, 20} << Position{1920 - 250 + 5, 1040 - 20 + 1};
    QTest::newRow("near bottom left") << MainWindowBounds{10, 900, 250, 20} << Position{-3, 1040 - 20 + 1};
    // The window's centre, (835 + 125, 510 + 10) = (960, 520), is exactly the work area's centre,
    // so all corners are equally near and top right is expected.
    QTest::newRow("dead centre ties go to the earlier corner")
        << MainWindowBounds{835, 510, 250, 20} << Position{1920 - 250 + 3, -1};
}

void TestMainWindowPlacement::movesToTheNearestCorner()
{
    QFETCH(MainWindowBounds, window);
    QFETCH(Position, expected);
    QCOMPARE(MainWindowPlacement::NearestCorner(ScreenRect{0, 0, 1920, 1040}, window), expected);
}

void TestMainWindowPlacement::readsSetPosItems_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("commas") << "10,20,300" << QStringList{"10", "20", "300"};
    QTest::newRow("blanks separate too") << "10 20" << QStringList{"10", "20"};
    QTest::newRow("quotes group") << "\"1 0\",2" << QStringList{"1 0", "2"};
    QTest::newRow("one number") << "10" << QStringList{"10"};
}

void TestMainWindowPlacement::readsSetPosItems()
{
    QFETCH(QString, params);
    QFETCH(QStringList, items);
    QCOMPARE(MainWindowPlacement::SetPosItems(params), items);
}

void TestMainWindowPlacement::parsesIntegers_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("decimal") << "120" << 120 << true;
    QTest::newRow("negative") << "-3" << -3 << true;
    QTest::newRow("hexadecimal with $") << "$10" << 16 << true;
    QTest::newRow("hexadecimal with 0x") << "0x10" << 16 << true;
    QTest::newRow("words are not numbers") << "left" << 0 << false;
    // 99999999999 exceeds the 32-bit maximum of 2147483647, so the row expects no value at all.
    QTest::newRow("beyond 32 bits") << "99999999999" << 0 << false;
    QTest::newRow("empty") << "" << 0 << false;
}

void TestMainWindowPlacement::parsesIntegers()
{
    QFETCH(QString, item);
    QFETCH(int, value);
    QFETCH(bool, valid);
    const std::optional<int> parsed = MainWindowPlacement::ParseInteger(item);
    QCOMPARE(parsed.has_value(), valid);
    // The value is compared only for valid rows; invalid rows carry 0 just to fill the column.
    if (valid)
        QCOMPARE(*parsed, value);
}

QTEST_GUILESS_MAIN(TestMainWindowPlacement)
#include "tst_mainwindowplacement.moc"
