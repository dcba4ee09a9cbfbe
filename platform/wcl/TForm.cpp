/*
 * Gives a TWinControl a top-level Qt window. Border style and icons become window flags, the
 * window's geometry and frame feed back into the control's bounds, and Visible drives showing with
 * OnShow, OnHide and placement on first show. Close runs OnCloseQuery and OnClose, then ends the
 * application for the main form or hides or releases the form. ShowModal runs a nested QEventLoop
 * that a ModalResult ends. Focus is tracked as an active and a focused control, with CM_EXIT and
 * CM_ENTER sent along the parent chains.
 */
#include "platform/wcl/TForm.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/QtColor.h"
#include "platform/wcl/TActionList.h"
#include "platform/wcl/TApplication.h"
#include "platform/wcl/TControlBridge.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

// Brings a window to the front where the window system can.
void RaiseWindow(QWidget* w)
{
    // The offscreen platform skips raise; activation is still asked for.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
    w->activateWindow();
}

} // namespace

TForm* GetParentForm(const TControl* Control)
{
    const TControl* c = Control;
    // Walks to the topmost parent; the result is null when that top control is not a TForm.
    while (c && c->Parent())
        c = c->Parent();
    return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner)
{
    Widget()->setWindowFlag(Qt::Window);
    // The form's own widget takes no keyboard focus; its controls do.
    Widget()->setFocusPolicy(Qt::NoFocus);
    SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    SetBorderStyle(bsSizeable);
}

TForm::~TForm()
{
    Destroying();
    // FDestroyRun keeps OnDestroy to one call when BeforeDestruction already ran earlier.
    BeforeDestruction();
    // Asks the nested loop of a running ShowModal to return, so it does not keep running for a
    // form that is gone.
    if (FModalLoop)
        FModalLoop->quit();
}

