#pragma once

#include <functional>

// Runs work later on the user-interface thread, so the command engine's pauses
// ("@multi@" waits) never block it. The desktop program and the command-line
// tool use QtEngineScheduler; tests drive time with a fake.
class IEngineScheduler {
public:
    virtual ~IEngineScheduler() = default;
    // Calls `work` once, about delayMs milliseconds from now, on the
    // user-interface thread; never from inside this call. Work still pending
    // when the scheduler is destroyed is dropped.
    virtual void runAfter(int delayMs, std::function<void()> work) = 0;
};
