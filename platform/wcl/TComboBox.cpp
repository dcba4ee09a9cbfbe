/*
 * Backs a combo box with a QComboBox that holds the items itself. An adapter TStrings reads and
 * writes the Qt list and stores each item's object pointer as an integer in the item's user data.
 * Changes made by code run under a QSignalBlocker and raise no events; only the activated signal
 * of a user choice and the line edit's textEdited signal reach Click, Select and Change.
 * ApplyStyle switches editability and keeps the chosen index, and SetBounds always replaces the
 * height with one taken from the font.
 */
#include "platform/wcl/TComboBox.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/EditHeight.h"
#include "platform/wcl/Guarded.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The combo box's items, kept in the Qt combo box itself; the object of an
// item rides in its user data. Changing the list keeps the chosen item
// (or none) as it was, as the original list does.
class TComboBoxStrings : public TStrings {
public:
    explicit TComboBoxStrings(QComboBox* Box) : FBox(Box) {}

    QString ClassName() const override { return QStringLiteral("TComboBoxStrings"); }

    void InsertObject(int32_t Index, const QString& S, TObject* AObject) override
    {
        if (Index < 0 || Index > Count())
            IndexError(Index);
        // Inserting at or before the chosen item shifts the choice down one. With item 2 chosen,
        // inserting at 1 or 2 chooses 3, and inserting at 3 keeps 2. A chosen -1 stays -1, because
        // -1 >= Index never holds for a valid Index.
        int32_t chosen = FBox->currentIndex();
        QSignalBlocker block(FBox);
        FBox->insertItem(Index, S, QVariant::fromValue(quintptr(AObject)));
        FBox->setCurrentIndex(chosen >= Index ? chosen + 1 : chosen);
    }
    void Delete(int32_t Index) override
    {
        CheckIndex(Index);
        int32_t chosen = FBox->currentIndex();
        QSignalBlocker block(FBox);
        FBox->removeItem(Index);
        // Deleting the chosen item leaves no item chosen, and deleting one before it moves the
        // choice up. With item 4 chosen, deleting item 1 chooses 3.
        FBox->setCurrentIndex(chosen == Index ? -1 : chosen > Index ? chosen - 1 : chosen);
    }
    void Clear() override
    {
        QSignalBlocker block(FBox);
        FBox->clear();
    }

protected:
    QString Get(int32_t Index) const override
    {
        CheckIndex(Index);
        return FBox->itemText(Index);
    }
    int32_t GetCount() const override { return FBox->count(); }
    TObject* GetObject(int32_t Index) const override
    {
        CheckIndex(Index);
        // The pointer goes in and out as a quintptr, so an item stored with a null object reads
        // back as nullptr.
        return reinterpret_cast<TObject*>(FBox->itemData(Index).value<quintptr>());
    }
    void Put(int32_t Index, const QString& S) override
    {
        CheckIndex(Index);
        QSignalBlocker block(FBox);
        FBox->setItemText(Index, S);
    }
    void PutObject(int32_t Index, TObject* AObject) override
    {
        CheckIndex(Index);
        FBox->setItemData(Index, QVariant::fromValue(quintptr(AObject)));
    }

private:
    void CheckIndex(int32_t Index) const
    {
        if (Index < 0 || Index >= Count())
            IndexError(Index);
    }

    QComboBox* FBox;
};

} // namespace

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner, new QComboBox)
{
    auto* box = static_cast<QComboBox*>(Widget());
    FItems = std::make_unique<TComboBoxStrings>(box);
    // NoInsert stops Enter in the editable styles from adding the typed text as a new item, so the
    // list changes only through FItems.
    box->setInsertPolicy(QComboBox::NoInsert);
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight});
    // The default style is csDropDown, so the box must be made editable here before any items or
    // text are set.
    ApplyStyle();
    SetTabStop(true);
    // The height of 0 is never used, because the SetBounds override replaces it with
    // FittingHeight.
    SetBounds(0, 0, 145, 0);
    QObject::connect(box, &QComboBox::activated, box, Guarded(this, [this](int) { UserChose(); }));
}

TComboBox::~TComboBox() = default;

void TComboBox::SetStyle(TComboBoxStyle Value)
{
    if (FStyle == Value)
        return;
    FStyle = Value;
    ApplyStyle();
}

void TComboBox::ApplyStyle()
{
    auto* box = static_cast<QComboBox*>(Widget());
    QSignalBlocker block(box);
    // The index is read before setEditable and restored after it, so changing the style keeps the
    // choice. A line edit is given the chosen item's text, or emptied when no item is chosen.
    int32_t chosen = box->currentIndex();
    box->setEditable(FStyle != csDropDownList);
    if (QLineEdit* edit = box->lineEdit()) {
        edit->setText(chosen >= 0 ? box->itemText(chosen) : QString());
        // Typing changes the text; text set by code does not report.
        QObject::connect(edit, &QLineEdit::textEdited, box, Guarded(this, [this](const QString&) { Change(); }));
    }
    box->setCurrentIndex(chosen);
}

void TComboBox::SetItems(TStrings* Value)
{
    FItems->Assign(Value);
}

int32_t TComboBox::ItemIndex() const
{
    return static_cast<QComboBox*>(Widget())->currentIndex();
}

void TComboBox::SetItemIndex(int32_t Value)
{
    auto* box = static_cast<QComboBox*>(Widget());
    // Any value outside the list, including count itself, becomes -1. The blocker keeps code from
    // firing OnChange or OnSelect, and an editable box also loses its typed text.
    if (Value < 0 || Value >= box->count())
        Value = -1;
    QSignalBlocker block(box);
    box->setCurrentIndex(Value);
    if (Value < 0 && box->lineEdit())
        box->lineEdit()->clear();
}

QString TComboBox::Text() const
{
    return static_cast<QComboBox*>(Widget())->currentText();
}

void TComboBox::SetText(const QString& Value)
{
    auto* box = static_cast<QComboBox*>(Widget());
    // The editable styles take any text without touching the list. The drop-down list style only
    // chooses an item found by IndexOf; text with no match leaves the choice as it was.
    if (FStyle != csDropDownList) {
        QSignalBlocker block(box);
        box->setEditText(Value);
        return;
    }
    int32_t i = FItems->IndexOf(Value);
    if (i >= 0)
        SetItemIndex(i);
}

void TComboBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    // AHeight is discarded, and the height always comes from the font through EditHeight.
    TWinControl::SetBounds(ALeft, ATop, AWidth, FittingHeight());
}

int32_t TComboBox::FittingHeight() const
{
    return EditHeight(Font());
}

void TComboBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // The drop-down list style asks only for arrow keys. The editable styles also want
        // characters and selection handling.
        Message.Result = DLGC_WANTARROWS | (FStyle == csDropDownList ? 0 : DLGC_WANTCHARS | DLGC_HASSETSEL);
        break;
    case CM_FONTCHANGED:
        TWinControl::Dispatch(Message);
        // Re-applying the current bounds after the base has handled the font gives the box the new
        // font's height.
        SetBounds(Left(), Top(), Width(), Height());
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TComboBox::UserChose()
{
    // Click comes first, so OnClick runs before OnSelect or OnChange.
    Click();
    Select();
}
