/*
 * Writes a file whole through QSaveFile, which writes to a temporary file and puts it in place
 * only on commit, so any failure leaves the old file as it was.
 */
#include "settings/AtomicFileWriter.h"

#include <QSaveFile>

namespace AtomicFileWriter {

bool write(const QString &path, const QByteArray &data, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    file.cancelWriting();
    return false;
}

}  // namespace AtomicFileWriter
