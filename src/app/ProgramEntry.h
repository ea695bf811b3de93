#pragma once

#include "platform/SystemFacts.h"

#include <QStringList>

// The desktop program's entry sequence: one instance per user and display
// (a later start hands its command to the running one and ends; "-new"
// starts a further instance), the platform services, the program-wide
// objects, the main window, the first start's own command and the event
// loop. Needs the QApplication; returns the process's exit code.
namespace ProgramEntry {

// arguments: the command line after the program's path, as given (taken
// before QApplication removes the options it knows). facts: collected
// before the application object existed.
int Run(const QStringList &arguments, const SystemFacts &facts);

} // namespace ProgramEntry
