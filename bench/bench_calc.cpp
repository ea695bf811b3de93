// The calculator on the user-interface thread: a typical line, and the
// worst inputs a paste can bring (a million-character expression, ten
// thousand parentheses), which must end quickly with a result or an error.

#include "engine/Calculator.h"

#include <benchmark/benchmark.h>

namespace {

void evaluate(benchmark::State &state, const QString &expression)
{
    const Calculator calculator;
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator.Calculate(expression));
    state.SetBytesProcessed(state.iterations() * expression.size() * qsizetype(sizeof(QChar)));
}

void typicalLine(benchmark::State &state)
{
    evaluate(state, QStringLiteral("Round(Sqr(2) * 1.5 + 0xFF / 7, 3) & \" units\""));
}

void millionCharacterSum(benchmark::State &state)
{
    evaluate(state, QStringLiteral("1+").repeated(500000) + u'1');
}

void millionCharacterText(benchmark::State &state)
{
    evaluate(state, u'"' + QString(999998, u'a') + u'"');
}

void tenThousandParentheses(benchmark::State &state)
{
    evaluate(state, QString(10000, u'(') + u'1' + QString(10000, u')'));
}

}  // namespace

BENCHMARK(typicalLine);
BENCHMARK(millionCharacterSum)->Unit(benchmark::kMillisecond);
BENCHMARK(millionCharacterText)->Unit(benchmark::kMillisecond);
BENCHMARK(tenThousandParentheses)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
