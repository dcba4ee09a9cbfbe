#pragma once
// The base of every control: a component with a place on its parent, a
// window procedure, and the inherited mouse events.
//
// Every control wraps one QWidget that it owns and destroys; the QWidget's
// Qt parent only decides where it shows. Qt events that reach the widget
// become window messages (Messages.h) and go through the virtual WndProc.
// The inherited WndProc fires the inherited events and calls the virtual
// methods (MouseDown, Click, Resize ...); a subclass that overrides WndProc
// and does not pass a message on keeps it from them. What reaches
// DefaultHandler is handed to the widget's own Qt handling, so a control
// built on a ready-made Qt widget keeps that widget's behaviour.
//
// Writing a control:
//  - A plain control (painted by the layer, TCustomControl) uses the public
//    constructor; the layer makes the widget.
//  - A control built on a Qt widget passes it to the protected constructor,
//    freshly made and without parent, in the member initialiser:
//        TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit) {}
//    and reaches it later through Widget() (static_cast to its class). Its
//    header forward-declares Qt classes only; Qt headers go in the .cpp.
//  - Custom behaviour goes into a WndProc override that handles its
//    messages and passes the rest to the inherited WndProc, or into the
//    virtual methods below.
//
// Bounds are in the parent's client coordinates; Width and Height include
// the non-client border of a windowed control. No exception leaves a Qt
// event: the layer hands it to Application->HandleException.

#include "platform/rtl/TComponent.h"
#include "platform/rtl/TNotifyEvent.h"
#include "platform/rtl/TSet.h"
#include "platform/rtl/Types.h"
#include "platform/wcl/Messages.h"
#include "platform/wcl/TColor.h"
#include "platform/wcl/TCursor.h"
#include "platform/wcl/TFont.h"
#include "platform/wcl/TShiftState.h"
#include "platform/wcl/TSizeConstraints.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class QEvent;
class TWinControl;
class TPopupMenu;
class TControlBridge;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption,
    csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
    csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint,
    csParentBackground
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem { csLButtonDown, csClicked, csPalette, csReadingState, csFocusing, csCreating, csAligning };
using TControlState = TSet<TControlStateItem>;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    QString ClassName() const override { return QStringLiteral("TControl"); }

    // --- Parent and place
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Moves and sizes the control; a new size sends WM_SIZE, which realigns
    // its children and fires OnResize. Negative sizes count as 0.
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect BoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    int32_t ClientWidth() const { return ClientRect().Right; }
    int32_t ClientHeight() const { return ClientRect().Bottom; }
    void SetClientWidth(int32_t Value);
    void SetClientHeight(int32_t Value);
    // (0, 0, client width, client height).
    virtual TRect ClientRect() const;
    // The screen position of the client area's top left corner.
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& Point) const;
    TPoint ScreenToClient(const TPoint& Point) const;

    // Limits of the size; SetBounds and the layout keep to them.
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* Value);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);

    // --- State
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    virtual QString Text() const { return FText; }
    virtual void SetText(const QString& Value);
    QString Caption() const { return Text(); }
    void SetCaption(const QString& Value) { SetText(Value); }

    // The font and colour. A control with ParentFont (ParentColor) takes
    // its parent's and follows its changes until it is given its own.
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);

    // The menu a right click (or the context-menu key) pops up, unless
    // OnContextPopup handles it; the control does not own it and forgets
    // it when it is freed.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value);
    TControlState ControlState() const { return FControlState; }

    // Keeps mouse input with this control while set (a press of a control
    // with csCaptureMouse sets it until the release).
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);

    // --- Messages
    virtual void WndProc(TMessage& Message);
    // Delivers a message to WndProc at once and returns its result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);

    // --- Painting and order
    // Asks for the control to be painted again.
    virtual void Invalidate();
    // Paints what is invalid now.
    void Update();
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    // The wrapped widget, for the layer's own use.
    QWidget* Widget() const { return FWidget; }
    // Expires when the control is destroyed: code that fires an event whose
    // handler may free the control, or a call that comes later from another
    // thread, checks it before going on.
    std::weak_ptr<void> AliveToken() const { return FAlive; }
    // The control that wraps a widget (or its nearest wrapped ancestor).
    static TControl* FromWidget(const QWidget* Widget);

    // --- Events
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TContextPopupEvent OnContextPopup;

