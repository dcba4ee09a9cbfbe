/*
 * Feeds TStringList::LoadFromFile files written through TempTree and compares the loaded lines,
 * gathered by Lines, with the expected ones. A byte order mark picks UTF-8 or UTF-16 in either
 * byte order. Without a mark the bytes read as UTF-8, and bytes that fit no UTF-8 sequence come
 * out as single characters rather than being dropped. A file that cannot be opened raises
 * EFOpenError and leaves the list as it was.
 */
#include "support/PrintQString.h"
#include "StringLines.h"
#include "Utf16Units.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TStringList.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(LoadFromFile, TheByteOrderMarkDecidesTheEncodingElseUtf8ShowingStrayBytes)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"plain ascii", "one\ntwo\n", {u"one"_qs, u"two"_qs}},
        {"utf-8 without mark", "caf\xC3\xA9\r\n\xE2\x82\xAC 5", {u"café"_qs, u"€ 5"_qs}},
        {"utf-8 mark", "\xEF\xBB\xBFna\xC3\xAFve", {u"naïve"_qs}},
        {"utf-16le mark", QByteArray("\xFF\xFEh\0i\0\n\0\xAC\x20", 10), {u"hi"_qs, u"€"_qs}},
        {"utf-16be mark", QByteArray("\xFE\xFF\0h\0i\0\r\0\n\x20\xAC", 12), {u"hi"_qs, u"€"_qs}},
        {"utf-16 odd last byte", QByteArray("\xFF\xFEo\0k\0!", 7), {Utf16Units({u'o', u'k', 0xFFFD})}},
        {"latin-1 text", "caf\xE9 cr\xE8me", {u"café crème"_qs}},
        {"windows-1252 punctuation", "\x93quoted\x94 \x80 \x81", {Utf16Units({0x201C, u'q', u'u', u'o', u't', u'e', u'd', 0x201D, u' ', 0x20AC, u' ', 0x0081})}},
        {"stray byte inside utf-8", "\xC3\xA9\xFF\xC3\xA9", {Utf16Units({0xE9, 0xFF, 0xE9})}},
        {"truncated sequence at the end", "ok\xE2\x82", {Utf16Units({u'o', u'k', 0xE2, 0x201A})}},
        {"empty file", "", {}},
        {"only a mark", "\xEF\xBB\xBF", {}},
    };
    TempTree t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        t.File("text", c.bytes);
        TStringList list;
        // This line is gone after every load, so loading replaces the list, and an empty or
        // mark-only file leaves it empty.
        list.Add(u"previous"_qs);
        list.LoadFromFile(t.Path(u"text"_qs));
        EXPECT_EQ(Lines(list), c.lines);
    }
}

TEST(LoadFromFile, AFileThatCannotBeOpenedRaisesAndKeepsTheLines)
{
    TempTree t;
    TStringList list;
    list.Add(u"kept"_qs);
    const QString missing = t.Path(u"missing.txt"_qs);
    try {
        list.LoadFromFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        // The message quotes the path and then adds the system's text for the error, read in the
        // local 8-bit encoding.
        EXPECT_EQ(e.Message(), u"Cannot open file \""_qs + missing + u"\". "_qs + QString::fromLocal8Bit(strerror(ENOENT)));
    }
    t.Dir("folder");
    // A folder cannot be opened as a text file either, and this failure must not clear the list.
    EXPECT_THROW(list.LoadFromFile(t.Path(u"folder"_qs)), EFOpenError);
    EXPECT_EQ(Lines(list), QStringList{u"kept"_qs});
}
