#include "platform/linux/ShellTarget.h"

#include "platform/IShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kExecutableType = QStringLiteral("application/x-executable");
const QString kDesktopEntryType = QStringLiteral("application/x-desktop");
// Older shared-mime-info databases file position-independent programs under
// these names; they count as programs only with the x bit.
const QStringList kProgramLikeTypes = {QStringLiteral("application/x-pie-executable"),
                                       QStringLiteral("application/x-sharedlib")};

bool isBareName(const QString &file)
{
    return !file.contains(QLatin1Char('/'));
}

QString absoluteIn(const QString &file, const QString &folder)
{
    if (file == QLatin1String("~"))
        return QDir::homePath();
    if (file.startsWith(QLatin1String("~/")))
        return QDir::homePath() + file.mid(1);
    if (QDir::isAbsolutePath(file))
        return QDir::cleanPath(file);
    const QString base = folder.isEmpty() ? QDir::currentPath() : folder;
    return QDir::cleanPath(QDir(base).absoluteFilePath(file));
}

QString localPathOfFileUrl(const QString &text)
{
    const QUrl url(text);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

ShellTarget missing(int code)
{
    ShellTarget target;
    target.code = code;
    return target;
}

int codeForStatError(int error, const QString &path)
{
    switch (error) {
    case ENOENT:
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? ShellCode::FileNotFound
                                                                 : ShellCode::PathNotFound;
    case EACCES:
    case EPERM:
        return ShellCode::AccessDenied;
    default:  // ENOTDIR, ELOOP, ENAMETOOLONG
        return ShellCode::PathNotFound;
    }
}

ShellTarget classify(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return missing(codeForStatError(errno, path));

    ShellTarget target;
    target.location = path;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    target.mimeType = type.name();
    const bool runnable = ::access(QFile::encodeName(path).constData(), X_OK) == 0;
    if (S_ISDIR(status.st_mode)) {
        target.kind = ShellTarget::Kind::Document;
    } else if (type.inherits(kExecutableType)) {
        // The x bit alone proves nothing (vfat and ntfs set it everywhere),
        // but a program without it must not be opened as a document.
        if (!runnable)
            return missing(ShellCode::AccessDenied);
        target.kind = ShellTarget::Kind::Executable;
    } else if (runnable && kProgramLikeTypes.contains(type.name())) {
        target.kind = ShellTarget::Kind::Executable;
    } else if (type.inherits(kDesktopEntryType)) {
        target.kind = ShellTarget::Kind::DesktopEntry;
    } else {
        target.kind = ShellTarget::Kind::Document;
    }
    return target;
}

}  // namespace

bool ShellTarget::isUrl(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(text);
    return match.hasMatch() && match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

ShellTarget ShellTarget::resolve(const QString &file, const QString &folder)
{
    if (file.isEmpty())
        return missing(ShellCode::FileNotFound);
    if (isUrl(file)) {
        ShellTarget target;
        target.kind = Kind::Url;
        target.location = file;
        return target;
    }
    if (file.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString path = localPathOfFileUrl(file);
        return path.isEmpty() ? missing(ShellCode::FileNotFound) : classify(path);
    }
    if (isBareName(file) && file != QLatin1String("~")) {
        // PATH first, as a shell would. A program is taken from the working
        // folder only when the launch names that folder: Vornadel's own
        // current folder is never searched for programs, so a file left there
        // cannot stand in for one.
        const QString onPath = QStandardPaths::findExecutable(file);
        if (!onPath.isEmpty())
            return classify(onPath);
        const ShellTarget inFolder = classify(absoluteIn(file, folder));
        if (inFolder.kind == Kind::Executable && folder.isEmpty())
            return missing(ShellCode::FileNotFound);
        return inFolder;
    }
    return classify(absoluteIn(file, folder));
}
