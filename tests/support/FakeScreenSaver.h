/*
 * Screen-saver state that a test flips with setRunning, which emits runningChanged only when the
 * state actually changes.
 */
#pragma once

#include "platform/IScreenSaver.h"

class FakeScreenSaver : public IScreenSaver {
    Q_OBJECT
public:
    bool isRunning() const override { return running; }
    void setRunning(bool on)
    {
        if (running == on)
            return;
        running = on;
        emit runningChanged(on);
    }

    bool running = false;
};
