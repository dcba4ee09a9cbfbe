/*
 * Exercises the file viewer opened by F10 and the log window toggled by its action; both use one
 * window, fmFileView, whose memo, caption, modality and colours the tests check. The fixture
 * builds on the main-window test base, creating the viewer as a child of the form after the form
 * exists. Tests write files into the test folder, list it, focus or select a row, then press F10.
 * ViewWithF10 installs a handler that reads the viewer while it is up and closes it with Escape.
 * ExpectLook checks the colours both as properties and as pixels of a grab of the memo.
 */
#include "MainWindowTest.h"
#include "support/DialogAnswers.h"
#include "platform/wcl/NextWindow.h"

#include "app/FileViewForm.h"
#include "app/ViewedText.h"
#include "app/USFTP.h"
#include "platform/rtl/TFormatSettings.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TMemo.h"
#include "treelist/TTreeListItem.h"
#include "treelist/TreeListView.h"
#include "support/BoundedWait.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

// What the viewer showed while it was up: its lines (of a long text only
// how many, and the last two).
struct TSeen {
    // Set by the window handler, so false means the viewer never came up.
    bool Shown = false;
    // Modal state while shown, read before Escape ends it.
    bool Modal = false;
    QString Caption;
    QStringList Lines;
    // Line count of the memo while shown; Lines is filled only when this is at most kLinesKept.
    int32_t Count = 0;
    // The last two lines, e.g. the last text line and the note for a cut file.
    QStringList Tail;
};

// Texts longer than this are checked by count and tail only, not copied line by line.
constexpr int32_t kLinesKept = 1000;

class ViewCommand : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // Created after the main window, as the start does; freed with it.
        fmFileView = new TfmFileView(Form);
        fmFileView->AfterConstruction();
    }
    void TearDown() override
    {
        TMainWindowTest::TearDown();
        // Cleared once the form that owns the viewer is gone, so the pointer does not outlive the
        // window.
        fmFileView = nullptr;
    }

    QString WriteFile(const QString& Name, const QByteArray& Content)
    {
        // The file is closed when QFile goes out of scope on return, so the content is on disk
        // before the list reads it.
        QFile file(PathOf(Name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Content);
        return file.fileName();
    }
    static QStringList MemoLines(int32_t From = 0)
    {
        QStringList lines;
        TStrings* strings = fmFileView->Memo->Lines();
        // A negative From counts as 0: for a memo of one line, Count - 2 is -1 and the tail is
        // that one line.
        for (int32_t i = std::max(From, 0); i < strings->Count(); ++i)
            lines << strings->Strings(i);
        return lines;
    }
    // Presses F10 on the list; once the viewer is up, notes what it shows
    // and presses Escape in it.
    TSeen ViewWithF10()
    {
        auto seen = std::make_shared<TSeen>();
        // The handler must read everything before sending Escape, since Escape ends the viewer.
        OnNextWindow([] { return fmFileView->Widget(); },
                     [seen](QWidget* window) {
                         // Waits for activation so the Escape key goes to the viewer.
                         EXPECT_TRUE(QTest::qWaitForWindowActive(window, WaitLimitMs));
                         seen->Shown = true;
                         seen->Modal = fmFileView->Modal();
                         seen->Caption = fmFileView->Caption();
                         seen->Count = fmFileView->Memo->Lines()->Count();
                         seen->Tail = MemoLines(seen->Count - 2);
                         if (seen->Count <= kLinesKept)
                             seen->Lines = MemoLines();
                         KeyClick(fmFileView->Memo, Qt::Key_Escape);
                     });
        // Processing pending events after the press lets the viewer's closing settle before the
        // caller checks its visibility.
        KeyClick(List(), Qt::Key_F10);
        ProcessEvents();
        // seen is shared with the handler so its writes survive the lambda; a copy is returned.
        return *seen;
    }
    // The memo's colour in the middle of its window (below the text) and
    // whether its first text line has pixels near the text colour (glyph
    // edges are smoothed).
    static void ExpectLook(TColor Background, TColor Text)
    {
        EXPECT_EQ(fmFileView->Memo->Color(), Background);
        EXPECT_EQ(fmFileView->Memo->Font()->Color(), Text);
        const QImage image = GrabWindow(fmFileView->Memo);
        // Only white and black backgrounds are told apart: anything but white is expected as
        // black.
        const QRgb background = Background == clWhite ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), background);
        bool textSeen = false;
        // Scans x 2..199 and y 2..19 of the grab, the start of the first line, for one pixel
        // brighter than gray 200 for white text or darker than 55 for black text.
        for (int y = 2; y < 20 && !textSeen; ++y)
            for (int x = 2; x < 200 && !textSeen; ++x)
                textSeen = Text == clWhite ? qGray(image.pixel(x, y)) > 200 : qGray(image.pixel(x, y)) < 55;
        EXPECT_TRUE(textSeen);
    }
};

} // namespace

