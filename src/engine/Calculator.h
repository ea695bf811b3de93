#pragma once

#include "text/FormatSettings.h"

#include <QString>
#include <optional>

// The calculator behind a command line that starts with "=": evaluates one
// expression of the VBScript expression language with our own evaluator
// (Qt Core only) and gives the text the command box shows afterwards.
//
// Numbers are written with the decimal separator of the FormatSettings it
// is given. Every evaluation starts afresh: nothing survives from one
// expression to the next, and Rnd starts from a new random seed unless a
// fixed one is set. Deeply nested or huge input ends in an error, never a
// crash. A plain value; use one instance per thread.
class Calculator {
public:
    struct Outcome {
        enum class Status {
            Value,        // text holds the value ("" for an empty value)
            ScriptError,  // a syntax or run-time error; message says which
            Failed,       // the value has no text (Null, Nothing); message says why
        };
        Status status = Status::Value;
        QString text;
        QString message;
    };

    explicit Calculator(const FormatSettings &format = {});

    // Makes Rnd repeat the same sequence on every evaluation.
    void setRandomSeed(quint32 seed) { m_fixedSeed = seed; }

    // Evaluates ACode as one expression, as it stands.
    Outcome RunExpression(const QString &ACode) const;

    // Evaluates an expression handed over by the dispatch (without its
    // leading "=", commas already made points), reading every "0x" as "&h"
    // so that C-style hexadecimal works.
    Outcome Evaluate(const QString &expression) const;

    // The command box's text for an outcome: "=" + the value, "=" alone after
    // a syntax or run-time error, or "Calculator failed: " + the message when
    // the value cannot be shown as text.
    static QString CommandBoxText(const Outcome &outcome);

    // Evaluate, then CommandBoxText.
    QString Calculate(const QString &expression) const { return CommandBoxText(Evaluate(expression)); }

private:
    QChar m_decimalSeparator;
    std::optional<quint32> m_fixedSeed;
};
