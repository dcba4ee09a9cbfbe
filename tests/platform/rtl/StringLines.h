#pragma once
// The lines of a string list, for comparing in one expectation.

#include "platform/rtl/TStrings.h"

#include <QStringList>

inline QStringList Lines(const TStrings& s)
{
    QStringList out;
    for (int32_t i = 0; i < s.Count(); ++i)
        out << s.Strings(i);
    return out;
}
