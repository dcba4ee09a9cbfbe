/*
 * Tests TSaveFileStream, which writes into a hidden temporary file beside the target and puts it
 * under the target's name only on Commit. Each test builds a TempTree, writes or copies through a
 * stream, and checks the folder listing, the bytes and the mode left behind. File system failures
 * are simulated by a process-wide fault hook that answers an errno at chosen fault points.
 * THookGuard sets that hook and clears it at scope end, so a hook lives only as long as its case.
 * CopySparse and BlockCounts drive block copies of sparse files and predict the counts those
 * copies return.
 */
#include "support/OrdinaryUser.h"
#include "support/PrintQString.h"
#include "support/SparseFiles.h"
#include "TempTree.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FaultHook.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TSaveFileStream.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every name in the folder, hidden ones included.
QStringList Names(const TempTree& t)
{
    // Hidden and system entries are listed so that a dot-named temporary is counted. Sorting by
    // name keeps results comparable with fixed lists.
    return QDir(t.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns empty when the stream can be made. That stream is then dropped without Commit, which, as
// the second test checks, removes its temporary.
QString CreateError(const TempTree& t, const QString& name)
{
    try {
        TSaveFileStream stream(t.Path(name));
        return QString();
    } catch (const EFCreateError& E) {
        return E.Message();
    }
}

// The fault hook set while the guard lives: the file system as it makes it
// look.
class THookGuard {
public:
    explicit THookGuard(TFaultHook Hook) { SetFaultHook(std::move(Hook)); }
    // Clearing in the destructor resets the hook even when an assertion leaves the case early.
    // Copying is refused so the hook is cleared exactly once.
    ~THookGuard() { SetFaultHook(nullptr); }
    THookGuard(const THookGuard&) = delete;
    THookGuard& operator=(const THookGuard&) = delete;
};

// "sparse": Size bytes, all hole but Pieces.
void MakeSparse(const TempTree& t, qint64 Size, const TSparsePieces& Pieces)
{
    // A failing ASSERT_TRUE here ends only this helper, not the calling test.
    ASSERT_TRUE(MakeSparse(t.Path(u"sparse"_qs), Size, Pieces));
}

// What a copy of "sparse" to "copy" a block at a time, as a Paste does,
// showed: the count of each call, and how often the copy's length changed
// meanwhile.
struct TBlockCopy {
    QList<int32_t> Counts;
    int LengthChanges = 0;
};

// Each call copies at most 61440 bytes, and the loop stops after the call that returns 0. The
// length is read through the target's own handle after every call, so a jump across a hole shows
// as one change. The copy ends with a Commit at mode 0644.
TBlockCopy CopySparse(const TempTree& t)
{
    TBlockCopy seen;
    TFileStream source(t.Path(u"sparse"_qs), fmOpenRead);
    TSaveFileStream target(t.Path(u"copy"_qs));
    off_t length = 0;
    for (int32_t n = -1; n != 0;) {
        seen.Counts << (n = target.CopyFrom(source, 61440));
        struct stat st {};
        EXPECT_EQ(::fstat(target.Handle(), &st), 0);
        // A change counts when fstat's size differs from the size after the previous call.
        seen.LengthChanges += st.st_size != length;
        length = st.st_size;
    }
    EXPECT_TRUE(target.Commit(0644));
    return seen;
}

// The counts of a copy of Size bytes in blocks of 61440, the last call
// finding the end.
QList<int32_t> BlockCounts(qint64 Size)
{
    // For 100000 bytes, 100000/61440 gives 1 full block with 38560 left, so the result is {61440,
    // 38560, 0}. A size that is a multiple of 61440 gets no short block.
    QList<int32_t> counts(Size / 61440, 61440);
    if (Size % 61440)
        counts << int32_t(Size % 61440);
    return counts << 0;
}

} // namespace

TEST(TSaveFileStream, TheTargetAppearsOnlyOnCommitWithItsPermissionBits)
{
    TempTree t;
    t.File("target", "old");
    {
        TSaveFileStream stream(t.Path(u"target"_qs));
        stream.WriteBuffer("new content", 11);
        // Before Commit the target still holds its old bytes, while the temporary sits beside it.
        EXPECT_EQ(ReadRaw(t.Raw("target")), QByteArray("old"));
        const QStringList names = Names(t);
        ASSERT_EQ(names.size(), 2);
        // The temporary sorts first: a dot, the target's name, a dot and six letters or digits.
        EXPECT_TRUE(names[0].contains(QRegularExpression(u"^\\.target\\.[A-Za-z0-9]{6}$"_qs))) << names[0].toStdString();
        // Commit applies the mode it is given, 0750 here, and leaves no temporary name in the
        // folder.
        EXPECT_TRUE(stream.Commit(0750));
    }
    EXPECT_EQ(ReadRaw(t.Raw("target")), QByteArray("new content"));
    EXPECT_EQ(t.Mode("target"), mode_t(0750));
    EXPECT_EQ(Names(t), QStringList{u"target"_qs});
}

TEST(TSaveFileStream, WithoutCommitTheTemporaryGoesAndTheTargetStays)
{
    TempTree t;
    t.File("target", "old");
    {
        TSaveFileStream first(t.Path(u"target"_qs));
        TSaveFileStream second(t.Path(u"target"_qs)); // a name of its own
        first.WriteBuffer("one", 3);
        second.WriteBuffer("two", 3);
        // Two streams over one target, plus the target itself.
        EXPECT_EQ(Names(t).size(), 3);
    }
    // Both streams end without Commit: the target keeps its bytes and neither temporary remains.
    EXPECT_EQ(ReadRaw(t.Raw("target")), QByteArray("old"));
    EXPECT_EQ(Names(t), QStringList{u"target"_qs});
    {
        // No target existed, and none appears when this stream is dropped.
        TSaveFileStream fresh(t.Path(u"fresh"_qs));
    }
    EXPECT_EQ(Names(t), QStringList{u"target"_qs});
}

TEST(TSaveFileStream, CopyFromMovesTheBytesToTheSourcesEndAndFailsAsInjected)
{
    TempTree t;
    QByteArray data(100000, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 31);
    t.File("source", data);
    {
        TFileStream source(t.Path(u"source"_qs), fmOpenRead);
        TSaveFileStream target(t.Path(u"copy"_qs));
        // The first two calls return how many bytes they moved: 61440, then the 38560 left. The
        // third finds the end and returns 0.
        EXPECT_EQ(target.CopyFrom(source, 61440), 61440);
        EXPECT_EQ(target.CopyFrom(source, 61440), 100000 - 61440);
        EXPECT_EQ(target.CopyFrom(source, 61440), 0);
        EXPECT_TRUE(target.Commit(0644));
    }
    EXPECT_EQ(ReadRaw(t.Raw("copy")), data);

    struct Case {
        TFaultPoint Point;
        QString Message;
    };
    const Case cases[] = {{TFaultPoint::FileRead, u"Stream read error. Input/output error"_qs},
                          {TFaultPoint::FileWrite, u"Stream write error. Input/output error"_qs}};
    for (const Case& c : cases) {
        // The hook answers EIO only at the chosen point. The error surfaces as an EStreamError
        // whose message names read or write, followed by the system's text for EIO.
        SetFaultHook([&](TFaultPoint Point, const QString&) { return Point == c.Point ? EIO : 0; });
        TFileStream source(t.Path(u"source"_qs), fmOpenRead);
        TSaveFileStream target(t.Path(u"copy"_qs));
        try {
            target.CopyFrom(source, 61440);
            ADD_FAILURE() << "no error";
        } catch (const EStreamError& E) {
            EXPECT_EQ(E.Message(), c.Message);
        }
        // Cleared by hand, since this loop uses no THookGuard.
        SetFaultHook(nullptr);
    }
}

TEST(TSaveFileStream, RefusesWhatAFileStreamCreatedOverItWouldRefuse)
{
    TempTree t;
    t.Dir("folder");
    t.Link("folder", "folder-link");
    t.File("source", "s");
    // Held open without sharing, so the last case finds the file in use.
    TFileStream open(t.Path(u"source"_qs), fmOpenRead | fmShareExclusive);
    struct Case {
        QString Name;
        QString Reason;
    };
    const Case cases[] = {
        {u"folder"_qs, u"Is a directory"_qs},
        {u"folder-link"_qs, u"Is a directory"_qs},
        {u"missing/target"_qs, u"No such file or directory"_qs},
        {u"source"_qs, u"The file is in use by another open that does not share it"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // The message gives the full path and the reason. The listing check after the loop shows
        // that a refusal leaves no temporary behind.
        EXPECT_EQ(CreateError(t, c.Name), u"Cannot create file \""_qs + t.Path(c.Name) + u"\". "_qs + c.Reason);
    }
    EXPECT_EQ(Names(t), (QStringList{u"folder"_qs, u"folder-link"_qs, u"source"_qs}));
}

TEST(TSaveFileStream, RefusesAFileItsUserMayNotWrite)
{
    // A true answer ends this run; the checks below run only when it answers false.
    if (RerunAsOrdinaryUser())
        return;
    TempTree t;
    // Mode 0444 grants no write permission, and the stream is refused when it is made, not at
    // Commit.
    t.File("read-only", "r", 0444);
    EXPECT_EQ(CreateError(t, u"read-only"_qs),
              u"Cannot create file \""_qs + t.Path(u"read-only"_qs) + u"\". Permission denied"_qs);
    EXPECT_EQ(Names(t), QStringList{u"read-only"_qs});
}

TEST(TSaveFileStream, ALinkUnderTheTargetsNameIsReplacedNotWrittenThrough)
{
    TempTree t;
    t.File("elsewhere", "keep");
    // target is a symbolic link to elsewhere.
    t.Link("elsewhere", "target");
    {
        TSaveFileStream stream(t.Path(u"target"_qs));
        stream.WriteBuffer("new", 3);
        EXPECT_TRUE(stream.Commit(0644));
    }
    EXPECT_EQ(ReadRaw(t.Raw("elsewhere")), QByteArray("keep"));
    EXPECT_EQ(ReadRaw(t.Raw("target")), QByteArray("new"));
    struct stat st {};
    // lstat looks at the name itself: after Commit it is a regular file, while the file the link
    // pointed to keeps its bytes.
    ASSERT_EQ(::lstat(t.Raw("target").constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(TSaveFileStream, ANameAsLongAsTheSystemAllowsStillGetsATemporary)
{
    TempTree t;
    // The name is 255 characters long. The temporary pattern seen in the first test would need 263
    // here, yet Commit still works and only the name stays.
    const QString name(255, u'n');
    {
        TSaveFileStream stream(t.Path(name));
        stream.WriteBuffer("x", 1);
        EXPECT_TRUE(stream.Commit(0644));
    }
    EXPECT_EQ(Names(t), QStringList{name});
}

TEST(TSaveFileStream, CommitLeavesANameTakenOrATargetChangedMeanwhileUntilTheCallerAccepts)
{
    // Each simulated system refuses more of the calls Commit can make: renames with flags answer
    // EINVAL, and hard links answer EPERM.
    struct System {
        const char* Name;
        bool NoRenameFlags;
        bool NoHardLinks;
    };
    const System systems[] = {
        {"every kind of rename", false, false},
        {"no one-step renames", true, false},
        {"no one-step renames nor second names", true, true},
    };
    struct Case {
        const char* Name;
        bool OldTarget;
        // What another program does before the Commit; empty: nothing.
        QByteArray OtherProgram;
    };
    // In "replace", a file with the same bytes and length is renamed over the target, and Commit
    // still treats the target as changed.
    const Case cases[] = {
        {"free name stays free", false, {}},
        {"free name taken", false, "save"},
        {"target unchanged", true, {}},
        {"target rewritten", true, "save"},
        {"target replaced by an equal file", true, "replace"},
    };
    for (const System& system : systems) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(system.Name) + ", " + c.Name);
            TempTree t;
            if (c.OldTarget)
                t.File("target", "old");
            TSaveFileStream stream(t.Path(u"target"_qs));
            // Target().Size is the target's length when the stream was made, or -1 when no file
            // existed.
            EXPECT_EQ(stream.Target().Size, c.OldTarget ? 3 : -1);
            stream.WriteBuffer("new", 3);
            QByteArray other;
            if (c.OtherProgram == "save") {
                other = "another program's";
                // Written with mode 0640 so the checks can tell the other program's file from a
                // placed one.
                t.File("target", other, 0640);
            } else if (c.OtherProgram == "replace") {
                other = "old";
                t.File("other", other, 0640);
                ASSERT_EQ(::rename(t.Raw("other").constData(), t.Raw("target").constData()), 0);
            }
            // The file system as the hook makes it look, for the Commits.
            int asked = 0;
            const THookGuard hook([&](TFaultPoint Point, const QString&) {
                int err = 0;
                if (Point == TFaultPoint::RenameFlags && system.NoRenameFlags)
                    err = EINVAL;
                if (Point == TFaultPoint::HardLink && system.NoHardLinks)
                    err = EPERM;
                // Counts only refused calls, so it stays 0 when every kind of rename is allowed.
                asked += err != 0;
                return err;
            });
            const bool committed = stream.Commit(0644);
            if (c.OtherProgram.isEmpty()) {
                EXPECT_TRUE(committed);
            } else {
                // A refused Commit leaves the other file, its mode and the temporary (two names)
                // as they were.
                EXPECT_FALSE(committed);
                EXPECT_EQ(ReadRaw(t.Raw("target")), other);
                EXPECT_EQ(t.Mode("target"), mode_t(0640));
                EXPECT_EQ(Names(t).size(), 2);
                // AcceptTarget takes the current file as the known target. Target().Size then
                // shows its length, and the next Commit replaces it.
                stream.AcceptTarget();
                EXPECT_EQ(stream.Target().Size, other.size());
                EXPECT_TRUE(stream.Commit(0644));
            }
            EXPECT_EQ(ReadRaw(t.Raw("target")), QByteArray("new"));
            EXPECT_EQ(t.Mode("target"), mode_t(0644));
            EXPECT_EQ(Names(t), QStringList{u"target"_qs});
            // Shows that Commit asked for a flagged rename whenever such renames were refused.
            EXPECT_EQ(asked > 0, system.NoRenameFlags);
            // Stops at the first failing case, so one fault is not repeated through every
            // combination.
            if (HasFailure())
                return;
        }
    }
}

TEST(TSaveFileStream, CopyFromCountsAHoleBlockByBlockAndMovesTheCopyPastItAtOnce)
{
    // size is ten full 61440-byte blocks plus 100, so BlockCounts gives ten 61440s, then 100, then
    // 0. beyond4GiB is 5 GiB plus 12345 bytes.
    constexpr qint64 size = 10 * 61440 + 100, beyond4GiB = (qint64(5) << 30) + 12345;
    struct Case {
        const char* Name;
        qint64 Size;
        TSparsePieces Pieces;
    };
    const Case cases[] = {
        {"all hole", size, {}},
        {"a hole at the end", size, {{0, "start"}}},
        {"content at the end", size, {{size - 3, "end"}}},
        {"holes between", size, {{0, "a"}, {5 * 61440 + 1, "b"}, {size - 1, "z"}}},
        {"a hole over 4 GiB", beyond4GiB, {{0, "start"}, {beyond4GiB - 3, "end"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempTree t;
        // A file system that cannot hold the length leaves the case out.
        if (!MakeSparse(t.Path(u"sparse"_qs), c.Size, c.Pieces))
            continue;
        const TBlockCopy seen = CopySparse(t);
        // The calls count a hole's bytes as they count content.
        EXPECT_EQ(seen.Counts, BlockCounts(c.Size));
        // The copy's length grows with its content and once for a hole at
        // the end, not block by block through a hole.
        EXPECT_LE(seen.LengthChanges, c.Pieces.size() + 1);
        struct stat st {};
        ASSERT_EQ(::stat(t.Raw("copy").constData(), &st), 0);
        EXPECT_EQ(st.st_size, c.Size);
        // The copy may take at most one 4096-byte block more per piece than the source, plus one
        // block for the end.
        EXPECT_LE(RoomOnDisk(t.Path(u"copy"_qs)), RoomOnDisk(t.Path(u"sparse"_qs)) + 4096 * (c.Pieces.size() + 1));
        EXPECT_TRUE(SameBytes(t.Path(u"sparse"_qs), t.Path(u"copy"_qs)));
    }
}

TEST(TSaveFileStream, OnlyASourceThatMayHoldHolesIsAskedWhereTheyLie)
{
    // Three full blocks and 5 bytes, so the expected counts are 61440 three times, then 5, then 0.
    constexpr qint64 size = 3 * 61440 + 5;
    QByteArray dense(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        dense[i] = char(i * 13 + 1);
    struct Case {
        const char* Name;
        QByteArray Content; // else sparse
        bool MayHaveHoles;
    };
    const Case cases[] = {
        {"content throughout", dense, false},
        {"empty", QByteArray(""), false},
        {"holes", QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempTree t;
        // A null Content marks the sparse case: one piece at offset 61440 in an otherwise empty
        // file.
        if (c.Content.isNull())
            MakeSparse(t, size, {{61440, "piece"}});
        else
            t.File("sparse", c.Content);
        int asked = 0;
        const THookGuard hook([&](TFaultPoint Point, const QString&) {
            asked += Point == TFaultPoint::FindHoles;
            return 0;
        });
        // The source stream itself reports whether holes are possible, and only the sparse file
        // answers true.
        EXPECT_EQ(TFileStream(t.Path(u"sparse"_qs), fmOpenRead).MayHaveHoles(), c.MayHaveHoles);
        EXPECT_EQ(CopySparse(t).Counts, BlockCounts(c.Content.isNull() ? size : c.Content.size()));
        // Once for the whole copy, and never for a file without room for a
        // hole.
        EXPECT_EQ(asked, c.MayHaveHoles ? 1 : 0);
        EXPECT_EQ(ReadRaw(t.Raw("copy")), ReadRaw(t.Raw("sparse")));
    }
}

TEST(TSaveFileStream, ASparseSourceOnAFileSystemThatTellsNoHolesIsCopiedWhole)
{
    TempTree t;
    // 4 MiB with one piece at 3 MiB.
    constexpr off_t size = 4 << 20;
    MakeSparse(t, size, {{3 << 20, "piece"}});
    int asked = 0;
    const THookGuard hook([&](TFaultPoint Point, const QString&) {
        asked += Point == TFaultPoint::FindHoles;
        // EINVAL at FindHoles plays a file system that cannot tell where holes lie. The copy then
        // reads the whole file block by block and still matches.
        return Point == TFaultPoint::FindHoles ? EINVAL : 0;
    });
    EXPECT_EQ(CopySparse(t).Counts, BlockCounts(size));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadRaw(t.Raw("copy")), ReadRaw(t.Raw("sparse")));
}

TEST(TSaveFileStream, AFileIsReplacedOnlyOnceTheCopyIsOnTheDiskAndANewOneIsNotFlushed)
{
    struct Case {
        const char* Name;
        bool OldTarget;     // at the stream's making
        bool TakenMeanwhile; // by another program before the Commit
        // Whether Commit flushes the temporary before placing it.
        bool Flushed;
    };
    const Case cases[] = {
        {"old target", true, false, true},
        {"free name taken meanwhile and accepted", false, true, true},
        {"free name", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempTree t;
        if (c.OldTarget)
            t.File("target", "old");
        int asked = 0;
        // A medium that fails to take the bytes.
        const THookGuard hook([&](TFaultPoint Point, const QString&) {
            asked += Point == TFaultPoint::FileFlush;
            return Point == TFaultPoint::FileFlush ? EIO : 0;
        });
        {
            TSaveFileStream stream(t.Path(u"target"_qs));
            stream.WriteBuffer("new", 3);
            if (c.TakenMeanwhile) {
                t.File("target", "another program's");
                // The name was taken meanwhile, so the first Commit refuses and AcceptTarget lets
                // the next one replace that file.
                EXPECT_FALSE(stream.Commit(0644));
                stream.AcceptTarget();
            }
            if (c.Flushed) {
                // When a file is replaced, the failed flush raises EFCreateError and the existing
                // file stays.
                EXPECT_THROW((void)stream.Commit(0644), EFCreateError);
            } else {
                // A free name is taken without a flush, so the failing hook is never asked.
                EXPECT_TRUE(stream.Commit(0644));
            }
        }
        EXPECT_EQ(asked, c.Flushed ? 1 : 0);
        EXPECT_EQ(ReadRaw(t.Raw("target")),
                  c.OldTarget ? QByteArray("old") : c.TakenMeanwhile ? QByteArray("another program's") : QByteArray("new"));
        // Every outcome, thrown or not, leaves no temporary.
        EXPECT_EQ(Names(t), QStringList{u"target"_qs});
        if (HasFailure())
            return;
    }
}

TEST(TSaveFileStream, AFileSystemThatKeepsNoPermissionBitsStillTakesTheFile)
{
    struct Case {
        int Error; // the mode change's answer
        bool Placed;
    };
    // A refusal of the bits themselves places the file; any other failure
    // keeps the old target.
    const Case cases[] = {{EPERM, true}, {EOPNOTSUPP, true}, {EIO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Error);
        TempTree t;
        t.File("target", "old");
        int asked = 0;
        const THookGuard hook([&](TFaultPoint Point, const QString&) {
            asked += Point == TFaultPoint::ModeChange;
            return Point == TFaultPoint::ModeChange ? c.Error : 0;
        });
        {
            TSaveFileStream stream(t.Path(u"target"_qs));
            stream.WriteBuffer("new", 3);
            if (c.Placed) {
                EXPECT_TRUE(stream.Commit(0644));
            } else {
                EXPECT_THROW((void)stream.Commit(0644), EFCreateError);
            }
        }
        // The mode change is tried exactly once whatever it answers.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ReadRaw(t.Raw("target")), c.Placed ? QByteArray("new") : QByteArray("old"));
        EXPECT_EQ(Names(t), QStringList{u"target"_qs});
        // ASSERT ends the loop at the first failing error code.
        ASSERT_FALSE(HasFailure());
    }
}
