/*
 * Runs the main window's Paste action on real files and checks what each run leaves behind. Each
 * test fills the copy list with CopyList, then runs Paste (or AcPasteExecute followed by
 * WaitForWorker). It then reads back the files on disk, FilesForCopy, IsCut, the progress panel,
 * the log's lines and the selected row. AnswerDialogs queues the answers ahead of time and records
 * each question's title, text and buttons in order, while TNoDialogGuard scopes a paste that
 * should ask nothing. TFaultGuard and TWorkHold park the worker at a chosen read, so Stop, a
 * second Paste or deleting the window can happen mid-copy. The fixture pins the clock to
 * FixedMoment, which fixes the copy stamp.
 */
#include "PasteTest.h"
#include "support/FaultGuard.h"
#include "support/SparseFiles.h"
#include "support/WorkHold.h"
#include "platform/wcl/PaintCounter.h"
#include "platform/wcl/TickCount.h"

TEST_F(PasteTest, CopyInTheSameFolderAddsTheStampAndSelectsTheLastNewRow)
{
    // A file and a folder holding a nested file are pasted into the folder they come from, so each
    // one needs a new name.
    Write(MakeFile(u"a.txt"_qs), "alpha");
    MakeFolder(u"dir/sub"_qs);
    Write(PathOf(u"dir/sub/b"_qs), "beta");
    CopyList({}, {u"a.txt"_qs, u"dir"_qs}, false);
    {
        TNoDialogGuard guard;
        Paste();
    }
    // The suffix is "_COPY_" plus the packed file date of the fixed moment, as Stamp returns it.
    // Because the clock does not move, a second paste produces the same name.
    const QString copy = u"_COPY_"_qs + Stamp();
    EXPECT_EQ(ReadAll(PathOf(u"a.txt"_qs + copy)), QByteArray("alpha"));
    EXPECT_EQ(ReadAll(PathOf(u"dir"_qs + copy + u"/sub/b"_qs)), QByteArray("beta"));
    EXPECT_EQ(ReadAll(PathOf(u"a.txt"_qs)), QByteArray("alpha"));
    EXPECT_TRUE(RowNames().contains(u"a.txt"_qs + copy));
    // The last entry in the list, the folder's copy, ends up selected.
    EXPECT_EQ(SelectedName(), u"dir"_qs + copy);
    EXPECT_TRUE(Form->FilesForCopy.empty());
    EXPECT_FALSE(Form->PanelProgress->Visible());
    // When nothing failed, the log window keeps its caption and colours and stays hidden.
    EXPECT_EQ(fmFileView->Caption(), u"Log"_qs);
    EXPECT_EQ(fmFileView->Memo->Color(), clBlack);
    EXPECT_EQ(fmFileView->Memo->Font()->Color(), clWhite);
    EXPECT_FALSE(fmFileView->Visible());

    // Within the same two seconds the same name comes again, and is asked about.
    CopyList({}, {u"a.txt"_qs}, false);
    // Only Cancel is queued. The ASSERT_EQ on Answered stops the test if the paste asked more or
    // fewer questions.
    auto run = AnswerDialogs({u"Cancel"_qs});
    Paste();
    ASSERT_EQ(run->Answered(), 1);
    EXPECT_EQ(run->Answers[0]->Title, u"Warning"_qs);
    EXPECT_EQ(run->Answers[0]->Buttons, u"Yes|No|Cancel|Yes to All"_qs);
    EXPECT_EQ(run->Answers[0]->Text,
              PathOf(u"a.txt"_qs + copy) + u" already exists.\nDo you want to replace it?"_qs);
}

