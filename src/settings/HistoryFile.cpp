#include "settings/HistoryFile.h"

#include "settings/AtomicFileWriter.h"
#include "text/TextCodec.h"

#include <QFile>

namespace HistoryFile {

QStringList parse(const QByteArray &bytes)
{
    const QString text = TextCodec::decode(bytes, TextCodec::NoMarkRule::Utf8).text;
    QStringList entries;
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        entries.append(text.sliced(start, end - start));
        start = end + 1;
        if (end + 1 < size && text[end] == u'\r' && text[end + 1] == u'\n')
            ++start;
    }
    return entries;
}

QByteArray serialize(const QStringList &entries)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    qsizetype length = 0;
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
