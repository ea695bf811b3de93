#pragma once

#include <QString>
#include <QtGlobal>

// One MagicWord of the user's library: the name the user types (one alias or
// several separated by commas) and what it launches. A plain value; copies are
// cheap (implicitly shared strings). Fields keep the order of the stored record.
struct TMagicWord {
    QString MagicWord;
    QString ExeName;             // program, document, folder, URL or "@builtin@"
    QString Path;                // working folder; empty means none
    QString Params;
    QString Notes;               // free text; also the Dynamic Input prompt
    QString GUID;                // identity used by the duplicate rule
    qint32 StartMode = 1;        // show-window number handed to the launcher
    bool RunAsAdmin = false;
    bool RunAsAny = false;       // wins over RunAsAdmin
    bool Disable32BitRedir = false;
    qint32 UseCount = 0;

    friend bool operator==(const TMagicWord &, const TMagicWord &) = default;
};

// A new entry with a fresh GUID; flags false, UseCount 0. Any thread.
TMagicWord NewMagicWord(const QString &MagicWord, const QString &ExeName, const QString &Path,
                        const QString &Params, const QString &Notes, qint32 StartMode);

// A fresh GUID in registry form: braces, upper-case hexadecimal, 38 characters.
// Any thread.
QString NewGUIDString();

// True when the typed word, wrapped in commas, occurs in the entry's MagicWord
// wrapped in commas, both upper-cased by the user locale's rules: each
// comma-separated alias matches on its own, in any letter case, and a part of an
// alias never matches. Any thread.
bool MagicWordMatches(const QString &typedWord, const QString &entryMagicWord);
