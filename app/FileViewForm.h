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

    // The memo's colours: dark on white to view a file, white on black
    // for the log.
    void SetLook(TColor Background, TColor Text);
    // Views the file at Path modally, under the caption Name, as the file
    // list and the result window's View do. A file that cannot be read
    // raises before the window shows, leaving the caption and an empty memo.
    void ViewFile(const QString& Name, const QString& Path);

private:
    void CreateComponents();
};

// The single instance, created at start-up after the main window.
extern TfmFileView* fmFileView;
