/*
 * Tests TDirectory on real temporary trees. Recursive deletion must remove odd names, read-only
 * files and folders without write permission, yet leave alone whatever a link leads to. Failures
 * map to EInOutError or EDirectoryNotFoundException, and attribute and time queries accept only
 * folders. Deletion limited to a set of file identities keeps every entry not in the set, reports
 * each kept path through a callback, removes folders left empty, and ends without error when its
 * stop callback says so.
 */
#include "support/OrdinaryUser.h"
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TDirectory.h"

#include <gtest/gtest.h>

TEST(TDirectory, RecursiveDeleteRemovesTheTreeButNotWhatALinkLeadsTo)
{
    // "outside" holds the link targets, so that following a link during deletion would show as
    // lost files there.
    TempTree t, outside;
    outside.File("precious", "keep me");
    outside.Dir("inner");
    outside.File("inner/also", "keep");

    t.Dir("tree");
    t.File("tree/a.txt", "a");
    t.File("tree/.hidden", "h");
    t.File("tree/readonly", "r", 0444);
    // These name bytes are not valid UTF-8, so the deletion must work from raw names.
    t.File("tree/name\xFF\xFE", "raw");
    t.Dir("tree/sub");
    t.Dir("tree/sub/deeper");
    t.File("tree/sub/deeper/x", "x");
    t.Link(outside.RootBytes(), "tree/sub/link-out");
    t.Link(outside.RootBytes() + "/precious", "tree/file-link");
    t.Dir("tree/locked");
    t.File("tree/locked/in", "i");
    ::chmod(t.Raw("tree/locked").constData(), 0555);

    ASSERT_NO_THROW(TDirectory::Delete(t.Path(u"tree"_qs), true));
    EXPECT_FALSE(t.Exists("tree"));
    EXPECT_TRUE(outside.Exists("precious"));
    EXPECT_TRUE(outside.Exists("inner/also"));
}

TEST(TDirectory, DeletingALinkToAFolderRemovesOnlyTheLink)
{
    TempTree t, outside;
    outside.File("precious", "keep me");
    t.Link(outside.RootBytes(), "link");
    // With a trailing slash, only the link is removed and the folder it leads to stays whole.
    ASSERT_NO_THROW(TDirectory::Delete(t.Path(u"link/"_qs), true));
    EXPECT_FALSE(t.Exists("link"));
    EXPECT_TRUE(outside.Exists("precious"));
}

TEST(TDirectory, FailuresRaiseTheirErrors)
{
    TempTree t;
    t.Dir("full");
    t.File("full/f");
    t.File("file");
    // A non-recursive delete refuses a non-empty folder and keeps its content.
    EXPECT_THROW(TDirectory::Delete(t.Path(u"full"_qs)), EInOutError);
    EXPECT_TRUE(t.Exists("full/f"));
    EXPECT_THROW(TDirectory::Delete(t.Path(u"missing"_qs), true), EDirectoryNotFoundException);
    // A regular file is not a folder: it raises EDirectoryNotFoundException and stays.
    EXPECT_THROW(TDirectory::Delete(t.Path(u"file"_qs), true), EDirectoryNotFoundException);
    EXPECT_TRUE(t.Exists("file"));
    t.Dir("empty");
    EXPECT_NO_THROW(TDirectory::Delete(t.Path(u"empty"_qs)));
    EXPECT_FALSE(t.Exists("empty"));
}

TEST(TDirectory, RecursiveDeleteReportsWhatItCouldNotRemove)
{
    // A superuser could list a mode-0 folder anyway, so this test depends on an ordinary user.
    if (RerunAsOrdinaryUser())
        return;
    TempTree t;
    t.Dir("tree");
    t.File("tree/gone");
    // A folder of which this user cannot list the content.
    t.Dir("tree/sealed");
    t.File("tree/sealed/stays");
    ::chmod(t.Raw("tree/sealed").constData(), 0);
    try {
        TDirectory::Delete(t.Path(u"tree"_qs), true);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        // The error names the folder that failed and carries EACCES.
        EXPECT_TRUE(e.Message().contains(t.Path(u"tree/sealed"_qs))) << e.what();
        EXPECT_EQ(e.ErrorCode(), EACCES);
    }
    ::chmod(t.Raw("tree/sealed").constData(), 0755);
    // Deletion went on past the failure, so "gone" was removed.
    EXPECT_FALSE(t.Exists("tree/gone"));
    EXPECT_TRUE(t.Exists("tree/sealed/stays"));
}

