/*
 * Gives windowless controls their behaviour and windowed ones their base: property changes,
 * geometry, text, mouse handling and default replies. Most setters store a value and then Perform
 * a message, which runs through FWindowProc, WndProc, Dispatch and at last DefaultHandler, so a
 * derived class can react at any of these stages. Geometry changes end in RequestAlign, which asks
 * the parent to lay out its children again. A windowless control depends on its parent's window
 * for invalidation, mouse capture and cursor display, and the per-machine captureControl slot
 * records which one holds the mouse.
 */
#include "ControlsInternal.h"

#include "vcl/Exceptions.h"
#include "vcl/Forms.h"

#include <machine/PerMachine.h>
#include <user32/ControlNames.h>

#include <algorithm>
#include <cstring>

namespace standin::vcl {

HCURSOR CursorHandle(TCursor Cursor) {
    switch (Cursor) {
    // Both give a null handle, which SetCursor takes as no cursor at all.
    // TWinControl::setCursorFor filters out crDefault beforehand, so there only crNone hides the
    // pointer.
    case crDefault:
    case crNone:
        return nullptr;
    case crCross:
        return LoadCursorA(nullptr, IDC_CROSS);
    case crIBeam:
        return LoadCursorA(nullptr, IDC_IBEAM);
    case crSizeNESW:
        return LoadCursorA(nullptr, IDC_SIZENESW);
    case crSizeNS:
        return LoadCursorA(nullptr, IDC_SIZENS);
    case crSizeNWSE:
        return LoadCursorA(nullptr, IDC_SIZENWSE);
    case crSizeWE:
        return LoadCursorA(nullptr, IDC_SIZEWE);
    case crHourGlass:
        return LoadCursorA(nullptr, IDC_WAIT);
    case crNo:
        return LoadCursorA(nullptr, IDC_NO);
    case crHandPoint:
        return LoadCursorA(nullptr, IDC_HAND);
    case crSizeAll:
        return LoadCursorA(nullptr, IDC_SIZEALL);
    default:
        return LoadCursorA(nullptr, IDC_ARROW);
    }
}

// Shift and Ctrl come from the keyboard state, where a negative GetKeyState result means the key
// is down. Alt is read from the message's own KeyData.
TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
    if (KeyData & 0x20000000) shift.Include(ssAlt);
    return shift;
}

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState shift;
    if (Keys & MK_SHIFT) shift.Include(ssShift);
    if (Keys & MK_CONTROL) shift.Include(ssCtrl);
    if (Keys & MK_LBUTTON) shift.Include(ssLeft);
    if (Keys & MK_RBUTTON) shift.Include(ssRight);
    if (Keys & MK_MBUTTON) shift.Include(ssMiddle);
    // The key flags of a mouse message have no bit for Alt, so it has to be asked for separately.
    if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
    return shift;
}

// Climbs to the topmost ancestor and tests only that one, so the result is null when the chain
// does not end in a form. A form without a parent is its own result, which is why callers compare
// the result with this.
TCustomForm* GetParentForm(TControl* Control) {
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(Control);
}

// Returns a reference so that callers can both read and assign the slot.
TControl*& detail::captureControl() {
    static machine::PerMachine<TControl*> control;
    return control.get();
}

void TSizeConstraints::set(int& field, int value) {
    // A negative limit becomes 0, which Apply treats as no limit for a maximum. Setting the value
    // already held does not notify.
    value = std::max(value, 0);
    if (value == field) return;
    field = value;
    if (FOnChange) FOnChange(this);
}

void TSizeConstraints::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TSizeConstraints*>(Source);
    if (!other) return TPersistent::Assign(Source);
    // The fields are copied directly instead of through set, so the owner is told once, with all
    // four limits in place, and never sees a half-copied mix.
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FMaxWidth = other->FMaxWidth;
    FMaxHeight = other->FMaxHeight;
    if (FOnChange) FOnChange(this);
}

// The minimum is applied last and so wins over a smaller maximum: with a maximum of 50 and a
// minimum of 80, a width of 60 becomes 50 and then 80.
void TSizeConstraints::Apply(int& Width, int& Height) const {
    if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
    if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
    Width = std::max(Width, FMinWidth);
    Height = std::max(Height, FMinHeight);
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>()),
      FFont(std::make_unique<TFont>()), FWindowProc(Bind<&TControl::WndProc>(this)) {
    FFont->SetOnChange(Bind<&TControl::fontChanged>(this));
    FConstraints->SetOnChange(Bind<&TControl::constraintsChanged>(this));
}

