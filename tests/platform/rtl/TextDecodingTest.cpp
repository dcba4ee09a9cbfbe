#include "platform/rtl/TextDecoding.h"

#include <QByteArray>
#include <algorithm>
#include <string>
#include <gtest/gtest.h>

// Each row holds the file's first bytes (kTextCutLookAhead beyond the limit
// at most, as a reader gives them) and where the cut must fall.
TEST(TextCut, CutsBetweenWholeCharactersOfTheFilesEncodingAtANearLineBreak)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        qsizetype limit;
        qsizetype near;
        qsizetype cut;
    };
    const auto b = [](const char* s, qsizetype n) { return QByteArray(s, n); };
    const Case cases[] = {
        {"a file within the limit is whole", "abc\ndef", 7, 64, 7},
        {"utf-8: after the last line break", "ab\ncd\nefgh", 8, 64, 6},
        {"utf-8: a carriage return alone ends a line", "ab\rcdefg", 5, 64, 3},
        {"utf-8: a line break too far back is not used", "ab\ncdefghij", 8, 4, 8},
        {"utf-8: not inside a two-byte character", "x\xC3\xA9yz", 2, 64, 1},
        {"utf-8: not inside a four-byte character", "x\xF0\x9F\x98\x80yz", 4, 64, 1},
        {"utf-8: a four-byte character ending at the limit stays", "x\xF0\x9F\x98\x80yz", 5, 64, 5},
        {"utf-8: a character the file's last byte ends", "abcd\xC3\xA9", 5, 64, 4},
        {"utf-8: a stray lead byte is a character of its own", "x\xC3yz\xE9w", 2, 64, 2},
        {"utf-8: so is a Windows-1252 byte", "ab\xE9\xE8" "cd", 3, 64, 3},
        {"utf-8: a sequence broken off in the file is stray bytes", "a\xE2\x82xyz", 2, 64, 2},
        {"utf-8 mark: not inside a character", "\xEF\xBB\xBF" "a\xE2\x82\xAC" "bc", 6, 64, 4},
        {"utf-8 mark: never inside the mark", "\xEF\xBB\xBF" "abc", 2, 64, 0},
        {"utf-8 mark: a line break right after it", "\xEF\xBB\xBF\nabcdef", 6, 64, 4},
        // a, line feed, b, c
        {"utf-16le: after the line feed 0A 00", b("\xFF\xFE" "a\0\n\0b\0c\0", 10), 9, 64, 6},
        // a, U+4E0A, b, c: the byte 0A stands inside a character
        {"utf-16le: 0A inside U+4E0A is no line break", b("\xFF\xFE" "a\0\x0A\x4E" "b\0c\0", 10), 7, 64, 6},
        // a, U+010A, b, c
        {"utf-16le: 0A inside U+010A is no line break", b("\xFF\xFE" "a\0\x0A\x01" "b\0c\0", 10), 5, 64, 4},
        // a, U+1F600 as a surrogate pair, b
        {"utf-16le: not between the halves of a pair", b("\xFF\xFE" "a\0\x3D\xD8\x00\xDE" "b\0", 10), 6, 64, 4},
        {"utf-16le: a pair ending at the limit stays", b("\xFF\xFE" "a\0\x3D\xD8\x00\xDE" "b\0", 10), 8, 64, 8},
        {"utf-16le: a carriage return ends a line", b("\xFF\xFE" "a\0\r\0b\0c\0", 10), 8, 64, 6},
        {"utf-16le: never inside the mark", b("\xFF\xFE" "a\0", 4), 1, 64, 0},
        {"utf-16be: after the line feed 00 0A", b("\xFE\xFF\0a\0\n\0b\0c", 10), 9, 64, 6},
        {"utf-16be: 0A inside U+010A is no line break", b("\xFE\xFF\0a\x01\x0A\0b\0c", 10), 7, 64, 6},
        {"utf-16be: 0A inside U+4E0A is no line break", b("\xFE\xFF\0a\x4E\x0A\0b\0c", 10), 5, 64, 4},
        {"utf-16be: not between the halves of a pair", b("\xFE\xFF\0a\xD8\x3D\xDE\x00\0b", 10), 6, 64, 4},
        {"utf-16be: a line break too far back is not used", b("\xFE\xFF\0\n\0a\0b\0c\0d", 12), 10, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TextCut(c.bytes, c.limit, c.near), c.cut);
    }
}

// Decoded between the cuts TextCut gives, in steps of every size that holds
// a whole character (four bytes), a text reads as it reads whole: no character is split or read twice, and the
// byte-order mark and an odd last byte of UTF-16 count once.
TEST(DecodeTextFilePart, PartsBetweenCutsJoinToTheWholeText)
{
    const auto b = [](const char* s, qsizetype n) { return QByteArray(s, n); };
    const QByteArray files[] = {
        "ab\r\ncd\n\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80x\r",
        "\xEF\xBB\xBF" "a\xE2\x82\xAC\nb\xC3",
        "caf\xE9 \x93q\x94\r\n\x80\xC3\xA9 \xC3 \xE2\x82 \xED\xA0\x80 \xC0\xAF",
        // a, U+4E0A, U+1F600, line feed, b, then an odd last byte
        b("\xFF\xFE" "a\0\x0A\x4E\x3D\xD8\x00\xDE\n\0b\0\x41", 15),
        b("\xFE\xFF\0a\x4E\x0A\xD8\x3D\xDE\x00\0\r\0\n\0b", 16),
    };
    for (const QByteArray& bytes : files) {
        const QString whole = DecodeTextFile(bytes);
        for (qsizetype step = 4; step <= bytes.size(); ++step) {
            // A line break within the step, where the cut may have moved
            // back by up to three bytes.
            for (const qsizetype near : {qsizetype(0), step - 3}) {
                SCOPED_TRACE(bytes.toHex().toStdString() + ", step " + std::to_string(step) + ", near "
                             + std::to_string(near));
                QString joined;
                qsizetype from = 0;
                while (from < bytes.size()) {
                    const qsizetype limit = std::min(bytes.size(), from + step);
                    const qsizetype to = limit == bytes.size() ? limit : TextCut(bytes, limit, near);
                    ASSERT_GT(to, from);
                    joined += DecodeTextFilePart(bytes, from, to);
                    from = to;
                }
                EXPECT_EQ(joined, whole);
            }
        }
    }
}
