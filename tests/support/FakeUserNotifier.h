#pragma once

#include "platform/IUserNotifier.h"

#include <QList>
#include <QStringList>

// Records every message and question; questions are answered from a script
// (Yes when the script runs out and answerWhenEmpty says so).
class FakeUserNotifier : public IUserNotifier {
public:
    void showMessage(const QString &text) override { messages.append(text); }
    bool askYesNo(const QString &text, bool defaultYes = false) override
    {
        questions.append(text);
        questionDefaults.append(defaultYes);
        return answers.isEmpty() ? answerWhenEmpty : answers.takeFirst();
    }

    QStringList messages;
    QStringList questions;
    QList<bool> questionDefaults;
    QList<bool> answers;
    bool answerWhenEmpty = false;
};
