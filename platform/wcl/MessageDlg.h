#pragma once
// Modal message boxes: a text with an icon after the box's type and a row
// of buttons, answered by the button clicked.
//
// The buttons stand in the order of TMsgDlgBtn with their usual texts
// ("&Yes", "&No", "OK", "Cancel", "Yes to &All" ...). Enter clicks the
// default button (by default OK, else Yes, else Retry); Esc clicks Cancel,
// else No, else OK, whichever the box has. A box closed through its window
// frame answers mrCancel. A line break in the text may be written as CR LF,
// LF CR, LF or CR alone; the box shows each as one line break.

#include "platform/rtl/TSet.h"
#include "platform/wcl/TForm.h"

#include <QString>
#include <cstdint>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// Titled "Warning", "Error", "Information" or "Confirm" (mtCustom: the
// application's title). Returns the clicked button's result (mrYes for
// mbYes ...); mbHelp does not close the box.
TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx);
TModalResult MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int32_t HelpCtx,
                        TMsgDlgBtn DefaultButton);

// A box titled with the application's title, without icon, with OK alone.
void ShowMessage(const QString& Msg);
