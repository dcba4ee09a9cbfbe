/*
 * Packs and unpacks the date and time bit fields with shifts and masks.
 */
#include "platform/rtl/FileDate.h"

int32_t DateTimeToFileDate(TDateTime DateTime)
{
    uint16_t year, month, day, hour, min, sec, msec;
    DecodeDateTime(DateTime, year, month, day, hour, min, sec, msec);
    if (year < 1980 || year > 2107)
        return 0;
    // Example: 2024-03-15 13:45:31 gives the date (44<<9)|(3<<5)|15 = 22639 and the time
    // (13<<11)|(45<<5)|15 = 28079; the odd second is lost.
    uint32_t date = (uint32_t(year - 1980) << 9) | (uint32_t(month) << 5) | day;
    uint32_t time = (uint32_t(hour) << 11) | (uint32_t(min) << 5) | (sec / 2);
    return int32_t((date << 16) | time);
}

TDateTime FileDateToDateTime(int32_t FileDate)
{
    const uint32_t packed = uint32_t(FileDate);
    const uint32_t date = packed >> 16;
    const uint32_t time = packed & 0xFFFF;
    TDateTime d, t;
    // If TryEncodeDate or TryEncodeTime rejects any field, the whole value gives 0, never a
    // partial date.
    if (!TryEncodeDate(uint16_t((date >> 9) + 1980), uint16_t((date >> 5) & 15), uint16_t(date & 31), d) ||
        !TryEncodeTime(uint16_t(time >> 11), uint16_t((time >> 5) & 63), uint16_t((time & 31) * 2), 0, t))
        return 0;
    return d + t;
}
