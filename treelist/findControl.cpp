/*
 * Builds and runs a find bar docked at the bottom of its owner, with a row of optional controls
 * around a search edit that is always present. SetSubComponents and the button-text setters
 * rebuild the row through BuildSubControls, which creates, frees and places each control from left
 * to right and then centres them vertically. User actions reach the owner only through events:
 * OnSearch for Enter, the buttons and each typed key, OnHighlightChanged for the toggle, and
 * OnShow or OnClose after a visibility change. SetFindState carries the result back, colouring the
 * edit and setting the status text.
 */
#include "treelist/findControl.h"

#include "platform/rtl/TStrings.h"
#include "platform/wcl/TBitmap.h"
#include "platform/wcl/TComboBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TSpeedButton.h"
#include "platform/wcl/WinApi.h"

#include <algorithm>

TSearchBar::TSearchBar(TComponent* TheOwner) : TPanel(TheOwner)
{
    SetAlign(alBottom);
    FsearchBackwardText = QStringLiteral("&Previous");
    FSearchForwardText = QStringLiteral("&Next");
    FHighlightText = QStringLiteral("&Highlight all");
    FCaption = QStringLiteral("Find:");
    FNotFoundState = QStringLiteral("Not found!");
    FLoopAroundState = QStringLiteral("Loop around");
    // FSubComponents is emptied first so that the next call differs from it and builds the
    // controls.
    FSubComponents = TSearchBarSubControls();
    SetSubComponents(TSearchBarSubControls{fscCloseButton, fscCaption, fscSearchForward, fscSearchBackwards, fscStatus});
    // The height follows the bar's font: twice the height of a sample text plus 3 pixels.
    SetHeight(2 * ScratchBitmap()->Canvas()->TextHeight(QStringLiteral("^MH,")) + 3);
    FHighlighting = false;
    FFoundColor = TColor(0x77DD77);
    FNotFoundColor = TColor(0x7777DD);
}

TSearchBar::~TSearchBar()
{
    // Controls that were not wanted were already freed and set to null by PlaceSubControl, so any
    // of these pointers may be null here.
    FreeAndNil(closeBtn);
    FreeAndNil(captionLbl);
    FreeAndNil(searchEdt);
    FreeAndNil(locationsCmb);
    FreeAndNil(searchForwardBtn);
    FreeAndNil(searchBackwardBtn);
    FreeAndNil(highlightBtn);
    FreeAndNil(statusLabel);
}

void TSearchBar::SetSubComponents(TSearchBarSubControls Value)
{
    if (FSubComponents == Value)
        return;
    FSubComponents = Value;
    BuildSubControls();
}

void TSearchBar::SetCaption(const QString& Value)
{
    if (FCaption != Value)
        FCaption = Value;
}

void TSearchBar::SetButtonText(QString& Field, const QString& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    // The row is rebuilt because the button widths follow their texts.
    BuildSubControls();
}

void TSearchBar::SetSearchForwardText(const QString& Value)
{
    SetButtonText(FSearchForwardText, Value);
}

void TSearchBar::SetSearchBackwardText(const QString& Value)
{
    SetButtonText(FsearchBackwardText, Value);
}

void TSearchBar::SetHighlightText(const QString& Value)
{
    SetButtonText(FHighlightText, Value);
}

QString TSearchBar::SearchText() const
{
    return searchEdt ? searchEdt->Text() : QString();
}

int32_t TSearchBar::SearchLocation() const
{
    // -1 means there is no location box, which the view's search handler treats as nothing to
    // search.
    return locationsCmb ? locationsCmb->ItemIndex() : -1;
}

void TSearchBar::SetSearchLocation(int32_t Value)
{
    if (locationsCmb)
        locationsCmb->SetItemIndex(Value);
}

TStrings* TSearchBar::SearchLocations() const
{
    return locationsCmb ? locationsCmb->Items() : nullptr;
}

bool TSearchBar::Highlighting() const
{
    return highlightBtn && highlightBtn->Down();
}

