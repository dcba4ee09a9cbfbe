#pragma once
// An entry of a menu: caption, shortcut text, check mark, enabled and
// visible state, and the entries of its submenu. An item frees the items
// of its submenu; freeing an item takes it out of its parent item first.
// A caption of "-" makes the item a separator line.

#include "platform/rtl/Exception.h"
#include "platform/rtl/TComponent.h"
#include "platform/rtl/TNotifyEvent.h"
#include "platform/wcl/ShortCut.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

TESSARAL_EXCEPTION(EMenuError, Exception)

class TCustomAction;
class TMenuItem;

// What binds a menu item to an action: it keeps the item's properties in
// step with the action and runs the action when the item is clicked.
class TMenuActionLink {
public:
    virtual ~TMenuActionLink() = default;
    // Runs the item's command; false leaves it to the item's OnClick.
    virtual bool Execute(TMenuItem* Item) = 0;
    // Brings the item up to date before its menu shows.
    virtual void Update(TMenuItem* Item) = 0;
};

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    QString ClassName() const override { return QStringLiteral("TMenuItem"); }

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value) { FCaption = Value; }
    // Shown beside the caption; the menu does not react to it by itself.
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value) { FShortCut = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    int32_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value) { FHint = Value; }
    bool IsLine() const { return FCaption == QStringLiteral("-"); }

    // --- Submenu
    int32_t Count() const { return int32_t(FItems.size()); }
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    TMenuItem* Items(int32_t Index) const;
    TMenuItem* operator[](int32_t Index) const { return Items(Index); }
    TMenuItem* Parent() const { return FParent; }
    // Raises EMenuError "Menu inserted twice" for an item that is in a menu.
    void Add(TMenuItem* Item) { Insert(Count(), Item); }
    // Index runs from 0 to Count (appending).
    void Insert(int32_t Index, TMenuItem* Item);
    // Takes the item at Index out of the submenu without freeing it.
    void Delete(int32_t Index);
    void Remove(TMenuItem* Item);
    // Frees every item of the submenu.
    void Clear();
    int32_t IndexOf(const TMenuItem* Item) const;
    // The item's place in its parent's submenu, -1 without parent.
    int32_t MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

    // Runs the item's command when the item is enabled: the action link's
    // Execute, or OnClick when there is no link or it leaves the click.
    virtual void Click();
    // Brings this item and its submenu up to date through their links.
    void InitiateActions();

    // The action the item stands for (nullptr for none): the item shows its
    // caption, picture, shortcut and state and a click runs it.
    TCustomAction* Action() const;
    void SetAction(TCustomAction* Value);
    TMenuActionLink* ActionLink() const { return FActionLink.get(); }
    void SetActionLink(std::unique_ptr<TMenuActionLink> Link) { FActionLink = std::move(Link); }

    TNotifyEvent OnClick;

    // Platform-internal: a token that lives as long as the item, for
    // deliveries that may come after it is gone.
    std::weak_ptr<void> AliveToken() const { return FAlive; }

private:
    QString FCaption;
    TShortCut FShortCut = scNone;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    int32_t FImageIndex = -1;
    QString FHint;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    std::unique_ptr<TMenuActionLink> FActionLink;
    std::shared_ptr<void> FAlive;
};
