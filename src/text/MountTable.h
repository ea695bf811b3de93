#pragma once

#include <QByteArray>
#include <QString>

// Which mount point holds a path, read from the text of /proc/self/mountinfo.
// Pure; any thread.
namespace MountTable {

// The mount point of the file system holding `absolutePath` (already free of
// symbolic links and "." / ".." parts), without a trailing "/": empty for the
// root file system and for unreadable tables. Of several mounts on one point
// the last listed one wins, as it hides the earlier ones.
QString mountPointOf(const QByteArray &mountInfo, const QString &absolutePath);

// The mount point field of one mountinfo line with its octal escapes
// ("\040" for a blank) decoded; empty when the line is malformed.
QString mountPointField(const QByteArray &line);

}  // namespace MountTable
