/*
 * Wraps a QScrollBar, keeping Min, Max, Position and PageSize in these fields. SyncWidget copies
 * them onto the widget after every change. UserAction turns the widget's arrow, page and drag
 * actions back into a new Position through SetPosition.
 */
#include "platform/wcl/TScrollBar.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/Guarded.h"
#include "platform/wcl/WinApi.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The wheel is not the bar's: it goes on to the control under the bar, as
// a scroll bar control hands it to its parent window.
class ScrollBarWidget : public QScrollBar {
public:
    ScrollBarWidget() : QScrollBar(Qt::Horizontal) {}

protected:
    // An ignored event goes on to the parent widget in Qt.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner, new ScrollBarWidget)
{
    SetControlStyle(TControlStyle{csFramed, csDoubleClicks, csOpaque});
    // Starts horizontal and as tall as the system's horizontal scroll bar.
    SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
    auto* bar = static_cast<QScrollBar*>(Widget());
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, Guarded(this, [this](int action) { UserAction(action); }));
    SyncWidget();
}

TScrollBar::~TScrollBar() = default;

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (FKind == Value)
        return;
    FKind = Value;
    // While csLoading is set, the bounds are kept as read. Otherwise width and height swap, so 121
    // by 17 becomes 17 by 121.
    if (!ComponentState().Contains(csLoading))
        SetBounds(Left(), Top(), Height(), Width());
    SyncWidget();
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax)
{
    // Max must cover both Min and the page size, or EInvalidOperation is raised.
    if (AMax < AMin || AMax < FPageSize)
        throw EInvalidOperation(QStringLiteral("Scrollbar property out of range"));
    // Example: SetParams(150, 0, 100) stores Position 100.
    APosition = std::clamp(APosition, AMin, AMax);
    FMin = AMin;
    FMax = AMax;
    const bool moved = FPosition != APosition;
    FPosition = APosition;
    SyncWidget();
    // OnChange fires only when the position moved, after the widget is in step.
    if (moved)
        Change();
}

void TScrollBar::SetPageSize(int32_t Value)
{
    if (FPageSize == Value || FPageSize > FMax)
        return;
    FPageSize = Value;
    SyncWidget();
}

void TScrollBar::Dispatch(TMessage& Message)
{
    // The arrow keys scroll a focused bar rather than move the focus.
    if (Message.Msg == WM_GETDLGCODE)
        Message.Result = DLGC_WANTARROWS;
    else
        TWinControl::Dispatch(Message);
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollBar::UserAction(int Action)
{
    auto* bar = static_cast<QScrollBar*>(Widget());
    int32_t pos = FPosition;
    // Arrows step by SmallChange and page clicks by LargeChange. The to-minimum and to-maximum
    // actions jump to the ends, and a drag takes the slider's position. Any other action leaves
    // the position alone.
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: pos += FSmallChange; break;
    case QAbstractSlider::SliderSingleStepSub: pos -= FSmallChange; break;
    case QAbstractSlider::SliderPageStepAdd: pos += FLargeChange; break;
    case QAbstractSlider::SliderPageStepSub: pos -= FLargeChange; break;
    case QAbstractSlider::SliderToMinimum: pos = FMin; break;
    case QAbstractSlider::SliderToMaximum: pos = FMax; break;
    case QAbstractSlider::SliderMove: pos = bar->sliderPosition(); break;
    default: return;
    }
    // Example: Position 95 with LargeChange 10 and Max 100 gives 105, which is clamped to 100.
    SetPosition(std::clamp(pos, FMin, FMax));
    // Qt applies the slider position after this slot: make it ours.
    bar->setSliderPosition(bar->value());
}

void TScrollBar::SyncWidget()
{
    auto* bar = static_cast<QScrollBar*>(Widget());
    // Example: Min 0, Max 100 and PageSize 20 give a Qt range of 0 to 81 with page step 20, so the
    // thumb at 81 spans 81 to 100. A page of 0 or less keeps the range end at Max. A page wider
    // than the span clamps the range end to Min.
    const int32_t page = std::max(FPageSize, 0);
    // The thumb stops where the page reaches Max.
    const int32_t trackMax = std::max(FMin, page > 0 ? FMax - page + 1 : FMax);
    bar->setOrientation(FKind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
    bar->setRange(FMin, trackMax);
    bar->setPageStep(page);
    // The widget value is clamped to the shortened range, while FPosition itself may lie beyond
    // it.
    bar->setValue(std::clamp(FPosition, FMin, trackMax));
}
