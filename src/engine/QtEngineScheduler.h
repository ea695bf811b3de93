#pragma once

#include "engine/IEngineScheduler.h"

#include <QObject>

// IEngineScheduler on the Qt event loop of the thread that creates it.
class QtEngineScheduler : public IEngineScheduler {
public:
    void runAfter(int delayMs, std::function<void()> work) override;

private:
    // Owns the pending timers: destroying the scheduler cancels them.
    QObject m_context;
};
