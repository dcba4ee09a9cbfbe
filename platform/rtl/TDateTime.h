#pragma once
// The date-time type of the run-time library: days since 30 December 1899
// as a double, the fraction being the time of day. Values are local time.

#include <cstdint>
#include <functional>

using TDateTime = double;

constexpr int32_t HoursPerDay = 24;
constexpr int32_t MinsPerDay = HoursPerDay * 60;
constexpr int32_t SecsPerDay = MinsPerDay * 60;
constexpr int32_t MSecsPerDay = SecsPerDay * 1000;

// Raise EConvertError "Invalid argument to date encode" / "... time encode"
// for a date outside 1..9999 or a time outside a day.
TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day);
TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec);
bool TryEncodeDate(uint16_t Year, uint16_t Month, uint16_t Day, TDateTime& Date);
bool TryEncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec, TDateTime& Time);

// The time of day is rounded to the millisecond. For a negative value the
// whole part is the day and the fraction's magnitude the time, as on the
// original platform.
void DecodeDate(TDateTime Date, uint16_t& Year, uint16_t& Month, uint16_t& Day);
void DecodeTime(TDateTime Time, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec);
void DecodeDateTime(TDateTime Value, uint16_t& Year, uint16_t& Month, uint16_t& Day, uint16_t& Hour,
                    uint16_t& Min, uint16_t& Sec, uint16_t& MSec);

bool IsLeapYear(uint16_t Year);

// A moment of the system clock (seconds and nanoseconds since 1970 UTC) as
// local date-time.
TDateTime UnixToDateTime(int64_t Seconds, int64_t Nanoseconds = 0);

// The current local date and time.
TDateTime Now();

// Makes Now() read Source instead of the system clock, so that tests can fix
// the moment; an empty function restores the system clock.
void SetNowSource(std::function<TDateTime()> Source);
