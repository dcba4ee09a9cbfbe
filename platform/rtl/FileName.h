#pragma once
// Lossless conversion of file names between the system's bytes and QString.
// Names are UTF-8 where they are valid; each byte that is not part of a valid
// UTF-8 sequence becomes the lone surrogate U+DC00 + byte (U+DC80..U+DCFF),
// and converts back to that same byte. So every name the system lists can be
// handed back to it unchanged, whatever bytes it holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

QString FileNameFromBytes(QByteArrayView bytes);

// False, with errno set, for a text no system name can carry: EINVAL for a
// NUL character, EILSEQ for a lone surrogate outside U+DC80..U+DCFF. A path
// that cannot be converted must never be truncated or altered into another.
bool FileNameToBytes(const QString& name, QByteArray& bytes);
