/*
 * Checks that DateTimeToFileDate packs a date-time into 32 bits at two-second resolution, and that
 * FileDateToDateTime unpacks it to the even second at or below it. It also checks that values
 * holding no valid date unpack to 0.
 */
#include "platform/rtl/FileDate.h"

#include <gtest/gtest.h>

TEST(FileDate, PacksLocalDateAndTimeAtTwoSecondResolution)
{
    struct Case {
        uint16_t y, mo, d, h, mi, s, ms;
        int32_t packed;
    };
    // The years since 1980 take the top seven bits, followed by month, day, hour and minute, with
    // halved seconds in the low five bits.
    const auto pack = [](int y, int mo, int d, int h, int mi, int s) {
        return int32_t((uint32_t(y - 1980) << 25) | (uint32_t(mo) << 21) | (uint32_t(d) << 16) | (uint32_t(h) << 11) |
                       (uint32_t(mi) << 5) | uint32_t(s / 2));
    };
    // The year field ends at 1980+127=2107. From 2044 (64) the year sets bit 31, so the int32
    // turns negative. Years outside 1980..2107 pack to 0, and seconds round down to even, so 9
    // gives 8.
    const Case cases[] = {
        {1980, 1, 1, 0, 0, 0, 0, 0x00210000},
        {2024, 3, 5, 14, 7, 9, 0, pack(2024, 3, 5, 14, 7, 8)},
        {2024, 3, 5, 14, 7, 9, 999, pack(2024, 3, 5, 14, 7, 8)},
        {2023, 12, 31, 23, 59, 59, 0, pack(2023, 12, 31, 23, 59, 58)},
        {2043, 12, 31, 23, 59, 58, 0, 0x7F9FBF7D},
        {2044, 1, 1, 0, 0, 0, 0, int32_t(0x80210000u)}, // the top bit: negative
        {2107, 12, 31, 23, 59, 58, 0, int32_t(0xFF9FBF7Du)},
        {1979, 12, 31, 23, 59, 59, 0, 0},
        {2108, 1, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        EXPECT_EQ(DateTimeToFileDate(EncodeDate(c.y, c.mo, c.d) + EncodeTime(c.h, c.mi, c.s, c.ms)), c.packed);
    }
    EXPECT_LT(DateTimeToFileDate(EncodeDate(2050, 6, 1)), 0);
}

TEST(FileDate, UnpacksToTheEvenSecond)
{
    for (TDateTime t : {EncodeDate(1980, 1, 1), EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 8, 0),
                        EncodeDate(2044, 1, 1) + EncodeTime(0, 0, 2, 0), EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 58, 0)})
        EXPECT_DOUBLE_EQ(FileDateToDateTime(DateTimeToFileDate(t)), t);
    EXPECT_DOUBLE_EQ(FileDateToDateTime(DateTimeToFileDate(EncodeDate(2024, 3, 5) + EncodeTime(1, 2, 3, 500))),
                     EncodeDate(2024, 3, 5) + EncodeTime(1, 2, 2, 0));
}

// 0x0021F800 has month 1 and day 1 but hour 31, and 0x01A00000 has month 13 and day 0.
TEST(FileDate, ValuesWithoutAValidDateGiveDayZero)
{
    // 0 has day 0 and month 0; 0x00220000 has month 1, day 2 but an hour of 31.
    for (int32_t invalid : {0, -1, 0x0021F800, int32_t(0x01A00000)})
        EXPECT_EQ(FileDateToDateTime(invalid), 0.0) << std::hex << invalid;
}
