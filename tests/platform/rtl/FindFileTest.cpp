/*
 * Tests FindFirst, FindNext and FindClose over a temporary folder that holds one entry of each
 * kind, checking names, attributes, sizes, time stamps, mask and attribute filtering, and error
 * codes. The helper List runs the whole FindFirst/FindNext loop, collects the entries by name and
 * calls FindClose even when FindFirst failed, so most tests compare one map. The fixture builds
 * the folder in SetUp, and its second TempTree holds the folder that link-out points to, outside
 * the listed one. Some tests walk by hand instead, so they can act between steps, for example
 * removing entries after FindFirst has already run.
 */
#include "support/OrdinaryUser.h"
#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/TDateTime.h"
#include "platform/rtl/FileName.h"
#include "platform/rtl/FindFile.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Attributes and size of one listed entry. The defaulted equality lets whole maps be compared, and
// PrintTo shows the attributes in hex when a comparison fails.
struct Listed {
    int32_t Attr = 0;
    int64_t Size = 0;
    bool operator==(const Listed&) const = default;
    friend void PrintTo(const Listed& l, std::ostream* os) { *os << "attr 0x" << std::hex << l.Attr << std::dec << " size " << l.Size; }
};

// Lists pattern with attribute filter attr, keyed by name. If failure is given, it receives
// FindFirst's result, so a caller can tell an empty listing from a failed one. The loop stops at
// the first nonzero result.
QMap<QString, Listed> List(const QString& pattern, int32_t attr = faAnyFile, int32_t* failure = nullptr)
{
    QMap<QString, Listed> found;
    TSearchRec sr;
    int32_t rc = FindFirst(pattern, attr, sr);
    if (failure)
        *failure = rc;
    while (rc == 0) {
        // The map would keep only one copy of a name that is returned twice, so a repeated name is
        // reported here instead.
        EXPECT_FALSE(found.contains(sr.Name)) << qPrintable(sr.Name);
        found.insert(sr.Name, {sr.Attr(), sr.Size()});
        rc = FindNext(sr);
    }
    FindClose(sr);
    return found;
}

// A folder with one entry of every kind the listing has to tell apart.
class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes follow the contents: "hello" is 5 bytes, which matches the size 5 expected for
        // plain.txt.
        T.File("plain.txt", "hello");
        T.File(".hidden", "h");
        // Mode 0444 is what the listing must report as faReadOnly.
        T.File("readonly.txt", "ro", 0444);
        T.File("system.sys", "sys");
        // The expected attributes for system.sys, faSysFile | faArchive, come only from this call.
        T.SetDosAttrib("system.sys", "0x24");
        T.Dir("sub");
        // link-out points at a folder outside T, so it is listed as faDirectory | faSymLink.
        // dangling has no target, so it is listed as faSymLink only.
        T.Link(Outside.RootBytes(), "link-out");
        T.Link("missing-target", "dangling");
        // The name goes in as raw bytes. BadName turns the same bytes into a QString with
        // FileNameFromBytes, so that the listed name can be compared with it.
        T.File("bad\xFF\xFE.txt", "abc");
    }

    TempTree T;
    TempTree Outside;
    const QString BadName = FileNameFromBytes("bad\xFF\xFE.txt");
};

} // namespace

TEST_F(FindFileTest, ListsEveryEntryWithItsAttributesAndSize)
{
    // "." and "..", folders and links are all expected with size 0. .hidden gets faHidden from its
    // leading dot alone.
    const QMap<QString, Listed> expected = {
        {u"."_qs, {faDirectory, 0}},
        {u".."_qs, {faDirectory, 0}},
        {u"plain.txt"_qs, {0, 5}},
        {u".hidden"_qs, {faHidden, 1}},
        {u"readonly.txt"_qs, {faReadOnly, 2}},
        {u"system.sys"_qs, {faSysFile | faArchive, 3}},
        {u"sub"_qs, {faDirectory, 0}},
        {u"link-out"_qs, {faDirectory | faSymLink, 0}},
        {u"dangling"_qs, {faSymLink, 0}},
        {BadName, {0, 3}},
    };
    // "*.*" matches every name here, including names with no dot such as sub and dangling.
    EXPECT_EQ(List(T.Path(u"*.*"_qs)), expected);
}

TEST_F(FindFileTest, AttributeFilterAdmitsHiddenSystemAndFoldersOnlyWhenAsked)
{
    // QMap keys come out sorted, so each expected list below is in sorted order, not in the
    // system's order.
    const auto names = [](const QMap<QString, Listed>& m) { return QStringList(m.keys()); };
    // With attr 0, no folders, dot entries, hidden or system entries are shown. The read-only file
    // and the dangling link are still shown.
    EXPECT_EQ(names(List(T.Path(u"*"_qs), 0)),
              (QStringList{BadName, u"dangling"_qs, u"plain.txt"_qs, u"readonly.txt"_qs}));
    // faHidden adds .hidden. Folders and "." and ".." still stay out.
    EXPECT_EQ(names(List(T.Path(u"*"_qs), faHidden)),
              (QStringList{u".hidden"_qs, BadName, u"dangling"_qs, u"plain.txt"_qs, u"readonly.txt"_qs}));
    // faDirectory | faSysFile adds the dot entries, the folders, link-out and system.sys, but not
    // .hidden, because faHidden is not asked for.
    EXPECT_EQ(names(List(T.Path(u"*"_qs), faDirectory | faSysFile)),
              (QStringList{u"."_qs, u".."_qs, BadName, u"dangling"_qs, u"link-out"_qs, u"plain.txt"_qs,
                           u"readonly.txt"_qs, u"sub"_qs, u"system.sys"_qs}));
}

