#pragma once
// The properties dialog: the summary of a Properties command and, for one
// file or folder, its icon, times and four attribute boxes that Apply and
// OK write back. Modeless; closing hides it, the main window frees it.

#include "platform/rtl/TBoundEntry.h"
#include "platform/wcl/TForm.h"

#include <QString>
#include <cstdint>

class TButton;
class TCheckBox;
class TImage;
class TLabel;
class TMemo;
class TPanel;

class TFrmSFTPProperties : public TForm {
public:
    explicit TFrmSFTPProperties(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TFrmSFTPProperties"); }

    TPanel* PanelButtons = nullptr;
    TButton* BOK = nullptr;
    TButton* BCancel = nullptr;
    TButton* BApply = nullptr;
    TPanel* PanelAttributes = nullptr;
    TLabel* LAttributes = nullptr;
    TCheckBox* faArchive = nullptr;
    TCheckBox* faReadOnly = nullptr;
    TCheckBox* faHidden = nullptr;
    TCheckBox* faSystem = nullptr;
    TPanel* PanelDates = nullptr;
    TLabel* LCreatedCaption = nullptr;
    TLabel* LModifiedCaption = nullptr;
    TLabel* LAccessedCaption = nullptr;
    TLabel* LCreated = nullptr;
    TLabel* LModified = nullptr;
    TLabel* LAccessed = nullptr;
    TImage* ImageIcon = nullptr;
    TMemo* MemoSize = nullptr;

    // Set by the Properties command before the dialog is shown.
    int32_t FocusedView = 0;
    int32_t SelCount = 0;
    QString FileAndPathIme;
    QString FileIme;
    int32_t ImageIndex = 0;
    bool IsApply = false;
    // The item as it was when its properties were read: Apply changes that
    // item only, not whatever has taken its name since.
    TBoundEntry Item;

    void FormShow(TObject* Sender);
    void IsApplyClick(TObject* Sender);
    void BApplyClick(TObject* Sender);
    void BOKClick(TObject* Sender);
    void BCancelClick(TObject* Sender);
    void ApplyChanges();

private:
    void CreateComponents();
};
