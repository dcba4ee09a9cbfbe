// The properties dialog's form description. The bottom-aligned panels are
// laid out in the order they are created, the buttons' panel lowest.

#include "app/USFTPProperties.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TCheckBox.h"
#include "platform/wcl/TImage.h"
#include "platform/wcl/TLabel.h"
#include "platform/wcl/TMemo.h"
#include "platform/wcl/TPanel.h"

namespace {

// Places one attribute check box on the attributes panel, 7 down and 17 high, at the given left
// edge and width. Every box gets the same IsApplyClick handler.
TCheckBox* AttributeBox(TFrmSFTPProperties* Form, const QString& Name, const QString& Caption, int32_t Left,
                        int32_t Width)
{
    auto* box = Place<TCheckBox>(Form, Form->PanelAttributes, Name, Left, 7, Width, 17);
    box->SetCaption(Caption);
    box->OnClick = Bind(Form, &TFrmSFTPProperties::IsApplyClick);
    return box;
}

// Places a 60 by 13 label on the dates panel. It is used for the captions at left 10 and for the
// value labels at left 75.
TLabel* DateLabel(TFrmSFTPProperties* Form, const QString& Name, const QString& Caption, int32_t Left, int32_t Top)
{
    auto* label = Place<TLabel>(Form, Form->PanelDates, Name, Left, Top, 60, 13);
    label->SetCaption(Caption);
    return label;
}

} // namespace

// Builds the dialog. The three bottom-aligned panels are created buttons first, then attributes,
// then dates, so they stack upward at tops 270, 240 and 180 in the 301-high client. The memo is
// created last and takes the rest.
void TFrmSFTPProperties::CreateComponents()
{
    NameForm(this, QStringLiteral("FrmSFTPProperties"));
    SetBorderStyle(bsDialog);
    SetClientWidth(359);
    SetClientHeight(301);
    SetPosition(poOwnerFormCenter);
    SetFontOf(this, QStringLiteral("Tahoma"), -11);
    // FormShow runs each time the dialog is shown.
    OnShow = Bind(this, &TFrmSFTPProperties::FormShow);

    // Its top of 270 is the client height 301 minus its own 31.
    PanelButtons = Place<TPanel>(this, this, QStringLiteral("PanelButtons"), 0, 270, 359, 31);
    PanelButtons->SetAlign(alBottom);
    PanelButtons->SetBevelOuter(bvNone);
    // The three 75-wide buttons sit 4 pixels apart: 120 to 195, 199 to 274 and 278 to 353. That
    // leaves 6 pixels before the right edge at 359.
    BOK = Place<TButton>(this, PanelButtons, QStringLiteral("BOK"), 120, 3, 75, 25);
    BOK->SetCaption(QStringLiteral("OK"));
    // OK, Cancel and Apply close or apply through their click handlers, not through modal results.
    BOK->OnClick = Bind(this, &TFrmSFTPProperties::BOKClick);
    BCancel = Place<TButton>(this, PanelButtons, QStringLiteral("BCancel"), 199, 3, 75, 25);
    BCancel->SetCaption(QStringLiteral("Cancel"));
    BCancel->OnClick = Bind(this, &TFrmSFTPProperties::BCancelClick);
    BApply = Place<TButton>(this, PanelButtons, QStringLiteral("BApply"), 278, 3, 75, 25);
    BApply->SetCaption(QStringLiteral("Apply"));
    BApply->OnClick = Bind(this, &TFrmSFTPProperties::BApplyClick);

    // This panel sits just above the buttons, at 270 minus its height of 30, which gives 240.
    PanelAttributes = Place<TPanel>(this, this, QStringLiteral("PanelAttributes"), 0, 240, 359, 30);
    PanelAttributes->SetAlign(alBottom);
    PanelAttributes->SetBevelOuter(bvNone);
    LAttributes = Place<TLabel>(this, PanelAttributes,
                                QStringLiteral("LAttributes"), 10, 9, 55, 13);
    LAttributes->SetCaption(QStringLiteral("Attributes:"));
    // Each left edge is the previous box's left plus its width: 75+65=140, 140+75=215 and
    // 215+65=280. The last box ends at 350, inside the panel.
    faArchive = AttributeBox(this, QStringLiteral("faArchive"), QStringLiteral("Archive"), 75, 65);
    faReadOnly = AttributeBox(this, QStringLiteral("faReadOnly"), QStringLiteral("Read-only"), 140, 75);
    faHidden = AttributeBox(this, QStringLiteral("faHidden"), QStringLiteral("Hidden"), 215, 65);
    faSystem = AttributeBox(this, QStringLiteral("faSystem"), QStringLiteral("System"), 280, 70);

    // This panel sits at 240 minus 60, which gives 180, and that is exactly the height left for
    // the memo.
    PanelDates = Place<TPanel>(this, this, QStringLiteral("PanelDates"), 0, 180, 359, 60);
    PanelDates->SetAlign(alBottom);
    PanelDates->SetBevelOuter(bvNone);
    LCreatedCaption = DateLabel(this, QStringLiteral("LCreatedCaption"), QStringLiteral("Created:"), 10, 2);
    LModifiedCaption = DateLabel(this, QStringLiteral("LModifiedCaption"), QStringLiteral("Modified:"), 10, 22);
    LAccessedCaption = DateLabel(this, QStringLiteral("LAccessedCaption"), QStringLiteral("Accessed:"), 10, 40);
    // The value labels start with an empty caption and line up with the captions' tops of 2, 22
    // and 40.
    LCreated = DateLabel(this, QStringLiteral("LCreated"), QString(), 75, 2);
    LModified = DateLabel(this, QStringLiteral("LModified"), QString(), 75, 22);
    LAccessed = DateLabel(this, QStringLiteral("LAccessed"), QString(), 75, 40);
    ImageIcon = Place<TImage>(this, PanelDates, QStringLiteral("ImageIcon"), 306, 10, 48, 41);

    // Being client-aligned, the memo fills the 180 pixels the bottom panels leave. It is read-only
    // and first in the tab order.
    MemoSize = Place<TMemo>(this, this, QStringLiteral("MemoSize"), 0, 0, 359, 180);
    MemoSize->SetAlign(alClient);
    MemoSize->SetReadOnly(true);
    MemoSize->SetTabOrder(0);
}
