#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class IDebugOutput;

// How the strip answers the desktop's notifications (ISystemEvents): a
// display change and an unlocked session run the event MagicWord
// "_DISPLAYCHANGE" (with "width height" for a display change), a refreshed
// environment is traced and handed on. The clipboard flash belongs to the
// alert flash. Plain logic; user-interface thread only.
class SystemEventReactions {
  public:
    static inline const QString kDisplayChangeWord = QStringLiteral("_DISPLAYCHANGE");

    // RunEventWord(word, data).
    using EventWordRunner = std::function<bool(const QString &word, const QString &data)>;
    // Called after the process environment changed, so later launches and
    // %NAME% references see it.
    using EnvironmentApplied = std::function<void()>;

    SystemEventReactions(IDebugOutput &debug, EventWordRunner runEventWord,
                         EnvironmentApplied environmentApplied);

    // "Display Change: 32bits 1920 x 1080", then "_DISPLAYCHANGE 1920 1080"
    // and the line again; a display without size (no screen left) only
    // writes the line.
    void DisplayChanged(int bitsPerPixel, int width, int height);
    void SessionUnlocked();
    void EnvironmentRefreshed(const QStringList &changedNames);

    static QString DisplayChangeLine(int bitsPerPixel, int width, int height);

  private:
    IDebugOutput &m_debug;
    EventWordRunner m_runEventWord;
    EnvironmentApplied m_environmentApplied;
};
