#include "app/ViewedText.h"

#include "support/PrintQString.h"
#include "support/TemporaryFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// U+4E0A and U+010A hold the byte 0A in both byte orders; U+1F600 is a
// surrogate pair; the lines end in a line feed, a carriage return and
// both.
const char16_t kUnits[] = {u'a', 0x4E0A, 0x010A, 0xD83D, 0xDE00, u'\n', u'b', 0x4E0A, u'\r', u'\n',
                           0x010A, 0xD83D, 0xDE00, u'c', u'\r', u'd', 0x00E9, u'e'};

QByteArray Utf16(bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const char16_t unit : kUnits) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1} : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

QByteArray Utf8() { return QString(reinterpret_cast<const QChar*>(kUnits), std::size(kUnits)).toUtf8(); }

struct TEncoded {
    const char* Label;
    QByteArray Bytes;
};

// A file in every encoding the viewer reads.
const TEncoded kFiles[] = {
    {"utf-8", Utf8()},
    {"utf-8 with its mark", "\xEF\xBB\xBF" + Utf8()},
    {"utf-16le", Utf16(false)},
    {"utf-16be", Utf16(true)},
    {"windows-1252", "caf\xE9\ncr\xE8me \x93quoted\x94\r\n\x80 5\r\xC3\xA9 \xC3 \xE2\x82"},
    {"binary", QByteArray("\0ELF\x01\xC3\xA9\n\xFF\x7F tail\n\r\xF0\x9F\x98\x80", 21)},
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
