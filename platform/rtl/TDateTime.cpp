/*
 * Converts between calendar dates, times of day and TDateTime day counts, and reads the clock as a
 * TDateTime. Encoding checks its fields, turns the date into days since 1970 with daysFromCivil
 * and shifts that count by kUnixEpochDay. Decoding does the reverse: split separates the day from
 * the time in whole milliseconds, and civilFromDays rebuilds the date from the day. Now reads the
 * function set by SetNowSource, guarded by one mutex, and otherwise the real-time clock through
 * UnixToDateTime.
 */
#include "platform/rtl/TDateTime.h"

#include "platform/rtl/Exception.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace {

// Days between 30 December 1899 and 1 January 1970.
constexpr int64_t kUnixEpochDay = 25569;

// Row 0 is for common years and row 1 for leap years, picked by IsLeapYear's result taken as 0 or
// 1.
const uint16_t kDaysInMonth[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count as months 11 and 12 of the year before, so a leap day always
    // falls at the end of a year.
    y -= m <= 2;
    // Rounds down for negative years as well, so each era is one 400-year cycle.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the year counted from 1 March: for March, (153*0+2)/5 + d - 1 = d - 1; for January,
    // (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 Gregorian years, and 719468 moves the count from 1 March
    // of year 0 to 1 January 1970.
    return era * 146097 + int64_t(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    // Inverse of daysFromCivil: the same shift to 1 March of year 0 and the same 400-year eras.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days in the era out before dividing by 365, so the last day of a leap year
    // stays in that year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Turns the count from March back into calendar months, with January and February moved into
    // the next year at the following line.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// The day (whole part) and the time of day in milliseconds, a time that
// rounds up to a full day moving on to the next calendar day.
void split(TDateTime value, int64_t& day, int64_t& msec)
{
    double whole = std::trunc(value);
    day = int64_t(whole);
    // Example: -1.25 gives day -1 and msec 21600000, which is 06:00. A value just under a whole
    // day rounds to 86400000 and so moves on to the next day.
    msec = std::llround(std::fabs(value - whole) * MSecsPerDay);
    if (msec >= MSecsPerDay) {
        msec -= MSecsPerDay;
        day += 1;
    }
}

// Guards nowSource. Now calls the source while holding this lock, so a source must not call Now or
// SetNowSource.
std::mutex nowMutex;
std::function<TDateTime()> nowSource;

} // namespace

bool IsLeapYear(uint16_t Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

bool TryEncodeDate(uint16_t Year, uint16_t Month, uint16_t Day, TDateTime& Date)
{
    // Month is checked before it is used to index kDaysInMonth, so the table is never read out of
    // range.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > kDaysInMonth[IsLeapYear(Year)][Month - 1])
        return false;
    // Example: 1 January 1970 gives 0 from daysFromCivil, plus 25569.
    Date = double(daysFromCivil(Year, Month, Day) + kUnixEpochDay);
    return true;
}

bool TryEncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec, TDateTime& Time)
{
    if (Hour >= 24 || Min >= 60 || Sec >= 60 || MSec >= 1000)
        return false;
    // Example: 12:00:00.000 is 43200000 ms, which is 0.5 of a day.
    Time = double(((int64_t(Hour) * 60 + Min) * 60 + Sec) * 1000 + MSec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day)
{
    TDateTime result;
    if (!TryEncodeDate(Year, Month, Day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec)
{
    TDateTime result;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

void DecodeDateTime(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day, uint16_t& Hour,
                    uint16_t& Min, uint16_t& Sec, uint16_t& MSec)
{
    int64_t day, msec;
    split(Value, day, msec);
    int64_t y;
    unsigned m, d;
    civilFromDays(day - kUnixEpochDay, y, m, d);
    Year = uint16_t(y);
    Month = uint16_t(m);
    Day = uint16_t(d);
    Hour = uint16_t(msec / 3600000);
    Min = uint16_t(msec / 60000 % 60);
    Sec = uint16_t(msec / 1000 % 60);
    MSec = uint16_t(msec % 1000);
}

void DecodeDate(TDateTime Date, uint16_t& Year, uint16_t& Month, uint16_t& Day)
{
    uint16_t h, n, s, ms;
    DecodeDateTime(Date, Year, Month, Day, h, n, s, ms);
}

void DecodeTime(TDateTime Time, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec)
{
    uint16_t y, m, d;
    DecodeDateTime(Time, y, m, d, Hour, Min, Sec, MSec);
}

TDateTime UnixToDateTime(int64_t Seconds, int64_t Nanoseconds)
{
    time_t t = time_t(Seconds);
    struct tm local {};
    // Returns 0 when the seconds cannot be turned into local time.
    if (!localtime_r(&t, &local))
        return 0;
    TDateTime date, time;
    // A local year outside 1..9999 also gives 0.
    if (!TryEncodeDate(uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1), uint16_t(local.tm_mday), date))
        return 0;
    // A leap second (tm_sec 60) counts as the last second of its minute.
    TryEncodeTime(uint16_t(local.tm_hour), uint16_t(local.tm_min), uint16_t(std::min(local.tm_sec, 59)), 0, time);
    time += double(Nanoseconds) / 1e9 / SecsPerDay;
    // For a day before the epoch the time is subtracted, as split expects. Day -1 with time 0.25
    // gives -1.25, which decodes as day -1 at 06:00.
    return date >= 0 ? date + time : date - time;
}

TDateTime Now()
{
    {
        std::lock_guard lock(nowMutex);
        if (nowSource)
            return nowSource();
    }
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return UnixToDateTime(ts.tv_sec, ts.tv_nsec);
}

void SetNowSource(std::function<TDateTime()> Source)
{
    std::lock_guard lock(nowMutex);
    nowSource = std::move(Source);
}
