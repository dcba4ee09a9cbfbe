/*
 * Tests FormatFloat with pictures made of #, 0, a decimal separator and grouping commas, under
 * given settings or the global ones. Settings builds TFormatSettings with only the two separators
 * set. Check formats each case and compares the text, tracing the picture and the value on
 * failure.
 */
#include "support/PrintQString.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatFloat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TFormatSettings Settings(const char16_t* decimal, const char16_t* thousands)
{
    TFormatSettings s;
    s.DecimalSeparator = QString::fromUtf16(decimal);
    s.ThousandSeparator = QString::fromUtf16(thousands);
    return s;
}

struct Case {
    long double value;
    const char16_t* text;
};

void Check(const char16_t* picture, const TFormatSettings& settings, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromUtf16(picture).toStdString() << " " << double(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf16(picture), c.value, settings), QString::fromUtf16(c.text));
    }
}

} // namespace

TEST(FormatFloat, SizePictureShowsAtMostTwoDecimals)
{
    const TFormatSettings dot = Settings(u".", u",");
    // Values round half away from zero at two places, and trailing zeros go. 1000000/1024 is
    // 976.5625, which gives 976.56. 9.995 carries to 10. -0.001 rounds to "0" without a sign.
    Check(u"###0.##", dot,
          {
              {0, u"0"},
              {1023, u"1023"},
              {1024, u"1024"},
              {1025 / 1024.0L, u"1"},
              {1536 / 1024.0L, u"1.5"},
              {1000000 / 1024.0L, u"976.56"},
              {1048575 / 1024.0L, u"1024"},
              {123456789 / 1048576.0L, u"117.74"},
              {0.005L, u"0.01"},
              {0.004L, u"0"},
              {1.005, u"1.01"}, // the decimal literal rounds up, whatever its binary form
              {2.675, u"2.68"},
              {9.995L, u"10"},
              {99999.999L, u"100000"},
              {12345678.5L, u"12345678.5"},
              {-1.25L, u"-1.25"},
              {-0.001L, u"0"},
              {1e-20L, u"0"},
          });
    // The decimal separator comes from the settings, not from the picture.
    Check(u"###0.##", Settings(u",", u"."), {{976.5625L, u"976,56"}, {1024, u"1024"}});
}

TEST(FormatFloat, GroupedPictureSeparatesThousands)
{
    // Commas in the picture mean groups of three. 1234567.5 rounds up to 1,234,568. 2^53+1 is
    // expected exactly, with no loss to double precision.
    Check(u"##,###,###,###,##0", Settings(u".", u","),
          {
              {0, u"0"},
              {999, u"999"},
              {1000, u"1,000"},
              {123456, u"123,456"},
              {1234567, u"1,234,567"},
              {1234567.5L, u"1,234,568"},
              {-1234567, u"-1,234,567"},
              {9223372036854775807.0L, u"9,223,372,036,854,775,807"},
              {9007199254740993.0L, u"9,007,199,254,740,993"},
          });
    Check(u"##,###,###,###,##0", Settings(u",", u"."), {{1234567, u"1.234.567"}});
    // The thousands separator can be any string, here a narrow no-break space.
    Check(u"##,###,###,###,##0", Settings(u",", u"\u202F"), {{1234567, u"1\u202F234\u202F567"}});
}

TEST(FormatFloat, ZeroPlaceholdersForceDigits)
{
    // 0 forces a digit: 1.5 gives 001.50. Extra integer digits still show: 1234.567 gives 1234.57.
    Check(u"000.00", Settings(u".", u","), {{1.5L, u"001.50"}, {1234.567L, u"1234.57"}, {0, u"000.00"}});
    // With # before the point, no leading zero is forced, so 0.5 gives ".5".
    Check(u"#.0#", Settings(u".", u","), {{0.5L, u".5"}, {2, u"2.0"}, {2.25L, u"2.25"}});
}

TEST(FormatFloat, SpecialValuesAndUnsupportedPictures)
{
    const TFormatSettings dot = Settings(u".", u",");
    EXPECT_EQ(FormatFloat(u"0"_qs, std::numeric_limits<double>::quiet_NaN(), dot), u"NAN");
    EXPECT_EQ(FormatFloat(u"0"_qs, -std::numeric_limits<double>::infinity(), dot), u"-INF");
    // Literal text, sections and a second decimal point all throw EConvertError.
    EXPECT_THROW(FormatFloat(u"0.00 KB"_qs, 1, dot), EConvertError);
    EXPECT_THROW(FormatFloat(u"0;-0"_qs, 1, dot), EConvertError);
    EXPECT_THROW(FormatFloat(u"0.0.0"_qs, 1, dot), EConvertError);
}

TEST(FormatFloat, WithoutSettingsUsesTheGlobalOnes)
{
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u"|"_qs;
    FormatSettings().ThousandSeparator = u"_"_qs;
    EXPECT_EQ(FormatFloat(u"#,##0.##"_qs, 12345.5L), u"12_345|5");
    // Puts back the global settings for later tests.
    FormatSettings() = saved;
}
