/*
 * Checks the string helpers against fixed inputs: trimming at both ends, the left end and the
 * right end; integer parsing and its error message; and case changes and comparisons that affect
 * only ASCII letters.
 */
#include "support/PrintQString.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/StrUtils.h"

#include <gtest/gtest.h>

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds)
{
    struct Case { QString in, both, left, right; };
    // Control characters such as tab and 0x01 are trimmed like spaces, but U+00A0 is left in
    // place.
    const Case cases[] = {
        {u"  name  "_qs, u"name"_qs, u"name  "_qs, u"  name"_qs},
        {u"\t\r\nname\x01"_qs, u"name"_qs, u"name\x01"_qs, u"\t\r\nname"_qs},
        {u"a b"_qs, u"a b"_qs, u"a b"_qs, u"a b"_qs},
        {u" \t "_qs, u""_qs, u""_qs, u""_qs},
        {u""_qs, u""_qs, u""_qs, u""_qs},
        {u"\u00a0x\u00a0"_qs, u"\u00a0x\u00a0"_qs, u"\u00a0x\u00a0"_qs, u"\u00a0x\u00a0"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.in), c.both) << c.in.toStdString();
        EXPECT_EQ(TrimLeft(c.in), c.left) << c.in.toStdString();
        EXPECT_EQ(TrimRight(c.in), c.right) << c.in.toStdString();
    }
}

TEST(StrToInt, AcceptsDecimalAndHexadecimalAndRejectsTheRest)
{
    EXPECT_EQ(StrToInt(u"42"_qs), 42);
    EXPECT_EQ(StrToInt(u"-7"_qs), -7);
    // Both the $ prefix and the 0x prefix mark hexadecimal.
    EXPECT_EQ(StrToInt(u"$1F"_qs), 31);
    EXPECT_EQ(StrToInt(u"0x10"_qs), 16);
    EXPECT_EQ(StrToInt(u"2147483647"_qs), 2147483647);
    // Surrounding blanks, trailing letters, values past 2147483647, and bare signs or prefixes are
    // all rejected.
    for (const char16_t* bad : {u"", u" 1", u"1 ", u"12a", u"2147483648", u"-", u"$"}) {
        try {
            StrToInt(QString::fromUtf16(bad));
            ADD_FAILURE() << "no error for " << QString::fromUtf16(bad).toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf16(bad)));
        }
    }
    // StrToIntDef returns the default instead of raising.
    EXPECT_EQ(StrToIntDef(u"x"_qs, -1), -1);
}

TEST(CaseHelpers, OnlyAsciiLettersChangeCase)
{
    // U+00C4 and U+00E4 keep their case.
    EXPECT_EQ(LowerCase(u"AbC\u00c4"_qs), u"abc\u00c4"_qs);
    EXPECT_EQ(UpperCase(u"abc\u00e4"_qs), u"ABC\u00e4"_qs);
    EXPECT_EQ(CompareText(u"abc"_qs, u"ABC"_qs), 0);
    // A prefix sorts before the longer string.
    EXPECT_LT(CompareText(u"ab"_qs, u"abc"_qs), 0);
    EXPECT_GT(CompareText(u"b"_qs, u"A"_qs), 0);
    EXPECT_TRUE(SameText(u"File.TXT"_qs, u"file.txt"_qs));
}
