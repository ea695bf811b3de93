/*
 * Frames an InstanceMessage for the wire and parses a byte stream back into messages. encode
 * writes the magic, a big-endian 32-bit payload length, then three fields (working directory,
 * command text, activation token), each a big-endian 32-bit length followed by UTF-8 bytes. feed
 * appends arriving bytes to a buffer and takes out every complete frame; takeMessages hands over
 * and empties the messages decoded so far. Once a frame proves invalid, the codec stays in error,
 * drops its buffer and ignores all later input.
 */
#include "platform/InstanceMessageCodec.h"

#include <QStringDecoder>
#include <QtEndian>

#include <optional>
#include <utility>

namespace {

// The magic followed by the 32-bit payload length.
constexpr qsizetype kHeaderBytes = 8;
constexpr qsizetype kFieldLengthBytes = 4;

void appendField(QByteArray &payload, const QByteArray &utf8)
{
    char length[kFieldLengthBytes];
    qToBigEndian(quint32(utf8.size()), length);
    payload.append(length, kFieldLengthBytes);
    payload.append(utf8);
}

// Reads one length-prefixed UTF-8 field at offset, advancing it; nothing when
// the field runs past the payload or is not valid UTF-8.
std::optional<QString> readField(QByteArrayView payload, qsizetype &offset)
{
    if (payload.size() - offset < kFieldLengthBytes)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(payload.data() + offset);
    offset += kFieldLengthBytes;
    // Compared in 64 bits, so a length near 2^32 cannot wrap and pass the check.
    if (length > quint64(payload.size() - offset))
        return std::nullopt;
    // Stateless: each field decodes on its own, and hasError rejects invalid UTF-8.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(payload.sliced(offset, length));
    if (decoder.hasError())
        return std::nullopt;
    offset += length;
    return text;
}

} // namespace

QByteArray InstanceMessageCodec::encode(const InstanceMessage &message)
{
    const QByteArray command = message.commandText.toUtf8();
    // An empty result means the message was too large to send.
    if (command.size() > kMaxCommandBytes)
        return {};
    QByteArray payload;
    appendField(payload, message.workingDirectory.toUtf8());
    appendField(payload, command);
    appendField(payload, message.activationToken.toUtf8());
    if (payload.size() > kMaxPayloadBytes)
        return {};

    QByteArray frame(kMagic.data(), kMagic.size());
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    frame.append(length, 4);
    frame.append(payload);
    return frame;
}

void InstanceMessageCodec::feed(QByteArrayView bytes)
{
    if (m_error)
        return;
    m_buffer.append(bytes.data(), bytes.size());
    while (!m_error && parseOneFrame()) {
    }
    if (m_error)
        m_buffer.clear();
}

QList<InstanceMessage> InstanceMessageCodec::takeMessages()
{
    return std::exchange(m_messages, {});
}

// True when a whole frame was taken from the buffer; sets m_error on a frame
// that can never become valid.
bool InstanceMessageCodec::parseOneFrame()
{
    // Only the magic bytes that have arrived are compared, so a partial header waits for more
    // input while one wrong byte fails at once.
    const qsizetype magicBytesPresent = qMin(m_buffer.size(), kMagic.size());
    if (QByteArrayView(m_buffer).first(magicBytesPresent) != kMagic.first(magicBytesPresent)) {
        m_error = true;
        return false;
    }
    if (m_buffer.size() < kHeaderBytes)
        return false;
    const quint32 payloadBytes = qFromBigEndian<quint32>(m_buffer.constData() + kMagic.size());
    if (payloadBytes > quint32(kMaxPayloadBytes)) {
        m_error = true;
        return false;
    }
    if (m_buffer.size() - kHeaderBytes < qsizetype(payloadBytes))
        return false;

    const QByteArrayView payload = QByteArrayView(m_buffer).sliced(kHeaderBytes, payloadBytes);
    qsizetype offset = 0;
    const auto workingDirectory = readField(payload, offset);
    // Points past the command's length prefix. For a 5-byte directory, offset is 9 after it, so
    // commandStart is 13 and commandBytes is the command's UTF-8 size.
    const qsizetype commandStart = offset + kFieldLengthBytes;
    const auto commandText = workingDirectory ? readField(payload, offset) : std::nullopt;
    const qsizetype commandBytes = offset - commandStart;
    const auto activationToken = commandText ? readField(payload, offset) : std::nullopt;
    // Bytes left over after the three fields make the frame invalid.
    if (!activationToken || offset != payload.size() || commandBytes > kMaxCommandBytes) {
        m_error = true;
        return false;
    }
    m_messages.append({*workingDirectory, *commandText, *activationToken});
    // Only a fully parsed frame is removed, so feed's loop goes on with the next one.
    m_buffer.remove(0, kHeaderBytes + payloadBytes);
    return true;
}
