/*
 * Tests the local copy routines. CopyFileWithProgress copies one file in blocks of 61440 bytes
 * into a hidden temporary file beside the target, and the target's name appears only once the copy
 * is complete. It sets a progress bar and two caption labels on the way. CopyLocalDirectory walks
 * a folder tree under a mask, logs failures to a memo and can ask whether to go on.
 * ForceLocalDirectories creates missing parent folders. All copies obey the global CopyRunning
 * flag: the fixture sets it for each test and clears it afterwards, and some tests clear it during
 * a copy to check that the copy stops. Progress is observed through TMessagePasses, whose callback
 * runs whenever the copy processes messages, and through the fault hook, which sees each read of
 * the source.
 */
#include "support/BoundedWait.h"
#include "support/DialogAnswers.h"
#include "app/MessagePasses.h"
#include "app/TreeSnapshot.h"
#include "support/WclTest.h"
#include "support/PrintQString.h"
#include "support/SparseFiles.h"
#include "platform/rtl/TempTree.h"

#include "app/USFTP.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FaultHook.h"
#include "platform/rtl/TFileStream.h"
#include "platform/rtl/TThread.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TProgressBar.h"
#include "platform/rtl/StringLines.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProgressBar>

#include <atomic>
#include <climits>
#include <unistd.h>

