// The About box's form description.

#include "app/UAbout.h"
#include "platform/wcl/FormDescription.h"
#include "platform/wcl/TButton.h"
#include "platform/wcl/TLabel.h"

namespace {

// A label across the whole width, its text centred; aligned to Align in
// the order created.
TLabel* PlaceLine(TFrmAbout* Form, const QString& Name, int32_t Top, int32_t Height, int32_t FontHeight,
                  TFontStyles Style = {}, TAlign Align = alTop)
{
    // Left 0 and width 368 span the form's whole client width; with AutoSize off each label keeps
    // the height it is given, so the tops passed below can follow one another exactly.
    auto* label = Place<TLabel>(Form, Form, Name, 0, Top, 368, Height);
    label->SetAutoSize(false);
    label->SetAlign(Align);
    label->SetAlignment(taCenter);
    SetFontOf(label, QStringLiteral("Tahoma"), FontHeight, Style);
    return label;
}

} // namespace

void TFrmAbout::CreateComponents()
{
    NameForm(this, QStringLiteral("FrmAbout"));
    SetCaption(QStringLiteral("About"));
    // A single border and an empty border-icon set, so the box offers no caption buttons and keeps
    // its 368 by 246 client size.
    SetBorderStyle(bsSingle);
    SetBorderIcons({});
    SetClientWidth(368);
    SetClientHeight(246);
    SetPosition(poOwnerFormCenter);
    SetFontOf(this, QStringLiteral("Tahoma"), -11);

    // The tops run without gaps, each the previous top plus its height: 0 + 35 = 35, 35 + 13 = 48,
    // 48 + 19 = 67, and so on to Label5 at 131, which ends at 144.
    LTitle = PlaceLine(this, QStringLiteral("LTitle"), 0, 35, -29, {fsBold});
    Label1 = PlaceLine(this, QStringLiteral("Label1"), 35, 13, -11);
    LVersion = PlaceLine(this, QStringLiteral("LVersion"), 48, 19, -16);
    Label2 = PlaceLine(this, QStringLiteral("Label2"), 67, 13, -11);
    LAuthor = PlaceLine(this, QStringLiteral("LAuthor"), 80, 19, -16);
    Label3 = PlaceLine(this, QStringLiteral("Label3"), 99, 13, -11);
    LEmail = PlaceLine(this, QStringLiteral("LEmail"), 112, 19, -16);
    // LEmail and LURL are the only lines here given click, mouse-enter and mouse-leave handlers.
    LEmail->SetCaption(QStringLiteral("E-mail: developers@tessaral.org"));
    LEmail->OnClick = Bind(this, &TFrmAbout::LEmailClick);
    LEmail->OnMouseEnter = Bind(this, &TFrmAbout::LEmailMouseEnter);
    LEmail->OnMouseLeave = Bind(this, &TFrmAbout::LEmailMouseLeave);
    Label5 = PlaceLine(this, QStringLiteral("Label5"), 131, 13, -11);

    // Not aligned, so it keeps this place: left 118 centres the 131-wide button, since (368 - 131)
    // / 2 = 118.5, rounded down.
    BOK = Place<TButton>(this, this, QStringLiteral("BOK"), 118, 175, 131, 35);
    BOK->SetCaption(QStringLiteral("OK"));
    SetFontOf(BOK, QStringLiteral("Tahoma"), -16, {fsBold});
    BOK->OnClick = Bind(this, &TFrmAbout::BOKClick);

    // Bottom-aligned: top 227 plus height 19 is 246, the client height, so it starts on the bottom
    // edge, below the OK button's 175 + 35 = 210.
    LURL = PlaceLine(this, QStringLiteral("LURL"), 227, 19, -16, {}, alBottom);
    LURL->SetCaption(QStringLiteral("https://www.tessaral.org"));
    LURL->OnClick = Bind(this, &TFrmAbout::LURLClick);
    LURL->OnMouseEnter = Bind(this, &TFrmAbout::LURLMouseEnter);
    LURL->OnMouseLeave = Bind(this, &TFrmAbout::LURLMouseLeave);
}
