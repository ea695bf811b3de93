#pragma once

#include <QString>
#include <QStringList>

// The command text a start hands to the running instance, and what the
// receiver makes of it. Pure; any thread.
namespace InstanceCommand {

// "-name" or "/name" as a whole argument, any letter case ("-new", "/NEW").
bool IsSwitch(const QString &argument, const QString &name);

// PassCommandLine's text from the arguments after the program's own path:
// each argument followed by one blank, the switches -new and -restart left
// out, and everything up to and including an argument that names this
// program (its own path, or a Windows "vd.exe") dropped. Empty when nothing
// is left.
QString PassCommandLineText(const QStringList &arguments, const QString &programPath);

struct Received {
    enum class Kind { Nothing, ImportFile, Run };
    Kind kind = Kind::Nothing;
    QString text; // trimmed; for ImportFile the file's absolute path
    bool operator==(const Received &) const = default;
};

// The receiver's rule: the text trimmed; longer than 4 characters and
// ending in ".zds" (any case) is an exchange file to import (a relative
// path is taken from the sender's working directory); any other non-empty
// text is run.
Received Classify(const QString &text, const QString &senderWorkingDirectory);

} // namespace InstanceCommand