namespace {

QByteArray Pattern(qint64 size)
{
    QByteArray data(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xFF);
    return data;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // An unreadable file yields a marker text rather than an empty array, so it never matches the
    // expected content of an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

qint64 SizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

// The temporary files of a copy into Folder under way: hidden names
// ".<target>.XXXXXX".
QStringList TempFiles(const QString& folder, const QString& target)
{
    // For the target "a.txt" this matches ".a.txt.Ab12cZ": a dot, the name with its own dots
    // escaped, a dot, and six letters or digits.
    const QRegularExpression temp(u"^\\."_qs + QRegularExpression::escape(target) + u"\\.[A-Za-z0-9]{6}$"_qs);
    // Hidden is needed because names starting with a dot are hidden on Unix, and entryList leaves
    // hidden entries out otherwise.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(temp);
}

// The size of the one temporary file of a copy to target, -1 when there is
// none.
qint64 TempSize(const QString& target)
{
    const QFileInfo info(target);
    const QStringList temps = TempFiles(info.path(), info.fileName());
    // Both no temporary and more than one give -1.
    return temps.size() == 1 ? SizeOf(info.path() + u'/' + temps[0]) : -1;
}

// A source opened without sharing refuses any further open, so one that
// opens again was closed.
bool IsClosed(const QString& path)
{
    try {
        // The exclusive open throws while any other open handle to the file remains.
        TFileStream probe(path, fmOpenRead | fmShareExclusive);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

class CopyRoutines : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Bar = new TProgressBar(Form);
        Bar->SetParent(Form);
        // The max starts at 7 rather than 100, so the later check for 100 shows that the copy set
        // it.
        Bar->SetMax(7);
        From = new TLabel(Form);
        From->SetParent(Form);
        To = new TLabel(Form);
        To->SetParent(Form);
        Log = new TMemo(Form);
        Log->SetParent(Form);
        // Copies proceed only while this flag is set, so each test starts with it on.
        CopyRunning = true;
    }
    void TearDown() override
    {
        CopyRunning = false;
        TWclTest::TearDown();
    }

    QString Copy(const QString& source, const QString& target)
    {
        return CopyFileWithProgress(source, target, Bar, From, To);
    }

    // Copy on a worker thread, waited for; then the bar's steps come.
    QString CopyOnAWorker(const QString& source, const QString& target)
    {
        QString result = u"not run"_qs;
        // The lambda captures result, source and target by reference; the worker is waited for and
        // deleted before they go out of scope.
        TThread* worker = TThread::CreateAnonymousThread([&] { result = Copy(source, target); });
        // The worker is kept after it ends, so Finished and WaitFor can still be called on it and
        // the test deletes it itself.
        worker->SetFreeOnTerminate(false);
        worker->Start();
        // A copy that does not end fails the test, and the copying flag
        // then ends it after its step.
        if (!WaitUntil([worker] { return worker->Finished(); }, "the copy on a worker to end"))
            CopyRunning = false;
        worker->WaitFor();
        delete worker;
        // Updates from the worker to the captions and the bar arrive as queued events, so they are
        // processed here before the caller reads them.
        ProcessEvents();
        return result;
    }

    TempTree T;
    TProgressBar* Bar = nullptr;
    TLabel* From = nullptr;
    TLabel* To = nullptr;
    TMemo* Log = nullptr;
};

} // namespace

TEST_F(CopyRoutines, FileIsCopiedInBlocksOfAtMost61440Bytes)
{
    struct Case {
        qint64 Size;
        QList<qint64> TargetSizesSeen; // after each pass of message processing
        QList<int> BarPositionsSeen;
    };
    // Positions are rounded percentages of the bytes written. For 3 × 61440 + 5 = 184325 bytes:
    // 61440 is 33.3%, giving 33; 122880 is 66.7%, giving 67; 184320 is 99.997%, giving 100. The
    // final 5-byte block therefore adds no new value. An empty file leaves the bar at 0.
    const Case cases[] = {
        {0, {0}, {0}},
        {1, {0, 1}, {0, 100}},
        {61440, {0, 61440}, {0, 100}},
        {61441, {0, 61440, 61441}, {0, 100}},
        {3 * 61440 + 5, {0, 61440, 2 * 61440, 3 * 61440, 3 * 61440 + 5}, {0, 33, 67, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        const QByteArray data = Pattern(c.Size);
        T.File("source", data);
        const QString source = T.Path(u"source"_qs), target = T.Path(u"target"_qs);
        QFile::remove(target);
        // Starts every case from 5, so the 0 expected first shows the copy reset the bar.
        Bar->SetPosition(5);

        // The bytes go to a temporary file; the target's name appears only
        // with the whole content.
        QList<qint64> sizes;
        QList<int> positions;
        bool targetSeen = false;
        TMessagePasses passes([&] {
            // targetSeen latches: one pass that finds the target name existing is enough to fail.
            targetSeen = targetSeen || QFileInfo::exists(target);
            const qint64 size = TempSize(target);
            // Only changes are recorded, so many passes at the same size count once.
            if (size >= 0 && (sizes.isEmpty() || sizes.back() != size))
                sizes << size;
            if (positions.isEmpty() || positions.back() != Bar->Position())
                positions << Bar->Position();
        });
        EXPECT_EQ(Copy(source, target), QString());
        passes.Stop();

        EXPECT_EQ(ReadAll(target), data);
        EXPECT_FALSE(targetSeen);
        EXPECT_EQ(TempFiles(T.Root(), u"target"_qs), QStringList());
        EXPECT_EQ(sizes, c.TargetSizesSeen);
        EXPECT_EQ(positions, c.BarPositionsSeen);
        EXPECT_EQ(Bar->Max(), 100);
        EXPECT_EQ(Bar->Position(), c.Size == 0 ? 0 : 100);
        EXPECT_EQ(From->Caption(), source);
        EXPECT_EQ(To->Caption(), target);
        EXPECT_TRUE(IsClosed(source));
        EXPECT_TRUE(IsClosed(target));
        if (HasFailure())
            return;
    }
}

TEST_F(CopyRoutines, AnExistingTargetIsReplacedAndStartsEmpty)
{
    T.File("source", "new");
    T.File("target", "a much longer old content");
    // The bar and both labels may be null. The old content, though longer, leaves nothing behind
    // the three new bytes.
    EXPECT_EQ(CopyFileWithProgress(T.Path(u"source"_qs), T.Path(u"target"_qs), nullptr, nullptr, nullptr), QString());
    EXPECT_EQ(ReadAll(T.Path(u"target"_qs)), QByteArray("new"));
}

TEST_F(CopyRoutines, ASourceThatCannotBeOpenedGivesTheErrorTextAndNoTarget)
{
    T.Dir("folder");
    // A missing path and a folder both fail to open as a source. The error begins with the quoted
    // path, no target is made, and the From caption has already been set.
    for (const QString& rel : {u"missing"_qs, u"folder"_qs}) {
        SCOPED_TRACE(rel.toStdString());
        const QString source = T.Path(rel);
        const QString result = Copy(source, T.Path(u"target"_qs));
        EXPECT_TRUE(result.startsWith(u"Cannot open file \""_qs + source + u"\"."_qs)) << result.toStdString();
        EXPECT_FALSE(T.Exists("target"));
        EXPECT_EQ(From->Caption(), source);
    }
}

TEST_F(CopyRoutines, ATargetThatCannotBeCreatedGivesTheErrorTextAndClosesTheSource)
{
    T.File("source", Pattern(100000));
    T.Dir("folder");
    // Three targets fail: one under a missing folder, one that is a folder, and the source itself.
    // Each gives the create error, and the source's bytes stay unchanged and the source is closed.
    for (const QString& rel : {u"missing/target"_qs, u"folder"_qs, u"source"_qs}) {
        SCOPED_TRACE(rel.toStdString());
        const QString target = T.Path(rel);
        const QString result = Copy(T.Path(u"source"_qs), target);
        EXPECT_TRUE(result.startsWith(u"Cannot create file \""_qs + target + u"\"."_qs)) << result.toStdString();
        EXPECT_EQ(ReadAll(T.Path(u"source"_qs)), Pattern(100000));
        EXPECT_TRUE(IsClosed(T.Path(u"source"_qs)));
    }
}

TEST_F(CopyRoutines, ClearingTheFlagEndsTheCopyAfterItsCurrentBlockAndLeavesTheTargetAsItWas)
{
    const qint64 size = 20 * 61440;
    T.File("source", Pattern(size));
    T.File("old", "the old content");
    // Runs once with a new target and once with an existing one, which must keep its old content.
    for (const QString& name : {u"target"_qs, u"old"_qs}) {
        SCOPED_TRACE(name.toStdString());
        const QString target = T.Path(name);
        const QByteArray before = ReadAll(target);
        qint64 written = -1;
        CopyRunning = true;
        TMessagePasses passes([&] {
            // Clears the flag as soon as the temporary holds any bytes, recording its size at that
            // moment.
            if (CopyRunning && TempSize(target) > 0) {
                written = TempSize(target);
                CopyRunning = false;
            }
        });
        EXPECT_EQ(Copy(T.Path(u"source"_qs), target), QString());
        passes.Stop();

        EXPECT_GT(written, 0);
        EXPECT_LT(written, size);
        // A size that is a whole number of blocks shows the stop took effect between blocks.
        EXPECT_EQ(written % 61440, 0);
        EXPECT_EQ(ReadAll(target), before);
        EXPECT_EQ(TempFiles(T.Root(), name), QStringList());
        EXPECT_LT(Bar->Position(), 100);
        if (HasFailure())
            return;
    }
}

TEST_F(CopyRoutines, AHoleMovesTheBarBlockByBlockAndClearingTheFlagInsideItLeavesTheTarget)
{
    const QString source = T.Path(u"source"_qs), target = T.Path(u"target"_qs);
    const qint64 size = 3 * 61440 + 5;
    // Three layouts of a 3 × 61440 + 5 byte file: all hole, data at the start, and data 3 bytes
    // before the end.
    const TSparsePieces layouts[] = {{}, {{0, "start"}}, {{size - 3, "end"}}};
    for (const TSparsePieces& pieces : layouts) {
        SCOPED_TRACE(pieces.size() ? pieces[0].first : -1);
        ASSERT_TRUE(MakeSparse(source, size, pieces));
        QFile::remove(target);
        QList<int> positions;
        TMessagePasses passes([&] {
            if (positions.isEmpty() || positions.back() != Bar->Position())
                positions << Bar->Position();
        });
        EXPECT_EQ(Copy(source, target), QString());
        passes.Stop();
        // As for a file of content, block by block.
        EXPECT_EQ(positions, (QList<int>{0, 33, 67, 100}));
        EXPECT_TRUE(SameBytes(source, target));
    }

    // Cleared while the copy goes through the hole.
    ASSERT_TRUE(MakeSparse(source, 20 * 61440, {{20 * 61440 - 3, "end"}}));
    T.File("old", "the old content");
    int clearedAt = -1;
    TMessagePasses passes([&] {
        // Clears the flag at the first step the bar shows.
        if (CopyRunning && Bar->Position() > 0) {
            clearedAt = Bar->Position();
            CopyRunning = false;
        }
    });
    EXPECT_EQ(Copy(source, T.Path(u"old"_qs)), QString());
    passes.Stop();
    // After the first of twenty blocks, all hole, and no further.
    EXPECT_EQ(clearedAt, 5);
    EXPECT_EQ(Bar->Position(), 5);
    EXPECT_EQ(ReadAll(T.Path(u"old"_qs)), QByteArray("the old content"));
    EXPECT_EQ(TempFiles(T.Root(), u"old"_qs), QStringList());
}

TEST_F(CopyRoutines, OnAWorkerTheCaptionsAndTheBarAreSetOnTheUserInterfaceThread)
{
    T.File("source", Pattern(3 * 61440));
    const QString source = T.Path(u"source"_qs), target = T.Path(u"target"_qs);
    // The bar's steps come without the worker waiting for them.
    EXPECT_EQ(CopyOnAWorker(source, target), QString());
    EXPECT_EQ(ReadAll(target), Pattern(3 * 61440));
    EXPECT_EQ(From->Caption(), source);
    EXPECT_EQ(To->Caption(), target);
    EXPECT_EQ(Bar->Position(), 100);
}

TEST_F(CopyRoutines, OnAWorkerAStepHoldsAtMostAPercentOfTheFileAndTheBarShowsEveryPercent)
{
    // The worker processes no messages between blocks: it hands the
    // kernel as many blocks at once as a percent of the file holds, at most
    // sixteen; the user-interface thread one at a time. Each step is one
    // read of the source, the last one finding its end.
    constexpr qint64 block = 61440;
    QList<int> everyPercent;
    for (int i = 0; i <= 100; ++i)
        everyPercent << i;
    struct Case {
        bool OnWorker;
        qint64 Size;
        int Reads;
        QList<int> BarValues;
    };
    // On the worker, a step holds a percent of the file in whole blocks, at most sixteen. For 3 ×
    // 61440 + 5 bytes a percent (1843 bytes) is less than one block, so there are 3 block reads, 1
    // for the 5-byte tail and 1 finding the end: 5. For 200 blocks + 5 bytes it is 2 blocks a
    // step: 100 + 1 + 1 = 102. For 3200 blocks it is capped at 16: 200 + 1. The user-interface
    // thread reads one block at a time: 200 + 1 + 1 = 202.
    const Case cases[] = {
        {true, 3 * block + 5, 5, {0, 33, 67, 100}},
        {true, 100 * 2 * block + 5, 100 + 2, everyPercent}, // two blocks a step
        {true, 100 * 32 * block, 200 + 1, everyPercent},    // sixteen
        {false, 100 * 2 * block + 5, 200 + 2, everyPercent},
    };
    const QString source = T.Path(u"source"_qs), target = T.Path(u"target"_qs);
    // Connecting to valueChanged records every value set, even ones replaced before the next
    // message pass.
    auto* bar = static_cast<QProgressBar*>(Bar->Widget());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.OnWorker ? "worker, " : "window, ") << c.Size);
        ASSERT_TRUE(MakeSparse(source, c.Size, {{0, "start"}, {c.Size - 3, "end"}}));
        QFile::remove(target);
        Bar->SetPosition(5);
        QList<int> values;
        const QMetaObject::Connection seen =
            QObject::connect(bar, &QProgressBar::valueChanged, [&](int Value) { values << Value; });
        std::atomic<int> reads = 0;
        SetFaultHook([&](TFaultPoint Point, const QString& Path) {
            // Counts reads of the source only. The count is atomic because the hook runs on the
            // worker's thread.
            reads += Point == TFaultPoint::FileRead && Path == source;
            return 0;
        });
        const QString result = c.OnWorker ? CopyOnAWorker(source, target) : Copy(source, target);
        // Delivers the queued bar updates before the values are checked.
        ProcessEvents();
        SetFaultHook(nullptr);
        QObject::disconnect(seen);

        EXPECT_EQ(result, QString());
        EXPECT_EQ(reads, c.Reads);
        EXPECT_EQ(values, c.BarValues);
        EXPECT_TRUE(SameBytes(source, target));
        if (HasFailure())
            return;
    }

