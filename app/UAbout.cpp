// The About box's links and the hand cursor over them.

#include "app/UAbout.h"

#include "platform/shell/ShellExecute.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TScreen.h"

TFrmAbout::TFrmAbout(TComponent* AOwner) : TForm(AOwner)
{
    CreateComponents();
}

TFrmAbout::~TFrmAbout() = default;

QString AboutMailLink(const QString& EmailCaption)
{
    // The caption starts with the 8 characters of "E-mail: ".
    return QStringLiteral("MailTo:") + EmailCaption.mid(8) + QStringLiteral("?subject=Question about Quillon");
}

void TFrmAbout::BOKClick(TObject*)
{
    // Closing ends the ShowModal loop that AboutOf waits in.
    Close();
}

void TFrmAbout::LEmailClick(TObject*)
{
    // The mail link is handed to the shell's open verb, which picks the handler for the MailTo
    // scheme.
    ShellExecuteW(nullptr, QStringLiteral("open"), AboutMailLink(LEmail->Caption()), QString(),
                  QString(), SW_SHOW);
}

void TFrmAbout::LURLClick(TObject*)
{
    // The label's caption is itself the location that is opened.
    ShellExecuteW(nullptr, QStringLiteral("open"), LURL->Caption(), QString(), QString(), SW_SHOW);
}

void TFrmAbout::LEmailMouseEnter(TObject*)
{
    // The cursor is set on the screen object, so the hand stays until the matching Leave restores
    // the default.
    Screen->SetCursor(crHandPoint);
}

void TFrmAbout::LEmailMouseLeave(TObject*)
{
    Screen->SetCursor(crDefault);
}

void TFrmAbout::LURLMouseEnter(TObject*)
{
    Screen->SetCursor(crHandPoint);
}

void TFrmAbout::LURLMouseLeave(TObject*)
{
    Screen->SetCursor(crDefault);
}
