// Paste while other programs change what it works on: a copy takes a
// target's name only while it is free or still holds the file the user
// agreed to replace, only a source unchanged to its end is copied, a cut
// link moves as a link, holes stay holes, and closing the window ends a
// folder copy at its next block.

#include "PasteTest.h"
#include "TreeSnapshot.h"
#include "support/FaultGuard.h"
#include "support/SparseFiles.h"

#include "platform/rtl/SymLink.h"

#include <QCloseEvent>
#include <QMap>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tail of the overwrite question; the tests expect the whole dialog text to be the target's path
// followed by this.
const QString ReplaceIt = u" already exists.\nDo you want to replace it?"_qs;

// A file's bytes and permission bits, for "byte-identical and untouched".
struct TFileState {
    QByteArray Content;
    QFile::Permissions Permissions;

    // Defaulted equality, so one EXPECT_EQ checks the content and the permission bits together.
    bool operator==(const TFileState&) const = default;
};

TFileState StateOf(const QString& Path)
{
    return {ReadAll(Path), QFile::permissions(Path)};
}

struct stat StatOf(const QString& Path)
{
    struct stat st {};
    // lstat describes a link itself, not the file it points to; on failure the error is reported
    // and a zeroed stat is still returned.
    EXPECT_EQ(::lstat(Path.toUtf8().constData(), &st), 0) << Path.toStdString();
    return st;
}

// Another program saves a file under Path, with permission bits of its own
// and a modification time no copy has.
void SaveAsAnotherProgram(const QString& Path, const QByteArray& Content)
{
    Write(Path, Content);
    // Mode 0640 gives owner read-write and group read, the bits that the tests later expect in the
    // other program's file.
    ASSERT_EQ(::chmod(Path.toUtf8().constData(), 0640), 0);
    // UTIME_OMIT leaves the access time alone; the modification time is set to second 1000000000
    // after the epoch.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path.toUtf8().constData(), times, 0), 0);
}

// What a Paste asked and left when the only question was about Target's
// name: every answer given, the last one about Target; nothing logged and
// no temporary file left.
void ExpectAskedOnlyAbout(const TDialogRun& Run, qsizetype Answers, const QString& Target, const QStringList& Log,
                          const QStringList& Hidden)
{
    // An ASSERT rather than an EXPECT, so back() is never reached on an empty answer list.
    ASSERT_EQ(Run.Answered(), Answers);
    EXPECT_EQ(Run.Answers.back()->Text, Target + ReplaceIt);
    EXPECT_EQ(Log, QStringList());
    EXPECT_EQ(Hidden, QStringList());
}

} // namespace

TEST_F(PasteTest, ANameAnotherProgramTakesDuringTheCopyIsAskedAboutAndKeptUnlessReplaced)
{
    struct Case {
        const char* Name;
        // OldTarget true adds a first question, answered Yes, before the name is taken again
        // during the copy.
        bool OldTarget; // the first question was answered Yes over it
        QStringList Answers;
        bool Replaced;
    };
    const Case cases[] = {
        {"free name taken, No", false, {u"No"_qs}, false},
        {"free name taken, Yes", false, {u"Yes"_qs}, true},
        {"agreed target changed, No", true, {u"Yes"_qs, u"No"_qs}, false},
        {"agreed target changed, Yes", true, {u"Yes"_qs, u"Yes"_qs}, true},
    };
    // Five blocks of 61440 bytes, so the hook on the third read runs while the target is only
    // partly written.
    const QByteArray data = Content(5 * 61440, 'a');
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    const QString source = PathOf(u"src/a"_qs), target = PathOf(u"dst/a"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(source, data);
        // Removed first so that a case without OldTarget starts with the name free, whatever the
        // previous case left.
        QFile::remove(target);
        if (c.OldTarget)
            Write(target, "the old a");
        // true makes this a cut, so a replaced target must also mean that the source is gone.
        CopyList(u"src"_qs, {u"a"_qs}, true, u"dst"_qs);
        // An editor saves under the target's name while the third block is
        // read.
        TFaultGuard fault({TFaultPoint::FileRead, source, 3, 0,
                           [&] { SaveAsAnotherProgram(target, "the other program's a"); }});
        // The same bits as the 0640 that SaveAsAnotherProgram sets: Qt reports the owner's bits as
        // both Owner and User for the owning user.
        const TFileState other{"the other program's a", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                            QFile::WriteUser | QFile::ReadGroup};
        auto run = AnswerDialogs(c.Answers);
        Paste();

        // In all four cases nothing is logged and no hidden temporary file is left in dst.
        ExpectAskedOnlyAbout(*run, c.Answers.size(), target, LogLines(), HiddenNames(u"dst"_qs));
        if (c.Replaced) {
            EXPECT_EQ(ReadAll(target), data);
            EXPECT_FALSE(QFileInfo::exists(source));
        } else {
            EXPECT_EQ(StateOf(target), other);
            EXPECT_EQ(ReadAll(source), data);
        }
        // Stops at the first failing case, so later cases do not run on what it left behind.
        if (HasFailure())
            return;
    }
}