    // Stop on the worker ends the copy after the step under way.
    ASSERT_TRUE(MakeSparse(source, 100 * 2 * block, {{0, "start"}}));
    QFile::remove(target);
    std::atomic<int> reads = 0;
    SetFaultHook([&](TFaultPoint Point, const QString& Path) {
        // The flag is cleared during the third step. With 2 blocks a step on a 200-block file each
        // step is 1%, so the bar stops at 3. The target is never created and the temporary is
        // removed.
        if (Point == TFaultPoint::FileRead && Path == source && ++reads == 3)
            CopyRunning = false;
        return 0;
    });
    const QString result = CopyOnAWorker(source, target);
    SetFaultHook(nullptr);
    EXPECT_EQ(result, QString());
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(Bar->Position(), 3);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(TempFiles(T.Root(), u"target"_qs), QStringList());
}

TEST_F(CopyRoutines, ForceLocalDirectoriesMakesTheMissingParents)
{
    T.File("file", "f");
    T.Dir("existing");
    struct Case {
        QString Rel;
        bool Result;
        bool Exists;
    };
    // A regular file in the path makes creation fail, and nothing is created beneath it.
    const Case cases[] = {
        {u"existing"_qs, true, true},
        {u"a/b/c"_qs, true, true},
        {u"existing/new"_qs, true, true},
        {u"file/a/b"_qs, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rel.toStdString());
        EXPECT_EQ(ForceLocalDirectories(T.Path(c.Rel)), c.Result);
        EXPECT_EQ(QFileInfo(T.Path(c.Rel)).isDir(), c.Exists);
    }
    EXPECT_FALSE(T.Exists("file/a"));
    EXPECT_EQ(ReadAll(T.Path(u"file"_qs)), QByteArray("f"));
    // "/" already exists and counts as success; an empty path fails.
    EXPECT_TRUE(ForceLocalDirectories(u"/"_qs));
    EXPECT_FALSE(ForceLocalDirectories(QString()));
}

