/*
 * Decodes a date-time into its parts and renders them through the settings' locale and formats;
 * the one-argument form uses FormatSettings().
 */
#include "platform/rtl/DateTimeToStr.h"

#include <QDate>
#include <QTime>

QString DateTimeToStr(TDateTime DateTime) { return DateTimeToStr(DateTime, FormatSettings()); }

QString DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings)
{
    uint16_t year, month, day, hour, min, sec, msec;
    DecodeDateTime(DateTime, year, month, day, hour, min, sec, msec);
    QString text = Settings.Locale.toString(QDate(year, month, day), Settings.ShortDateFormat);
    // Any nonzero part adds the time, so one millisecond past midnight still shows it.
    if (hour != 0 || min != 0 || sec != 0 || msec != 0)
        text += u' ' + Settings.Locale.toString(QTime(hour, min, sec, msec), Settings.LongTimeFormat);
    return text;
}
