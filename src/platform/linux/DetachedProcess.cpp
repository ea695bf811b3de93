/*
 * Starts programs with posix_spawn so the child is cut off from this process. SpawnSetup owns the
 * spawn attributes and file actions: a new session, an empty signal mask, every signal reset to
 * its default action, standard streams on /dev/null, descriptors from 3 upwards closed, and an
 * optional working folder. start() builds argv from encoded copies of the strings, spawns, and by
 * default hands the pid to reapInBackground. reapInBackground waits for the child on a detached
 * thread, so its exit status is collected.
 */
#include "platform/linux/DetachedProcess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace DetachedProcess {

namespace {

// The reaper thread only calls waitpid, so a small stack is enough.
constexpr size_t kReaperStackBytes = 64 * 1024;
// Descriptors 0 to 2 are reopened on /dev/null; every descriptor from 3 up is closed in the child.
constexpr int kFirstUninheritedDescriptor = 3;

// The pid arrives packed in the thread argument. The wait is repeated only when interrupted by a
// signal; any other error ends it, and the status is discarded.
void *waitForChild(void *pidAsPointer)
{
    const auto pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(pidAsPointer));
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

// Owns the posix_spawn attribute and file-action objects for one start.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;

    // Returns 0 or the first nonzero error; once a step fails, the later steps are skipped. An
    // empty mask means the child inherits no blocked signals. Resetting every signal to its
    // default means signals ignored here are not ignored in the child.
    int prepare(const QByteArray &workingFolder)
    {
        sigset_t noSignals;
        sigemptyset(&noSignals);
        sigset_t allSignals;
        sigfillset(&allSignals);
        const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (int error = posix_spawnattr_setflags(&attributes, flags))
            return error;
        posix_spawnattr_setsigmask(&attributes, &noSignals);
        posix_spawnattr_setsigdefault(&attributes, &allSignals);

        int error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (!error)
            error = posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        if (!error)
            error = posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (!error)
            error = posix_spawn_file_actions_addclosefrom_np(&actions, kFirstUninheritedDescriptor);
        // An empty folder leaves the child in the caller's working folder.
        if (!error && !workingFolder.isEmpty())
            error = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());
        return error;
    }

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
};

}  // namespace

void reapInBackground(pid_t pid)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kReaperStackBytes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    // If no thread can be created, the calling thread waits itself and blocks until the child
    // exits.
    if (pthread_create(&thread, &attributes, waitForChild, reinterpret_cast<void *>(intptr_t(pid))) != 0)
        waitForChild(reinterpret_cast<void *>(intptr_t(pid)));  // no thread: better to wait than leave a zombie
    pthread_attr_destroy(&attributes);
}

Started start(const QString &program, const QStringList &arguments, const QString &workingFolder,
              Reaping reaping)
{
    // argv points into encodedProgram and the elements of `encoded`, so both must live until
    // posix_spawn returns; argv is built only after `encoded` is full.
    const QByteArray encodedProgram = QFile::encodeName(program);
    std::vector<QByteArray> encoded;
    encoded.reserve(arguments.size());
    for (const QString &argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    // argv[0] is the program path itself, then the arguments, then the terminating null.
    argv.push_back(const_cast<char *>(encodedProgram.constData()));
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    Started started;
    started.error = setup.prepare(QFile::encodeName(workingFolder));
    if (started.error)
        return started;
    started.error = posix_spawn(&started.pid, encodedProgram.constData(), &setup.actions, &setup.attributes,
                                argv.data(), environ);
    // A failed start reports pid -1, so callers never wait on a stale value.
    if (started.error) {
        started.pid = -1;
        return started;
    }
    // With Reaping::Caller the caller must wait for the pid itself, as ElevatedLaunch does before
    // it hands the pid to reapInBackground.
    if (reaping == Reaping::Background)
        reapInBackground(started.pid);
    return started;
}

}  // namespace DetachedProcess
