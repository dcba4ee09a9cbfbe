// Paste never leaves a partial file under a target's name, never removes a
// cut source that is not what it copied, and never reports a folder as
// copied when part of it was not.

#include "KeysReachTheList.h"
#include "PasteTest.h"
#include "TreeSnapshot.h"
#include "support/FaultGuard.h"
#include "support/WorkHold.h"

#include "platform/rtl/TDirectory.h"
#include "platform/rtl/TFolderHandle.h"

#include <QDirIterator>
#include <QMap>
#include "support/TemporaryFolder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    // Only the permission, setuid, setgid and sticky bits; 0 when lstat fails, so a missing path
    // never matches an expected mode.
    return ::lstat(path.toUtf8().constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Below root, Levels folders of 200-character names, the deepest holding
// the file "deep": longer as a path than the system lets one path be.
constexpr int DeepLevels = 24;
// 24 levels of 200 bytes plus a separator each make 4824 bytes, which the test asserts is more
// than PATH_MAX.
const QByteArray DeepName(200, 'd');

void MakeDeepTree(const QString& root, const QByteArray& content)
{
    // Each level is made and opened relative to the previous descriptor, so no call is ever handed
    // more than one name.
    int fd = ::open(root.toUtf8().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < DeepLevels; ++i) {
        ASSERT_EQ(::mkdirat(fd, DeepName.constData(), 0755), 0);
        const int sub = ::openat(fd, DeepName.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(sub, 0);
        fd = sub;
    }
    const int file = ::openat(fd, "deep", O_WRONLY | O_CREAT, 0644);
    ::close(fd);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, content.constData(), size_t(content.size())), content.size());
    ::close(file);
}

QByteArray ReadDeepTree(const QString& root)
{
    int fd = ::open(root.toUtf8().constData(), O_RDONLY | O_DIRECTORY);
    // Stops descending at the first level that cannot be opened; a missing level or file gives
    // "<missing>".
    for (int i = 0; i < DeepLevels && fd >= 0; ++i) {
        const int sub = ::openat(fd, DeepName.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = sub;
    }
    if (fd < 0)
        return "<missing>";
    const int file = ::openat(fd, "deep", O_RDONLY);
    ::close(fd);
    if (file < 0)
        return "<missing>";
    // A single read of at most 64 KiB; a read error gives an empty array rather than a negative
    // length.
    QByteArray data(1 << 16, '\0');
    const ssize_t n = ::read(file, data.data(), size_t(data.size()));
    ::close(file);
    return data.left(n < 0 ? 0 : n);
}

class PasteSafetyTest : public PasteTest {
protected:
    void TearDown() override
    {
        // Clears any hook a test left set, as when an ASSERT returned before the test's own
        // SetFaultHook(nullptr), before the base fixture tears down.
        SetFaultHook(nullptr);
        PasteTest::TearDown();
    }
};

} // namespace

TEST_F(PasteSafetyTest, AFailedCopyOverAnOldTargetLeavesItAndTheCutSourceAsTheyWere)
{
    struct Case {
        TFaultPoint Point;
        const char* FailingFile;
        int Error;
        QString Log;
    };
    // The target's write fails with ENOSPC, or the source's read fails with EIO; Log is the line
    // expected for each.
    const Case cases[] = {
        {TFaultPoint::FileWrite, "dst/a", ENOSPC, u"Stream write error. No space left on device"_qs},
        {TFaultPoint::FileRead, "src/a", EIO, u"Stream read error. Input/output error"_qs},
    };
    const QByteArray data = Content(5 * 61440, 'a');
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FailingFile);
        Write(PathOf(u"src/a"_qs), data);
        Write(PathOf(u"dst/a"_qs), "the old a");
        CopyList(u"src"_qs, {u"a"_qs}, true, u"dst"_qs);
        // The third block fails: the target was partly written by then.
        TFaultGuard fault({c.Point, PathOf(QString::fromLatin1(c.FailingFile)), 3, c.Error, {}});
        auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs});
        Paste();

        ASSERT_EQ(run->Answered(), 2);
        EXPECT_EQ(LogLines(), QStringList{c.Log});
        // The first Yes answers the question about the existing dst/a; the second answers the
        // error with CONTINUE.
        EXPECT_EQ(run->Answers[1]->Text, c.Log + u"\nCONTINUE?"_qs);
        EXPECT_EQ(ReadAll(PathOf(u"dst/a"_qs)), QByteArray("the old a"));
        EXPECT_EQ(HiddenNames(u"dst"_qs), QStringList());
        EXPECT_EQ(ReadAll(PathOf(u"src/a"_qs)), data);
        // The list of files to paste is emptied even though the move failed.
        EXPECT_TRUE(Form->FilesForCopy.empty());
        if (HasFailure())
            return;
    }
}

