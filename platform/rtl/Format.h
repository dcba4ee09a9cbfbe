#pragma once
// Format for the texts of this program: "%s" takes a string, "%d" an
// integer, "%%" is a percent sign. Arguments are taken in order.

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <variant>

class FormatArg {
public:
    FormatArg(const QString& s) : FValue(s) {}
    FormatArg(const char16_t* s) : FValue(QString::fromUtf16(s)) {}
    FormatArg(const char* s) : FValue(QString::fromUtf8(s)) {}
    FormatArg(int v) : FValue(int64_t(v)) {}
    FormatArg(long v) : FValue(int64_t(v)) {}
    FormatArg(long long v) : FValue(int64_t(v)) {}
    FormatArg(unsigned v) : FValue(int64_t(v)) {}

    bool IsString() const { return std::holds_alternative<QString>(FValue); }
    const QString& AsString() const { return std::get<QString>(FValue); }
    int64_t AsInteger() const { return std::get<int64_t>(FValue); }

private:
    std::variant<QString, int64_t> FValue;
};

// Raises EConvertError for a specifier that does not match its argument,
// a missing argument or an unknown specifier, as the original platform does.
QString Format(const QString& fmt, std::initializer_list<FormatArg> args);
