#pragma once

#include <QString>
#include <stdexcept>

// A library or exchange file could not be written. The old file, if any, is
// still whole; message() is the platform's own text, for the user.
class LibraryWriteError : public std::runtime_error {
public:
    explicit LibraryWriteError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &message() const { return m_message; }

private:
    QString m_message;
};