TEST_F(FindFileTest, MaskSelectsNames)
{
    struct Case {
        const char16_t* mask;
        QStringList names;
    };
    // "*.txt" also matches BadName, whose name ends in .txt. "sub.*" matches sub even though sub
    // has no dot. Matching is case sensitive, so "PLAIN.TXT" finds nothing.
    const Case cases[] = {
        {u"*.txt", {BadName, u"plain.txt"_qs, u"readonly.txt"_qs}},
        {u"?lain.*", {u"plain.txt"_qs}},
        {u"s*", {u"sub"_qs, u"system.sys"_qs}},
        {u"sub.*", {u"sub"_qs}},
        {u"PLAIN.TXT", {}},
        {u"plain.txt", {u"plain.txt"_qs}},
    };
    for (const Case& c : cases) {
        // Names the failing mask in the test output.
        SCOPED_TRACE(QString::fromUtf16(c.mask).toStdString());
        EXPECT_EQ(QStringList(List(T.Path(QString::fromUtf16(c.mask))).keys()), c.names);
    }
}

TEST_F(FindFileTest, TimeStampIsTheLocalLastWriteTimeWhateverTheYear)
{
    // Years a packed file date cannot hold among them, each entry listed
    // among others of other years.
    struct Case {
        const char* Name;
        int Year, Month, Day, Hour, Min, Sec;
    };
    const Case cases[] = {
        {"t2021", 2021, 6, 15, 13, 45, 31}, {"t1975", 1975, 3, 2, 8, 0, 1},  {"t1970", 1970, 1, 1, 0, 0, 0},
        {"t1969", 1969, 7, 20, 20, 17, 40}, {"t2200", 2200, 1, 1, 12, 0, 0}, {"t1980", 1980, 1, 1, 0, 0, 0},
    };
    QMap<QString, TDateTime> expected;
    for (const Case& c : cases) {
        T.File(c.Name, "x");
        // The first moment is the same for every file, and only the second one is expected back.
        // So TimeStamp must report the second moment.
        T.SetTimes(c.Name, LocalMoment(2020, 1, 1, 0, 0, 0), LocalMoment(c.Year, c.Month, c.Day, c.Hour, c.Min, c.Sec));
        // A TDateTime is the sum of the date part and the time-of-day part.
        expected.insert(QString::fromLatin1(c.Name), EncodeDate(uint16_t(c.Year), uint16_t(c.Month), uint16_t(c.Day)) +
                                                         EncodeTime(uint16_t(c.Hour), uint16_t(c.Min), uint16_t(c.Sec), 0));
    }
    QMap<QString, TDateTime> seen;
    TSearchRec sr;
    for (int32_t rc = FindFirst(T.Path(u"t*"_qs), faAnyFile, sr); rc == 0; rc = FindNext(sr))
        seen.insert(sr.Name, sr.TimeStamp());
    FindClose(sr);
    // ASSERT stops the test here. Otherwise seen[name] below would insert a default value for a
    // missing name.
    ASSERT_EQ(seen.keys(), expected.keys());
    for (const QString& name : expected.keys())
        EXPECT_NEAR(seen[name], expected[name], 0.5 / MSecsPerDay) << qPrintable(name);
}

TEST_F(FindFileTest, MissingFolderOrFileAsFolderFailsAtOnce)
{
    TSearchRec sr;
    // A missing folder gives ENOENT and leaves FindHandle empty.
    EXPECT_EQ(FindFirst(T.Path(u"no-such-folder/*.*"_qs), faAnyFile, sr), ENOENT);
    EXPECT_FALSE(sr.FindHandle);
    // A file used as a folder gives ENOTDIR rather than an empty listing.
    EXPECT_EQ(FindFirst(T.Path(u"plain.txt/*.*"_qs), faAnyFile, sr), ENOTDIR);
    // FindNext after a failed FindFirst also fails and lists nothing.
    EXPECT_NE(FindNext(sr), 0);
}

TEST_F(FindFileTest, UnreadableFolderFailsAtOnce)
{
    // When RerunAsOrdinaryUser returns true, this run ends here. The rest needs a user that mode 0
    // actually denies.
    if (RerunAsOrdinaryUser())
        return;
    T.Dir("locked", 0);
    TSearchRec sr;
    // Mode 0 denies listing the folder. The mode is set back afterwards so that the tree can be
    // removed.
    EXPECT_EQ(FindFirst(T.Path(u"locked/*.*"_qs), faAnyFile, sr), EACCES);
    ::chmod(T.Raw("locked").constData(), 0755);
}

