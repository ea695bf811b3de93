#pragma once

#include <QString>

// What a launch's file names, found the way the shell finds it: a URL, or a
// path (a bare name is looked up on PATH, then in the working folder; "~/"
// is the home folder; other relative paths start at the working folder; a
// program is taken from the working folder only when the launch names one)
// classified by its type. User-interface thread; reads the file system.
struct ShellTarget {
    enum class Kind {
        Missing,       // `code` says why (2, 3, 5)
        Url,           // location: the URL as written
        Executable,    // location: absolute path of a program the user may run
        DesktopEntry,  // location: absolute path of a .desktop file
        Document,      // location: absolute path of a file or folder; mimeType set
    };

    Kind kind = Kind::Missing;
    QString location;
    QString mimeType;
    int code = 0;

    // `folder` is the launch's working folder (empty: the current one).
    static ShellTarget resolve(const QString &file, const QString &folder);

    // True for "scheme:..." with a scheme of two or more characters other
    // than "file" (so "C:\x" is not a URL).
    static bool isUrl(const QString &text);
};
