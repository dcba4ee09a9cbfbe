/*
 * Checks the combo box wrapper over a QComboBox. The fixture builds a drop-down list of three
 * items, each carrying a bit mask cast to an object pointer, and logs each OnClick, OnChange and
 * OnSelect as "event:ItemIndex", with the index read while the handler runs. Changes made by code
 * must log nothing; only a choice made by key or from the open list fires events.
 */
#include "support/WclTest.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/TStrings.h"
#include "platform/wcl/TCanvas.h"
#include "platform/wcl/TComboBox.h"
#include "platform/wcl/TFont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <vector>

namespace {

// Stores an integer in an object pointer slot; -1 sets every bit.
TObject* Mask(intptr_t bits) { return reinterpret_cast<TObject*>(bits); }

// A drop-down list of locations, each carrying a column mask.
class ComboBox : public TWclTest {
protected:
    void SetUp() override
    {
        TWclTest::SetUp();
        C = new TComboBox(Form);
        C->SetStyle(csDropDownList);
        // The height passed here is 0; the control's height follows its font, as
        // TheHeightFollowsTheFont shows.
        C->SetBounds(10, 10, 100, 0);
        C->SetParent(Form);
        C->Items()->AddObject(QStringLiteral("all"), Mask(-1));
        C->Items()->AddObject(QStringLiteral("Name"), Mask(1));
        C->Items()->AddObject(QStringLiteral("Type"), Mask(2));
        C->OnClick = [this](TObject* Sender) { record(Sender, QStringLiteral("click")); };
        C->OnChange = [this](TObject* Sender) { record(Sender, QStringLiteral("change")); };
    }
    void record(TObject* Sender, const QString& what)
    {
        EXPECT_EQ(Sender, C);
        // The index is read inside the handler, so the log shows the item already chosen.
        Events.push_back(QStringLiteral("%1:%2").arg(what).arg(C->ItemIndex()));
    }
    TComboBox* C = nullptr;
    std::vector<QString> Events;
};

} // namespace

TEST_F(ComboBox, ItemsCarryTheirObjects)
{
    TStrings* items = C->Items();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Strings(1), QStringLiteral("Name"));
    EXPECT_EQ(items->Objects(0), Mask(-1));
    EXPECT_EQ(items->Objects(2), Mask(2));
    items->SetObjects(2, Mask(4));
    items->SetStrings(2, QStringLiteral("Size"));
    EXPECT_EQ(items->Objects(2), Mask(4));
    // IndexOf ignores case: "size" finds "Size".
    EXPECT_EQ(items->IndexOf(QStringLiteral("size")), 2);
    EXPECT_EQ(static_cast<QComboBox*>(C->Widget())->itemText(2), QStringLiteral("Size"));
    // Strings rejects both -1 and the count 3 with an EStringListError that names the bad index.
    for (int32_t bad : {-1, 3}) {
        try {
            items->Strings(bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_THROW(items->Objects(3), EStringListError);
    EXPECT_THROW(items->Delete(3), EStringListError);
    EXPECT_THROW(items->Insert(4, QStringLiteral("x")), EStringListError);
    // The failed calls leave the three items in place.
    EXPECT_EQ(items->Count(), 3);
    EXPECT_TRUE(Events.empty());
}

TEST_F(ComboBox, ItemIndexIsSetByCodeWithoutEvents)
{
    // Adding items chooses none.
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->Text(), QString());
    C->SetItemIndex(1);
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(C->Text(), QStringLiteral("Name"));
    // An index past the list clears the choice instead of throwing.
    C->SetItemIndex(7);
    EXPECT_EQ(C->ItemIndex(), -1);
    // SetText chooses the item that matches regardless of case; text that matches nothing leaves
    // the choice as it was.
    C->SetText(QStringLiteral("TYPE"));
    EXPECT_EQ(C->ItemIndex(), 2);
    C->SetText(QStringLiteral("nothing like it"));
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_TRUE(Events.empty());
}

TEST_F(ComboBox, ChangingTheListKeepsTheChosenItem)
{
    C->SetItemIndex(1);
    // The chosen index follows its item when items are inserted or deleted before it; deleting the
    // chosen item or clearing the list leaves -1.
    C->Items()->Insert(0, QStringLiteral("first"));
    EXPECT_EQ(C->ItemIndex(), 2);
    C->Items()->Delete(0);
    EXPECT_EQ(C->ItemIndex(), 1);
    C->Items()->Add(QStringLiteral("last"));
    EXPECT_EQ(C->Text(), QStringLiteral("Name"));
    C->Items()->Delete(1);
    EXPECT_EQ(C->ItemIndex(), -1);
    C->SetItemIndex(0);
    C->Items()->Clear();
    EXPECT_EQ(C->ItemIndex(), -1);
    EXPECT_EQ(C->Items()->Count(), 0);
    EXPECT_TRUE(Events.empty());
}

TEST_F(ComboBox, TheUsersChoiceClicksThenSelects)
{
    C->SetFocus();
    // From no choice, Down picks 0 and then 1, and each step fires OnClick before OnChange.
    KeyClick(C, Qt::Key_Down);
    KeyClick(C, Qt::Key_Down);
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(Events, (std::vector<QString>{"click:0", "change:0", "click:1", "change:1"}));
    // With OnSelect set, it takes the place of OnChange.
    Events.clear();
    // Once OnSelect is set, it fires instead of OnChange.
    C->OnSelect = [this](TObject* Sender) { record(Sender, QStringLiteral("select")); };
    KeyClick(C, Qt::Key_Up);
    EXPECT_EQ(Events, (std::vector<QString>{"click:0", "select:0"}));
}

TEST_F(ComboBox, AChoiceFromTheOpenListReportsToo)
{
    MouseClick(C, TPoint(50, 8));
    auto* box = static_cast<QComboBox*>(C->Widget());
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(list->isVisible());
    // (The open list ignores a mouse release right after it opened.)
    list->setCurrentIndex(list->model()->index(2, 0));
    // Return on item 2 of the open list closes it and reports click and change with the new index.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(C->Text(), QStringLiteral("Type"));
    EXPECT_EQ(Events, (std::vector<QString>{"click:2", "change:2"}));
}

TEST_F(ComboBox, TheHeightFollowsTheFont)
{
    TCanvas canvas;
    canvas.Font()->Assign(C->Font());
    // The height is the text height of "0" plus 8 and ignores SetHeight; a larger font raises it
    // while the width stays 100.
    EXPECT_EQ(C->Height(), canvas.TextHeight(QStringLiteral("0")) + 8);
    C->SetHeight(60);
    EXPECT_EQ(C->Height(), canvas.TextHeight(QStringLiteral("0")) + 8);
    C->Font()->SetHeight(-30);
    canvas.Font()->Assign(C->Font());
    EXPECT_EQ(C->Height(), canvas.TextHeight(QStringLiteral("0")) + 8);
    EXPECT_EQ(C->Width(), 100);
}

TEST_F(ComboBox, TheDropDownStyleTakesTypedText)
{
    TComboBox box(nullptr);
    EXPECT_EQ(box.Style(), csDropDown);
    box.SetParent(Form);
    box.Items()->Add(QStringLiteral("one"));
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    // In csDropDown, text that is not in the list is kept, the index stays -1, and SetText fires
    // no OnChange.
    box.SetText(QStringLiteral("typed"));
    EXPECT_EQ(box.Text(), QStringLiteral("typed"));
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
}
