#include "support/PrintQString.h"
#include "TempTree.h"

#include "platform/rtl/FaultHook.h"
#include "platform/rtl/FindMask.h"
#include "platform/rtl/FolderEntries.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <utility>

namespace {

// Each entry's kind, and whether it is a link itself.
using TListing = std::map<QString, std::pair<TFolderEntryKind, bool>>;

TListing Listing(const TFolderHandle& folder, const QString& mask = u"*.*"_qs)
{
    TListing out;
    std::vector<TFolderEntry> entries;
    EXPECT_TRUE(ReadFolderEntries(folder, TFindMask(mask), entries));
    for (const TFolderEntry& e : entries) {
        EXPECT_EQ(QString::fromUtf8(e.Bytes), e.Name);
        out[e.Name] = {e.Kind, e.Link};
    }
    return out;
}

} // namespace

TEST(FolderEntries, EveryEntryWithItsKindAndTheMasksChoice)
{
    TempTree t;
    t.Dir("dir");
    t.File("a.txt");
    t.File(".hidden");
    t.Link("dir", "dir-link");
    t.Link("a.txt", "file-link");
    t.Link("nowhere", "dangling");
    ASSERT_EQ(::mkfifo(t.Raw("fifo").constData(), 0644), 0);
    const TFolderHandle root = TFolderHandle::Open(t.Root());
    using K = TFolderEntryKind;
    const TListing all{{u"dir"_qs, {K::Folder, false}},          {u"a.txt"_qs, {K::File, false}},
                       {u".hidden"_qs, {K::File, false}},        {u"dir-link"_qs, {K::LinkToFolder, true}},
                       {u"file-link"_qs, {K::File, true}},       {u"dangling"_qs, {K::File, true}},
                       {u"fifo"_qs, {K::File, false}}};
    EXPECT_EQ(Listing(root), all);
    EXPECT_EQ(Listing(root, u"*.txt"_qs), (TListing{{u"a.txt"_qs, {K::File, false}}}));
}

TEST(FolderEntries, AnInjectedFailureEndsTheListing)
{
    TempTree t;
    t.File("a");
    const TFolderHandle root = TFolderHandle::Open(t.Root());
    SetFaultHook([&](TFaultPoint Point, const QString& Path) {
        return Point == TFaultPoint::FolderRead && Path == t.Root() ? EACCES : 0;
    });
    std::vector<TFolderEntry> entries;
    errno = 0;
    EXPECT_FALSE(ReadFolderEntries(root, TFindMask(u"*"_qs), entries));
    EXPECT_EQ(errno, EACCES);
    SetFaultHook(nullptr);
    EXPECT_TRUE(ReadFolderEntries(root, TFindMask(u"*"_qs), entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(FolderEntries, CreateChildMakesOrTakesAFolderButNeverALink)
{
    TempTree t;
    t.Dir("existing");
    t.File("file");
    t.Link("existing", "link");
    const TFolderHandle root = TFolderHandle::Open(t.Root());
    bool created = false;
    const TFolderHandle made = root.CreateChild("new", created);
    ASSERT_TRUE(made.IsOpen());
    EXPECT_TRUE(created);
    EXPECT_EQ(t.Mode("new"), mode_t(0700));
    EXPECT_TRUE(made.SetMode(0751));
    EXPECT_EQ(made.Mode(), 0751u);
    EXPECT_TRUE(root.CreateChild("existing", created).IsOpen());
    EXPECT_FALSE(created);
    for (const char* name : {"file", "link"}) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_FALSE(root.CreateChild(name, created).IsOpen());
        EXPECT_EQ(errno, ENOTDIR);
    }
}