// Checks that Yes to All covers every later clash of the same paste, and that a new paste asks
// again.
TEST_F(PasteTest, YesToAllReplacesEveryLaterTargetOfThisPasteOnly)
{
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    for (const char* name : {"a", "b", "c"})
        Write(PathOf(u"src/"_qs + QLatin1String(name)), "new " + QByteArray(name));
    Write(PathOf(u"dst/a"_qs), "old a");
    Write(PathOf(u"dst/c"_qs), "old c");
    // dst/a and dst/c already exist and b is new, so the first question is about a.
    CopyList(u"src"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}, false, u"dst"_qs);
    auto run = AnswerDialogs({u"Yes to All"_qs});
    Paste();
    // A single Yes to All also replaces c, with no second question.
    EXPECT_EQ(run->Answered(), 1);
    EXPECT_EQ(run->Answers[0]->Text, PathOf(u"dst/a"_qs) + u" already exists.\nDo you want to replace it?"_qs);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(ReadAll(PathOf(u"dst/"_qs + QLatin1String(name))), "new " + QByteArray(name)) << name;
    // Selection goes to the last entry, c.
    EXPECT_EQ(SelectedName(), u"c"_qs);

    // The next Paste asks again; No skips that entry only.
    Write(PathOf(u"src/a"_qs), "newer a");
    Write(PathOf(u"src/c"_qs), "newer c");
    CopyList(u"src"_qs, {u"a"_qs, u"c"_qs}, false, u"dst"_qs);
    // The earlier Yes to All does not carry over: a and c are both asked about again, in list
    // order.
    run = AnswerDialogs({u"No"_qs, u"Yes"_qs});
    Paste();
    EXPECT_EQ(run->Answered(), 2);
    // No keeps a at the content the first paste wrote.
    EXPECT_EQ(ReadAll(PathOf(u"dst/a"_qs)), QByteArray("new a"));
    EXPECT_EQ(ReadAll(PathOf(u"dst/c"_qs)), QByteArray("newer c"));
    EXPECT_TRUE(Form->FilesForCopy.empty());
}

TEST_F(PasteTest, CancelAtTheFirstQuestionKeepsTheListForTheNextPaste)
{
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst/b"_qs);
    for (const char* name : {"a", "c"})
        Write(PathOf(u"src/"_qs + QLatin1String(name)), "src");
    MakeFolder(u"src/b"_qs);
    Write(PathOf(u"src/b/in"_qs), "in");
    Write(PathOf(u"dst/a"_qs), "dst");
    // A Cut of a file, a folder and a file, in which dst/a and dst/b clash and c does not.
    CopyList(u"src"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}, true, u"dst"_qs);
    // A copy of the list, used to show that Cancel leaves it unchanged.
    const std::vector<TCopyListEntry> list = Form->FilesForCopy;

    auto run = AnswerDialogs({u"Cancel"_qs});
    Paste();
    EXPECT_EQ(run->Answered(), 1);
    EXPECT_EQ(ReadAll(PathOf(u"dst/a"_qs)), QByteArray("dst"));
    // Cancel at a ends the whole paste, so c, which comes after it, is not copied either.
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"dst/c"_qs)));
    EXPECT_TRUE(QFileInfo::exists(PathOf(u"src/a"_qs)));
    EXPECT_FALSE(Form->PanelProgress->Visible());
    EXPECT_EQ(Form->FilesForCopy, list);
    EXPECT_TRUE(Form->IsCut);
    // PopupState is called so that AcPaste's visibility reflects the kept list.
    Form->PopupState();
    EXPECT_TRUE(Form->AcPaste->Visible());

    // A folder's question with Cancel ends the Paste as well.
    run = AnswerDialogs({u"Yes"_qs, u"Cancel"_qs});
    Paste();
    EXPECT_EQ(run->Answered(), 2);
    EXPECT_EQ(run->Answers[1]->Text, PathOf(u"dst/b"_qs) + u" already exists.\nDo you want to replace it?"_qs);
    EXPECT_EQ(ReadAll(PathOf(u"dst/a"_qs)), QByteArray("src"));
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"src/a"_qs)));
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"dst/b/in"_qs)));
    // Even though a has already moved, the list stays whole.
    EXPECT_EQ(Form->FilesForCopy, list);
}