TEST_F(PasteTest, ANameTakenDuringAFolderCopyIsAskedAboutAndTheCutKeepsTheFolder)
{
    MakeFolder(u"src/tree"_qs);
    const QByteArray data = Content(4 * 61440, 't');
    Write(PathOf(u"src/tree/a"_qs), data);
    MakeFolder(u"dst"_qs);
    const auto before = Snapshot(PathOf(u"src/tree"_qs));
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    const QString target = PathOf(u"dst/tree/a"_qs);
    TFaultGuard fault({TFaultPoint::FileRead, PathOf(u"src/tree/a"_qs), 2, 0,
                       [&] { SaveAsAnotherProgram(target, "the other program's a"); }});
    // No keeps the other program's file; the second question then reports the whole folder as not
    // copied, and Yes goes on.
    auto run = AnswerDialogs({u"No"_qs, u"Yes"_qs});
    Paste();

    ASSERT_EQ(run->Answered(), 2);
    EXPECT_EQ(run->Answers[0]->Text, target + ReplaceIt);
    EXPECT_EQ(run->Answers[1]->Text, u"Can not copy: "_qs + PathOf(u"src/tree"_qs) + u"\nCONTINUE?"_qs);
    EXPECT_EQ(ReadAll(target), QByteArray("the other program's a"));
    // Mode 0640 shows that the kept file is the other program's own and not a copy of the source
    // written over it.
    EXPECT_EQ(StatOf(target).st_mode & 07777, mode_t(0640));
    EXPECT_EQ(HiddenNames(u"dst/tree"_qs), QStringList());
    // Equal to the snapshot taken before the paste: because part of the folder was not copied, the
    // cut removed nothing from it.
    EXPECT_EQ(Snapshot(PathOf(u"src/tree"_qs)), before);
}

TEST_F(PasteTest, AFileChangedDuringAFolderCopyIsNotCopiedAndTheCutKeepsTheFolder)
{
    MakeFolder(u"src/tree"_qs);
    Write(PathOf(u"src/tree/big"_qs), Content(6 * 61440, 'b'));
    Write(PathOf(u"src/tree/ok"_qs), "ok");
    MakeFolder(u"dst/tree"_qs);
    // dst/tree already exists, so the first of the three Yes answers agrees to replace it.
    Write(PathOf(u"dst/tree/big"_qs), "the old big");
    const QString big = PathOf(u"src/tree/big"_qs);
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    // Another program saves the file shorter while its third block is read.
    TFaultGuard fault({TFaultPoint::FileRead, big, 3, 0, [&] { Write(big, "short now"); }});
    // The source tree as it should be left: the snapshot from before the paste, but with big's
    // content as the other program wrote it.
    const auto changed = [&] {
        auto tree = Snapshot(PathOf(u"src/tree"_qs));
        tree[u"big"_qs] = "short now";
        return tree;
    }();
    auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs, u"Yes"_qs});
    Paste();

    const QString err = big + u" changed during the copy and was not copied"_qs;
    ASSERT_EQ(run->Answered(), 3);
    EXPECT_EQ(run->Answers[0]->Text, PathOf(u"dst/tree"_qs) + ReplaceIt);
    EXPECT_EQ(run->Answers[1]->Text, err + u"\nCONTINUE?"_qs);
    EXPECT_EQ(LogLines(), QStringList{err});
    // The old big stays, because the changed file was not copied over it.
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/big"_qs)), QByteArray("the old big"));
    EXPECT_EQ(HiddenNames(u"dst/tree"_qs), QStringList());
    EXPECT_EQ(Snapshot(PathOf(u"src/tree"_qs)), changed);
}

