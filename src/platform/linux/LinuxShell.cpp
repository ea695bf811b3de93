/*
 * Carries out shell-execute requests on Linux and answers with ShellCode results. shellExecute
 * checks the verb and the working folder, then resolves the file through ShellTarget. Executables
 * are started as detached processes, or through ElevatedLaunch for the runas verbs. Everything
 * else is opened through GioLauncher according to its kind. The class also lists applications for
 * a target, opens a target with a chosen application and finds the mount point of a path.
 */
#include "platform/linux/LinuxShell.h"

#include "platform/linux/DetachedProcess.h"
#include "platform/linux/ElevatedLaunch.h"
#include "platform/linux/GioLauncher.h"
#include "platform/linux/ShellTarget.h"
#include "text/MountTable.h"
#include "text/WindowsCommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <cerrno>

namespace {

int codeForSpawnError(int error)
{
    // Maps the errno from starting a process to the nearest ShellCode; any unlisted error counts
    // as a bad format.
    switch (error) {
    case ENOENT:
        return ShellCode::FileNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return ShellCode::AccessDenied;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
        return ShellCode::OutOfMemory;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ShellCode::PathNotFound;
    default:  // ENOEXEC, ELIBBAD, EISDIR, ...
        return ShellCode::BadFormat;
    }
}

bool isDefaultVerb(const QString &verb)
{
    // An empty verb means open, and verbs are compared case-insensitively.
    return verb.isEmpty() || verb.compare(ShellExecuteRequest::kVerbOpen, Qt::CaseInsensitive) == 0;
}

bool isVerb(const QString &verb, const QString &name)
{
    return verb.compare(name, Qt::CaseInsensitive) == 0;
}

// A user-named working folder that is gone fails the launch, as on Windows.
bool workingFolderMissing(const QString &folder)
{
    return !folder.isEmpty() && !QFileInfo(folder).isDir();
}

}  // namespace

int LinuxShell::shellExecute(const ShellExecuteRequest &request)
{
    const bool elevated = isVerb(request.verb, ShellExecuteRequest::kVerbRunAs)
        || isVerb(request.verb, ShellExecuteRequest::kVerbRunAsUser);
    // An unsupported verb fails before the file is looked at.
    if (!elevated && !isDefaultVerb(request.verb))
        return ShellCode::NoAssociation;
    if (workingFolderMissing(request.folder))
        return ShellCode::PathNotFound;

    const ShellTarget target = ShellTarget::resolve(request.file, request.folder);
    if (target.kind == ShellTarget::Kind::Missing)
        return target.code;
    if (target.kind == ShellTarget::Kind::Executable)
        return runProgram(request, target.location);
    // The runas verbs apply only to executables, so elevating a document or URL reports no
    // association.
    if (elevated)
        return ShellCode::NoAssociation;
    return openByType(request, target);
}

int LinuxShell::runProgram(const ShellExecuteRequest &request, const QString &program)
{
    const QStringList arguments = WindowsCommandLine::splitArguments(request.params);
    if (isVerb(request.verb, ShellExecuteRequest::kVerbRunAs))
        return ElevatedLaunch::run(program, arguments, request.folder, QString());
    if (isVerb(request.verb, ShellExecuteRequest::kVerbRunAsUser)) {
        // A missing callback, an empty optional or an empty name all end as AccessDenied, with
        // nothing launched.
        const std::optional<QString> userName = request.askUserName ? request.askUserName() : std::nullopt;
        if (!userName || userName->isEmpty())
            return ShellCode::AccessDenied;
        return ElevatedLaunch::run(program, arguments, request.folder, *userName);
    }
    const DetachedProcess::Started started = DetachedProcess::start(program, arguments, request.folder);
    // A nonzero error holds the errno from the failed start.
    return started.error ? codeForSpawnError(started.error) : ShellCode::Launched;
}

int LinuxShell::openByType(const ShellExecuteRequest &request, const ShellTarget &target)
{
    switch (target.kind) {
    case ShellTarget::Kind::Url:
        return GioLauncher::openUrl(target.location, request.folder);
    case ShellTarget::Kind::DesktopEntry:
        return GioLauncher::runDesktopEntry(target.location, request.folder);
    default:
        return GioLauncher::openFile(target.location, target.mimeType, request.folder);
    }
}

QList<ApplicationChoice> LinuxShell::applicationsFor(const QString &target)
{
    if (ShellTarget::isUrl(target))
        return GioLauncher::applicationsForType(GioLauncher::schemeHandlerType(target));
    // The file need not exist: its name alone then decides the type.
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(target));
    return GioLauncher::applicationsForType(QMimeDatabase().mimeTypeForFile(path).name());
}

int LinuxShell::openWith(const QString &applicationId, const QString &target)
{
    if (ShellTarget::isUrl(target))
        return GioLauncher::openWith(applicationId, target, QString());
    // Relative targets are resolved against the current directory.
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(target));
    // A missing file gives FileNotFound when its folder exists and PathNotFound when it does not:
    // a missing /tmp/x.txt gives FileNotFound, while /nope/x.txt gives PathNotFound.
    if (!QFileInfo::exists(path))
        return QFileInfo(QFileInfo(path).absolutePath()).isDir() ? ShellCode::FileNotFound
                                                                 : ShellCode::PathNotFound;
    return GioLauncher::openWith(applicationId, path, QString());
}

QString LinuxShell::driveOf(const QString &path) const
{
    const QFileInfo info(path);
    QString resolved = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path is used
    // then, so such a path still gets a mount point.
    if (resolved.isEmpty())
        resolved = QDir::cleanPath(info.absoluteFilePath());
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    // When the mount table cannot be read the answer is an empty string.
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return MountTable::mountPointOf(table.readAll(), resolved);
}
