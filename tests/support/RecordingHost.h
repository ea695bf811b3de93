/*
 * Fake engine host that turns each window request into a short log line and answers prompts and
 * questions from scripted fields, so tests can check the order of calls as well as their outcome.
 * The geometry setters update the rectangle that MainWindowGeometry returns, and the width setter
 * enforces a minimum. ShowDynamicInput drives the real DynamicInputModel through its key handlers
 * rather than setting a result directly.
 */
#pragma once

#include "engine/DynamicInputModel.h"
#include "engine/IEngineHost.h"

#include <QStringList>
#include <functional>

// Records everything the command engine asks of the windows, in order, as
// short lines in `log` (e.g. "alert 0000ff 1", "setup-edit notes"), and
// answers dialogs from scripts:
//  - Dynamic Input: `answers` are typed and confirmed with Enter (Shift held
//    when answerWithShift); none left means Escape;
//  - Yes/No questions: `yesNo` in order, then `yesNoWhenEmpty`;
//  - the open-with chooser and the user-name question from their fields.
// The main window is a rectangle that moves where it is told.
class RecordingHost : public IEngineHost {
public:
    void ZDAlert(std::uint32_t alertColor, int howLong) override
    {
        alerts.append(alertColor);
        // The colour is printed as six zero-padded lowercase hex digits, so 0x0000ff with howLong
        // 1 logs alert 0000ff 1.
        log.append(QStringLiteral("alert %1 %2").arg(alertColor, 6, 16, QLatin1Char('0')).arg(howLong));
    }
    void HiUser() override { log.append(QStringLiteral("HiUser")); }
    void ByeUser() override { log.append(QStringLiteral("ByeUser")); }
    void DoHide() override { log.append(QStringLiteral("DoHide")); }
    void CloseMainWindow() override { log.append(QStringLiteral("close")); }
    void FocusCommandBox() override { log.append(QStringLiteral("focus")); }
    void SetCommandText(const QString &text) override
    {
        commandText = text;
        log.append(QStringLiteral("command-text ") + text);
    }
    MainWindowBounds MainWindowGeometry() const override { return window; }
    ScreenRect MainMonitorWorkArea() const override { return workArea; }
    void SetMainWindowLeft(int left) override
    {
        window.left = left;
        log.append(QStringLiteral("left %1").arg(left));
    }
    void SetMainWindowTop(int top) override
    {
        window.top = top;
        log.append(QStringLiteral("top %1").arg(top));
    }
    int SetMainWindowWidth(int width) override
    {
        // The stored and returned width is never below minimumWidth, but the log keeps the
        // requested value: asking for 10 with the default minimum of 30 logs width 10 and returns
        // 30.
        window.width = std::max(width, minimumWidth);
        log.append(QStringLiteral("width %1").arg(width));
        return window.width;
    }

    void ShowSetup() override { log.append(QStringLiteral("setup")); }
    void ShowSetupNewMagicWord(const SetupNewMagicWord &request) override
    {
        newMagicWords.append(request);
        log.append(QStringLiteral("setup-new"));
    }
    void ShowSetupEditMagicWord(const QString &magicWord) override
    {
        log.append(QStringLiteral("setup-edit ") + magicWord);
    }
    void ShowJot() override { log.append(QStringLiteral("jot")); }
    void ShowCalendar(const QString &dateText) override { log.append(QStringLiteral("calendar ") + dateText); }

    bool ShowDynamicInput(DynamicInputModel &model) override
    {
        prompts.append(model.lblPrompt());
        log.append(QStringLiteral("prompt ") + model.lblPrompt());
        // whileModal runs before any answer is taken, so it sees the prompt still open and may
        // change answers for this very prompt.
        if (whileModal)
            whileModal();
        // With no scripted answer left, the prompt is cancelled with Escape and reports false.
        if (answers.isEmpty()) {
            model.KeyUpEscape();
            return false;
        }
        model.setText(answers.takeFirst());
        // If Enter picks the clear entry, the confirmation goes through AskYesNo, so it takes an
        // answer from yesNo and adds a question line to the log.
        if (model.KeyDownEnter(answerWithShift) == DynamicInputModel::EnterOutcome::ClearEntryChosen)
            model.AnswerClearQuestion(AskYesNo(DynamicInputModel::kClearQuestion, QuestionKind::Confirmation));
        // The key-up completes the Enter that the model saw on key-down, and the result is read
        // only after it.
        model.KeyUpEnter();
        return model.result() == DynamicInputModel::Result::Ok;
    }
    void ShowMessage(const QString &text) override
    {
        messages.append(text);
        log.append(QStringLiteral("message ") + text);
    }
    bool AskYesNo(const QString &text, QuestionKind kind) override
    {
        questions.append(text);
        questionKinds.append(kind);
        log.append(QStringLiteral("question ") + text);
        // Scripted answers are used front first; once they run out, every question gets
        // yesNoWhenEmpty.
        return yesNo.isEmpty() ? yesNoWhenEmpty : yesNo.takeFirst();
    }
    void QuestionBeep() override { log.append(QStringLiteral("beep")); }
    std::optional<QString> ChooseApplication(const QString &target,
                                             const QList<ApplicationChoice> &applications) override
    {
        // Only the target and the number of offered applications are logged; chosenApplication is
        // returned whatever was offered.
        log.append(QStringLiteral("open-with %1 (%2 offered)").arg(target).arg(applications.size()));
        return chosenApplication;
    }
    std::optional<QString> AskUserName(const QString &file) override
    {
        log.append(QStringLiteral("user-name ") + file);
        return userName;
    }
    void BuiltinStarted(const QString &name, const QString &arguments) override
    {
        // Built-ins go to builtins only, not to log.
        builtins.append(name + QLatin1Char(' ') + arguments);
    }

    QStringList log;
    QList<std::uint32_t> alerts;
    QStringList prompts;
    QStringList messages;
    QStringList questions;
    QList<QuestionKind> questionKinds;
    QStringList builtins;
    QList<SetupNewMagicWord> newMagicWords;
    QString commandText;

    QStringList answers;
    bool answerWithShift = false;
    QList<bool> yesNo;
    bool yesNoWhenEmpty = false;
    std::optional<QString> chosenApplication;
    std::optional<QString> userName;
    // Runs while a prompt is open, as the modal window's event loop would.
    std::function<void()> whileModal;

    MainWindowBounds window{100, 200, 250, 20};
    ScreenRect workArea{0, 0, 1920, 1040};
    int minimumWidth = 30;
};
