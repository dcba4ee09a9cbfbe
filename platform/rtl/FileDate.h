#pragma once
// The packed file date-time: a 32-bit value holding a local date and time at
// two-second resolution. Upper 16 bits: years since 1980 (7 bits), month
// (4 bits), day (5 bits); lower 16 bits: hours (5 bits), minutes (6 bits),
// seconds divided by two (5 bits).

#include "platform/rtl/TDateTime.h"

#include <cstdint>

// The seconds are truncated to an even number, milliseconds dropped. A date
// before 1980 or after 2107 cannot be packed and gives 0. From 2044 on the
// top bit is set, so the value reads as a negative integer.
int32_t DateTimeToFileDate(TDateTime DateTime);

// The date-time a packed value stands for. A value that holds no valid date
// or time (0 among them) gives 0, the day zero of TDateTime, so that a listing
// never fails on one entry's date.
TDateTime FileDateToDateTime(int32_t FileDate);
