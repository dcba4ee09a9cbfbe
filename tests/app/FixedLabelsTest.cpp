// The labels that the forms give a fixed height show their text whole in
// the font that stands in for the forms' fonts: no descender, underscore or
// "@" loses its lowest rows.

#include "AppFormTest.h"
#include "MainWindowTest.h"

#include "app/UAbout.h"
#include "app/USFTP.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TPanel.h"
#include "support/WholeText.h"

namespace {

const QString Reaching = QStringLiteral("Copy From: gjpqy_ big5000/file_00659.mp3");

using TAboutBoxTest = TAppFormTest<TFrmAbout>;

} // namespace

TEST_F(TAboutBoxTest, EveryLineShowsItsTextWhole)
{
    ShowAndActivate(Frm);
    TLabel* const lines[] = {Frm->LTitle, Frm->LVersion, Frm->LAuthor, Frm->LEmail, Frm->LURL};
    // The e-mail and web addresses keep their own texts.
    for (TLabel* line : {Frm->LTitle, Frm->LVersion, Frm->LAuthor})
        line->SetCaption(Reaching);
    for (TLabel* line : lines) {
        ProcessEvents();
        EXPECT_TRUE(ShowsTextWhole(line)) << line->Name().toStdString() << ": "
                                          << line->Caption().toStdString();
    }
}

TEST_F(TMainWindowTest, TheProgressAndWorkingPanelsShowTheirTextsWhole)
{
    Form->PanelProgress->SetVisible(true);
    Form->PanelProperties->SetVisible(true);
    Form->LFileCount->SetCaption(QStringLiteral("Items: 1 of 2"));
    Form->LLocalFile->SetCaption(PathOf(QStringLiteral("big5000/file_00659.mp3")));
    Form->LRemoteFile->SetCaption(PathOf(QStringLiteral("copy/jpg_q/file_00659.mp3")));
    ProcessEvents();
    for (TLabel* label : {Form->LFileCount, Form->Label3, Form->LLocalFile, Form->Label1, Form->LRemoteFile,
                          Form->LWorking})
        EXPECT_TRUE(ShowsTextWhole(label)) << label->Name().toStdString() << ": "
                                           << label->Caption().toStdString();
}
