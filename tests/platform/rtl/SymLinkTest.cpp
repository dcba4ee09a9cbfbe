/*
 * Checks the symbolic link helpers on trees built by TempTree. PlaceSymLinkCopy, called with paths
 * or with folder handles and a name, copies a link's own text without following it. An expected
 * identity decides whether an existing entry at the destination may be replaced. RealPath resolves
 * a path to its canonical form, and LinkText reads a link's raw text for the comparisons.
 */
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/SymLink.h"
#include "platform/rtl/TFolderHandle.h"

#include <QDir>
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace {

QByteArray LinkText(const TempTree& t, const QByteArray& rel)
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(t.Raw(rel).constData(), buffer, sizeof buffer);
    // readlink writes no terminating null, so the length it returns bounds the copy; a failure,
    // such as a missing entry or one that is not a link, gives an empty array.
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
    t.Dir("handles");

    EXPECT_TRUE(PlaceSymLinkCopy(t.Path(u"relative"_qs), t.Path(u"copies/relative"_qs), {}));
    EXPECT_TRUE(PlaceSymLinkCopy(t.Path(u"dangling"_qs), t.Path(u"copies/dangling"_qs), {}));
    const TFolderHandle from = TFolderHandle::Open(t.Root()), to = TFolderHandle::Open(t.Path(u"handles"_qs));
    // The handle form places the copy by name inside the folder opened as to.
    EXPECT_TRUE(PlaceSymLinkCopy(from, to, "relative", {}, t.Path(u"relative"_qs), t.Path(u"handles/relative"_qs)));

    EXPECT_EQ(LinkText(t, "copies/relative"), QByteArray("folder"));
    EXPECT_EQ(LinkText(t, "copies/dangling"), t.RootBytes() + "/missing");
    EXPECT_EQ(LinkText(t, "handles/relative"), QByteArray("folder"));
    // No copy of the target folder appears, so the link was not followed.
    EXPECT_FALSE(t.Exists("copies/folder"));
    EXPECT_FALSE(t.Exists("handles/folder"));
}

TEST(SymLink, CopyOfWhatIsNoLinkFails)
{
    TempTree t;
    t.File("plain", "p");
    bool placed = false;
    EXPECT_THROW(placed = PlaceSymLinkCopy(t.Path(u"plain"_qs), t.Path(u"copy"_qs), {}), EInOutError);
    EXPECT_THROW(placed = PlaceSymLinkCopy(t.Path(u"missing"_qs), t.Path(u"copy"_qs), {}), EInOutError);
    // Neither call returns normally, so placed stays false and no copy is made.
    EXPECT_FALSE(placed);
    EXPECT_FALSE(t.Exists("copy"));
}

TEST(SymLink, RealPathResolvesLinksAndDots)
{
    TempTree t;
    t.Dir("a");
    t.Dir("a/b");
    t.Link("a/b", "to-b");
    // Results are compared with the root's own real path, because the temporary root may itself
    // lie behind a link.
    const QString real = RealPath(t.Root());
    ASSERT_FALSE(real.isEmpty());

    EXPECT_EQ(RealPath(t.Path(u"to-b"_qs)), real + u"/a/b"_qs);
    EXPECT_EQ(RealPath(t.Path(u"a/b/../b/."_qs)), real + u"/a/b"_qs);
    EXPECT_EQ(RealPath(u"/"_qs), u"/"_qs);
    // A path that does not exist resolves to an empty string.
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
        {"link to a folder expected", "link to folder", true, true},
        {"link to a folder not expected", "link to folder", false, false},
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
        // With ExpectIt set, the identity of whatever copy holds now is passed; otherwise a
        // default-constructed identity is passed, meaning nothing is expected there.
        const TFileIdentity expected = c.ExpectIt ? FileIdentityOf(t.Path(u"copy"_qs)) : TFileIdentity{};
        bool placed = false;
        // A folder at the name raises even when it is the expected entry, and the folder stays.
        if (c.Existing == "folder")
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
        // Replacing a link to a folder must not touch that folder's contents.
        EXPECT_EQ(ReadRaw(t.Raw("elsewhere/kept")), QByteArray("k"));
        // link, elsewhere and copy: no temporary link is left beside them.
        EXPECT_EQ(QDir(t.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
                  3);
        // Stops at the first case with a failed expectation, so later cases are not reported on
        // top of it.
        if (HasFailure())
            return;
    }
}
