#pragma once

#include <QString>

// What a second start of the program hands to the running one: where it was
// started, its command text (may be empty: then the running instance only
// comes to the front) and the desktop's activation token, which lets the
// receiver take the focus on desktops with focus-stealing prevention.
struct InstanceMessage {
    QString workingDirectory;
    QString commandText;
    QString activationToken;

    bool operator==(const InstanceMessage &) const = default;
};
