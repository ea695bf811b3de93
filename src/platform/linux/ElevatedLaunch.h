#pragma once

#include <QString>
#include <QStringList>

// Running a program with another account's rights through pkexec: as root
// ("runas") or as a named user ("runasuser"; pkexec then asks for an
// administrator's password, the nearest safe equivalent of the Windows
// prompt). Blocks until the authentication has ended, as the Windows
// elevation prompt does. Results are shellExecute codes: 42 once the program
// runs, 5 when the authentication was dismissed or refused, or there is no
// authentication agent, 31 when pkexec is not installed.
// User-interface thread.
namespace ElevatedLaunch {

// `program` is an absolute path; an empty `userName` means root.
int run(const QString &program, const QStringList &arguments, const QString &workingFolder,
        const QString &userName);

// True for the name of an existing account that cannot be mistaken for an
// option of pkexec.
bool isUsableAccountName(const QString &userName);

}  // namespace ElevatedLaunch
