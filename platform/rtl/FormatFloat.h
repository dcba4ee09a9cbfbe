#pragma once
// A number as text by a picture of digit placeholders: "0" is a digit always
// shown, "#" a digit shown when needed, "." marks the decimal separator and
// a "," anywhere before it groups the integer digits by three. The value is
// rounded half away from zero at the last placeholder after the "."; integral
// values are exact, others are taken to fifteen significant digits. Examples:
// "###0.##" with 1.5 gives "1.5", "##,###,###,###,##0" with 1234567 gives
// "1,234,567" (separators from the settings). Raises EConvertError for a
// picture holding anything else.

#include "platform/rtl/TFormatSettings.h"

#include <QString>

QString FormatFloat(const QString& Format, long double Value);
QString FormatFloat(const QString& Format, long double Value, const TFormatSettings& Settings);