TControl::~TControl() {
    // SetName handed user32 a callback that captures this, so the registration is replaced with an
    // empty one before the object goes.
    user32::nameControl(this, {}, {});
    // mouseToControl dereferences this slot, so it must not outlive the control it points to.
    if (detail::captureControl() == this) detail::captureControl() = nullptr;
    if (FParent) FParent->RemoveControl(this);
}

// Unlinks from the old parent before linking to the new one. InsertControl and RemoveControl do
// the actual list work and set FParent; a null AParent leaves the control without a parent.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this) throw EInvalidOperation(SControlParentSetToSelf);
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    FConstraints->Apply(AWidth, AHeight);
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    // Compares after the constraints and the clamp to zero, so a request that is limited back to
    // the current bounds causes no repaint, message or layout.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // Called before and after the fields change: the first call marks the area being left, the
    // second the area now covered.
    Invalidate();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    Invalidate();
    updateAnchorRules();
    WINDOWPOS pos{nullptr, nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE};
    Perform(WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
    RequestAlign();
}

void TControl::constraintsChanged(TObject*) {
    // Applying the current bounds again is enough, because SetBounds runs them through the new
    // limits and returns early if they still fit.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetAnchors(TAnchors Value) {
    if (Value == FAnchors) return;
    FAnchors = Value;
    updateAnchorRules();
}

// Records what anchorAlign later measures from: the parent's client size now, and per axis a size
// (both edges anchored), a position (far edge only) or a centre (neither edge). A control at left
// 10 with width 100 stores 100, 10 or 60 for these cases.
void TControl::updateAnchorRules() {
    // While anchorAlign moves the control the reference must stay fixed, or the rounding of each
    // resize would add to the last.
    if (FAnchorMove) return;
    if (FAnchors == TAnchors{akLeft, akTop} || !FParent) {
        // A zero parent size is the sign for anchorAlign that there is nothing to do. The default
        // left and top anchors need no adjustment when the parent grows.
        FOriginalParentSize = {0, 0};
        return;
    }
    FAnchorRules.x = FAnchors.Contains(akRight) ? (FAnchors.Contains(akLeft) ? FWidth : FLeft)
                                                : FLeft + FWidth / 2;
    FAnchorRules.y = FAnchors.Contains(akBottom) ? (FAnchors.Contains(akTop) ? FHeight : FTop)
                                                 : FTop + FHeight / 2;
    const TRect client = FParent->ClientRect();
    FOriginalParentSize = {RectWidth(client), RectHeight(client)};
}

// Works out new bounds from the recorded reference, not from the previous resize. With left 10,
// width 100 and a parent going from 200 to 300 wide, both anchors give width 200, the right anchor
// alone gives left 110, and neither gives 60 * 300 / 200 - 50 = 40.
void TControl::anchorAlign(int parentWidth, int parentHeight) {
    if (FOriginalParentSize.cx <= 0 || FOriginalParentSize.cy <= 0) return;
    int left = FLeft, top = FTop, width = FWidth, height = FHeight;
    const int dx = parentWidth - FOriginalParentSize.cx, dy = parentHeight - FOriginalParentSize.cy;
    if (FAnchors.Contains(akRight)) {
        if (FAnchors.Contains(akLeft))
            width = FAnchorRules.x + dx;
        else
            left = FAnchorRules.x + dx;
    } else if (!FAnchors.Contains(akLeft)) {
        left = FAnchorRules.x * parentWidth / FOriginalParentSize.cx - width / 2;
    }
    if (FAnchors.Contains(akBottom)) {
        if (FAnchors.Contains(akTop))
            height = FAnchorRules.y + dy;
        else
            top = FAnchorRules.y + dy;
    } else if (!FAnchors.Contains(akTop)) {
        top = FAnchorRules.y * parentHeight / FOriginalParentSize.cy - height / 2;
    }
    // Keeps updateAnchorRules from rebasing during SetBounds. It is cleared on the exception path
    // as well, since otherwise later moves by the program would no longer update the reference.
    FAnchorMove = true;
    try {
        SetBounds(left, top, width, height);
    } catch (...) {
        FAnchorMove = false;
        throw;
    }
    FAnchorMove = false;
}

TRect TControl::ClientRect() {
    return Rect(0, 0, FWidth, FHeight);
}

// Adds the difference between outer and client size to the request. If the control is 120 wide
// with a client width of 100, asking for 200 sets the width to 220.
void TControl::SetClientSize(int AWidth, int AHeight) {
    const TRect client = ClientRect();
    SetBounds(FLeft, FTop, FWidth - RectWidth(client) + AWidth,
              FHeight - RectHeight(client) + AHeight);
}

