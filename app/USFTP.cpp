// The main window: creation, show, close and resize, the header buttons,
// the menus' state and Exit; and the module state shared with the other
// windows.
// PLACEHOLDER: empty bodies, replaced when the main window is built.

#include "app/USFTP.h"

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

TFrmSFTP::~TFrmSFTP() = default;

void TFrmSFTP::FormCreate(TObject*) {}
void TFrmSFTP::FormShow(TObject*) {}
void TFrmSFTP::FormClose(TObject*, TCloseAction&) {}
void TFrmSFTP::FormDestroy(TObject*) {}
void TFrmSFTP::FormResize(TObject*) {}
void TFrmSFTP::BFileClick(TObject*) {}
void TFrmSFTP::BEditClick(TObject*) {}
void TFrmSFTP::BSearchClick(TObject*) {}
void TFrmSFTP::BSelectClick(TObject*) {}
void TFrmSFTP::BBookmarkClick(TObject*) {}
void TFrmSFTP::BAboutClick(TObject*) {}
void TFrmSFTP::AcExitExecute(TObject*) {}
void TFrmSFTP::PopupState() {}
void TFrmSFTP::PopupFunctionPopup(TObject*) {}
void TFrmSFTP::PopupFilePopup(TObject*) {}
void TFrmSFTP::PopupEditPopup(TObject*) {}
int32_t TFrmSFTP::ScaleByScreenDpi(int32_t Size) const { return Size; }
