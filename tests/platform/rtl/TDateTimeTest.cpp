/*
 * Tests the date and time helpers, where a TDateTime counts days from 1899-12-30 and its fraction
 * is the time of day. The tests cover round trips across the whole date range, millisecond
 * rounding that can carry into the next day, rejection of invalid parts with EConvertError,
 * conversion from Unix seconds to local time, and a replaceable source for Now.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/TDateTime.h"

#include <gtest/gtest.h>

TEST(TDateTime, DaysCountFromTheThirtiethOfDecember1899)
{
    struct Case {
        uint16_t y, m, d;
        double days;
    };
    // 1900-03-01 is 61: day 2 is 1900-01-01, plus 31 days of January and 28 of February, because
    // 1900 has no February 29.
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},     {1900, 1, 1, 2},      {1900, 3, 1, 61},
        {1970, 1, 1, 25569},  {2000, 1, 1, 36526},   {2000, 2, 29, 36585}, {2024, 3, 5, 45356},
        {1899, 12, 29, -1},   {1, 1, 1, -693593},    {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        // Whole days are exact in a double, so exact equality is used.
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days);
        uint16_t y, m, d;
        DecodeDate(c.days, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(TDateTime, TimeIsTheFractionOfADayRoundedToTheMillisecond)
{
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    const TDateTime t = EncodeDate(2023, 7, 14) + EncodeTime(23, 59, 59, 999);
    uint16_t y, mo, d, h, mi, s, ms;
    DecodeDateTime(t, y, mo, d, h, mi, s, ms);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s, ms}), std::vector<int>({2023, 7, 14, 23, 59, 59, 999}));
    // Half a millisecond before midnight rounds into the next day.
    DecodeDateTime(EncodeDate(2023, 12, 31) + (MSecsPerDay - 0.4) / MSecsPerDay, y, mo, d, h, mi, s, ms);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s, ms}), std::vector<int>({2024, 1, 1, 0, 0, 0, 0}));
    // Before day zero the whole part is the day and the fraction the time.
    DecodeDateTime(-1.25, y, mo, d, h, mi, s, ms);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s, ms}), std::vector<int>({1899, 12, 29, 6, 0, 0, 0}));
}

TEST(TDateTime, InvalidPartsRaiseConvertError)
{
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeDate(10000, 1, 1), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    // 2000 is a leap year because it is divisible by 400, while 1900, divisible by 100 but not by
    // 400, is not.
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(TDateTime, UnixTimeBecomesLocalTime)
{
    // The local wall clock of a moment, as the C library sees it.
    const time_t moment = 1700000000;
    struct tm local {};
    // localtime_r applies the process time zone, so the expected value follows whatever zone the
    // test runs in.
    localtime_r(&moment, &local);
    const TDateTime expected = EncodeDate(uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1), uint16_t(local.tm_mday)) +
                               EncodeTime(uint16_t(local.tm_hour), uint16_t(local.tm_min), uint16_t(local.tm_sec), 250);
    // 250000000 ns is the 250 ms added above; the tolerance allows for floating-point error.
    EXPECT_NEAR(UnixToDateTime(moment, 250000000), expected, 1e-9);
}

TEST(TDateTime, NowCanBeFixedAndReleased)
{
    SetNowSource([] { return EncodeDate(2030, 1, 2) + 0.5; });
    EXPECT_DOUBLE_EQ(Now(), EncodeDate(2030, 1, 2) + 0.5);
    // An empty function restores the real clock, which is later than 2024.
    SetNowSource({});
    EXPECT_GT(Now(), EncodeDate(2024, 1, 1));
}
