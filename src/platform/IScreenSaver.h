#pragma once

#include <QObject>

// Whether the desktop's screen saver (or lock screen) is showing. The answer
// is cached from the desktop's notifications, so asking is cheap enough for a
// 500 ms timer. User-interface thread only.
class IScreenSaver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IScreenSaver() override = default;

    virtual bool isRunning() const = 0;

signals:
    void runningChanged(bool running);
};
