// Calculator lines are whatever the user typed or pasted after "=": the
// evaluator must end on anything with a value or an error, never a crash,
// a hang or unbounded memory. The first byte picks the decimal separator.

#include "engine/Calculator.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    FormatSettings format;
    format.DecimalSeparator = (data[0] & 1) ? QLatin1Char(',') : QLatin1Char('.');
    Calculator calculator(format);
    calculator.setRandomSeed(data[0]);
    const QString expression = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    (void)calculator.Calculate(expression);
    return 0;
}
