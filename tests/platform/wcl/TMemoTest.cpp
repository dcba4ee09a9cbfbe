/*
 * Tests TMemo, whose Lines() edit the QPlainTextEdit reached through Edit(), and which can take a
 * long text in pieces. The fixture puts a 300 by 200 memo on the form. Shown() reads the editor's
 * plain text, and the tests compare it with what a TStringList builds from the same text. A long
 * text given through Lines() or SetTextInPieces goes in with its first piece at once and the rest
 * as events are processed, so the tests that need all of it wait with WaitUntil. The other cases
 * cover loading a file, colours, read-only, key events, and word wrap with scroll bars.
 */
#include "ImageProbe.h"
#include "platform/rtl/Utf16Units.h"
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TStringList.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TMemo.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include "support/BoundedWait.h"
#include "support/TemporaryFolder.h"
#include <QTextBlock>

class TMemoTest : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        Memo = new TMemo(Form);
        Memo->SetParent(Form);
        Memo->SetBounds(0, 0, 300, 200);
    }
    // The cast relies on a memo's widget being a QPlainTextEdit.
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Memo->Widget()); }
    QString Shown() const { return Edit()->toPlainText(); }

    TMemo* Memo = nullptr;
};

TEST_F(TMemoTest, LinesAreTheTextLineByLine)
{
    TStrings* lines = Memo->Lines();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add(QStringLiteral("first"));
    lines->Add(QStringLiteral("second"));
    // Each line added through Lines() ends with a line feed in the editor, so two lines give
    // "first\nsecond\n".
    EXPECT_EQ(Shown(), QStringLiteral("first\nsecond\n"));
    EXPECT_EQ(lines->Count(), 2);
    lines->Insert(1, QStringLiteral("between"));
    lines->Insert(0, QStringLiteral("top"));
    EXPECT_EQ(Shown(), QStringLiteral("top\nfirst\nbetween\nsecond\n"));
    lines->SetStrings(2, QStringLiteral("middle"));
    lines->Delete(0);
    EXPECT_EQ(Shown(), QStringLiteral("first\nmiddle\nsecond\n"));
    lines->Delete(2);
    EXPECT_EQ(Shown(), QStringLiteral("first\nmiddle\n"));
    EXPECT_EQ(lines->Strings(1), QStringLiteral("middle"));
    // Count is 2 here, so index 2 is past the end for reading and deleting, and 3 is past it for
    // inserting; all three throw EStringListError.
    EXPECT_THROW(lines->Strings(2), EStringListError);
    EXPECT_THROW(lines->Delete(2), EStringListError);
    EXPECT_THROW(lines->Insert(3, QStringLiteral("x")), EStringListError);
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    // Clear leaves the editor holding nothing, not even a line break.
    EXPECT_EQ(Shown(), QString());
}

TEST_F(TMemoTest, TypedTextWithoutAFinalBreakCountsItsLastLine)
{
    // The text goes straight into the editor, with no line feed after "b", yet "b" still counts as
    // a line.
    Edit()->setPlainText(QStringLiteral("a\nb"));
    EXPECT_EQ(Memo->Lines()->Count(), 2);
    Memo->Lines()->Add(QStringLiteral("c"));
    // The added line gets a break before it and none after, so the text keeps its form without a
    // final break.
    EXPECT_EQ(Shown(), QStringLiteral("a\nb\nc"));
    Memo->Lines()->Delete(2);
    Memo->Lines()->Delete(1);
    // Deleting the last lines also removes the breaks before them: "a\nb\nc" becomes "a", and then
    // empty.
    EXPECT_EQ(Shown(), QStringLiteral("a"));
    Memo->Lines()->Delete(0);
    EXPECT_EQ(Shown(), QString());
}

TEST_F(TMemoTest, SetTextMakesTheLinesAStringListMakesAndAnAddedLineGoesBelow)
{
    // The texts mix CRLF, lone CR, LF followed by CR, only breaks, and the empty text, so the
    // memo's splitting is checked against TStringList's for each.
    const QString texts[] = {
        u""_qs, u"one"_qs, u"one\n"_qs, u"a\r\nb\rc\n\rd"_qs, u"\n\n"_qs, u"\r"_qs, u"tab\there\r\n\r\n"_qs,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        TStringList expected;
        expected.SetText(text);
        expected.Add(u"added"_qs);
        // Lines waiting in an update bracket give way to the new text too.
        Memo->Lines()->BeginUpdate();
        Memo->Lines()->Add(u"old"_qs);
        Memo->Lines()->SetText(text);
        Memo->Lines()->EndUpdate();
        Memo->Lines()->Add(u"added"_qs);
        // Text and Count must match the reference list, which took the same text and then the same
        // added line.
        EXPECT_EQ(Memo->Lines()->Text(), expected.Text());
        EXPECT_EQ(Memo->Lines()->Count(), expected.Count());
    }
}