TPoint TControl::ClientToScreen(TPoint Point) {
    // A control with a window lets Windows convert the point. Otherwise the control's position is
    // converted by its parent, recursively, and the point is added; no window is created just to
    // answer.
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->HandleAllocated()) {
        ::ClientToScreen(self->Handle(), &Point);
        return Point;
    }
    const TPoint origin =
        FParent ? FParent->ClientToScreen(vcl::Point(FLeft, FTop)) : vcl::Point(FLeft, FTop);
    return {origin.x + Point.x, origin.y + Point.y};
}

TPoint TControl::ScreenToClient(TPoint Point) {
    // Converts the client origin and subtracts it, so this stays the inverse of ClientToScreen
    // whichever way that one took.
    const TPoint origin = ClientToScreen(vcl::Point(0, 0));
    return {Point.x - origin.x, Point.y - origin.y};
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    RequestAlign();
}

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    // An equal colour still goes through while FParentColor is set, because an explicit assignment
    // must also end the following of the parent.
    if (Value == FColor && !FParentColor) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    // Turning the flag on fetches the parent's colour through the message handler; turning it off
    // keeps the present colour.
    if (Value) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::fontChanged(TObject*) {
    // A change to the font ends the following of the parent. The CM_PARENTFONTCHANGED handler
    // changes the font too, and therefore sets the flag again afterwards.
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

// Asks by message, so that a control with a window answers from the window and a windowless one
// from FText. The buffer has one extra byte for the terminator: a length of 5 gives a buffer of 6,
// and the string is then cut to the 5 characters copied.
std::string TControl::Text() {
    const auto length = Perform(WM_GETTEXTLENGTH, 0, 0);
    std::string text(size_t(std::max<LRESULT>(length, 0)) + 1, '\0');
    const auto copied = Perform(WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()));
    text.resize(size_t(std::clamp<LRESULT>(copied, 0, length)));
    return text;
}