TEST_F(PasteSafetyTest, ASourceChangedByAnotherProgramDuringItsCopyIsNotCopiedAndACutKeepsIt)
{
    // Twenty blocks, so the change at the fourth read comes well before the copy ends.
    const qint64 size = 20 * 61440;
    const QByteArray original = Content(size, 'o');
    const QByteArray appended = original + "appended";
    const QByteArray rewritten = Content(size, 'r');
    // Eighteen bytes, shorter than the data already read by the fourth block.
    const QByteArray shortened = "eighteen bytes now";
    struct Case {
        const char* Change;
        QByteArray SourceAfter;
    };
    const Case cases[] = {
        {"append", appended}, {"rewrite", rewritten}, {"shorten", shortened}, {"replace", rewritten}};
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Change);
        const QString source = PathOf(u"src/big"_qs);
        const QString target = PathOf(u"dst/big"_qs);
        Write(source, original);
        Write(target, "the old big");
        CopyList(u"src"_qs, {u"big"_qs}, true, u"dst"_qs);
        const QByteArray change = c.Change;
        // Another program changes the file while its fourth block is read.
        auto changeFile = [&] {
            // Joined before the hook returns, so the read goes on only once the change is
            // complete.
            std::thread other([&] {
                if (change == "append") {
                    QFile f(source);
                    ASSERT_TRUE(f.open(QIODevice::Append));
                    f.write("appended");
                } else if (change == "rewrite" || change == "shorten") {
                    QFile f(source);
                    // rewrite opens without truncating, so the same-length content overwrites in
                    // place; shorten truncates first.
                    ASSERT_TRUE(f.open(change == "shorten" ? QIODevice::WriteOnly | QIODevice::Truncate
                                                           : QIODevice::ReadWrite));
                    f.write(c.SourceAfter);
                    f.close();
                    // A new time, whatever the clock's step.
                    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
                    ::utimensat(AT_FDCWD, source.toUtf8().constData(), times, 0);
                } else {
                    // Written under another name and renamed over the source, so the name points
                    // to a new file after the change.
                    Write(PathOf(u"src/.big.new"_qs), rewritten);
                    ASSERT_EQ(::rename(PathOf(u"src/.big.new"_qs).toUtf8().constData(), source.toUtf8().constData()), 0);
                }
            });
            other.join();
        };
        TFaultGuard fault({TFaultPoint::FileRead, source, 4, 0, changeFile});
        auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs});
        Paste();

        const QString err = source + u" changed during the copy and was not copied"_qs;
        ASSERT_EQ(run->Answered(), 2);
        EXPECT_EQ(run->Answers[1]->Text, err + u"\nCONTINUE?"_qs);
        EXPECT_EQ(LogLines(), QStringList{err});
        // The source holds whatever the change left: the cut removed nothing.
        EXPECT_EQ(ReadAll(source), c.SourceAfter);
        EXPECT_EQ(ReadAll(target), QByteArray("the old big"));
        EXPECT_EQ(HiddenNames(u"dst"_qs), QStringList());
        EXPECT_TRUE(Form->FilesForCopy.empty());
        if (HasFailure())
            return;
    }
}

