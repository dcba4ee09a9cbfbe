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
// The characters DecodeTextFile(Bytes) gives for the bytes from From up to
// To, each of them 0, the size of Bytes or a cut TextCut gives in Bytes: so
// a text is decoded a part at a time as it is whole.
QString DecodeTextFilePart(QByteArrayView bytes, qsizetype From, qsizetype To);

// How many bytes beyond a cut TextCut needs to see: enough to tell whether a
// character goes on past it.
constexpr qsizetype kTextCutLookAhead = 3;

// Where to cut a text file's first part so that DecodeTextFile reads
// the bytes before the cut as it reads them in the whole file: the most
// bytes, at most Limit, that end between two whole characters (a valid UTF-8
// sequence or a byte outside one, a UTF-16 code unit or surrogate pair),
// never inside the byte-order mark; and just after the last line break (a
// carriage return or a line feed) within the Near bytes before that, when
// there is one. Bytes holds the file's first bytes, kTextCutLookAhead beyond
// Limit when the file has them; when it holds no more than Limit, the cut is
// at its end.
qsizetype TextCut(QByteArrayView bytes, qsizetype Limit, qsizetype Near);
