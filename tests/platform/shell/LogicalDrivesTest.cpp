/*
 * Tests how mount-table lines become drive roots. DriveRootsFromMountInfo is fed made-up text in
 * the /proc/self/mountinfo layout, and GetLogicalDriveStrings is checked on the running system.
 * The last test joins the two: each live drive after "/" must appear in the parse of the real
 * mount table.
 */
#include "platform/shell/LogicalDrives.h"

#include "platform/rtl/FileName.h"
#include "platform/rtl/FileSystem.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds one record: id, parent id, device numbers, root, mount point, options, optional fields,
// the " - " separator, then type, source and super options. An empty optional field leaves two
// spaces before the separator.
QByteArray Line(const char* mountPoint, const char* type, const char* optional = "shared:1")
{
    return QByteArray("36 25 8:1 / ") + mountPoint + " rw,relatime " + optional + " - " + type + " /dev/sda1 rw\n";
}

TEST(LogicalDrivesTest, MountInfoGivesTheFileSystemsThatHoldFilesInItsOrder)
{
    QByteArray info;
    info += Line("/proc", "proc");
    info += Line("/", "ext4");
    info += Line("/sys", "sysfs");
    info += Line("/home", "btrfs");
    info += Line("/tmp", "tmpfs");
    info += Line("/dev/pts", "devpts");
    info += Line("/sys/fs/cgroup", "cgroup2");
    info += Line("/media/usb\\040stick", "vfat", "");
    info += Line("/var/lib/docker/overlay2/x/merged", "overlay");
    info += Line("/snap/core/1", "squashfs");
    info += Line("/run/user/1000/gvfs", "fuse.gvfsd-fuse");
    info += Line("/mnt/share", "nfs4", "master:3 propagate_from:2");
    info += Line("/home", "btrfs"); // mounted over: listed once
    info += Line("/mnt/back\\134slash", "ext4");
    info += Line("/mnt/\\377name", "xfs");
    info += "garbage line\n\n";
    info += "1 2 3:4 / /mnt/cut rw\n"; // no separator field
    // "/" and the proc, sysfs, tmpfs, devpts, cgroup2, overlay, squashfs and fuse.gvfsd-fuse
    // mounts are left out. The second /home is dropped, and the kept entries stay in input order.
    // The octal escapes \040, \134 and \377 decode to a space, a backslash and the raw byte 0xFF,
    // which goes through FileNameFromBytes. The two malformed lines are skipped.
    EXPECT_EQ(DriveRootsFromMountInfo(info),
              (QStringList{QStringLiteral("/home"), QStringLiteral("/media/usb stick"), QStringLiteral("/mnt/share"),
                           QStringLiteral("/mnt/back\\slash"), FileNameFromBytes("/mnt/\xff" "name")}));
}

TEST(LogicalDrivesTest, EmptyMountInfoGivesNothing)
{
    EXPECT_TRUE(DriveRootsFromMountInfo(QByteArray()).isEmpty());
}

TEST(LogicalDrivesTest, DrivesOfThisSystemStartWithTheRootAndAreReadyFolders)
{
    const QStringList drives = GetLogicalDriveStrings();
    ASSERT_FALSE(drives.isEmpty());
    // The parse never yields "/", yet the live list must start with it. GetLogicalDriveStrings
    // therefore adds the root itself.
    EXPECT_EQ(drives.first(), QStringLiteral("/"));
    EXPECT_EQ(drives.count(QStringLiteral("/")), 1);
    for (const QString& drive : drives) {
        EXPECT_EQ(drives.count(drive), 1) << drive.toStdString();
        EXPECT_TRUE(DirectoryExists(drive)) << drive.toStdString();
    }
    // The kernel's own file systems are never drives.
    for (const char* virtualMount : {"/proc", "/sys", "/dev/pts"})
        EXPECT_FALSE(drives.contains(QLatin1String(virtualMount))) << virtualMount;
    // Every drive after the root is one the mount table names.
    QFile mountInfo(QStringLiteral("/proc/self/mountinfo"));
    ASSERT_TRUE(mountInfo.open(QIODevice::ReadOnly));
    const QStringList mounted = DriveRootsFromMountInfo(mountInfo.readAll());
    // mid(1) skips the root, which the parse leaves out.
    for (const QString& drive : drives.mid(1))
        EXPECT_TRUE(mounted.contains(drive)) << drive.toStdString();
}

} // namespace
