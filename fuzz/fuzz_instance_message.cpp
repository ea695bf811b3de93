#include "platform/InstanceMessageCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Feeds the bytes in two pieces (split where the first byte says) and checks
// that every message read survives encoding and reading again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t split = data[0] % size;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    InstanceMessageCodec reader;
    reader.feed(bytes.first(qMin(qsizetype(split), bytes.size())));
    reader.feed(bytes.sliced(qMin(qsizetype(split), bytes.size())));
    for (const InstanceMessage &message : reader.takeMessages()) {
        InstanceMessageCodec again;
        again.feed(InstanceMessageCodec::encode(message));
        const QList<InstanceMessage> reread = again.takeMessages();
        if (again.hasError() || reread.size() != 1 || !(reread.first() == message))
            std::abort();
    }
    return 0;
}
