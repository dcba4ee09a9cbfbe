#pragma once
// What the viewer shows of a file. Only its first part is read, so a file
// of any size opens at once and holds little memory; a last line says how
// much is left out. Bytes that are not text are shown as such: a control
// byte (but tab and line breaks) as its control picture (U+2400 to U+241F,
// U+2421 for 127), and in a binary file (a zero byte among the bytes read,
// no UTF-16 byte-order mark) every byte outside ASCII as the replacement
// character. A line longer than kViewedLineLength characters goes on in the
// next line, so that no single line has to be laid out at once.

#include <QString>
#include <cstdint>

constexpr int64_t kViewedBytes = 1 << 20;
constexpr qsizetype kViewedLineLength = 1024;

// The text of the file's first part; raises the file stream's error when
// the file cannot be opened or read.
QString ViewedText(const QString& FileName);