TEST_F(PasteTest, ACutLinkMovesAsALinkAloneAndInsideAFolder)
{
    MakeFolder(u"src/tree"_qs);
    MakeFolder(u"dst"_qs);
    Write(PathOf(u"src/data"_qs), "linked");
    // Mode 0600 and the stat taken below let the test check that moving the links never touched
    // the file they point to.
    ASSERT_EQ(::chmod(PathOf(u"src/data"_qs).toUtf8().constData(), 0600), 0);
    Write(PathOf(u"src/tree/file"_qs), "f");
    struct Link {
        QString Name;
        QByteArray Text;
    };
    // A link to a sibling file, a dangling link, and a relative link inside the folder; kept as
    // text, the inner link still reads ../data under dst.
    const Link links[] = {{u"link"_qs, "data"}, {u"dangling"_qs, "nowhere"}, {u"tree/inner"_qs, "../data"}};
    for (const Link& link : links)
        ASSERT_EQ(::symlink(link.Text.constData(), PathOf(u"src/"_qs + link.Name).toUtf8().constData()), 0);
    const TFileState data = StateOf(PathOf(u"src/data"_qs));
    const struct stat dataBefore = StatOf(PathOf(u"src/data"_qs));
    CopyList(u"src"_qs, {u"link"_qs, u"dangling"_qs, u"tree"_qs}, true, u"dst"_qs);
    {
        TNoDialogGuard guard;
        Paste();
    }
    EXPECT_EQ(LogLines(), QStringList());
    // Snapshot shows a link as "-> " and its text, so all three link texts arrived unchanged.
    EXPECT_EQ(Snapshot(PathOf(u"dst"_qs)), (QMap<QString, QByteArray>{{u"link"_qs, "-> data"},
                                                                       {u"dangling"_qs, "-> nowhere"},
                                                                       {u"tree"_qs, "<dir>"},
                                                                       {u"tree/file"_qs, "f"},
                                                                       {u"tree/inner"_qs, "-> ../data"}}));
    // Only data is left in src: both links and the folder with its inner link were moved.
    EXPECT_EQ(Snapshot(PathOf(u"src"_qs)), (QMap<QString, QByteArray>{{u"data"_qs, "linked"}}));
    EXPECT_EQ(StateOf(PathOf(u"src/data"_qs)), data);
    // The same nanoseconds of modification time: nothing wrote to data through a link.
    EXPECT_EQ(StatOf(PathOf(u"src/data"_qs)).st_mtim.tv_nsec, dataBefore.st_mtim.tv_nsec);
}

TEST_F(PasteTest, ACutLinkTakesAnOldTargetOrANameTakenMeanwhileOnlyOnYes)
{
    struct Case {
        const char* Name;
        bool OldTarget;   // a file the first question is about
        bool TakenMeanwhile; // another program saves one as the link is put in place
        QStringList Answers;
        bool Replaced;
    };
    const Case cases[] = {
        {"old file, Yes", true, false, {u"Yes"_qs}, true},
        {"name taken meanwhile, No", false, true, {u"No"_qs}, false},
        {"name taken meanwhile, Yes", false, true, {u"Yes"_qs}, true},
        {"old file, Yes, then taken again, No", true, true, {u"Yes"_qs, u"No"_qs}, false},
    };
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    const QString link = PathOf(u"src/link"_qs), target = PathOf(u"dst/link"_qs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(link);
        QFile::remove(target);
        // The text "data" is relative, so once the link is at dst/link it points into dst.
        ASSERT_EQ(::symlink("data", link.toUtf8().constData()), 0);
        if (c.OldTarget)
            Write(target, "the old link's place");
        CopyList(u"src"_qs, {u"link"_qs}, true, u"dst"_qs);
        // The hook runs at the first rename onto the target's name, so TakenMeanwhile saves a file
        // there just before the link would take the name.
        TFaultGuard fault({TFaultPoint::RenameFlags, target, 1, 0, [&] {
                               if (c.TakenMeanwhile)
                                   SaveAsAnotherProgram(target, "the other program's link");
                           }});
        auto run = AnswerDialogs(c.Answers);
        Paste();

        ExpectAskedOnlyAbout(*run, c.Answers.size(), target, LogLines(), HiddenNames(u"dst"_qs));
        if (c.Replaced) {
            // The relative text resolves against dst, giving dst/data even though src/data was
            // never made.
            EXPECT_EQ(QFile::symLinkTarget(target), PathOf(u"dst/data"_qs));
            EXPECT_FALSE(IsSymLink(link));
        } else {
            EXPECT_EQ(StateOf(target), (TFileState{"the other program's link", QFile::ReadOwner | QFile::WriteOwner |
                                                                                   QFile::ReadUser | QFile::WriteUser |
                                                                                   QFile::ReadGroup}));
            EXPECT_TRUE(IsSymLink(link));
        }
        if (HasFailure())
            return;
    }
}

