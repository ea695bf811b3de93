/*
 * The error value the expression code throws by value. Each static factory returns a fixed error
 * number with its English message. Numbers from 1002 up are the parser's syntax errors; the lower
 * ones are raised at run time.
 */
#pragma once

#include <QString>

// A run-time or syntax error of the expression language, carrying the
// language's own error number and message. Thrown inside the evaluator and
// caught at its boundary; never escapes Calculator.
struct VbError {
    int number = 0;
    QString description;

    static VbError invalidCall() { return {5, QStringLiteral("Invalid procedure call or argument")}; }
    static VbError overflow() { return {6, QStringLiteral("Overflow")}; }
    static VbError outOfMemory() { return {7, QStringLiteral("Out of memory")}; }
    static VbError divisionByZero() { return {11, QStringLiteral("Division by zero")}; }
    static VbError typeMismatch() { return {13, QStringLiteral("Type mismatch")}; }
    // This overload names the culprit: typeMismatch("Foo") gives "Type mismatch: 'Foo'".
    static VbError typeMismatch(const QString &name)
    {
        return {13, QStringLiteral("Type mismatch: '%1'").arg(name)};
    }
    static VbError outOfStackSpace() { return {28, QStringLiteral("Out of stack space")}; }
    static VbError invalidUseOfNull() { return {94, QStringLiteral("Invalid use of Null")}; }
    static VbError objectRequired() { return {424, QStringLiteral("Object required")}; }
    // Quotes the function name the same way, for calls with too few or too many arguments.
    static VbError wrongArgumentCount(const QString &name)
    {
        return {450, QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(name)};
    }
    static VbError syntaxError() { return {1002, QStringLiteral("Syntax error")}; }
    static VbError expectedClosingParenthesis() { return {1006, QStringLiteral("Expected ')'")}; }
    static VbError expectedEndOfStatement() { return {1025, QStringLiteral("Expected end of statement")}; }
    static VbError invalidCharacter() { return {1032, QStringLiteral("Invalid character")}; }
    static VbError unterminatedString() { return {1033, QStringLiteral("Unterminated string constant")}; }
};
