/*
 * Turns desktop notifications into traces and event-word runs through callbacks supplied by the
 * window, so it holds no engine of its own. A callback left empty is skipped.
 */
#include "app/SystemEventReactions.h"

#include "platform/IDebugOutput.h"

SystemEventReactions::SystemEventReactions(IDebugOutput &debug, EventWordRunner runEventWord,
                                           EnvironmentApplied environmentApplied)
    : m_debug(debug), m_runEventWord(std::move(runEventWord)),
      m_environmentApplied(std::move(environmentApplied))
{
}

QString SystemEventReactions::DisplayChangeLine(int bitsPerPixel, int width, int height)
{
    return QStringLiteral("Display Change: %1bits %2 x %3").arg(bitsPerPixel).arg(width).arg(height);
}

void SystemEventReactions::DisplayChanged(int bitsPerPixel, int width, int height)
{
    const QString line = DisplayChangeLine(bitsPerPixel, width, height);
    m_debug.trace(line);
    // Both sizes at zero or below mean no screen remains, and only the trace line is written. One
    // positive dimension still runs the word.
    if (width <= 0 && height <= 0)
        return;
    if (m_runEventWord)
        m_runEventWord(kDisplayChangeWord, QStringLiteral("%1 %2").arg(width).arg(height));
    m_debug.trace(line);
}

void SystemEventReactions::SessionUnlocked()
{
    if (m_runEventWord)
        m_runEventWord(kDisplayChangeWord, QString());
}

void SystemEventReactions::EnvironmentRefreshed(const QStringList &changedNames)
{
    // The names are not used, and the callback is given none.
    Q_UNUSED(changedNames);
    m_debug.trace(QStringLiteral("WM_SettingChange in area \"Environment\""));
    if (m_environmentApplied)
        m_environmentApplied();
    m_debug.trace(QStringLiteral("Vornadel Process Environment Block updated."));
}
