/*
 * Turns each "@multi@" Params text into a queue of steps, each either a line or a pause. Pump runs
 * lines one after another and stops at the first pause, and the scheduler's callback calls Pump
 * again once the pause ends. m_currentDepth and m_currentSequence are set only while a line runs,
 * so a Start called from inside that line knows it is nested and which sequence it belongs to.
 * m_pumping and m_waiting keep Start from entering Pump a second time.
 */
#include "engine/MultiCommandRunner.h"

MultiCommandRunner::MultiCommandRunner(IEngineScheduler &scheduler, LineRunner runLine,
                                       std::function<bool()> busy)
    : m_scheduler(scheduler), m_runLine(std::move(runLine)), m_busy(std::move(busy))
{
}

bool MultiCommandRunner::Start(const QString &params, KeyState keys)
{
    // A top-level Start sees depth 0 and gets 1. Each nested call adds one to the depth of the
    // line that reached it.
    const int depth = m_currentDepth + 1;
    if (depth > kMaxDepth) {
        StopSequence(m_currentSequence);
        return false;
    }
    const bool nested = m_currentDepth > 0;
    // A nested call keeps the outer sequence number, so stopping one stops both the inner and the
    // outer steps.
    const int sequence = nested ? m_currentSequence : m_nextSequence++;
    std::deque<Step> steps = StepsOf(params, keys, depth, sequence);
    if (nested)
        m_pending.insert(m_pending.begin(), steps.begin(), steps.end());
    else
        m_pending.insert(m_pending.end(), steps.begin(), steps.end());
    // Inside a running line, the outer Pump loop picks up the new front steps. During a pause, the
    // scheduled resume does.
    if (!m_pumping && !m_waiting)
        Pump();
    return true;
}

std::deque<MultiCommandRunner::Step> MultiCommandRunner::StepsOf(const QString &params, KeyState keys,
                                                                  int depth, int sequence)
{
    const QChar separator = QLatin1Char('@');
    QString text = params;
    // Ends the text with "@" so the last item is cut too. "a@@b" then gives: a, 100 ms, 1000 ms,
    // 100 ms, b, 100 ms.
    if (!text.endsWith(separator))
        text += separator;
    std::deque<Step> steps;
    while (!text.isEmpty()) {
        qsizetype at = text.indexOf(separator);
        // Cutting the rest to its limit can drop the final "@": what is left
        // is then the last item (re-reading it would never end).
        if (at < 0)
            at = text.size();
        const QString item = text.left(at);
        if (item.isEmpty())
            steps.push_back({QString(), kEmptyItemPauseMs, depth, sequence, keys});
        else
            steps.push_back({item, 0, depth, sequence, keys});
        text = text.mid(at + 1, kMaxRestLength);
        steps.push_back({QString(), kItemPauseMs, depth, sequence, keys});
    }
    return steps;
}

void MultiCommandRunner::Pump()
{
    m_pumping = true;
    while (!m_pending.empty()) {
        const Step step = m_pending.front();
        m_pending.pop_front();
        // A pause ends the loop and sets m_waiting, so no line runs until the scheduled resume.
        if (step.line.isEmpty()) {
            m_waiting = true;
            ScheduleResume(step.pauseMs);
            break;
        }
        m_currentDepth = step.depth;
        m_currentSequence = step.sequence;
        m_runLine(step.line, step.keys);
        // Resets to none, so a Start issued after the line returns counts as top level.
        m_currentDepth = 0;
        m_currentSequence = 0;
    }
    m_pumping = false;
}

void MultiCommandRunner::ScheduleResume(int delayMs)
{
    // Only the runner holds m_alive, so the weak copy expires once the runner is destroyed.
    m_scheduler.runAfter(delayMs, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        // While busy, the check repeats every 100 ms until the line may start.
        if (m_busy && m_busy()) {
            ScheduleResume(kItemPauseMs);
            return;
        }
        m_waiting = false;
        Pump();
    });
}

void MultiCommandRunner::StopSequence(int sequence)
{
    // Removes lines and pauses alike. A pause already handed to the scheduler still fires and
    // clears m_waiting.
    std::erase_if(m_pending, [sequence](const Step &step) { return step.sequence == sequence; });
}
