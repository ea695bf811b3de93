/*
 * Maps the small folder indexes onto XDG locations through QStandardPaths and user-dirs.dirs and
 * trims trailing slashes; BrowseForFolder opens a picker rooted at one of them. Nothing is cached,
 * so each call reads the environment anew.
 */
#include "settings/SpecialFolders.h"

#include "platform/IFolderPicker.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

const QString kSystemApplications = QStringLiteral("/usr/share/applications");

QString withoutTrailingSlash(QString path)
{
    // A lone "/" is kept, so the root stays a path: "/home/u/" gives "/home/u" and "/" stays "/".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString writable(QStandardPaths::StandardLocation location)
{
    return withoutTrailingSlash(QStandardPaths::writableLocation(location));
}

QString systemApplicationsFolder()
{
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // Drops the user's own applications folder, so only system entries remain.
    system.removeAll(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
    // /usr/share/applications wins whenever it is listed, and is also the answer when no system
    // entry is left.
    if (system.isEmpty() || system.contains(kSystemApplications))
        return kSystemApplications;
    return withoutTrailingSlash(system.first());
}

// XDG_TEMPLATES_DIR="$HOME/Templates" from user-dirs.dirs.
QString templatesFolder()
{
    QFile file(writable(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = QStringLiteral("XDG_TEMPLATES_DIR=");
    QTextStream stream(&file);
    QString line;
    // The first XDG_TEMPLATES_DIR line wins; every other line is skipped.
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (!line.startsWith(prefix))
            continue;
        QString value = line.sliced(prefix.size());
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.sliced(1, value.size() - 2);
        // Only a leading $HOME is expanded: "$HOME/Templates" in quotes, with home /home/u, gives
        // /home/u/Templates.
        if (value.startsWith(QLatin1String("$HOME")))
            value = QDir::homePath() + value.sliced(5);
        // A value that is still not absolute counts as not set.
        if (!value.startsWith(u'/'))
            return {};
        return withoutTrailingSlash(value);
    }
    return {};
}

}  // namespace

QString GetSpecialFolder(int index)
{
    switch (index) {
    case 0:
        return systemApplicationsFolder();
    case 1:
    case 2:
        return writable(QStandardPaths::ApplicationsLocation);
    case 3:
        return QStringLiteral("/");
    case 4:
    case 9:
        return writable(QStandardPaths::DesktopLocation);
    case 5:
        return writable(QStandardPaths::DocumentsLocation);
    case 6:
        return writable(QStandardPaths::GenericConfigLocation);
    case 8:
        return templatesFolder();
    // Index 7 and every unknown index end here and give empty.
    default:
        return {};
    }
}

QString BrowseForFolder(IFolderPicker &picker, const QString &title, int rootIndex, const QString &initialFolder)
{
    constexpr int kFirstRoot = 1;
    constexpr int kLastRoot = 9;
    // Index 0 lies outside the range, so the system applications folder is never offered as a
    // root.
    if (rootIndex < kFirstRoot || rootIndex > kLastRoot)
        return {};
    const QString root = GetSpecialFolder(rootIndex);
    if (root.isEmpty())
        return {};
    return picker.pickFolder(title, root, initialFolder);
}
