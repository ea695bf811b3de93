#pragma once

#include "platform/IScreenInfo.h"

class IDebugOutput;
class TVornadelSettings;

#include <QString>
#include <QStringList>

// The logic of the Dynamic Input prompt: the label text, the in-memory prompt
// history with its clear entry, the Enter/Escape rules and the confirmed text
// `s_DynamicInput`. The window renders this model and forwards its keys; the
// command engine owns one instance for the life of the program and hands it to
// the host for every prompt.
//
// Defaults: an empty combo text, a history holding only kClearEntry, no
// confirmed text. User-interface thread only.
class DynamicInputModel {
public:
    static inline const QString kCaption = QStringLiteral("Dynamic Input");
    static inline const QString kClearEntry = QStringLiteral("-- Clear this History List --");
    static inline const QString kDefaultPrompt = QStringLiteral("Enter parameters for the MagicWord:");
    static inline const QString kClearQuestion =
        QStringLiteral("Are you sure you wish to clear the Dynamic Input history?");
    static inline const QString kSavedTooLateTrace =
        QStringLiteral("TFrm_Parameters::SavePosition called after oSettings was nulled.");

    static constexpr int kMinWidth = 150;
    static constexpr int kMaxWidth = 1600;
    static constexpr int kMinHeight = 54;
    static constexpr int kMaxHeight = 100;

    // How one showing of the window ended so far.
    enum class Result { Open, Ok, Cancel };

    // What a key-down Enter asked for.
    enum class EnterOutcome {
        Confirmed,          // s_DynamicInput set; the window waits for the release
        ClearEntryChosen,   // the window must ask kClearQuestion (No default) and
                            // pass the answer to AnswerClearQuestion
    };

    struct Bounds {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Bounds &) const = default;
    };

    DynamicInputModel();

    // The label for a prompt: the untrimmed prompt followed by ":", or
    // kDefaultPrompt when the prompt is blank.
    static QString PromptLabelText(const QString &prompt);

    // Starts one showing: sets the label, resets bGotVK_RETURN_DOWN and the
    // result. The combo keeps its last text and the history.
    void BeginPrompt(const QString &prompt);

    const QString &lblPrompt() const { return m_label; }
    // The combo's list: newest confirmed entry first, kClearEntry always last.
    const QStringList &items() const { return m_items; }
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // Enter pressed. ctrlOrShiftHeld: the entry is used once and not
    // remembered (the combo is emptied instead of listing it).
    EnterOutcome KeyDownEnter(bool ctrlOrShiftHeld);
    // The clear question's answer: Yes empties the history; either way the
    // showing ends with Cancel.
    void AnswerClearQuestion(bool yes);
    // Enter released: Ok only when its key-down happened during this showing.
    void KeyUpEnter();
    void KeyUpEscape();
    // The window closed any other way: Cancel unless already decided.
    void Closed();

    Result result() const { return m_result; }
    bool bGotVK_RETURN_DOWN() const { return m_gotReturnDown; }
    // The text confirmed by the last Enter; kept between showings.
    const QString &s_DynamicInput() const { return m_confirmed; }

    // Pulls saved bounds back onto the desktop (D: all screens, W: the
    // primary work area); a width below kMinWidth becomes kMinWidth.
    static Bounds EnsureVisible(Bounds bounds, const ScreenRect &desktop, const ScreenRect &workArea);
    // Where the window opens: Frm_ParametersLeft, Frm_ParametersTop and
    // Frm_ParametersWidth with the window's height, pulled onto the desktop.
    static Bounds RestoredBounds(const TVornadelSettings &settings, int height, const ScreenRect &desktop,
                                 const ScreenRect &workArea);
    // Keeps the window's left, top and width in the settings; without
    // settings (after shutdown freed them) writes nothing and traces why.
    static void SavePosition(TVornadelSettings *settings, const Bounds &bounds, IDebugOutput &debug);

private:
    QString m_label = kDefaultPrompt;
    QStringList m_items{kClearEntry};
    QString m_text;
    QString m_confirmed;
    bool m_gotReturnDown = false;
    Result m_result = Result::Open;
};
