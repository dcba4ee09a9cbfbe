#pragma once
// Creating and rewriting database files so that a failure or a crash at any
// point leaves either the old file or the complete new one under the name,
// never a half-written file and never no file.

#include <QString>
#include <cstdint>
#include <functional>

// Points of a conversion at which it can be stopped (tests use them).
enum TDbConversionStage {
    dcsExported, // the new file is written beside the old one
    dcsVerified  // the new file is read back, checked and synced; next comes the rename
};

// Both hold the file's lock exclusively (DbFileLock.h) from their check to
// the rename, and write the new file under a temporary name of their own.

// Creates FileName, which must not exist, with no tables.
void CreateDbFile(const QString& FileName, const QString& Password, int32_t PageSize);

// Rewrites FileName (closed) with a new password and page size, rows intact.
// Checkpoint runs at each stage; what it raises ends the conversion and
// leaves the old file as it was.
void ConvertDbFile(const QString& FileName, const QString& Password, const QString& NewPassword,
                   int32_t NewPageSize, const std::function<void(TDbConversionStage)>& Checkpoint);
