#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file as a whole through a temporary file and a rename, so that a
// crash or a full disk never leaves it half written: on failure the old file
// stays as it was. Any thread; one call per file at a time.
namespace AtomicFileWriter {

// False with a message naming the file and the reason when it could not be
// written.
bool write(const QString &path, const QByteArray &data, QString *error);

}  // namespace AtomicFileWriter