TEST_F(TMemoTest, ALongTextGoesInPieceByPieceWithItsLinesWhole)
{
    // kMemoTextPiece is the size of one piece; each text below is several pieces long or crosses a
    // piece's end.
    const qsizetype piece = kMemoTextPiece;
    // Short lines, so that none has to be laid out long.
    const auto lines = [](const QString& Break, qsizetype Size) {
        QString text;
        for (int i = 0; text.size() < Size; ++i)
            text += u"line %1"_qs.arg(i) + Break;
        // Numbered lines are appended until the text reaches Size and then cut to exactly Size
        // characters, so the last line may stop part way through.
        return text.first(Size);
    };
    struct Case {
        const char* label;
        QString text;
    };
    const Case cases[] = {
        {"lines ending in both breaks", lines(u"\r\n"_qs, 3 * piece)},
        {"lines ending in carriage returns: pieces end inside lines", lines(u"\r"_qs, 3 * piece)},
        {"a piece without a line feed but the one after its last character",
         lines(u"\r"_qs, piece - 1) + u"\r\n"_qs + lines(u"\r"_qs, piece)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TStringList lines;
        lines.SetText(c.text);
        const QString expected = lines.Text();
        Memo->Lines()->SetText(c.text);
        // The first piece only, the rest once events are handled.
        EXPECT_LE(Edit()->document()->characterCount(), piece + 2);
        // Waits until the document holds at least as many characters as the reference text.
        ASSERT_TRUE(WaitUntil([&] { return Edit()->document()->characterCount() >= expected.size(); },
                              "the whole text in the memo"));
        QString shown = Shown();
        // The reference text from TStringList ends with a line break, so one is added to the
        // editor's text when it lacks one before comparing.
        if (!shown.endsWith(u'\n'))
            shown += u'\n';
        EXPECT_TRUE(shown == expected) << c.label;
    }
}

TEST_F(TMemoTest, LinesAddedOrKeysPressedWhileALongTextGoesInComeAfterAllOfIt)
{
    QString text;
    // Only line feeds and three pieces long, so one break counts as one cursor position.
    for (int i = 0; text.size() < 3 * kMemoTextPiece; ++i)
        text += u"line %1\n"_qs.arg(i);
    TStringList expected;
    expected.SetText(text);
    // The form is shown and the memo focused so that the posted key press below reaches the memo.
    ShowAndActivate(Form);
    Memo->SetFocus();

    // A line of a Paste's log goes below the text.
    Memo->Lines()->SetText(text);
    // The line is added while most of the text is still waiting, yet it must end up after the last
    // line.
    Memo->Lines()->Add(u"could not copy a.txt"_qs);
    expected.Add(u"could not copy a.txt"_qs);
    EXPECT_EQ(Memo->Lines()->Text(), expected.Text());

    // Ctrl+End goes to the end of the whole text (each line break one
    // position, as the text has only line feeds).
    Memo->Lines()->SetText(text);
    // Guards that the text is still only partly in when the key is posted.
    ASSERT_LT(Edit()->document()->characterCount(), text.size());
    // The key is posted, not sent, so it is handled in the event loop alongside the remaining
    // pieces.
    PostKeyClick(Memo, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return Edit()->textCursor().position() > 0; }, "Ctrl+End handled"));
    EXPECT_EQ(Edit()->textCursor().position(), text.size());
}

namespace {

// Gives Parts one at a time, then a null string, counting the calls.
struct TGivenPieces {
    QStringList Parts;
    int Calls = 0;

    // The callable captures this, so the TGivenPieces must outlive the memo's use of it. Call n
    // returns Parts[n - 1]; every call after the last part returns a null string. For Parts {"a",
    // "b"}, the calls give "a", "b", then null, leaving Calls at 3.
    TTextPieces Pieces()
    {
        return [this] {
            ++Calls;
            return Calls <= Parts.size() ? Parts[Calls - 1] : QString();
        };
    }
};

QStringList Split(const QString& Text, qsizetype Size)
{
    QStringList parts;
    // Cuts the text into slices of Size, the last shorter: "abcde" with Size 2 gives "ab", "cd",
    // "e". An empty text gives an empty list.
    for (qsizetype at = 0; at < Text.size(); at += Size)
        parts << Text.sliced(at, std::min(Size, Text.size() - at));
    return parts;
}

} // namespace

