#pragma once

#include <QString>

// One application found by the application search: a desktop entry file with
// the name and the command it shows. An entry that could not be read (or
// names no command) has neither and is shown and run by its own path.
struct ApplicationMatch {
    // Separates the name from the command in a caption; the menu shows what
    // follows it right-aligned.
    static constexpr QChar kCommandMark = u'\b';

    QString entryPath;
    QString name;
    QString command;

    bool readable() const { return !command.isEmpty(); }
    // "name\bcommand", or the entry's path when it could not be read.
    QString caption() const { return readable() ? name + kCommandMark + command : entryPath; }
    // What choosing it runs: the entry file itself, in double quotes, so that
    // the desktop starts it with its own arguments, working folder and
    // terminal setting.
    QString runLine() const { return QLatin1Char('"') + entryPath + QLatin1Char('"'); }

    bool operator==(const ApplicationMatch &) const = default;
};
