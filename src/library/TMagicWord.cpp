/*
 * Creates entries with a fresh upper-case GUID in braces and matches a typed word against an
 * entry's comma-separated aliases.
 */
#include "library/TMagicWord.h"

#include <QLocale>
#include <QUuid>

TMagicWord NewMagicWord(const QString &MagicWord, const QString &ExeName, const QString &Path,
                        const QString &Params, const QString &Notes, qint32 StartMode)
{
    TMagicWord entry;
    entry.MagicWord = MagicWord;
    entry.ExeName = ExeName;
    entry.Path = Path;
    entry.Params = Params;
    entry.Notes = Notes;
    entry.GUID = NewGUIDString();
    entry.StartMode = StartMode;
    return entry;
}

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool MagicWordMatches(const QString &typedWord, const QString &entryMagicWord)
{
    if (entryMagicWord.isEmpty())
        return false;
    const QLocale locale;
    // The commas make an alias match only as a whole: typed "calc" gives ",CALC,", which is found
    // in ",CALC,CALCULATOR," but not in ",CALCULATOR,".
    const QString wrappedTyped = locale.toUpper(u',' + typedWord + u',');
    const QString wrappedEntry = locale.toUpper(u',' + entryMagicWord + u',');
    return wrappedEntry.contains(wrappedTyped);
}
