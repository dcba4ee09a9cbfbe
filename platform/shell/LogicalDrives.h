#pragma once
// The drives of this system: the root "/" first, then the mount points of
// the mounted file systems that hold files (not the kernel's virtual ones),
// in the order the system lists its mounts.

#include <QByteArrayView>
#include <QStringList>

// The drive roots that are ready now (each an existing folder), each once.
QStringList GetLogicalDriveStrings();

// The mount points that /proc/self/mountinfo text names for file systems
// that hold files, in its order, each once and "/" left out; readiness is not
// checked. Virtual file systems are the kernel's interfaces (proc, sysfs,
// cgroup, devpts ...), memory-backed ones (tmpfs, ramfs), automounter
// placeholders (autofs), container layers (overlay), read-only package images
// (squashfs) and the desktop's helper mounts (fuse.gvfsd-fuse, fuse.portal).
QStringList DriveRootsFromMountInfo(QByteArrayView mountInfo);
