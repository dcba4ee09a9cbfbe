#pragma once
// The default text of a date-time: the short date, a blank and the long
// time; the time is left out when it is exactly midnight.

#include "platform/rtl/TDateTime.h"
#include "platform/rtl/TFormatSettings.h"

#include <QString>

QString DateTimeToStr(TDateTime DateTime);
QString DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings);