TEST_F(PasteTest, CutMovesFilesAndFoldersAfterTheirCompleteCopy)
{
    MakeFolder(u"src/tree/deeper"_qs);
    // 70000 bytes of Content's repeating pattern, so a torn or reordered copy fails the
    // comparison.
    Write(PathOf(u"src/f"_qs), Content(70000, 'f'));
    Write(PathOf(u"src/tree/t"_qs), "t");
    Write(PathOf(u"src/tree/deeper/d"_qs), "d");
    MakeFolder(u"dst"_qs);
    CopyList(u"src"_qs, {u"f"_qs, u"tree"_qs}, true, u"dst"_qs);
    {
        TNoDialogGuard guard;
        Paste();
    }
    EXPECT_EQ(ReadAll(PathOf(u"dst/f"_qs)), Content(70000, 'f'));
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/deeper/d"_qs)), QByteArray("d"));
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"src/f"_qs)));
    // The source folder is gone only because the whole tree, down to deeper/d, reached dst.
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"src/tree"_qs)));
    EXPECT_FALSE(Form->IsCut);
    EXPECT_TRUE(Form->FilesForCopy.empty());
    // Both moved rows show in the listing of dst.
    EXPECT_EQ(RowNames().filter(QRegularExpression(u"^(f|tree)$"_qs)).size(), 2);
}

TEST_F(PasteTest, AFailedFileIsLoggedAskedAboutAndItsSourceStays)
{
    MakeFolder(u"src"_qs);
    Write(PathOf(u"src/a"_qs), "a");
    Write(PathOf(u"src/b"_qs), "b");
    // dst/a is a folder, so creating the file a there fails.
    MakeFolder(u"dst/a"_qs); // a folder where the file should go
    CopyList(u"src"_qs, {u"a"_qs, u"b"_qs}, true, u"dst"_qs);
    auto run = AnswerDialogs({u"Yes"_qs});
    Paste();
    ASSERT_EQ(run->Answered(), 1);
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(u"Cannot create file \""_qs + PathOf(u"dst/a"_qs))) << log[0].toStdString();
    // The question is the log line plus "\nCONTINUE?", offered with Yes and No only.
    EXPECT_EQ(run->Answers[0]->Text, log[0] + u"\nCONTINUE?"_qs);
    EXPECT_EQ(run->Answers[0]->Buttons, u"Yes|No"_qs);
    // Although this is a Cut, the failed a's source stays, while b, which copied fine, is moved.
    EXPECT_TRUE(QFileInfo::exists(PathOf(u"src/a"_qs)));
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"src/b"_qs)));
    EXPECT_EQ(ReadAll(PathOf(u"dst/b"_qs)), QByteArray("b"));
    // Once Yes lets the paste run to its end, the list is cleared even though one entry failed.
    EXPECT_TRUE(Form->FilesForCopy.empty());

    // No ends the Paste at the question: no reload, the list stays.
    Write(PathOf(u"src/b"_qs), "b2");
    CopyList(u"src"_qs, {u"a"_qs, u"b"_qs}, true, u"dst"_qs);
    // No at the same failure ends the paste before b, so dst/b keeps its earlier "b", and the list
    // and IsCut remain.
    run = AnswerDialogs({u"No"_qs});
    Paste();
    EXPECT_EQ(run->Answered(), 1);
    EXPECT_EQ(ReadAll(PathOf(u"dst/b"_qs)), QByteArray("b"));
    EXPECT_EQ(Form->FilesForCopy.size(), 2u);
    EXPECT_TRUE(Form->IsCut);
    EXPECT_FALSE(Form->PanelProgress->Visible());
}

