#pragma once

#include "input/ApplicationMatch.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

// The application search on its own thread: walks the system application
// folders (fStartPath1, in order) and then the user's (fStartPath2), depth
// first to any depth, entries in name order, for desktop entry files
// (".desktop", any case) whose file name (without ".desktop") or Name
// contains the filter, ignoring case.
//
// As the desktop does, an entry is known by its desktop-file ID (its path
// under the applications folder with "/" as "-"); the user's folder beats the
// system folders, and earlier system folders beat later ones, so only the
// winning file of each ID counts. Entries marked Hidden or NoDisplay are
// left out. A folder reached twice (through a link) is walked once.
//
// Results are read only after the thread has finished. Interruption
// (requestInterruption) ends the walk early with what was found.
class TFindThread : public QThread {
public:
    TFindThread(const QStringList &systemFolders, const QString &userFolder, const QString &filter,
                const QString &localeName, QObject *parent = nullptr);

    // Valid once finished() was emitted (or wait() returned).
    const QList<ApplicationMatch> &Results() const { return m_results; }

    // The search itself, on the calling thread (run() calls it).
    void Search();

    QStringList fStartPath1;  // system application folders, each ending in "/"
    QString fStartPath2;      // the user's application folder, ending in "/"
    QString fFilterString;    // upper-cased

protected:
    void run() override;

private:
    struct Found {
        QString id;
        QString path;
    };
    void SearchFolder(const QString &folder, const QString &idPrefix, QList<Found> &found, QSet<QString> &walked);
    bool Matches(const QString &baseName, const QString &name) const;

    QString m_localeName;
    QList<ApplicationMatch> m_results;
};
