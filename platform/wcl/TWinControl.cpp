/*
 * Implements windowed controls. Each one gets a process-unique handle, registered in a global map
 * so FindControl can resolve it. It keeps its children in creation order, plus a separate tab list
 * of its windowed children, and lays out aligned and anchored children when its size, border or
 * alignment changes. Focus requests go through the parent form, and the tab lists are flattened
 * depth-first to find the next control. Dispatch routes key, focus, size, paint and parent
 * font/colour messages, checking an alive token after each step that runs handlers. Border
 * properties feed NonClientInsets, which both ClientRect and PaintBorder use, so layout and
 * drawing agree.
 */
#include "platform/wcl/TWinControl.h"

#include "platform/rtl/Exception.h"
#include "platform/wcl/TControlBridge.h"
#include "platform/wcl/TForm.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

namespace {

// Handle-to-control registry shared by every TWinControl. It is a function-local static, so it
// exists before the first control is built. InitWin adds entries and the destructor removes them.
std::unordered_map<HWND, TWinControl*>& handles()
{
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}

// Handles are counters, not real windows: the first is 0x10004, then 0x10008, each 4 higher. A
// freed control's handle is therefore not handed out again while the counter keeps growing.
HWND newHandle()
{
    static uintptr_t next = 0x10000;
    next += 4;
    return reinterpret_cast<HWND>(next);
}

// Removes only the first occurrence of item, if there is one. Item is a const void* so a TControl*
// can also be removed from a list of TWinControl*, such as FTabList.
template <typename T>
void eraseOne(std::vector<T*>& list, const void* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner)
{
    InitWin();
}

TWinControl::TWinControl(TComponent* AOwner, QWidget* AWidget) : TControl(AOwner, AWidget)
{
    InitWin();
}

// Both constructors call this, so every windowed control has a handle and is findable by
// FindControl from the end of its construction.
void TWinControl::InitWin()
{
    FHandle = newHandle();
    handles()[FHandle] = this;
}

// Destroying runs before anything else, and the form drops this control before the children go.
// The loop relies on each child's destruction taking it out of FControls, so back() yields a
// different child each round. The handle is unregistered last, so FindControl still answers during
// child teardown.
TWinControl::~TWinControl()
{
    Destroying();
    if (TForm* form = GetParentForm(this))
        form->ControlDestroying(this);
    while (!FControls.empty())
        delete FControls.back();
    handles().erase(FHandle);
}

// Gives nullptr for unknown handles and for handles of destroyed controls, since the destructor
// erases their entry.
TWinControl* TWinControl::FindControl(HWND Handle)
{
    auto it = handles().find(Handle);
    return it == handles().end() ? nullptr : it->second;
}

TControl* TWinControl::Controls(int32_t Index) const
{
    // Raises EListError carrying the bad index. For example, Controls(3) on a control with three
    // children throws.
    if (Index < 0 || Index >= ControlCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FControls[size_t(Index)];
}

// Walks up the parent chain from Control. It is true for this control itself and for any
// descendant at any depth, and false for null.
bool TWinControl::ContainsControl(const TControl* Control) const
{
    for (const TControl* c = Control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

// Appends the child, which makes it the frontmost in FControls order, and reparents its widget
// under this control's widget. Geometry and visibility are pushed first, then the anchor reference
// is taken from that fresh geometry, then the inherited font and colour are applied. Only windowed
// children join the tab list, at its end.
void TWinControl::InsertControl(TControl* AControl)
{
    FControls.push_back(AControl);
    AControl->FParent = this;
    if (auto* win = dynamic_cast<TWinControl*>(AControl))
        FTabList.push_back(win);
    if (AControl->FWidget)
        AControl->FWidget->setParent(Widget());
    AControl->UpdateWidgetGeometry();
    AControl->UpdateWidgetVisibility();
    AControl->RememberAnchorPlace();
    AControl->ParentFontChanged();
    AControl->ParentColorChanged();
    // An aligned child changes the space left for the others, so the whole layout is redone.
    // Unaligned children need no layout here.
    if (AControl->Align() != alNone)
        AlignAll();
}

void TWinControl::RemoveControl(TControl* AControl)
{
    eraseOne(FControls, AControl);
    eraseOne(FTabList, AControl);
    AControl->FParent = nullptr;
    // The widget is hidden before losing its parent, because a parentless Qt widget becomes a
    // top-level window.
    if (QWidget* w = AControl->FWidget) {
        w->hide();
        w->setParent(nullptr);
    }
    // While this control is destroying, no layout runs for the removal.
    if (AControl->Align() != alNone && !ComponentState().Contains(csDestroying))
        AlignAll();
}

// ToFront moves the child to the end of FControls, otherwise to the start. The tab list is
// untouched, so z order and tab order stay independent.
void TWinControl::MoveControl(TControl* AControl, bool ToFront)
{
    eraseOne(FControls, AControl);
    if (ToFront)
        FControls.push_back(AControl);
    else
        FControls.insert(FControls.begin(), AControl);
    if (AControl->Align() != alNone)
        AlignAll();
}

// --- Focus

bool TWinControl::CanFocus() const
{
    // Every control from this one up to, but not including, the form must be visible and enabled,
    // and then the form must be enabled. The form's own visibility is not checked here. With no
    // parent form, focus is never possible.
    TForm* form = GetParentForm(this);
    if (!form)
        return false;
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return form->Enabled();
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    // CanFocus just confirmed a parent form exists, so the dereference cannot see null.
    GetParentForm(this)->FocusControl(this);
}

bool TWinControl::Focused() const
{
    // Asks Qt directly, so a control without a widget is never focused.
    return Widget() && Widget()->hasFocus();
}

int32_t TWinControl::TabOrder() const
{
    // Also -1 when this control is missing from its parent's tab list.
    if (!Parent())
        return -1;
    const auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int32_t(it - list.begin());
}

void TWinControl::SetTabOrder(int32_t Value)
{
    if (!Parent())
        return;
    auto& list = Parent()->FTabList;
    eraseOne(list, this);
    // Removes this control, clamps the target into 0..size, then reinserts it. With three entries,
    // SetTabOrder(99) clamps to 2 and moves it last, and a negative value moves it first.
    Value = std::clamp(Value, 0, int32_t(list.size()));
    list.insert(list.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const
{
    // Depth-first pre-order, appended to List without clearing it. For children A and B, with A
    // containing C, the result is A, C, B.
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

// Flattens the whole subtree's tab order and steps from CurControl at most n times, wrapping with
// modulo. CurControl itself is never returned: reaching it ends the search. CheckParent keeps only
// direct children of this control.
TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int n = int(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // When CurControl is absent, the start is just before the first entry going forward, or just
    // after the last going backward, so the first step lands on an end of the list.
    int start = it == list.end() ? (GoForward ? -1 : n) : int(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        // Going backward from index 0 with n = 4 gives (0 - 1 + 4) % 4 = 3, the last entry.
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[size_t(i)];
        if (c == CurControl)
            break;
        if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus())
            return c;
    }
    return nullptr;
}

void TWinControl::HandOnFocus()
{
    TForm* form = GetParentForm(this);
    QWidget* widget = Widget();
    if (!form || !widget)
        return;
    // The control holds the focus if Qt's focus widget is its widget or inside it, or if the
    // form's ActiveControl is this control or one of its descendants. In any other case nothing
    // moves.
    QWidget* focus = widget->window()->focusWidget();
    const bool holds = (focus && (focus == widget || widget->isAncestorOf(focus))) ||
                       (form->ActiveControl() && ContainsControl(form->ActiveControl()));
    if (!holds)
        return;
    // Searches the form's whole tab order, starting after this control, with tab stops required
    // and any nesting depth allowed.
    if (TWinControl* next = form->FindNextControl(this, true, true, false)) {
        next->SetFocus();
        return;
    }
    // No candidate was found, so the form clears its focused control and its own widget takes the
    // Qt focus.
    form->FocusControl(nullptr);
    if (form->Widget())
        form->Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // CheckParent is the inverse of CheckTabStop: when tab stops are ignored, only direct children
    // qualify.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

// --- Layout

void TWinControl::DisableAlign()
{
    // Nesting counter. Each call needs a matching EnableAlign.
    ++FAlignLevel;
}

void TWinControl::EnableAlign()
{
    // Lays out only when the outermost EnableAlign brings the level to 0 and an AlignAll was
    // deferred meanwhile. Extra calls at level 0 are ignored instead of going negative.
    if (FAlignLevel > 0 && --FAlignLevel == 0 && FRealignPending)
        AlignAll();
}

void TWinControl::Realign()
{
    AlignAll();
}

void TWinControl::AlignAll()
{
    // Deferred while alignment is disabled, while destroying, or while a layout pass is already
    // running, for example when a child's resize reaches back here. FRealignPending records the
    // deferral for EnableAlign or the running loop.
    if (FAlignLevel > 0 || ComponentState().Contains(csDestroying) || ControlState().Contains(csAligning)) {
        FRealignPending = true;
        return;
    }
    // A child's OnResize may move it again; a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        // Cleared before each pass, so only requests made during this pass cause another round.
        // After four passes a still-pending request stays set.
        FRealignPending = false;
        IncludeControlState(csAligning);
        // A fresh rect each round, because AlignControls shrinks the rect it is given.
        TRect rect = ClientRect();
        try {
            AlignControls(nullptr, rect);
        } catch (...) {
            ExcludeControlState(csAligning);
            throw;
        }
        ExcludeControlState(csAligning);
        if (!FRealignPending)
            break;
    }
}

void TWinControl::AdjustClientRect(TRect& Rect)
{
    Q_UNUSED(Rect);
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect)
{
    Q_UNUSED(AControl);
    // Each aligned child takes a strip from an edge of Rect, and Rect then shrinks by the size the
    // child ended with. Example: client 200x100 with an alTop of height 20 and an alLeft of width
    // 50 leaves alClient at (50,20) with size 150x80.
    AdjustClientRect(Rect);
    for (TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        // Loops over a copy, so changes to FControls during a child's move cannot invalidate the
        // iteration.
        for (TControl* c : std::vector<TControl*>(FControls)) {
            if (c->Align() != kind || !c->Visible())
                continue;
            // Read before the move. The strip keeps the child's current height (top/bottom) or
            // width (left/right); the other dimension is set by the strip.
            int32_t w = c->Width(), h = c->Height();
            switch (kind) {
            case alTop:
                c->SetBoundsFromLayout(Rect.Left, Rect.Top, Rect.Width(), h);
                Rect.Top += c->Height();
                break;
            case alBottom:
                c->SetBoundsFromLayout(Rect.Left, Rect.Bottom - h, Rect.Width(), h);
                Rect.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBoundsFromLayout(Rect.Left, Rect.Top, w, Rect.Height());
                Rect.Left += c->Width();
                break;
            case alRight:
                c->SetBoundsFromLayout(Rect.Right - w, Rect.Top, w, Rect.Height());
                Rect.Right -= c->Width();
                break;
            default:
                c->SetBoundsFromLayout(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
                break;
            }
        }
    }
    // Unaligned children follow their anchors instead, measured against the full client rect
    // rather than the space the aligned children left.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->Align() == alNone)
            LayoutAnchored(c);
}

// A control anchored on the right (bottom) keeps its distance to that edge;
// anchored on both sides it stretches; on neither it keeps its place
// relative to the middle.
void TWinControl::LayoutAnchored(TControl* c)
{
    TAnchors anchors = c->Anchors();
    // The default left/top anchoring keeps the child where it is, so nothing is computed.
    if (anchors == TAnchors{akLeft, akTop})
        return;
    // The first time, only the reference place and parent size are recorded; the child does not
    // move.
    if (!c->FAnchorPlaceKnown) {
        c->RememberAnchorPlace();
        return;
    }
    TRect client = ClientRect();
    const TRect& place = c->FAnchorPlace;
    // dw and dh are the client growth since the reference was taken. Example: the client grows
    // from 300 to 360 wide, so dw = 60, for a child at left 250 with width 40. Anchored akRight
    // alone it moves to 310; with akLeft too it widens to 100; with neither it moves to 280.
    int32_t dw = client.Width() - c->FAnchorParentSize.cx;
    int32_t dh = client.Height() - c->FAnchorParentSize.cy;
    int32_t left = place.Left, width = place.Width();
    if (anchors.Contains(akRight)) {
        if (anchors.Contains(akLeft))
            width += dw;
        else
            left += dw;
    } else if (!anchors.Contains(akLeft)) {
        // Integer halving truncates toward zero, so a change of 7 moves the child 3 and a change
        // of -7 moves it -3.
        left += dw / 2;
    }
    int32_t top = place.Top, height = place.Height();
    if (anchors.Contains(akBottom)) {
        if (anchors.Contains(akTop))
            height += dh;
        else
            top += dh;
    } else if (!anchors.Contains(akTop)) {
        top += dh / 2;
    }
    c->SetBoundsFromLayout(left, top, width, height);
}

TRect TWinControl::ClientRect() const
{
    TRect in = NonClientInsets();
    // The origin is 0,0 with the insets subtracted and clamped at 0. A control thinner than its
    // border therefore has an empty client area, never a negative one.
    return TRect(0, 0, std::max(0, Width() - in.Left - in.Right), std::max(0, Height() - in.Top - in.Bottom));
}

TPoint TWinControl::ClientOffset() const
{
    TRect in = NonClientInsets();
    // The top-left inset: where client coordinate 0,0 lies inside the control.
    return TPoint(in.Left, in.Top);
}

bool TWinControl::Showing() const
{
    // Recursive: every ancestor must be visible. The chain ends false at a control without a
    // parent.
    return Visible() && Parent() && Parent()->Showing();
}

// --- Border

TRect TWinControl::NonClientInsets() const
{
    // bsSingle adds two pixels, matching the two rings PaintBorder draws. Bevels count only when
    // BevelKind is set and only on the chosen edges. Example: BorderWidth 1, bsSingle and bkTile
    // with both cuts at width 1 on all edges give 1 + 2 + 2 = 5 per side.
    int32_t all = FBorderWidth + (FBorderStyle == bsSingle ? 2 : 0);
    TRect in(all, all, all, all);
    if (FBevelKind != bkNone) {
        int32_t bevel = (FBevelInner != bvNone ? FBevelWidth : 0) + (FBevelOuter != bvNone ? FBevelWidth : 0);
        if (FBevelEdges.Contains(beLeft))
            in.Left += bevel;
        if (FBevelEdges.Contains(beTop))
            in.Top += bevel;
        if (FBevelEdges.Contains(beRight))
            in.Right += bevel;
        if (FBevelEdges.Contains(beBottom))
            in.Bottom += bevel;
    }
    return in;
}

void TWinControl::BorderChanged()
{
    // Child widgets sit inside the insets, so each is repositioned when the insets change.
    for (TControl* c : FControls)
        c->UpdateWidgetGeometry();
    SizeChanged();
    Invalidate();
}

namespace {

// Stores a border property; true when it changed.
template <typename T>
bool store(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TWinControl::SetBevelKind(TBevelKind Value)
{
    if (store(FBevelKind, Value))
        BorderChanged();
}

void TWinControl::SetBevelInner(TBevelCut Value)
{
    if (store(FBevelInner, Value))
        BorderChanged();
}

void TWinControl::SetBevelOuter(TBevelCut Value)
{
    if (store(FBevelOuter, Value))
        BorderChanged();
}

void TWinControl::SetBevelEdges(TBevelEdges Value)
{
    if (store(FBevelEdges, Value))
        BorderChanged();
}

void TWinControl::SetBevelWidth(int32_t Value)
{
    // Held at 1 or more, so SetBevelWidth(0) stores 1.
    if (store(FBevelWidth, std::max(1, Value)))
        BorderChanged();
}

void TWinControl::SetBorderWidth(int32_t Value)
{
    // Clamped at 0, so a negative width stores 0.
    if (store(FBorderWidth, std::max(0, Value)))
        BorderChanged();
}

void TWinControl::SetBorderStyle(TBorderStyle Value)
{
    if (store(FBorderStyle, Value))
        BorderChanged();
}

namespace {

// One ring of an edge, one pixel wide: topLeft on the left and top sides,
// bottomRight on the right and bottom sides.
void drawRing(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight, const TBevelEdges& edges)
{
    // Right and bottom lines use QRect right() and bottom(), the last pixels inside r, so the ring
    // stays within r.
    if (edges.Contains(beLeft))
        p.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    if (edges.Contains(beTop))
        p.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    if (edges.Contains(beRight))
        p.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    if (edges.Contains(beBottom))
        p.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
}

QRect shrink(QRect r, const TBevelEdges& edges, int by)
{
    // Moves only the chosen edges inward by one step, so the next ring sits inside the one just
    // drawn on those edges.
    return r.adjusted(edges.Contains(beLeft) ? by : 0, edges.Contains(beTop) ? by : 0,
                      edges.Contains(beRight) ? -by : 0, edges.Contains(beBottom) ? -by : 0);
}

} // namespace

void TWinControl::PaintBorder()
{
    QWidget* w = Widget();
    TRect in = NonClientInsets();
    // Draws only while a paint event is being handled, when a QPainter may be opened on the
    // widget. Nothing is drawn when every inset is 0.
    if (!w || !CurrentEvent() || CurrentEvent()->type() != QEvent::Paint)
        return;
    if (in.Left == 0 && in.Top == 0 && in.Right == 0 && in.Bottom == 0)
        return;
    QPainter p(w);
    const QPalette& pal = w->palette();
    QRect r = w->rect();
    // Rings go from the outside in: BorderWidth face rings, the outer bevel, the inner bevel, then
    // the two bsSingle rings. These are the same pieces NonClientInsets counts.
    const TBevelEdges all{beLeft, beTop, beRight, beBottom};
    // The border width is the face colour.
    for (int i = 0; i < FBorderWidth; ++i) {
        drawRing(p, r, pal.color(QPalette::Button), pal.color(QPalette::Button), all);
        r = shrink(r, all, 1);
    }
    if (FBevelKind != bkNone) {
        auto bevel = [&](TBevelCut cut, const QColor& shadow, const QColor& light) {
            if (cut == bvNone)
                return;
            for (int i = 0; i < FBevelWidth; ++i) {
                // Lowered puts the dark colour top-left, raised swaps the colours, and bvSpace
                // fills with the face colour.
                if (cut == bvLowered)
                    drawRing(p, r, shadow, light, FBevelEdges);
                else if (cut == bvRaised)
                    drawRing(p, r, light, shadow, FBevelEdges);
                else
                    drawRing(p, r, pal.color(QPalette::Button), pal.color(QPalette::Button), FBevelEdges);
                r = shrink(r, FBevelEdges, 1);
            }
        };
        bevel(FBevelOuter, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        bevel(FBevelInner, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
    }
    // The second ring lies one pixel inside the first. No shrink follows it, as nothing is drawn
    // after it.
    if (FBorderStyle == bsSingle) {
        drawRing(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light), all);
        r = shrink(r, all, 1);
        drawRing(p, r, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight), all);
    }
}

// --- Keys and messages

bool TWinControl::PreviewKey(WORD Key, LPARAM KeyData)
{
    TForm* form = GetParentForm(this);
    // Form shortcuts are checked before anything else.
    if (form && form->IsShortCut(Key, KeyDataToShiftState(KeyData)))
        return true;
    LRESULT mask = 0;
    // Only Tab, the arrows, Enter, Execute, Escape and Cancel can become dialog keys. Each maps to
    // the WM_GETDLGCODE flag a control returns to keep that key.
    switch (Key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    if (mask == 0 || !form)
        return false;
    // A control keeps the key if it claims it through CM_WANTSPECIALKEY, or through its dialog
    // code. DLGC_WANTALLKEYS claims every key in the list, including Tab and the arrows.
    if (Perform(CM_WANTSPECIALKEY, Key, KeyData) != 0)
        return false;
    if ((Perform(WM_GETDLGCODE, 0, 0) & (mask | DLGC_WANTALLKEYS)) != 0)
        return false;
    // Otherwise the form handles it, and a nonzero result means the key was taken.
    return form->Perform(CM_DIALOGKEY, Key, KeyData) != 0;
}

namespace {

// The form sees the key first when it previews keys (Preview runs the
// form's own handling); then Fire runs the control's event with the key,
// which it may change. True when the key ended as 0.
template <typename Key, typename Preview, typename Fire>
bool keyEvent(TWinControl* control, TMessage& Message, Preview preview, Fire fire)
{
    TForm* form = GetParentForm(control);
    // form != control keeps a form from previewing its own keys; the preview calls DoKeyDown on
    // the form, which would land here again.
    if (form && form != control && form->KeyPreview() && preview(form))
        return true;
    // With csNoStdEvents no handler runs and the key does not count as handled.
    if (control->ControlStyle().Contains(csNoStdEvents))
        return false;
    Key key = Key(Message.WParam);
    fire(key);
    // The key is written back, so DefaultHandler in Dispatch gets the changed key.
    Message.WParam = key;
    return key == 0;
}

} // namespace

bool TWinControl::DoKeyDown(TMessage& Message)
{
    return keyEvent<WORD>(this, Message, [&](TWinControl* form) { return form->DoKeyDown(Message); },
                          [&](WORD& key) { KeyDown(key, KeyDataToShiftState(Message.LParam)); });
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
    return keyEvent<WORD>(this, Message, [&](TWinControl* form) { return form->DoKeyUp(Message); },
                          [&](WORD& key) { KeyUp(key, KeyDataToShiftState(Message.LParam)); });
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
    return keyEvent<char16_t>(this, Message, [&](TWinControl* form) { return form->DoKeyPress(Message); },
                              [&](char16_t& key) { KeyPress(key); });
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::Dispatch(TMessage& Message)
{
    // An event handler may free the control; nothing touches it after that.
    std::weak_ptr<void> alive = AliveToken();
    // After each step that can run handlers, alive is checked; once it has expired, no member of
    // this control may be touched.
    switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!DoKeyDown(Message) && !alive.expired())
            DefaultHandler(Message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(Message) && !alive.expired()) {
            DefaultHandler(Message);
            // Only after default handling does releasing the context-menu key ask for a menu, with
            // LPARAM -1, which marks a keyboard-made request with no mouse position.
            if (Message.WParam == VK_APPS)
                Perform(WM_CONTEXTMENU, 0, LPARAM(-1));
        }
        break;
    case WM_CHAR:
        if (!DoKeyPress(Message) && !alive.expired())
            DefaultHandler(Message);
        break;
    case WM_SETFOCUS:
        // The form records this control as focused before default handling runs.
        if (TForm* form = GetParentForm(this))
            form->SetFocusedControl(this);
        if (!alive.expired())
            DefaultHandler(Message);
        break;
    case CM_VISIBLECHANGED:
        // A zero WParam is handled as hiding. With a parent, the control first hands on any focus
        // it holds.
        if (Message.WParam == 0 && Parent())
            HandOnFocus();
        if (!alive.expired())
            TControl::Dispatch(Message);
        break;
    case CM_ENTER:
        DoEnter();
        break;
    case CM_EXIT:
        DoExit();
        break;
    case WM_SIZE:
        // Children are laid out for the new size before the base class sees the resize.
        AlignAll();
        TControl::Dispatch(Message);
        break;
    case WM_PAINT:
        // The widget paints first and the border is drawn over it.
        DefaultHandler(Message);
        PaintBorder();
        break;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
        DefaultHandler(Message);
        // Loops over a copy and skips children that an earlier handler removed. It returns at once
        // if a handler freed this control.
        for (TControl* c : std::vector<TControl*>(FControls)) {
            if (std::find(FControls.begin(), FControls.end(), c) == FControls.end())
                continue;
            if (Message.Msg == CM_FONTCHANGED)
                c->ParentFontChanged();
            else
                c->ParentColorChanged();
            if (alive.expired())
                return;
        }
        Invalidate();
        break;
    case CM_DIALOGKEY:
        // Offers the key to each child in order. The first nonzero result becomes the answer and
        // ends the search; if none answers, the default handler gets it.
        for (TControl* c : std::vector<TControl*>(FControls)) {
            if (std::find(FControls.begin(), FControls.end(), c) == FControls.end())
                continue;
            if (LRESULT r = c->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam)) {
                Message.Result = r;
                return;
            }
            if (alive.expired())
                return;
        }
        DefaultHandler(Message);
        break;
    default:
        TControl::Dispatch(Message);
        break;
    }
}
