/*
 * Finds desktop entry files under the application folders and turns the winning file of each
 * desktop-file ID into an ApplicationMatch. Search works in three passes. First a walk collects
 * the ID and path of each file, per root. Then one path is chosen per ID by precedence. Finally, a
 * pass in walk order reads and filters the winners. The set of canonical folders is shared by all
 * roots, so a folder reachable twice is walked only under the root that reaches it first.
 */
#include "input/TFindThread.h"

#include "input/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

const QLatin1String kEntrySuffix(".desktop");

QString withTrailingSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

TFindThread::TFindThread(const QStringList &systemFolders, const QString &userFolder, const QString &filter,
                         const QString &localeName, QObject *parent)
    : QThread(parent), fStartPath2(withTrailingSeparator(userFolder)), fFilterString(filter.toUpper()),
      m_localeName(localeName)
{
    for (const QString &folder : systemFolders)
        fStartPath1.append(withTrailingSeparator(folder));
}

void TFindThread::run()
{
    Search();
}

void TFindThread::Search()
{
    m_results.clear();
    if (isInterruptionRequested())
        return;

    // Walk in listing order (system folders, then the user's), but decide
    // each ID by precedence (the user's folder, then the system folders).
    QStringList roots = fStartPath1;
    // roots always holds at least the user's folder, so foundPerRoot.last() below is valid.
    roots.append(fStartPath2);
    QList<QList<Found>> foundPerRoot(roots.size());
    QSet<QString> walked;
    for (qsizetype i = 0; i < roots.size(); ++i)
        SearchFolder(roots.at(i), QString(), foundPerRoot[i], walked);

    QHash<QString, QString> winner;  // ID -> path
    // insert keeps the path an ID already has and adds this one only when the ID is new, so the
    // list decided first wins. Deciding the user's list first and then the system lists in order
    // gives the precedence: an ID found both in a system folder and in the user's folder resolves
    // to the user's file, and the other file is skipped below.
    const auto decide = [&](const QList<Found> &found) {
        for (const Found &item : found)
            winner.insert(item.id, winner.value(item.id, item.path));
    };
    decide(foundPerRoot.last());
    for (qsizetype i = 0; i + 1 < foundPerRoot.size(); ++i)
        decide(foundPerRoot.at(i));

    for (const QList<Found> &found : foundPerRoot) {
        for (const Found &item : found) {
            if (isInterruptionRequested())
                return;
            if (winner.value(item.id) != item.path)
                continue;
            const DesktopEntry entry = DesktopEntry::Read(item.path, m_localeName);
            // A winner marked Hidden or NoDisplay hides its ID altogether, since the losing files
            // of that ID are skipped too. An unreadable file is still offered if its file name
            // matches.
            if (entry.readable && (entry.Hidden || entry.NoDisplay))
                continue;
            const QString fileName = QFileInfo(item.path).fileName();
            if (!Matches(fileName.chopped(kEntrySuffix.size()), entry.Name))
                continue;
            ApplicationMatch match;
            match.entryPath = item.path;
            const QString command = entry.Command().trimmed();
            // Otherwise only entryPath is set, and name and command stay as ApplicationMatch
            // leaves them.
            if (entry.readable && command.size() >= 2) {
                match.name = entry.Name.isEmpty() ? fileName.chopped(kEntrySuffix.size()) : entry.Name;
                match.command = command;
            }
            m_results.append(match);
        }
    }
}

void TFindThread::SearchFolder(const QString &folder, const QString &idPrefix, QList<Found> &found,
                               QSet<QString> &walked)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A missing folder has no canonical path and is skipped.
    if (canonical.isEmpty() || walked.contains(canonical))
        return;
    walked.insert(canonical);

    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries) {
        if (isInterruptionRequested())
            return;
        if (info.isDir()) {
            // A subfolder adds its name and "-" to the ID: kde/foo.desktop gives kde-foo.desktop.
            SearchFolder(folder + info.fileName() + u'/', idPrefix + info.fileName() + u'-', found, walked);
        } else if (info.fileName().endsWith(kEntrySuffix, Qt::CaseInsensitive)) {
            found.append({idPrefix + info.fileName(), folder + info.fileName()});
        }
    }
}

bool TFindThread::Matches(const QString &baseName, const QString &name) const
{
    return baseName.contains(fFilterString, Qt::CaseInsensitive) || name.contains(fFilterString, Qt::CaseInsensitive);
}
