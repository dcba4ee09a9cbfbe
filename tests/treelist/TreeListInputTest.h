#pragma once
// A tree-list view on a shown form, driven through the event queue, for
// the selection, search and input tests: its input state is visible, its
// OnSelect calls are logged, and rows are found by their captions.

#include "TestView.h"
#include "support/WclTest.h"

#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TickCount.h"

#include <QString>
#include <QStringList>

#include <memory>

class InputView : public TestView {
public:
    using TestView::TestView;

    using TTreeListView::applyMouseSelection;
    using TTreeListView::F_LastMouseMove;
    using TTreeListView::F_MouseWheelDelta;
    using TTreeListView::F_RealClickPos;
    using TTreeListView::F_SheduledHScroll;
    using TTreeListView::f_searchActivated;
    using TTreeListView::f_searchMarkCol;
    using TTreeListView::f_searchMarkLen;
    using TTreeListView::f_searchMarkStart;
    using TTreeListView::F_SearchBar;
    using TTreeListView::navigateTo;
    using TTreeListView::F_HighlightAll;
    using TTreeListView::searchBarClose;
    using TTreeListView::searchBarHighlightChanged;
    using TTreeListView::searchBarKeyDown;
    using TTreeListView::searchBarSearch;
    using TTreeListView::searchBarShow;
    using TTreeListView::selectRange;
};

// The view fills the form's left part: one column of 200 pixels, rows of
// 18 pixels, and the tick count held still unless a test moves it.
class ViewOnForm : public TWclTest {
protected:
    static constexpr int32_t rowHeight = 18;
    static constexpr TColor selectedColour = 0x8C0000;

    void SetUp() override
    {
        TWclTest::SetUp();
        clock = std::make_unique<TTestClock>(5000);
        view = new InputView(Form);
        view->SetParent(Form);
        view->SetBounds(0, 0, 300, 250);
        // Qt drops a move to where the mouse already is: every test starts
        // with the mouse outside the view.
        MouseMove(Form, TPoint(390, 290));
        view->SetRowHeight(rowHeight);
        view->SetSelectBackColor(selectedColour);
        view->Columns()->Items(0)->SetWidth(200);
        view->OnSelect = [this](TObject* sender, TTreeListItem* item) {
            EXPECT_EQ(sender, view);
            selectLog << item->Text();
        };
        settle();
    }

    void TearDown() override
    {
        delete view;
        view = nullptr;
        TWclTest::TearDown();
        clock.reset();
    }

    // A flat list of rows "r0" .. "r<n-1>", added in one update bracket.
    void addRows(int n)
    {
        view->BeginUpdate();
        for (int i = 0; i < n; ++i)
            view->Items()->Add(QStringLiteral("r%1").arg(i));
        view->EndUpdate();
        settle();
    }

    TTreeListItem* add(const QString& caption, TTreeListItem* parent = nullptr)
    {
        return view->Items()->Add(parent, caption);
    }

    TTreeListItem* item(const QString& caption) const
    {
        TTreeListItem* found = view->Items()->FindItemWithText(caption);
        EXPECT_NE(found, nullptr) << caption.toStdString();
        return found;
    }

    // A client point inside the row of item (on its middle line), x pixels
    // from the view's left edge.
    TPoint rowPoint(TTreeListItem* row, int32_t x = 150) const
    {
        TRect r = row->getBounds(-1);
        return TPoint(x, (r.Top + r.Bottom) / 2);
    }
    TPoint rowPoint(const QString& caption, int32_t x = 150) const { return rowPoint(item(caption), x); }

    // Captions of the selected items in tree order (collapsed ones too),
    // joined by spaces.
    QString selected() const
    {
        QStringList out;
        for (TTreeListItem* i = view->Items()->Count() ? view->Items()->Get(0) : nullptr; i;) {
            if (i->Selected())
                out << i->Text();
            TTreeListItem* next = i->GetNextItem();
            i = next == i ? nullptr : next;
        }
        return out.join(u' ');
    }

    // The captions of the OnSelect calls since the last call, joined by spaces.
    QString selects()
    {
        QString out = selectLog.join(u' ');
        selectLog.clear();
        return out;
    }

    // Captions of the shown rows that the window shows selected (their
    // background in the selection colour), once the due repaint is done.
    QString painted() const
    {
        settle();
        QStringList out;
        for (int32_t r = 0; r < view->VisibleRowCount(); ++r) {
            TTreeListItem* row = view->Items()->GetItemWithRealIndex(position() + r, {});
            if (!row)
                break;
            const TPoint p = rowPoint(row);
            if (view->Canvas()->Pixels(p.X, p.Y) == selectedColour)
                out << row->Text();
        }
        return out.join(u' ');
    }

    QString focusedText() const { return view->focused() ? view->focused()->Text() : QStringLiteral("-"); }

    int32_t position() const { return view->F_VScroll->Position(); }

    // Delivers what is queued, the view's posted messages included.
    static void settle() { ProcessEvents(); }

    InputView* view = nullptr;
    std::unique_ptr<TTestClock> clock;
    QStringList selectLog;
};
