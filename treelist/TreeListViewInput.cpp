// The view's window procedure: keyboard, mouse, wheel and its private
// message; and forgetting its image list when that goes away.

#include "treelist/TreeListView.h"

#include "platform/wcl/TImageList.h"

void TTreeListView::WndProc(TMessage& message)
{
    if (message.Msg == 2149) {
        if (message.WParam == 1)
            sheduledRepaintArrived();
        return;
    }
    TCustomControl::WndProc(message);
}

void TTreeListView::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent == F_ImageList)
        F_ImageList = nullptr;
    TCustomControl::Notification(AComponent, Operation);
}
