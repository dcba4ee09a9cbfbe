#pragma once
// Sparse files for the tests of copies: content at chosen offsets, holes
// everywhere else, and a comparison that reads only where either file
// holds content, so that files of many gigabytes of holes are compared in
// a moment.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Content and the offset it lies at.
using TSparsePieces = QList<QPair<qint64, QByteArray>>;

// Makes (or empties and remakes) Path as a file of Size bytes holding
// Pieces at their offsets and holes elsewhere. False when the file system
// refuses (a length it cannot hold).
bool MakeSparse(const QString& Path, qint64 Size, const TSparsePieces& Pieces);

// The stretches [start, end) of a file that hold content, as the file
// system tells them (the whole file where it does not tell); empty when
// the file cannot be read.
QList<QPair<qint64, qint64>> ContentStretches(const QString& Path);

// Whether two files have the same length and read back the same bytes:
// compared over every stretch where either of them holds content; the rest
// is holes in both, read as zeros.
bool SameBytes(const QString& A, const QString& B);

// The room a file takes on the disk, in bytes (-1 when it cannot be read).
qint64 RoomOnDisk(const QString& Path);
