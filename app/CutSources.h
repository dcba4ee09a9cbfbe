#pragma once
// The sources of a Cut whose copies are complete, waiting to be removed. A
// source goes only once its copy is on the disk: a copy is not flushed as
// it is written, and a power cut soon after the source went could leave
// neither. Putting a file system's writes on the disk costs about as much
// for one small file as for many, and forces every other program's pending
// writes out as well, so the sources wait in groups and one sync of each
// target's file system serves a whole group.

#include "platform/rtl/FileIdentity.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TCutSources {
public:
    // Log hears each line for the log.
    explicit TCutSources(std::function<void(const QString&)> Log) : FLog(std::move(Log)) {}

    // A source whose copy Target is complete: a file or a link that was
    // Copied as its one identity, or a folder (Folder) of which Copied
    // holds what its copy copied.
    void Add(const QString& Source, const QString& Target, bool Folder, TFileIdentities Copied);
    // Whether the copies waiting hold so many bytes that their sources go
    // now: a move within one file system needs room for both until then,
    // and a sync that much data waits for costs little beside its copy.
    bool Full() const;
    // Puts the waiting copies on the disk, then removes their sources, in
    // the order they came. A source whose copy could not be put on the
    // disk stays, as does anything that changed since it was copied, each
    // with its log line. Stopped, asked before each source and between the
    // entries of a folder, ends the removal: what it did not reach stays.
    // A failure to remove raises, once every other source was dealt with,
    // the first error.
    void Remove(const std::function<bool()>& Stopped);

private:
    struct TWaiting {
        QString Source;
        QString Target;
        bool Folder;
        TFileIdentities Copied;
    };
    std::function<void(const QString&)> FLog;
    std::vector<TWaiting> FWaiting;
    int64_t FBytes = 0;
};
