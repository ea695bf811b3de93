/*
 * Holds one Dynamic Input showing's state and the history that survives between showings.
 * BeginPrompt resets the showing, the window forwards key events, and the caller reads result()
 * and s_DynamicInput(). A result stays Open until one event decides it, and later events leave a
 * decided result alone.
 */
#include "engine/DynamicInputModel.h"

#include "platform/IDebugOutput.h"
#include "settings/TVornadelSettings.h"

DynamicInputModel::DynamicInputModel() = default;

QString DynamicInputModel::PromptLabelText(const QString &prompt)
{
    if (prompt.trimmed().isEmpty())
        return kDefaultPrompt;
    return prompt + QLatin1Char(':');
}

void DynamicInputModel::BeginPrompt(const QString &prompt)
{
    m_label = PromptLabelText(prompt);
    m_gotReturnDown = false;
    m_result = Result::Open;
}

DynamicInputModel::EnterOutcome DynamicInputModel::KeyDownEnter(bool ctrlOrShiftHeld)
{
    // Checked first, so the clear entry is never confirmed or added to the history.
    if (m_text == kClearEntry)
        return EnterOutcome::ClearEntryChosen;
    m_confirmed = m_text;
    if (ctrlOrShiftHeld)
        m_text.clear();
    else
        m_items.insert(0, m_text);
    m_gotReturnDown = true;
    return EnterOutcome::Confirmed;
}

void DynamicInputModel::AnswerClearQuestion(bool yes)
{
    if (yes) {
        m_text.clear();
        m_items = QStringList{kClearEntry};
    }
    m_result = Result::Cancel;
}

void DynamicInputModel::KeyUpEnter()
{
    if (m_result == Result::Open && m_gotReturnDown)
        m_result = Result::Ok;
}

void DynamicInputModel::KeyUpEscape()
{
    if (m_result == Result::Open)
        m_result = Result::Cancel;
}

void DynamicInputModel::Closed()
{
    if (m_result == Result::Open)
        m_result = Result::Cancel;
}

DynamicInputModel::Bounds DynamicInputModel::EnsureVisible(Bounds bounds, const ScreenRect &desktop,
                                                           const ScreenRect &workArea)
{
    // Each test reads the values left by the one before, so the order matters.
    if (bounds.width < kMinWidth)
        bounds.width = kMinWidth;
    // Example: with desktop right 1920, a saved left of 1850 is past 1840, so a work-area right of
    // 1920 and a width of 300 give a left of 1623.
    if (bounds.left > desktop.right - 80)
        bounds.left = workArea.right - bounds.width + 3;
    // A window with less than 80 pixels to the right of the desktop's left edge moves to the work
    // area's left edge.
    if (bounds.left + bounds.width - 80 < desktop.left)
        bounds.left = workArea.left;
    if (bounds.top > desktop.bottom - 50)
        bounds.top = workArea.bottom - bounds.height + 1;
    if (bounds.top < desktop.top - bounds.height + 50)
        bounds.top = workArea.top;
    return bounds;
}

DynamicInputModel::Bounds DynamicInputModel::RestoredBounds(const TVornadelSettings &settings, int height,
                                                            const ScreenRect &desktop, const ScreenRect &workArea)
{
    const Bounds saved{settings.Frm_ParametersLeft, settings.Frm_ParametersTop, settings.Frm_ParametersWidth,
                       height};
    return EnsureVisible(saved, desktop, workArea);
}

void DynamicInputModel::SavePosition(TVornadelSettings *settings, const Bounds &bounds, IDebugOutput &debug)
{
    if (!settings) {
        debug.trace(kSavedTooLateTrace);
        return;
    }
    settings->Frm_ParametersLeft = bounds.left;
    settings->Frm_ParametersTop = bounds.top;
    settings->Frm_ParametersWidth = bounds.width;
}
