/*
 * Tests TFolderHandle opening and attribute calls, and the TTreeRemoval walk, against links, swaps
 * and mount points. TInterruptedRemoval counts each entry the walk finishes and can run a step
 * between entries or make Stopped return true, so tests can change the tree midway. A fault hook
 * forces OpenBeneath onto its step-by-step path. Trees are built in TempTree folders, with a
 * second tree outside that links point to.
 */
#include "support/PrintQString.h"
#include "TempTree.h"

#include "support/PrivateMounts.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FileAttributes.h"
#include "platform/rtl/FolderHandleAttributes.h"
#include "platform/rtl/TTreeRemoval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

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

    // FileSetAttr on the handle changes the held folder itself. The second call clears the
    // attribute again, so the folder can be removed.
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
    // A link at the end of the path is refused as a link or as not a folder.
    EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
    // true follows the link.
    EXPECT_TRUE(TFolderHandle::Open(t.Path(u"link"_qs), true).IsOpen());
}

namespace {

// Runs a step of another party between the walk's entries.
class TInterruptedRemoval : public TTreeRemoval {
public:
    // Between runs once per finished entry, and Stop is what Stopped returns.
    std::function<void()> Between;
    int Entries = 0;
    bool Stop = false;

protected:
    bool Stopped() override { return Stop; }
    // The count goes up before Between runs, so Between sees the entry just done.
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
        // After the first entry, sub is moved into parked and a link to outside takes its name.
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
    // The moved folder's files are gone, so the removals reached them in their new place.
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
    // Stop is set after the first finished entry.
    removal.Between = [&] { removal.Stop = true; };
    const TFolderHandle tree = TFolderHandle::Open(t.Path(u"tree"_qs));
    removal.Empty(tree, t.Raw("tree"));
    // One entry went at the deepest level the walk reached first, then every
    // level ended; a sub-folder still holding entries stays.
    EXPECT_EQ(removal.Entries, 1);
}

TEST(FolderHandle, APathBeneathIsOpenedOnlyThroughFoldersThatAreNoLinks)
{
    TempTree t, outside;
    outside.Dir("sub");
    t.Dir("a");
    t.Dir("a/b");
    t.File("a/file");
    t.Link(outside.RootBytes(), "a/link");
    t.Link("b", "a/near");
    const TFolderHandle root = TFolderHandle::Open(t.Root());
    ASSERT_TRUE(root.IsOpen());

    // Same is true only for the spellings of a/b. "" opens the root itself. ".." and an absolute
    // path leave the held folder and give EXDEV. a/near is refused even though it points inside.
    const struct {
        const char* Path;
        int Error; // 0: opened, and it is the folder a/b when Same says so
        bool Same;
    } cases[] = {
        {"a/b", 0, true},      {"a/b/", 0, true},        {"./a//b", 0, true},   {"", 0, false},
        {"a/link", ELOOP, false}, {"a/link/sub", ELOOP, false}, {"a/near", ELOOP, false},
        {"a/file", ENOTDIR, false}, {"a/missing/b", ENOENT, false}, {"a/../a/b", EXDEV, false},
        {"/tmp", EXDEV, false},
    };
    struct stat b {};
    // The inode of a/b tells whether the opened folder is that folder.
    ASSERT_EQ(::stat(t.Raw("a/b").constData(), &b), 0);
    // The system's one call, and the steps taken where it is missing.
    for (const bool oneCall : {true, false}) {
        // In the second pass, OpenBeneath gets ENOSYS, so the same cases go through the
        // step-by-step path.
        SetFaultHook([oneCall](TFaultPoint Point, const QString&) {
            return Point == TFaultPoint::OpenBeneath && !oneCall ? ENOSYS : 0;
        });
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Path) + (oneCall ? " in one call" : " step by step"));
            errno = 0;
            const TFolderHandle folder = root.OpenBeneath(c.Path);
            if (c.Error != 0) {
                EXPECT_FALSE(folder.IsOpen());
                // A link at the end is refused as a link or as no folder.
                EXPECT_TRUE(errno == c.Error || (c.Error == ELOOP && errno == ENOTDIR)) << errno;
                continue;
            }
            ASSERT_TRUE(folder.IsOpen()) << errno;
            struct stat st {};
            ASSERT_EQ(::fstat(folder.Fd(), &st), 0);
            // Compares inodes to check that the right folder was opened.
            EXPECT_EQ(st.st_ino == b.st_ino, c.Same);
        }
    }
    // Clears the hook so that later tests use the one-call path again.
    SetFaultHook(nullptr);
}

