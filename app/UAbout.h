#pragma once
// The About box: the program's title and version, its maker, and two links
// (an e-mail to the maker and the maker's web site). Built by the data
// module for each showing; its components are created by its form
// description (forms/FrmAbout.cpp).

#include "platform/wcl/TForm.h"

#include <QString>

class TButton;
class TLabel;

class TFrmAbout : public TForm {
public:
    explicit TFrmAbout(TComponent* AOwner);
    ~TFrmAbout() override;

    QString ClassName() const override { return QStringLiteral("TFrmAbout"); }

    // Components, as the form description names them.
    TLabel* LTitle = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LVersion = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* LAuthor = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* LEmail = nullptr;
    TLabel* Label5 = nullptr;
    TButton* BOK = nullptr;
    TLabel* LURL = nullptr;

    void BOKClick(TObject* Sender);
    void LEmailClick(TObject* Sender);
    void LEmailMouseEnter(TObject* Sender);
    void LEmailMouseLeave(TObject* Sender);
    void LURLClick(TObject* Sender);
    void LURLMouseEnter(TObject* Sender);
    void LURLMouseLeave(TObject* Sender);

private:
    void CreateComponents();
};

// The link the e-mail label opens for its caption "E-mail: <address>".
QString AboutMailLink(const QString& EmailCaption);