void TForm::BeforeDestruction()
{
    if (FDestroyRun)
        return;
    FDestroyRun = true;
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::AfterConstruction()
{
    // Whoever calls it, OnCreate runs only once.
    if (FCreated)
        return;
    FCreated = true;
    DoCreate();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::SetText(const QString& Value)
{
    TWinControl::SetText(Value);
    if (Widget())
        Widget()->setWindowTitle(Value);
}

// --- Frame

void TForm::SetBorderStyle(TBorderStyle Value)
{
    // Read before the style changes, so a switch from a fixed to a sizeable frame can be spotted.
    bool wasFixed = FixedSize();
    TWinControl::SetBorderStyle(Value);
    ApplyWindowStyle();
    if (wasFixed && !FixedSize()) {
        // Back to the limits of the constraints.
        Constraints()->OnChange(Constraints());
    }
    ApplyFixedSize();
}

void TForm::SetBorderIcons(TBorderIcons Value)
{
    FBorderIcons = Value;
    ApplyWindowStyle();
}

bool TForm::FixedSize() const
{
    return BorderStyle() != bsSizeable && BorderStyle() != bsSizeToolWin;
}

void TForm::ApplyFixedSize()
{
    // A fixed frame pins the widget to the current size, so the user cannot resize it.
    if (FixedSize() && Widget())
        Widget()->setFixedSize(Width(), Height());
}

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    // A move keeps the size asked for before.
    if (AWidth != Width() || AHeight != Height())
        FAskedSize = TSize{AWidth, AHeight};
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// The size limits of the constraints give way to a fixed frame's.
void TForm::ApplyConstraints()
{
    ApplyWindowLimits();
    // Re-applies FAskedSize, the last size asked for, at the current position once the limits are
    // set.
    TWinControl::SetBounds(Left(), Top(), FAskedSize.cx, FAskedSize.cy);
    ApplyFixedSize();
}

TRect TForm::WindowFrameMargins() const
{
    const QWindow* window = Widget() ? Widget()->windowHandle() : nullptr;
    if (!window)
        return TRect();
    const QMargins margins = window->frameMargins();
    // Each field holds one margin's thickness, so Right and Bottom are widths, not coordinates.
    return TRect(margins.left(), margins.top(), margins.right(), margins.bottom());
}

void TForm::UpdateFrame()
{
    const TRect margins = WindowFrameMargins();
    const TSize frame{margins.Left + margins.Right, margins.Top + margins.Bottom};
    // An unchanged frame total skips re-applying the limits and size.
    if (frame == FFrame)
        return;
    FFrame = frame;
    ApplyConstraints();
}

void TForm::SizeChanged()
{
    TWinControl::SizeChanged();
    // After any size change a fixed frame is pinned to the new size.
    ApplyFixedSize();
}

void TForm::ApplyWindowStyle()
{
    QWidget* w = Widget();
    // For example bsSingle with biSystemMenu and biMinimize gives Window, CustomizeWindowHint,
    // WindowTitleHint, system menu, close and minimize hints.
    Qt::WindowFlags flags = Qt::Window;
    TBorderStyle style = BorderStyle();
    if (style == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style == bsToolWindow || style == bsSizeToolWin)
            flags |= Qt::Tool;
        if (FBorderIcons.Contains(biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // Minimize and maximize buttons go only with bsSingle and bsSizeable; other styles get
            // at most close and help.
            bool plain = style == bsSingle || style == bsSizeable;
            if (plain && FBorderIcons.Contains(biMinimize))
                flags |= Qt::WindowMinimizeButtonHint;
            if (plain && FBorderIcons.Contains(biMaximize))
                flags |= Qt::WindowMaximizeButtonHint;
            if (FBorderIcons.Contains(biHelp))
                flags |= Qt::WindowContextHelpButtonHint;
        }
    }
    // Equal flags return early, since setWindowFlags hides the window.
    if (w->windowFlags() == flags)
        return;
    // New flags take the window off the screen; it comes back.
    bool shown = w->isVisible();
    w->setWindowFlags(flags);
    if (shown)
        w->show();
}

TRect TForm::NonClientInsets() const
{
    return TRect(0, 0, 0, 0);
}

bool TForm::Showing() const
{
    // Both the Visible property and the widget's own visibility must hold.
    return Visible() && Widget() && Widget()->isVisible();
}

bool TForm::Active() const
{
    return Widget() && Widget()->isActiveWindow();
}

// --- Showing and closing

void TForm::PlaceOnFirstShow()
{
    if (FShownOnce)
        return;
    // Set before any return, so a missing screen also ends placement for good.
    FShownOnce = true;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    QRect r;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TForm* center = nullptr;
        if (FPosition == poMainFormCenter)
            center = Application->MainForm();
        else if (FPosition == poOwnerFormCenter)
            center = dynamic_cast<TForm*>(Owner());
        // The screen's available area is used when the form to centre on is missing, is this form
        // or is hidden. With an area of 1920x1040 at 0,0 and a 320x240 form, Left becomes 800 and
        // Top 400.
        if (center && center != this && center->Visible())
            r = center->Widget()->geometry();
        else
            r = area;
        SetBounds(r.left() + (r.width() - Width()) / 2, r.top() + (r.height() - Height()) / 2, Width(), Height());
        break;
    }
    // Other positions keep the bounds as they are.
    default:
        break;
    }
}

void TForm::UpdateWidgetVisibility()
{
    QWidget* w = Widget();
    if (!w)
        return;
    bool show = Visible();
    // When the widget already matches, nothing happens, so OnShow and OnHide run only on a real
    // change.
    if (show == w->isVisible())
        return;
    if (show) {
        PlaceOnFirstShow();
        // An error of the show event is reported and the window shown all
        // the same, without the rest of the handler.
        try {
            DoShow();
        } catch (...) {
            Application->HandleException(this);
        }
        // OnShow may have hidden the form or dropped its widget; the window is then not shown.
        if (!Visible() || !Widget())
            return;
        w->show();
        RaiseWindow(w);
    } else {
        // The window is hidden before OnHide runs.
        w->hide();
        DoHide();
    }
}

void TForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TForm::Show()
{
    SetVisible(true);
    // Raises even when the form was already visible and SetVisible changed nothing.
    if (Widget())
        RaiseWindow(Widget());
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TForm::Close()
{
    // In a modal loop Close only sets mrCancel; ShowModal runs OnCloseQuery and OnClose itself.
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // The owning application is used, else the global Application when one exists.
    auto* app = dynamic_cast<TApplication*>(Owner());
    if (!app && TApplicationAccess::Exists())
        app = Application;
    // Closing the main form terminates the application whatever action OnClose left, unless it was
    // caNone.
    if (app && app->MainForm() == this) {
        app->Terminate();
        return;
    }
    if (action == caHide || action == caMinimize)
        Hide();
    else
        Release();
}

void TForm::Release()
{
    QPointer<QWidget> widget = Widget();
    TForm* self = this;
    // Deletion waits for the event loop, so the caller can finish with the form. Tied to the
    // widget: if the widget is destroyed first, the form is not deleted here.
    QTimer::singleShot(0, widget, [self, widget] {
        if (widget)
            delete self;
    });
}

void TForm::SetModalResult(TModalResult Value)
{
    FModalResult = Value;
    // Quit only for a modal form with a result other than mrNone; otherwise the value is just
    // stored.
    if (FModal && Value != mrNone && FModalLoop)
        FModalLoop->quit();
}

TModalResult TForm::ShowModal()
{
    // A visible, disabled or already modal form throws before any state changes.
    if (Visible() || !Enabled() || FModal)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    QWidget* w = Widget();
    w->setWindowModality(Qt::ApplicationModal);
    FModal = true;
    FModalResult = mrNone;
    QPointer<QWidget> alive = w;
    QEventLoop loop;
    FModalLoop = &loop;
    try {
        Show();
        // alive becomes null when the widget is destroyed, which ends the loop with mrCancel.
        while (alive) {
            // A result set already, for instance by OnShow, skips exec, since a quit asked before
            // exec starts does not stop it.
            if (FModalResult == mrNone)
                loop.exec();
            if (!alive)
                break;
            // Application termination while the dialog waits counts as cancel.
            if (TApplicationAccess::Exists() && Application->Terminated() && FModalResult == mrNone)
                FModalResult = mrCancel;
            // exec can return with no result set; the dialog then waits again.
            if (FModalResult == mrNone)
                continue;
            // Closing may be refused; the dialog then goes on.
            TCloseAction action = caHide;
            if (CloseQuery())
                DoClose(action);
            else
                action = caNone;
            if (action != caNone)
                break;
            // A refused close clears the result and the dialog goes on waiting.
            FModalResult = mrNone;
        }
    } catch (...) {
        // Members are touched only while the widget, and so the form, still exists.
        if (alive) {
            FModalLoop = nullptr;
            FModal = false;
            w->setWindowModality(Qt::NonModal);
        }
        throw;
    }
    // After the widget was destroyed no member is touched.
    if (!alive)
        return mrCancel;
    FModalLoop = nullptr;
    FModal = false;
    Hide();
    w->setWindowModality(Qt::NonModal);
    return FModalResult;
}

void TForm::WindowGeometryChanged()
{
    QWidget* w = Widget();
    if (!w)
        return;
    QRect g = w->geometry();
    // Only a real difference updates the bounds, so echoes of the form's own changes stop here.
    bool sized = g.width() != Width() || g.height() != Height();
    if (sized || g.x() != Left() || g.y() != Top()) {
        // A size the window system or the user chose is the one asked for.
        if (sized)
            FAskedSize = TSize{g.width(), g.height()};
        SetBoundsFromLayout(g.x(), g.y(), g.width(), g.height());
    }
    // The window system tells the frame once it has framed the window.
    UpdateFrame();
}

// --- Focus

void TForm::SetFocus()
{
    // A hidden or disabled form throws EInvalidOperation.
    if (!Visible() || !Enabled())
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    Widget()->activateWindow();
    if (FActiveControl && FActiveControl->Widget())
        FActiveControl->Widget()->setFocus(Qt::OtherFocusReason);
    else
        Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::SetActiveControl(TWinControl* Control)
{
    if (FActiveControl == Control)
        return;
    // The control must be able to take focus and sit on this form; nullptr just clears the active
    // control.
    if (Control && (!Control->CanFocus() || GetParentForm(Control) != this))
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    FActiveControl = Control;
    if (Control && Control->Widget())
        Control->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::FocusControl(TWinControl* Control)
{
    // Unlike SetActiveControl, nothing is checked and no exception is raised.
    FActiveControl = Control;
    if (Control && Control->Widget())
        Control->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::SetFocusedControl(TWinControl* Control)
{
    // ActiveControl is set even when the focus itself does not change.
    FActiveControl = Control;
    if (FFocusedControl == Control)
        return;
    // The controls left: from the old focus up to the first one that also
    // holds the new focus.
    std::vector<TWinControl*> exits;
    // With focus moving from Edit1 in Panel1 to Edit2 in Panel2, exits becomes Edit1, Panel1 and
    // enters becomes Panel2, Edit2, outermost first.
    for (TWinControl* c = FFocusedControl; c && c != this; c = c->Parent()) {
        if (c->ContainsControl(Control))
            break;
        exits.push_back(c);
    }
    std::vector<TWinControl*> enters;
    for (TWinControl* c = Control; c && c != this; c = c->Parent()) {
        if (FFocusedControl && c->ContainsControl(FFocusedControl))
            break;
        enters.insert(enters.begin(), c);
    }
    // Set before the messages, so the CM_EXIT and CM_ENTER handlers see the new focus.
    FFocusedControl = Control;
    for (TWinControl* c : exits)
        c->Perform(CM_EXIT, 0, 0);
    for (TWinControl* c : enters)
        c->Perform(CM_ENTER, 0, 0);
}

void TForm::ControlDestroying(TWinControl* Control)
{
    // Each pointer is cleared when the destroyed control or anything it contains holds it.
    if (FActiveControl && Control->ContainsControl(FActiveControl))
        FActiveControl = nullptr;
    if (FFocusedControl && Control->ContainsControl(FFocusedControl))
        FFocusedControl = nullptr;
}

bool TForm::IsShortCut(WORD Key, TShiftState Shift)
{
    bool handled = false;
    if (OnShortCut)
        OnShortCut(Key, Shift, handled);
    // OnShortCut goes first; DispatchShortCut runs only when it left handled false.
    return handled || DispatchShortCut(this, Key, Shift);
}

void TForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CLOSE:
        // WM_CLOSE goes through Close, with its queries and actions, and not to the base.
        Close();
        break;
    case CM_COLORCHANGED:
        if (QWidget* w = Widget()) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, ToQColor(Color()));
            w->setPalette(palette);
            // Auto-fill makes the widget paint the palette's Window colour as its background.
            w->setAutoFillBackground(true);
        }
        TWinControl::Dispatch(Message);
        break;
    case CM_DIALOGKEY: {
        WORD key = WORD(Message.WParam);
        TShiftState shift = KeyDataToShiftState(Message.LParam);
        // Tab without Ctrl or Alt moves forward and Shift+Tab backward; Result 1 marks the key as
        // taken.
        if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
            SelectNext(FActiveControl, !shift.Contains(ssShift), true);
            Message.Result = 1;
            return;
        }
        // Arrows move within the active control's parent, Right and Down forward; the key counts
        // as taken even without a parent.
        if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && FActiveControl) {
            if (TWinControl* parent = FActiveControl->Parent())
                parent->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
            Message.Result = 1;
            return;
        }
        TWinControl::Dispatch(Message);
        break;
    }
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}
