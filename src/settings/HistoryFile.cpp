/*
 * Converts the command history between file bytes and a list of entries, and reads or writes the
 * file, where writing goes through AtomicFileWriter.
 */
#include "settings/HistoryFile.h"

#include "platform/AtomicFileWriter.h"
#include "text/TextCodec.h"

#include <QFile>

namespace HistoryFile {

QStringList parse(const QByteArray &bytes)
{
    const QString text = TextCodec::decode(bytes, TextCodec::NoMarkRule::Utf8).text;
    QStringList entries;
    entries.reserve(text.count(u'\n') + 1);
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    const QChar *line = begin;
    // The loop stops at the end, so a final line end adds no empty entry: "a\n" gives ["a"],
    // "a\n\n" gives ["a", ""] and empty bytes give none.
    while (line < end) {
        const QChar *lineEnd = line;
        while (lineEnd < end && *lineEnd != u'\r' && *lineEnd != u'\n')
            ++lineEnd;
        entries.append(QString(line, lineEnd - line));
        line = lineEnd + 1;
        // A CR directly followed by LF is one line end: "a\r\nb" gives ["a", "b"] with no empty
        // entry between.
        if (lineEnd + 1 < end && *lineEnd == u'\r' && lineEnd[1] == u'\n')
            ++line;
    }
    return entries;
}

QByteArray serialize(const QStringList &entries)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    qsizetype length = 0;
    // The first pass sums the exact length, so the text is allocated once.
    for (const QString &entry : entries)
        length += entry.size() + lineEnd.size();
    text.reserve(length);
    for (const QString &entry : entries)
        text += entry + lineEnd;
    return TextCodec::encodeUtf8WithMark(text);
}

std::optional<QStringList> read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return QStringList();
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(file.readAll());
}

bool write(const QString &path, const QStringList &entries, QString *error)
{
    return AtomicFileWriter::write(path, serialize(entries), error);
}

}  // namespace HistoryFile
