// The main window: creation, show, close and resize, the header buttons,
// the menus' state and Exit; and the module state shared with the other
// windows.

#include "app/USFTP.h"
#include "app/PopupAtCursor.h"
#include "app/UResult.h"

#include "app/UDmData.h"
#include "platform/db/TDbDatabase.h"
#include "platform/rtl/TThread.h"
#include "platform/wcl/TAction.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TImageList.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/TScreen.h"
#include "treelist/TreeListView.h"

#include <cmath>

// Holds the main window's life-cycle handlers and the module state shared with the result window
// and the copy routines. FormCreate resets copy and search state and creates the result window,
// owned by this window. FormShow sets every caption and the shared message and column texts, and
// readies the bookmark database when the window is visible in explorer mode. FormClose stops
// running walks and Paste, closes the database and frees the result window. The header buttons
// open their popup menus at the cursor, and PopupState decides which commands those menus offer.
TFrmSFTP* FrmSFTP = nullptr;

QString LastSearchText;
bool StopOperation = false;
TAtomicBool CopyRunning{false};
int32_t OverwriteAnswer = 0;

QString strSelectFileOrFolder;
QString strSelectOneFile;
QString strNoFilesSelected;
QString strAlreadyExists;
QString strReplaceIt;
QString strNewDirectory;
QString strRenameTo;
QString strRenameCaption;
QString strDeleteQuestion;
QString strColName;
QString strColType;
QString strColSize;
QString strColDate;
QString strColAttr;
QString strColFolderPath;
QString strLocate;

TFrmSFTP::TFrmSFTP(TComponent* AOwner) : TForm(AOwner)
{
    CreateComponents();
}

TFrmSFTP::~TFrmSFTP()
{
    BeforeDestruction();
}

void TFrmSFTP::FormCreate(TObject*)
{
    // Records how many images ImageList1 holds when the window is created.
    MaxImageCount = ImageList1->Count();
    IsCut = false;
    FilesForCopy.clear();
    LastSearchText.clear();
    IsSubDir = false;
    // FormClose frees this window early; if it never runs, the result window goes with its owner
    // and its destructor clears FrmResult.
    FrmResult = new TFrmResult(this);
    FrmResult->AfterConstruction();
}

void TFrmSFTP::FormShow(TObject*)
{
    // The first run, from the start-up block, comes before the window is visible.
    if (IsExplorer && Visible() && UsesBookmarkDatabase()) {
        // CreateDataBase leaves the database closed, so it is reopened straight after.
        DMData->CreateDataBase();
        DMData->ReopenDatabase();
    }
    BAbout->SetCaption(QStringLiteral("About"));
    BFile->SetCaption(QStringLiteral("File"));
    BEdit->SetCaption(QStringLiteral("Edit"));
    BSearch->SetCaption(QStringLiteral("Search"));
    AcSelectAll->SetCaption(QStringLiteral("Select all"));
    BSelect->SetCaption(QStringLiteral("Select"));
    AcSelectNone->SetCaption(QStringLiteral("Select none"));
    AcInvertSelection->SetCaption(QStringLiteral("Invert Selection"));
    LWorking->SetCaption(QStringLiteral("...WORKING..."));
    strSelectFileOrFolder = QStringLiteral("Select one file or folder!");
    strSelectOneFile = QStringLiteral("Select one file!");
    strNoFilesSelected = QStringLiteral("No files selected!");
    strAlreadyExists = QStringLiteral(" already exists.");
    strReplaceIt = QStringLiteral("Do you want to replace it?");
    strNewDirectory = QStringLiteral("New directory");
    AcMakeDir->SetCaption(QStringLiteral("Make Dir"));
    AcRename->SetCaption(QStringLiteral("Rename"));
    strRenameTo = QStringLiteral("Rename \"%s\" to");
    strRenameCaption = QStringLiteral("Rename");
    AcDelete->SetCaption(QStringLiteral("Delete"));
    // Format replaces %s with the entry's name, as the result window's Delete does.
    strDeleteQuestion = QStringLiteral("Do you really want to delete the %s?");
    AcViewFile->SetCaption(QStringLiteral("View file"));
    AcLocate->SetCaption(QStringLiteral("Locate"));
    AcLocateNext->SetCaption(QStringLiteral("Locate Next"));
    ACLocatePrevious->SetCaption(QStringLiteral("Locate Previous"));
    AcSearch->SetCaption(QStringLiteral("Search"));
    AcProperties->SetCaption(QStringLiteral("Properties"));
    BStopProperties->SetCaption(QStringLiteral("Stop"));
    BStop->SetCaption(QStringLiteral("Stop"));
    Label3->SetCaption(QStringLiteral("Copy From:"));
    Label1->SetCaption(QStringLiteral("Copy To:"));
    strColName = QStringLiteral("Name");
    strColType = QStringLiteral("Type");
    strColSize = QStringLiteral("Size");
    strColDate = QStringLiteral("Date modified");
    strColAttr = QStringLiteral("Attr");
    strLocate = QStringLiteral("Locate");
    strSearch = QStringLiteral("Search");
    AcRefresh->SetCaption(QStringLiteral("Refresh"));
    AcShowHideLog->SetCaption(QStringLiteral("Show/Hide Log"));
    AcCut->SetCaption(QStringLiteral("Cut"));
    AcCopy->SetCaption(QStringLiteral("Copy"));
    AcPaste->SetCaption(QStringLiteral("Paste"));
    ActionOpenFile->SetCaption(QStringLiteral("Open File/Folder"));

    PLocal->SetAlign(alClient);
    // A size given for 96 DPI: at 144 DPI, 23 becomes 34.5, which rounds to 34.
    PLocalTree->SetHeight(ScaleByScreenDpi(23));

    // Focus is only moved on a visible window; the first run, before the window shows, skips it.
    if (Visible())
        FileViewLocalNew->SetFocus();
}

