/*
 * Checks how FileGetAttr and FileSetAttr map attribute flags onto an entry. Read-only goes to the
 * write permission bits, and hidden, system and archive go to hex text in the user.DOSATTRIB
 * extended attribute. A leading dot also gives hidden, and the entry's type gives directory and
 * link. Missing entries give faInvalid and an error number.
 */
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/FileAttributes.h"

#include <gtest/gtest.h>

TEST(FileAttributes, WrittenAttributesReadBackAndLandWhereThePortRulesSay)
{
    TempTree t;
    t.File("f.txt", "x", 0664);
    struct Case {
        int32_t attr;
        const char* stored; // user.DOSATTRIB afterwards, empty for none
        mode_t mode;
    };
    // The cases run in order on one file, so each starts from the mode the previous case left.
    // Read-only lives only in the mode and never in the stored text, and clearing it after 0444
    // gives 0644, not the first 0664.
    const Case cases[] = {
        {faArchive, "0x20", 0664},
        {faReadOnly, "", 0444},
        {faHidden | faSysFile, "0x6", 0644},
        {faReadOnly | faHidden | faSysFile | faArchive, "0x26", 0444},
        {0, "", 0644},
        {faHidden, "0x2", 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attr);
        ASSERT_EQ(FileSetAttr(t.Path(u"f.txt"_qs), c.attr), 0);
        EXPECT_EQ(FileGetAttr(t.Path(u"f.txt"_qs)), c.attr);
        EXPECT_EQ(t.DosAttrib("f.txt"), QByteArray(c.stored));
        EXPECT_EQ(t.Mode("f.txt"), c.mode);
    }
}

TEST(FileAttributes, ReadOnlyRemovesEveryWritePermissionAndClearingGivesTheOwnerOne)
{
    TempTree t;
    t.File("f", "", 0666);
    ASSERT_EQ(FileSetAttr(t.Path(u"f"_qs), faReadOnly), 0);
    EXPECT_EQ(t.Mode("f"), mode_t(0444));
    ASSERT_EQ(FileSetAttr(t.Path(u"f"_qs), faArchive), 0);
    EXPECT_EQ(t.Mode("f"), mode_t(0644));
    // An entry that only the group may write counts as read-only.
    ::chmod(t.Raw("f").constData(), 0464);
    // faArchive is still there from the text stored two steps above.
    EXPECT_EQ(FileGetAttr(t.Path(u"f"_qs)), faReadOnly | faArchive);
}

TEST(FileAttributes, ForeignStoredTextGivesOnlyHiddenSystemAndArchive)
{
    TempTree t;
    t.File("f");
    struct Case {
        const char* stored;
        int32_t attr;
    };
    // Foreign text counts only for hidden, system and archive, since read-only comes from the
    // mode. Parsing keeps the hex digits before a non-hex character, and text with no digits gives
    // 0.
    const Case cases[] = {
        {"0x1a7", faHidden | faSysFile | faArchive},
        {"0X20", faArchive},
        {"0x21", faArchive},
        {"0x", 0},
        {"junk", 0},
        {"0x2g", faHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        t.SetDosAttrib("f", c.stored);
        EXPECT_EQ(FileGetAttr(t.Path(u"f"_qs)), c.attr);
    }
}

TEST(FileAttributes, DotNamesAreHiddenAndFoldersAndTheirLinksAreDirectories)
{
    TempTree t;
    t.File(".profile");
    t.Dir("dir");
    t.Link("dir", "dir-link");
    t.Link("missing", "dangling");
    EXPECT_EQ(FileGetAttr(t.Path(u".profile"_qs)), faHidden);
    ASSERT_EQ(FileSetAttr(t.Path(u".profile"_qs), 0), 0);
    // Setting 0 does not clear hidden on a dot name, because the name itself gives it.
    EXPECT_EQ(FileGetAttr(t.Path(u".profile"_qs)), faHidden);
    EXPECT_EQ(FileGetAttr(t.Path(u"dir"_qs)), faDirectory);
    EXPECT_EQ(FileGetAttr(t.Path(u"dir/"_qs)), faDirectory);
    EXPECT_EQ(FileGetAttr(t.Path(u"dir/.."_qs)), faDirectory);
    EXPECT_EQ(FileGetAttr(t.Path(u"dir-link"_qs)), faDirectory | faSymLink);
    // A link whose target is missing gives faInvalid.
    EXPECT_EQ(FileGetAttr(t.Path(u"dangling"_qs)), faInvalid);
}

TEST(FileAttributes, SettingThroughALinkChangesItsTarget)
{
    TempTree t;
    t.Dir("dir");
    t.Link("dir", "dir-link");
    ASSERT_EQ(FileSetAttr(t.Path(u"dir-link"_qs), faHidden | faArchive), 0);
    // The attribute lands on the folder the link points to.
    EXPECT_EQ(t.DosAttrib("dir"), QByteArray("0x22"));
    EXPECT_EQ(FileGetAttr(t.Path(u"dir"_qs)), faDirectory | faHidden | faArchive);
}

TEST(FileAttributes, MissingEntryGivesInvalidAndAnErrorNumber)
{
    TempTree t;
    errno = 0;
    EXPECT_EQ(FileGetAttr(t.Path(u"missing"_qs)), faInvalid);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(FileSetAttr(t.Path(u"missing"_qs), faArchive), ENOENT);
    EXPECT_EQ(FileSetAttr(t.Path(u"missing/x"_qs), faArchive), ENOENT);
}

TEST(FileAttributes, SetConversionKeepsEachAttribute)
{
    const int32_t all = faReadOnly | faHidden | faSysFile | faDirectory | faArchive | faSymLink;
    EXPECT_EQ(FileAttrFromSet(FileAttrToSet(all)), all);
    EXPECT_EQ(FileAttrToSet(faHidden | faArchive), (TFileAttributes{TFileAttribute::faHidden, TFileAttribute::faArchive}));
    // The set element for faSysFile is named faSystem.
    EXPECT_EQ(FileAttrFromSet({TFileAttribute::faSystem}), faSysFile);
    EXPECT_TRUE(FileAttrToSet(0).Empty());
}