TEST_F(PasteSafetyTest, AFolderNamedWithATrailingBlankIsMovedItselfBesideItsNamesake)
{
    MakeFolder(u"src/photos"_qs);
    MakeFolder(u"src/photos /inner"_qs);
    // photos and "photos " are different names; only the one with the trailing blank is cut.
    Write(PathOf(u"src/photos/a.jpg"_qs), "the other folder's");
    Write(PathOf(u"src/photos /a.jpg"_qs), "blank's a");
    Write(PathOf(u"src/photos /inner/b.jpg"_qs), "blank's b");
    MakeFolder(u"dst"_qs);
    const auto moved = Snapshot(PathOf(u"src/photos "_qs));
    const auto other = Snapshot(PathOf(u"src/photos"_qs));
    CopyList(u"src"_qs, {u"photos "_qs}, true, u"dst"_qs);
    {
        TNoDialogGuard guard;
        Paste();
    }
    // dst gets exactly "photos ", with its inner folder, and no folder named photos.
    EXPECT_EQ(Snapshot(PathOf(u"dst/photos "_qs)), moved);
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"dst/photos"_qs)));
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"src/photos "_qs)));
    // The namesake in src is untouched by the move.
    EXPECT_EQ(Snapshot(PathOf(u"src/photos"_qs)), other);
    EXPECT_EQ(LogLines(), QStringList());
}

TEST_F(PasteSafetyTest, ASubFolderThatCannotBeReadFailsTheFolderAndTheCutKeepsIt)
{
    MakeFolder(u"src/tree/sub"_qs);
    Write(PathOf(u"src/tree/ok"_qs), "ok");
    Write(PathOf(u"src/tree/sub/in"_qs), "in");
    MakeFolder(u"dst"_qs);
    const auto before = Snapshot(PathOf(u"src/tree"_qs));
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    // As a folder that may be read but not searched, also for root.
    TFaultGuard fault({TFaultPoint::FolderRead, PathOf(u"src/tree/sub"_qs), 1, EACCES, {}});
    auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs});
    Paste();

    ASSERT_EQ(run->Answered(), 2);
    const QString err = u"Cannot read folder \""_qs + PathOf(u"src/tree/sub"_qs) + u"\". Permission denied"_qs;
    EXPECT_EQ(LogLines(), QStringList{err});
    // First the error about sub, then the question that the tree as a whole could not be copied.
    EXPECT_EQ(run->Answers[0]->Text, err + u"\nCONTINUE?"_qs);
    EXPECT_EQ(run->Answers[1]->Text, u"Can not copy: "_qs + PathOf(u"src/tree"_qs) + u"\nCONTINUE?"_qs);
    EXPECT_EQ(Snapshot(PathOf(u"src/tree"_qs)), before);
    // The tree's other file was still copied.
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/ok"_qs)), QByteArray("ok"));
}

TEST_F(PasteSafetyTest, AFolderSwappedForALinkDuringTheCopyNeverLeadsItOutOfTheTree)
{
    TTemporaryFolder outside;
    Write(outside.path() + u"/precious"_qs, "keep");
    MakeFolder(u"src/tree/sub"_qs);
    Write(PathOf(u"src/tree/sub/inner"_qs), "inner");
    MakeFolder(u"dst"_qs);
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    // Once the copy has entered sub, another program moves it away and puts
    // a link to the outside folder in its place.
    const QString sub = PathOf(u"src/tree/sub"_qs);
    // Runs at the first listing of sub: sub is renamed away and a link named sub to the outside
    // folder takes its name.
    TFaultGuard fault({TFaultPoint::FolderRead, sub, 1, 0, [&] {
                           ASSERT_EQ(::rename(sub.toUtf8().constData(), PathOf(u"src/away"_qs).toUtf8().constData()), 0);
                           ASSERT_EQ(::symlink(outside.path().toUtf8().constData(), sub.toUtf8().constData()), 0);
                       }});
    {
        TNoDialogGuard guard;
        Paste();
    }
    // dst holds sub's real contents, so the copy went on reading the folder it had entered and not
    // the link.
    EXPECT_EQ(Snapshot(PathOf(u"dst/tree"_qs)), (QMap<QString, QByteArray>{{u"sub"_qs, "<dir>"}, {u"sub/inner"_qs, "inner"}}));
    // The outside folder keeps exactly its one file.
    EXPECT_EQ(Snapshot(outside.path()), (QMap<QString, QByteArray>{{u"precious"_qs, "keep"}}));
    EXPECT_EQ(ReadAll(PathOf(u"src/away/inner"_qs)), QByteArray("inner"));
    // The link was not what the copy copied: the cut leaves it.
    EXPECT_EQ(LogLines(), QStringList{sub + u" changed during the copy and was not removed"_qs});
    // The link is still in place of sub and still points to the outside folder.
    EXPECT_EQ(QFileInfo(sub).symLinkTarget(), outside.path());
}

