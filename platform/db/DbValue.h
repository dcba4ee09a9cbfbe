#pragma once
// A value of a parameter or of a field in a row: nothing (NULL), an
// integer, a real, a text or bytes.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

using TDbValue = std::variant<std::monostate, int64_t, double, QString, QByteArray>;

// NULL reads as the empty text, numbers as decimal text, bytes as UTF-8.
QString DbValueToString(const TDbValue& Value);
// NULL reads as 0; anything else must be an Integer, or a text StrToInt
// reads as one (EConvertError otherwise).
int32_t DbValueToInteger(const TDbValue& Value);