TEST(TDirectory, AttributesAndTimesNeedAFolder)
{
    TempTree t;
    t.Dir("d");
    t.File("f");
    TDirectory::SetAttributes(t.Path(u"d"_qs), {TFileAttribute::faHidden});
    // faDirectory is reported along with the hidden flag that was set.
    EXPECT_EQ(TDirectory::GetAttributes(t.Path(u"d"_qs)),
              (TFileAttributes{TFileAttribute::faDirectory, TFileAttribute::faHidden}));
    // The first moment set is the access time and the second the last write time, as the two
    // checks below show.
    t.SetTimes("d", LocalMoment(2019, 2, 3, 4, 5, 6), LocalMoment(2018, 7, 8, 9, 10, 11));
    EXPECT_DOUBLE_EQ(TDirectory::GetLastWriteTime(t.Path(u"d"_qs)), EncodeDate(2018, 7, 8) + EncodeTime(9, 10, 11, 0));
    EXPECT_DOUBLE_EQ(TDirectory::GetLastAccessTime(t.Path(u"d"_qs)), EncodeDate(2019, 2, 3) + EncodeTime(4, 5, 6, 0));
    // A file path is rejected as a missing directory.
    EXPECT_THROW(TDirectory::GetAttributes(t.Path(u"f"_qs)), EDirectoryNotFoundException);
    EXPECT_THROW(TDirectory::SetAttributes(t.Path(u"gone"_qs), {}), EDirectoryNotFoundException);
    EXPECT_THROW(TDirectory::GetCreationTime(t.Path(u"gone"_qs)), EDirectoryNotFoundException);
}

TEST(TDirectory, DeleteOnlyWhatWasCopiedKeepsEveryOtherEntryWithItsFolders)
{
    TempTree t;
    t.Dir("tree");
    t.Dir("tree/gone");
    t.Dir("tree/kept");
    t.File("tree/gone/a", "a");
    t.File("tree/kept/b", "b");
    t.File("tree/kept/new", "n");
    // A relative link leading to "tree/gone".
    t.Link("gone", "tree/link");
    TFileIdentities only;
    for (const char* rel : {"tree/gone/a", "tree/kept/b", "tree/link"})
        only.insert(FileIdentityOf(t.Path(QString::fromLatin1(rel))));
    QStringList kept;
    // The callback receives the path of each entry left in place; the second argument is not used
    // here.
    TDirectory::Delete(t.Path(u"tree"_qs), only, [&](const QString& Path, const QString&) { kept << Path; });
    // Only "new" is reported: its folder "kept" stays because it is not empty, and the folder
    // itself is not listed.
    EXPECT_EQ(kept, QStringList{t.Path(u"tree/kept/new"_qs)});
    EXPECT_FALSE(t.Exists("tree/gone"));
    EXPECT_FALSE(t.Exists("tree/link"));
    EXPECT_FALSE(t.Exists("tree/kept/b"));
    EXPECT_TRUE(t.Exists("tree/kept/new"));

    // Nothing kept: the folder goes too.
    only.insert(FileIdentityOf(t.Path(u"tree/kept/new"_qs)));
    kept.clear();
    TDirectory::Delete(t.Path(u"tree"_qs), only, [&](const QString& Path, const QString&) { kept << Path; });
    EXPECT_EQ(kept, QStringList());
    EXPECT_FALSE(t.Exists("tree"));
}

TEST(TDirectory, DeleteOnlyWhatWasCopiedEndsWhereItIsStopped)
{
    TempTree t;
    t.Dir("tree");
    TFileIdentities only;
    for (const char* name : {"a", "b", "c", "d"}) {
        t.File(QByteArray("tree/") + name, name);
        only.insert(FileIdentityOf(t.Path(u"tree/"_qs + QLatin1String(name))));
    }
    // Stopped before the third entry: two went, no failure, the rest stays.
    int asked = 0;
    QStringList kept;
    // The stop callback is asked before each entry: calls 1 and 2 return false and two files go,
    // call 3 returns true and deletion ends.
    EXPECT_NO_THROW(TDirectory::Delete(
        t.Path(u"tree"_qs), only, [&](const QString& Path, const QString&) { kept << Path; }, [&] { return ++asked > 2; }));
    EXPECT_EQ(asked, 3);
    // Stopping reports nothing as kept and raises no error.
    EXPECT_EQ(kept, QStringList());
    int left = 0;
    for (const char* name : {"a", "b", "c", "d"})
        left += t.Exists(QByteArray("tree/") + name) ? 1 : 0;
    EXPECT_EQ(left, 2);
    EXPECT_TRUE(t.Exists("tree"));
}
