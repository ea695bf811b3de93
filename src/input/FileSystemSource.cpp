/*
 * Finds the path at the end of a command line and lists the entries of its folder. pathStart
 * locates where the path begins. splitLine divides the line into lead-in, folder part and
 * fragment, and expands a leading "~/". entryNames lists and sorts the folder's entries that pass
 * a filter. completionTail uses them for exact-case inline completion, and suggestions for
 * case-insensitive full-line proposals.
 */
#include "input/FileSystemSource.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace {

const QChar kSeparator = u'/';
const QLatin1String kHomePrefix("~/");
const QLatin1String kWindowsProgramSuffix(".exe");

// The characters after which a "/" or "~/" may begin a path.
bool opensPath(QChar before)
{
    return before == u' ' || before == u'\t' || before == u'"' || before == u'\'' || before == u'=';
}

QString withFolderMark(const QString &text, const QFileInfo &info)
{
    if (info.isDir() && !text.endsWith(kSeparator))
        return text + kSeparator;
    return text;
}

}  // namespace

// Scans from the end, so the last qualifying start wins. Example: in "open /my docs/f", the '/' at
// 13 follows 's' and is skipped, while the '/' at 5 follows a blank, so 5 is returned and the path
// keeps its blank.
qsizetype FileSystemSource::pathStart(const QString &line)
{
    for (qsizetype i = line.size() - 1; i >= 0; --i) {
        const bool startsHere = line.at(i) == kSeparator
                                || (line.at(i) == u'~' && i + 1 < line.size() && line.at(i + 1) == kSeparator);
        if (!startsHere)
            continue;
        if (i == 0 || opensPath(line.at(i - 1)))
            return i;
    }
    return -1;
}

// Example: "ls ~/Doc" with home "/home/u" gives leadIn "ls ", folderPart "~/", fragment "Doc" and
// folder "/home/u/". mid(1) keeps the slash after the '~'.
bool FileSystemSource::splitLine(const QString &line, const QString &homeFolder, PathParts &parts)
{
    const qsizetype start = pathStart(line);
    if (start < 0)
        return false;
    const QString path = line.mid(start);
    const qsizetype lastSeparator = path.lastIndexOf(kSeparator);
    parts.leadIn = line.left(start);
    parts.folderPart = path.left(lastSeparator + 1);
    parts.fragment = path.mid(lastSeparator + 1);
    parts.folder = parts.folderPart;
    // Only a "~/" at the start of the path is expanded.
    if (parts.folder.startsWith(kHomePrefix))
        parts.folder = homeFolder + parts.folder.mid(1);
    return true;
}

QStringList FileSystemSource::entryNames(const QString &folder, const std::function<bool(const QString &)> &keep)
{
    QStringList names;
    // Hidden and system entries are included; "." and ".." are not.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (keep(name))
            names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        // Ties under case folding are broken case-sensitively by UTF-16 value, so "A" and "a"
        // always sort the same way.
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QString FileSystemSource::completionTail(const QString &line, const QString &homeFolder,
                                         const StopRequested &stopRequested)
{
    PathParts parts;
    if (!splitLine(line, homeFolder, parts))
        return QString();
    const QStringList names = entryNames(parts.folder, [&](const QString &name) {
        return name.startsWith(parts.fragment);
    });
    QString tail;
    // tail is overwritten on each pass, so the last name wins unless an executable one breaks out
    // first. Example: with fragment "ma" and names "make", "man.txt", an executable "make" gives
    // "ke"; otherwise the result is "n.txt".
    for (const QString &name : names) {
        // The stop check runs once per entry, before its file information is read.
        if (stopRequested && stopRequested())
            return QString();
        const QFileInfo info(parts.folder + name);
        // The filter made each name start with the fragment exactly, so cutting its length leaves
        // just the continuation.
        tail = withFolderMark(name.mid(parts.fragment.size()), info);
        const bool executable = (info.isFile() && info.isExecutable())
                                || name.endsWith(kWindowsProgramSuffix, Qt::CaseInsensitive);
        if (executable)
            break;
    }
    return tail;
}

QStringList FileSystemSource::suggestions(const QString &line, const QString &homeFolder)
{
    PathParts parts;
    if (!splitLine(line, homeFolder, parts))
        return {};
    const QStringList names = entryNames(parts.folder, [&](const QString &name) {
        return name.contains(parts.fragment, Qt::CaseInsensitive);
    });
    QStringList offered;
    offered.reserve(names.size());
    for (const QString &name : names)
        offered.append(withFolderMark(parts.leadIn + parts.folderPart + name, QFileInfo(parts.folder + name)));
    return offered;
}
