// The find bar end to end: the view's Ctrl+F, typing into the bar's edit,
// the marks on the window, the highlight-all toggle, the paging keys in the
// edit and Esc, all through the event queue.

#include "SearchBarControls.h"
#include "TreeListInputTest.h"

#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TSpeedButton.h"

namespace {

constexpr TColor kBack = RGB(255, 255, 255);
constexpr TColor kMark = RGB(0, 250, 250);
constexpr TColor kField = RGB(120, 120, 255);

class FindBarEndToEnd : public ViewOnForm {
protected:
    void SetUp() override
    {
        ViewOnForm::SetUp();
        // Wide enough for the bar's seven sub-controls; rows tall enough to
        // leave a margin above the glyphs and below the focus rectangle.
        Form->SetClientWidth(800);
        view->SetWidth(780);
        view->SetRowHeight(24);
        view->SetOptions(view->Options() - tlvoStriped);
        view->SetBackGroundColor(kBack);
        view->SetVerticalLineMode(lmNone);
        view->SetHorizontalLineMode(lmNone);
        view->SetRootLineMode(lmNone);
        view->SetColorSearchMark(kMark);
        view->SetColorSearchMarkField(kField);
        view->Columns()->Items(0)->SetText(QStringLiteral("Name"));
        view->Columns()->Items(0)->SetWidth(150);
        view->Columns()->Add()->SetText(QStringLiteral("Size"));
        view->Columns()->Items(1)->SetWidth(100);
        view->Columns()->Add()->SetText(QStringLiteral("Type"));
        view->Columns()->Items(2)->SetWidth(150);
        view->BeginUpdate();
        view->Items()->Add(QStringList{"bread", "1", "food"});
        view->Items()->Add(QStringList{"abcabc", "2", "text"});
        view->Items()->Add(QStringList{"zeta", "3", "xbcbc"});
        for (int i = 0; i < 30; ++i)
            view->Items()->Add(QStringList{QStringLiteral("r%1").arg(i), "4", "data"});
        view->EndUpdate();
        view->CreateSearchBar();
        bar = view->SearchBar();
        const TSearchBarControls controls = SearchBarControls(bar);
        edit = controls.Edit;
        highlight = controls.Highlight;
        ASSERT_TRUE(edit && highlight);
        bar->Hide();
        settle();
        view->SetFocus();
        settle();
    }

    // Width of a text in the font the view draws the row's cells with.
    int32_t textWidth(TTreeListItem* row, const char* text) const
    {
        TBitmap scratch;
        scratch.SetSize(8, 8);
        scratch.Canvas()->Font()->Assign(row->Selected() ? view->SelectedFont() : view->Font());
        return scratch.Canvas()->TextWidth(QString::fromUtf8(text));
    }

    struct Span {
        const char* text; // the piece drawn over the span
        TColor color;     // its background
    };
    // Checks the backgrounds of the pieces laid out from the text's left edge
    // in a cell, on a pixel line above the glyphs and below the row's top
    // line (where the focus rectangle runs), then the cell's colour after them.
    void expectSpans(TTreeListItem* row, int32_t column, int32_t textOffset, std::initializer_list<Span> spans,
                     TColor after, const char* what) const
    {
        settle();
        const TRect cell = row->getBounds(column);
        const int32_t y = cell.Top + 2;
        int32_t x = cell.Left + textOffset + 3;
        for (const Span& s : spans) {
            const int32_t w = textWidth(row, s.text);
            ASSERT_GT(w, 0);
            EXPECT_EQ(view->Canvas()->Pixels(x, y), s.color) << what << ": start of \"" << s.text << "\"";
            EXPECT_EQ(view->Canvas()->Pixels(x + w - 1, y), s.color) << what << ": end of \"" << s.text << "\"";
            x += w;
        }
        EXPECT_EQ(view->Canvas()->Pixels(x, y), after) << what << ": after the text";
        EXPECT_EQ(view->Canvas()->Pixels(x + 5, y), after) << what << ": after the text";
    }

    // The first column's text starts after the tree's indentation.
    static constexpr int32_t kTreeIndent = 13;

