#pragma once
// A combo box: a list of items (strings with an object each) and the
// chosen one. In the drop-down list style the text is always the chosen
// item's; in the drop-down style it can be typed. Choosing an item by
// mouse or keys fires OnClick, then OnSelect (or OnChange when OnSelect is
// unset); setting ItemIndex in code fires nothing.

#include "platform/wcl/TWinControl.h"

#include <memory>

class TStrings;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;

    QString ClassName() const override { return QStringLiteral("TComboBox"); }

    // csDropDownList picks from the list only; every other style also
    // takes typed text.
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    // The items; bad indexes raise EStringListError.
    TStrings* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value);
    // -1 when no item is chosen; a value outside the list chooses none.
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t Value);
    // The chosen item's text in the drop-down list style; writing chooses
    // the item with that text (ignoring case) and otherwise changes nothing.
    QString Text() const override;
    void SetText(const QString& Value) override;

    // The height follows the font; other sizes are kept.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

protected:
    void Dispatch(TMessage& Message) override;
    virtual void Change();
    virtual void Select();

private:
    void ApplyStyle();
    void UserChose();
    int32_t FittingHeight() const;

    TComboBoxStyle FStyle = csDropDown;
    std::unique_ptr<TStrings> FItems;
};