// Wherever the pieces end, between a carriage return and its line feed or
// between the halves of a surrogate pair included, the memo holds what the
// text set at once gives.
TEST_F(TMemoTest, ATextGivenInPiecesShowsAsTheWholeTextSetAtOnce)
{
    // One character stored as two UTF-16 units, so a split can fall between its halves.
    const QString pair = Utf16Units({0xD83D, 0xDE00});
    const QString texts[] = {
        u"a\r\nb\rc\n\rd\r\n"_qs,
        u"\r\n\r\n\r"_qs,
        u"x"_qs + pair + u"\r\n"_qs + pair + pair + u"\ry"_qs,
        u"tab\there\n\n"_qs,
    };
    for (const QString& text : texts) {
        // The text set in one go gives the lines and display that every split below must
        // reproduce.
        Memo->Lines()->SetText(text);
        const QString whole = Shown();
        const int32_t count = Memo->Lines()->Count();
        std::vector<QStringList> splits;
        for (qsizetype size = 1; size <= 3; ++size)
            splits.push_back(Split(text, size));
        // Three parts with an empty middle one at each position; Calls must still reach
        // parts.size() + 1, so an empty piece must not end the text the way a null one does.
        for (qsizetype at = 1; at < text.size(); ++at)
            splits.push_back({text.first(at), u""_qs, text.sliced(at)});
        for (const QStringList& parts : splits) {
            SCOPED_TRACE(parts.join(u'|').toStdString());
            TGivenPieces given{parts};
            Memo->SetTextInPieces(given.Pieces());
            // The checks follow SetTextInPieces with no wait, so they expect every piece to have
            // been taken by the time the lines are read.
            EXPECT_EQ(Memo->Lines()->Count(), count);
            EXPECT_EQ(Shown(), whole);
            // One call more than the number of parts: the last call returns the null string that
            // marks the end.
            EXPECT_EQ(given.Calls, parts.size() + 1);
        }
    }
}

// The first piece goes in at once, each next one as the events before it
// are handled, one at a time; while the memo is hidden none goes in unless
// its lines are asked for.
TEST_F(TMemoTest, PiecesGoInOneAtATimeAsEventsAreHandledAndNoneWhileTheMemoIsHidden)
{
    QStringList parts;
    // Twelve one-line pieces, enough to see several rounds of event handling.
    for (int i = 0; i < 12; ++i)
        parts << u"line %1\n"_qs.arg(i);
    const QString whole = parts.join(QString());

    TGivenPieces given{parts};
    Memo->SetTextInPieces(given.Pieces());
    // Only the first piece is taken during the call itself.
    EXPECT_EQ(given.Calls, 1);
    EXPECT_EQ(Shown(), parts[0]);
    int seen = given.Calls;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // Between two polls, at most one more piece may have been taken.
            EXPECT_LE(given.Calls - seen, 1);
            seen = given.Calls;
            // Done once Calls exceeds the number of parts, which counts the call that returned
            // null.
            return given.Calls > parts.size();
        },
        "every piece taken"));
    EXPECT_EQ(Shown(), whole);

    // Hidden, as a closed viewer is: nothing goes on meanwhile.
    TGivenPieces hidden{parts};
    Memo->SetTextInPieces(hidden.Pieces());
    // The form is hidden right after the first piece went in.
    Form->Hide();
    for (int i = 0; i < 20; ++i)
        ProcessEvents();
    EXPECT_EQ(hidden.Calls, 1);
    // Shown again, the rest goes in.
    ShowAndActivate(Form);
    ASSERT_TRUE(WaitUntil([&] { return hidden.Calls > parts.size(); }, "the rest taken once shown"));
    EXPECT_EQ(Shown(), whole);

    // Asked for its lines while hidden, it takes all of them at once.
    TGivenPieces asked{parts};
    Memo->SetTextInPieces(asked.Pieces());
    Form->Hide();
    ProcessEvents();
    // Reading the count while hidden takes every remaining piece and the closing null in that
    // call.
    EXPECT_EQ(Memo->Lines()->Count(), parts.size());
    EXPECT_EQ(asked.Calls, parts.size() + 1);
    EXPECT_EQ(Shown(), whole);
}