TEST_F(PasteTest, ClosingTheWindowEndsAFolderCopyAtItsNextBlockAndTheCutKeepsItsSource)
{
    MakeFolder(u"src/tree/sub"_qs);
    const QString big = PathOf(u"src/tree/sub/big"_qs);
    Write(big, Content(12 * 61440, 'c'));
    Write(PathOf(u"src/tree/sub/small"_qs), "small");
    Write(PathOf(u"src/tree/top"_qs), "top");
    MakeFolder(u"dst"_qs);
    const auto before = Snapshot(PathOf(u"src/tree"_qs));
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    // The window stays for the test; its close handler runs as it would.
    const auto original = Form->OnClose;
    // The original handler still runs, so closing acts on the copy as it would; setting caNone
    // afterwards keeps the window open for the checks below.
    Form->OnClose = [original](TObject* Sender, TCloseAction& Action) {
        original(Sender, Action);
        Action = caNone;
    };
    // The window is closed while the third of big's twelve blocks is read.
    TFaultGuard fault({TFaultPoint::FileRead, big, 3, 0,
                       [&] { QCoreApplication::postEvent(Form->Widget(), new QCloseEvent); }});
    {
        TNoDialogGuard guard;
        Paste();
    }

    // The copy has ended instead of working through the rest of big's twelve blocks.
    EXPECT_FALSE(CopyRunning);
    // No big under the target's name and, below, no hidden partial file beside it.
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"dst/tree/sub/big"_qs)));
    EXPECT_EQ(HiddenNames(u"dst/tree/sub"_qs), QStringList());
    // The cut removed nothing from the source, because the copy did not finish.
    EXPECT_EQ(Snapshot(PathOf(u"src/tree"_qs)), before);
}

TEST_F(PasteTest, HolesOfASparseFileStayHolesWithTheSameBytesReadBack)
{
    // 100 << 20 is 100 MiB; beyond4GiB is 5 GiB plus 12345 bytes, so its offsets do not fit in 32
    // bits.
    constexpr qint64 size = 100 << 20, beyond4GiB = (qint64(5) << 30) + 12345;
    struct Case {
        QString Name;
        qint64 Size;
        TSparsePieces Pieces;
    };
    const Case cases[] = {
        {u"ends in data"_qs, size, {{0, "start"}, {50'000'000, "middle"}, {size - 3, "end"}}},
        {u"ends in a hole"_qs, size, {{70'000'000, "only piece"}}},
        {u"all hole"_qs, size, {}},
        {u"a hole over 4 GiB"_qs, beyond4GiB, {{0, "start"}, {beyond4GiB - 3, "end"}}},
        {u"content beyond 4 GiB, then a hole"_qs, beyond4GiB, {{(qint64(4) << 30) + 7, "past 4 GiB"}}},
    };
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    QStringList names;
    for (const Case& c : cases) {
        // A file system that cannot hold the length leaves the case out.
        if (MakeSparse(PathOf(u"src/"_qs + c.Name), c.Size, c.Pieces))
            names << c.Name;
        else
            QFile::remove(PathOf(u"src/"_qs + c.Name));
    }
    // At least the three 100 MiB cases must exist; only the two cases past 4 GiB may be left out.
    ASSERT_GE(names.size(), 3);
    // false makes this a copy, so the sources stay to be compared byte by byte.
    CopyList(u"src"_qs, names, false, u"dst"_qs);
    {
        TNoDialogGuard guard;
        Paste();
    }
    EXPECT_EQ(LogLines(), QStringList());
    for (const Case& c : cases) {
        if (!names.contains(c.Name))
            continue;
        SCOPED_TRACE(c.Name.toStdString());
        const QString source = PathOf(u"src/"_qs + c.Name), target = PathOf(u"dst/"_qs + c.Name);
        const struct stat copied = StatOf(target);
        EXPECT_EQ(copied.st_size, c.Size);
        // No more room on the disk than the source takes, give or take a
        // file system block per piece.
        EXPECT_LE(copied.st_blocks, StatOf(source).st_blocks + 8 * (c.Pieces.size() + 1));
        EXPECT_TRUE(SameBytes(source, target));
    }
}
