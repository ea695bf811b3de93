#include "platform/linux/ElevatedLaunch.h"

#include "platform/IShell.h"
#include "platform/linux/DetachedProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ElevatedLaunch {

namespace {

constexpr int kPollIntervalMs = 100;
// pkexec execs the program in place, so the only sign that authentication
// succeeded is this constant script writing to the FIFO named by $0 before
// it execs the program with the user's arguments ("$@", never re-parsed).
const QString kHandshakeScript = QStringLiteral("printf ok > \"$0\"; exec \"$@\"");
const QString kShell = QStringLiteral("/bin/sh");

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QFileInfo(runtime).isDir() ? runtime : QDir::tempPath();
}

enum class Outcome { Authorised, Refused };

// Reads the FIFO until "ok" arrives or pkexec ends without writing it.
Outcome awaitHandshake(int fifo, pid_t pkexec)
{
    QByteArray received;
    int watched = fifo;  // -1 once the writer has gone, so poll just waits
    for (;;) {
        pollfd watch{watched, POLLIN, 0};
        const int ready = poll(&watch, 1, kPollIntervalMs);
        if (ready > 0 && (watch.revents & (POLLIN | POLLHUP))) {
            char buffer[16];
            const ssize_t got = read(fifo, buffer, sizeof buffer);
            if (got > 0)
                received.append(buffer, got);
            if (received.startsWith("ok"))
                return Outcome::Authorised;
            if (got <= 0 && (watch.revents & POLLHUP))
                watched = -1;
        }
        int status = 0;
        const pid_t ended = waitpid(pkexec, &status, WNOHANG);
        if (ended == pkexec || (ended < 0 && errno != EINTR)) {
            // A late "ok" may still sit in the FIFO if the program ended at once.
            char buffer[16];
            const ssize_t got = read(fifo, buffer, sizeof buffer);
            if (got > 0)
                received.append(buffer, got);
            return received.startsWith("ok") ? Outcome::Authorised : Outcome::Refused;
        }
    }
}

}  // namespace

bool isUsableAccountName(const QString &userName)
{
    if (userName.isEmpty() || userName.startsWith(QLatin1Char('-')))
        return false;
    return getpwnam(QFile::encodeName(userName).constData()) != nullptr;
}

int run(const QString &program, const QStringList &arguments, const QString &workingFolder,
        const QString &userName)
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return ShellCode::NoAssociation;
    if (!userName.isEmpty() && !isUsableAccountName(userName))
        return ShellCode::AccessDenied;

    // A private folder: a FIFO in a shared sticky folder (/tmp) could not be
    // opened by root where fs.protected_fifos is on.
    QTemporaryDir handshakeFolder(runtimeFolder() + QStringLiteral("/vornadel-runas-XXXXXX"));
    if (!handshakeFolder.isValid())
        return ShellCode::OutOfResources;
    const QString fifoPath = handshakeFolder.filePath(QStringLiteral("authorised"));
    const QByteArray encodedFifo = QFile::encodeName(fifoPath);
    if (mkfifo(encodedFifo.constData(), 0600) != 0)
        return ShellCode::OutOfResources;
    const int fifo = open(encodedFifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0)
        return ShellCode::OutOfResources;

    QStringList pkexecArguments;
    if (!userName.isEmpty())
        pkexecArguments << QStringLiteral("--user") << userName;
    pkexecArguments << QStringLiteral("--keep-cwd") << kShell << QStringLiteral("-c") << kHandshakeScript
                    << fifoPath << program << arguments;
    const DetachedProcess::Started started =
        DetachedProcess::start(pkexec, pkexecArguments, workingFolder, DetachedProcess::Reaping::Caller);
    if (started.error) {
        close(fifo);
        return ShellCode::AccessDenied;
    }
    const Outcome outcome = awaitHandshake(fifo, started.pid);
    close(fifo);
    if (outcome == Outcome::Refused)
        return ShellCode::AccessDenied;
    DetachedProcess::reapInBackground(started.pid);
    return ShellCode::Launched;
}

}  // namespace ElevatedLaunch