TEST_F(ViewCommand, F10ShowsTheSelectedFileModallyDarkOnWhiteUnderItsName)
{
    WriteFile(QStringLiteral("notes.txt"), "first line\r\nsecond line\n\nlast");
    ListDir();
    FocusList(Row(QStringLiteral("notes.txt")));
    // A line left over from before; the viewer must replace it, not append to it.
    fmFileView->Memo->Lines()->Add(QStringLiteral("old log line"));

    const TSeen seen = ViewWithF10();
    EXPECT_TRUE(seen.Shown);
    EXPECT_TRUE(seen.Modal);
    EXPECT_EQ(seen.Caption, QStringLiteral("notes.txt"));
    // CRLF, LF and an unterminated last line give four lines, with the empty third line kept.
    EXPECT_EQ(seen.Lines, (QStringList{"first line", "second line", "", "last"}));
    // Escape ended the viewer; the window keeps its look and lines.
    EXPECT_FALSE(fmFileView->Visible());
    EXPECT_FALSE(fmFileView->Modal());
    // Shown again only so its pixels can be grabbed.
    ShowAndActivate(fmFileView);
    ExpectLook(clWhite, clBlack);
}

TEST_F(ViewCommand, AnEmptyFileOpensAnEmptyViewer)
{
    WriteFile(QStringLiteral("empty.txt"), QByteArray());
    ListDir();
    FocusList(Row(QStringLiteral("empty.txt")));
    fmFileView->Memo->Lines()->Add(QStringLiteral("old"));
    const TSeen seen = ViewWithF10();
    EXPECT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Caption, QStringLiteral("empty.txt"));
    // The old line is gone: opening the empty file clears the memo.
    EXPECT_TRUE(seen.Lines.isEmpty());
}

TEST_F(ViewCommand, ASelectionThatIsNotOneFileIsRefused)
{
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QStringLiteral("b.txt"));
    MakeFolder(QStringLiteral("sub"));
    ListDir(QStringLiteral("sub"));
    ListDir();
    FocusList(Row(QStringLiteral("a.txt")));
    struct Case {
        QStringList Selected;
        QString Hint;
    };
    const Case cases[] = {
        {{"sub"}, "No files selected!"},
        {{"a.txt", "b.txt"}, "Select one file!"},
        {{}, "No files selected!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Selected.join(u',').toStdString());
        // Each row is set to whether the case lists it, so every case starts from its own
        // selection, with none at all in the last.
        for (const QString& name : RowNames())
            Row(name)->SetSelected(c.Selected.contains(name));
        auto answer = AnswerNextDialog(QStringLiteral("OK"));
        KeyClick(List(), Qt::Key_F10);
        ProcessEvents();
        EXPECT_TRUE(answer->Answered);
        EXPECT_EQ(answer->Text, c.Hint) << c.Selected.join(u',').toStdString();
        // A refused selection never shows the viewer.
        EXPECT_FALSE(fmFileView->Visible());
        if (HasFailure())
            return;
    }
}

TEST_F(ViewCommand, AFileThatCannotBeReadIsReportedAndTheViewerStaysHidden)
{
    const QString path = WriteFile(QStringLiteral("gone.txt"), "text");
    ListDir();
    FocusList(Row(QStringLiteral("gone.txt")));
    // Removed after listing, so the row exists but reading it fails.
    ASSERT_TRUE(QFile::remove(path));
    fmFileView->Memo->Lines()->Add(QStringLiteral("old"));
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    KeyClick(List(), Qt::Key_F10);
    ProcessEvents();
    EXPECT_TRUE(answer->Answered);
    EXPECT_TRUE(answer->Text.contains(QStringLiteral("gone.txt"))) << answer->Text.toStdString();
    EXPECT_FALSE(fmFileView->Visible());
    // The caption is already the file's name and the old line is cleared, so these steps come
    // before the read that fails.
    EXPECT_EQ(fmFileView->Caption(), QStringLiteral("gone.txt"));
    EXPECT_EQ(fmFileView->Memo->Lines()->Count(), 0);
}

TEST_F(ViewCommand, ViewDoesNothingBeforeTheListHadTheFocus)
{
    WriteFile(QStringLiteral("notes.txt"), "text");
    ListDir();
    Row(QStringLiteral("notes.txt"))->SetSelected(true);
    // FocusedView 0: no list has had the focus, so the action neither shows a dialog nor touches
    // the viewer.
    Form->FocusedView = 0;
    TNoDialogGuard noDialog;
    Form->AcViewFile->Execute();
    ProcessEvents();
    EXPECT_FALSE(fmFileView->Visible());
    EXPECT_EQ(fmFileView->Caption(), QString());
    EXPECT_EQ(Form->FocusedView, 0);
}

