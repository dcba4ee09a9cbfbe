/*
 * Implements the base control. Each control owns a Qt widget and a TControlBridge that ties the
 * widget back to it, and it keeps its own bounds, visibility, font, colour, hint and cursor state,
 * pushes changes to the widget and announces them as CM_ messages through Perform. Perform builds
 * a TMessage and passes it through WndProc to Dispatch, which turns mouse, wheel, context-menu and
 * size messages into the On events and sends the rest to DefaultHandler and the bridge. Two
 * file-wide pointers record which control holds the mouse capture and whose hint is showing, and
 * the destructor clears both when they point at it.
 */
#include "platform/wcl/TControl.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/CursorShape.h"
#include "platform/wcl/QtFont.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TControlBridge.h"
#include "platform/wcl/TFont.h"
#include "platform/rtl/ComponentReference.h"
#include "platform/wcl/TPopupMenu.h"
#include "platform/wcl/TSizeConstraints.h"
#include "platform/wcl/TWinControl.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QToolTip>
#include <QWidget>

namespace {

// The control that holds the mouse capture, and the one whose hint shows.
TControl* gCaptureControl = nullptr;
// Both pointers are cleared in the destructor of the control they name, so neither is left
// pointing at a freed control.
TControl* gHintControl = nullptr;

// A hint's short part: the text before a "|".
QString shortHint(const QString& hint)
{
    // Only the first bar splits the text, so "Save|Saves the file" gives "Save". A hint without a
    // bar is used whole.
    int bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.left(bar);
}

// Qt hides a tooltip after a delay; a hint switched off goes at once.
void hideTooltipNow()
{
    QToolTip::hideText();
    // Besides hideText, any top-level widget of Qt's tooltip label class is hidden directly, so
    // the label goes at once as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            w->hide();
}

} // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FWidget(new TControlWidget)
{
    // A plain control takes no keyboard focus and gets no Qt context menu. Right clicks reach
    // Dispatch instead, which raises WM_CONTEXTMENU.
    FWidget->setContextMenuPolicy(Qt::PreventContextMenu);
    FWidget->setFocusPolicy(Qt::NoFocus);
    Init();
}

TControl::TControl(TComponent* AOwner, QWidget* AWidget) : TComponent(AOwner), FWidget(AWidget)
{
    Init();
}

void TControl::Init()
{
    // Both constructors need a widget that has no parent yet. Parenting happens later through
    // SetParent and the parent's InsertControl.
    TESSARAL_ASSERT(FWidget && !FWidget->parent());
    FConstraints = std::make_unique<TSizeConstraints>();
    // A change to Constraints re-applies them to the current bounds, and a change to Font pushes
    // the font to the widget and announces CM_FONTCHANGED.
    FConstraints->OnChange = [this](TObject*) { ApplyConstraints(); };
    FFont = std::make_unique<TFont>();
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    // The widget starts hidden and zero-sized. UpdateWidgetVisibility shows it only once
    // WidgetShouldShow holds.
    FWidget->hide();
    FWidget->setMouseTracking(true);
    FWidget->setGeometry(0, 0, 0, 0);
    // The bridge is made last, after the widget is set up. FromWidget finds the control again
    // through the bridge among the widget's children.
    FBridge = new TControlBridge(this, FWidget);
}

TControl::~TControl()
{
    // Destroying runs first. Then the capture and hint pointers are cleared and the parent drops
    // this control, all before the widget goes, so neither the file-wide pointers nor the parent
    // point at this control once it is freed.
    Destroying();
    if (gCaptureControl == this)
        SetMouseCapture(false);
    if (gHintControl == this) {
        hideTooltipNow();
        gHintControl = nullptr;
    }
    if (FParent)
        FParent->RemoveControl(this);
    DestroyWidget();
}

