#pragma once

#include "platform/SystemFacts.h"

#include <QProcessEnvironment>

#include <optional>

// Collects SystemFacts on Linux: the host name (gethostname), the user from
// $USER, else $LOGNAME, else the password database, and the system's names
// from QSysInfo.
class LinuxSystemFacts {
public:
    static SystemFacts collect();

    // The parts that depend on the process's surroundings, for tests.
    static QString computerNameFrom(const std::optional<QString> &hostName);
    static QString userNameFrom(const QProcessEnvironment &environment);
    static QString bitnessLabelFor(const QString &cpuArchitecture);
};
