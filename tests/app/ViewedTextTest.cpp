#include "app/ViewedText.h"

#include "support/PrintQString.h"
#include "support/TemporaryFolder.h"

#include <QFile>
#include <iterator>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// U+4E0A and U+010A hold the byte 0A in both byte orders; U+1F600 is a
// surrogate pair; the lines end in a line feed, a carriage return and
// both.
const char16_t kUnits[] = {u'a', 0x4E0A, 0x010A, 0xD83D, 0xDE00, u'\n', u'b', 0x4E0A, u'\r', u'\n',
                           0x010A, 0xD83D, 0xDE00, u'c', u'\r', u'd', 0x00E9, u'e'};

// Text in UTF-16 of either byte order, after its byte-order mark.
QByteArray Utf16(const QString& Text, bool BigEndian)
{
    QByteArray bytes = BigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar unit : Text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        bytes += BigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

QString Units() { return QString(reinterpret_cast<const QChar*>(kUnits), std::size(kUnits)); }

QByteArray Utf8() { return Units().toUtf8(); }

struct TEncoded {
    const char* Label;
    QByteArray Bytes;
};

// A file in every encoding the viewer reads.
const TEncoded kFiles[] = {
    {"utf-8", Utf8()},
    {"utf-8 with its mark", "\xEF\xBB\xBF" + Utf8()},
    {"utf-16le", Utf16(Units(), false)},
    {"utf-16be", Utf16(Units(), true)},
    {"windows-1252", "caf\xE9\ncr\xE8me \x93quoted\x94\r\n\x80 5\r\xC3\xA9 \xC3 \xE2\x82"},
    {"binary", QByteArray("\0ELF\x01\xC3\xA9\n\xFF\x7F tail\n\r\xF0\x9F\x98\x80", 21)},
};

// A line of characters of every width in UTF-8, a control character and a
// surrogate pair among them, that the viewer breaks in three.
QString LongLine()
{
    QString line;
    for (int i = 0; line.size() < 2 * kViewedLineLength + 7; ++i)
        line += i % 7 == 0 ? QStringLiteral("\U0001F600") : i % 5 == 0 ? QStringLiteral("\u4E0A\x1B") : u"\u00E9a"_qs;
    return line;
}

// Files whose pieces may end where the text is easily changed: inside a
// character, between a carriage return and its line feed, in a line the
// viewer breaks, in the byte-order mark.
const TEncoded kPieceFiles[] = {
    {"utf-8, long lines", (LongLine() + u"\r\n"_qs + LongLine() + u"\rend"_qs).toUtf8()},
    {"utf-8 with its mark, long lines", "\xEF\xBB\xBF" + (LongLine() + u"\n"_qs + LongLine()).toUtf8()},
    {"utf-16le, long lines", Utf16(LongLine() + u"\r\n"_qs + LongLine(), false)},
    {"utf-16be, long lines, an odd last byte", Utf16(LongLine() + u"\n\r"_qs + LongLine(), true) + "\x41"},
    {"line breaks of every kind", "\r\n\r\na\r\rb\n\nc\r\n\xC3\xA9\r\n\r"},
    {"binary, the zero byte last", QByteArray(2 * kViewedLineLength + 9, '\xE9') + "x\r\ny" + QByteArray(1, '\0')},
    {"the mark alone", "\xFF\xFE"},
};

class ViewedTextTest : public ::testing::Test {
protected:
    QString Write(const QString& Name, const QByteArray& Bytes)
    {
        QFile file(Folder.filePath(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(Bytes), Bytes.size());
        return file.fileName();
    }
    // The text a file of these bytes shows whole.
    QString Whole(const QByteArray& Bytes) { return ViewedText(Write(u"whole"_qs, Bytes), Bytes.size()); }

    TTemporaryFolder Folder;
};

} // namespace

TEST_F(ViewedTextTest, APartEndsBetweenWholeCharactersAtTheLastLineBreakAndTheNoteCountsTheRest)
{
    for (const TEncoded& file : kFiles) {
        const QString path = Write(u"file"_qs, file.Bytes);
        const QString whole = Whole(file.Bytes);
        for (qsizetype bound = 0; bound <= file.Bytes.size(); ++bound) {
            SCOPED_TRACE(std::string(file.Label) + ", bound " + std::to_string(bound));
            const QString text = ViewedText(path, bound);
            if (bound == file.Bytes.size()) {
                EXPECT_EQ(text, whole);
                continue;
            }
            // The note on a line of its own, counting the bytes left out
            // (fewer than a thousand here).
            const QString opening = u"The rest of this file ("_qs;
            const qsizetype noteAt = text.lastIndexOf(opening);
            ASSERT_GE(noteAt, 0);
            const QString part = text.left(noteAt);
            bool isNumber = false;
            const int rest = text.mid(noteAt + opening.size()).section(u' ', 0, 0).toInt(&isNumber);
            ASSERT_TRUE(isNumber) << text.mid(noteAt).toStdString();
            EXPECT_EQ(text.mid(noteAt), u"The rest of this file (%1 bytes) is not shown."_qs.arg(rest));
            const qsizetype shown = file.Bytes.size() - rest;
            ASSERT_GE(rest, 1);
            ASSERT_LE(shown, bound);
            // The part shown is the text of the bytes before the cut, each
            // character whole: it begins the whole file's text.
            const QString before = Whole(file.Bytes.left(shown));
            EXPECT_EQ(part, before.isEmpty() || before.endsWith(u'\n') || before.endsWith(u'\r') ? before : before + u'\n');
            EXPECT_TRUE(whole.startsWith(before)) << before.toStdString();
            // It ends after the last line break within the bound; with none
            // there, it lacks at most the character the bound cuts.
            const QString upToBound = Whole(file.Bytes.left(bound));
            EXPECT_TRUE(upToBound.startsWith(before));
            const qsizetype lastBreak = std::max(upToBound.lastIndexOf(u'\n'), upToBound.lastIndexOf(u'\r'));
            if (lastBreak >= 0)
                EXPECT_EQ(before, upToBound.left(lastBreak + 1));
            else
                EXPECT_LE(upToBound.size() - before.size(), 3);
        }
    }
}

// However small or large the pieces the viewer takes, they join to the text
// it shows whole, the cut part and its note included.
TEST_F(ViewedTextTest, PiecesOfEverySizeJoinToTheWholeText)
{
    std::vector<TEncoded> files(std::begin(kFiles), std::end(kFiles));
    files.insert(files.end(), std::begin(kPieceFiles), std::end(kPieceFiles));
    for (const TEncoded& file : files) {
        const QString path = Write(u"file"_qs, file.Bytes);
        const qsizetype size = file.Bytes.size();
        for (const qsizetype bound : {size, size - 1, size / 2, qsizetype(3)}) {
            if (bound < 0)
                continue;
            const QString whole = ViewedText(path, bound);
            for (const qsizetype characters : {1, 2, 3, 4, 5, 6, 7, 9, 17, 1000}) {
                SCOPED_TRACE(std::string(file.Label) + ", bound " + std::to_string(bound) + ", pieces of "
                             + std::to_string(characters));
                TViewedText viewed(path, bound);
                QString joined;
                for (QString piece; !(piece = viewed.Next(characters)).isNull();) {
                    ASSERT_FALSE(piece.isEmpty());
                    joined += piece;
                }
                EXPECT_TRUE(viewed.Next(characters).isNull());
                EXPECT_EQ(joined, whole);
            }
        }
    }
}
