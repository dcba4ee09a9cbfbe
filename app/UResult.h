#pragma once
// The result window: a modal list of files and folders anywhere on disk,
// each with the folder that holds it, filled by Search (mode 1) or by the
// bookmark list (mode 2). Its commands jump to an entry in the main
// window, view, open or delete it, and locate names in the list; they
// reuse the main window's operations through FrmSFTP. The components are
// created by its form description (forms/FrmResult.cpp).

#include "platform/wcl/TForm.h"

#include <QString>
#include <cstdint>

class TAction;
class TActionList;
class TButton;
class TImageList;
class TLabel;
class TPanel;
class TPopupMenu;
class TTreeListItem;
struct TTreeListSortKey;
class TTreeListView;

class TFrmResult : public TForm {
public:
    explicit TFrmResult(TComponent* AOwner);
    ~TFrmResult() override;

    QString ClassName() const override { return QStringLiteral("TFrmResult"); }

    // Components, as the form description names them.
    TPanel* PanelGlava = nullptr;
    TButton* BFile = nullptr;
    TButton* BSearch = nullptr;
    TButton* BSelect = nullptr;
    TTreeListView* TreeListViewResult = nullptr;
    TPanel* PanelProperties = nullptr;
    TLabel* LWorking = nullptr;
    TButton* BStopProperties = nullptr;
    TImageList* ImageList = nullptr;
    TActionList* ActionList1 = nullptr;
    TAction* Openfolderlocation = nullptr;
    TAction* AcDelete = nullptr;
    TAction* AcViewFile = nullptr;
    TAction* ActionOpenFile = nullptr;
    TAction* AcLocate = nullptr;
    TAction* AcLocateNext = nullptr;
    TAction* ACLocatePrevious = nullptr;
    TAction* AcSelectAll = nullptr;
    TAction* AcSelectNone = nullptr;
    TAction* AcInvertSelection = nullptr;
    TAction* AcExit = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TPopupMenu* PopupFile = nullptr;
    TPopupMenu* PopupSearch = nullptr;
    TPopupMenu* PopupSelect = nullptr;

    // 1 search results, 2 bookmarks; set by the caller before showing.
    int32_t TYPESEARCH = 0;
    // The search pattern, shown in the title in mode 1.
    QString SearchPatern;
    // The folder the search walked (ending in "/"): the rows of mode 1 lie
    // beneath it, and what changes them reaches them only through the
    // folders it walked.
    QString SearchRoot;

    // Appends one row: name, the folder holding it (ending in "/"), kind code.
    void TreeListViewResultAddItem(const QString& FlNam, const QString& FoldPath, int32_t TreeImageIndex);
    // Takes the row at Index out of the list and frees it, so the view
    // keeps no focus on it and no longer counts it as selected.
    void DeleteResultRow(int32_t Index);

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void TreeListViewResultCompareItems(TObject* sender, TTreeListItem* item1, TTreeListItem* item2,
                                        int32_t& result);
    void TreeListViewResultSortKey(TObject* sender, TTreeListItem* item, TTreeListSortKey& key);
    void TreeListViewResultDblClick(TObject* Sender);
    void TreeListViewResultKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void TreeListViewResultVScrollBarChange(TObject* Sender);
    void OpenfolderlocationExecute(TObject* Sender);
    void AcDeleteExecute(TObject* Sender);
    void AcViewFileExecute(TObject* Sender);
    void ActionOpenFileExecute(TObject* Sender);
    void AcLocateExecute(TObject* Sender);
    void AcLocateNextExecute(TObject* Sender);
    void ACLocatePreviousExecute(TObject* Sender);
    void AcSelectAllExecute(TObject* Sender);
    void AcSelectNoneExecute(TObject* Sender);
    void AcInvertSelectionExecute(TObject* Sender);
    void AcExitExecute(TObject* Sender);
    void PopupFilePopup(TObject* Sender);
    void PopupMenu1Popup(TObject* Sender);
    void BFileClick(TObject* Sender);
    void BSearchClick(TObject* Sender);
    void BSelectClick(TObject* Sender);

    // The working panel of the delete batch, on the main window's stop flag.
    void BeginPropertiesDialog();
    void BStopPropertiesClick(TObject* Sender);

private:
    void CreateComponents();
    // Icons and type texts of the rows in view, then the list sorted again.
    void LoadVisibleIcons();
    // Open File shown and enabled only while the main window's pane is 1.
    void OpenFileState();
    // Removes the row's entry as the main window's Delete does, reaching it
    // from SearchRoot through the folders the search walked, none of them a
    // link. False, with nothing removed, when its folder cannot be reached
    // so (a folder on the way is gone or has become a link).
    bool RemoveRowEntry(const TTreeListItem* Row);
};

// The result window's single instance, owned by the main window.
extern TFrmResult* FrmResult;
