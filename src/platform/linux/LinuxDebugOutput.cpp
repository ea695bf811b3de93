/*
 * Writes each trace line, unquoted, as a debug message of the "vornadel" category.
 */
#include "platform/linux/LinuxDebugOutput.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcVornadel, "vornadel")

void LinuxDebugOutput::trace(const QString &line)
{
    qCDebug(lcVornadel).noquote() << line;
}
