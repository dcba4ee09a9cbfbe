// The result window's form description.

#include "app/UResult.h"
#include "app/USFTP.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"
#include "treelist/TreeListView.h"

void TFrmResult::CreateComponents()
{
    NameForm(this, QStringLiteral("FrmResult"));
    SetClientWidth(888);
    SetClientHeight(519);
    // The minimum is 16 more than the client width and 39 more than the client height set above
    // (904 - 888, 558 - 519), the same margins the main window's constraints keep.
    Constraints()->SetMinWidth(904);
    Constraints()->SetMinHeight(558);
    SetPosition(poOwnerFormCenter);
    SetFontOf(this, QStringLiteral("Tahoma"), -11);
    OnCreate = Bind(this, &TFrmResult::FormCreate);
    OnShow = Bind(this, &TFrmResult::FormShow);
    OnResize = Bind(this, &TFrmResult::FormResize);

    // The actions and menus show the main window's shared pictures.
    TImageList* sharedImages = FrmSFTP ? FrmSFTP->ImageList1 : nullptr;
    // ImageList is created empty here and goes only to the result list; the actions and menus take
    // sharedImages instead, which is nullptr when FrmSFTP is not set.
    ImageList = Create<TImageList>(this, QStringLiteral("ImageList"));

    ActionList1 = Create<TActionList>(this, QStringLiteral("ActionList1"));
    ActionList1->SetImages(sharedImages);
    // Arguments run name, caption, shortcut value, picture index, handler. The picture indices
    // match the main window's actions of the same name, Delete 8, View File 9, Locate 12 and Open
    // File/Folder 25, as both draw on ImageList1.
    Openfolderlocation = AddAction(ActionList1, QStringLiteral("Openfolderlocation"), QStringLiteral("Open folder location"),
                                   16463, 13, Bind(this, &TFrmResult::OpenfolderlocationExecute));
    // 0x102E: the Del key with the command-key bit, which no key press
    // produces; the list's key handler deletes instead.
    AcDelete = AddAction(ActionList1, QStringLiteral("AcDelete"), QStringLiteral("Delete"), 0x102E, 8,
                         Bind(this, &TFrmResult::AcDeleteExecute));
    AcViewFile = AddAction(ActionList1, QStringLiteral("AcViewFile"), QStringLiteral("View File"), 121, 9,
                           Bind(this, &TFrmResult::AcViewFileExecute));
    ActionOpenFile = AddAction(ActionList1, QStringLiteral("ActionOpenFile"), QStringLiteral("Open File/Folder"), 115,
                               25, Bind(this, &TFrmResult::ActionOpenFileExecute));
    AcLocate = AddAction(ActionList1, QStringLiteral("AcLocate"), QStringLiteral("Locate"), 16454, 12,
                         Bind(this, &TFrmResult::AcLocateExecute));
    AcLocateNext = AddAction(ActionList1, QStringLiteral("AcLocateNext"), QStringLiteral("Locate Next"), 114, -1,
                             Bind(this, &TFrmResult::AcLocateNextExecute));
    ACLocatePrevious = AddAction(ActionList1, QStringLiteral("ACLocatePrevious"), QStringLiteral("Locate Previous"),
                                 16498, -1, Bind(this, &TFrmResult::ACLocatePreviousExecute));
    AcSelectAll = AddAction(ActionList1, QStringLiteral("AcSelectAll"), QStringLiteral("Select all"), 16449, -1,
                            Bind(this, &TFrmResult::AcSelectAllExecute));
    AcSelectNone = AddAction(ActionList1, QStringLiteral("AcSelectNone"), QStringLiteral("Select none"), 0, -1,
                             Bind(this, &TFrmResult::AcSelectNoneExecute));
    AcInvertSelection = AddAction(ActionList1, QStringLiteral("AcInvertSelection"), QStringLiteral("Invert Selection"),
                                  0, -1, Bind(this, &TFrmResult::AcInvertSelectionExecute));
    // AcExit is put in none of the menus built below.
    AcExit = AddAction(ActionList1, QStringLiteral("AcExit"), QStringLiteral("Exit"), 123, -1,
                       Bind(this, &TFrmResult::AcExitExecute));

    PopupMenu1 = Create<TPopupMenu>(this, QStringLiteral("PopupMenu1"));
    PopupMenu1->SetImages(sharedImages);
    PopupMenu1->OnPopup = Bind(this, &TFrmResult::PopupMenu1Popup);
    // The list's right-click menu holds exactly the File menu's four actions followed by the
    // Search menu's three; each action object is shared by every menu it is added to.
    AddMenuItems(PopupMenu1,
                 {Openfolderlocation, AcDelete, AcViewFile, ActionOpenFile, AcLocate, AcLocateNext, ACLocatePrevious});
    PopupFile = Create<TPopupMenu>(this, QStringLiteral("PopupFile"));
    PopupFile->SetImages(sharedImages);
    PopupFile->OnPopup = Bind(this, &TFrmResult::PopupFilePopup);
    AddMenuItems(PopupFile, {Openfolderlocation, AcDelete, AcViewFile, ActionOpenFile});
    PopupSearch = Create<TPopupMenu>(this, QStringLiteral("PopupSearch"));
    PopupSearch->SetImages(sharedImages);
    // Only PopupMenu1 and PopupFile get OnPopup handlers; PopupSearch and PopupSelect have none.
    AddMenuItems(PopupSearch, {AcLocate, AcLocateNext, ACLocatePrevious});
    // PopupSelect is given no picture list; all three of its actions were added with index -1.
    PopupSelect = Create<TPopupMenu>(this, QStringLiteral("PopupSelect"));
    AddMenuItems(PopupSelect, {AcSelectAll, AcSelectNone, AcInvertSelection});

    // The header row is 22 high; its buttons sit at top 1 with height 20, leaving a pixel clear
    // above and below.
    PanelGlava = Place<TPanel>(this, this, QStringLiteral("PanelGlava"), 0, 0, 888, 22);
    PanelGlava->SetAlign(alTop);
    // A split button: its drop-down part opens the menu set just below, while a click on the
    // button itself goes to its own OnClick handler.
    BFile = Place<TButton>(this, PanelGlava, QStringLiteral("BFile"), 0, 1, 87, 20);
    BFile->SetAlign(alLeft);
    BFile->SetCaption(QStringLiteral("File"));
    BFile->SetStyle(bsSplitButton);
    BFile->SetDropDownMenu(PopupFile);
    BFile->OnClick = Bind(this, &TFrmResult::BFileClick);
    BSearch = Place<TButton>(this, PanelGlava, QStringLiteral("BSearch"), 87, 1, 87, 20);
    BSearch->SetAlign(alLeft);
    BSearch->SetCaption(QStringLiteral("Search"));
    BSearch->SetStyle(bsSplitButton);
    BSearch->SetDropDownMenu(PopupSearch);
    BSearch->OnClick = Bind(this, &TFrmResult::BSearchClick);
    // Left 801 plus width 87 is 888, the header's right edge; alRight keeps it at that edge when
    // the window is resized.
    BSelect = Place<TButton>(this, PanelGlava, QStringLiteral("BSelect"), 801, 1, 87, 20);
    BSelect->SetAlign(alRight);
    BSelect->SetCaption(QStringLiteral("Select"));
    BSelect->SetStyle(bsSplitButton);
    BSelect->SetDropDownMenu(PopupSelect);
    BSelect->OnClick = Bind(this, &TFrmResult::BSelectClick);

    // Top 22 starts under the header and height 497 = 519 - 22 fills the rest of the client area;
    // alClient then keeps it filling whatever the header leaves.
    TreeListViewResult = Place<TTreeListView>(this, this, QStringLiteral("TreeListViewResult"), 0, 22, 888, 497);
    TTreeListView* view = TreeListViewResult;
    view->SetAlign(alClient);
    // Multi-select, tooltips, striped rows and sorting, the same options the main window's file
    // list is given.
    view->SetOptions({tlvoMultiSelect, tlvoToolTips, tlvoStriped, tlvoSorted});
    view->SetRowHeight(18);
    view->SetImages(ImageList);
    view->SetHorizontalLineMode(lmNone);
    view->SetHorizontalLineColor(clWindowFrame);
    view->SetVerticalLineMode(lmDot);
    view->SetVerticalLineColor(clWindowFrame);
    view->SetRootLineMode(lmDot);
    view->SetRootLineColor(clWindowFrame);
    view->SetColorSearchMark(clAqua);
    view->SetColorSearchMarkField(16744320);
    view->SetExpandMode(emExpandByClick);
    // The hot-track font gets its own name, height, colour and style; the selected fonts change
    // only colour, plus style for the selected hot-track one.
    view->HotTrackFont()->SetName(QStringLiteral("Tahoma"));
    view->HotTrackFont()->SetHeight(-11);
    view->HotTrackFont()->SetColor(clBlue);
    view->HotTrackFont()->SetStyle({fsUnderline});
    view->SelectedFont()->SetColor(clHighlightText);
    view->SelectedHotTrackFont()->SetColor(clHighlightText);
    view->SelectedHotTrackFont()->SetStyle({fsBold, fsUnderline});
    view->SetStripedOddColor(clWindow);
    view->SetStripedEvenColor(14745599);
    view->SetSelectBackColor(clHighlight);
    view->SetButtonColor(clWindow);
    view->SetBackGroundColor(clWindow);
    view->SetScrollbars(ssBoth);
    view->SetHeaderVisible(true);
    view->SetPopupMenu(PopupMenu1);
    // The list calls back into the form to compare and sort items, on vertical scrolling, on
    // double clicks and on key presses, the last being where Delete is handled.
    view->OnCompareItems = Bind(this, &TFrmResult::TreeListViewResultCompareItems);
    view->OnSortKey = Bind(this, &TFrmResult::TreeListViewResultSortKey);
    view->OnVScrollBarChange = Bind(this, &TFrmResult::TreeListViewResultVScrollBarChange);
    view->OnKeyDown = Bind(this, &TFrmResult::TreeListViewResultKeyDown);
    view->OnDblClick = Bind(this, &TFrmResult::TreeListViewResultDblClick);

    // Not aligned: it keeps its place when the window is resized.
    PanelProperties = Place<TPanel>(this, this, QStringLiteral("PanelProperties"), 334, 166, 233, 90);
    // Starts hidden; its Stop button is bound to this form's own BStopPropertiesClick, apart from
    // the main window's panel of the same name.
    PanelProperties->SetVisible(false);
    // Inside the 233-wide panel both are centred: the label at (233 - 117) / 2 = 58, the Stop
    // button at (233 - 75) / 2 = 79.
    LWorking = Place<TLabel>(this, PanelProperties, QStringLiteral("LWorking"), 58, 11, 117, 19);
    LWorking->SetCaption(QStringLiteral("...WORKING..."));
    SetFontOf(LWorking, QStringLiteral("Tahoma"), -16, {fsBold}, clRed);
    BStopProperties = Place<TButton>(this, PanelProperties, QStringLiteral("BStopProperties"), 79, 49, 75, 25);
    BStopProperties->SetCaption(QStringLiteral("Stop"));
    BStopProperties->OnClick = Bind(this, &TFrmResult::BStopPropertiesClick);
}
