#pragma once
// A windowed control: it has a handle, takes the keyboard focus, holds
// child controls and lays out those that are aligned or anchored, and has
// the key and focus events.
//
// Keys reach the focused control as WM_KEYDOWN / WM_SYSKEYDOWN (Alt held),
// WM_CHAR for the character the key types, and WM_KEYUP / WM_SYSKEYUP.
// Before WM_KEYDOWN, Tab, the arrow keys, Enter and Esc are offered to the
// form (CM_DIALOGKEY: Tab and the arrows move the focus) unless the control
// asks for them through its WM_GETDLGCODE answer. A key that OnKeyDown sets
// to 0 is not processed further; a character that OnKeyPress sets to 0 is
// not typed.
//
// Destroying a windowed control destroys its child controls first, as
// their windows cannot outlive it; they leave their owners then.

#include "platform/wcl/TControl.h"

#include <vector>

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    QString ClassName() const override { return QStringLiteral("TWinControl"); }

    // --- Children, in creation order (the order BringToFront and SendToBack
    // change)
    int32_t ControlCount() const { return int32_t(FControls.size()); }
    TControl* Controls(int32_t Index) const;
    bool ContainsControl(const TControl* Control) const;

    // --- Handle: allocated with the control, unique for the process
    HWND Handle() const { return FHandle; }
    bool HandleAllocated() const { return true; }
    // The windowed control a handle names, nullptr once it is gone.
    static TWinControl* FindControl(HWND Handle);

    // --- Focus
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
    // when the control cannot take the focus.
    virtual void SetFocus();
    virtual bool Focused() const;
    // Showing and enabled up to its form.
    virtual bool CanFocus() const;
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    // The place in the parent's tab order; -1 until it has a parent.
    int32_t TabOrder() const;
    void SetTabOrder(int32_t Value);
    // Focuses the next (or previous) control after CurControl in the tab
    // order of this control's children and theirs, wrapping around.
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    // This control's windowed descendants in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;

    // --- Layout
    void DisableAlign();
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel > 0; }
    TRect ClientRect() const override;
    bool Showing() const override;

    // --- Border: a bevel and border around the client area, outside it
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBevelEdges BevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges Value);
    int32_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int32_t Value);
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TBorderStyle Value);
    // The widths of the border on each side (Left, Top, Right, Bottom).
    virtual TRect NonClientInsets() const;

    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool Value) { FParentBackground = Value; }

    // --- Events
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    TWinControl(TComponent* AOwner, QWidget* AWidget);

    void Dispatch(TMessage& Message) override;
    // Lays out the aligned children in Rect (alTop, alBottom, alLeft,
    // alRight, then alClient, each kind in child order) and moves the
    // anchored ones with the client size.
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    // The part of the client area the aligned children share.
    virtual void AdjustClientRect(TRect& Rect);

    // A control being hidden that holds the focus, itself or through a
    // control inside it, hands it on to the next control of its form in tab
    // order that can take it (the form itself when none can), so the
    // keyboard never stays with a control the user cannot see.
    void HandOnFocus();

    // Fire OnKeyDown, OnKeyUp, OnKeyPress; the Key may be changed or zeroed.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char16_t& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // Lays the client area out again after a border property changed.
    void BorderChanged();
    TPoint ClientOffset() const override;
    // Draws the border around the client area (after the widget painted).
    void PaintBorder();

    // The form's handling of a key before the control sees it: its
    // shortcuts, then the dialog keys. True when the key was taken.
    bool PreviewKey(WORD Key, LPARAM KeyData);
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);

private:
    friend class TControl;
    friend class TControlBridge;

    void InitWin();
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    void MoveControl(TControl* AControl, bool ToFront);
    void AlignAll();
    void LayoutAnchored(TControl* AControl);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    HWND FHandle = nullptr;
    bool FTabStop = false;
    int32_t FAlignLevel = 0;
    bool FRealignPending = false;
    TBevelKind FBevelKind = bkNone;
    TBevelCut FBevelInner = bvRaised;
    TBevelCut FBevelOuter = bvLowered;
    TBevelEdges FBevelEdges{beLeft, beTop, beRight, beBottom};
    int32_t FBevelWidth = 1;
    int32_t FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FDoubleBuffered = false;
    bool FParentBackground = true;
};