TEST_F(ViewCommand, ShowHideLogShowsThenHidesTheLogWhiteOnBlack)
{
    fmFileView->Memo->Lines()->Add(QStringLiteral("could not copy a.txt"));
    // The action shows the log non-modally under the caption "Log", with the memo's lines
    // untouched, white on black.
    Form->AcShowHideLog->Execute();
    ProcessEvents();
    EXPECT_TRUE(fmFileView->Visible());
    EXPECT_FALSE(fmFileView->Modal());
    EXPECT_EQ(fmFileView->Caption(), QStringLiteral("Log"));
    EXPECT_EQ(MemoLines(), QStringList{"could not copy a.txt"});
    ExpectLook(clBlack, clWhite);

    // Executed again, it hides the window; the lines stay.
    Form->AcShowHideLog->Execute();
    ProcessEvents();
    EXPECT_FALSE(fmFileView->Visible());
    EXPECT_EQ(MemoLines(), QStringList{"could not copy a.txt"});

    // Escape hides it too, and it comes back with the same lines.
    Form->AcShowHideLog->Execute();
    // Activated so the Escape key reaches the memo.
    ShowAndActivate(fmFileView);
    KeyClick(fmFileView->Memo, Qt::Key_Escape);
    EXPECT_FALSE(fmFileView->Visible());
    Form->AcShowHideLog->Execute();
    EXPECT_TRUE(fmFileView->Visible());
    EXPECT_EQ(MemoLines(), QStringList{"could not copy a.txt"});
}

TEST_F(ViewCommand, TheLogAfterAViewShowsTheFilesText)
{
    WriteFile(QStringLiteral("notes.txt"), "alpha\nbeta\n");
    ListDir();
    FocusList(Row(QStringLiteral("notes.txt")));
    ASSERT_TRUE(ViewWithF10().Shown);
    // The memo is shared: after a view the log shows the file's lines, but with the log's caption
    // and colours.
    Form->AcShowHideLog->Execute();
    ShowAndActivate(fmFileView);
    EXPECT_EQ(fmFileView->Caption(), QStringLiteral("Log"));
    EXPECT_EQ(MemoLines(), (QStringList{"alpha", "beta"}));
    ExpectLook(clBlack, clWhite);
}

TEST_F(ViewCommand, ViewWhileTheLogIsOnScreenFillsItAndCannotGoModal)
{
    WriteFile(QStringLiteral("notes.txt"), "alpha\nbeta\n");
    ListDir();
    FocusList(Row(QStringLiteral("notes.txt")));
    fmFileView->Memo->Lines()->Add(QStringLiteral("log line"));
    Form->AcShowHideLog->Execute();
    ProcessEvents();
    ASSERT_TRUE(fmFileView->Visible());

    // Activates the main window so F10 reaches the list while the log stays on screen.
    QApplication::setActiveWindow(Form->Widget());
    auto answer = AnswerNextDialog(QStringLiteral("OK"));
    KeyClick(List(), Qt::Key_F10);
    ProcessEvents();
    EXPECT_TRUE(answer->Answered);
    // The viewer cannot go modal while visible, but by then its caption, lines and colours are
    // already the file's.
    EXPECT_EQ(answer->Text, QStringLiteral("Cannot make a visible window modal."));
    EXPECT_TRUE(fmFileView->Visible());
    EXPECT_FALSE(fmFileView->Modal());
    EXPECT_EQ(fmFileView->Caption(), QStringLiteral("notes.txt"));
    EXPECT_EQ(MemoLines(), (QStringList{"alpha", "beta"}));
    ExpectLook(clWhite, clBlack);
}

TEST_F(ViewCommand, AFileJustOverTheBoundShowsItsWholeLinesWithinTheBoundAndTheNote)
{
    // Log lines of 128 bytes, as many as the bound holds, and one more.
    const auto line = [](int Number) {
        // Each line is 128 bytes: "entry " (6) plus 9 digits plus " in the log file " (17) is 32,
        // padded with dots to 127, plus the line feed.
        return ("entry " + QByteArray::number(Number).rightJustified(9, '0') + " in the log file ").leftJustified(127, '.')
               + '\n';
    };
    // The bound holds exactly this many lines; the loop writes one more, so 128 bytes lie past the
    // bound.
    const int32_t lines = int32_t(kViewedBytes / 128);
    QByteArray log;
    log.reserve(kViewedBytes + 128);
    for (int32_t i = 0; i <= lines; ++i)
        log += line(i);
    WriteFile(QStringLiteral("server.log"), log);
    ListDir();
    FocusList(Row(QStringLiteral("server.log")));
    const TSeen seen = ViewWithF10();
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Caption, QStringLiteral("server.log"));
    // All whole lines within the bound plus the note: the last text line is line(lines - 1)
    // without its line feed, and the note counts the one line left out.
    EXPECT_EQ(seen.Count, lines + 1);
    EXPECT_EQ(seen.Tail, (QStringList{QString::fromLatin1(line(lines - 1).chopped(1)),
                                      u"The rest of this file (128 bytes) is not shown."_qs}));
}

