#pragma once
// The search prompt: a name pattern, whether to look in the folders below,
// OK and Cancel. The Search command creates one for each run.

#include "platform/wcl/TForm.h"

class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TPanel;

class TFrmSearch : public TForm {
public:
    explicit TFrmSearch(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TFrmSearch"); }

    TPanel* Panel1 = nullptr;
    TLabel* LSearch = nullptr;
    TLabel* LColumn = nullptr;
    TEdit* EdSearch = nullptr;
    TButton* BOK = nullptr;
    TCheckBox* CBSubDir = nullptr;
    TButton* BCancel = nullptr;

    void FormShow(TObject* Sender);

private:
    void CreateComponents();
};

// The prompt while a Search asks, nullptr otherwise.
extern TFrmSearch* FrmSearch;
