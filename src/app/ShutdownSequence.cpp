/*
 * Runs the program's single end sequence and decides when the program-wide objects may be freed.
 * DoShutdown sets its flag first, runs the window's steps, saves the settings, then frees at once
 * or, while commands hold it, leaves a pending release. HoldRelease and EndHold count nesting, so
 * every overlapping command must end before DoFreeStuff runs.
 */
#include "app/ShutdownSequence.h"

#include "platform/IDebugOutput.h"
#include "settings/VornadelContext.h"

#include <exception>

namespace {

// An unset step (an empty std::function) is skipped, so a window may leave any step out.
void call(const std::function<void()> &step)
{
    if (step)
        step();
}

} // namespace

ShutdownSequence::ShutdownSequence(VornadelContext &context, IDebugOutput &debug, Steps steps)
    : m_context(context), m_debug(debug), m_steps(std::move(steps))
{
}

bool ShutdownSequence::DoShutdown()
{
    m_debug.trace(QStringLiteral("Vornadel::DoShutdown()"));
    if (m_shuttingDown)
        return false;
    // Set before any step runs, so a step that re-enters DoShutdown returns at the check above.
    m_shuttingDown = true;
    call(m_steps.StopTimers);
    runTeardown();
    m_context.SaveSettings();
    // Example: with one command running m_holds is 1, so the release waits for that command's
    // EndHold.
    if (m_holds > 0)
        m_releasePending = true;
    else
        DoFreeStuff();
    return true;
}

void ShutdownSequence::runTeardown()
{
    try {
        m_debug.trace(QStringLiteral("Vornadel::DoShutdown()::Start Destroy Subforms"));
        call(m_steps.SaveSubformPositions);
        m_debug.trace(QStringLiteral("Vornadel::DoShutdown()::Done Destroy Subforms"));
        call(m_steps.RemoveKeyboardHook);
        call(m_steps.UnregisterNotifications);
        call(m_steps.RemoveTrayIcon);
    } catch (const std::exception &error) {
        m_debug.trace(QStringLiteral("Vornadel::DoShutdown:Error:") + QString::fromUtf8(error.what()));
    } catch (...) {
        m_debug.trace(QStringLiteral("Vornadel::DoShutdown:Error:unknown error"));
    }
}

void ShutdownSequence::EndHold()
{
    if (m_holds > 0)
        --m_holds;
    // Only the hold that brings the count to zero, after a shutdown, performs the deferred
    // release.
    if (m_holds == 0 && m_releasePending) {
        m_releasePending = false;
        DoFreeStuff();
    }
}

void ShutdownSequence::DoFreeStuff()
{
    m_debug.trace(QStringLiteral("Vornadel::DoFreeStuff:Enter"));
    m_context.FreeProgramObjects();
    m_released = true;
    call(m_steps.UnregisterHotkeys);
    m_debug.trace(QStringLiteral("Vornadel::DoFreeStuff:Exit"));
}