TEST_F(PasteTest, ACutFolderWithAFailureInsideStaysWhole)
{
    MakeFolder(u"src/tree"_qs);
    Write(PathOf(u"src/tree/ok"_qs), "ok");
    Write(PathOf(u"src/tree/bad"_qs), "bad");
    // dst/tree/bad is a folder, so replacing tree is asked about first, and the file bad then
    // fails inside it.
    MakeFolder(u"dst/tree/bad"_qs);
    CopyList(u"src"_qs, {u"tree"_qs}, true, u"dst"_qs);
    // Three questions come in order: replace tree, continue after bad's failure, and the
    // folder-level "Can not copy".
    auto run = AnswerDialogs({u"Yes"_qs, u"Yes"_qs, u"Yes"_qs});
    Paste();
    ASSERT_EQ(run->Answered(), 3);
    EXPECT_TRUE(run->Answers[0]->Text.endsWith(u"Do you want to replace it?"_qs));
    EXPECT_TRUE(run->Answers[1]->Text.endsWith(u"\nCONTINUE?"_qs));
    EXPECT_EQ(run->Answers[2]->Text, u"Can not copy: "_qs + PathOf(u"src/tree"_qs) + u"\nCONTINUE?"_qs);
    // Neither file leaves src. A cut folder goes only as a whole, and one failure inside it keeps
    // all of it, even though ok was copied.
    EXPECT_EQ(ReadAll(PathOf(u"src/tree/ok"_qs)), QByteArray("ok"));
    EXPECT_EQ(ReadAll(PathOf(u"src/tree/bad"_qs)), QByteArray("bad"));
    EXPECT_EQ(ReadAll(PathOf(u"dst/tree/ok"_qs)), QByteArray("ok"));
    // Only bad's failure is logged.
    EXPECT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(Form->FilesForCopy.empty());
}

TEST_F(PasteTest, ANoInsideAFolderCopyThenYesEndsBeforeTheNextEntry)
{
    MakeFolder(u"src/tree"_qs);
    Write(PathOf(u"src/tree/bad"_qs), "bad");
    Write(PathOf(u"src/later"_qs), "later");
    MakeFolder(u"dst/tree/bad"_qs);
    CopyList(u"src"_qs, {u"tree"_qs, u"later"_qs}, false, u"dst"_qs);
    // Yes replaces tree, No answers the continue question for bad, and Yes answers the folder's
    // "Can not copy". The paste still ends there, so later is never copied.
    auto run = AnswerDialogs({u"Yes"_qs, u"No"_qs, u"Yes"_qs});
    Paste();
    ASSERT_EQ(run->Answered(), 3);
    EXPECT_EQ(run->Answers[2]->Text, u"Can not copy: "_qs + PathOf(u"src/tree"_qs) + u"\nCONTINUE?"_qs);
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"dst/later"_qs)));
    EXPECT_FALSE(CopyRunning);
    // Ended with the final step.
    EXPECT_TRUE(Form->FilesForCopy.empty());
    EXPECT_FALSE(Form->PanelProgress->Visible());
    // Selection goes to tree, the last entry handled, not to later.
    EXPECT_EQ(SelectedName(), u"tree"_qs);
}

