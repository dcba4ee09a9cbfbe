#pragma once
// The main window: header buttons, the local pane (folder edit line, path
// tree, file list), the action list with every command, the popup menus,
// the shared image list and the two panels shown during long operations.
// Its commands live in one source file per concern (USFTP*.cpp); the
// components are created by its form description (forms/FrmSFTP.cpp).

#include "platform/rtl/FileIdentity.h"
#include "platform/rtl/TAtomicBool.h"
#include "platform/rtl/TDateTime.h"
#include "platform/wcl/TForm.h"
#include "platform/wcl/TPaintThrottle.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TAction;
class TActionList;
class TButton;
class TEdit;
class TFolderHandle;
class TFrmResult;
class TImageList;
class TLabel;
class TMemo;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TThread;
class TTreeListItem;
struct TTreeListSortKey;
class TTreeListView;
class TTreeNode;
class TTreeView;

// One entry of the copy list: full source path, kind code, name.
using TCopyListEntry = std::array<QString, 3>;

class TFrmSFTP : public TForm {
public:
    explicit TFrmSFTP(TComponent* AOwner);
    ~TFrmSFTP() override;

    QString ClassName() const override { return QStringLiteral("TFrmSFTP"); }

    // Components, as the form description names them.
    TPanel* PanelGlava = nullptr;
    TButton* BFile = nullptr;
    TButton* BEdit = nullptr;
    TButton* BSearch = nullptr;
    TButton* BBookmark = nullptr;
    TButton* BSelect = nullptr;
    TButton* BAbout = nullptr;
    TPanel* PLocal = nullptr;
    TEdit* lbLocalDir = nullptr;
    TPanel* PLocalTree = nullptr;
    TTreeView* TVLocalTree = nullptr;
    TButton* BLocalTree = nullptr;
    TTreeListView* FileViewLocalNew = nullptr;
    TPanel* PanelProgress = nullptr;
    TLabel* LFileCount = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* LLocalFile = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LRemoteFile = nullptr;
    TProgressBar* ProgressCopy = nullptr;
    TButton* BStop = nullptr;
    TPanel* PanelProperties = nullptr;
    TLabel* LWorking = nullptr;
    TButton* BStopProperties = nullptr;
    TImageList* ImageList1 = nullptr;
    TImageList* ImageListLocal = nullptr;
    TActionList* ActionList1 = nullptr;
    TAction* AcMakeDir = nullptr;
    TAction* AcRename = nullptr;
    TAction* AcDelete = nullptr;
    TAction* AcViewFile = nullptr;
    TAction* AcExit = nullptr;
    TAction* AcProperties = nullptr;
    TAction* AcLocate = nullptr;
    TAction* AcSearch = nullptr;
    TAction* AcSelectAll = nullptr;
    TAction* AcSelectNone = nullptr;
    TAction* AcInvertSelection = nullptr;
    TAction* AcCopy = nullptr;
    TAction* AcPaste = nullptr;
    TAction* AcCut = nullptr;
    TAction* AcShowHideLog = nullptr;
    TAction* AcRefresh = nullptr;
    TAction* ActionOpenFile = nullptr;
    TAction* AcAddBookmark = nullptr;
    TAction* AcBookmarks = nullptr;
    TAction* AcLocateNext = nullptr;
    TAction* ACLocatePrevious = nullptr;
    TPopupMenu* PopupFunction = nullptr;
    TPopupMenu* PopupFile = nullptr;
    TPopupMenu* PopupEdit = nullptr;
    TPopupMenu* PopupSearch = nullptr;
    TPopupMenu* PopupSelect = nullptr;
    TPopupMenu* PopupBookmark = nullptr;

    // Fields.
    int32_t FocusedView = 0;
    int64_t DirCount = 0;
    int64_t FileCount = 0;
    int64_t FileSize = 0;
    QString strSearch;
    bool IsSubDir = false;
    bool IsExplorer = false;
    std::vector<TCopyListEntry> FilesForCopy;
    TThread* FActivityDialogThread = nullptr;
    TDateTime CreationTime = 0;
    TDateTime LastAccessTime = 0;
    TDateTime LastWriteTime = 0;
    bool IsCut = false;
    int32_t MaxImageCount = 0;

    // Start-up, show, close, resize, header buttons, menus (USFTP.cpp).
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void BFileClick(TObject* Sender);
    void BEditClick(TObject* Sender);
    void BSearchClick(TObject* Sender);
    void BSelectClick(TObject* Sender);
    void BBookmarkClick(TObject* Sender);
    void BAboutClick(TObject* Sender);
    void AcExitExecute(TObject* Sender);
    void PopupState();
    void PopupFunctionPopup(TObject* Sender);
    void PopupFilePopup(TObject* Sender);
    void PopupEditPopup(TObject* Sender);
    int32_t ScaleByScreenDpi(int32_t Size) const;