TEST(TreeRemoval, NoEntryOfTheTreeHasItsModeOrAttributesChanged)
{
    TempTree t, outside;
    // The modes are given once the entries are made: an ordinary user could
    // not make them otherwise.
    outside.File("shared", "kept");
    outside.SetDosAttrib("shared", "0x1");
    ASSERT_EQ(::chmod(outside.Raw("shared").constData(), 0444), 0);
    t.Dir("tree");
    t.Dir("tree/sub");
    // Hard links share the outside file's inode. Changing their mode or attributes would change
    // outside's file too.
    ASSERT_EQ(::link(outside.Raw("shared").constData(), t.Raw("tree/sub/shared").constData()), 0);
    ASSERT_EQ(::link(outside.Raw("shared").constData(), t.Raw("tree/shared").constData()), 0);
    // Neither folder has a write bit, yet their entries must go.
    ASSERT_EQ(::chmod(t.Raw("tree/sub").constData(), 0500), 0);
    ASSERT_EQ(::chmod(t.Raw("tree").constData(), 0555), 0);
    TInterruptedRemoval removal;
    const TFolderHandle tree = TFolderHandle::Open(t.Path(u"tree"_qs));
    removal.Empty(tree, t.Raw("tree"));

    EXPECT_FALSE(t.Exists("tree/sub"));
    EXPECT_FALSE(t.Exists("tree/shared"));
    // The shared inode keeps its mode and attribute.
    EXPECT_EQ(outside.Mode("shared"), mode_t(0444));
    EXPECT_EQ(outside.DosAttrib("shared"), QByteArray("0x1"));
    // The emptied folder, which stays, has its own mode back.
    EXPECT_EQ(t.Mode("tree"), mode_t(0555));
}

TEST(TreeRemoval, AFolderWhereAFileSystemIsMountedIsNeverEnteredNorChanged)
{
    // Reruns the test in a private mount space and returns.
    if (!InPrivateMounts())
        return RunWithPrivateMounts();
    TempTree t, outside;
    outside.File("kept", "outside", 0444);
    t.Dir("tree");
    t.Dir("tree/bind", 0555);
    t.Dir("tree/deep");
    t.Dir("tree/deep/mem");
    t.File("tree/gone", "x");
    RequireMount(BindMount(outside.Root(), t.Path(u"tree/bind"_qs)) && MountTmpfs(t.Path(u"tree/deep/mem"_qs)));
    ASSERT_EQ(::chmod(t.Raw("tree/deep/mem").constData(), 0555), 0);
    t.File("tree/deep/mem/kept", "memory", 0444);
    const mode_t outsideMode = t.Mode("tree/bind");
    // Both mount points are mount roots, while a plain folder holding one is not.
    EXPECT_TRUE(TFolderHandle::Open(t.Path(u"tree/bind"_qs)).IsMountRoot());
    EXPECT_TRUE(TFolderHandle::Open(t.Path(u"tree/deep/mem"_qs)).IsMountRoot());
    EXPECT_FALSE(TFolderHandle::Open(t.Path(u"tree/deep"_qs)).IsMountRoot());

    struct TRecording : TInterruptedRemoval {
        std::vector<std::pair<QByteArray, int>> Failures;
        // Records each path that could not be removed, along with its error.
        void Failed(const QByteArray& Path, int Error) override { Failures.emplace_back(Path, Error); }
    } removal;
    removal.Empty(TFolderHandle::Open(t.Path(u"tree"_qs)), "tree");

    EXPECT_FALSE(t.Exists("tree/gone"));
    EXPECT_EQ(outside.Mode("kept"), mode_t(0444));
    EXPECT_TRUE(t.Exists("tree/deep/mem/kept"));
    EXPECT_EQ(t.Mode("tree/bind"), outsideMode);
    EXPECT_EQ(t.Mode("tree/deep/mem"), mode_t(0555));
    // Sorting makes the comparison independent of the walk order.
    std::sort(removal.Failures.begin(), removal.Failures.end());
    const std::vector<std::pair<QByteArray, int>> failures{
        {"tree/bind", EBUSY}, {"tree/deep", ENOTEMPTY}, {"tree/deep/mem", EBUSY}};
    EXPECT_EQ(removal.Failures, failures);

    // Chosen itself: nothing in it goes.
    TRecording direct;
    // A held folder that is itself a mount root gives false.
    EXPECT_FALSE(direct.Empty(TFolderHandle::Open(t.Path(u"tree/bind"_qs)), "bind"));
    EXPECT_TRUE(outside.Exists("kept"));
}