TEST_F(PasteTest, StopDuringALargeFileLeavesNoPartialTargetAndTheSource)
{
    // 300 × 61440 = 18432000 bytes.
    const qint64 size = 300 * 61440;
    // Content throughout, and holes but for a byte at either end.
    QByteArray sparse(size, '\0');
    // Only the first and last bytes are set and the rest stays zero, matching what MakeSparse
    // writes below.
    sparse[0] = sparse[size - 1] = 'b';
    MakeFolder(u"src"_qs);
    Write(PathOf(u"src/small"_qs), "s");
    MakeFolder(u"dst"_qs);
    // Without a target, and over an old one the user agreed to replace.
    for (const bool holes : {false, true})
        for (const bool old : {false, true}) {
            SCOPED_TRACE(testing::Message() << "holes " << holes << ", old " << old);
            // Four runs in all: a plain or sparse source, each with and without an old target.
            const QByteArray content = holes ? sparse : Content(size, 'b');
            if (holes)
                ASSERT_TRUE(MakeSparse(PathOf(u"src/big"_qs), size, {{0, "b"}, {size - 1, "b"}}));
            else
                Write(PathOf(u"src/big"_qs), content);
            if (old)
                Write(PathOf(u"dst/big"_qs), "the old big");
            else
                QFile::remove(PathOf(u"dst/big"_qs));
            // A Cut of big, then small. Because Stop comes during big, small must be neither
            // copied nor moved.
            CopyList(u"src"_qs, {u"big"_qs, u"small"_qs}, true, u"dst"_qs);

            // The copy of big is held at its third block (inside the hole,
            // where there is one) while Stop is clicked.
            TWorkHold hold;
            // The fault fires on the third read of src/big and parks the worker in hold until
            // Release.
            TFaultGuard fault({TFaultPoint::FileRead, PathOf(u"src/big"_qs), 3, 0, [&] { hold.Hold(); }});
            // With an old target, the replace question for big comes first and is answered Yes;
            // without one, nothing is asked.
            auto run = AnswerDialogs(old ? QStringList{u"Yes"_qs} : QStringList{});
            // The bar is reset to zero so that a position left by the previous run cannot pass the
            // range checks below.
            Form->ProgressCopy->SetPosition(0);
            // Called directly rather than through Paste, because Paste would wait for a worker
            // that is being held.
            Form->AcPasteExecute(nullptr);
            ASSERT_TRUE(hold.WaitUntilHeld("the copy of big"));
            ProcessEvents();
            ASSERT_EQ(run->Answered(), old ? 1 : 0);
            EXPECT_GT(Form->ProgressCopy->Position(), 0);
            EXPECT_LT(Form->ProgressCopy->Position(), 100);
            const QString itemsShown = Form->LFileCount->Caption();
            // The click is posted and handled while the worker is still held, so Stop lands in the
            // middle of big's copy.
            PostMouseClick(Form->BStop, TPoint(10, 10));
            ProcessEvents();
            hold.Release();
            WaitForWorker();

            EXPECT_EQ(itemsShown, u"Items: 1 of 2"_qs);
            // A stopped copy leaves no partial file: the old target stays intact, and without one
            // ReadAll's "<missing>" shows that nothing was created.
            EXPECT_EQ(ReadAll(PathOf(u"dst/big"_qs)), old ? QByteArray("the old big") : QByteArray("<missing>"));
            // No hidden temporary file is left in dst.
            EXPECT_EQ(HiddenNames(u"dst"_qs), QStringList());
            EXPECT_EQ(ReadAll(PathOf(u"src/big"_qs)), content);
            EXPECT_FALSE(QFileInfo::exists(PathOf(u"dst/small"_qs)));
            EXPECT_TRUE(QFileInfo::exists(PathOf(u"src/small"_qs)));
            EXPECT_FALSE(Form->PanelProgress->Visible());
            EXPECT_TRUE(Form->FilesForCopy.empty());
            EXPECT_FALSE(Form->IsCut);
            // When no target is kept, nothing is selected and the name is empty.
            EXPECT_EQ(SelectedName(), old ? u"big"_qs : QString());
            // Stops at the first failing combination so that the scoped trace names it.
            if (HasFailure())
                return;
        }
}

TEST_F(PasteTest, ThePanelCountsTheEntriesAndASecondPasteWaits)
{
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    for (const char* name : {"a", "b", "c"})
        Write(PathOf(u"src/"_qs + QLatin1String(name)), name);
    // Only b clashes, so the single question comes at the second of three entries.
    Write(PathOf(u"dst/b"_qs), "old");
    CopyList(u"src"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}, false, u"dst"_qs);

    // Read while the second entry's question is open.
    QString items, from, to;
    TThread* during = nullptr;
    // The callback runs on every message pass. The empty check on items makes it act only once, at
    // the first pass with a modal dialog open.
    TMessagePasses passes([&] {
        if (QApplication::activeModalWidget() && items.isEmpty()) {
            items = Form->LFileCount->Caption();
            from = Form->LLocalFile->Caption();
            to = Form->LRemoteFile->Caption();
            EXPECT_TRUE(Form->PanelProgress->Visible());
            // A second Paste while the first is still asking. Afterwards the activity thread must
            // still be the first one, so no new worker was started.
            Form->AcPasteExecute(nullptr);
            during = Form->FActivityDialogThread;
        }
    });
    TThread* first = nullptr;
    auto run = AnswerDialogs({u"No"_qs});
    Form->AcPasteExecute(nullptr);
    first = Form->FActivityDialogThread;
    WaitForWorker();
    passes.Stop();

    EXPECT_EQ(run->Answered(), 1);
    EXPECT_EQ(items, u"Items: 2 of 3"_qs);
    EXPECT_EQ(from, PathOf(u"src/b"_qs));
    EXPECT_EQ(to, PathOf(u"dst/b"_qs));
    EXPECT_EQ(during, first);
    // Once the paste ends, the counter shows all three entries.
    EXPECT_EQ(Form->LFileCount->Caption(), u"Items: 3 of 3"_qs);
    EXPECT_EQ(ReadAll(PathOf(u"dst/b"_qs)), QByteArray("old"));
    EXPECT_EQ(ReadAll(PathOf(u"dst/c"_qs)), QByteArray("c"));
}

