/*
 * Tests ReadFolderEntries and TFolderHandle::CreateChild on real temporary folders. Listing reads
 * an open folder through a TFindMask, checks that each entry's byte name converts to its Name, and
 * maps each name to its kind and link flag. SetFaultHook and a callback run on system calls let
 * tests fail a folder read, or swap a newly made folder for something else just before it is
 * opened. A hook stays set until SetFaultHook(nullptr) clears it.
 */
#include "support/PrintQString.h"
#include "TempTree.h"
#include "support/SystemCallStandIn.h"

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

// The read is expected to succeed. If a name repeats, the later entry replaces the earlier one in
// the map.
TListing Listing(const TFolderHandle& folder, const QString& mask = u"*.*"_qs)
{
    TListing out;
    std::vector<TFolderEntry> entries;
    EXPECT_TRUE(ReadFolderEntries(folder, TFindMask(mask), entries));
    for (const TFolderEntry& e : entries) {
        // Every name used here is UTF-8, so the raw bytes and Name must agree.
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
    // A fifo is neither a folder nor a link, and it is expected as File.
    ASSERT_EQ(::mkfifo(t.Raw("fifo").constData(), 0644), 0);
    const TFolderHandle root = TFolderHandle::Open(t.Root());
    using K = TFolderEntryKind;
    // The listing has no "." or "..". A link to a folder is LinkToFolder, while a link to a file
    // or to nothing is File with Link set.
    const TListing all{{u"dir"_qs, {K::Folder, false}},          {u"a.txt"_qs, {K::File, false}},
                       {u".hidden"_qs, {K::File, false}},        {u"dir-link"_qs, {K::LinkToFolder, true}},
                       {u"file-link"_qs, {K::File, true}},       {u"dangling"_qs, {K::File, true}},
                       {u"fifo"_qs, {K::File, false}}};
    EXPECT_EQ(Listing(root), all);
    // Only a.txt matches "*.txt".
    EXPECT_EQ(Listing(root, u"*.txt"_qs), (TListing{{u"a.txt"_qs, {K::File, false}}}));
}

TEST(FolderEntries, AnInjectedFailureEndsTheListing)
{
    TempTree t;
    t.File("a");
    const TFolderHandle root = TFolderHandle::Open(t.Root());
    // Fails only reads of this folder. 0 means no fault.
    SetFaultHook([&](TFaultPoint Point, const QString& Path) {
        return Point == TFaultPoint::FolderRead && Path == t.Root() ? EACCES : 0;
    });
    std::vector<TFolderEntry> entries;
    errno = 0;
    // The injected code reaches the caller as errno, and the read returns false.
    EXPECT_FALSE(ReadFolderEntries(root, TFindMask(u"*"_qs), entries));
    EXPECT_EQ(errno, EACCES);
    SetFaultHook(nullptr);
    // Once the hook is cleared, the same vector ends up holding just the one file.
    EXPECT_TRUE(ReadFolderEntries(root, TFindMask(u"*"_qs), entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(FolderEntries, CreateChildMakesOrTakesAFolderButNeverALink)
{
    using TMade = TFolderHandle::TMade;
    TempTree t;
    t.Dir("existing");
    t.File("file");
    t.Link("existing", "link");
    const TFolderHandle root = TFolderHandle::Open(t.Root());
    TMade made = TMade::Failed;
    // true lets an existing folder be taken, and made tells which case happened. A new folder gets
    // mode 0700.
    const TFolderHandle created = root.CreateChild("new", true, made);
    ASSERT_TRUE(created.IsOpen());
    EXPECT_EQ(made, TMade::Made);
    EXPECT_EQ(t.Mode("new"), mode_t(0700));
    // The mode is set through the handle and read back through it.
    EXPECT_TRUE(created.SetMode(0751));
    EXPECT_EQ(created.Mode(), 0751u);
    EXPECT_TRUE(root.CreateChild("existing", true, made).IsOpen());
    EXPECT_EQ(made, TMade::Existing);
    errno = 0;
    // With false, an existing folder is an error: EEXIST, and made is Failed.
    EXPECT_FALSE(root.CreateChild("existing", false, made).IsOpen());
    EXPECT_EQ(made, TMade::Failed);
    EXPECT_EQ(errno, EEXIST);
    // A file, or a link to a folder, is refused with ENOTDIR even when existing folders may be
    // taken.
    for (const char* name : {"file", "link"}) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_FALSE(root.CreateChild(name, true, made).IsOpen());
        EXPECT_EQ(made, TMade::Failed);
        EXPECT_EQ(errno, ENOTDIR);
    }
}

TEST(FolderEntries, ANewFolderSwappedBeforeItIsOpenedIsNotTaken)
{
    using TMade = TFolderHandle::TMade;
    struct Case {
        const char* Name;
        const char* Swap; // what another program puts in the new folder's place
    };
    const Case cases[] = {{"link", "a link to a folder"}, {"folder", "another folder"}, {"file", "a file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Swap);
        TempTree t, outside;
        outside.File("kept", "k", 0600);
        t.Dir("other", 0750);
        const QString made = t.Path(u"new"_qs);
        const TFolderHandle root = TFolderHandle::Open(t.Root());
        const QByteArray swap = c.Name;
        // Just before the new folder is opened.
        TSystemCallStandIn standIn([&](const TSystemCallArgs& Args) {
            // Acts only on the OpenAt of the new folder's path. It moves the just-made folder away
            // and puts the swap in its place.
            if (Args.Call != TSystemCall::OpenAt || Args.Path() != made)
                return 0;
            EXPECT_EQ(::rename(t.Raw("new").constData(), t.Raw("away").constData()), 0);
            if (swap == "link")
                t.Link(outside.RootBytes(), "new");
            else if (swap == "folder")
                EXPECT_EQ(::rename(t.Raw("other").constData(), t.Raw("new").constData()), 0);
            else
                t.File("new", "f");
            return 0;
        });
        TMade outcome = TMade::Made;
        // In each case nothing is opened, and the outcome is Changed.
        EXPECT_FALSE(root.CreateChild("new", true, outcome).IsOpen());
        EXPECT_EQ(outcome, TMade::Changed);
        // The file outside, reachable through the link case, is untouched.
        EXPECT_EQ(ReadRaw(outside.Raw("kept")), QByteArray("k"));
        if (swap == "folder") {
            // The folder moved into place keeps its 0750, so CreateChild did not give it the new
            // folder's mode.
            EXPECT_EQ(t.Mode("new"), mode_t(0750));
        }
    }
}
