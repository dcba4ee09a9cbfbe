#pragma once
// The name prompt of Make Dir and Rename: a question, a one-line edit and
// OK / Cancel. Each command creates its own and frees it when it ends.

#include "platform/wcl/TForm.h"

class TButton;
class TEdit;
class TLabel;

class TfmNewName : public TForm {
public:
    explicit TfmNewName(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TfmNewName"); }

    TLabel* lbCaption = nullptr;
    TEdit* edNewName = nullptr;
    TButton* btOk = nullptr;
    TButton* btCancel = nullptr;

    void FormShow(TObject* Sender);

private:
    void CreateComponents();
};

// The prompt of the command that is running, nullptr otherwise.
extern TfmNewName* fmNewName;
