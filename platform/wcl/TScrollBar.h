#pragma once
// A scroll bar control over a range Min..Max. Code may put Position
// anywhere in that range; the thumb covers PageSize units of the range, so
// dragging it reaches at most Max - PageSize + 1, while the arrows, page
// clicks and keys move Position by SmallChange and LargeChange up to Max.
// OnChange follows every change of Position, by code or by the user.

#include "platform/wcl/TWinControl.h"

enum TScrollBarKind { sbHorizontal, sbVertical };

class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* AOwner);
    ~TScrollBar() override;

    QString ClassName() const override { return QStringLiteral("TScrollBar"); }

    TScrollBarKind Kind() const { return FKind; }
    // A new kind swaps Width and Height (except while loading).
    void SetKind(TScrollBarKind Value);
    int32_t Min() const { return FMin; }
    void SetMin(int32_t Value) { SetParams(FPosition, Value, FMax); }
    int32_t Max() const { return FMax; }
    void SetMax(int32_t Value) { SetParams(FPosition, FMin, Value); }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t Value) { SetParams(Value, FMin, FMax); }
    // Raises EInvalidOperation "Scrollbar property out of range" when AMax
    // is below AMin or below PageSize; APosition is brought into AMin..AMax.
    void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);
    int32_t PageSize() const { return FPageSize; }
    // Ignored while the current page is larger than Max.
    void SetPageSize(int32_t Value);
    int32_t SmallChange() const { return FSmallChange; }
    void SetSmallChange(int32_t Value) { FSmallChange = Value; }
    int32_t LargeChange() const { return FLargeChange; }
    void SetLargeChange(int32_t Value) { FLargeChange = Value; }

    TNotifyEvent OnChange;

protected:
    void Dispatch(TMessage& Message) override;
    virtual void Change();

private:
    // The user's action on the bar (arrows, page clicks, thumb, keys).
    void UserAction(int Action);
    // Brings the Qt bar's range, page and thumb in line with the properties.
    void SyncWidget();

    TScrollBarKind FKind = sbHorizontal;
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPosition = 0;
    int32_t FPageSize = 0;
    int32_t FSmallChange = 1;
    int32_t FLargeChange = 1;
};