namespace {

void MakeTree(const TempTree& t)
{
    // The tree has an empty file, a hidden file, a file one byte over a block, two levels of
    // sub-folders and an empty folder.
    t.Dir("src");
    t.File("src/a.txt", "alpha");
    t.File("src/empty", "");
    t.File("src/.hidden", "h");
    t.File("src/big", Pattern(61441));
    t.Dir("src/sub");
    t.File("src/sub/b.txt", "beta");
    t.Dir("src/sub/deeper");
    t.File("src/sub/deeper/c", "gamma");
    t.Dir("src/void");
}

} // namespace

TEST_F(CopyRoutines, AFolderTreeIsCopiedWithOrWithoutATrailingDelimiter)
{
    MakeTree(T);
    const auto expected = Snapshot(T.Path(u"src"_qs));
    const QString spellings[] = {T.Path(u"src"_qs), T.Path(u"src/"_qs)};
    int n = 0;
    for (const QString& source : spellings) {
        SCOPED_TRACE(source.toStdString());
        const QString target = T.Path(u"copy"_qs + QString::number(++n));
        // The target carries a trailing '/' while the source is spelled both ways, and both copies
        // match the source.
        EXPECT_TRUE(CopyLocalDirectory(source, target + u"/"_qs, u"*.*"_qs, Log, Bar, true));
        EXPECT_EQ(Snapshot(target), expected);
    }
    EXPECT_EQ(Log->Lines()->Count(), 0);
    EXPECT_TRUE(CopyRunning);
    EXPECT_TRUE(Bar->Visible());
}

