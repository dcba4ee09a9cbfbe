#pragma once
// A QString from single UTF-16 code units, lone surrogates included.

#include <QString>
#include <initializer_list>

inline QString Utf16Units(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t c : units)
        s.append(QChar(c));
    return s;
}
