/*
 * Gathers SystemFacts from the host name, environment variables, the password database and
 * QSysInfo. collect reads the live process, while the static helpers take those inputs as
 * arguments and hold the fallback rules.
 */
#include "platform/linux/LinuxSystemFacts.h"

#include <QSysInfo>

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

namespace {

std::optional<QString> readHostName()
{
    // The buffer starts zeroed and is passed as one byte shorter, so the name stays terminated
    // even if gethostname truncates it.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(name);
}

QString passwordDatabaseUserName()
{
    // Looked up by effective user id; the result is an empty string when there is no entry.
    const passwd *entry = ::getpwuid(::geteuid());
    return entry && entry->pw_name ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

SystemFacts LinuxSystemFacts::collect()
{
    SystemFacts facts;
    facts.bitnessLabel = bitnessLabelFor(QSysInfo::currentCpuArchitecture());
    facts.computerName = computerNameFrom(readHostName());
    facts.userName = userNameFrom(QProcessEnvironment::systemEnvironment());
    facts.productName = QSysInfo::prettyProductName();
    facts.kernelVersion = QSysInfo::kernelVersion();
    return facts;
}

QString LinuxSystemFacts::computerNameFrom(const std::optional<QString> &hostName)
{
    // A missing or empty host name becomes "UNNAMED_PC".
    return hostName && !hostName->isEmpty() ? *hostName : QStringLiteral("UNNAMED_PC");
}

QString LinuxSystemFacts::userNameFrom(const QProcessEnvironment &environment)
{
    // "Username" first, as a user moving from Windows may set it on purpose;
    // USER and LOGNAME are what Linux sessions actually carry.
    for (const QString &variable :
         {QStringLiteral("Username"), QStringLiteral("USER"), QStringLiteral("LOGNAME")}) {
        // An empty variable counts as unset, and the search moves on to the next.
        const QString value = environment.value(variable);
        if (!value.isEmpty())
            return value;
    }
    return passwordDatabaseUserName();
}

QString LinuxSystemFacts::bitnessLabelFor(const QString &cpuArchitecture)
{
    // Only "x86_64" is renamed, giving "(x64)"; "arm64", for example, gives "(arm64)".
    return cpuArchitecture == u"x86_64" ? QStringLiteral("(x64)") : u'(' + cpuArchitecture + u')';
}
