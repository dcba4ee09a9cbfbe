#pragma once
// The viewer and log window: one memo that shows either the text of a
// viewed file (modally, dark on white) or the lines Paste logs (modeless,
// white on black). One instance lives for the whole run.

#include "platform/wcl/TForm.h"

class TMemo;

class TfmFileView : public TForm {
public:
    explicit TfmFileView(TComponent* AOwner);

    QString ClassName() const override { return QStringLiteral("TfmFileView"); }

    TMemo* Memo = nullptr;

    void MemoKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

private:
    void CreateComponents();
};

// The single instance, created at start-up after the main window.
extern TfmFileView* fmFileView;
