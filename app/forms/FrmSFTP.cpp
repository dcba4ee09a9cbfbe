// The main window's form description.

#include "app/USFTP.h"
#include "app/resources/ImageList1Pictures.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TProgressBar.h"
#include "platform/wcl/TTreeView.h"
#include "treelist/TreeListView.h"

namespace {

// A header button, aligned to one side of the header row; all but About
// are split buttons whose drop-down part opens their menu.
TButton* HeaderButton(TFrmSFTP* Form, TPanel* Row, const QString& Name, const QString& Caption, TAlign Align,
                      TPopupMenu* Menu)
{
    // Every header button is made at left 0, top 1, 87 by 20; where it ends up along the row comes
    // from the Align set next, so the same left serves all of them.
    auto* button = Place<TButton>(Form, Row, Name, 0, 1, 87, 20);
    button->SetAlign(Align);
    button->SetCaption(Caption);
    if (Menu) {
        button->SetStyle(bsSplitButton);
        button->SetDropDownMenu(Menu);
    }
    return button;
}

TLabel* PanelLabel(TFrmSFTP* Form, TPanel* Panel, const QString& Name, int32_t Top)
{
    // Each progress line sits at left 12 and is 396 wide, leaving 12 on each side of the 420-wide
    // panel (12 + 396 + 12 = 420); with AutoSize off that width holds whatever the caption.
    auto* label = Place<TLabel>(Form, Panel, Name, 12, Top, 396, 13);
    label->SetAutoSize(false);
    return label;
}

} // namespace

