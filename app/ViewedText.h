#pragma once
// What the viewer shows of a file: the whole file up to kViewedBytes; of a
// larger one only the first part, cut between whole characters and at a
// line break near the end of the part, and a last line that says how much
// is left out, so that a file of any size opens at once in bounded memory.
// Bytes that are not text are shown as such: a control byte (but tab and
// line breaks) as its control picture (U+2400 to U+241F, U+2421 for 127),
// and in a binary file (a zero byte among the bytes read, no UTF-16
// byte-order mark) every byte outside ASCII as the replacement character. A
// line longer than kViewedLineLength characters goes on in the next line, so
// that no single line has to be laid out at once.

#include <QString>
#include <cstdint>

// The whole of a file is read and decoded before the viewer paints: this
// much keeps that within a second on a busy machine.
constexpr int64_t kViewedBytes = int64_t(16) << 20;
constexpr qsizetype kViewedLineLength = 1024;

// The text shown of the file, Bound standing for kViewedBytes; raises the
// file stream's error when the file cannot be opened or read.
QString ViewedText(const QString& FileName, int64_t Bound = kViewedBytes);
