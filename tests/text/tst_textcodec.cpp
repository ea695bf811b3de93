/*
 * Tests TextCodec. decode picks an encoding from a leading byte-order mark; without a mark, the
 * NoMarkRule decides. It returns the text, the encoding chosen, and an ok flag with an error
 * message. encodeAnsi and decodeAnsi convert to and from Windows-1252, and encodeAnsi replaces
 * characters that code page cannot hold.
 */
#include "text/TextCodec.h"

#include <QTest>

using TextCodec::Encoding;
using TextCodec::NoMarkRule;

class TestTextCodec : public QObject {
    Q_OBJECT
private slots:
    void decodesByMark_data();
    void decodesByMark();
    void ansiRoundTripKeepsCodePageAndReplacesTheRest();
    void invalidUtf16IsReportedNotThrown();
};

void TestTextCodec::decodesByMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");

    const int utf8ElseAnsi = int(NoMarkRule::Utf8ElseAnsi);
    // EF BB BF is the UTF-8 byte-order mark; it is dropped, and the remaining bytes decode as
    // UTF-8.
    QTest::newRow("UTF-8 mark is skipped") << QByteArray("\xEF\xBB\xBF" "a\xC3\xA9") << utf8ElseAnsi
                                           << QStringLiteral("a\u00E9") << int(Encoding::Utf8);
    QTest::newRow("only the first mark is taken off")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << utf8ElseAnsi << QStringLiteral("\uFEFFx") << int(Encoding::Utf8);
    // The explicit length of 6 keeps the embedded zero bytes, which would otherwise end the
    // literal early.
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE" "a\0" "\xE9\0", 6) << utf8ElseAnsi
                                    << QStringLiteral("a\u00E9") << int(Encoding::Utf16LE);
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF" "\0a" "\0\xE9", 6) << utf8ElseAnsi
                                    << QStringLiteral("a\u00E9") << int(Encoding::Utf16BE);
    QTest::newRow("valid UTF-8 without a mark stays UTF-8")
        << QByteArray("\xE2\x82\xAC") << utf8ElseAnsi << QStringLiteral("\u20AC") << int(Encoding::Utf8);
    // These bytes are not valid UTF-8, so Utf8ElseAnsi falls back to Windows-1252. There 0x80 is
    // the euro sign, and the unassigned 0x81 passes through as U+0081.
    QTest::newRow("other bytes without a mark are Windows-1252")
        << QByteArray("\x80 \xE9 \x81") << utf8ElseAnsi << QStringLiteral("\u20AC \u00E9 \u0081")
        << int(Encoding::Ansi);
}

void TestTextCodec::decodesByMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rule);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    const auto decoded = TextCodec::decode(bytes, NoMarkRule(rule));
    QCOMPARE(decoded.text, text);
    QCOMPARE(int(decoded.encoding), encoding);
    QVERIFY(decoded.ok);
}

void TestTextCodec::ansiRoundTripKeepsCodePageAndReplacesTheRest()
{
    const QString text = QStringLiteral("\u20AC\u00FCx\u0416\U0001F600");
    // Each code point outside Windows-1252 becomes one '?'. Even the emoji, stored as two UTF-16
    // units, gives a single '?'.
    QCOMPARE(TextCodec::encodeAnsi(text), QByteArray("\x80\xFCx??"));
    QCOMPARE(TextCodec::decodeAnsi(QByteArray("\x80\xFCx")), QStringLiteral("\u20AC\u00FCx"));
}

void TestTextCodec::invalidUtf16IsReportedNotThrown()
{
    // FF FE selects UTF-16 LE, overriding the Utf8 rule. The next unit, D800, is a high surrogate
    // with no low surrogate after it.
    const auto decoded = TextCodec::decode(QByteArray("\xFF\xFE\x00\xD8" "a\0", 6), NoMarkRule::Utf8);
    QVERIFY(!decoded.ok);
    QVERIFY(!decoded.errorMessage.isEmpty());
    // The lone surrogate becomes a replacement character, so what is read can
    // be written back and read again unchanged.
    QCOMPARE(decoded.text, QStringLiteral("\uFFFDa"));
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
