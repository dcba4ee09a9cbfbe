#pragma once
// File steps that let a database file be replaced without ever leaving a
// half-written one under its name: the new file is written beside it under
// a temporary name, synced to disk, and then renamed into place. Names reach
// the system byte for byte; failures raise EDatabaseError with the reason.

#include <QByteArray>
#include <QString>

// The system's bytes for a file name.
QByteArray DbSystemFileName(const QString& FileName);
// Whether anything, a dangling link included, stands under the name.
bool DbFileEntryExists(const QString& FileName);
// The file a name stands for: the target of a link, else the name itself.
QString ResolveDbFileName(const QString& FileName);
// Creates an empty file beside FileName under a temporary name of its own
// ("<name>-new-" and six characters), for a new version of FileName; two
// runs never share one.
QString CreateDbTempFile(const QString& FileName);
// Removes a temporary file and its journal; what is already gone is fine.
void RemoveDbTempFile(const QString& Temp) noexcept;
// Removes every temporary file (and its journal) that interrupted earlier
// runs left beside FileName, known by the exact names they are given: other
// files beside it stay. Only while FileName's lock is held exclusively: then
// no other run is writing one.
void RemoveDbLeftovers(const QString& FileName);
// Flushes the file's contents to the disk.
void SyncDbFile(const QString& FileName);
// Gives Target's permission bits to Temp.
void CopyDbFileMode(const QString& Target, const QString& Temp);
// Renames Temp over Target and syncs the folder.
void ReplaceDbFile(const QString& Temp, const QString& Target);
// Renames Temp to Target, which must not exist, and syncs the folder.
void PublishDbFile(const QString& Temp, const QString& Target);