QString ReplaceQuestion(const QString& Target)
{
    // Gives the target, then " already exists.", then "\n\r" in that order, then the question.
    return Target + strAlreadyExists + u"\n\r"_qs + strReplaceIt;
}

void TFrmSFTP::FormClose(TObject*, TCloseAction&)
{
    // A walk in progress (Search, Delete, Properties) ends with the window;
    // Search would otherwise go on filling the result window freed below.
    StopOperation = true;
    // So does a Paste, as Stop ends it: a folder copy, which runs here
    // letting messages through, at its next block.
    FPasteClosing = true;
    // Only asks the thread to end; this handler does not wait for it.
    if (FActivityDialogThread)
        FActivityDialogThread->Terminate();
    CopyRunning = false;
    // Closes the database under the same condition FormShow uses to open it.
    if (UsesBookmarkDatabase())
        DMData->DbDatabase1->Close();
    // FrmResult is cleared before the delete, so the result window's destructor finds itself no
    // longer registered and nothing can reach it while it is freed.
    TFrmResult* result = FrmResult;
    FrmResult = nullptr;
    delete result;
}

void TFrmSFTP::FormDestroy(TObject*) {}

void TFrmSFTP::FormResize(TObject*)
{
    FileViewLocalNew->BeginUpdate();
    // The main list's icons are loaded for its root folder, since its rows carry no folder of
    // their own.
    LoadFileIcon(FileViewLocalNew, ImageListLocal, GetLocalRootDir());
    FileViewLocalNew->EndUpdate();
}

void TFrmSFTP::BFileClick(TObject*)
{
    PopupAtCursor(PopupFile);
}

void TFrmSFTP::BEditClick(TObject*)
{
    PopupAtCursor(PopupEdit);
}

void TFrmSFTP::BSearchClick(TObject*)
{
    PopupAtCursor(PopupSearch);
}

void TFrmSFTP::BSelectClick(TObject*)
{
    PopupAtCursor(PopupSelect);
}

void TFrmSFTP::BBookmarkClick(TObject*)
{
    PopupAtCursor(PopupBookmark);
}

void TFrmSFTP::BAboutClick(TObject*)
{
    DMData->About(this, IsExplorer);
}

void TFrmSFTP::AcExitExecute(TObject*)
{
    Close();
}

void TFrmSFTP::PopupState()
{
    // Open, Copy and Cut are shown and enabled only while pane 1 has focus; Paste also needs a
    // non-empty copy list, for example after Copy or Cut.
    const bool paneFocused = FocusedView == 1;
    for (TAction* action : {ActionOpenFile, AcCopy, AcCut}) {
        action->SetVisible(paneFocused);
        action->SetEnabled(paneFocused);
    }
    const bool canPaste = paneFocused && !FilesForCopy.empty();
    AcPaste->SetVisible(canPaste);
    AcPaste->SetEnabled(canPaste);
}

void TFrmSFTP::PopupFunctionPopup(TObject*)
{
    PopupState();
}

void TFrmSFTP::PopupFilePopup(TObject*)
{
    PopupState();
}

void TFrmSFTP::PopupEditPopup(TObject*)
{
    PopupState();
}

// Scales a size given for 96 DPI to the screen's DPI; at 96 DPI it returns Size unchanged.
int32_t TFrmSFTP::ScaleByScreenDpi(int32_t Size) const
{
    // The default rounding mode sends an exact half to the even neighbour.
    return int32_t(std::nearbyint(double(Size) * Screen->PixelsPerInch() / 96.0));
}
