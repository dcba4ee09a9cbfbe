#pragma once
// A command with its caption, shortcut, picture, hint and state, run by
// Execute. Menu items bound to it show its caption, picture (by
// ImageIndex), shortcut text, visibility and enabled state, following
// every change, and run it when clicked. Its shortcut runs it from the
// keyboard of the form its action list belongs to (TActionList).

#include "platform/rtl/TComponent.h"
#include "platform/rtl/TNotifyEvent.h"
#include "platform/wcl/ShortCut.h"

#include <QString>
#include <cstdint>
#include <vector>

class TActionList;
class TMenuItemActionLink;

class TCustomAction : public TComponent {
public:
    explicit TCustomAction(TComponent* AOwner);
    ~TCustomAction() override;

    QString ClassName() const override { return QStringLiteral("TCustomAction"); }

    // The list it belongs to (nullptr for none); the list does not own it.
    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* Value);
    // Its place in its list, -1 without one.
    int32_t Index() const;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { Change(FCaption, Value); }
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value) { Change(FShortCut, Value); }
    // Index into the pictures of the menus showing it; -1 for none.
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { Change(FImageIndex, Value); }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { Change(FHint, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { Change(FVisible, Value); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { Change(FEnabled, Value); }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { Change(FChecked, Value); }

    // Runs OnExecute when the action is enabled and has one; true when it
    // ran.
    virtual bool Execute();

    TNotifyEvent OnExecute;

private:
    friend class TMenuItemActionLink;

    // Sets a property and brings every bound menu item up to date.
    template <typename T, typename V>
    void Change(T& Field, const V& Value)
    {
        Field = Value;
        Changed();
    }
    void Changed();

    TActionList* FActionList = nullptr;
    QString FCaption;
    TShortCut FShortCut = scNone;
    int32_t FImageIndex = -1;
    QString FHint;
    bool FVisible = true;
    bool FEnabled = true;
    bool FChecked = false;
    std::vector<TMenuItemActionLink*> FLinks;
};
