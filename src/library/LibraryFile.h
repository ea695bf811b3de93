#pragma once

#include "library/TMagicWord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The text format of the library "Vornadel.vdl" and of exchange files
// ("*.zds"): one INI section per MagicWord. Reading and writing only; the
// duplicate rule and sorting belong to TMagicWordList. Any thread.
class LibraryFile {
public:
    // Files above this size are refused rather than read into memory.
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

    struct ReadResult {
        QList<TMagicWord> entries;  // sections in order, entries without a Filename dropped
        bool ok = true;
        QString errorMessage;       // set when !ok; the entries read are still there
    };

    enum class DiskRead { Read, Missing, Failed };
    // Reads a whole regular file of at most kMaxFileBytes. Never blocks on a
    // FIFO or reads a device without end.
    static DiskRead readFromDisk(const QString &filename, QByteArray &bytes, QString &errorMessage);

    // A missing file reads as an empty one.
    static ReadResult readFile(const QString &filename);
    // Decodes by byte-order mark (UTF-8 when valid, else Windows-1252 without
    // one) and reads the sections; text that is not valid in its encoding is
    // still read (with U+FFFD) but reported.
    static ReadResult readBytes(const QByteArray &bytes);
    // The entries of decoded text, one per section in order of first
    // appearance (repeated headers merged), without those whose Filename is blank.
    static QList<TMagicWord> entriesFromText(const QString &text);

    // The file's lines joined and ended with CR LF. Entries with a blank
    // MagicWord are skipped; a name the reader would take for an earlier
    // section gets the suffix ",n_@@DUPE".
    static QString toText(const QList<TMagicWord> &entries);
    // UTF-8 with EF BB BF, or Windows-1252 without a mark.
    static QByteArray encode(const QList<TMagicWord> &entries, bool bUTF8);
    // Replaces the file atomically; throws LibraryWriteError with the
    // platform's message, leaving the old file whole.
    static void writeFile(const QString &filename, const QByteArray &bytes);

    // The text shown when a load fails.
    static QString loadFailureMessage(const QString &errorMessage);
    // The one entry of a new, empty library.
    static TMagicWord defaultLibraryEntry();
};