void TControl::SetText(const std::string& Value) {
    if (Value == Text()) return;
    Perform(WM_SETTEXT, 0, LPARAM(Value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetName(const std::string& NewName) {
    // Must be decided before the name changes, as it compares the old name with the text. A
    // control named and captioned Button1 takes the new name as its caption, while one captioned
    // Save keeps it.
    const bool followCaption = FControlStyle.Contains(csSetCaption) &&
                               !ComponentState().Contains(csLoading) && Name() == Text();
    TComponent::SetName(NewName);
    // The input script finds controls by their names.
    user32::nameControl(this, NewName, [this](RECT& r) { return screenRect(r); });
    if (followCaption) SetText(NewName);
}

// Sends a message straight to the control without a window or a queue. It enters at FWindowProc,
// so a replacement procedure sees these messages too.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    if (FWindowProc)
        FWindowProc(message);
    else
        DefaultHandler(message);
    return message.Result;
}

void TControl::Invalidate() {
    // A hidden control marks nothing here, which is why CM_VISIBLECHANGED invalidates the parent's
    // window itself.
    if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
    const RECT area = BoundsRect();
    // The area is in the parent's client coordinates. An opaque control covers its whole area, so
    // the background need not be erased first.
    InvalidateRect(FParent->FHandle, &area, !FControlStyle.Contains(csOpaque));
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::BringToFront() {
    restack(true);
}

void TControl::SendToBack() {
    restack(false);
}

// The end of each list is the top of the stack: PaintControls draws it last and ControlAtPos tests
// it first. A windowed control also moves its real window, and its list position is kept for when
// a window is created later.
void TControl::restack(bool front) {
    auto move = [&](auto& list, auto* control) {
        const auto it = std::find(list.begin(), list.end(), control);
        if (it == list.end()) return;
        list.erase(it);
        list.insert(front ? list.end() : list.begin(), control);
    };
    if (auto* self = dynamic_cast<TWinControl*>(this)) {
        if (FParent) move(FParent->FWinControls, self);
        if (self->FHandle)
            SetWindowPos(self->FHandle, front ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    if (!FParent) return;
    move(FParent->FControls, this);
    Invalidate();
}

bool TControl::PaletteChanged(bool) {
    return false;
}

void TControl::RequestAlign() {
    if (FParent) FParent->alignControl(this);
}

bool TControl::screenRect(RECT& Rect) {
    if (!FVisible || !FParent || !FParent->Showing()) return false;
    const TPoint origin = FParent->ClientToScreen(Point(FLeft, FTop));
    Rect = Bounds(origin.x, origin.y, FWidth, FHeight);
    return true;
}

void TControl::Loaded() {
    TComponent::Loaded();
}

void TControl::Click() {
    if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
    if (FOnDblClick) FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::WndProc(TMessage& Message) {
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
        const bool doubleClick = Message.Msg == WM_LBUTTONDBLCLK ||
                                 Message.Msg == WM_RBUTTONDBLCLK || Message.Msg == WM_MBUTTONDBLCLK;
        // Turns a double click into a plain press for controls that do not want one. The distance
        // is the same for all three buttons, so one subtraction serves them all.
        if (doubleClick && !FControlStyle.Contains(csDoubleClicks))
            Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    Dispatch(Message);
}

// On a press it takes the capture, notes a possible click and calls MouseDown; on a release it
// gives up the capture, fires Click if the press began here and the pointer is still inside, then
// calls MouseUp.
void TControl::mouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
    DefaultHandler(Message);
    const int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
    TShiftState shift = KeysToShiftState(Message.WParam);
    auto* self = dynamic_cast<TWinControl*>(this);
    if (Down) {
        if (FControlStyle.Contains(csCaptureMouse)) {
            if (self)
                SetCapture(self->Handle());
            else if (FParent && FParent->HandleAllocated()) {
                // The parent's window takes the capture for a windowless control, and this slot
                // lets mouseToControl pass the messages on even when the pointer is outside the
                // control.
                detail::captureControl() = this;
                SetCapture(FParent->Handle());
            }
        }
        if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) {
            // A double click does not set csClicked, so the release after it gives no further
            // Click.
            if (Double)
                DblClick();
            else
                FControlState.Include(csClicked);
        }
        if (Double) shift.Include(ssDouble);
        MouseDown(Button, shift, x, y);
        return;
    }
    if (FControlStyle.Contains(csCaptureMouse)) {
        if (detail::captureControl() == this) detail::captureControl() = nullptr;
        // Leaves the capture alone when a control with a window finds that another window holds
        // it.
        if (GetCapture() && (!self || GetCapture() == self->FHandle)) ReleaseCapture();
    }
    if (Button == mbLeft && FControlState.Contains(csClicked)) {
        // Cleared before the handler runs, so an exception in Click cannot leave a pending click
        // behind.
        FControlState.Exclude(csClicked);
        const TRect client = ClientRect();
        if (PtInRect(&client, Point(x, y))) Click();
    }
    MouseUp(Button, shift, x, y);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        return mouseButton(Message, mbLeft, true, false);
    case WM_LBUTTONDBLCLK:
        return mouseButton(Message, mbLeft, true, true);
    case WM_LBUTTONUP:
        return mouseButton(Message, mbLeft, false, false);
    case WM_RBUTTONDOWN:
        return mouseButton(Message, mbRight, true, false);
    case WM_RBUTTONDBLCLK:
        return mouseButton(Message, mbRight, true, true);
    case WM_RBUTTONUP:
        return mouseButton(Message, mbRight, false, false);
    case WM_MBUTTONDOWN:
        return mouseButton(Message, mbMiddle, true, false);
    case WM_MBUTTONDBLCLK:
        return mouseButton(Message, mbMiddle, true, true);
    case WM_MBUTTONUP:
        return mouseButton(Message, mbMiddle, false, false);
    case WM_MOUSEMOVE:
        DefaultHandler(Message);
        MouseMove(KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam),
                  GET_Y_LPARAM(Message.LParam));
        return;
    case CM_VISIBLECHANGED:
        // FVisible has already changed, and Invalidate would do nothing for a control just hidden,
        // so the area is marked directly.
        if (FParent && FParent->HandleAllocated()) {
            const RECT area = BoundsRect();
            InvalidateRect(FParent->FHandle, &area, TRUE);
        }
        return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_CURSORCHANGED:
        // The parent's window shows the cursor for this control, so the parent has to choose it
        // again.
        if (FParent) FParent->Perform(CM_CURSORCHANGED, 0, 0);
        return;
    case CM_PARENTFONTCHANGED:
        if (FParentFont && FParent) {
            FFont->Assign(FParent->Font());
            // Assign runs fontChanged, which clears the flag; without this line the control would
            // follow its parent only once. The colour case below restores its flag for the same
            // reason.
            FParentFont = true;
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (FParentColor && FParent) {
            SetColor(FParent->Color());
            FParentColor = true;
        }
        return;
    default:
        DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETTEXT: {
        // WParam is the buffer size with the terminator included. Refusing 0 also keeps the
        // subtraction below from wrapping; a size of 5 copies at most 4 characters and returns
        // that count.
        if (Message.WParam == 0 || !Message.LParam) return;
        const size_t n = std::min(FText.size(), size_t(Message.WParam) - 1);
        auto* buffer = reinterpret_cast<char*>(Message.LParam);
        std::memcpy(buffer, FText.data(), n);
        buffer[n] = '\0';
        Message.Result = LRESULT(n);
        return;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = LRESULT(FText.size());
        return;
    case WM_SETTEXT:
        FText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        Message.Result = TRUE;
        return;
    default:
        return;
    }
}

} // namespace standin::vcl
