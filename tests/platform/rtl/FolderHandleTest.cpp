#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FolderHandleAttributes.h"
#include "platform/rtl/TTreeRemoval.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>

TEST(FolderHandle, AttributesGoToTheEntryHeldAndNeverThroughALink)
{
    TempTree t, outside;
    outside.File("target", "t", 0444);
    t.File("no-access", "x", 0);
    t.File("locked", "x", 0444);
    t.Dir("sub", 0555);
    t.Link(outside.RootBytes() + "/target", "link");
    const TFolderHandle folder = TFolderHandle::Open(t.Root());
    ASSERT_TRUE(folder.IsOpen());

    const struct {
        const char* Name;
        int32_t Result;
        mode_t Mode;
    } cases[] = {{"no-access", 0, 0200}, {"locked", 0, 0644}, {"sub", 0, 0755}, {"link", ELOOP, 0444}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FileSetAttrAt(folder, c.Name, faArchive), c.Result);
        EXPECT_EQ(t.Mode(c.Name), c.Mode);
    }
    EXPECT_EQ(outside.Mode("target"), mode_t(0444));
    EXPECT_EQ(FileSetAttrAt(folder, "missing", faArchive), ENOENT);

    ASSERT_EQ(FileSetAttr(folder, faReadOnly), 0);
    EXPECT_EQ(FileGetAttr(t.Root()) & faReadOnly, faReadOnly);
    ASSERT_EQ(FileSetAttr(folder, 0), 0);
}

TEST(FolderHandle, ALinkAtThePathsEndIsOpenedOnlyWhenAskedTo)
{
    TempTree t;
    t.Dir("real");
    t.Link(t.Raw("real"), "link");
    EXPECT_TRUE(TFolderHandle::Open(t.Path(u"real"_qs)).IsOpen());
    const TFolderHandle refused = TFolderHandle::Open(t.Path(u"link"_qs));
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
    EXPECT_TRUE(TFolderHandle::Open(t.Path(u"link"_qs), true).IsOpen());
}

namespace {

// Runs a step of another party between the walk's entries.
class TInterruptedRemoval : public TTreeRemoval {
public:
    std::function<void()> Between;
    int Entries = 0;
    bool Stop = false;

protected:
    bool Stopped() override { return Stop; }
    void EntryDone() override
    {
        ++Entries;
        if (Between)
            Between();
    }
};

} // namespace

// A folder swapped for a link to a folder whose files have the same names:
// the walk goes on in the folder it holds and removes the link as itself.
TEST(TreeRemoval, AFolderSwappedForALinkMidwayLeadsNowhereOutside)
{
    TempTree t, outside;
    const QByteArray names[] = {"f1", "f2", "f3", "f4"};
    t.Dir("tree");
    t.Dir("tree/sub");
    t.Dir("parked");
    for (const QByteArray& name : names) {
        t.File("tree/sub/" + name, "in");
        outside.File(name, "keep");
    }
    TInterruptedRemoval removal;
    removal.Between = [&] {
        if (removal.Entries != 1)
            return;
        ASSERT_EQ(std::rename(t.Raw("tree/sub").constData(), t.Raw("parked/sub").constData()), 0);
        t.Link(outside.RootBytes(), "tree/sub");
    };
    const TFolderHandle tree = TFolderHandle::Open(t.Path(u"tree"_qs));
    removal.Empty(tree, t.Raw("tree"));

    for (const QByteArray& name : names)
        EXPECT_TRUE(outside.Exists(name)) << name.constData();
    EXPECT_FALSE(t.Exists("tree/sub"));
    for (const QByteArray& name : names)
        EXPECT_FALSE(t.Exists("parked/sub/" + name)) << name.constData();
}

TEST(TreeRemoval, StoppedEndsTheWalkAtEveryDepth)
{
    TempTree t;
    t.Dir("tree");
    t.Dir("tree/sub");
    for (const char* name : {"tree/sub/a", "tree/sub/b", "tree/sub/c", "tree/x", "tree/y"})
        t.File(name);
    TInterruptedRemoval removal;
    removal.Between = [&] { removal.Stop = true; };
    const TFolderHandle tree = TFolderHandle::Open(t.Path(u"tree"_qs));
    removal.Empty(tree, t.Raw("tree"));
    // One entry went at the deepest level the walk reached first, then every
    // level ended; a sub-folder still holding entries stays.
    EXPECT_EQ(removal.Entries, 1);
}
