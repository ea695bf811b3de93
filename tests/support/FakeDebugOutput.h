/*
 * Collects traced lines in memory under a mutex, so trace may be called from several threads while
 * a test reads a copy through lines().
 */
#pragma once

#include "platform/IDebugOutput.h"

#include <QMutex>
#include <QStringList>

class FakeDebugOutput : public IDebugOutput {
public:
    void trace(const QString &line) override
    {
        QMutexLocker lock(&m_mutex);
        m_lines.append(line);
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};
