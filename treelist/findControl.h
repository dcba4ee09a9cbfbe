#pragma once
// The find bar a tree-list view can show along its bottom edge, and the
// outcome of a search in the view.
//
// The bar does not search itself: it turns typing and clicks into OnSearch
// requests and shows the result it is handed back through FindState, by
// the colour of its search edit and a status text.

#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/TSet.h"
#include "platform/wcl/TPanel.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TBitmap;
class TComboBox;
class TEdit;
class TLabel;
class TSpeedButton;
class TStrings;

// fsFound: a cell matched; fsLoopAround: the match was found only after the
// walk wrapped past an end of the tree.
enum TFindStateItem { fsFound, fsLoopAround };
using TFindState = TSet<TFindStateItem>;

// The optional sub-controls; the search edit is always there.
enum TSearchBarSubControl {
    fscCloseButton, fscCaption, fscSelectLocation, fscSearchForward, fscSearchBackwards, fscHighlight, fscStatus
};
using TSearchBarSubControls = TSet<TSearchBarSubControl>;

using TSearchEvent = std::function<void(TObject* Sender, bool incremental, bool backwards)>;

// Posted by the bar to itself when its visibility is about to change; it
// arrives once the change has taken effect.
constexpr UINT WM_SEARCHBARVISIBLECHANGED = 2174;

class TSearchBar : public TPanel {
public:
    explicit TSearchBar(TComponent* TheOwner);
    ~TSearchBar() override;

    QString ClassName() const override { return QStringLiteral("TSearchBar"); }

    TSearchBarSubControls SubComponents() const { return FSubComponents; }
    void SetSubComponents(TSearchBarSubControls Value);
    // The caption label's text; the label takes it at the next rebuild.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    const QString& SearchForwardText() const { return FSearchForwardText; }
    void SetSearchForwardText(const QString& Value);
    const QString& SearchBackwardText() const { return FsearchBackwardText; }
    void SetSearchBackwardText(const QString& Value);
    const QString& HighlightText() const { return FHighlightText; }
    void SetHighlightText(const QString& Value);
    TColor FoundColor() const { return FFoundColor; }
    void SetFoundColor(TColor Value) { FFoundColor = Value; }
    TColor NotFoundColor() const { return FNotFoundColor; }
    void SetNotFoundColor(TColor Value) { FNotFoundColor = Value; }
    const QString& NotFoundState() const { return FNotFoundState; }
    void SetNotFoundState(const QString& Value) { FNotFoundState = Value; }
    const QString& LoopAroundState() const { return FLoopAroundState; }
    void SetLoopAroundState(const QString& Value) { FLoopAroundState = Value; }

    QString SearchText() const;
    // The location box's item index; -1 without a location box.
    int32_t SearchLocation() const;
    void SetSearchLocation(int32_t Value);
    // The location box's items (each with a column mask as its object
    // value); nil without a location box.
    TStrings* SearchLocations() const;
    // The highlight button exists and is down.
    bool Highlighting() const;
    TFindState FindState() const { return FFindState; }
    void SetFindState(TFindState Value);

    void SetFocus() override;

    TSearchEvent OnSearch;
    TNotifyEvent OnClose;
    TNotifyEvent OnShow;
    TNotifyEvent OnHighlightChanged;

protected:
    void VisibleChanging() override;
    void Dispatch(TMessage& Message) override;

    // Creates, frees and places the sub-controls from left to right.
    void BuildSubControls();
    // Gives the buttons the height of the tallest child and centres every
    // child vertically.
    void AlignSubControls();

    TSpeedButton* closeBtn = nullptr;
    TSpeedButton* searchForwardBtn = nullptr;
    TSpeedButton* searchBackwardBtn = nullptr;
    TSpeedButton* highlightBtn = nullptr;
    TLabel* captionLbl = nullptr;
    TLabel* statusLabel = nullptr;
    TComboBox* locationsCmb = nullptr;
    TEdit* searchEdt = nullptr;

private:
    // An 8 x 8 bitmap whose canvas carries the bar's font, for measuring.
    std::unique_ptr<TBitmap> ScratchBitmap() const;
    template <typename C>
    void PlaceSubControl(C*& Control, bool Present, const QString& Text, int32_t BaseWidth, TBitmap* Scratch,
                         int32_t& X, const std::function<void(C*)>& SetUp);
    void SetButtonText(QString& Field, const QString& Value);

    void closeBtnClick(TObject* Sender);
    void searchBtnClick(TObject* Sender);
    void highlightBtnClick(TObject* Sender);
    void searchEdtKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void searchEdtKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);

    TFindState FFindState;
    TColor FFoundColor = clWindow;
    bool FHighlighting = false;
    int32_t FIgnoreNextKey = 0;
    QString FLoopAroundState;
    TColor FNotFoundColor = clWindow;
    QString FNotFoundState;
    QString FCaption;
    QString FsearchBackwardText;
    QString FSearchForwardText;
    QString FHighlightText;
    TSearchBarSubControls FSubComponents;
};