// While an event is being delivered, Qt may still touch the widget after
// the handler returns; the widget then goes when the event loop next runs.
void TControl::DestroyWidget()
{
    if (!FWidget)
        return;
    QWidget* widget = FWidget;
    // FWidget is cleared before anything else, so code reached during teardown sees no widget.
    FWidget = nullptr;
    if (FBridge) {
        // Detach is called while the widget still exists. FBridge is then only cleared, not
        // deleted here.
        FBridge->Detach();
        FBridge = nullptr;
    }
    if (TControlBridge::Dispatching()) {
        widget->hide();
        // Hidden and unparented, the widget leaves its parent's view at once, even though its
        // deletion waits for the event loop.
        widget->setParent(nullptr);
        widget->deleteLater();
    } else {
        delete widget;
    }
}

void TControl::WidgetDestroyed()
{
    // Nothing is deleted here. With both pointers cleared, DestroyWidget later does nothing, and
    // every FWidget check skips the widget.
    FWidget = nullptr;
    FBridge = nullptr;
}

TControl* TControl::FromWidget(const QWidget* Widget)
{
    // Walks from the widget up through its parents and returns the first control found through a
    // bridge child whose control is still set. A Qt child inside a control's widget therefore maps
    // to that control, and nullptr comes back when no ancestor has one.
    for (const QWidget* w = Widget; w; w = w->parentWidget())
        for (QObject* child : w->children())
            if (auto* bridge = dynamic_cast<TControlBridge*>(child))
                if (bridge->Control())
                    return bridge->Control();
    return nullptr;
}

// --- Parent and place

void TControl::SetParent(TWinControl* AParent)
{
    if (FParent == AParent)
        return;
    // Only direct self-parenting is rejected. The old parent lets go before the new one takes the
    // control, and a null AParent just removes it.
    if (AParent == this)
        throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    SetBoundsCore(ALeft, ATop, AWidth, AHeight, false);
}

void TControl::SetBoundsFromLayout(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    SetBoundsCore(ALeft, ATop, AWidth, AHeight, true);
}

void TControl::SetBoundsCore(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight, bool FromLayout)
{
    const TSize frame = ConstraintFrame();
    // Constraints apply to the outer size, so the frame is added before constraining and taken off
    // afterwards. With frame.cx 8 and AWidth 120, if ConstrainWidth(128) returns 100 the width
    // becomes 92. The result never goes below 0.
    AWidth = std::max(0, FConstraints->ConstrainWidth(AWidth + frame.cx) - frame.cx);
    AHeight = std::max(0, FConstraints->ConstrainHeight(AHeight + frame.cy) - frame.cy);
    bool sized = AWidth != FWidth || AHeight != FHeight;
    bool moved = ALeft != FLeft || ATop != FTop;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (moved || sized)
        UpdateWidgetGeometry();
    // Bounds set by layout neither overwrite the remembered anchor place nor request another
    // alignment, so AlignAll does not re-enter itself, and anchors stay measured from bounds set
    // by code.
    if (!FromLayout)
        RememberAnchorPlace();
    // WM_SIZE goes out only for a real size change, after the new bounds are stored, so OnResize
    // sees them.
    if (sized)
        SizeChanged();
    if (!FromLayout && (moved || sized) && FAlign != alNone)
        RequestAlign();
}

void TControl::SetConstraints(TSizeConstraints* Value)
{
    if (Value)
        FConstraints->Assign(Value);
}

void TControl::ApplyConstraints()
{
    ApplyWindowLimits();
    // Running SetBounds again with the current values pushes them through the changed constraints.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::ApplyWindowLimits()
{
    if (FWidget && FWidget->isWindow()) {
        const TSize frame = ConstraintFrame();
        // A limit of 0 means no limit. Otherwise the frame is taken off and the result is never
        // below 1: MinWidth 10 with a frame of 8 gives a widget minimum of 2, while MaxWidth 0
        // leaves QWIDGETSIZE_MAX.
        auto inside = [](int32_t limit, int32_t border, int32_t none) {
            return limit > 0 ? std::max(1, limit - border) : none;
        };
        FWidget->setMinimumSize(inside(FConstraints->MinWidth(), frame.cx, 0),
                                inside(FConstraints->MinHeight(), frame.cy, 0));
        FWidget->setMaximumSize(inside(FConstraints->MaxWidth(), frame.cx, QWIDGETSIZE_MAX),
                                inside(FConstraints->MaxHeight(), frame.cy, QWIDGETSIZE_MAX));
    }
}

void TControl::UpdateWidgetGeometry()
{
    if (!FWidget)
        return;
    // Control bounds are relative to the parent's client area, which may sit at an offset inside
    // the parent's widget.
    TPoint offset = FParent ? FParent->ClientOffset() : TPoint(0, 0);
    FWidget->setGeometry(FLeft + offset.X, FTop + offset.Y, FWidth, FHeight);
}

void TControl::SizeChanged()
{
    Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientWidth(), ClientHeight()));
}

