// A view given its find bar: the bar's place and its search locations.

#include "TestView.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/TForm.h"

#include <QApplication>

namespace {

class FindBarView : public ::testing::Test {
protected:
    FindBarView()
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetClientWidth(700);
        form->SetClientHeight(300);
        view = new TestView(form.get());
        view->SetParent(form.get());
        view->SetBounds(10, 10, 650, 240);
        const char* captions[] = {"Name", "Size", "Type"};
        view->Columns()->Items(0)->SetText(QString::fromUtf8(captions[0]));
        for (int i = 1; i < 3; ++i)
            view->Columns()->Add()->SetText(QString::fromUtf8(captions[i]));
        view->Loaded();
        form->Show();
        QApplication::processEvents();
    }

    struct Location {
        QString Text;
        uint32_t Mask;
        bool operator==(const Location&) const = default;
    };
    std::vector<Location> locations() const
    {
        std::vector<Location> result;
        TStrings* list = view->SearchBar()->SearchLocations();
        for (int32_t i = 0; i < list->Count(); ++i)
            result.push_back({list->Strings(i), uint32_t(reinterpret_cast<intptr_t>(list->Objects(i)))});
        return result;
    }

    std::unique_ptr<TForm> form;
    TestView* view = nullptr;
};

} // namespace

TEST_F(FindBarView, CreatingTheBarTwiceKeepsOneBarWithTheColumnLocations)
{
    EXPECT_EQ(view->SearchBar(), nullptr);
    view->CreateSearchBar();
    TSearchBar* bar = view->SearchBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Owner(), view);
    EXPECT_EQ(bar->Parent(), view);
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->SubComponents(), (TSearchBarSubControls{fscCloseButton, fscCaption, fscSelectLocation, fscSearchForward,
                                                           fscSearchBackwards, fscHighlight, fscStatus}));
    const std::vector<Location> expected{
        {"all", 0xFFFFFFFFu}, {"Name", 1}, {"Size", 2}, {"Type", 4}};
    EXPECT_EQ(locations(), expected);
    EXPECT_EQ(bar->SearchLocation(), 0);
    EXPECT_EQ(bar->Top() + bar->Height(), view->ClientHeight());
    // The rows end above the bar.
    EXPECT_EQ(view->F_HScroll->Top() + (view->F_HScroll->Visible() ? view->F_HScroll->Height() : 0), bar->Top());

    bar->SetSearchLocation(2);
    view->CreateSearchBar();
    EXPECT_EQ(view->SearchBar(), bar);
    int32_t bars = 0;
    for (int32_t i = 0; i < view->ControlCount(); ++i)
        bars += dynamic_cast<TSearchBar*>(view->Controls(i)) ? 1 : 0;
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(locations(), expected);
    EXPECT_EQ(bar->SearchLocation(), 0);
}
