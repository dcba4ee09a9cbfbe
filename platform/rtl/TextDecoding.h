#pragma once
// Decoding of a text file's bytes for display: a byte-order mark selects
// UTF-8, UTF-16 little-endian or UTF-16 big-endian (the mark itself is not
// part of the text); without one the text is UTF-8. Nothing is dropped: a
// byte that is not part of valid UTF-8 is shown as its character in the
// Windows-1252 code page (so a legacy Western text reads as written), and an
// odd last byte of UTF-16 text as U+FFFD.

#include <QByteArrayView>
#include <QString>

QString DecodeTextFile(QByteArrayView bytes);
