#pragma once
// Strict UTF-8: overlong forms, encoded surrogates and code points above
// U+10FFFF are not valid. The decoder hands each byte that is not part of a
// valid sequence to the caller's rule, so nothing is ever dropped.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The length of the valid sequence at the start of Bytes; 0 when the bytes
// there form none.
int Utf8SequenceLength(QByteArrayView bytes);
QString DecodeUtf8(QByteArrayView bytes, char16_t (*invalidByte)(unsigned char byte));
void AppendUtf8(QByteArray& out, char32_t codePoint);
