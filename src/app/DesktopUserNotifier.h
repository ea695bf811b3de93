#pragma once

#include "platform/IUserNotifier.h"

#include <QPointer>

class IDebugOutput;
class QMessageBox;

// Message boxes centred on the screen, titled "Vornadel". Once the session
// ends nobody can answer a box any more: after endSession() messages go to
// the debug output, questions are answered No, and a box that is open is
// closed. User-interface thread only.
class DesktopUserNotifier : public IUserNotifier {
  public:
    enum class Icon { Information, Warning, Question };

    explicit DesktopUserNotifier(IDebugOutput &debug);

    void showMessage(const QString &text) override;
    bool askYesNo(const QString &text, bool defaultYes = false) override;

    void showMessage(const QString &text, Icon icon);
    bool askYesNo(const QString &text, bool defaultYes, Icon icon);
    // Shown without waiting for the user (the caller goes on at once).
    void showNotice(const QString &text);

    void endSession();
    bool sessionEnded() const { return m_sessionEnded; }

  private:
    int runBox(QMessageBox &box);

    IDebugOutput &m_debug;
    bool m_sessionEnded = false;
    QPointer<QMessageBox> m_openBox;
};
