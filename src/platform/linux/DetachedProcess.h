#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// Starting programs that belong to the user's desktop rather than to
// Vornadel: each runs in a session of its own (so it outlives Vornadel and
// its terminal), with default signal handling, standard input and output on
// /dev/null and no other inherited descriptor. Children are reaped so none
// is left a zombie. Any thread.
namespace DetachedProcess {

struct Started {
    int error = 0;  // 0, or the errno of the failed start (exec errors included)
    pid_t pid = -1;
};

enum class Reaping {
    Background,  // a small thread waits for the child
    Caller,      // the caller waits for it (see reapInBackground)
};

// `program` is a path; `arguments` follow it (argv[0] is the program).
// A non-empty `workingFolder` becomes the child's working folder.
Started start(const QString &program, const QStringList &arguments, const QString &workingFolder,
              Reaping reaping = Reaping::Background);

// Waits for `pid` on a small background thread and discards its status.
void reapInBackground(pid_t pid);

}  // namespace DetachedProcess
