#pragma once
// Form descriptions: what a form or data module is made of, in one place
// and apart from its handlers.
//
// A form class (a TForm, or a TDataModule) declares its components as
// public pointer fields named as its description names them, and its
// event handlers as methods. Its constructor calls CreateComponents(),
// which lives in the form's description file (app/forms/<Form>.cpp). That
// function sets the form's own properties, creates every component with
// the form as its owner, places the controls on their parents, sets their
// properties and binds their events to the handlers, in this style:
//
//     TFrmSearch::TFrmSearch(TComponent* AOwner) : TForm(AOwner) { CreateComponents(); }
//
//     void TFrmSearch::CreateComponents()
//     {
//         NameForm(this, "FrmSearch");
//         SetBorderStyle(bsNone);
//         SetClientWidth(456);
//         SetClientHeight(116);
//         SetPosition(poOwnerFormCenter);
//         SetFontOf(this, "Tahoma", -11);
//         OnShow = Bind(this, &TFrmSearch::FormShow);
//
//         Panel1 = Place<TPanel>(this, this, "Panel1", 0, 0, 456, 116);
//         Panel1->SetAlign(alClient);
//         BOK = Place<TButton>(this, Panel1, "BOK", 9, 77, 97, 25);
//         BOK->SetCaption("OK");
//         BOK->SetModalResult(mrOk);
//     }
//
// Non-visual components are created with Create, actions with AddAction
// and the entries of a popup menu with AddMenuItems:
//
//         ActionList1 = Create<TActionList>(this, "ActionList1");
//         ActionList1->SetImages(ImageList1);
//         AcMakeDir = AddAction(ActionList1, "AcMakeDir", "Make Dir", TextToShortCut("F7"), 6,
//                               Bind(this, &TFrmSFTP::AcMakeDirExecute));
//         PopupFile = Create<TPopupMenu>(this, "PopupFile");
//         AddMenuItems(PopupFile, {AcMakeDir, AcRename, AcDelete});
//
// Components are created in the order the description lists them, which
// is also their tab order and the order aligned controls are laid out in.
// Sizes and places are pixels at 96 dots per inch, the layer's logical
// pixels. Application->CreateForm runs the create event after the
// constructor, so the create handler finds every component in place.

#include "platform/wcl/ShortCut.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TActionList.h"
#include "platform/wcl/TColor.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/TWinControl.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>

// A component of Owner with the given name (an identifier, unique among
// the owner's components: EComponentError otherwise).
template <typename T>
T* Create(TComponent* Owner, const QString& Name)
{
    auto* component = new T(Owner);
    component->SetName(Name);
    return component;
}

// Names a form or data module: Name, or when its owner has a component of
// that name already (another instance of the same form), the first free
// one of Name_1, Name_2 ...
void NameForm(TComponent* Form, const QString& Name);

// A control of Owner on Parent, at Left, Top with Width and Height.
template <typename T>
T* Place(TComponent* Owner, TWinControl* Parent, const QString& Name, int32_t Left, int32_t Top, int32_t Width,
         int32_t Height)
{
    T* control = Create<T>(Owner, Name);
    control->SetParent(Parent);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

// An event handler: Method of Target, for any event whose arguments the
// method takes (by-reference arguments stay references).
template <typename Class, typename Object, typename... Args>
auto Bind(Object* Target, void (Class::*Method)(Args...))
{
    return [Target, Method](Args... Arguments) { (Target->*Method)(std::forward<Args>(Arguments)...); };
}

// An action of List's owner in List; ImageIndex -1 for no picture.
TAction* AddAction(TActionList* List, const QString& Name, const QString& Caption, TShortCut ShortCut,
                   int32_t ImageIndex, TNotifyEvent OnExecute);

// One entry per action at the end of Menu, each bound to its action.
void AddMenuItems(TPopupMenu* Menu, std::initializer_list<TCustomAction*> Actions);

// The control's font: its name, its height in pixels (negative: the
// character height, as the original platform counts it), style and colour.
void SetFontOf(TControl* Control, const QString& Name, int32_t Height, TFontStyles Style = {},
               TColor Color = clWindowText);
