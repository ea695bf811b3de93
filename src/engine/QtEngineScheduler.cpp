/*
 * Runs work once after a delay on a Qt single-shot timer tied to m_context.
 */
#include "engine/QtEngineScheduler.h"

#include <QTimer>

void QtEngineScheduler::runAfter(int delayMs, std::function<void()> work)
{
    QTimer::singleShot(delayMs, &m_context, std::move(work));
}