TEST_F(PasteTest, WhileAPasteRunsTheWindowPaintsAtMostOnceAFrame)
{
    // The captions of every entry ask for a paint; a Paste of many small
    // files paid for one paint each.
    MakeFolder(u"src"_qs);
    MakeFolder(u"dst"_qs);
    Write(PathOf(u"src/a"_qs), Content(2 * 61440, 'a'));
    CopyList(u"src"_qs, {u"a"_qs}, false, u"dst"_qs);
    QWidget* panel = Form->PanelProgress->Widget();
    // Counts the paint events the panel widget receives.
    TPaintCounter paints(panel);
    // Asks the panel to repaint and handles messages (another of the
    // window's own among them), Times times, the clock standing still; the
    // passes in which the panel was painted. One repaint of the window may
    // paint the panel in more than one piece.
    auto repaints = [&](int Times) {
        int painted = 0;
        for (int i = 0; i < Times; ++i) {
            const int before = paints.Count;
            panel->update();
            QCoreApplication::postEvent(panel, new QEvent(QEvent::User));
            QCoreApplication::processEvents();
            if (paints.Count > before)
                ++painted;
        }
        return painted;
    };
    // The test clock stands still, so during the paste a paint can only come after the clock is
    // moved on.
    TTestClock clock;
    TWorkHold hold;
    // Holds the worker at the first read of a, so the paste is still running while repaints are
    // requested.
    TFaultGuard fault({TFaultPoint::FileRead, PathOf(u"src/a"_qs), 1, 0, [&] { hold.Hold(); }});
    Form->AcPasteExecute(nullptr);
    ASSERT_TRUE(hold.WaitUntilHeld("the copy of a"));
    ASSERT_TRUE(Form->PanelProgress->Visible());
    // With the clock still, five repaint requests during the paste produce no paint.
    EXPECT_EQ(repaints(5), 0);
    clock.Advance(25);
    // After the clock advances by 25, five passes paint in exactly one of them.
    EXPECT_EQ(repaints(5), 1);
    hold.Release();
    WaitForWorker();

    // Once it has ended, at the window's own pace.
    Form->PanelProgress->Show();
    ProcessEvents();
    EXPECT_EQ(repaints(5), 5);
    EXPECT_EQ(ReadAll(PathOf(u"dst/a"_qs)), Content(2 * 61440, 'a'));
}

TEST_F(PasteTest, NothingHappensWithoutTheFocusedPaneOrAnEntry)
{
    Write(MakeFile(u"a"_qs), "a");
    CopyList({}, {u"a"_qs}, false);
    // With no pane focused, no worker thread is created.
    Form->FocusedView = 0;
    Form->AcPasteExecute(nullptr);
    EXPECT_EQ(Form->FActivityDialogThread, nullptr);
    EXPECT_FALSE(CopyRunning);
    Form->FocusedView = 1;
    // With the pane focused but an empty list, nothing starts either.
    Form->FilesForCopy.clear();
    Form->AcPasteExecute(nullptr);
    EXPECT_EQ(Form->FActivityDialogThread, nullptr);
    EXPECT_FALSE(CopyRunning);
}