TEST_F(PasteSafetyTest, AFileAnotherProgramPutsInPlaceOfACutSubFolderWhileItIsRemovedStays)
{
    MakeFolder(u"src/tree/sub"_qs);
    Write(PathOf(u"src/tree/sub/inner"_qs), "inner");
    MakeFolder(u"dst"_qs);
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    // The copy reads sub first; while the removal of the cut source empties
    // it, another program moves it away and saves a file under its name.
    const QString sub = PathOf(u"src/tree/sub"_qs);
    // Count 2 picks the removal's listing of sub; the hook puts a file named sub in the folder's
    // place.
    TFaultGuard fault({TFaultPoint::FolderRead, sub, 2, 0, [&] {
                           ASSERT_EQ(::rename(sub.toUtf8().constData(), PathOf(u"src/away"_qs).toUtf8().constData()), 0);
                           Write(sub, "precious");
                       }});
    {
        TNoDialogGuard guard;
        Paste();
    }
    EXPECT_EQ(Snapshot(PathOf(u"dst/tree"_qs)), (QMap<QString, QByteArray>{{u"sub"_qs, "<dir>"}, {u"sub/inner"_qs, "inner"}}));
    // The file was not what the copy copied: the cut leaves it.
    EXPECT_EQ(Snapshot(PathOf(u"src/tree"_qs)), (QMap<QString, QByteArray>{{u"sub"_qs, "precious"}}));
    EXPECT_EQ(LogLines(), QStringList{sub + u" changed during the copy and was not removed"_qs});
}

TEST_F(PasteSafetyTest, ATreeDeeperThanThePathLimitIsMovedWhole)
{
    MakeFolder(u"src/deep"_qs);
    MakeFolder(u"dst"_qs);
    MakeDeepTree(PathOf(u"src/deep"_qs), "at the bottom");
    // The deep tree must really be longer than a path may be, or the test would prove nothing.
    ASSERT_GT(DeepLevels * (DeepName.size() + 1), PATH_MAX);
    CopyList(u"src"_qs, {u"deep"_qs}, true, u"dst"_qs);
    {
        TNoDialogGuard guard;
        Paste();
    }
    EXPECT_EQ(LogLines(), QStringList());
    // Read level by level through descriptors, because the whole path is too long to open at once.
    EXPECT_EQ(ReadDeepTree(PathOf(u"dst/deep"_qs)), QByteArray("at the bottom"));
    // The source is gone, so the removal also reached every level.
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"src/deep"_qs)));
    // Too deep for the temporary folder's own clean-up by path.
    TDirectory::Delete(PathOf(u"dst/deep"_qs), true);
}

TEST_F(PasteSafetyTest, CopiesKeepTheirSourcesPermissionBits)
{
    MakeFolder(u"src/tree"_qs);
    MakeFolder(u"dst"_qs);
    struct Case {
        QString Name;
        mode_t Mode;
    };
    // tree/tool's own mode is set before tree's, because tree comes after it in the array.
    const Case cases[] = {{u"run.sh"_qs, 0755}, {u"secret"_qs, 0600}, {u"tree/tool"_qs, 0711}, {u"tree"_qs, 0750}};
    for (const Case& c : cases) {
        // The folder already exists from MakeFolder; only files are written.
        if (c.Name != u"tree")
            Write(PathOf(u"src/"_qs + c.Name), "#!/bin/sh\n");
        ASSERT_EQ(::chmod(PathOf(u"src/"_qs + c.Name).toUtf8().constData(), c.Mode), 0);
    }
    // false makes this a copy, so the source modes are checked below as well.
    CopyList(u"src"_qs, {u"run.sh"_qs, u"secret"_qs, u"tree"_qs}, false, u"dst"_qs);
    {
        TNoDialogGuard guard;
        Paste();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(ModeOf(PathOf(u"dst/"_qs + c.Name)), c.Mode);
        // The copy must also leave the source bits as they were.
        EXPECT_EQ(ModeOf(PathOf(u"src/"_qs + c.Name)), c.Mode);
    }
}

