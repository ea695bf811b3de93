#pragma once

#include <QString>

// Problems the user can act on: a message box on the desktop, stderr in the
// command-line tool, a recording in tests. Called on the user-interface thread.
class IUserNotifier {
public:
    virtual ~IUserNotifier() = default;
    virtual void showMessage(const QString &text) = 0;
    // A Yes/No question; returns true only for Yes. No is the default button
    // unless defaultYes is set.
    virtual bool askYesNo(const QString &text, bool defaultYes = false) = 0;
};
