#pragma once

#include "platform/InstanceMessage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The wire form of InstanceMessage between two instances, and an incremental
// reader for it. The bytes come from another process, so the reader trusts
// nothing: wrong magic, oversized or malformed frames and invalid UTF-8 put
// it into a sticky error state and nothing more is read.
//
// Frame: "VDM1", payload length (32-bit big-endian), payload. The payload is
// three fields (working directory, command text, activation token), each a
// 32-bit big-endian byte count followed by that many UTF-8 bytes, and must
// end exactly after the third.
class InstanceMessageCodec {
public:
    static constexpr QByteArrayView kMagic = "VDM1";
    // The command text may take up to 1 MiB in UTF-8; the other fields share
    // a further 64 KiB.
    static constexpr qsizetype kMaxCommandBytes = 1024 * 1024;
    static constexpr qsizetype kMaxPayloadBytes = kMaxCommandBytes + 64 * 1024;

    // The frame for the message; empty when it exceeds the limits above.
    static QByteArray encode(const InstanceMessage &message);

    // Appends received bytes; complete messages become available through
    // takeMessages(). Does nothing once an error was found.
    void feed(QByteArrayView bytes);
    QList<InstanceMessage> takeMessages();
    bool hasError() const { return m_error; }
    // Bytes received that do not yet form a whole frame.
    qsizetype pendingBytes() const { return m_buffer.size(); }

private:
    bool parseOneFrame();

    QByteArray m_buffer;
    QList<InstanceMessage> m_messages;
    bool m_error = false;
};