TEST_F(FindFileTest, EmptyFolderReportsOnlyDotEntries)
{
    int32_t rc = -1;
    // An empty folder still yields "." and "..", and rc is 0 (success), not a "no files" error.
    EXPECT_EQ(QStringList(List(T.Path(u"sub/*.*"_qs), faAnyFile, &rc).keys()), (QStringList{u"."_qs, u".."_qs}));
    EXPECT_EQ(rc, 0);
}

TEST(FindFile, RootReportsItsDotEntriesAsTheSystemDoes)
{
    const QMap<QString, Listed> root = List(u"/*.*"_qs);
    EXPECT_TRUE(root.contains(u"."_qs));
    EXPECT_TRUE(root.contains(u".."_qs));
    // Either of two usual top-level folders is enough to show that the real root was listed.
    EXPECT_TRUE(root.contains(u"tmp"_qs) || root.contains(u"usr"_qs));
}

TEST(FindFile, EntriesThatVanishAfterTheFolderWasReadAreSkipped)
{
    TempTree t;
    for (const char* name : {"a", "b", "c", "d", "e"})
        t.File(name, "x");
    // The order the system lists them in, which stays while nothing changes.
    QStringList order;
    TSearchRec sr;
    // Attribute 0 still lists all five plain files.
    for (int32_t rc = FindFirst(t.Path(u"*"_qs), 0, sr); rc == 0; rc = FindNext(sr))
        order << sr.Name;
    FindClose(sr);
    ASSERT_EQ(order.size(), 5);

    // The folder's names are read in one go; all but the first and the last
    // vanish before the enumeration goes on.
    ASSERT_EQ(FindFirst(t.Path(u"*"_qs), 0, sr), 0);
    EXPECT_EQ(sr.Name, order.first());
    // Removes every name except the first and the last.
    for (qsizetype i = 1; i + 1 < order.size(); ++i)
        ::unlink(t.Raw(order[i].toUtf8()).constData());
    // FindNext skips the removed names and goes straight to the last one.
    ASSERT_EQ(FindNext(sr), 0);
    EXPECT_EQ(sr.Name, order.last());
    EXPECT_EQ(FindNext(sr), ENOENT);
    FindClose(sr);
}

TEST(FindFile, AnEntryRemovedBeforeItsAttributesAreReadHasOnlyWhatItsKindAndNameTell)
{
    TempTree t;
    t.File(".gone", "hello");
    t.Dir("gone-folder");
    t.File("stays", "abc");
    TSearchRec sr;
    QMap<QString, Listed> seen;
    for (int32_t rc = FindFirst(t.Path(u"*"_qs), faAnyFile, sr); rc == 0; rc = FindNext(sr)) {
        // Every entry found so far is removed before anything but its name
        // is asked for.
        if (sr.Name == u".gone")
            ::unlink(t.Raw(".gone").constData());
        else if (sr.Name == u"gone-folder")
            ::rmdir(t.Raw("gone-folder").constData());
        // Attr and Size are asked for only after the entry is gone. .gone keeps faHidden from its
        // name and gone-folder keeps faDirectory from its kind, both with size 0.
        seen.insert(sr.Name, {sr.Attr(), sr.Size()});
        // Both removed names match one of these prefixes, and their time stamp is expected to be
        // 0.
        if (sr.Name.startsWith(u".g") || sr.Name.startsWith(u"gone")) {
            EXPECT_EQ(sr.TimeStamp(), 0) << qPrintable(sr.Name);
        }
    }
    FindClose(sr);
    const QMap<QString, Listed> expected = {
        {u"."_qs, {faDirectory, 0}},
        {u".."_qs, {faDirectory, 0}},
        {u".gone"_qs, {faHidden, 0}},
        {u"gone-folder"_qs, {faDirectory, 0}},
        {u"stays"_qs, {0, 3}},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(FindFileTest, KindsAreToldWithoutTheOtherAttributes)
{
    QMap<QString, int32_t> kinds;
    TSearchRec sr;
    for (int32_t rc = FindFirst(T.Path(u"*"_qs), faAnyFile, sr); rc == 0; rc = FindNext(sr))
        kinds.insert(sr.Name, sr.KindAttr());
    FindClose(sr);
    // Hidden, read-only and system entries all give 0 here. link-out keeps faDirectory |
    // faSymLink.
    const QMap<QString, int32_t> expected = {
        {u"."_qs, faDirectory},        {u".."_qs, faDirectory},    {u"plain.txt"_qs, 0},
        {u".hidden"_qs, 0},            {u"readonly.txt"_qs, 0},    {u"system.sys"_qs, 0},
        {u"sub"_qs, faDirectory},      {u"link-out"_qs, faDirectory | faSymLink},
        {u"dangling"_qs, faSymLink},   {BadName, 0},
    };
    EXPECT_EQ(kinds, expected);
}