    // Folder listing and the file list's events (USFTPListing.cpp).
    bool OpenLocalDir(QString Path, const QString& SelectedName);
    // True while a listing adds rows: it lets window messages through, and
    // the commands that act on chosen rows then leave the half-built list
    // alone.
    bool ListBeingFilled() const { return FListBeingFilled; }
    QString GetLocalRootDir() const;
    QString FormatFileSize(int64_t Size) const;
    void FileViewLocalNewCompareItems(TObject* sender, TTreeListItem* item1, TTreeListItem* item2, int32_t& result);
    // A key that follows FileViewLocalNewCompareItems, for a list that
    // places many rows among many.
    void FileViewLocalNewSortKey(TObject* sender, TTreeListItem* item, TTreeListSortKey& key);
    void FileViewLocalNewClick(TObject* Sender);
    void FileViewLocalNewEnter(TObject* Sender);
    void FileViewLocalNewDblClick(TObject* Sender);
    void FileViewLocalNewKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FileViewLocalNewVScrollBarChange(TObject* Sender);

    // Path tree (USFTPPathTree.cpp).
    void OpenLocalDrives(const QString& Path);
    void TVLocalTreeDblClick(TObject* Sender);
    void TVLocalTreeExpanding(TObject* Sender, TTreeNode* Node, bool& AllowExpansion);
    void TVLocalTreeCollapsing(TObject* Sender, TTreeNode* Node, bool& AllowCollapse);
    void BLocalTreeClick(TObject* Sender);
    void PLocalTreeExit(TObject* Sender);
    QString GetEnvVariable(const QString& Name) const;

    // Shell icons and type names of the visible rows (USFTPIcons.cpp).
    void LoadFileIcon(TTreeListView* FileListView, TImageList* ImageList, const QString& Path);

    // Selection checks, Locate and the selection commands (USFTPSelection.cpp).
    TTreeListItem* GetSelectedItem(TTreeListView* ListView) const;
    int32_t GetSelNodeCount(TTreeListView* ListView) const;
    bool CheckNode(TTreeListItem*& Node, TTreeListView* FileView, int32_t WhatCheck);
    void ClearSelection(int32_t WhatNode);
    bool LocateFile(int32_t WhatNode, const QString& SearchFile);
    void LocateStrFile(TTreeListView* FileView, bool FirstLocate, bool Backward);
    void AcLocateExecute(TObject* Sender);
    void AcLocateNextExecute(TObject* Sender);
    void ACLocatePreviousExecute(TObject* Sender);
    void AcSelectAllExecute(TObject* Sender);
    void AcSelectNoneExecute(TObject* Sender);
    void AcInvertSelectionExecute(TObject* Sender);

    // The "...WORKING..." panel (USFTPWorking.cpp).
    void BeginPropertiesDialog();
    void BStopPropertiesClick(TObject* Sender);
    // After Stop the keyboard is back in the file list, where the stopped
    // command was started.
    void FocusFileListAfterStop();

    // Delete (USFTPDelete.cpp).
    void AcDeleteExecute(TObject* Sender);
    // Removes what the folder holds, not the folder; a link is not entered.
    void DelLocalDirectory(const QString& DirPath);
    // Removes the entry Name of the open folder Parent as Delete does by the
    // row's kind: a file (0; a read-only one stays), or a folder (1) emptied
    // through folder handles, depth first, and removed; a link goes alone,
    // never entered; anything else that took a folder's name stays.
    // False when Parent is not open, so nothing was tried.
    bool RemoveLocalEntry(const TFolderHandle& Parent, const QString& Name, int32_t Kind);

    // Make Dir, Rename, Refresh, Open File/Folder (USFTPFileCommands.cpp).
    void AcMakeDirExecute(TObject* Sender);
    void AcRenameExecute(TObject* Sender);
    void AcRefreshExecute(TObject* Sender);
    void ActionOpenFileExecute(TObject* Sender);

    // View file and the log window (USFTPView.cpp).
    void AcViewFileExecute(TObject* Sender);
    void AcViewFileExecuteNew(int32_t WhatNode);
    void AcShowHideLogExecute(TObject* Sender);

    // Copy and Cut (USFTPCopyList.cpp).
    bool MyCopy();
    void AcCopyExecute(TObject* Sender);
    void AcCutExecute(TObject* Sender);

