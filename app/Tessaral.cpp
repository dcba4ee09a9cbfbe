// The program's start: the application object, the main window filled with
// the executable's folder, the message loop.

#include "app/FileViewForm.h"
#include "app/UDmData.h"
#include "app/USFTP.h"
#include "platform/rtl/FilePath.h"
#include "platform/wcl/TApplication.h"

#include <exception>

int main()
{
    try {
        Application->Initialize();
        Application->SetMainFormOnTaskbar(true);
        Application->SetTitle(QStringLiteral("Tessaral"));
        Application->CreateForm(DMData);
        Application->CreateForm(FrmSFTP);
        Application->CreateForm(fmFileView);
        FrmSFTP->IsExplorer = true;
        FrmSFTP->SetCaption(QStringLiteral("Tessaral"));
        FrmSFTP->FormShow(Application);
        FrmSFTP->OpenLocalDir(ExtractFilePath(Application->ExeName()), QString());
        Application->Run();
    } catch (...) {
        Application->HandleException(Application);
    }
    return 0;
}