void TSearchBar::SetFindState(TFindState Value)
{
    FFindState = Value;
    if (searchEdt) {
        // An empty search text gets the plain window colour whatever the state; otherwise the edit
        // gets the found or not-found colour.
        if (searchEdt->Text().isEmpty())
            searchEdt->SetColor(clWindow);
        else if (Value.Contains(fsFound))
            searchEdt->SetColor(FFoundColor);
        else
            searchEdt->SetColor(FNotFoundColor);
    }
    if (statusLabel) {
        // Not found takes precedence over loop around: a state holding only fsLoopAround still
        // shows the not-found text.
        if (!Value.Contains(fsFound))
            statusLabel->SetCaption(FNotFoundState);
        else if (Value.Contains(fsLoopAround))
            statusLabel->SetCaption(FLoopAroundState);
        else
            statusLabel->SetCaption(QString());
    }
}

void TSearchBar::SetFocus()
{
    TPanel::SetFocus();
    if (searchEdt)
        searchEdt->SetFocus();
}

std::unique_ptr<TBitmap> TSearchBar::ScratchBitmap() const
{
    // Each call makes a new small bitmap that carries the bar's font and is used only to measure
    // text; the caller owns it.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(8, 8);
    bitmap->Canvas()->SetFont(Font());
    return bitmap;
}

template <typename C>
void TSearchBar::PlaceSubControl(C*& Control, bool Present, const QString& Text, int32_t BaseWidth,
                                 TBitmap* Scratch, int32_t& X, const std::function<void(C*)>& SetUp)
{
    // An unwanted control is freed and its pointer set to null, so the getters above see it as
    // absent.
    if (!Present) {
        FreeAndNil(Control);
        return;
    }
    if (!Control) {
        Control = new C(this);
        Control->SetParent(this);
        // SetUp runs only when the control is created, so each handler is attached once.
        if (SetUp)
            SetUp(Control);
    }
    Control->SetVisible(true);
    Control->SetText(Text);
    int32_t width = BaseWidth;
    const int32_t textWidth = Scratch->Canvas()->TextWidth(Text);
    // The base width holds unless the text is more than 5 pixels wider: with a base of 75, text 90
    // gives 95 and text 78 keeps 75. A base of -1 leaves the width untouched only when the text is
    // at most 4 pixels wide.
    if (textWidth > BaseWidth + 5)
        width = textWidth + 5;
    Control->SetLeft(X);
    if (width != -1)
        Control->SetWidth(width);
    // Each control starts 3 pixels after the previous one.
    X += Control->Width() + 3;
}

void TSearchBar::BuildSubControls()
{
    const std::unique_ptr<TBitmap> scratch = ScratchBitmap();
    int32_t x = 3;
    PlaceSubControl<TSpeedButton>(closeBtn, FSubComponents.Contains(fscCloseButton), QStringLiteral("X"), 20,
                                  scratch.get(), x, [this](TSpeedButton* Button) {
                                      Button->OnClick = [this](TObject* Sender) { closeBtnClick(Sender); };
                                  });
    PlaceSubControl<TLabel>(captionLbl, FSubComponents.Contains(fscCaption), FCaption, -1, scratch.get(), x, {});
    // The search edit is always present, whatever the subcomponent set holds.
    PlaceSubControl<TEdit>(searchEdt, true, QString(), 150, scratch.get(), x, [this](TEdit* Edit) {
        Edit->OnKeyDown = [this](TObject* Sender, WORD& Key, TShiftState Shift) { searchEdtKeyDown(Sender, Key, Shift); };
        Edit->OnKeyUp = [this](TObject* Sender, WORD& Key, TShiftState Shift) { searchEdtKeyUp(Sender, Key, Shift); };
    });
    PlaceSubControl<TComboBox>(locationsCmb, FSubComponents.Contains(fscSelectLocation), QString(), 100,
                               scratch.get(), x, [](TComboBox* Box) { Box->SetStyle(csDropDownList); });
    // Both search buttons share this handler; searchBtnClick tells the direction by the sender.
    const auto searchButton = [this](TSpeedButton* Button) {
        Button->OnClick = [this](TObject* Sender) { searchBtnClick(Sender); };
    };
    PlaceSubControl<TSpeedButton>(searchForwardBtn, FSubComponents.Contains(fscSearchForward), FSearchForwardText,
                                  75, scratch.get(), x, searchButton);
    PlaceSubControl<TSpeedButton>(searchBackwardBtn, FSubComponents.Contains(fscSearchBackwards),
                                  FsearchBackwardText, 75, scratch.get(), x, searchButton);
    PlaceSubControl<TSpeedButton>(highlightBtn, FSubComponents.Contains(fscHighlight), FHighlightText, 75,
                                  scratch.get(), x, [this](TSpeedButton* Button) {
                                      Button->OnClick = [this](TObject* Sender) { highlightBtnClick(Sender); };
                                      Button->OnMouseUp = [this](TObject* Sender, TMouseButton, TShiftState,
                                                                 int32_t, int32_t) { highlightBtnClick(Sender); };
                                      // AllowAllUp with a group index makes the button a toggle
                                      // that stays down. OnClick and OnMouseUp both call the same
                                      // handler, and highlightBtnClick's own check makes the
                                      // second call change nothing.
                                      Button->SetAllowAllUp(true);
                                      Button->SetGroupIndex(1);
                                  });
    PlaceSubControl<TLabel>(statusLabel, FSubComponents.Contains(fscStatus), QString(), -1, scratch.get(), x, {});
    AlignSubControls();
}