    // Paste (USFTPPaste.cpp).
    void AcPasteExecute(TObject* Sender);
    void BeginCopyDialog(int32_t FilesCount, int32_t FileNumber, const QString& LocalFile);
    void BStopClick(TObject* Sender);
    void PasteWorker();

private:
    // Paste keeps one worker at a time; when the window goes, a running
    // worker is stopped and waited for before the components go.
    void PasteFinalStep(const QString& SelectName);
    void EndPasteWorker();
    struct TPasteWorkerEnd {
        TFrmSFTP* Form;
        ~TPasteWorkerEnd() { Form->EndPasteWorker(); }
    };
    bool FPasteStarting = false;
    TAtomicBool FPasteClosing{false};
    // While a Paste runs the window repaints once a frame, not once for
    // each entry's captions.
    std::unique_ptr<TPaintThrottle> FPastePaints;
    TPasteWorkerEnd FPasteWorkerEnd{this};

public:

    // Properties (USFTPPropertiesCommand.cpp).
    void AcPropertiesExecute(TObject* Sender);

    // Search (USFTPSearch.cpp).
    void AcSearchExecute(TObject* Sender);

    // Bookmarks (USFTPBookmarks.cpp).
    void AcAddBookmarkExecute(TObject* Sender);
    void AcBookmarksExecute(TObject* Sender);

private:
    void CreateComponents();

    // Counts the listings begun, so that one overtaken by a newer listing
    // stops adding rows.
    uint32_t FListingGeneration = 0;
    bool FListBeingFilled = false;
};

// The main window's single instance.
extern TFrmSFTP* FrmSFTP;

// Module state shared with the result window and the copy routines.
extern QString LastSearchText;   // the last Locate or Search text
extern bool StopOperation;       // set by the Stop buttons of the working panels
extern TAtomicBool CopyRunning;  // set while a Paste copies
extern int32_t OverwriteAnswer;  // the result window's last delete or removal answer

// Texts the show handler assigns, read when messages and columns are built.
extern QString strSelectFileOrFolder;
extern QString strSelectOneFile;
extern QString strNoFilesSelected;
extern QString strAlreadyExists;
extern QString strReplaceIt;
extern QString strNewDirectory;
extern QString strRenameTo;
extern QString strRenameCaption;
extern QString strDeleteQuestion;
extern QString strColName;
extern QString strColType;
extern QString strColSize;
extern QString strColDate;
extern QString strColAttr;
extern QString strColFolderPath;
extern QString strLocate;

// The overwrite question about an existing target.
QString ReplaceQuestion(const QString& Target);

// File and folder copies for Paste (USFTPCopyRoutines.cpp).
// Asked when another program put a file under a target's name during its
// copy, or changed the target the user agreed to replace: True replaces
// what is there now.
using TAskReplace = std::function<bool(const QString& Target)>;
// A copy is put in place only when its source was not changed while it was
// read, and only over what the target's name held when the copy began (or
// Expected, when given: what the user agreed to replace; Size -1 for
// nothing); anything else there is kept unless AskReplace says to replace
// it. A copy put in place tells in Copied what it copied: the source as it
// was opened, with the size read to its end; otherwise Copied's Size stays
// -1.
QString CopyFileWithProgress(const QString& Source, const QString& Target, TProgressBar* Bar, TLabel* FromLabel,
                             TLabel* ToLabel, TFileIdentity* Copied = nullptr, const TFileIdentity* Expected = nullptr,
                             const TAskReplace& AskReplace = {});
// Copies the link Link as a link to NewLink, put in place as a file copy
// is: over Expected (Size -1: nothing) only, and over anything another
// program puts under the name meanwhile only when AskReplace says so; a
// folder there is never replaced. False when the name keeps what it holds.
// Raises EInOutError when the link cannot be copied.
bool PlaceLinkCopy(const QString& Link, const QString& NewLink, const TFileIdentity& Expected,
                   const TAskReplace& AskReplace);
bool ForceLocalDirectories(const QString& Dir);
// Copied, when given, makes the copy a move's: it gathers what the copy
// copied, every file as it was read to its end, and every link, which a
// move copies as a link.
bool CopyLocalDirectory(QString Source, QString Target, const QString& Mask, TMemo* LogMemo, TProgressBar* Bar,
                        bool Ask, TFileIdentities* Copied = nullptr);

// Counting for Properties (USFTPPropertiesCommand.cpp).
int64_t GetLocalFileSize(const QString& FileName);
void CountLocalDirectory(const QString& Path, int64_t& DirCount, int64_t& FileCount, int64_t& Size);

// The result window's Delete in bookmark mode: asks once, then removes the
// selected bookmarks from the table and their rows from the list
// (USFTPBookmarks.cpp).
void RemoveSelectedBookmarks(TFrmResult* Result);

// Name matching and the folder walk of Search (USFTPSearch.cpp).
bool MatchFileMask(const QString& Name, const QString& Pattern);
void SearchLocalDirectory(const QString& Path, const QString& Pattern);
