/*
 * Decodes file bytes by first looking for a byte-order mark, then trying strict UTF-8, and, when
 * the rule allows, falling back to Windows-1252. That fallback uses a 32-entry table for bytes
 * 0x80 to 0x9F, and encoding goes the other way through the same table. Invalid UTF-8 or UTF-16
 * still yields text, with U+FFFD where characters were bad, but with ok cleared and a message set.
 */
#include "text/TextCodec.h"

#include <QStringDecoder>
#include <array>

namespace TextCodec {
namespace {

// Characters for bytes 0x80 to 0x9F, indexed by byte minus 0x80; every other byte maps to the code
// point of the same value.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t ansiToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControlRange[byte - 0x80];
    return byte;
}

char unicodeToAnsi(char16_t ch)
{
    // Characters that are their own byte need no lookup; others are searched in the table, whose
    // index plus 0x80 gives the byte, and anything not found becomes "?".
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == ch)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

bool hasUnpairedSurrogate(const QString &text)
{
    // A high surrogate followed by a low one is a pair and both are stepped over; any other
    // surrogate is unpaired.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            return true;
    }
    return false;
}

void replaceUnpairedSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// Takes the result by value and keeps its text and encoding, so the caller gets the replaced text
// together with the error.
Decoded invalid(Decoded result, const char *name)
{
    result.ok = false;
    result.errorMessage = QStringLiteral("The file is not valid %1 text.").arg(QLatin1String(name));
    return result;
}

Decoded decodeUtf8(QByteArrayView bytes)
{
    Decoded result;
    // The mark, if any, was taken off by the caller; a second one is a
    // character of the text (QString::fromUtf8 would drop it).
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    result.text = decoder.decode(bytes);
    // The decoder turns bad bytes into U+FFFD, so re-encoding differs from the input exactly when
    // something was invalid: a lone 0xFF decodes to U+FFFD, which encodes as EF BF BD.
    if (result.text.toUtf8() != bytes)
        return invalid(result, "UTF-8");
    return result;
}

Decoded decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    Decoded result;
    result.encoding = bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
    // Whole code units only: 5 bytes give 2 characters, and the odd last byte is dropped, then
    // reported as invalid below.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        *out++ = bigEndian ? QChar(first << 8 | second) : QChar(second << 8 | first);
    }
    const bool unpaired = hasUnpairedSurrogate(text);
    // A lone surrogate is no character: replace it, as the UTF-8 decoder
    // does with bad bytes, so the text survives being written back.
    if (unpaired)
        replaceUnpairedSurrogates(text);
    result.text = text;
    if (bytes.size() % 2 != 0 || unpaired)
        return invalid(result, "UTF-16");
    return result;
}

}  // namespace

bool isValidUtf8(const QByteArray &bytes)
{
    return decodeUtf8(bytes).ok;
}

Decoded decode(const QByteArray &bytes, NoMarkRule rule)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return decodeUtf16(view.sliced(2), false);
    if (view.startsWith("\xFE\xFF"))
        return decodeUtf16(view.sliced(2), true);
    Decoded utf8 = decodeUtf8(view);
    // With the Utf8 rule an invalid result is returned as is, with ok false; the Windows-1252
    // fallback cannot fail, so its result keeps ok true.
    if (rule == NoMarkRule::Utf8 || utf8.ok)
        return utf8;
    Decoded result;
    result.encoding = Encoding::Ansi;
    result.text = decodeAnsi(bytes);
    return result;
}

QString decodeAnsi(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes)
        *out++ = QChar(ansiToUnicode(static_cast<unsigned char>(byte)));
    return text;
}

QByteArray encodeAnsi(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A character outside the basic plane is one "?", not one per half.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        bytes.append(unicodeToAnsi(ch.unicode()));
    }
    return bytes;
}

QByteArray encodeUtf8WithMark(const QString &text)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace TextCodec
