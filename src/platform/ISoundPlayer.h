#pragma once

#include <QString>

// Application sound events, played by name ("Command Success", "Command
// Failure", "Jot TextDrop", "Cuckoo", "Clipboard Change"): asynchronously, and
// silently when the user has assigned no sound to the event or no sound
// service is running. Called on the user-interface thread.
class ISoundPlayer {
public:
    static inline const QString kCommandSuccess = QStringLiteral("Command Success");
    static inline const QString kCommandFailure = QStringLiteral("Command Failure");
    static inline const QString kJotTextDrop = QStringLiteral("Jot TextDrop");
    static inline const QString kCuckoo = QStringLiteral("Cuckoo");
    static inline const QString kClipboardChange = QStringLiteral("Clipboard Change");

    virtual ~ISoundPlayer() = default;
    virtual void playEvent(const QString &eventName) = 0;
};
