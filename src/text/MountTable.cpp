/*
 * Finds the mount point holding a path by scanning mountinfo lines. For each line it takes the
 * fifth blank-separated field, undoes its octal escapes, and keeps the longest absolute one that
 * contains the path.
 */
#include "text/MountTable.h"

#include <QList>

namespace MountTable {

namespace {

constexpr int kMountPointField = 4;  // mount id, parent id, major:minor, root, mount point

// Turns each backslash followed by three octal digits into one byte; "\040" gives 0*64 + 4*8 + 0 =
// 32, a blank. Any other byte is copied unchanged.
QByteArray decodeOctalEscapes(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype at) {
            return at < field.size() && field.at(at) >= '0' && field.at(at) <= '7';
        };
        if (field.at(i) == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            const int value = (field.at(i + 1) - '0') * 64 + (field.at(i + 2) - '0') * 8 + (field.at(i + 3) - '0');
            // The mask keeps "\777" (511) within one byte.
            out.append(char(value & 0xFF));
            i += 3;
        } else {
            out.append(field.at(i));
        }
    }
    return out;
}

// The prefix must end at a '/', so "/mnt" holds "/mnt/a" but not "/mntx"; the root holds every
// absolute path.
bool holds(const QString &mountPoint, const QString &path)
{
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == mountPoint
        || (path.startsWith(mountPoint) && path.at(mountPoint.size()) == QLatin1Char('/'));
}

}  // namespace

QString mountPointField(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() <= kMountPointField)
        return {};
    return QString::fromUtf8(decodeOctalEscapes(fields.at(kMountPointField)));
}

QString mountPointOf(const QByteArray &mountInfo, const QString &absolutePath)
{
    QString best;
    for (const QByteArray &line : mountInfo.split('\n')) {
        const QString mountPoint = mountPointField(line);
        if (!mountPoint.startsWith(QLatin1Char('/')) || !holds(mountPoint, absolutePath))
            continue;
        // The longest containing mount point is the deepest one; ">=" lets a later line with the
        // same point replace an earlier one.
        if (mountPoint.size() >= best.size())
            best = mountPoint;
    }
    return best == QLatin1String("/") ? QString() : best;
}

}  // namespace MountTable
