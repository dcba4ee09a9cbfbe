/*
 * Turns the value variant held by parameters and fields into text or into a 32-bit integer. Any
 * value other than NULL or an in-range integer is converted through its text form.
 */
#include "platform/db/DbValue.h"

#include "platform/rtl/StrUtils.h"

#include <limits>

QString DbValueToString(const TDbValue& Value)
{
    struct {
        QString operator()(std::monostate) const { return QString(); }
        QString operator()(int64_t v) const { return IntToStr(v); }
        // This uses 15 significant digits, so 0.1 prints as "0.1" rather than showing the binary
        // rounding error.
        QString operator()(double v) const { return QString::number(v, 'g', 15); }
        QString operator()(const QString& v) const { return v; }
        QString operator()(const QByteArray& v) const { return QString::fromUtf8(v); }
    } visitor;
    return std::visit(visitor, Value);
}

int32_t DbValueToInteger(const TDbValue& Value)
{
    if (std::holds_alternative<std::monostate>(Value))
        return 0;
    // A 64-bit value outside the 32-bit range is not truncated. For example, 3000000000 goes on to
    // StrToInt as the text "3000000000".
    if (const int64_t* v = std::get_if<int64_t>(&Value);
        v && *v >= std::numeric_limits<int32_t>::min() && *v <= std::numeric_limits<int32_t>::max())
        return int32_t(*v);
    return StrToInt(DbValueToString(Value));
}
