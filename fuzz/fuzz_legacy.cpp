// Reads arbitrary bytes as a legacy shortcut file: one entry per whole record,
// no text longer than its slot.
#include "library/LegacyDatFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<TMagicWord> entries = LegacyDatFile::read(bytes);
    if (entries.size() != qsizetype(size) / LegacyDatFile::kRecordSize)
        std::abort();
    for (const TMagicWord &entry : entries) {
        for (const QString *text : {&entry.MagicWord, &entry.ExeName, &entry.Path, &entry.Params, &entry.Notes}) {
            if (text->size() > LegacyDatFile::kSlotSize - 1)
                std::abort();
        }
    }
    return 0;
}
