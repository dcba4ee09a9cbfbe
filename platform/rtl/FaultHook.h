#pragma once
// A test hook that makes chosen file operations fail as the system would,
// for faults no test can bring about for real (a full disk, a failing
// medium, a folder root may still search). Unset, it costs one test per
// operation.

#include <QString>
#include <functional>

enum class TFaultPoint {
    FileRead,   // reading a file's bytes; Path is the file
    FileWrite,  // writing a file's bytes; Path is the file as the caller named it
    FileFlush,  // putting a file's bytes on the disk; Path is the file as the
                // caller named it
    FolderRead, // listing a folder's entries; Path is the folder
    OpenBeneath, // the one-call opening of a path beneath a folder (a
                 // system without it); Path is the folder
    RenameFlags, // a rename that keeps a free name free or swaps two names
                 // (a file system without them); Path is the target
    HardLink,    // a second name for a file (a file system without them);
                 // Path is the target
    FindHoles,   // asking a file where its holes lie (a file system that
                 // does not tell); Path is the file
    ModeChange,  // giving a written file its permission bits (a file system
                 // that keeps none, such as FAT); Path is the file as the
                 // caller named it
    FileSystemSync, // putting a file system's written data on the disk
                    // before a move removes its source; Path is the target
};

// The hook returns the system error number to fail with, or 0 to let the
// operation run. It may be set while another thread is in the file
// operations; a call under way keeps the hook it began with.
using TFaultHook = std::function<int(TFaultPoint Point, const QString& Path)>;
void SetFaultHook(TFaultHook Hook);

// The error number the hook asks for at this point (0 when none or unset).
int InjectedFault(TFaultPoint Point, const QString& Path);
// The same for the file or folder open as Fd, named by the path the system
// knows for it.
int InjectedFault(TFaultPoint Point, int Fd);
