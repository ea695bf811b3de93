#pragma once

#include "library/TMagicWord.h"

#include <QByteArray>
#include <QList>

// The read-only shortcut file "Pallimor.dat" of the predecessor product: fixed
// 774-byte records of six length-prefixed Windows-1252 strings of 129 bytes
// (MagicWord, Filename, Path, Params, an unused one, Notes). Any thread.
class LegacyDatFile {
public:
    static constexpr int kRecordSize = 774;
    static constexpr int kSlotSize = 129;

    // One new entry (fresh GUID, StartMode 1) per whole record, in file order;
    // texts are taken as they are. A trailing partial record is no entry.
    static QList<TMagicWord> read(const QByteArray &bytes);
};