TEST_F(PasteSafetyTest, ACutFolderKeepsWhatAnotherProgramAddedDuringItsCopy)
{
    MakeFolder(u"src/tree/sub"_qs);
    MakeFolder(u"src/tree/quiet"_qs);
    const QByteArray big = Content(10 * 61440, 'b');
    Write(PathOf(u"src/tree/sub/big"_qs), big);
    Write(PathOf(u"src/tree/ok"_qs), "ok");
    Write(PathOf(u"src/tree/quiet/q"_qs), "q");
    MakeFolder(u"dst"_qs);
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    // While the big file's third block is read, another program adds a
    // file beside it.
    TFaultGuard fault({TFaultPoint::FileRead, PathOf(u"src/tree/sub/big"_qs), 3, 0,
                       [&] { Write(PathOf(u"src/tree/sub/added"_qs), "added"); }});
    {
        TNoDialogGuard guard;
        Paste();
    }
    // Only the added file is logged; every other entry of the cut tree is removed, which leaves
    // sub holding just added.
    EXPECT_EQ(LogLines(), QStringList{PathOf(u"src/tree/sub/added"_qs) + u" changed during the copy and was not removed"_qs});
    EXPECT_EQ(Snapshot(PathOf(u"src/tree"_qs)),
              (QMap<QString, QByteArray>{{u"sub"_qs, "<dir>"}, {u"sub/added"_qs, "added"}}));
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/ok"_qs)), QByteArray("ok"));
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/quiet/q"_qs)), QByteArray("q"));
    // big is copied whole although a file was added beside it during its copy.
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/sub/big"_qs)), big);
    EXPECT_TRUE(Form->FilesForCopy.empty());
}

TEST_F(PasteSafetyTest, StopGivesTheKeyboardBackToTheFileList)
{
    // The worker is held in the big file's second block until Stop was
    // clicked: the button that had the focus is hidden by its own click.
    MakeFolder(u"src"_qs);
    Write(PathOf(u"src/big"_qs), Content(4 * 61440, 'b'));
    MakeFolder(u"dst"_qs);
    Write(PathOf(u"dst/keep"_qs), "keep");
    CopyList(u"src"_qs, {u"big"_qs}, false, u"dst"_qs);
    FocusList();
    TWorkHold hold;
    TFaultGuard fault({TFaultPoint::FileRead, PathOf(u"src/big"_qs), 2, 0, [&] { hold.Hold(); }});
    {
        TNoDialogGuard guard;
        // Started through the action handler and not through Paste, so the test can click Stop
        // while the worker is held.
        Form->AcPasteExecute(nullptr);
        ASSERT_TRUE(hold.WaitUntilHeld("the copy of big"));
        MouseClick(Form->BStop, TPoint(10, 10));
        // Released only after the click, so Stop takes effect during big's copy.
        hold.Release();
        WaitForWorker();
    }
    EXPECT_FALSE(Form->PanelProgress->Visible());
    // ReadAll gives "<missing>" for an absent file: the stopped copy left nothing under dst/big.
    EXPECT_EQ(ReadAll(PathOf(u"dst/big"_qs)), QByteArray("<missing>"));
    // After Stop hid the focused button, key presses must reach the file list.
    ExpectKeysReachTheList(List());
}

