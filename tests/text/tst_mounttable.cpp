/*
 * Tests MountTable::mountPointOf, which takes mountinfo-style text and a path and returns the
 * mount point of the deepest mount containing that path. It returns an empty string when only the
 * root mount contains the path.
 */
#include "text/MountTable.h"

#include <QTest>

namespace {

// Each line follows the kernel's mountinfo layout, with the mount point as the fifth field. Blanks
// in it are written as the octal escape \040. Two mounts share /opt/apps to check stacked mounts.
const QByteArray kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
    "31 22 8:17 / /media/My\\040Disk rw - vfat /dev/sdb1 rw\n"
    "32 30 0:44 / /home/ann/mnt rw - tmpfs tmpfs rw\n"
    "33 22 0:45 / /opt/apps rw - tmpfs tmpfs rw\n"
    "34 22 0:46 / /opt/apps rw - ext4 /dev/sdc1 rw\n";

}  // namespace

class TestMountTable : public QObject {
    Q_OBJECT
private slots:
    void findsTheHoldingMount_data();
    void findsTheHoldingMount();
};

void TestMountTable::findsTheHoldingMount_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mountPoint");

    // The root mount "/" holds every path, but it yields an empty result instead of "/".
    QTest::newRow("a file on the root file system gives nothing")
        << kMountInfo << "/usr/bin/vornadel" << "";
    QTest::newRow("a file on a mounted file system gives its mount point")
        << kMountInfo << "/home/ann/bin/vornadel" << "/home";
    QTest::newRow("the deepest mount holding the path wins")
        << kMountInfo << "/home/ann/mnt/vornadel" << "/home/ann/mnt";
    QTest::newRow("the mount point itself belongs to its mount")
        << kMountInfo << "/home" << "/home";
    // Matching goes by whole path components, so /home does not hold /homework.
    QTest::newRow("a name that merely starts like a mount point is not under it")
        << kMountInfo << "/homework/vornadel" << "";
    QTest::newRow("escaped blanks in mount points are decoded")
        << kMountInfo << "/media/My Disk/vornadel" << "/media/My Disk";
    QTest::newRow("a mount stacked on another still gives the point")
        << kMountInfo << "/opt/apps/vornadel" << "/opt/apps";
    QTest::newRow("an empty table gives nothing") << QByteArray() << "/home/x" << "";
    QTest::newRow("malformed lines are skipped")
        << QByteArray("garbage\n1 2\n30 22 8:2 / /data rw - ext4 x rw") << "/data/a" << "/data";
}

void TestMountTable::findsTheHoldingMount()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, path);
    QFETCH(QString, mountPoint);
    QCOMPARE(MountTable::mountPointOf(table, path), mountPoint);
}

QTEST_GUILESS_MAIN(TestMountTable)
#include "tst_mounttable.moc"
