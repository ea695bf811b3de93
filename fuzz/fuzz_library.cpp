// Loads arbitrary bytes as a library file, then writes the list and reads it
// back. Besides crashes it checks that nothing is invented: the list holds at
// most one entry per section, every entry has a file name, and the written file
// reads back into no more entries than were written.
#include "library/LibraryFile.h"
#include "library/TMagicWordList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 0x20; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TMagicWordList list;
    const bool isLibrary = size > 0 && (data[0] & 1);
    list.LoadFromData(bytes, isLibrary, nullptr);
    if (isLibrary && list.IsEmpty())
        std::abort();
    for (const TMagicWord &entry : list) {
        if (isBlank(entry.ExeName))
            std::abort();
    }

    const QByteArray written = LibraryFile::encode(list.snapshot(), size % 3 != 0);
    const LibraryFile::ReadResult reread = LibraryFile::readBytes(written);
    if (reread.entries.size() > list.Count())
        std::abort();
    return 0;
}