TEST_F(PasteSafetyTest, ACutSourceGoesOnlyOnceItsCopyIsOnTheDisk)
{
    // One sync serves the whole batch: asked once, after every copy and
    // while every source is still there; when it fails, every source stays
    // with its line.
    struct Case {
        int Error; // putting the target's file system on the disk
        bool Cut;
    };
    // A cut whose sync succeeds, a cut whose sync fails with EIO, and a copy, which must not sync
    // at all.
    const Case cases[] = {{0, true}, {EIO, true}, {0, false}};
    // Whether anything, a link included, has the name.
    auto exists = [](const QString& path) {
        struct stat st {};
        return ::lstat(path.toUtf8().constData(), &st) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Cut ? "cut" : "copied") + ", error " + std::to_string(c.Error));
        // A link is moved as itself; a copy would follow it.
        const QStringList names = c.Cut ? QStringList{u"a"_qs, u"link"_qs, u"folder"_qs, u"b"_qs, u"c"_qs}
                                        : QStringList{u"a"_qs, u"folder"_qs, u"b"_qs, u"c"_qs};
        MakeFolder(u"src/folder/sub"_qs);
        MakeFolder(u"dst"_qs);
        Write(PathOf(u"src/folder/sub/inner"_qs), "inner");
        Write(PathOf(u"src/folder/top"_qs), "top");
        if (c.Cut) {
            ASSERT_EQ(::symlink("elsewhere", PathOf(u"src/link"_qs).toUtf8().constData()), 0);
        }
        for (const char* file : {"a", "b", "c"})
            Write(PathOf(u"src/"_qs + QLatin1String(file)), Content(4096, file[0]));
        const QMap<QString, QByteArray> sources = Snapshot(PathOf(u"src"_qs));
        CopyList(u"src"_qs, names, c.Cut, u"dst"_qs);
        int asked = 0;
        QStringList copiedThen, sourcesThen;
        // At the sync the hook records which names exist in dst and in src; both lists must equal
        // names, so every copy was made while no source was gone yet.
        SetFaultHook([&](TFaultPoint Point, const QString&) {
            if (Point != TFaultPoint::FileSystemSync)
                return 0;
            ++asked;
            for (const QString& name : names) {
                if (exists(PathOf(u"dst/"_qs + name)))
                    copiedThen << name;
                if (exists(PathOf(u"src/"_qs + name)))
                    sourcesThen << name;
            }
            // The case's error becomes the result of the sync.
            return c.Error;
        });
        {
            TNoDialogGuard guard;
            Paste();
        }
        SetFaultHook(nullptr);
        EXPECT_EQ(asked, c.Cut ? 1 : 0);
        if (c.Cut) {
            EXPECT_EQ(copiedThen, names);
            EXPECT_EQ(sourcesThen, names);
        }
        EXPECT_EQ(Snapshot(PathOf(u"dst"_qs)), sources);
        // Sources stay for a copy, and also for a cut whose sync failed.
        const bool kept = !c.Cut || c.Error != 0;
        const QMap<QString, QByteArray> none;
        EXPECT_EQ(Snapshot(PathOf(u"src"_qs)), kept ? sources : none);
        QStringList lines;
        if (c.Error)
            for (const QString& name : names)
                lines << PathOf(u"src/"_qs + name) + u" was not removed: its copy could not be put on the disk (Input/output error)"_qs;
        EXPECT_EQ(LogLines(), lines);
        EXPECT_TRUE(Form->FilesForCopy.empty());
        // Ends the loop at the first failing case, since the next one rebuilds the same folders.
        ASSERT_FALSE(HasFailure());
        // Each case starts from empty folders, so both trees are removed here.
        TDirectory::Delete(PathOf(u"src"_qs), true);
        TDirectory::Delete(PathOf(u"dst"_qs), true);
    }
}

