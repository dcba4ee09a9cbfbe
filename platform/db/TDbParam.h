#pragma once
// A named parameter of a query. Its value is always bound to the
// statement, never written into its text.

#include "platform/db/DbValue.h"
#include "platform/rtl/TObject.h"

class TDbParam : public TObject {
public:
    explicit TDbParam(const QString& Name) : FName(Name) {}

    QString ClassName() const override { return QStringLiteral("TDbParam"); }

    const QString& Name() const { return FName; }
    // False until a value is set.
    bool Assigned() const { return !std::holds_alternative<std::monostate>(FValue); }
    const TDbValue& Value() const { return FValue; }

    QString AsString() const { return DbValueToString(FValue); }
    void SetAsString(const QString& Value) { FValue = Value; }
    QString AsWideString() const { return AsString(); }
    void SetAsWideString(const QString& Value) { SetAsString(Value); }
    int32_t AsInteger() const { return DbValueToInteger(FValue); }
    void SetAsInteger(int32_t Value) { FValue = int64_t(Value); }

private:
    QString FName;
    TDbValue FValue;
};
