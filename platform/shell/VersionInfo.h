#pragma once
// The version block of an executable. The build places it in the section
// ".tessaral_version" of the executable's ELF file: texts in UTF-8, each
// ending in a NUL, taken in pairs of a key and its value ("ProductName",
// "Tessaral", "ProductVersion", "1.0.0.0"). It is read from the file on disk;
// the file is never run or loaded.

#include <QString>

// The name of the section that holds the version block.
inline constexpr char VersionBlockSection[] = ".tessaral_version";

// The ProductVersion of the file's version block without blanks and control
// characters at its ends; empty for a file without one (not an ELF file, no
// block, no such key, unreadable or missing).
QString GetProductVersion(const QString& FileName);
