#pragma once

#include "engine/IEngineScheduler.h"

#include <QList>
#include <algorithm>
#include <limits>

// Time that only moves when the test says so. Work runs in the order it falls
// due (equal times in the order scheduled); `delays` records every request.
class FakeEngineScheduler : public IEngineScheduler {
public:
    void runAfter(int delayMs, std::function<void()> work) override
    {
        delays.append(delayMs);
        m_tasks.append({nowMs + delayMs, m_nextOrder++, std::move(work)});
    }

    // Runs everything due within the next `ms` milliseconds, then stands at
    // the end of that span.
    void advanceMs(qint64 ms)
    {
        const qint64 until = nowMs + ms;
        while (runNextDueBy(until)) {
        }
        nowMs = until;
    }

    // Runs until nothing is pending; false when `limit` tasks did not suffice.
    bool runUntilIdle(int limit = 100000)
    {
        for (int run = 0; run < limit; ++run) {
            if (!runNextDueBy(std::numeric_limits<qint64>::max()))
                return true;
        }
        return false;
    }

    int pendingCount() const { return int(m_tasks.size()); }

    qint64 nowMs = 0;
    QList<int> delays;

private:
    struct Task {
        qint64 dueMs;
        int order;
        std::function<void()> work;
    };

    bool runNextDueBy(qint64 until)
    {
        if (m_tasks.isEmpty())
            return false;
        const auto next = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Task &a, const Task &b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
        });
        if (next->dueMs > until)
            return false;
        Task task = std::move(*next);
        m_tasks.erase(next);
        nowMs = task.dueMs;
        task.work();
        return true;
    }

    QList<Task> m_tasks;
    int m_nextOrder = 0;
};