TEST_F(TMemoTest, LoadFromFileFillsTheLines)
{
    TTemporaryFolder dir;
    QFile file(dir.filePath(QStringLiteral("text.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are a UTF-8 byte order mark, CRLF breaks, an encoded ä, an empty line and a last
    // line without a break.
    file.write("\xEF\xBB\xBFone\r\ntwo \xC3\xA4\r\n\r\nfour");
    file.close();
    Memo->Lines()->Add(QStringLiteral("old"));
    Memo->Lines()->LoadFromFile(file.fileName());
    // Four lines, not five: loading replaces the "old" line rather than adding to it.
    ASSERT_EQ(Memo->Lines()->Count(), 4);
    EXPECT_EQ(Memo->Lines()->Strings(1), QStringLiteral("two \u00e4"));
    EXPECT_EQ(Memo->Lines()->Strings(2), QString());
    EXPECT_EQ(Memo->Lines()->Strings(3), QStringLiteral("four"));
    // After loading, the editor must still have its updates switched on.
    EXPECT_TRUE(Edit()->updatesEnabled());
}

TEST_F(TMemoTest, ColoursAreTheBackgroundAndTheFontColour)
{
    Memo->SetColor(clBlack);
    Memo->Font()->SetColor(clWhite);
    Memo->Font()->SetHeight(-16);
    Memo->Lines()->Add(QStringLiteral("WWWWWWWW"));
    QImage image = GrabWindow(Memo);
    // The area is inset 10 pixels on each side to leave out the frame.
    QRect inside(10, 10, image.width() - 20, image.height() - 20);
    QImage area = image.copy(inside);
    // The background colour must cover over half the inset area, the text colour more than 20
    // pixels, and red must not appear at all.
    EXPECT_GT(BoxOf(area, qRgb(0, 0, 0)).Count, area.width() * area.height() / 2);
    EXPECT_GT(BoxOf(area, qRgb(255, 255, 255)).Count, 20);
    EXPECT_TRUE(BoxOf(area, qRgb(255, 0, 0)).Empty());

    Memo->SetColor(clWhite);
    Memo->Font()->SetColor(clBlack);
    area = GrabWindow(Memo).copy(inside);
    // Swapping the two colours must swap which one fills the area.
    EXPECT_GT(BoxOf(area, qRgb(255, 255, 255)).Count, area.width() * area.height() / 2);
    EXPECT_GT(BoxOf(area, qRgb(0, 0, 0)).Count, 20);
}

TEST_F(TMemoTest, ReadOnlyRefusesTyping)
{
    Memo->SetFocus();
    TypeText(Memo, QStringLiteral("ab"));
    EXPECT_EQ(Shown(), QStringLiteral("ab"));
    Memo->SetReadOnly(true);
    TypeText(Memo, QStringLiteral("cd"));
    // Once read-only, typing no longer changes the text.
    EXPECT_EQ(Shown(), QStringLiteral("ab"));
}

TEST_F(TMemoTest, EscapeAndTheArrowsReachOnKeyDown)
{
    std::vector<WORD> keys;
    Memo->OnKeyDown = [&](TObject* Sender, WORD& Key, TShiftState) {
        EXPECT_EQ(Sender, Memo);
        keys.push_back(Key);
    };
    // A second memo gives focus somewhere to go, so the check below shows that neither Escape nor
    // Down moved it.
    auto* other = new TMemo(Form);
    other->SetParent(Form);
    other->SetBounds(0, 210, 100, 50);
    Memo->SetFocus();
    KeyClick(Memo, Qt::Key_Escape);
    KeyClick(Memo, Qt::Key_Down);
    KeyClick(Memo, Qt::Key_Escape, Qt::ShiftModifier);
    // Shift+Escape arrives as two key-downs, VK_SHIFT for the modifier and then VK_ESCAPE.
    EXPECT_EQ(keys, (std::vector<WORD>{VK_ESCAPE, VK_DOWN, VK_SHIFT, VK_ESCAPE}));
    EXPECT_TRUE(Memo->Focused());
}

TEST_F(TMemoTest, WordWrapBreaksLongLinesAtTheWidth)
{
    Memo->SetScrollBars(ssBoth);
    Memo->Lines()->Add(QString(200, u'x'));
    ProcessEvents();
    EXPECT_TRUE(Edit()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(Edit()->horizontalScrollBar()->isVisible());
    EXPECT_GT(Edit()->document()->firstBlock().layout()->lineCount(), 1);
    // With word wrap on, the 200-character line breaks into several display lines, so the
    // horizontal bar, though shown, has no range.
    EXPECT_EQ(Edit()->horizontalScrollBar()->maximum(), 0);

    Memo->SetWordWrap(false);
    ProcessEvents();
    EXPECT_EQ(Edit()->document()->firstBlock().layout()->lineCount(), 1);
    // With wrapping off, the line stays whole and the horizontal bar gets a range to scroll.
    EXPECT_GT(Edit()->horizontalScrollBar()->maximum(), 0);

    Memo->SetScrollBars(ssNone);
    ProcessEvents();
    EXPECT_FALSE(Edit()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(Edit()->horizontalScrollBar()->isVisible());
}
