#pragma once

#include "engine/IEngineScheduler.h"
#include "engine/KeyState.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>

// Runs the lines of "@multi@" commands with their pauses, without blocking
// the user-interface thread: each line runs when its turn comes, the pauses
// are scheduled. The Params text is cut at "@": a non-empty item is a command
// line, an empty one (two "@" in a row) a pause of 1000 ms, and every item is
// followed by a pause of 100 ms; after each "@" at most 9999 characters are
// kept.
//
// A "@multi@" reached from one of the lines runs completely before the rest
// of the outer sequence, as if it ran inside it. Nesting deeper than
// kMaxDepth (a sequence that calls itself) stops the sequence. A sequence
// started while another one is still running waits for it to finish. A pause
// that ends while the caller is busy (a modal prompt of another command is
// open) is stretched until it is not, so lines never run inside another
// command.
//
// User-interface thread only.
class MultiCommandRunner {
public:
    static constexpr int kMaxDepth = 10;
    static constexpr int kItemPauseMs = 100;
    static constexpr int kEmptyItemPauseMs = 1000;
    static constexpr int kMaxRestLength = 9999;

    // Runs one command line of a sequence.
    using LineRunner = std::function<void(const QString &line, KeyState keys)>;

    // busy: true while the next line must not start yet; none means never.
    MultiCommandRunner(IEngineScheduler &scheduler, LineRunner runLine, std::function<bool()> busy = {});

    // Queues the lines of one "@multi@" Params and runs them up to the first
    // pause. False, with nothing queued, when the nesting limit is reached;
    // the sequence this call was reached from is then stopped too.
    bool Start(const QString &params, KeyState keys);

    // True while lines or pauses are pending.
    bool IsRunning() const { return !m_pending.empty() || m_waiting; }

private:
    struct Step {
        QString line;  // empty: a pause
        int pauseMs = 0;
        int depth = 0;
        int sequence = 0;
        KeyState keys;
    };

    static std::deque<Step> StepsOf(const QString &params, KeyState keys, int depth, int sequence);
    void Pump();
    void ScheduleResume(int delayMs);
    void StopSequence(int sequence);

    IEngineScheduler &m_scheduler;
    LineRunner m_runLine;
    std::function<bool()> m_busy;
    std::deque<Step> m_pending;
    bool m_pumping = false;
    bool m_waiting = false;
    // The step whose line is running now (depth 0 / sequence 0: none).
    int m_currentDepth = 0;
    int m_currentSequence = 0;
    int m_nextSequence = 1;
    // Scheduled pauses check it, so a runner destroyed first is never called.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
