/*
 * Checks that FileNameFromBytes decodes valid UTF-8 and turns each byte outside a valid sequence
 * into a UTF-16 unit of its own. It checks that FileNameToBytes gives the original bytes back and
 * refuses text that no name can hold.
 */
#include "support/PrintQString.h"
#include "Utf16Units.h"

#include "platform/rtl/FileName.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct CodecCase {
    const char* label;
    QByteArray bytes;
    QString text;
};

} // namespace

TEST(FileName, DecodesValidUtf8AndEscapesEveryStrayByteLosslessly)
{
    // A stray byte b becomes the lone unit 0xDC00+b, so 0xE9 gives 0xDCE9. Overlong forms, encoded
    // surrogates and code points above U+10FFFF count as stray, byte by byte.
    const CodecCase cases[] = {
        {"ascii", "plain.txt", u"plain.txt"_qs},
        {"two-byte", "caf\xC3\xA9", u"café"_qs},
        {"three-byte", "\xE2\x82\xAC", u"€"_qs},
        {"four-byte", "\xF0\x9F\x98\x80", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"latin-1 byte", "caf\xE9", Utf16Units({u'c', u'a', u'f', 0xDCE9})},
        {"lone continuation", "\x80x", Utf16Units({0xDC80, u'x'})},
        {"ff fe", "\xFF\xFE", Utf16Units({0xDCFF, 0xDCFE})},
        {"truncated sequence", "a\xE2\x82", Utf16Units({u'a', 0xDCE2, 0xDC82})},
        {"overlong slash", "\xC0\xAF", Utf16Units({0xDCC0, 0xDCAF})},
        {"encoded surrogate", "\xED\xB2\x80", Utf16Units({0xDCED, 0xDCB2, 0xDC80})},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Utf16Units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})},
        {"valid after invalid", "\xFF\xC3\xA9", Utf16Units({0xDCFF, 0x00E9})},
        {"empty", "", QString()},
        {"mixed", "a\xF0\x9F\x98\x80" "b\xC3\xA9\xFF" "z.txt",
         Utf16Units({u'a', 0xD83D, 0xDE00, u'b', 0x00E9, 0xDCFF, u'z', u'.', u't', u'x', u't'})},
    };
    for (const CodecCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString decoded = FileNameFromBytes(c.bytes);
        EXPECT_EQ(decoded, c.text);
        EXPECT_EQ(decoded.size(), c.text.size());
        QByteArray encoded;
        ASSERT_TRUE(FileNameToBytes(decoded, encoded));
        EXPECT_EQ(encoded, c.bytes);
    }
}

TEST(FileName, EveryByteValueSurvivesTheRoundTrip)
{
    QByteArray all;
    // Byte 0 is left out, because the encoder refuses a NUL.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    QByteArray back;
    ASSERT_TRUE(FileNameToBytes(FileNameFromBytes(all), back));
    EXPECT_EQ(back, all);
}

TEST(FileName, RefusesTextThatNoNameCanCarry)
{
    QByteArray out = "unchanged";
    errno = 0;
    // An embedded NUL gives EINVAL, and a high surrogate without its pair gives EILSEQ.
    EXPECT_FALSE(FileNameToBytes(Utf16Units({u'a', 0, u'b'}), out));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(FileNameToBytes(Utf16Units({u'a', 0xD800}), out));
    EXPECT_EQ(errno, EILSEQ);
    // A lone 0xDC10, below the escape units used above, is refused as well. Each refusal leaves
    // out unchanged.
    EXPECT_FALSE(FileNameToBytes(Utf16Units({0xDC10}), out));
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_EQ(out, "unchanged");
}