TEST_F(PasteSafetyTest, ACutOfLargeFilesRemovesItsSourcesOnceTheirCopiesHoldAQuarterGibibyte)
{
    // Files of 100 MiB that are one hole each: copied as holes, they take no
    // room. The first three hold 300 MiB, enough that their sources go
    // before the fourth is copied; the fourth goes when the Paste ends.
    constexpr off_t kSize = off_t(100) << 20;
    const QStringList names{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    for (const QString& name : names) {
        const int fd = ::open(PathOf(u"src/"_qs + name).toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate extends the empty file, so each source is a single 100 MiB hole.
        EXPECT_EQ(::ftruncate(fd, kSize), 0);
        ::close(fd);
    }
    auto present = [&](const QString& folder) {
        QStringList found;
        for (const QString& name : names) {
            struct stat st {};
            // The full size is required, so a partial copy does not count as present.
            if (::lstat(PathOf(folder + u'/' + name).toUtf8().constData(), &st) == 0 && st.st_size == kSize)
                found << name;
        }
        return found;
    };
    CopyList(u"src"_qs, names, true, u"dst"_qs);
    std::vector<QStringList> copiedAtSync, sourcesAtSync;
    SetFaultHook([&](TFaultPoint Point, const QString&) {
        if (Point == TFaultPoint::FileSystemSync) {
            copiedAtSync.push_back(present(u"dst"_qs));
            sourcesAtSync.push_back(present(u"src"_qs));
        }
        return 0;
    });
    {
        TNoDialogGuard guard;
        Paste();
    }
    SetFaultHook(nullptr);
    // Two syncs: the first after a, b and c are copied, with all four sources still there; the
    // second after d, when only d's source is left.
    const std::vector<QStringList> copied{{u"a"_qs, u"b"_qs, u"c"_qs}, names};
    const std::vector<QStringList> sources{names, {u"d"_qs}};
    EXPECT_EQ(copiedAtSync, copied);
    EXPECT_EQ(sourcesAtSync, sources);
    EXPECT_EQ(present(u"dst"_qs), names);
    EXPECT_EQ(present(u"src"_qs), QStringList());
    EXPECT_EQ(LogLines(), QStringList());
}

TEST_F(PasteSafetyTest, StopDuringTheRemovalOfACutFolderLeavesWhatItHadNotReached)
{
    // A folder whose removal is held while it is listed: Stop ends the
    // removal there. The folder of the two listed first is removed but for
    // a file another program added once the copy was done.
    MakeFolder(u"src/tree/p"_qs);
    MakeFolder(u"src/tree/q"_qs);
    MakeFolder(u"dst"_qs);
    for (const char* folder : {"p", "q"})
        for (const char* file : {"1", "2", "3"})
            Write(PathOf(u"src/tree/"_qs + QLatin1String(folder) + u'/' + QLatin1String(file)), folder);
    Write(PathOf(u"src/after"_qs), "after");
    const QMap<QString, QByteArray> sources = Snapshot(PathOf(u"src"_qs));
    // The order the removal meets the two folders in is the system's.
    QStringList order;
    {
        const TFolderHandle tree = TFolderHandle::Open(PathOf(u"src/tree"_qs));
        std::vector<QByteArray> listed;
        // The test lists src/tree itself, so it knows which folder the removal reaches first.
        ASSERT_TRUE(tree.ReadNames(listed));
        for (const QByteArray& name : listed)
            order << QString::fromUtf8(name);
    }
    // tree holds only the folders p and q.
    ASSERT_EQ(order.size(), 2);
    const QString first = u"src/tree/"_qs + order[0], second = u"src/tree/"_qs + order[1];

    CopyList(u"src"_qs, {u"tree"_qs, u"after"_qs}, true, u"dst"_qs);
    TWorkHold hold;
    std::atomic<int> syncs{0};
    SetFaultHook([&](TFaultPoint Point, const QString& Path) {
        // The first sync comes after every copy, so the file written then is added to the first
        // folder only after it was copied.
        if (Point == TFaultPoint::FileSystemSync && ++syncs == 1)
            Write(PathOf(first + u"/added"_qs), "added");
        else if (Point == TFaultPoint::FolderRead && syncs > 0 && Path == PathOf(second))
            hold.Hold();
        return 0;
    });
    {
        TNoDialogGuard guard;
        Form->AcPasteExecute(nullptr);
        ASSERT_TRUE(hold.WaitUntilHeld("the removal of the second folder"));
        // The progress panel shows while the worker is held; the click must hide it at once.
        ASSERT_TRUE(Form->PanelProgress->Visible());
        MouseClick(Form->BStop, TPoint(10, 10));
        EXPECT_FALSE(Form->PanelProgress->Visible());
        hold.Release();
        WaitForWorker();
    }
    SetFaultHook(nullptr);
    // One sync for the whole batch, taken before the removal began.
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(Snapshot(PathOf(u"dst"_qs)), sources);
    // The second folder stays whole, and so does the next entry's source,
    // which the removal did not reach either.
    QMap<QString, QByteArray> left = sources;
    for (const char* file : {"1", "2", "3"})
        left.remove(u"tree/"_qs + order[0] + u'/' + QLatin1String(file));
    left.insert(u"tree/"_qs + order[0] + u"/added"_qs, "added");
    EXPECT_EQ(Snapshot(PathOf(u"src"_qs)), left);
    EXPECT_EQ(LogLines(), QStringList{PathOf(first + u"/added"_qs) + u" changed during the copy and was not removed"_qs});
    EXPECT_TRUE(Form->FilesForCopy.empty());
    // After Stop the paste is no longer marked as a cut.
    EXPECT_FALSE(Form->IsCut);
}
