/*
 * Tests TFile: deleting files and links, round trips of attribute sets, distinct exceptions for a
 * missing file and a missing parent folder, and times read as local time, where creation time is
 * the birth time when the file system records one.
 */
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(TFile, DeleteRemovesTheFileOrTheLinkAndRaisesOnRefusal)
{
    TempTree t;
    t.File("f", "x");
    t.File("target", "t");
    t.Link("target", "link");
    t.File("ro", "r", 0444);
    EXPECT_NO_THROW(TFile::Delete(t.Path(u"f"_qs)));
    EXPECT_FALSE(t.Exists("f"));
    // Deleting a name that no longer exists raises nothing.
    EXPECT_NO_THROW(TFile::Delete(t.Path(u"f"_qs))); // already gone
    // Deleting a link removes only the link, not the file it leads to.
    EXPECT_NO_THROW(TFile::Delete(t.Path(u"link"_qs)));
    EXPECT_FALSE(t.Exists("link"));
    EXPECT_TRUE(t.Exists("target"));
    // A 0444 file is refused with EInOutError, although a plain unlink in a writable folder would
    // remove it.
    EXPECT_THROW(TFile::Delete(t.Path(u"ro"_qs)), EInOutError);
    EXPECT_TRUE(t.Exists("ro"));
    t.Dir("d");
    // A folder is not deleted as a file.
    EXPECT_THROW(TFile::Delete(t.Path(u"d"_qs)), EInOutError);
}

TEST(TFile, AttributeSetRoundTrip)
{
    TempTree t;
    t.File("f", "x");
    const TFileAttributes sets[] = {
        {TFileAttribute::faArchive},
        {TFileAttribute::faReadOnly, TFileAttribute::faHidden},
        {TFileAttribute::faSystem, TFileAttribute::faArchive},
        {},
    };
    // Each set is written and read back unchanged; the final empty set clears what the one before
    // it left.
    for (const TFileAttributes& s : sets) {
        SCOPED_TRACE(s.ToBits());
        TFile::SetAttributes(t.Path(u"f"_qs), s);
        EXPECT_EQ(TFile::GetAttributes(t.Path(u"f"_qs)), s);
    }
}

TEST(TFile, MissingFileOrFolderRaisesItsOwnError)
{
    TempTree t;
    t.Dir("d");
    const QString missingFile = t.Path(u"d/none"_qs);
    const QString missingFolder = t.Path(u"gone/none"_qs);
    EXPECT_THROW(TFile::GetAttributes(missingFile), EFileNotFoundException);
    EXPECT_THROW(TFile::SetAttributes(missingFile, {TFileAttribute::faArchive}), EFileNotFoundException);
    EXPECT_THROW(TFile::GetLastWriteTime(missingFile), EFileNotFoundException);
    // When the parent folder is missing, the error is EDirectoryNotFoundException rather than
    // EFileNotFoundException.
    EXPECT_THROW(TFile::GetAttributes(missingFolder), EDirectoryNotFoundException);
    EXPECT_THROW(TFile::GetCreationTime(missingFolder), EDirectoryNotFoundException);
    // A folder is not a file.
    EXPECT_THROW(TFile::GetAttributes(t.Path(u"d"_qs)), EFileNotFoundException);
    try {
        TFile::GetAttributes(missingFile);
    } catch (const EFileNotFoundException& e) {
        // The message contains the path it failed on.
        EXPECT_TRUE(e.Message().contains(missingFile));
    }
}

TEST(TFile, TimesAreLocalAndCreationIsTheBirthTime)
{
    TempTree t;
    t.File("f", "x");
    t.SetTimes("f", LocalMoment(2022, 12, 24, 18, 30, 2), LocalMoment(2001, 9, 8, 7, 6, 5));
    const QString f = t.Path(u"f"_qs);
    EXPECT_DOUBLE_EQ(TFile::GetLastWriteTime(f), EncodeDate(2001, 9, 8) + EncodeTime(7, 6, 5, 0));
    EXPECT_DOUBLE_EQ(TFile::GetLastAccessTime(f), EncodeDate(2022, 12, 24) + EncodeTime(18, 30, 2, 0));

    struct statx sx {};
    // statx with STATX_BTIME asks for the birth time, and the mask shows whether the file system
    // supplied it.
    ASSERT_EQ(statx(AT_FDCWD, t.Raw("f").constData(), 0, STATX_BTIME, &sx), 0);
    if ((sx.stx_mask & STATX_BTIME) && sx.stx_btime.tv_sec != 0) {
        // Born just now, long after the modification time set above.
        EXPECT_GT(TFile::GetCreationTime(f), EncodeDate(2023, 1, 1));
    } else {
        // Without a birth time, the creation time falls back to the last write time.
        EXPECT_DOUBLE_EQ(TFile::GetCreationTime(f), TFile::GetLastWriteTime(f));
    }
}