TEST_F(ViewCommand, AFileTooLargeToHoldShowsItsFirstPartAndSaysHowMuchIsLeftOut)
{
    // 1 GiB of zero bytes that take no room on disk.
    const QString path = WriteFile(QStringLiteral("huge.bin"), QByteArray());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Extending the empty file to 1 << 30 bytes fills it with zero bytes.
        ASSERT_TRUE(file.resize(int64_t(1) << 30));
    }
    ListDir();
    FocusList();
    List()->SetSelected(Row(QStringLiteral("huge.bin")));
    const TSeen seen = ViewWithF10();
    ASSERT_TRUE(seen.Shown);
    EXPECT_EQ(seen.Caption, QStringLiteral("huge.bin"));
    // The first part, each zero byte as its control picture, in lines of
    // kViewedLineLength; then the note.
    const qsizetype lines = kViewedBytes / kViewedLineLength;
    ASSERT_EQ(seen.Count, lines + 1);
    // The number in groups of three digits.
    QString rest = QString::number((int64_t(1) << 30) - kViewedBytes);
    // Inserts a separator every three digits from the right, stopping before the front: with ","
    // as separator, "1234567" becomes "1234,567", then "1,234,567".
    for (qsizetype at = rest.size() - 3; at > 0; at -= 3)
        rest.insert(at, TFormatSettings::Create().ThousandSeparator);
    EXPECT_EQ(seen.Tail, (QStringList{QString(kViewedLineLength, QChar(0x2400)),
                                      QStringLiteral("The rest of this file (%1 bytes) is not shown.").arg(rest)}));
    // The first line too is all control pictures, so the cut keeps the file's start.
    EXPECT_EQ(fmFileView->Memo->Lines()->Strings(0), QString(kViewedLineLength, QChar(0x2400)));
    // Escape closed it.
    EXPECT_FALSE(fmFileView->Visible());
}

TEST_F(ViewCommand, BytesThatAreNotTextAreShownAsSuch)
{
    // Control bytes as their pictures; in a binary file (a zero byte) every
    // byte beyond ASCII as the replacement character; a long line goes on
    // in the next line. Tabs and line breaks stay what they are.
    const QString bell = QString(QChar(0x2407));
    const QString nul = QString(QChar(0x2400));
    const QString esc = QString(QChar(0x241B));
    const QString del = QString(QChar(0x2421));
    const QString bad = QString(QChar(QChar::ReplacementCharacter));
    struct Case {
        QByteArray Content;
        QStringList Lines;
    };
    // Case 1 is 24 bytes with a zero byte, so it is binary: 0x01, 0x1B and 0x7F become pictures,
    // and each of the bytes 0xFF, 0xC3, 0xA9 becomes one replacement character; the tab stays and
    // CR LF ends the line. Case 2 has no zero byte, so C3 A9 reads as é, and bell and escape show
    // as pictures. Case 3 is 2L + 5 letters, split as L, L and 5.
    const Case cases[] = {
        {QByteArray("ELF\x00\x01\x1b\x7f\xff\xc3\xa9 x\nnext\tline\r\n", 24),
         {"ELF" + nul + QChar(0x2401) + esc + del + bad + bad + bad + " x", "next\tline"}},
        {"ring\x07 caf\xc3\xa9\x1b[0m\n", {"ring" + bell + " caf\u00e9" + esc + "[0m"}},
        {QByteArray(kViewedLineLength * 2 + 5, 'a'),
         {QString(kViewedLineLength, u'a'), QString(kViewedLineLength, u'a'), QStringLiteral("aaaaa")}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i);
        // A new name per case, so each listing holds a fresh row for this case's file.
        const QString name = QStringLiteral("file%1").arg(i++);
        WriteFile(name, c.Content);
        ListDir();
        FocusList();
        List()->SetSelected(Row(name));
        const TSeen seen = ViewWithF10();
        ASSERT_TRUE(seen.Shown);
        EXPECT_EQ(seen.Lines, c.Lines);
        // The Escape sent by ViewWithF10 hid it again before the next case.
        EXPECT_FALSE(fmFileView->Visible());
    }
}