TEST_F(CopyRoutines, NothingIsCopiedFromABlankOrMissingSourceOrToABlankTarget)
{
    MakeTree(T);
    struct Case {
        QString Source, Target;
    };
    // A blank (spaces only), empty or missing source, or an empty target, returns true and creates
    // nothing. So does a cleared flag, further down.
    const Case cases[] = {
        {u"   "_qs, T.Path(u"copy"_qs)},
        {QString(), T.Path(u"copy"_qs)},
        {T.Path(u"missing"_qs), T.Path(u"copy"_qs)},
        {T.Path(u"src"_qs), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source.toStdString());
        EXPECT_TRUE(CopyLocalDirectory(c.Source, c.Target, u"*.*"_qs, Log, Bar, true));
        EXPECT_FALSE(T.Exists("copy"));
    }
    CopyRunning = false;
    EXPECT_TRUE(CopyLocalDirectory(T.Path(u"src"_qs), T.Path(u"copy"_qs), u"*.*"_qs, Log, Bar, true));
    EXPECT_FALSE(T.Exists("copy"));
    EXPECT_EQ(Log->Lines()->Count(), 0);
}

TEST_F(CopyRoutines, TheMaskChoosesTheEntriesAtEveryLevel)
{
    MakeTree(T);
    T.File("src/sub/d.txt", "delta");
    // The mask is applied to folders as well. sub does not match "*.txt", so it is not entered and
    // sub/d.txt is not copied.
    EXPECT_TRUE(CopyLocalDirectory(T.Path(u"src"_qs), T.Path(u"copy"_qs), u"*.txt"_qs, Log, Bar, true));
    const QMap<QString, QByteArray> expected{{u"a.txt"_qs, "alpha"}};
    EXPECT_EQ(Snapshot(T.Path(u"copy"_qs)), expected);
}

