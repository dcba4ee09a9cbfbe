/*
 * Checks that ExtractStrings appends the pieces of a text, split at any separator character, to a
 * string list and returns how many it added. It also checks that the list reports one change for
 * the whole call.
 */
#include "support/PrintQString.h"

#include "platform/rtl/ExtractStrings.h"
#include "platform/rtl/TStringList.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(ExtractStrings, SplitsDropsEmptyPiecesAndKeepsQuotedStretches)
{
    struct Case {
        const char16_t* content;
        const char16_t* separators;
        const char16_t* whiteSpace;
        QStringList pieces;
    };
    // Empty pieces are dropped. A quote starts a stretch, kept with its quotes, in which
    // separators do not split, and an unclosed quote runs to the end. Leading white space is
    // skipped but trailing white space is kept, and a backslash is no separator here.
    const Case cases[] = {
        {u"/home/ann/docs", u"/", u"", {u"home"_qs, u"ann"_qs, u"docs"_qs}},
        {u"/", u"/", u"", {}},
        {u"", u"/", u"", {}},
        {u"a//b/", u"/", u"", {u"a"_qs, u"b"_qs}},
        {u"/home/it's/sub/x", u"/", u"", {u"home"_qs, u"it's/sub/x"_qs}},
        {u"/a/\"b/c\"/d", u"/", u"", {u"a"_qs, u"\"b/c\""_qs, u"d"_qs}},
        {u"/a/'b/c'd/e", u"/", u"", {u"a"_qs, u"'b/c'd"_qs, u"e"_qs}},
        {u"/a/\"b'/c\"/d", u"/", u"", {u"a"_qs, u"\"b'/c\""_qs, u"d"_qs}},
        {u"x,y;z", u",;", u"", {u"x"_qs, u"y"_qs, u"z"_qs}},
        {u"  a, b ,  ,c", u",", u" ", {u"a"_qs, u"b "_qs, u"c"_qs}},
        {u"C:\\Users\\Ann", u"/", u"", {u"C:\\Users\\Ann"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.content).toStdString());
        TStringList list;
        // This entry must stay at index 0, ahead of the appended pieces.
        list.Add(u"kept"_qs);
        const int32_t added = ExtractStrings(QString::fromUtf16(c.separators), QString::fromUtf16(c.whiteSpace),
                                             QString::fromUtf16(c.content), &list);
        EXPECT_EQ(added, c.pieces.size());
        QStringList got;
        for (int32_t i = 1; i < list.Count(); ++i)
            got << list.Strings(i);
        EXPECT_EQ(got, c.pieces);
        EXPECT_EQ(list.Strings(0), u"kept");
    }
}

TEST(ExtractStrings, ReportsOneChangeForAllPieces)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    ExtractStrings(u"/"_qs, QString(), u"/a/b/c"_qs, &list);
    EXPECT_EQ(changes, 1);
    // A null list takes nothing and gives 0.
    EXPECT_EQ(ExtractStrings(u"/"_qs, QString(), u"/a"_qs, nullptr), 0);
}
