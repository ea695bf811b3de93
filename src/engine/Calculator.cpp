/*
 * Evaluates an expression typed in the command box using the VB-style parser and evaluator, and
 * turns the outcome into command-box text. Evaluate rewrites "0x" to "&h", and RunExpression then
 * parses, evaluates and formats the value with the configured decimal separator. Errors become
 * Outcome statuses instead of escaping as exceptions. CommandBoxText maps each status to the text
 * shown.
 */
#include "engine/Calculator.h"

#include "engine/VbConvert.h"
#include "engine/VbError.h"
#include "engine/VbEvaluator.h"
#include "engine/VbExpressionParser.h"
#include "engine/VbRandom.h"

#include <QRandomGenerator>

Calculator::Calculator(const FormatSettings &format) : m_decimalSeparator(format.DecimalSeparator) {}

Calculator::Outcome Calculator::RunExpression(const QString &ACode) const
{
    // A fixed seed, when one is set, gives repeatable random numbers. Otherwise each call draws a
    // fresh seed.
    VbRandom random(m_fixedSeed ? *m_fixedSeed : QRandomGenerator::global()->generate());
    VbCallContext context{m_decimalSeparator, random};
    VbValue value;
    // The two try blocks separate evaluation errors (ScriptError) from errors while formatting the
    // value (Failed).
    try {
        value = VbEvaluator::run(VbExpressionParser::parse(ACode), context);
    } catch (const VbError &error) {
        return {Outcome::Status::ScriptError, {}, error.description};
    }
    try {
        return {Outcome::Status::Value, VbConvert::toText(value, m_decimalSeparator), {}};
    } catch (const VbError &error) {
        return {Outcome::Status::Failed, {}, error.description};
    }
}

Calculator::Outcome Calculator::Evaluate(const QString &expression) const
{
    QString code = expression;
    // Every "0x" is replaced, and the match is case-sensitive: "0xFF+1" becomes "&hFF+1", while
    // "0XFF" is left as it is.
    return RunExpression(code.replace(QLatin1String("0x"), QLatin1String("&h")));
}

QString Calculator::CommandBoxText(const Outcome &outcome)
{
    switch (outcome.status) {
    case Outcome::Status::Value:
        return QLatin1Char('=') + outcome.text;
    case Outcome::Status::ScriptError:
        // A script error shows a lone "=", and its message is not shown.
        return QStringLiteral("=");
    case Outcome::Status::Failed:
        break;
    }
    return QStringLiteral("Calculator failed: ") + outcome.message;
}
