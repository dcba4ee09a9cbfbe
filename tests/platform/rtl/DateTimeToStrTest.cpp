/*
 * Checks that DateTimeToStr writes the locale's short date, a blank and its long time, and drops
 * the time when the value falls exactly on midnight. It also checks that TFormatSettings::Create
 * takes separators and formats from a QLocale, and that the call without settings reads the global
 * ones.
 */
#include "support/PrintQString.h"

#include "platform/rtl/DateTimeToStr.h"

#include <gtest/gtest.h>

TEST(DateTimeToStr, ShortDateBlankLongTimeAndNoTimeAtMidnight)
{
    struct Case {
        const char* locale;
        TDateTime value;
        const char16_t* text;
    };
    const TDateTime march5 = EncodeDate(2024, 3, 5);
    const TDateTime afternoon = EncodeTime(14, 7, 9, 0);
    // One millisecond past midnight still prints 00:00:00, because only a zero time part drops the
    // time. The value 0 prints as 30/12/1899.
    const Case cases[] = {
        {"en_US", march5 + afternoon, u"3/5/24 2:07:09 PM"},
        {"en_US", march5, u"3/5/24"},
        {"en_GB", march5 + afternoon, u"05/03/2024 14:07:09"},
        {"en_GB", march5, u"05/03/2024"},
        {"en_GB", march5 + EncodeTime(0, 0, 1, 0), u"05/03/2024 00:00:01"},
        {"en_GB", march5 + EncodeTime(0, 0, 0, 1), u"05/03/2024 00:00:00"},
        {"en_GB", 0, u"30/12/1899"},
        {"de_DE", march5 + afternoon, u"05.03.24 14:07:09"},
        {"de_DE", EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 0), u"31.12.99 23:59:59"},
        {"ja_JP", march5 + afternoon, u"2024/03/05 14時07分09秒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << c.value);
        const TFormatSettings settings = TFormatSettings::Create(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(DateTimeToStr(c.value, settings), QString::fromUtf16(c.text));
    }
}

TEST(DateTimeToStr, SettingsComeFromTheLocaleWithoutTheTimeZone)
{
    const TFormatSettings de = TFormatSettings::Create(QLocale(u"de_DE"_qs));
    EXPECT_EQ(de.DecimalSeparator, u",");
    EXPECT_EQ(de.ThousandSeparator, u".");
    // The long time format carries no time-zone field 't'.
    EXPECT_FALSE(de.LongTimeFormat.contains(u't'));
    EXPECT_TRUE(de.LongTimeFormat.contains(u"ss"));
    const TFormatSettings c = TFormatSettings::Create(QLocale::c());
    EXPECT_EQ(c.DecimalSeparator, u".");
    EXPECT_EQ(c.LongTimeFormat, u"HH:mm:ss");
}

TEST(DateTimeToStr, WithoutSettingsUsesTheGlobalOnes)
{
    TFormatSettings saved = FormatSettings();
    FormatSettings() = TFormatSettings::Create(QLocale(u"en_GB"_qs));
    // Half a day is 12:00:00. The global settings are put back afterwards for later tests.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2001, 2, 3) + 0.5), u"03/02/2001 12:00:00");
    FormatSettings() = saved;
}
