// The properties dialog.

#include "app/USFTPProperties.h"

#include "app/USFTP.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TDirectory.h"
#include "platform/rtl/TFile.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TEdit.h"
#include "platform/wcl/TLabel.h"

namespace {

const QString ItemChanged = QStringLiteral("%s has changed since its properties were read. Nothing was changed.");

} // namespace

TFrmSFTPProperties::TFrmSFTPProperties(TComponent* AOwner) : TForm(AOwner)
{
    CreateComponents();
}

// Ticking the boxes while the dialog is filled marks it dirty; showing it
// starts it clean.
void TFrmSFTPProperties::FormShow(TObject*)
{
    IsApply = false;
    BApply->SetEnabled(false);
    LCreatedCaption->SetCaption(QStringLiteral("Created:"));
    LModifiedCaption->SetCaption(QStringLiteral("Modified:"));
    LAccessedCaption->SetCaption(QStringLiteral("Accessed:"));
    LAttributes->SetCaption(QStringLiteral("Attributes:"));
    faArchive->SetCaption(QStringLiteral("Archive"));
    faReadOnly->SetCaption(QStringLiteral("Read-only"));
    faHidden->SetCaption(QStringLiteral("Hidden"));
    faSystem->SetCaption(QStringLiteral("System"));
}

void TFrmSFTPProperties::IsApplyClick(TObject*)
{
    IsApply = true;
    BApply->SetEnabled(true);
}

void TFrmSFTPProperties::BApplyClick(TObject*)
{
    ApplyChanges();
}

void TFrmSFTPProperties::BOKClick(TObject*)
{
    ApplyChanges();
    Close();
}

void TFrmSFTPProperties::BCancelClick(TObject*)
{
    Close();
}

// Writes exactly the four boxes: any other attribute the item had is
// dropped. A missing item, or another one in its place, raises before
// anything is written, and the list is then not reloaded.
void TFrmSFTPProperties::ApplyChanges()
{
    if (!IsApply || FocusedView != 1)
        return;
    TFileAttributes attributes;
    if (faArchive->Checked())
        attributes.Include(TFileAttribute::faArchive);
    if (faReadOnly->Checked())
        attributes.Include(TFileAttribute::faReadOnly);
    if (faHidden->Checked())
        attributes.Include(TFileAttribute::faHidden);
    if (faSystem->Checked())
        attributes.Include(TFileAttribute::faSystem);
    const bool written = ImageIndex == 0   ? TFile::SetAttributes(Item, attributes)
                         : ImageIndex == 1 ? TDirectory::SetAttributes(Item, attributes)
                                           : true;
    if (!written)
        throw Exception(Format(ItemChanged, {FileIme}));
    FrmSFTP->OpenLocalDir(FrmSFTP->lbLocalDir->Text(), FileIme);
}