void TFrmSFTP::CreateComponents()
{
    // Components are made in the order they are used: picture lists before the actions and menus
    // that show them, actions before the menus that list them, menus before the buttons and list
    // that open them.
    NameForm(this, QStringLiteral("FrmSFTP"));
    SetClientWidth(1214);
    SetClientHeight(671);
    // The minimum is 16 more than the client width and 39 more than the client height (1230 -
    // 1214, 710 - 671), the same margins the result window's constraints keep.
    Constraints()->SetMinWidth(1230);
    Constraints()->SetMinHeight(710);
    SetPosition(poDesktopCenter);
    SetFontOf(this, QStringLiteral("Tahoma"), -11);
    OnCreate = Bind(this, &TFrmSFTP::FormCreate);
    OnShow = Bind(this, &TFrmSFTP::FormShow);
    OnClose = Bind(this, &TFrmSFTP::FormClose);
    OnDestroy = Bind(this, &TFrmSFTP::FormDestroy);

    // ImageList1 holds the pictures that the actions, all six menus and the folder tree index
    // into; ImageListLocal, created empty here with 20 by 20 pictures, is given only to the file
    // list.
    ImageList1 = Create<TImageList>(this, QStringLiteral("ImageList1"));
    LoadImageList1Pictures(ImageList1);
    ImageListLocal = Create<TImageList>(this, QStringLiteral("ImageListLocal"));
    ImageListLocal->SetWidth(20);
    ImageListLocal->SetHeight(20);

    ActionList1 = Create<TActionList>(this, QStringLiteral("ActionList1"));
    ActionList1->SetImages(ImageList1);
    // Arguments run name, caption, shortcut, index into ImageList1, handler; -1 is passed for
    // Exit, the three select actions and Locate Next and Previous.
    AcMakeDir = AddAction(ActionList1, QStringLiteral("AcMakeDir"), QStringLiteral("Make Dir"),
                          TextToShortCut(QStringLiteral("F7")), 6, Bind(this, &TFrmSFTP::AcMakeDirExecute));
    AcRename = AddAction(ActionList1, QStringLiteral("AcRename"), QStringLiteral("Rename"),
                         TextToShortCut(QStringLiteral("F2")), 7, Bind(this, &TFrmSFTP::AcRenameExecute));
    // The command-key bit makes a value no key produces: the list's key
    // handler deletes, the menus still show "Del".
    AcDelete = AddAction(ActionList1, QStringLiteral("AcDelete"), QStringLiteral("Delete"), scCommand | 0x2E, 8,
                         Bind(this, &TFrmSFTP::AcDeleteExecute));
    AcViewFile = AddAction(ActionList1, QStringLiteral("AcViewFile"), QStringLiteral("View file"),
                           TextToShortCut(QStringLiteral("F10")), 9, Bind(this, &TFrmSFTP::AcViewFileExecute));
    AcExit = AddAction(ActionList1, QStringLiteral("AcExit"), QStringLiteral("Exit"),
                       TextToShortCut(QStringLiteral("F12")), -1, Bind(this, &TFrmSFTP::AcExitExecute));
    // Six actions get scNone instead of a key: Properties, Select none, Invert Selection,
    // Show/Hide Log and the two bookmark actions.
    AcProperties = AddAction(ActionList1, QStringLiteral("AcProperties"), QStringLiteral("Properties"), scNone, 11,
                             Bind(this, &TFrmSFTP::AcPropertiesExecute));
    AcLocate = AddAction(ActionList1, QStringLiteral("AcLocate"), QStringLiteral("Locate"),
                         TextToShortCut(QStringLiteral("Ctrl+F")), 12, Bind(this, &TFrmSFTP::AcLocateExecute));
    AcSearch = AddAction(ActionList1, QStringLiteral("AcSearch"), QStringLiteral("Search"),
                         TextToShortCut(QStringLiteral("Ctrl+S")), 10, Bind(this, &TFrmSFTP::AcSearchExecute));
    AcSelectAll = AddAction(ActionList1, QStringLiteral("AcSelectAll"), QStringLiteral("Select all"),
                            TextToShortCut(QStringLiteral("Ctrl+A")), -1, Bind(this, &TFrmSFTP::AcSelectAllExecute));
    AcSelectNone = AddAction(ActionList1, QStringLiteral("AcSelectNone"), QStringLiteral("Select none"), scNone, -1,
                             Bind(this, &TFrmSFTP::AcSelectNoneExecute));
    AcInvertSelection = AddAction(ActionList1, QStringLiteral("AcInvertSelection"), QStringLiteral("Invert Selection"),
                                  scNone, -1, Bind(this, &TFrmSFTP::AcInvertSelectionExecute));
    AcCopy = AddAction(ActionList1, QStringLiteral("AcCopy"), QStringLiteral("Copy"),
                       TextToShortCut(QStringLiteral("Ctrl+C")), 16, Bind(this, &TFrmSFTP::AcCopyExecute));
    AcPaste = AddAction(ActionList1, QStringLiteral("AcPaste"), QStringLiteral("Paste"),
                        TextToShortCut(QStringLiteral("Ctrl+V")), 17, Bind(this, &TFrmSFTP::AcPasteExecute));
    AcCut = AddAction(ActionList1, QStringLiteral("AcCut"), QStringLiteral("Cut"),
                      TextToShortCut(QStringLiteral("Ctrl+X")), 15, Bind(this, &TFrmSFTP::AcCutExecute));
    AcShowHideLog = AddAction(ActionList1, QStringLiteral("AcShowHideLog"), QStringLiteral("Show/Hide Log"), scNone,
                              18, Bind(this, &TFrmSFTP::AcShowHideLogExecute));
    AcRefresh = AddAction(ActionList1, QStringLiteral("AcRefresh"), QStringLiteral("Refresh"),
                          TextToShortCut(QStringLiteral("F5")), 14, Bind(this, &TFrmSFTP::AcRefreshExecute));
    // Refresh is the only action given a hint here.
    AcRefresh->SetHint(QStringLiteral("Refresh"));
    ActionOpenFile = AddAction(ActionList1, QStringLiteral("ActionOpenFile"), QStringLiteral("Open File/Folder"),
                               TextToShortCut(QStringLiteral("F4")), 25, Bind(this, &TFrmSFTP::ActionOpenFileExecute));
    AcAddBookmark = AddAction(ActionList1, QStringLiteral("AcAddBookmark"), QStringLiteral("Add bookmark"), scNone, 22,
                              Bind(this, &TFrmSFTP::AcAddBookmarkExecute));
    AcBookmarks = AddAction(ActionList1, QStringLiteral("AcBookmarks"), QStringLiteral("Bookmarks"), scNone, 23,
                            Bind(this, &TFrmSFTP::AcBookmarksExecute));
    AcLocateNext = AddAction(ActionList1, QStringLiteral("AcLocateNext"), QStringLiteral("Locate Next"),
                             TextToShortCut(QStringLiteral("F3")), -1, Bind(this, &TFrmSFTP::AcLocateNextExecute));
    ACLocatePrevious = AddAction(ActionList1, QStringLiteral("ACLocatePrevious"), QStringLiteral("Locate Previous"),
                                 TextToShortCut(QStringLiteral("Ctrl+F3")), -1,
                                 Bind(this, &TFrmSFTP::ACLocatePreviousExecute));

    PopupFunction = Create<TPopupMenu>(this, QStringLiteral("PopupFunction"));
    PopupFunction->SetImages(ImageList1);
    PopupFunction->OnPopup = Bind(this, &TFrmSFTP::PopupFunctionPopup);
    // The file list's right-click menu gathers every action of the File, Edit and Search menus, 8
    // + 3 + 4 = 15, and leaves out the select and bookmark actions; AcExit is in no menu at all.
    AddMenuItems(PopupFunction, {AcMakeDir, AcRename, AcDelete, AcViewFile, ActionOpenFile, AcLocate, AcLocateNext,
                                 ACLocatePrevious, AcSearch, AcCut, AcCopy, AcPaste, AcShowHideLog, AcRefresh,
                                 AcProperties});
    PopupFile = Create<TPopupMenu>(this, QStringLiteral("PopupFile"));
    PopupFile->SetImages(ImageList1);
    PopupFile->OnPopup = Bind(this, &TFrmSFTP::PopupFilePopup);
    AddMenuItems(PopupFile,
                 {AcMakeDir, AcRename, AcDelete, AcViewFile, ActionOpenFile, AcShowHideLog, AcRefresh, AcProperties});
    PopupEdit = Create<TPopupMenu>(this, QStringLiteral("PopupEdit"));
    PopupEdit->SetImages(ImageList1);
    PopupEdit->OnPopup = Bind(this, &TFrmSFTP::PopupEditPopup);
    AddMenuItems(PopupEdit, {AcCut, AcCopy, AcPaste});
    // PopupFunction, PopupFile and PopupEdit have OnPopup handlers; PopupSearch, PopupSelect and
    // PopupBookmark get none.
    PopupSearch = Create<TPopupMenu>(this, QStringLiteral("PopupSearch"));
    PopupSearch->SetImages(ImageList1);
    AddMenuItems(PopupSearch, {AcLocate, AcLocateNext, ACLocatePrevious, AcSearch});
    PopupSelect = Create<TPopupMenu>(this, QStringLiteral("PopupSelect"));
    PopupSelect->SetImages(ImageList1);
    AddMenuItems(PopupSelect, {AcSelectAll, AcSelectNone, AcInvertSelection});
    PopupBookmark = Create<TPopupMenu>(this, QStringLiteral("PopupBookmark"));
    PopupBookmark->SetImages(ImageList1);
    AddMenuItems(PopupBookmark, {AcAddBookmark, AcBookmarks});

    // The header row is 22 high, so the buttons' 20-high size at top 1 fits inside it with a pixel
    // to spare above and below.
    PanelGlava = Place<TPanel>(this, this, QStringLiteral("PanelGlava"), 0, 0, 1214, 22);
    PanelGlava->SetAlign(alTop);
    BFile = HeaderButton(this, PanelGlava, QStringLiteral("BFile"), QStringLiteral("File"), alLeft, PopupFile);
    BFile->OnClick = Bind(this, &TFrmSFTP::BFileClick);
    BEdit = HeaderButton(this, PanelGlava, QStringLiteral("BEdit"), QStringLiteral("Edit"), alLeft, PopupEdit);
    BEdit->OnClick = Bind(this, &TFrmSFTP::BEditClick);
    BSearch = HeaderButton(this, PanelGlava, QStringLiteral("BSearch"), QStringLiteral("Search"), alLeft, PopupSearch);
    BSearch->OnClick = Bind(this, &TFrmSFTP::BSearchClick);
    // Right-aligned controls are laid out from the right edge inwards.
    BAbout = HeaderButton(this, PanelGlava, QStringLiteral("BAbout"), QStringLiteral("About"), alRight, nullptr);
    BAbout->OnClick = Bind(this, &TFrmSFTP::BAboutClick);
    BSelect = HeaderButton(this, PanelGlava, QStringLiteral("BSelect"), QStringLiteral("Select"), alRight, PopupSelect);
    BSelect->OnClick = Bind(this, &TFrmSFTP::BSelectClick);
    BBookmark =
        HeaderButton(this, PanelGlava, QStringLiteral("BBookmark"), QStringLiteral("Bookmark"), alRight, PopupBookmark);
    BBookmark->OnClick = Bind(this, &TFrmSFTP::BBookmarkClick);

    // PLocal starts at 22, under the header, with height 671 - 22 = 649; unlike its children it is
    // given no Align or anchors here.
    PLocal = Place<TPanel>(this, this, QStringLiteral("PLocal"), 0, 22, 1214, 649);
    PLocal->SetBevelOuter(bvNone);
    // A read-only, borderless edit that fills the top 22 pixels of PLocal as the folder line; it
    // starts out holding ".".
    lbLocalDir = Place<TEdit>(this, PLocal, QStringLiteral("lbLocalDir"), 0, 0, 1214, 22);
    lbLocalDir->SetAlign(alTop);
    lbLocalDir->SetAutoSize(false);
    lbLocalDir->SetReadOnly(true);
    lbLocalDir->SetBorderStyle(bsNone);
    lbLocalDir->SetColor(RGB(175, 171, 254));
    SetFontOf(lbLocalDir, QStringLiteral("MS Sans Serif"), -13, {fsBold});
    lbLocalDir->SetText(QStringLiteral("."));

    // Top 22 puts the tree row under the folder line (0 + 22), and the file list's top 45 then
    // follows as 22 + 23.
    PLocalTree = Place<TPanel>(this, PLocal, QStringLiteral("PLocalTree"), 0, 22, 1214, 23);
    PLocalTree->SetAlign(alTop);
    PLocalTree->SetBevelOuter(bvNone);
    // With ParentBackground off, the panel paints its own white colour instead of its parent's
    // background.
    PLocalTree->SetParentBackground(false);
    PLocalTree->SetColor(clWhite);
    PLocalTree->OnExit = Bind(this, &TFrmSFTP::PLocalTreeExit);
    // Tree width 1190 plus the 24-wide button at left 1190 fill the 1214-wide row; all four
    // anchors stretch the tree with the row, while the button's top and right anchors keep it at
    // the right edge.
    TVLocalTree = Place<TTreeView>(this, PLocalTree, QStringLiteral("TVLocalTree"), 0, 0, 1190, 23);
    TVLocalTree->SetAnchors({akLeft, akTop, akRight, akBottom});
    TVLocalTree->SetImages(ImageList1);
    TVLocalTree->SetIndent(19);
    TVLocalTree->OnDblClick = Bind(this, &TFrmSFTP::TVLocalTreeDblClick);
    TVLocalTree->OnExpanding = Bind(this, &TFrmSFTP::TVLocalTreeExpanding);
    TVLocalTree->OnCollapsing = Bind(this, &TFrmSFTP::TVLocalTreeCollapsing);
    BLocalTree = Place<TButton>(this, PLocalTree, QStringLiteral("BLocalTree"), 1190, 0, 24, 23);
    BLocalTree->SetAnchors({akTop, akRight});
    BLocalTree->SetCaption(QStringLiteral("\u2228"));
    BLocalTree->OnClick = Bind(this, &TFrmSFTP::BLocalTreeClick);

    // The place 0, 45, 1214 by 604 fills what PLocal leaves under the two rows (649 - 45 = 604)
    // before alClient takes over the sizing.
    FileViewLocalNew = Place<TTreeListView>(this, PLocal, QStringLiteral("FileViewLocalNew"), 0, 45, 1214, 604);
    FileViewLocalNew->SetAlign(alClient);
    FileViewLocalNew->SetOptions({tlvoMultiSelect, tlvoToolTips, tlvoStriped, tlvoSorted});
    FileViewLocalNew->SetRowHeight(18);
    FileViewLocalNew->SetImages(ImageListLocal);
    FileViewLocalNew->SetHorizontalLineMode(lmNone);
    FileViewLocalNew->SetHorizontalLineColor(clWindowFrame);
    FileViewLocalNew->SetVerticalLineMode(lmDot);
    FileViewLocalNew->SetVerticalLineColor(clWindowFrame);
    FileViewLocalNew->SetRootLineMode(lmDot);
    FileViewLocalNew->SetRootLineColor(clWindowFrame);
    FileViewLocalNew->SetColorSearchMark(clAqua);
    FileViewLocalNew->SetColorSearchMarkField(RGB(128, 127, 255));
    FileViewLocalNew->SetExpandMode(emExpandByClick);
    TFont* hotTrack = FileViewLocalNew->HotTrackFont();
    hotTrack->SetName(QStringLiteral("Tahoma"));
    hotTrack->SetColor(clBlue);
    hotTrack->SetStyle({fsUnderline});
    FileViewLocalNew->SelectedFont()->SetColor(clHighlightText);
    FileViewLocalNew->SelectedHotTrackFont()->SetStyle({fsBold, fsUnderline});
    FileViewLocalNew->SetStripedOddColor(clWindow);
    FileViewLocalNew->SetStripedEvenColor(RGB(255, 255, 224));
    FileViewLocalNew->SetSelectBackColor(clHighlight);
    FileViewLocalNew->SetButtonColor(clWindow);
    FileViewLocalNew->SetBackGroundColor(clWindow);
    FileViewLocalNew->SetScrollbars(ssBoth);
    FileViewLocalNew->SetHeaderVisible(true);
    // A single column, 1000 wide, is the only one added here.
    FileViewLocalNew->Columns()->Add()->SetWidth(1000);
    // Constraints keep the list at least 657 wide and 600 high, whatever room PLocal gives it.
    FileViewLocalNew->Constraints()->SetMinWidth(657);
    FileViewLocalNew->Constraints()->SetMinHeight(600);
    // Right-clicks on the list open PopupFunction, the menu that holds the File, Edit and Search
    // actions together.
    FileViewLocalNew->SetPopupMenu(PopupFunction);
    FileViewLocalNew->OnCompareItems = Bind(this, &TFrmSFTP::FileViewLocalNewCompareItems);
    FileViewLocalNew->OnVScrollBarChange = Bind(this, &TFrmSFTP::FileViewLocalNewVScrollBarChange);
    FileViewLocalNew->OnEnter = Bind(this, &TFrmSFTP::FileViewLocalNewEnter);
    FileViewLocalNew->OnClick = Bind(this, &TFrmSFTP::FileViewLocalNewClick);
    FileViewLocalNew->OnDblClick = Bind(this, &TFrmSFTP::FileViewLocalNewDblClick);
    FileViewLocalNew->OnKeyDown = Bind(this, &TFrmSFTP::FileViewLocalNewKeyDown);

    // The progress panel of Paste, over the file list.
    PanelProgress = Place<TPanel>(this, this, QStringLiteral("PanelProgress"), 397, 200, 420, 196);
    // Starts hidden; left 397 centres the 420-wide panel across the 1214-wide client area, since
    // (1214 - 420) / 2 = 397.
    PanelProgress->SetVisible(false);
    // The rows are 16 apart from top 10: file count, Label2, the Copy From caption, the local
    // file, Label4, the Copy To caption and the remote file at 106.
    LFileCount = PanelLabel(this, PanelProgress, QStringLiteral("LFileCount"), 10);
    // Label2 and Label4 are kept in no member and are given no caption here.
    PanelLabel(this, PanelProgress, QStringLiteral("Label2"), 26);
    Label3 = PanelLabel(this, PanelProgress, QStringLiteral("Label3"), 42);
    Label3->SetCaption(QStringLiteral("Copy From:"));
    LLocalFile = PanelLabel(this, PanelProgress, QStringLiteral("LLocalFile"), 58);
    PanelLabel(this, PanelProgress, QStringLiteral("Label4"), 74);
    Label1 = PanelLabel(this, PanelProgress, QStringLiteral("Label1"), 90);
    Label1->SetCaption(QStringLiteral("Copy To:"));
    LRemoteFile = PanelLabel(this, PanelProgress, QStringLiteral("LRemoteFile"), 106);
    // The bar lines up with the labels above it: left 12 and width 396.
    ProgressCopy = Place<TProgressBar>(this, PanelProgress, QStringLiteral("ProgressCopy"), 12, 126, 396, 17);
    // Left 172 centres the 75-wide button in the 420-wide panel: (420 - 75) / 2 = 172.5, rounded
    // down.
    BStop = Place<TButton>(this, PanelProgress, QStringLiteral("BStop"), 172, 157, 75, 25);
    BStop->SetCaption(QStringLiteral("Stop"));
    BStop->OnClick = Bind(this, &TFrmSFTP::BStopClick);

    // The "...WORKING..." panel of Delete, Properties and Search.
    PanelProperties = Place<TPanel>(this, this, QStringLiteral("PanelProperties"), 489, 238, 233, 90);
    // Starts hidden; BeginPropertiesDialog clears the stop flag and shows it, and
    // BStopPropertiesClick hides it again.
    PanelProperties->SetVisible(false);
    // The label sits at left 58; the 75-wide Stop button below it, at 79, is centred in the
    // 233-wide panel since (233 - 75) / 2 = 79.
    LWorking = Place<TLabel>(this, PanelProperties, QStringLiteral("LWorking"), 58, 11, 120, 19);
    SetFontOf(LWorking, QStringLiteral("Tahoma"), -16, {fsBold}, clRed);
    LWorking->SetCaption(QStringLiteral("...WORKING..."));
    BStopProperties = Place<TButton>(this, PanelProperties, QStringLiteral("BStopProperties"), 79, 49, 75, 25);
    BStopProperties->SetCaption(QStringLiteral("Stop"));
    // Clicking Stop sets StopOperation, hides this panel and gives focus back to FileViewLocalNew
    // when the list can take it.
    BStopProperties->OnClick = Bind(this, &TFrmSFTP::BStopPropertiesClick);

    // Bound last: the resize handler serves the file list made above.
    OnResize = Bind(this, &TFrmSFTP::FormResize);
}
