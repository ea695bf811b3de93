#pragma once

#include "platform/IShell.h"

struct ShellTarget;

// The shell on Linux. Programs (a path, or a name found on PATH) start
// directly, their parameters split by the Windows rules; folders, documents,
// URLs and .desktop entries open with the desktop's default application,
// which receives no parameters (as Windows ignores them for documents).
// "runas" and "runasuser" go through pkexec and apply to programs only (31
// otherwise). The show command is accepted but X11 gives a launcher no say
// in how another program's first window appears, so it changes nothing.
// User-interface thread.
class LinuxShell : public IShell {
public:
    int shellExecute(const ShellExecuteRequest &request) override;
    QList<ApplicationChoice> applicationsFor(const QString &target) override;
    int openWith(const QString &applicationId, const QString &target) override;
    QString driveOf(const QString &path) const override;

private:
    static int runProgram(const ShellExecuteRequest &request, const QString &program);
    static int openByType(const ShellExecuteRequest &request, const ShellTarget &target);
};