void TSearchBar::AlignSubControls()
{
    int32_t h = 0;
    for (int32_t i = 0; i < ControlCount(); ++i)
        h = std::max(h, Controls(i)->Height());
    for (int32_t i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        if (dynamic_cast<TSpeedButton*>(control))
            control->SetHeight(h);
        // Speed buttons are stretched to the tallest child, and all children are centred: a bar
        // height of 40 and a control height of 21 give a top of 9.
        control->SetTop((Height() - control->Height()) / 2);
    }
}

void TSearchBar::closeBtnClick(TObject*)
{
    SetVisible(false);
    if (OnClose)
        OnClose(this);
}

void TSearchBar::searchBtnClick(TObject* Sender)
{
    if (OnSearch)
        OnSearch(this, false, Sender == searchBackwardBtn);
}

void TSearchBar::highlightBtnClick(TObject*)
{
    // FHighlighting holds the last state reported and is updated only after OnHighlightChanged, so
    // a handler reading Highlighting() sees the new state.
    if (Highlighting() == FHighlighting)
        return;
    if (OnHighlightChanged)
        OnHighlightChanged(this);
    FHighlighting = Highlighting();
}

void TSearchBar::searchEdtKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    const WORD pressed = Key;
    if (OnKeyDown) {
        OnKeyDown(this, Key, Shift);
        // When OnKeyDown used up the key by zeroing it, the matching key-up is skipped once, so
        // the view's paging keys do not start an incremental search.
        if (Key == 0)
            FIgnoreNextKey = pressed;
    }
    // Enter searches at once, backward when Shift is held, and the key is swallowed.
    if (Key == VK_RETURN) {
        Key = 0;
        if (OnSearch)
            OnSearch(this, false, Shift.Contains(ssShift));
    }
}

void TSearchBar::searchEdtKeyUp(TObject*, WORD& Key, TShiftState Shift)
{
    if (Key == FIgnoreNextKey) {
        FIgnoreNextKey = 0;
        return;
    }
    switch (Key) {
    case 0:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
        break;
    // Enter was already handled on key down, so only its key-up is swallowed here.
    case VK_RETURN:
        Key = 0;
        break;
    case VK_ESCAPE:
        if (closeBtn)
            closeBtn->Click();
        break;
    // Any other key is passed to OnKeyDown and then starts an incremental forward search.
    default:
        if (OnKeyDown)
            OnKeyDown(this, Key, Shift);
        if (OnSearch)
            OnSearch(this, true, false);
        break;
    }
}

void TSearchBar::VisibleChanging()
{
    AlignSubControls();
    // The message is posted so that OnShow or OnClose run after the visibility change has
    // finished, when Dispatch reads Visible().
    PostMessage(Handle(), WM_SEARCHBARVISIBLECHANGED, 0, 0);
    TPanel::VisibleChanging();
}

void TSearchBar::Dispatch(TMessage& Message)
{
    if (Message.Msg != WM_SEARCHBARVISIBLECHANGED) {
        TPanel::Dispatch(Message);
        return;
    }
    if (Visible()) {
        if (OnShow)
            OnShow(this);
    } else if (OnClose) {
        OnClose(this);
    }
}