TEST_F(CopyRoutines, AFolderThatCannotBeCreatedIsLoggedAndAskedAbout)
{
    MakeTree(T);
    T.File("blocker", "b");
    // The target lies under a regular file, so no folder can be made there.
    const QString target = T.Path(u"blocker/copy"_qs);

    // No: this folder is skipped and the flag stays set.
    auto run = AnswerDialogs({u"No"_qs});
    EXPECT_FALSE(CopyLocalDirectory(T.Path(u"src"_qs), target, u"*.*"_qs, Log, Bar, true));
    ASSERT_EQ(run->Answered(), 1);
    EXPECT_EQ(run->Answers[0]->Title, u"Warning"_qs);
    EXPECT_EQ(run->Answers[0]->Buttons, u"Yes|No"_qs);
    EXPECT_EQ(run->Answers[0]->Text, u"Cannot create folder:\n"_qs + target + u"\nCONTINUE?"_qs);
    EXPECT_EQ(Lines(*Log->Lines()), QStringList{u"Cannot create folder "_qs + target});
    EXPECT_TRUE(CopyRunning);
    EXPECT_FALSE(Bar->Visible());

    // Yes: every entry then fails in its turn with a line and a question of
    // its own; the sub-folders fail to be created in the same way.
    Log->Lines()->Clear();
    Bar->Show();
    QStringList yes;
    // Ten answers, one for each of the ten failures counted below.
    for (int i = 0; i < 10; ++i)
        yes << u"Yes"_qs;
    run = AnswerDialogs(yes);
    EXPECT_FALSE(CopyLocalDirectory(T.Path(u"src"_qs), target, u"*.*"_qs, Log, Bar, true));
    // src: folder + 4 files; sub: folder + 1 file; deeper: folder + 1 file;
    // void: folder.
    EXPECT_EQ(Log->Lines()->Count(), 10);
    EXPECT_EQ(run->Answered(), 10);
    int folderLines = 0;
    for (int32_t i = 0; i < Log->Lines()->Count(); ++i)
        folderLines += Log->Lines()->Strings(i).startsWith(u"Cannot create folder "_qs) ? 1 : 0;
    // The four folder lines are for the target, sub, sub/deeper and void.
    EXPECT_EQ(folderLines, 4);
    EXPECT_TRUE(Lines(*Log->Lines()).contains(u"Cannot create folder "_qs + target + u"/sub/deeper"_qs));
    EXPECT_TRUE(CopyRunning);
    EXPECT_TRUE(Bar->Visible());
    EXPECT_EQ(ReadAll(T.Path(u"blocker"_qs)), QByteArray("b"));
}

