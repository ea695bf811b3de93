/*
 * Splits a byte array into whole fixed-size records and turns each into a new library entry,
 * decoding five of its length-prefixed slots as ANSI text.
 */
#include "library/LegacyDatFile.h"

#include "text/TextCodec.h"

namespace {

constexpr int kMaxSlotChars = LegacyDatFile::kSlotSize - 1;

enum Slot { MagicWordSlot, FilenameSlot, PathSlot, ParamsSlot, UnusedSlot, NotesSlot };

QString slotText(const char *record, Slot slot)
{
    const char *start = record + slot * LegacyDatFile::kSlotSize;
    // The first byte of a slot is its length; capping it at 128 keeps a larger prefix, say 200,
    // from reading past the slot's own bytes into the next one.
    const int length = qMin(int(static_cast<unsigned char>(start[0])), kMaxSlotChars);
    return TextCodec::decodeAnsi(QByteArray::fromRawData(start + 1, length));
}

}  // namespace

QList<TMagicWord> LegacyDatFile::read(const QByteArray &bytes)
{
    const qsizetype recordCount = bytes.size() / kRecordSize;
    QList<TMagicWord> entries;
    entries.reserve(recordCount);
    for (qsizetype i = 0; i < recordCount; ++i) {
        const char *record = bytes.constData() + i * kRecordSize;
        entries.append(NewMagicWord(slotText(record, MagicWordSlot), slotText(record, FilenameSlot),
                                    slotText(record, PathSlot), slotText(record, ParamsSlot),
                                    slotText(record, NotesSlot), 1));
    }
    return entries;
}
