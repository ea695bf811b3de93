/*
 * Checks TrayTip::Text, which joins the date and the time with CR LF and keeps the result under
 * 128 UTF-16 units, ending a cut text with an ellipsis. 120 + 2 + 5 = 127 units stay whole. 128
 * units are cut to 126 units plus the ellipsis.
 */
#include "app/TrayTip.h"

#include <QTest>

class TestTrayTip : public QObject {
    Q_OBJECT
  private slots:
    void theTipIsDateAndTimeCutBefore128_data();
    void theTipIsDateAndTimeCutBefore128();
};

void TestTrayTip::theTipIsDateAndTimeCutBefore128_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("tip");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("short texts on two lines") << "Mem: 63 - 3/14  "
                                              << "9:26 am"
                                              << "Mem: 63 - 3/14  \r\n9:26 am";
    QTest::newRow("127 characters: whole")
        << QString(120, u'd') << "12345" << QString(120, u'd') + "\r\n12345";
    QTest::newRow("128 characters: 126 and the ellipsis")
        << QString(120, u'd') << "123456" << QString(120, u'd') + "\r\n1234" + ellipsis;
    // 125 units plus a two-unit character would be split at unit 126, so the whole character goes
    // and only the 125 units and the ellipsis remain.
    QTest::newRow("a character of two code units is never halved")
        << QString(125, u'd') + QString::fromUtf8("\U0001F50C") << "x" << QString(125, u'd') + ellipsis;
}

void TestTrayTip::theTipIsDateAndTimeCutBefore128()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, tip);
    QCOMPARE(TrayTip::Text(date, time), tip);
}

QTEST_GUILESS_MAIN(TestTrayTip)
#include "tst_traytip.moc"
