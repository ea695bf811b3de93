#include "platform/AtomicFileWriter.h"

#include <QSaveFile>

namespace AtomicFileWriter {

bool write(const QString &path, const QByteArray &data, QString *error)
{
    // Unbuffered, and every chunk checked: a buffered QSaveFile that fails
    // part-way (disk full, file-size limit) drops the error in its flush and
    // commits the truncated file over the old one.
    QSaveFile file(path);
    const auto fail = [&](const char *what) {
        if (error)
            *error = QStringLiteral("Cannot %1 \"%2\": %3").arg(QLatin1String(what), path, file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail("create");
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 count = file.write(data.constData() + written, data.size() - written);
        if (count <= 0)
            return fail("write");
        written += count;
    }
    if (!file.commit())
        return fail("write");
    return true;
}

}  // namespace AtomicFileWriter
