#pragma once

#include <QByteArray>
#include <QString>

// Byte <-> text conversions for the program's files. The "ANSI code page" of
// files without a byte-order mark is Windows-1252, from a table of our own so
// that it behaves the same with or without ICU.
namespace TextCodec {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Ansi };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
    bool ok = true;        // false when the bytes were not valid in the encoding
    QString errorMessage;  // set when !ok
};

// What to assume for bytes without a byte-order mark.
enum class NoMarkRule {
    Utf8,            // always UTF-8 (settings, history)
    Utf8ElseAnsi,    // valid UTF-8 stays UTF-8, anything else is Windows-1252
};

// Reads a byte-order mark (EF BB BF, FF FE, FE FF), skips it and decodes the
// rest. Invalid sequences become U+FFFD and clear `ok`.
Decoded decode(const QByteArray &bytes, NoMarkRule rule);

bool isValidUtf8(const QByteArray &bytes);

QString decodeAnsi(const QByteArray &bytes);
// Characters outside Windows-1252 become "?", as the Windows conversion does.
QByteArray encodeAnsi(const QString &text);

// UTF-8 with the byte-order mark EF BB BF in front.
QByteArray encodeUtf8WithMark(const QString &text);

}  // namespace TextCodec