protected:
    // Takes ownership of AWidget, a widget without parent.
    TControl(TComponent* AOwner, QWidget* AWidget);

    // The message's handling by the control class itself, after WndProc:
    // the inherited message handlers, then DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    // The widget's own Qt handling of the Qt event the message came from;
    // nothing for messages that did not come from Qt.
    virtual void DefaultHandler(TMessage& Message);

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    // OnMouseWheel, then OnMouseWheelDown or OnMouseWheelUp; true when handled.
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    virtual void Resize();
    // Called before Visible changes.
    virtual void VisibleChanging();
    // Asks the parent to lay out its aligned and anchored children again.
    void RequestAlign();
    void Notification(TComponent* AComponent, TOperation Operation) override;

    void IncludeControlState(TControlStateItem Item) { FControlState.Include(Item); }
    void ExcludeControlState(TControlStateItem Item) { FControlState.Exclude(Item); }

    // The widget's rectangle in its Qt parent, including the parent's
    // client offset.
    void UpdateWidgetGeometry();
    // Whether the widget should be shown: visible with a parent (windows
    // decide for themselves).
    virtual bool WidgetShouldShow() const;
    virtual void UpdateWidgetVisibility();
    // Sets the bounds from the layout, without remembering them as the
    // place the anchors keep.
    void SetBoundsFromLayout(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    // Runs after the size changed: WM_SIZE, realign, OnResize.
    virtual void SizeChanged();

    // The Qt event being handled while a message made from it is delivered
    // (nullptr for sent and posted messages).
    QEvent* CurrentEvent() const { return FCurrentEvent; }
    // The client area's offset in the widget: the non-client border.
    virtual TPoint ClientOffset() const { return TPoint(0, 0); }
    TPoint WidgetToClient(TPoint P) const;
    // A window's widget was moved, resized or framed by the window system.
    virtual void WindowGeometryChanged();
    // What the constrained size holds beyond the control's own: a form's
    // constraints limit its outer size, frame included. None for controls.
    virtual TSize ConstraintFrame() const { return TSize{}; }
    // Brings the size within the constraints again after they changed.
    virtual void ApplyConstraints();
    // A window's limits for the window system, which keeps the user's
    // resizing of the area inside its frame within them.
    void ApplyWindowLimits();

private:
    friend class TControlBridge;
    friend class TWinControl;

    void Init();
    void SetBoundsCore(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight, bool FromLayout);
    void WidgetDestroyed();
    void DestroyWidget();
    void RememberAnchorPlace();
    void ShowHintNow(TPoint ScreenPos);
    void FontChanged();
    // Takes the parent's font (colour) when ParentFont (ParentColor) is set.
    void ParentFontChanged();
    void ParentColorChanged();
    bool EffectiveShowHint() const;
    void UpdateHintShown();

    std::shared_ptr<void> FAlive = std::make_shared<char>();
    QWidget* FWidget = nullptr;
    TControlBridge* FBridge = nullptr;
    QEvent* FCurrentEvent = nullptr;

    TWinControl* FParent = nullptr;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    // The place and the parent's client size the anchors keep distances to.
    TRect FAnchorPlace;
    TSize FAnchorParentSize;
    bool FAnchorPlaceKnown = false;

    std::unique_ptr<TSizeConstraints> FConstraints;
    std::unique_ptr<TFont> FFont;
    bool FFontFromParent = false;
    bool FParentFont = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    bool FVisible = true;
    bool FEnabled = true;
    QString FText;
    QString FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
};
