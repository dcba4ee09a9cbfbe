// The program's start: the application object, the main window, the
// message loop.

#include "platform/wcl/TApplication.h"
#include "platform/wcl/TForm.h"

int main()
{
    Application->Initialize();
    Application->SetMainFormOnTaskbar(true);
    Application->SetTitle(QStringLiteral("Tessaral"));
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->SetCaption(QStringLiteral("Tessaral"));
    mainForm->SetClientWidth(1214);
    mainForm->SetClientHeight(671);
    mainForm->SetPosition(poScreenCenter);
    Application->Run();
    return 0;
}
