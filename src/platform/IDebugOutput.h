#pragma once

#include <QString>

// The channel for diagnostic trace lines ("Start Loading Settings", ...).
// One plain line per call; no levels. Any thread may call it.
class IDebugOutput {
public:
    virtual ~IDebugOutput() = default;
    virtual void trace(const QString &line) = 0;
};
