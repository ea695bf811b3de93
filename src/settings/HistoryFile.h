#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The command history file: UTF-8 with the byte-order mark EF BB BF, one entry
// per line, oldest first, every line (the last too) ending with CR LF. Reading
// skips a byte-order mark, takes bytes without one as UTF-8 too and accepts
// CR LF, CR or LF line ends. Any thread.
namespace HistoryFile {

QStringList parse(const QByteArray &bytes);
QByteArray serialize(const QStringList &entries);

// A missing file is an empty history; nullopt with a message when the file
// exists but cannot be read.
std::optional<QStringList> read(const QString &path, QString *error);
// Replaces the file as a whole; on failure the old file stays.
bool write(const QString &path, const QStringList &entries, QString *error);

}  // namespace HistoryFile
