/*
 * Tests InstanceMessageCodec, which encodes an InstanceMessage as a byte frame and reads frames
 * back from a stream fed in any pieces. The helpers build frames by hand: the four-byte magic, a
 * big-endian 32-bit payload length, then three fields, each with its own big-endian length. The
 * reader collects finished messages until takeMessages is called. Malformed input sets hasError
 * and leaves nothing buffered, and after that no later frame is read.
 */
#include "platform/InstanceMessageCodec.h"

#include <QTest>
#include <QtEndian>

// Lets QTest hold InstanceMessage values in a data column.
Q_DECLARE_METATYPE(InstanceMessage)

namespace {

// Writes the most significant byte first, so 1000 becomes 00 00 03 E8.
QByteArray bigEndian32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// Adds the frame header: frameOf("ab") is the magic, then 00 00 00 02, then "ab".
QByteArray frameOf(const QByteArray &payload)
{
    return QByteArray("VDM1") + bigEndian32(quint32(payload.size())) + payload;
}

QByteArray field(const QByteArray &bytes)
{
    return bigEndian32(quint32(bytes.size())) + bytes;
}

} // namespace

class TestInstanceMessageCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTrips_data();
    void roundTrips();
    void readsFramesSplitAnywhereAndBackToBack();
    void refusesMalformedInput_data();
    void refusesMalformedInput();
    void refusesToEncodeAnOversizedCommand();
};

void TestInstanceMessageCodec::roundTrips_data()
{
    QTest::addColumn<InstanceMessage>("message");
    // An empty command and an empty third field must survive the round trip as empty strings.
    QTest::newRow("empty command only brings the instance forward") << InstanceMessage{"/home/u", "", ""};
    QTest::newRow("non-Latin text and an emoji") << InstanceMessage{"/tmp/Ordner äö", "notepad \u20AC \U0001F600",
                                                                    "token-1"};
    // 70003 bytes need more than one length byte and more than 16 bits.
    QTest::newRow("command far beyond 255 characters")
        << InstanceMessage{"/", QString(70000, u'x') + QStringLiteral("end"), ""};
    QTest::newRow("command at the size limit")
        << InstanceMessage{"/", QString(InstanceMessageCodec::kMaxCommandBytes, u'a'), ""};
}

void TestInstanceMessageCodec::roundTrips()
{
    QFETCH(InstanceMessage, message);
    const QByteArray frame = InstanceMessageCodec::encode(message);
    QVERIFY(!frame.isEmpty());

    InstanceMessageCodec reader;
    reader.feed(frame);
    QVERIFY(!reader.hasError());
    const QList<InstanceMessage> messages = reader.takeMessages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first(), message);
    // Once a whole frame has been read, no bytes stay buffered.
    QCOMPARE(reader.pendingBytes(), 0);
}

void TestInstanceMessageCodec::readsFramesSplitAnywhereAndBackToBack()
{
    const InstanceMessage first{"/a", "calc", ""};
    const InstanceMessage second{"/b", "notepad file.txt", "x"};
    const QByteArray bytes = InstanceMessageCodec::encode(first) + InstanceMessageCodec::encode(second);

    InstanceMessageCodec reader;
    QList<InstanceMessage> received;
    // Feeding one byte at a time splits each frame at every possible point, including the boundary
    // between the two frames.
    for (char byte : bytes) {
        reader.feed(QByteArrayView(&byte, 1));
        received += reader.takeMessages();
    }
    QVERIFY(!reader.hasError());
    QCOMPARE(received, (QList<InstanceMessage>{first, second}));
}

void TestInstanceMessageCodec::refusesMalformedInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray fields = field("/") + field("calc") + field("");
    // A single wrong first byte is enough to set the error, before any more bytes arrive.
    QTest::newRow("wrong magic, noticed at the first byte") << QByteArray("X");
    QTest::newRow("another program's protocol") << QByteArray("GET / HTTP/1.1\r\n");
    QTest::newRow("announced payload above the limit")
        << QByteArray("VDM1") + bigEndian32(quint32(InstanceMessageCodec::kMaxPayloadBytes + 1));
    QTest::newRow("announced payload of 4 GiB") << QByteArray("VDM1") + bigEndian32(0xFFFFFFFFu);
    // The second field claims 1000 bytes, while only the four of calc remain in the payload.
    QTest::newRow("field longer than the payload") << frameOf(field("/") + bigEndian32(1000) + "calc");
    QTest::newRow("two fields only") << frameOf(field("/") + field("calc"));
    QTest::newRow("bytes left after the third field") << frameOf(fields + "z");
    QTest::newRow("invalid UTF-8 in the command") << frameOf(field("/") + field("\xC3\x28") + field(""));
    // The trailing bytes set the error even though they follow a complete frame.
    QTest::newRow("good frame followed by garbage") << frameOf(fields) + "garbage";
}

void TestInstanceMessageCodec::refusesMalformedInput()
{
    QFETCH(QByteArray, bytes);
    InstanceMessageCodec reader;
    reader.feed(bytes);
    reader.takeMessages();
    QVERIFY(reader.hasError());
    QCOMPARE(reader.pendingBytes(), 0);

    // A well-formed frame fed after the error still yields nothing, because the reader stays in
    // error.
    reader.feed(InstanceMessageCodec::encode({"/", "calc", ""}));
    QVERIFY(reader.takeMessages().isEmpty());
}

void TestInstanceMessageCodec::refusesToEncodeAnOversizedCommand()
{
    // One byte over the limit is refused when encoding, and the result is an empty frame.
    const QString tooLong(InstanceMessageCodec::kMaxCommandBytes + 1, u'a');
    QVERIFY(InstanceMessageCodec::encode({"/", tooLong, ""}).isEmpty());
    // Three UTF-8 bytes per character: the limit counts bytes, not characters.
    const QString wide(InstanceMessageCodec::kMaxCommandBytes / 3 + 1, QChar(0x20AC));
    QVERIFY(InstanceMessageCodec::encode({"/", wide, ""}).isEmpty());
}

QTEST_GUILESS_MAIN(TestInstanceMessageCodec)
#include "tst_instancemessagecodec.moc"
