// Feeds arbitrary UTF-8 to the Windows argument splitter. Besides crashes it
// checks that splitting never invents text: the arguments together are never
// longer than the input, and an input without quotes or backslashes splits
// exactly at its blanks.
#include "text/WindowsCommandLine.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString params = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList arguments = WindowsCommandLine::splitArguments(params);

    qsizetype total = 0;
    for (const QString &argument : arguments)
        total += argument.size();
    if (total > params.size())
        std::abort();

    if (!params.contains(QLatin1Char('"')) && !params.contains(QLatin1Char('\\'))) {
        QString normalised = params;
        normalised.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (arguments != normalised.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            std::abort();
    }
    return 0;
}
