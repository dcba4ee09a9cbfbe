#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/SymLink.h"

#include <QDir>
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

QByteArray LinkText(const TempTree& t, const QByteArray& rel)
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(t.Raw(rel).constData(), buffer, sizeof buffer);
    return n < 0 ? QByteArray() : QByteArray(buffer, n);
}

} // namespace

TEST(SymLink, CopyKeepsTheLinkTextAndNeverEntersTheTarget)
{
    TempTree t;
    t.Dir("folder");
    t.File("folder/inside", "x");
    t.Link("folder", "relative");
    t.Link(t.RootBytes() + "/missing", "dangling");
    t.Dir("copies");

    CopySymLink(t.Path(u"relative"_qs), t.Path(u"copies/relative"_qs));
    CopySymLink(t.Path(u"dangling"_qs), t.Path(u"copies/dangling"_qs));

    EXPECT_EQ(LinkText(t, "copies/relative"), QByteArray("folder"));
    EXPECT_EQ(LinkText(t, "copies/dangling"), t.RootBytes() + "/missing");
    EXPECT_FALSE(t.Exists("copies/folder"));
}

TEST(SymLink, CopyReplacesALinkButNoOtherEntry)
{
    TempTree t;
    t.Link("new-text", "link");
    t.Link("old-text", "old-link");
    t.Dir("folder");
    t.File("file", "keep");

    CopySymLink(t.Path(u"link"_qs), t.Path(u"old-link"_qs));
    EXPECT_EQ(LinkText(t, "old-link"), QByteArray("new-text"));

    for (const char* existing : {"folder", "file"}) {
        SCOPED_TRACE(existing);
        try {
            CopySymLink(t.Path(u"link"_qs), t.Path(QString::fromLatin1(existing)));
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().startsWith(u"Cannot copy link \""_qs + t.Path(u"link"_qs) + u"\" to \""_qs))
                << e.Message().toStdString();
        }
        EXPECT_TRUE(LinkText(t, existing).isEmpty());
    }
}

TEST(SymLink, CopyOfWhatIsNoLinkFails)
{
    TempTree t;
    t.File("plain", "p");
    EXPECT_THROW(CopySymLink(t.Path(u"plain"_qs), t.Path(u"copy"_qs)), EInOutError);
    EXPECT_THROW(CopySymLink(t.Path(u"missing"_qs), t.Path(u"copy"_qs)), EInOutError);
    EXPECT_FALSE(t.Exists("copy"));
}

TEST(SymLink, RealPathResolvesLinksAndDots)
{
    TempTree t;
    t.Dir("a");
    t.Dir("a/b");
    t.Link("a/b", "to-b");
    const QString real = RealPath(t.Root());
    ASSERT_FALSE(real.isEmpty());

    EXPECT_EQ(RealPath(t.Path(u"to-b"_qs)), real + u"/a/b"_qs);
    EXPECT_EQ(RealPath(t.Path(u"a/b/../b/."_qs)), real + u"/a/b"_qs);
    EXPECT_EQ(RealPath(u"/"_qs), u"/"_qs);
    EXPECT_EQ(RealPath(t.Path(u"missing"_qs)), QString());
}

TEST(SymLink, APlacedCopyTakesOnlyAFreeNameOrTheEntryExpectedButNeverAFolder)
{
    struct Case {
        const char* Name;
        QByteArray Existing; // "file", "folder", "link to folder" or empty
        bool ExpectIt;       // Expected is what the name holds; else nothing
        bool Placed;
    };
    const Case cases[] = {
        {"free name", {}, false, true},
        {"file expected", "file", true, true},
        {"file not expected", "file", false, false},
        {"folder expected", "folder", true, false},
        {"link to a folder expected", "link to folder", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempTree t;
        t.Link("somewhere", "link");
        t.Dir("elsewhere");
        t.File("elsewhere/kept", "k");
        if (c.Existing == "file")
            t.File("copy", "a file");
        else if (c.Existing == "folder")
            t.Dir("copy");
        else if (c.Existing == "link to folder")
            t.Link("elsewhere", "copy");
        const TFileIdentity expected = c.ExpectIt ? FileIdentityOf(t.Path(u"copy"_qs)) : TFileIdentity{};
        bool placed = false;
        const bool folder = c.Existing == "folder" || c.Existing == "link to folder";
        if (folder)
            EXPECT_THROW(placed = PlaceSymLinkCopy(t.Path(u"link"_qs), t.Path(u"copy"_qs), expected), EInOutError);
        else
            placed = PlaceSymLinkCopy(t.Path(u"link"_qs), t.Path(u"copy"_qs), expected);
        EXPECT_EQ(placed, c.Placed);
        if (placed)
            EXPECT_EQ(LinkText(t, "copy"), QByteArray("somewhere"));
        else if (c.Existing == "file")
            EXPECT_EQ(ReadRaw(t.Raw("copy")), QByteArray("a file"));
        else if (c.Existing == "folder")
            EXPECT_TRUE(t.Exists("copy") && LinkText(t, "copy").isEmpty());
        else
            EXPECT_EQ(LinkText(t, "copy"), QByteArray("elsewhere"));
        EXPECT_EQ(ReadRaw(t.Raw("elsewhere/kept")), QByteArray("k"));
        // link, elsewhere and copy: no temporary link is left beside them.
        EXPECT_EQ(QDir(t.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                  3);
        if (HasFailure())
            return;
    }
}
