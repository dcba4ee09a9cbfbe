#pragma once
// String helpers of the run-time library.

#include <QString>
#include <cstdint>

// Removes blanks and control characters (code units up to U+0020) at both ends.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

QString IntToStr(int64_t value);
// Decimal, with an optional sign, or hexadecimal after "$" or "0x"; blanks
// around the digits are not allowed. Raises EConvertError
// "'<s>' is not a valid integer value".
int32_t StrToInt(const QString& s);
int32_t StrToIntDef(const QString& s, int32_t fallback);
bool TryStrToInt(const QString& s, int32_t& value);

// Lower-/upper-cases the ASCII letters only, as the platform's LowerCase does.
QString LowerCase(const QString& s);
QString UpperCase(const QString& s);
// Case-insensitive compare of the ASCII letters: <0, 0, >0.
int CompareText(const QString& a, const QString& b);
bool SameText(const QString& a, const QString& b);