TEST_F(CopyRoutines, WithoutAskingEveryFailureIsLoggedAndTheCopyGoesOn)
{
    MakeTree(T);
    T.Dir("copy");
    T.Dir("copy/a.txt"); // a folder where the file should go
    // With no log, the failure is recorded nowhere, yet the result is still false. In the second
    // run the single failure (a.txt blocked by a folder) is logged without a question, and the
    // rest of the tree, down to sub/deeper/c, is copied.
    EXPECT_FALSE(CopyLocalDirectory(T.Path(u"src"_qs), T.Path(u"copy"_qs), u"*.*"_qs, nullptr, Bar, false));
    EXPECT_FALSE(CopyLocalDirectory(T.Path(u"src"_qs), T.Path(u"copy"_qs), u"*.*"_qs, Log, Bar, false));
    ASSERT_EQ(Log->Lines()->Count(), 1);
    EXPECT_TRUE(Log->Lines()->Strings(0).startsWith(u"Cannot create file \""_qs + T.Path(u"copy/a.txt"_qs)));
    EXPECT_EQ(ReadAll(T.Path(u"copy/sub/deeper/c"_qs)), QByteArray("gamma"));
    EXPECT_TRUE(CopyRunning);
}

TEST_F(CopyRoutines, AFailureInASubFolderMakesTheWholeCopyFalse)
{
    MakeTree(T);
    T.Dir("copy");
    T.Dir("copy/sub");
    T.Dir("copy/sub/b.txt");
    // One Yes answers the single failure inside sub. The false result of the sub-folder carries up
    // to the top-level call.
    auto run = AnswerDialogs({u"Yes"_qs});
    EXPECT_FALSE(CopyLocalDirectory(T.Path(u"src"_qs), T.Path(u"copy"_qs), u"*.*"_qs, Log, Bar, true));
    ASSERT_EQ(run->Answered(), 1);
    const QString err = Log->Lines()->Strings(0);
    EXPECT_TRUE(err.startsWith(u"Cannot create file \""_qs + T.Path(u"copy/sub/b.txt"_qs))) << err.toStdString();
    // The question is the log line followed by "\nCONTINUE?".
    EXPECT_EQ(run->Answers[0]->Text, QString(err + u"\nCONTINUE?"_qs));
    for (const char* copied : {"a.txt", "empty", ".hidden", "big", "sub/deeper/c"})
        EXPECT_EQ(ReadAll(T.Path(u"copy/"_qs + QString::fromLatin1(copied))),
                  ReadAll(T.Path(u"src/"_qs + QString::fromLatin1(copied))))
            << copied;
    EXPECT_TRUE(CopyRunning);
}

TEST_F(CopyRoutines, ANoInsideASubFolderEndsTheWholeTreeAndClearsTheFlag)
{
    T.Dir("src");
    T.Dir("src/sub");
    T.File("src/sub/one", "1");
    T.File("src/sub/two", "2");
    T.Dir("copy");
    T.Dir("copy/sub");
    // Both files in sub are blocked by folders. No on the first ends the whole tree: one question,
    // one log line, the flag cleared and the bar hidden.
    T.Dir("copy/sub/one");
    T.Dir("copy/sub/two");
    auto run = AnswerDialogs({u"No"_qs});
    EXPECT_FALSE(CopyLocalDirectory(T.Path(u"src"_qs), T.Path(u"copy"_qs), u"*.*"_qs, Log, Bar, true));
    EXPECT_EQ(run->Answered(), 1);
    EXPECT_EQ(Log->Lines()->Count(), 1);
    EXPECT_FALSE(CopyRunning);
    EXPECT_FALSE(Bar->Visible());

    // Any later copy does nothing until the flag is set again.
    EXPECT_EQ(CopyFileWithProgress(T.Path(u"src/sub/one"_qs), T.Path(u"later"_qs), nullptr, nullptr, nullptr),
              QString());
    // Size 0 here means "later" holds no bytes; QFileInfo also gives 0 when the file is absent.
    EXPECT_EQ(SizeOf(T.Path(u"later"_qs)), 0);
}

