#pragma once
// A column of an open query's result, holding the current row's value.

#include "platform/db/DbValue.h"
#include "platform/rtl/TObject.h"

class TDbField : public TObject {
public:
    explicit TDbField(const QString& FieldName) : FFieldName(FieldName) {}

    QString ClassName() const override { return QStringLiteral("TDbField"); }

    const QString& FieldName() const { return FFieldName; }
    bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }
    QString AsString() const { return DbValueToString(FValue); }
    QString AsWideString() const { return AsString(); }
    // Raises EConvertError for a value that is not an Integer.
    int32_t AsInteger() const { return DbValueToInteger(FValue); }

private:
    friend class TDbQuery;
    QString FFieldName;
    TDbValue FValue;
};