TEST_F(PasteTest, AFolderPastedIntoItsOwnTreeIsRefused)
{
    MakeFolder(u"dir/sub"_qs);
    Write(PathOf(u"dir/f"_qs), "f");
    // Pasting dir into dir/sub would create dir/sub/dir inside the folder's own tree.
    CopyList({}, {u"dir"_qs}, false, u"dir/sub"_qs);
    auto run = AnswerDialogs({u"No"_qs});
    Paste();
    ASSERT_EQ(run->Answered(), 1);
    EXPECT_EQ(run->Answers[0]->Text, u"Can not copy: "_qs + PathOf(u"dir"_qs) + u"\nCONTINUE?"_qs);
    EXPECT_EQ(LogLines(), QStringList{u"Cannot copy a folder into itself: "_qs + PathOf(u"dir/sub/dir"_qs)});
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"dir/sub/dir"_qs)));
    // After No, the single entry stays in the list.
    EXPECT_EQ(Form->FilesForCopy.size(), 1u);
}

TEST_F(PasteTest, AnErrorOutsideTheCopyEndsThePasteAndIsReported)
{
    MakeFolder(u"src"_qs);
    Write(PathOf(u"src/locked"_qs), "l");
    Write(PathOf(u"src/next"_qs), "n");
    // FileSetAttr returns 0 when it succeeds. The read-only flag lets locked be copied but keeps
    // its source from being removed.
    ASSERT_EQ(FileSetAttr(PathOf(u"src/locked"_qs), faReadOnly), 0);
    MakeFolder(u"dst"_qs);
    CopyList(u"src"_qs, {u"locked"_qs, u"next"_qs}, true, u"dst"_qs);
    // The error comes as a message offering only OK, and its text names the file.
    auto run = AnswerDialogs({u"OK"_qs});
    Paste();
    ASSERT_EQ(run->Answered(), 1);
    EXPECT_TRUE(run->Answers[0]->Text.contains(u"locked"_qs)) << run->Answers[0]->Text.toStdString();
    EXPECT_EQ(ReadAll(PathOf(u"dst/locked"_qs)), QByteArray("l"));
    EXPECT_TRUE(QFileInfo::exists(PathOf(u"src/locked"_qs)));
    // The sources go once the batch is copied: the one that cannot go ends
    // the Paste after the others went.
    EXPECT_EQ(ReadAll(PathOf(u"dst/next"_qs)), QByteArray("n"));
    // next's source is gone, even though next comes after locked in the list.
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"src/next"_qs)));
    EXPECT_FALSE(Form->PanelProgress->Visible());
    // Because the error ended the paste, both entries stay in the list.
    EXPECT_EQ(Form->FilesForCopy.size(), 2u);
}

TEST_F(PasteTest, TheWindowGoingWhileAPasteRunsStopsItsWorker)
{
    const qint64 size = 300 * 61440;
    MakeFolder(u"src"_qs);
    Write(PathOf(u"src/big"_qs), Content(size, 'w'));
    MakeFolder(u"dst"_qs);
    CopyList(u"src"_qs, {u"big"_qs}, true, u"dst"_qs);
    // The worker is held in its copy, at the third block, until the window
    // going asks it to stop.
    TWorkHold hold([] { return !CopyRunning; });
    TFaultGuard fault({TFaultPoint::FileRead, PathOf(u"src/big"_qs), 3, 0, [&] { hold.Hold(); }});
    Form->AcPasteExecute(nullptr);
    // The worker thread already exists before the hold is reached.
    ASSERT_NE(Form->FActivityDialogThread, nullptr);
    ASSERT_TRUE(hold.WaitUntilHeld("the copy of big"));

    // The form is deleted while its worker is held. Form and FrmSFTP are cleared so nothing later
    // reaches the deleted window through them.
    delete Form;
    Form = nullptr;
    FrmSFTP = nullptr;
    ProcessEvents();
    // Once events are handled, the copy is no longer running, the source is unchanged, and neither
    // the target nor a temporary file is left.
    EXPECT_FALSE(CopyRunning);
    EXPECT_EQ(ReadAll(PathOf(u"src/big"_qs)), Content(size, 'w'));
    EXPECT_FALSE(QFileInfo::exists(PathOf(u"dst/big"_qs)));
    EXPECT_EQ(HiddenNames(u"dst"_qs), QStringList());
}