TEST_F(CopyRoutines, ClearingTheFlagStopsTheTreeAtEveryLevelAndReportsTrue)
{
    T.Dir("src");
    for (int i = 0; i < 5; ++i) {
        const QByteArray dir = "src/d" + QByteArray::number(i);
        T.Dir(dir);
        for (int j = 0; j < 5; ++j)
            T.File(dir + "/f" + QByteArray::number(j), "x");
    }
    const QString target = T.Path(u"copy"_qs);
    // Only what is complete counts: the file under way is a hidden temporary.
    const auto copied = [&] {
        const QStringList names = Snapshot(target).keys();
        // Counts the names with no component starting with a dot, which leaves out the temporaries
        // of files still being copied.
        return names.size() - names.filter(QRegularExpression(u"(^|/)\\."_qs)).size();
    };
    TMessagePasses passes([&] {
        // Clears the flag once three files are complete, from whichever level the copy has
        // reached.
        if (copied() >= 3)
            CopyRunning = false;
    });
    // A tree stopped by the flag still returns true.
    EXPECT_TRUE(CopyLocalDirectory(T.Path(u"src"_qs), target, u"*.*"_qs, Log, Bar, true));
    passes.Stop();
    EXPECT_GE(copied(), 3);
    EXPECT_LT(copied(), 30);
    // The counts match only if no temporary is left in the copy.
    EXPECT_EQ(copied(), Snapshot(target).size());
}

TEST_F(CopyRoutines, ALinkToAFolderIsCopiedAsALinkAndNeverEntered)
{
    TempTree outside;
    outside.File("precious", "keep");
    T.Dir("src");
    T.File("src/a", "a");
    T.Link(outside.RootBytes(), "src/out");
    T.Link("..", "src/up");
    T.Link(outside.RootBytes() + "/precious", "src/file-link");
    // Links to folders, whether outside the tree or "..", are copied as links, which Snapshot
    // shows as their target text, and are not entered. The link to a file is copied as the file's
    // content. The outside folder stays unchanged.
    EXPECT_TRUE(CopyLocalDirectory(T.Path(u"src"_qs), T.Path(u"copy"_qs), u"*.*"_qs, Log, Bar, true));
    const QMap<QString, QByteArray> expected{
        {u"a"_qs, "a"},
        {u"out"_qs, "-> " + outside.RootBytes()},
        {u"up"_qs, "-> .."},
        {u"file-link"_qs, "keep"},
    };
    EXPECT_EQ(Snapshot(T.Path(u"copy"_qs)), expected);
    EXPECT_EQ(Snapshot(outside.Root()), (QMap<QString, QByteArray>{{u"precious"_qs, "keep"}}));
    EXPECT_EQ(Log->Lines()->Count(), 0);
}

TEST_F(CopyRoutines, AFolderIsNeverCopiedIntoItsOwnTree)
{
    MakeTree(T);
    T.Link("src/sub", "sub-link");
    const auto before = Snapshot(T.Path(u"src"_qs));
    // Three targets are refused: one inside src, src itself, and a path reaching into src through
    // a link. Each gives one log line and leaves src unchanged, so the check follows links.
    const QString targets[] = {T.Path(u"src/sub/copy"_qs), T.Path(u"src"_qs), T.Path(u"sub-link/new/copy"_qs)};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        Log->Lines()->Clear();
        EXPECT_FALSE(CopyLocalDirectory(T.Path(u"src"_qs), target, u"*.*"_qs, Log, Bar, true));
        EXPECT_EQ(Lines(*Log->Lines()), QStringList{u"Cannot copy a folder into itself: "_qs + target});
        EXPECT_EQ(Snapshot(T.Path(u"src"_qs)), before);
    }
    // The root keeps its delimiter, and everything lies within it.
    Log->Lines()->Clear();
    // Every path lies within "/", so any target is refused, and nothing is created.
    EXPECT_FALSE(CopyLocalDirectory(u"/"_qs, T.Path(u"root-copy"_qs), u"*.*"_qs, Log, Bar, true));
    EXPECT_EQ(Lines(*Log->Lines()), QStringList{u"Cannot copy a folder into itself: "_qs + T.Path(u"root-copy"_qs)});
    EXPECT_FALSE(T.Exists("root-copy"));
    EXPECT_TRUE(CopyRunning);
}