    TSearchBar* bar = nullptr;
    TEdit* edit = nullptr;
    TSpeedButton* highlight = nullptr;
};

TEST_F(FindBarEndToEnd, CtrlFTypingMarksHighlightAllPagingAndEsc)
{
    const int32_t rowsWithoutBar = view->VisibleRowCount();

    // Ctrl+F in the view shows the bar and hands it the focus.
    KeyClick(view, Qt::Key_F, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(bar->Visible());
    EXPECT_TRUE(edit->Focused());
    EXPECT_LT(view->VisibleRowCount(), rowsWithoutBar) << "the rows end above the bar";

    // Typing searches as the text grows: "b" finds "bread", "bc" moves on to
    // the first cell holding it, which is selected, focused and marked.
    TypeText(edit, QStringLiteral("b"));
    EXPECT_EQ(focusedText(), "bread");
    TypeText(edit, QStringLiteral("c"));
    EXPECT_EQ(bar->SearchText(), QStringLiteral("bc"));
    TTreeListItem* hit = item("abcabc");
    EXPECT_EQ(view->focused(), hit);
    EXPECT_EQ(selected(), "abcabc");
    EXPECT_TRUE(view->f_searchMarkVisible);
    EXPECT_EQ(view->f_searchMarkItem, hit);
    EXPECT_TRUE(edit->Focused()) << "the focus stays in the bar";
    settle();
    EXPECT_EQ(bar->FindState(), TFindState{fsFound});

    // The marked cell: its whole text on the field colour, the first match
    // on the mark colour; the row's selection colour after the text.
    expectSpans(hit, 0, kTreeIndent, {{"a", kField}, {"bc", kMark}, {"abc", kField}}, selectedColour, "marked cell");
    // Other occurrences stay unmarked while highlight-all is off.
    TTreeListItem* other = item("zeta");
    expectSpans(other, 2, 0, {{"xbcbc", kBack}}, kBack, "highlight-all off");

    // Highlight-all marks every occurrence in the other cells, without the
    // field colour; the marked cell keeps its single mark.
    MouseClick(highlight, TPoint(5, 5));
    ASSERT_TRUE(bar->Highlighting());
    expectSpans(other, 2, 0, {{"x", kBack}, {"bc", kMark}, {"bc", kMark}}, kBack, "highlight-all on");
    expectSpans(hit, 0, kTreeIndent, {{"a", kField}, {"bc", kMark}, {"abc", kField}}, selectedColour,
                "marked cell with highlight-all");
    expectSpans(item("bread"), 0, kTreeIndent, {{"bread", kBack}}, kBack, "a cell without the text");

    // Down and PgDn typed into the edit move the view's rows; the edit keeps
    // the focus and its text.
    edit->SetFocus();
    KeyClick(edit, Qt::Key_Down);
    EXPECT_EQ(view->focused(), other);
    EXPECT_EQ(selected(), "zeta");
    expectSpans(other, 0, kTreeIndent, {{"zeta", selectedColour}}, selectedColour, "the new selected row");
    const int32_t page = view->VisibleRowCount();
    ASSERT_GT(page, 1);
    KeyClick(edit, Qt::Key_PageDown);
    const QString expected = QStringLiteral("r%1").arg(page - 1); // "zeta" is row 2, "r0" row 3
    EXPECT_EQ(focusedText(), expected);
    EXPECT_EQ(selected(), expected);
    EXPECT_GT(position(), 0) << "scrolled to the focused row";
    EXPECT_EQ(bar->SearchText(), QStringLiteral("bc"));
    EXPECT_TRUE(edit->Focused());

    // Esc in the edit hides the bar and gives the focus back to the view,
    // whose rows reach the bottom again.
    KeyClick(edit, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(bar->Visible());
    EXPECT_TRUE(view->Focused());
    EXPECT_EQ(view->VisibleRowCount(), rowsWithoutBar);
    EXPECT_EQ(view->F_HScroll->Top() + (view->F_HScroll->Visible() ? view->F_HScroll->Height() : 0),
              view->ClientHeight());
}

} // namespace
