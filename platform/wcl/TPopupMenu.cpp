/*
 * Shows a TPopupMenu as a QMenu built afresh on each Popup from the visible items of the root's
 * submenu. A map records, for every action, its item and that item's alive token. After the modal
 * menu closes, the chosen item's Click is queued on the application object and runs only if the
 * item still exists.
 */
#include "platform/wcl/TPopupMenu.h"

#include "platform/rtl/ComponentReference.h"

#include "platform/wcl/Guarded.h"
#include "platform/wcl/TImageList.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

namespace {

// A menu entry's item, with the token that tells whether it still exists.
struct Entry {
    TMenuItem* Item = nullptr;
    // Expires once the item is destroyed, since the item resets its token in its destructor.
    std::weak_ptr<void> Alive;
};
using Entries = QHash<QAction*, Entry>;

// Fills menu with the visible entries of Item's submenu and records which
// item each action stands for.
void BuildMenu(QMenu* menu, TMenuItem* item, TImageList* images, Entries& actions)
{
    for (int32_t i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (!child->Visible())
            continue;
        if (child->IsLine()) {
            menu->addSeparator();
            continue;
        }
        QString text = child->Caption();
        QString shortCut = ShortCutToText(child->ShortCut());
        if (!shortCut.isEmpty())
            text += QLatin1Char('\t') + shortCut; // QMenu shows it right-aligned
        QAction* action = menu->addAction(text);
        action->setEnabled(child->Enabled());
        // Only a checked item is made checkable, so an unchecked one shows no empty check box.
        action->setCheckable(child->Checked());
        action->setChecked(child->Checked());
        // An index outside the image list shows no picture.
        if (images && child->ImageIndex() >= 0 && child->ImageIndex() < images->Count())
            action->setIcon(QIcon(QPixmap::fromImage(images->Picture(child->ImageIndex()))));
        if (child->Count() > 0) {
            auto* sub = new QMenu(menu);
            // The submenu is a child of menu, so it is destroyed along with the top menu.
            BuildMenu(sub, child, images, actions);
            action->setMenu(sub);
        }
        // Items that open submenus are recorded too, so every action maps back to an item.
        actions.insert(action, Entry{child, child->AliveToken()});
    }
}

bool HasVisibleItem(const TMenuItem* item)
{
    // Only direct children count, so a root whose visible items are all lines still shows.
    for (int32_t i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Visible())
            return true;
    return false;
}

} // namespace

// The root has no owner; the destructor frees it, and its own destructor frees the whole tree.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {}

TPopupMenu::~TPopupMenu()
{
    delete FItems;
}

void TPopupMenu::SetImages(TImageList* Value)
{
    ReferTo(this, FImages, Value);
}

void TPopupMenu::SetPopupComponent(TComponent* Value)
{
    ReferTo(this, FPopupComponent, Value);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    DropReference(FImages, AComponent, Operation);
    DropReference(FPopupComponent, AComponent, Operation);
}

void TPopupMenu::DoPopup()
{
    if (OnPopup)
        OnPopup(this);
}

void TPopupMenu::Popup(int32_t X, int32_t Y)
{
    FPopupPoint = TPoint(X, Y);
    DoPopup();
    // Actions update the items before the visibility check, so an action that hides every item
    // keeps the menu from showing.
    FItems->InitiateActions();
    if (!HasVisibleItem(FItems))
        return;

    QMenu menu;
    Entries actions;
    BuildMenu(&menu, FItems, FImages, actions);
    // exec blocks until the menu closes and gives nullptr when the menu was dismissed.
    QAction* chosen = menu.exec(QPoint(X, Y));
    if (!chosen || !actions.contains(chosen))
        return;
    // Item and token are copied out because menu and actions are destroyed when Popup returns,
    // before the queued call runs.
    TMenuItem* item = actions[chosen].Item;
    std::weak_ptr<void> alive = actions[chosen].Alive;
    QMetaObject::invokeMethod(
        qApp,
        Guarded(item,
                [item, alive] {
                    // The item may have been freed between the close and this queued call; an
                    // expired token then skips the click.
                    if (!alive.expired())
                        item->Click();
                }),
        Qt::QueuedConnection);
}
