#pragma once
// A form: a top-level window that hosts controls. It shows and closes with
// its events, keeps track of the focused control (OnEnter and OnExit of the
// controls between the old and the new focus), handles the dialog keys
// (Tab and the arrows move the focus) and can run modally.
//
// A form starts hidden. Application->CreateForm runs OnCreate after the
// constructor; code that creates a form with new calls AfterConstruction.

#include "platform/wcl/TWinControl.h"

class QEventLoop;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = std::function<void(WORD Key, TShiftState Shift, bool& Handled)>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    QString ClassName() const override { return QStringLiteral("TForm"); }

    // Runs OnCreate once.
    void AfterConstruction();
    // Runs OnDestroy, once. A form whose OnDestroy handler is one of its own
    // methods calls it first in its destructor, while the form is whole;
    // otherwise the base destructor runs the event.
    void BeforeDestruction();

    // The caption is the window title.
    void SetText(const QString& Value) override;
    // The window's frame: bsSizeable (the default) lets the user resize
    // the window; bsSingle, bsDialog and bsToolWindow keep its size, and a
    // dialog or tool frame has no minimise and maximise buttons; bsNone has
    // neither frame nor title bar.
    void SetBorderStyle(TBorderStyle Value) override;
    // The buttons of the title bar; without biSystemMenu there are none.
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TRect NonClientInsets() const override;
    bool Showing() const override;
    // The bounds are those of the area inside the frame; the constraints
    // limit the outer size, frame included, once the window system has told
    // the frame's size (until then the frame counts as none). The size
    // asked for is kept, so a frame that becomes known may let the window
    // return to it.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // Shows the form and brings it to the front.
    void Show();
    // OnCloseQuery, then OnClose with caHide (the main form ends the
    // application); a modal form only sets ModalResult to mrCancel.
    void Close();
    // Frees the form once the message being handled is done.
    void Release();
    // Shows the form modally and handles messages until ModalResult is set;
    // returns it. Raises EInvalidOperation "Cannot make a visible window
    // modal" for a form that is visible already.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value);
    bool Modal() const { return FModal; }
    bool Active() const;

    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    // Gives Control the focus (when the form is active; otherwise when it
    // becomes active).
    void FocusControl(TWinControl* Control);
    void SetFocus() override;
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    // Whether the key is a shortcut of the form, run by OnShortCut or by
    // an action of the form's action lists.
    virtual bool IsShortCut(WORD Key, TShiftState Shift);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TShortCutEvent OnShortCut;
    // Runs at the start of TForm's destructor, while the components still
    // exist but after the destructors of the classes derived from TForm: a
    // handler must not use their own members.
    TNotifyEvent OnDestroy;

protected:
    void Dispatch(TMessage& Message) override;
    bool WidgetShouldShow() const override { return Visible(); }
    void WindowGeometryChanged() override;
    void SizeChanged() override;
    TSize ConstraintFrame() const override { return FFrame; }
    void ApplyConstraints() override;
    // The frame's widths around the window (left, top, right, bottom) as
    // the window system tells them; none before it has framed the window.
    virtual TRect WindowFrameMargins() const;
    virtual void DoCreate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual bool CloseQuery();

private:
    friend class TWinControl;

    void UpdateWidgetVisibility() override;
    // Sends CM_EXIT up from the old focus and CM_ENTER down to Control.
    void SetFocusedControl(TWinControl* Control);
    void ControlDestroying(TWinControl* Control);
    void PlaceOnFirstShow();
    // The window flags of the border style and icons, and the fixed size of
    // a frame the user cannot resize.
    void ApplyWindowStyle();
    bool FixedSize() const;
    void ApplyFixedSize();

    // Reads the frame's size and applies the constraints again when it
    // changed.
    void UpdateFrame();

    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TSize FFrame;
    TSize FAskedSize;
    TPosition FPosition = poDefaultPosOnly;
    bool FCreated = false;
    bool FDestroyRun = false;
    bool FShownOnce = false;
    bool FKeyPreview = false;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
};

// The form a control is on, nullptr when none.
TForm* GetParentForm(const TControl* Control);