void TControl::WindowGeometryChanged()
{
}

void TControl::RememberAnchorPlace()
{
    // The place counts as unknown unless there is a parent with a non-empty client area to measure
    // it against.
    FAnchorPlaceKnown = false;
    if (!FParent)
        return;
    TRect client = FParent->ClientRect();
    if (client.IsEmpty())
        return;
    FAnchorPlace = BoundsRect();
    FAnchorParentSize = TSize{client.Width(), client.Height()};
    FAnchorPlaceKnown = true;
}

void TControl::SetClientWidth(int32_t Value)
{
    // The non-client part is kept. Width 100 with client width 92 and SetClientWidth(50) gives a
    // width of 58.
    SetWidth(Value + (FWidth - ClientWidth()));
}

void TControl::SetClientHeight(int32_t Value)
{
    SetHeight(Value + (FHeight - ClientHeight()));
}

TRect TControl::ClientRect() const
{
    // In the base class the client area is the whole control, starting at 0,0.
    return TRect(0, 0, FWidth, FHeight);
}

TPoint TControl::ClientOrigin() const
{
    if (!FWidget)
        return TPoint(0, 0);
    TPoint offset = ClientOffset();
    // mapToGlobal works in the widget's coordinates, so the client offset is added before mapping.
    QPoint p = FWidget->mapToGlobal(QPoint(offset.X, offset.Y));
    return TPoint(p.x(), p.y());
}

TPoint TControl::ClientToScreen(const TPoint& Point) const
{
    TPoint origin = ClientOrigin();
    return TPoint(Point.X + origin.X, Point.Y + origin.Y);
}

TPoint TControl::ScreenToClient(const TPoint& Point) const
{
    TPoint origin = ClientOrigin();
    return TPoint(Point.X - origin.X, Point.Y - origin.Y);
}

TPoint TControl::WidgetToClient(TPoint P) const
{
    TPoint offset = ClientOffset();
    return TPoint(P.X - offset.X, P.Y - offset.Y);
}

void TControl::SetAlign(TAlign Value)
{
    if (FAlign == Value)
        return;
    FAlign = Value;
    if (Value == alTop || Value == alBottom || Value == alLeft || Value == alRight || Value == alClient)
        FAnchors = TAnchors{akLeft, akTop};
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value)
{
    if (FAnchors == Value)
        return;
    FAnchors = Value;
    RememberAnchorPlace();
}

void TControl::RequestAlign()
{
    // A parent that is being destroyed is not realigned.
    if (FParent && !FParent->ComponentState().Contains(csDestroying))
        FParent->AlignAll();
}

// --- State

void TControl::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    // VisibleChanging runs before the value changes. CM_VISIBLECHANGED follows with 1 or 0, then
    // the widget is updated and the parent realigns.
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    UpdateWidgetVisibility();
    RequestAlign();
}

void TControl::VisibleChanging()
{
}

bool TControl::WidgetShouldShow() const
{
    // A control without a parent never shows its widget, even when Visible is set.
    return FVisible && FParent;
}

void TControl::UpdateWidgetVisibility()
{
    if (FWidget)
        FWidget->setVisible(WidgetShouldShow());
}

bool TControl::Showing() const
{
    // Here Showing also needs a parent that is itself Showing, so one hidden ancestor hides the
    // whole chain.
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    if (FWidget)
        FWidget->setEnabled(Value);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const QString& Value)
{
    if (FText == Value)
        return;
    FText = Value;
    Perform(CM_TEXTCHANGED, 0, 0);
}

