#pragma once

#include "platform/IDebugOutput.h"

// Trace lines go to the "vornadel" logging category, which reaches stderr or
// the journal.
class LinuxDebugOutput : public IDebugOutput {
public:
    void trace(const QString &line) override;
};
