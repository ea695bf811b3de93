#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The file-system source of completion and of the suggestion list: the path
// at the end of a command line, and the entries of its folder that continue
// it. A path starts at "/" or "~/" at the start of the line or after a blank,
// a quote or "="; the last such start in the line counts, so a path may hold
// blanks. "~/" is read as the home folder but kept as typed in what is
// offered. Folders that cannot be read offer nothing. Entries are visited in
// name order (ignoring case), hidden ones included. Any thread.
class FileSystemSource {
public:
    using StopRequested = std::function<bool()>;

    // Index where the path starts in `line`, or -1 when it holds none.
    static qsizetype pathStart(const QString &line);

    // The tail that completes the path at the end of `line` (already expanded)
    // to an entry of its folder: the rest of the entry's name, with "/" after
    // a folder. Names must start with the typed fragment exactly, letter case
    // included (file names are case-sensitive here). The last matching entry
    // wins, unless an executable one (a regular file with the execute bit, or
    // a name ending in ".exe") comes first: it wins at once. Empty when nothing
    // matches or stopRequested() turns true.
    static QString completionTail(const QString &line, const QString &homeFolder,
                                  const StopRequested &stopRequested = {});

    // The suggestion-list form: every entry of the folder whose name contains
    // the fragment (ignoring case), each as the text of the line before the
    // path, the path's folder part and the name, with "/" after a folder.
    static QStringList suggestions(const QString &line, const QString &homeFolder);

private:
    struct PathParts {
        QString leadIn;      // the line before the path
        QString folderPart;  // up to and including the path's last "/"
        QString fragment;    // after the last "/"
        QString folder;      // folderPart as it is read ("~" expanded)
    };
    static bool splitLine(const QString &line, const QString &homeFolder, PathParts &parts);
    // Names in the folder for which `keep` is true, in visiting order.
    static QStringList entryNames(const QString &folder, const std::function<bool(const QString &)> &keep);
};