// --- Font and colour

void TControl::SetFont(TFont* Value)
{
    if (Value)
        FFont->Assign(Value);
}

void TControl::FontChanged()
{
    // A font change that does not come from ParentFontChanged stops the control following its
    // parent's font. FFontFromParent tells the two cases apart.
    if (!FFontFromParent)
        FParentFont = false;
    if (FWidget)
        FWidget->setFont(ToQFont(*FFont));
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    // The flag marks this Assign as coming from the parent, so FontChanged keeps ParentFont set.
    // The flag is reset even when Assign throws.
    FFontFromParent = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        FFontFromParent = false;
        throw;
    }
    FFontFromParent = false;
}

void TControl::SetParentFont(bool Value)
{
    FParentFont = Value;
    ParentFontChanged();
}

void TControl::SetColor(TColor Value)
{
    // Setting a colour always stops the control following its parent's colour, even when the value
    // is unchanged.
    FParentColor = false;
    if (FColor == Value)
        return;
    FColor = Value;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::ParentColorChanged()
{
    // Only a real difference from the parent's colour is stored and announced with
    // CM_COLORCHANGED.
    if (FParentColor && FParent && FColor != FParent->Color()) {
        FColor = FParent->Color();
        Perform(CM_COLORCHANGED, 0, 0);
    }
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    ParentColorChanged();
}

// --- Hints

bool TControl::EffectiveShowHint() const
{
    // The application's switch wins. After that, ParentShowHint defers up the chain to the first
    // control with its own setting, or to a control without a parent.
    if (!Application->ShowHint())
        return false;
    if (FParentShowHint && FParent)
        return FParent->EffectiveShowHint();
    return FShowHint;
}

namespace {

// Stores a value; true when it changed.
template <typename T>
bool store(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TControl::SetHint(const QString& Value)
{
    if (store(FHint, Value))
        UpdateHintShown();
}

void TControl::SetShowHint(bool Value)
{
    // An explicit ShowHint ends following the parent's setting, even when the value is unchanged.
    FParentShowHint = false;
    if (store(FShowHint, Value))
        UpdateHintShown();
}

void TControl::SetParentShowHint(bool Value)
{
    if (store(FParentShowHint, Value))
        UpdateHintShown();
}

void TControl::ShowHintNow(TPoint ScreenPos)
{
    QString text = shortHint(FHint);
    // The hint shows only when hints are on and the part before "|" is not empty. Otherwise a
    // tooltip is hidden only if it is this control's or if none is recorded, so another control's
    // hint stays up.
    if (EffectiveShowHint() && !text.isEmpty()) {
        gHintControl = this;
        QToolTip::showText(QPoint(ScreenPos.X, ScreenPos.Y), text, FWidget);
    } else {
        if (gHintControl == this || !gHintControl)
            hideTooltipNow();
        gHintControl = nullptr;
    }
}

// A hint that changes while it shows follows at once.
void TControl::UpdateHintShown()
{
    // Acts only while this control's tooltip is still on screen. It is shown again at the cursor
    // with the new text, or hidden when the hint no longer applies.
    if (gHintControl != this || !QToolTip::isVisible())
        return;
    QPoint pos = QCursor::pos();
    ShowHintNow(TPoint(pos.x(), pos.y()));
}

// --- Cursor, popup menu, style, capture

void TControl::SetCursor(TCursor Value)
{
    if (FCursor == Value)
        return;
    FCursor = Value;
    if (FWidget) {
        // For crDefault the widget's own cursor is unset, so Qt uses its parent's cursor.
        if (Value == crDefault)
            FWidget->unsetCursor();
        else
            FWidget->setCursor(QCursor(CursorShapeOf(Value)));
    }
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value)
{
    ReferTo(this, FPopupMenu, Value);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    DropReference(FPopupMenu, AComponent, Operation);
}

void TControl::SetControlStyle(TControlStyle Value)
{
    FControlStyle = Value;
    // With csOpaque, Qt is told the control paints its whole area, so the background is not erased
    // before each paint.
    if (FWidget)
        FWidget->setAttribute(Qt::WA_OpaquePaintEvent, Value.Contains(csOpaque));
}

bool TControl::MouseCapture() const
{
    return gCaptureControl == this;
}

// A press captures the mouse by itself (Qt keeps the mouse with the pressed
// widget); without a button down the widget grabs the mouse.
void TControl::SetMouseCapture(bool Value)
{
    if (Value) {
        // Only one control holds the capture at a time, so a new holder first releases the old
        // one.
        if (gCaptureControl && gCaptureControl != this)
            gCaptureControl->SetMouseCapture(false);
        gCaptureControl = this;
        // A grab is made only for a visible widget with no button pressed, because during a press
        // Qt already keeps the mouse.
        if (FWidget && QGuiApplication::mouseButtons() == Qt::NoButton && FWidget->isVisible())
            FWidget->grabMouse();
    } else if (gCaptureControl == this) {
        gCaptureControl = nullptr;
        // Releases only a grab that this widget holds.
        if (FWidget && QWidget::mouseGrabber() == FWidget)
            FWidget->releaseMouse();
    }
}

// --- Messages

void TControl::WndProc(TMessage& Message)
{
    Dispatch(Message);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // The result starts at 0. Handlers set it, and Perform returns it.
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::DefaultHandler(TMessage& Message)
{
    Message.Result = 0;
    // Without a bridge, for example after the widget is gone, a message that reaches the default
    // just gets a result of 0.
    if (FBridge)
        FBridge->DefaultReached(Message);
}

namespace {

TMouseButton buttonOf(UINT msg)
{
    // The down, up and double-click messages of each button are checked as one range. Every other
    // message, the left button's included, maps to mbLeft.
    if (msg >= WM_RBUTTONDOWN && msg <= WM_RBUTTONDBLCLK)
        return mbRight;
    if (msg >= WM_MBUTTONDOWN && msg <= WM_MBUTTONDBLCLK)
        return mbMiddle;
    return mbLeft;
}

} // namespace

void TControl::Dispatch(TMessage& Message)
{
    const UINT msg = Message.Msg;
    // Coordinates and shift state are decoded for every message but used only by the mouse cases.
    const int32_t x = GET_X_LPARAM(Message.LParam);
    const int32_t y = GET_Y_LPARAM(Message.LParam);
    const TShiftState keys = KeysToShiftState(LOWORD(Message.WParam));
    const bool stdEvents = !FControlStyle.Contains(csNoStdEvents);
    // An event handler may free the control; nothing touches it after that.
    std::weak_ptr<void> alive = FAlive;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        DefaultHandler(Message);
        // Only the left button captures the mouse and arms csClicked. A click needs the press and
        // the release on the same control.
        if (msg == WM_LBUTTONDOWN) {
            if (FControlStyle.Contains(csCaptureMouse))
                SetMouseCapture(true);
            if (FControlStyle.Contains(csClickEvents))
                FControlState.Include(csClicked);
        }
        if (stdEvents)
            MouseDown(buttonOf(msg), keys, x, y);
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        DefaultHandler(Message);
        if (msg == WM_LBUTTONDBLCLK) {
            if (FControlStyle.Contains(csCaptureMouse))
                SetMouseCapture(true);
            if (FControlStyle.Contains(csClickEvents))
                DblClick();
            if (alive.expired())
                return;
        }
        if (stdEvents)
            MouseDown(buttonOf(msg), keys + ssDouble, x, y);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        DefaultHandler(Message);
        if (msg == WM_LBUTTONUP) {
            if (FControlStyle.Contains(csCaptureMouse))
                SetMouseCapture(false);
            if (FControlState.Contains(csClicked)) {
                FControlState.Exclude(csClicked);
                // Click fires only when the release is inside the client area, so a press dragged
                // out and released outside gives no click. csClicked is cleared either way.
                if (ClientRect().Contains(TPoint(x, y)))
                    Click();
            }
        } else if (msg == WM_RBUTTONUP) {
            TPoint screen = ClientToScreen(TPoint(x, y));
            // A right release raises WM_CONTEXTMENU at the screen point, before OnMouseUp runs.
            Perform(WM_CONTEXTMENU, 0, MAKELPARAM(screen.X, screen.Y));
        }
        if (alive.expired())
            return;
        if (stdEvents)
            MouseUp(buttonOf(msg), keys, x, y);
        break;
    case WM_MOUSEMOVE:
        DefaultHandler(Message);
        if (stdEvents)
            MouseMove(keys, x, y);
        break;
    case WM_MOUSEWHEEL:
        // A wheel step taken by the control's own events gives a result of 1. Otherwise the Qt
        // wheel event is marked ignored and default handling gets it, and if the widget does not
        // accept it the parent is asked and its result is returned.
        if (DoMouseWheel(keys, GET_WHEEL_DELTA_WPARAM(Message.WParam), TPoint(x, y))) {
            Message.Result = 1;
        } else if (!alive.expired()) {
            // What neither the control nor its widget takes goes on to the
            // parent, as the original's default handling does.
            QEvent* e = FCurrentEvent && FCurrentEvent->type() == QEvent::Wheel ? FCurrentEvent : nullptr;
            if (e)
                e->ignore();
            DefaultHandler(Message);
            if (!(e && e->isAccepted()) && FParent)
                Message.Result = FParent->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
        }
        break;
    case CM_MOUSEENTER:
        if (OnMouseEnter)
            OnMouseEnter(this);
        if (!alive.expired())
            DefaultHandler(Message);
        break;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        if (!alive.expired())
            DefaultHandler(Message);
        break;
    case WM_CONTEXTMENU: {
        // An LParam of all ones marks a context menu opened from the keyboard. OnContextPopup then
        // gets the point (-1, -1).
        bool keyboard = uint32_t(Message.LParam) == 0xFFFFFFFFu;
        TPoint client = keyboard ? TPoint(-1, -1) : ScreenToClient(TPoint(x, y));
        bool handled = false;
        DoContextPopup(client, handled);
        if (alive.expired())
            return;
        // The menu pops up only when OnContextPopup left the request unhandled and the menu has
        // AutoPopup. A request still unhandled goes to the parent.
        if (!handled && FPopupMenu && FPopupMenu->AutoPopup()) {
            // From the keyboard the menu opens at the client area's corner.
            TPoint at = keyboard ? ClientToScreen(TPoint(0, 0)) : TPoint(x, y);
            FPopupMenu->SetPopupComponent(this);
            FPopupMenu->Popup(at.X, at.Y);
            handled = true;
        }
        if (handled)
            Message.Result = 1;
        else if (FParent)
            Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
        break;
    }
    case WM_SIZE:
        DefaultHandler(Message);
        // OnResize runs after the default handling of WM_SIZE.
        Resize();
        break;
    default:
        DefaultHandler(Message);
        break;
    }
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (!handled) {
        if (WheelDelta < 0 && OnMouseWheelDown)
            OnMouseWheelDown(this, Shift, MousePos, handled);
        else if (WheelDelta > 0 && OnMouseWheelUp)
            OnMouseWheelUp(this, Shift, MousePos, handled);
    }
    return handled;
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled)
{
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// --- Painting and order

void TControl::Invalidate()
{
    if (FWidget)
        FWidget->update();
}

void TControl::Update()
{
    // Update paints at once, and only for a visible widget, while Invalidate just schedules a
    // paint.
    if (FWidget && FWidget->isVisible())
        FWidget->repaint();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::BringToFront()
{
    // The widget's stacking changes, and the parent's MoveControl is told as well, with true for
    // the front and false for the back.
    if (FWidget)
        FWidget->raise();
    if (FParent)
        FParent->MoveControl(this, true);
}

void TControl::SendToBack()
{
    if (FWidget)
        FWidget->lower();
    if (FParent)
        FParent->MoveControl(this, false);
}
