#include "support/PrintQString.h"
#include "support/SystemCallStandIn.h"
#include "TempTree.h"

#include "platform/rtl/FileSystem.h"
#include "platform/rtl/TFolderHandle.h"

#include <cerrno>
#include <gtest/gtest.h>

// The stand-ins reach the calls the platform layer makes, and hand them on
// unchanged unless the action says otherwise.

TEST(SystemCallStandIn, AnArmedActionFailsTheCallItChoosesAndNoOther)
{
    TempTree t;
    t.File("a", "A");
    t.File("b", "B");
    const QString failing = t.Path(u"a"_qs);
    TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
        return Args.Call == TSystemCall::RenameAt2 && Args.Path() == failing ? EIO : 0;
    });
    errno = 0;
    EXPECT_FALSE(RenameFile(failing, t.Path(u"a2"_qs)));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(t.Exists("a"));
    EXPECT_FALSE(t.Exists("a2"));
    EXPECT_TRUE(RenameFile(t.Path(u"b"_qs), t.Path(u"b2"_qs)));
    EXPECT_TRUE(t.Exists("b2"));
}

TEST(SystemCallStandIn, TheActionChangesTheFileSystemJustBeforeTheRealCall)
{
    TempTree t;
    t.File("a", "A");
    const QString target = t.Path(u"taken"_qs);
    int calls = 0;
    TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
        if (Args.Call != TSystemCall::RenameAt2 || Args.Path2() != target)
            return 0;
        ++calls;
        // Another program takes the free name first; this call of the
        // action's own is made for real.
        t.File("taken", "theirs");
        return 0;
    });
    errno = 0;
    EXPECT_FALSE(RenameFile(t.Path(u"a"_qs), target)); // the name is no longer free
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadRaw(t.Raw("taken")), QByteArray("theirs"));
    EXPECT_EQ(ReadRaw(t.Raw("a")), QByteArray("A"));
}

TEST(SystemCallStandIn, NamesRelativeToAFolderHandleReadAsFullPaths)
{
    TempTree t;
    t.Dir("sub");
    t.File("sub/f", "F");
    const TFolderHandle folder = TFolderHandle::Open(t.Path(u"sub"_qs));
    ASSERT_TRUE(folder.IsOpen());
    QStringList seen;
    {
        TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
            if (Args.Call == TSystemCall::UnlinkAt)
                seen << Args.Path();
            return 0;
        });
        EXPECT_TRUE(DeleteFileAt(folder, "f"));
    }
    EXPECT_EQ(seen, QStringList{t.Path(u"sub/f"_qs)});
    EXPECT_FALSE(t.Exists("sub/f"));
    // Unarmed, nothing is consulted any more.
    t.File("sub/g", "G");
    EXPECT_TRUE(DeleteFileAt(folder, "g"));
    EXPECT_EQ(seen.size(), 1);
}
