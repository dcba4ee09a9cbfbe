/*
 * Helpers that form descriptions call to name forms, create actions and menu entries, and set
 * fonts. Actions and menu entries are created with the list's or menu's owner, so they belong to
 * the form.
 */
#include "platform/wcl/FormDescription.h"

#include "platform/rtl/TComponent.h"
#include "platform/wcl/TControl.h"
#include "platform/wcl/TMenuItem.h"

void NameForm(TComponent* Form, const QString& Name)
{
    TComponent* owner = Form->Owner();
    QString name = Name;
    // Suffixes always build on Name itself: with FrmSearch and FrmSearch_1 taken, the tries run
    // FrmSearch_1, then FrmSearch_2. A form already holding the name keeps it, and a form without
    // an owner gets Name as is.
    for (int i = 1; owner && owner->FindComponent(name) && owner->FindComponent(name) != Form; ++i)
        name = QStringLiteral("%1_%2").arg(Name).arg(i);
    Form->SetName(name);
}

TAction* AddAction(TActionList* List, const QString& Name, const QString& Caption, TShortCut ShortCut,
                   int32_t ImageIndex, TNotifyEvent OnExecute)
{
    auto* action = Create<TAction>(List->Owner(), Name);
    action->SetActionList(List);
    action->SetCaption(Caption);
    action->SetShortCut(ShortCut);
    action->SetImageIndex(ImageIndex);
    action->OnExecute = std::move(OnExecute);
    return action;
}

void AddMenuItems(TPopupMenu* Menu, std::initializer_list<TCustomAction*> Actions)
{
    for (TCustomAction* action : Actions) {
        auto* item = new TMenuItem(Menu->Owner());
        item->SetAction(action);
        Menu->Items()->Add(item);
    }
}

void SetFontOf(TControl* Control, const QString& Name, int32_t Height, TFontStyles Style, TColor Color)
{
    TFont* font = Control->Font();
    font->SetName(Name);
    font->SetHeight(Height);
    font->SetStyle(Style);
    font->SetColor(Color);
}
