#pragma once

#include <QString>

// Facts about the system recorded once at start-up, before other threads
// exist, and only read afterwards.
//
// The version fields answer the questions the options ask of a Windows
// version ("NT family", "major version 6 or later"); a Linux desktop offers
// everything those questions guard, so they hold the values of the oldest
// Windows family member that does (NT 6.1), which also keeps Win as the
// default bring-up modifier. What the system really is, is in productName.
struct SystemFacts {
    QString osKind = QStringLiteral("NT");
    int majorVersion = 6;
    int minorVersion = 1;
    // The 32-bit-on-64-bit file-system redirection flag; never set here.
    bool is32BitOn64 = false;
    QString bitnessLabel = QStringLiteral("(x64)");
    // "UNNAMED_PC" when the host name cannot be read.
    QString computerName;
    // Empty when no user name can be found.
    QString userName;
    // For people: e.g. "Debian GNU/Linux 12 (bookworm)", kernel "6.1.0".
    QString productName;
    QString kernelVersion;
};
