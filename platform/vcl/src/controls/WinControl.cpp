/*
 * Binds controls to real windows: it creates and destroys them on demand, keeps bounds and
 * visibility in step, lays out children and passes messages to them. Windows are made parent first
 * and torn down children first, and the window's text is saved so that it can be created again.
 * While a window exists it is the authority on bounds and text; without one the fields are.
 * Messages for windowless children are redirected in WndProc before the window's own handling.
 * Size changes lead to Realign, whose nesting is blocked by FAlignLevel.
 */
#include "ControlsInternal.h"

#include "vcl/Exceptions.h"
#include "vcl/Forms.h"

#include <machine/Machine.h>
#include <winbase.h>

#include <algorithm>

namespace standin::vcl {
namespace {

constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";

bool isDialogKey(WPARAM key) {
    return key == VK_RETURN || key == VK_ESCAPE;
}

// Cuts each coordinate to 16 bits so that negative values survive the packing: (-3, 5) becomes
// 0x0005FFFD, from which GET_X_LPARAM reads -3 again. Captured controls do get such positions.
LPARAM pointParam(int x, int y) {
    return LPARAM(DWORD(WORD(SHORT(x))) | DWORD(WORD(SHORT(y))) << 16);
}

// A memory context on a 24-bit bitmap, where a windowless control paints before its pixels go
// to the window.
class TPaintBuffer {
public:
    TPaintBuffer(int width, int height) {
        bitmap_.SetPixelFormat(pf24bit);
        bitmap_.SetSize(width, height);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_.Handle());
    }
    ~TPaintBuffer() {
        // The bitmap has to leave the context before the context is deleted and before bitmap_ is
        // destroyed, which happens after this body.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    TBitmap bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

} // namespace

// Stores the machine along with the handle. Read on another machine the value is null, so a window
// from an earlier machine counts as not created and FHandle tests lead to a new one.
TControlWindow& TControlWindow::operator=(HWND Value) {
    FValue = Value;
    FMachine = &machine::Machine::current();
    return *this;
}

TControlWindow::operator HWND() const {
    return FMachine == &machine::Machine::current() ? FValue : nullptr;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Stops alignControl from laying out the remaining children while they are removed one by one.
    FDestroying = true;
    if (TCustomForm* form = GetParentForm(this)) form->defocus(this);
    DestroyHandle();
    while (ControlCount() > 0) {
        // Children are owned by their parent and deleted with it. Each is removed first, so its
        // destructor finds no parent to call back into.
        TControl* child = Controls(ControlCount() - 1);
        RemoveControl(child);
        delete child;
    }
    // Has to be done here: RemoveControl finds windowed controls with dynamic_cast, which would
    // fail by the time ~TControl runs, and the pointer would stay in FWinControls.
    if (FParent) FParent->RemoveControl(this);
}

// Creates the window on first use, the parent's before its own because a child window needs an
// existing parent.
HWND TWinControl::Handle() {
    if (!FHandle) {
        if (FParent) FParent->HandleNeeded();
        CreateHandle();
    }
    return FHandle;
}

// Presents both lists as one, windowless controls first. With two windowless controls, index 3 is
// FWinControls[1].
TControl* TWinControl::Controls(int Index) const {
    const int windowless = int(FControls.size());
    if (Index < 0 || Index >= ControlCount()) throw EListError(SListIndexError, {Index});
    return Index < windowless ? FControls[size_t(Index)] : FWinControls[size_t(Index - windowless)];
}

void TWinControl::InsertControl(TControl* AControl) {
    AControl->ValidateContainer(this);
    auto* windowed = dynamic_cast<TWinControl*>(AControl);
    if (windowed)
        FWinControls.push_back(windowed);
    else
        FControls.push_back(AControl);
    // The parent link comes before the calls below, since anchors, inherited colour and font, and
    // showing all read it.
    AControl->FParent = this;
    AControl->updateAnchorRules();
    AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (windowed)
        windowed->UpdateControlState();
    else
        AControl->Invalidate();
    alignControl(AControl);
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (AControl->FParent != this) return;
    if (auto* windowed = dynamic_cast<TWinControl*>(AControl)) {
        // Focus and window are given up while the control is still linked, as the form is found
        // through the parent chain.
        if (TCustomForm* form = GetParentForm(this)) form->defocus(windowed);
        windowed->DestroyHandle();
        std::erase(FWinControls, windowed);
    } else {
        // Needs FParent to reach the window, so it comes before the link is cleared.
        AControl->Invalidate();
        std::erase(FControls, AControl);
    }
    if (detail::captureControl() == AControl) detail::captureControl() = nullptr;
    AControl->FParent = nullptr;
    Realign();
}

TControl* TWinControl::ControlAtPos(TPoint Pos) {
    // Searches from the back because the last control is painted on top. Only windowless children
    // are considered; windowed ones get their mouse messages from Windows.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        const TRect bounds = c->BoundsRect();
        if (c->Visible() && PtInRect(&bounds, Pos)) return c;
    }
    return nullptr;
}

bool TWinControl::CanFocus() {
    for (TWinControl* c = this; c; c = c->FParent)
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation(SCannotFocus);
    ::SetFocus(Handle());
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // FText holds the caption while no window exists; DestroyWnd fills it again for the next
    // creation.
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (!Enabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    // Handle creates the parent's window, and through it those further up, if they do not exist
    // yet.
    Params.WndParent = FParent ? FParent->Handle() : nullptr;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // This is the procedure DefaultHandler will call. CreateWnd registers the class with
    // WindowBindings::windowProc instead.
    Params.WindowClass.lpfnWndProc = DefWindowProcA;
    Params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    Params.WindowClass.hInstance = GetModuleHandleA(nullptr);
    Params.WinClassName = ClassName();
}

// Bases the control on an existing class, looked up in the module first and then among the
// system's. Its window procedure stays in WindowClass, from where CreateWnd makes it the default
// handler.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
    const HINSTANCE instance = Params.WindowClass.hInstance;
    WNDCLASSA cls{};
    if (!GetClassInfoA(instance, ControlClassName, &cls) &&
        !GetClassInfoA(nullptr, ControlClassName, &cls))
        throw EOutOfResources(SWindowClassError, {GetLastError()});
    cls.hInstance = instance;
    // The copy is registered under this module, so it must not be global, and its windows should
    // not share or keep a private device context.
    cls.style = (cls.style & ~UINT(CS_OWNDC | CS_CLASSDC | CS_PARENTDC | CS_GLOBALCLASS)) |
                CS_VREDRAW | CS_HREDRAW;
    Params.WindowClass = cls;
}

void TWinControl::CreateWnd() {
    FShowing = false; // also when a window of the last machine was showing
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && !params.WndParent)
        throw EInvalidOperation(SParentRequired, {Name()});
    WNDCLASSA existing{};
    const HINSTANCE instance = params.WindowClass.hInstance;
    const bool registered = GetClassInfoA(instance, params.WinClassName.c_str(), &existing);
    // A class of this name with another procedure would never reach the control, so it is
    // registered anew.
    if (!registered || existing.lpfnWndProc != WindowBindings::windowProc) {
        if (registered) UnregisterClassA(params.WinClassName.c_str(), instance);
        WNDCLASSA cls = params.WindowClass;
        cls.lpfnWndProc = WindowBindings::windowProc;
        cls.lpszClassName = params.WinClassName.c_str();
        if (!RegisterClassA(&cls)) throw EOutOfResources(SWindowClassError, {GetLastError()});
    }
    // Messages arrive while CreateWindowExA is still running, so both the default procedure and
    // the control being created must be set before it.
    FDefWndProc = params.WindowClass.lpfnWndProc;
    WindowBindings::setCreating(this);
    const HWND hwnd = CreateWindowExA(
        params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style, params.X,
        params.Y, params.Width, params.Height, params.WndParent, nullptr, instance, params.Param);
    WindowBindings::setCreating(nullptr);
    if (!hwnd) throw EOSError(SWindowError, {GetLastError()});
    // Reads the bounds back, as the window may not have received exactly the size asked for.
    updateBounds();
    Perform(WM_SETFONT, WPARAM(Font()->Handle()), TRUE);
}

void TWinControl::DestroyWnd() {
    // The window holds the text while it exists, so it is read before the window and its text are
    // gone.
    FText = Text();
    const HWND hwnd = FHandle;
    DestroyWindow(hwnd);
    // Skipped when the destroy messages have already cleared or changed the handle.
    if (FHandle == hwnd) WindowBindings::unbind(hwnd);
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    if (FParent)
        SetWindowPos(FHandle, FParent->precedingWindow(this), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    // Children go first, because destroying the parent's window would take theirs without
    // DestroyWnd saving their text. The loop runs on a copy, as handlers may change the list.
    for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->DestroyHandle();
    DestroyWnd();
}

// A control that is not to be shown gets no window here; Handle makes one when it is next asked
// for.
void TWinControl::RecreateWnd() {
    if (!FHandle) return;
    DestroyHandle();
    UpdateControlState();
}

HWND TWinControl::precedingWindow(TWinControl* Control) const {
    auto it = std::find(FWinControls.begin(), FWinControls.end(), Control);
    if (it == FWinControls.end()) return HWND_TOP;
    // Later entries lie higher. For A, B, C the window of B goes directly behind C, or to the top
    // if C has none yet.
    for (++it; it != FWinControls.end(); ++it)
        if ((*it)->FHandle) return (*it)->FHandle;
    return HWND_TOP;
}

// Does nothing unless all ancestors are showing and the topmost is a form, so windows under a
// hidden parent are not created early.
void TWinControl::UpdateControlState() {
    TWinControl* top = this;
    while (top->FParent) {
        top = top->FParent;
        if (!top->FShowing) return;
    }
    if (dynamic_cast<TCustomForm*>(top)) updateShowing();
}

// Prepares the children before showing the window itself, so it appears complete. When hiding,
// children are not visited, since they disappear with their parent's window.
void TWinControl::updateShowing() {
    const bool show = Visible();
    if (show) {
        if (!FHandle) CreateHandle();
        for (TWinControl* child : std::vector<TWinControl*>(FWinControls)) child->updateShowing();
    }
    if (FHandle && FShowing != show) {
        FShowing = show;
        try {
            Perform(CM_SHOWINGCHANGED, 0, 0);
        } catch (...) {
            // Restores the old state so that a later call sees the difference and tries again.
            FShowing = !show;
            throw;
        }
    }
}

void TWinControl::updateBounds() {
    // The rectangle of a minimised window is not the control's size, so the stored bounds are
    // kept.
    if (!FHandle || IsIconic(FHandle)) return;
    RECT r;
    GetWindowRect(FHandle, &r);
    if (GetWindowLongA(FHandle, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(FHandle), reinterpret_cast<POINT*>(&r), 2);
    FLeft = r.left;
    FTop = r.top;
    FWidth = RectWidth(r);
    FHeight = RectHeight(r);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Constraints()->Apply(AWidth, AHeight);
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    if (FHandle && !IsIconic(FHandle)) {
        // The window reports the change (WM_WINDOWPOSCHANGED, WM_SIZE), which stores it.
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Without a usable window no WM_SIZE follows, so this branch stores the bounds, sends the
        // position message and realigns by itself.
        const bool resized = AWidth != FWidth || AHeight != FHeight;
        FLeft = ALeft;
        FTop = ATop;
        FWidth = AWidth;
        FHeight = AHeight;
        WINDOWPOS pos{
            FHandle, nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE};
        Perform(WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
        if (resized) Realign();
    }
    updateAnchorRules();
    RequestAlign();
}

TRect TWinControl::ClientRect() {
    if (!FHandle) return TControl::ClientRect();
    RECT r{0, 0, 0, 0};
    GetClientRect(FHandle, &r);
    return r;
}

void TWinControl::Invalidate() {
    if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

bool TWinControl::PaletteChanged(bool Foreground) {
    bool realised = TControl::PaletteChanged(Foreground);
    for (int i = ControlCount() - 1; i >= 0; --i) {
        // In the foreground the first control to realise its palette ends the search; in the
        // background all children get their turn.
        if (Foreground && realised) return true;
        realised = Controls(i)->PaletteChanged(Foreground) || realised;
    }
    return realised;
}

void TWinControl::Realign() {
    alignControl(nullptr);
}

void TWinControl::alignControl(TControl* AControl) {
    // FAlignLevel stops the recursion: each child's SetBounds calls RequestAlign, which comes back
    // here.
    if (FDestroying || ControlCount() == 0) return;
    // Loading containers align when they are loaded.
    if (FAlignLevel > 0 || ComponentState().Contains(csLoading)) return;
    TRect area = ClientRect();
    ++FAlignLevel;
    try {
        AlignControls(AControl, area);
    } catch (...) {
        --FAlignLevel;
        throw;
    }
    --FAlignLevel;
}

// Anchored controls are placed first against the full area. Aligned ones then take strips from
// Rect in a fixed order, and alClient gets the rest. In 200 by 100, a top control 20 high leaves
// 80, a left one 50 wide leaves 150, and the client control is 150 by 80 at (50, 20).
void TWinControl::AlignControls(TControl*, TRect& Rect) {
    const int width = RectWidth(Rect), height = RectHeight(Rect);
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl* c = Controls(i); c->Align() == alNone && c->Visible())
            c->anchorAlign(width, height);
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient})
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c->Align() != align || !c->Visible()) continue;
            const int w = std::max(RectWidth(Rect), 0), h = std::max(RectHeight(Rect), 0);
            switch (align) {
            case alTop:
                c->SetBounds(Rect.left, Rect.top, w, c->Height());
                // Uses the height after SetBounds, as constraints may have changed it.
                Rect.top += c->Height();
                break;
            case alBottom:
                c->SetBounds(Rect.left, Rect.bottom - c->Height(), w, c->Height());
                Rect.bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(Rect.left, Rect.top, c->Width(), h);
                Rect.left += c->Width();
                break;
            case alRight:
                c->SetBounds(Rect.right - c->Width(), Rect.top, c->Width(), h);
                Rect.right -= c->Width();
                break;
            default:
                // Does not shrink Rect, so several alClient controls cover the same area.
                c->SetBounds(Rect.left, Rect.top, w, h);
                break;
            }
        }
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

bool TWinControl::screenRect(RECT& Rect) {
    if (!FHandle || !IsWindowVisible(FHandle)) return false;
    return GetWindowRect(FHandle, &Rect) != FALSE;
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (FOnKeyPress) FOnKeyPress(this, Key);
}

// Lets a form with KeyPreview handle the key first; true means the key was used up. A handler
// consumes it by setting Key to 0, and another value is written back to WParam, so the control
// sees what the form changed it to. DoKeyUp and DoKeyPress work the same way.
bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() &&
        static_cast<TWinControl*>(form)->DoKeyDown(Message))
        return true;
    uint16_t key = uint16_t(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() &&
        static_cast<TWinControl*>(form)->DoKeyUp(Message))
        return true;
    uint16_t key = uint16_t(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() &&
        static_cast<TWinControl*>(form)->DoKeyPress(Message))
        return true;
    char key = char(Message.WParam);
    KeyPress(key);
    // Goes through an unsigned byte, since a character above 127 could be a negative char and
    // would otherwise be extended into a huge WParam.
    Message.WParam = uint8_t(key);
    return key == 0;
}

void TWinControl::PaintHandler(TMessage& Message) {
    // A context in WParam belongs to the caller and is painted on directly; BeginPaint and
    // EndPaint are for the window's own paint request.
    if (Message.WParam) {
        PaintWindow(HDC(Message.WParam));
        PaintControls(HDC(Message.WParam));
        return;
    }
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(FHandle, &ps);
    try {
        if (dc) {
            PaintWindow(dc);
            PaintControls(dc);
        }
    } catch (...) {
        EndPaint(FHandle, &ps);
        throw;
    }
    EndPaint(FHandle, &ps);
}

void TWinControl::PaintWindow(HDC DC) {
    TMessage message{WM_PAINT, WPARAM(DC), 0, 0};
    DefaultHandler(message);
}

void TWinControl::PaintControls(HDC DC) {
    // Draws in list order, so later controls cover earlier ones, on a copy in case painting
    // changes the list. Empty controls are skipped.
    for (TControl* c : std::vector<TControl*>(FControls)) {
        if (!c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
        TPaintBuffer buffer(c->Width(), c->Height());
        // Copies what is already there into the buffer first, so parts the control leaves
        // unpainted show what lies beneath.
        BitBlt(buffer.dc(), 0, 0, c->Width(), c->Height(), DC, c->Left(), c->Top(), SRCCOPY);
        c->Perform(WM_PAINT, WPARAM(buffer.dc()), 0);
        BitBlt(DC, c->Left(), c->Top(), c->Width(), c->Height(), buffer.dc(), 0, 0, SRCCOPY);
    }
}

// Passes a mouse message to a windowless child in the child's own coordinates: (35, 12) on a child
// at (30, 10) arrives as (5, 2). True means the window must not handle it too.
bool TWinControl::mouseToControl(TMessage& Message) {
    const int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
    TControl* target = nullptr;
    TControl* captured = detail::captureControl();
    // The slot counts only while this window really holds the capture, so a stale entry is
    // ignored.
    if (captured && captured->FParent == this && FHandle && GetCapture() == FHandle)
        target = captured;
    else if (Message.Msg != WM_MOUSEWHEEL)
        target = ControlAtPos(Point(x, y));
    if (!target) return false;
    Message.Result = target->Perform(Message.Msg, Message.WParam,
                                     pointParam(x - target->Left(), y - target->Top()));
    return true;
}

void TWinControl::setCursorFor(TMessage& Message) {
    if (HWND(Message.WParam) == FHandle && SHORT(LOWORD(Message.LParam)) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        TCursor cursor = crDefault;
        // The child under the pointer chooses first, then this control; if both leave crDefault,
        // the default procedure decides.
        if (TControl* c = ControlAtPos(ScreenToClient(p))) cursor = c->Cursor();
        if (cursor == crDefault) cursor = Cursor();
        if (cursor != crDefault) {
            ::SetCursor(CursorHandle(cursor));
            Message.Result = TRUE;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WndProc(TMessage& Message) {
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && mouseToControl(Message))
        return;
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        // Without children the default procedure can do the whole painting, including BeginPaint.
        if (ControlCount() == 0)
            DefaultHandler(Message);
        else
            PaintHandler(Message);
        return;
    case WM_ERASEBKGND:
        if (Message.WParam) {
            const HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
            const TRect client = ClientRect();
            FillRect(HDC(Message.WParam), &client, brush);
            DeleteObject(brush);
        }
        // Tells Windows that the background has been erased.
        Message.Result = 1;
        return;
    case WM_WINDOWPOSCHANGED:
        // Updated before the default procedure, which sends WM_SIZE and WM_MOVE in turn, so their
        // handlers find the new bounds.
        updateBounds();
        DefaultHandler(Message);
        return;
    case WM_SIZE:
        updateBounds();
        DefaultHandler(Message);
        if (Message.WParam != SIZE_MINIMIZED) Realign();
        return;
    case WM_MOVE:
        DefaultHandler(Message);
        updateBounds();
        return;
    case WM_COMMAND:
        // Windows sends a control's notifications to its parent; this returns them to the control
        // that caused them as CN_COMMAND.
        if (TWinControl* child = FindControl(HWND(Message.LParam)); child && child != this) {
            Message.Result = child->Perform(CN_COMMAND, Message.WParam, Message.LParam);
            return;
        }
        DefaultHandler(Message);
        return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (DoKeyDown(Message)) return;
        // The control may keep Enter or Escape by answering CM_WANTSPECIALKEY with nonzero.
        // Otherwise the form may use it, and the default procedure gets it last.
        if (isDialogKey(Message.WParam) && Perform(CM_WANTSPECIALKEY, Message.WParam, 0) == 0)
            if (TCustomForm* form = GetParentForm(this);
                form && form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
                return;
        DefaultHandler(Message);
        return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (!DoKeyUp(Message)) DefaultHandler(Message);
        return;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (!DoKeyPress(Message)) DefaultHandler(Message);
        return;
    case WM_SETCURSOR:
        setCursorFor(Message);
        return;
    case WM_SETFOCUS:
        DefaultHandler(Message);
        if (TCustomForm* form = GetParentForm(this); form && form != this)
            form->FActiveControl = this;
        return;
    case CM_VISIBLECHANGED:
        if (!Visible())
            if (TCustomForm* form = GetParentForm(this)) form->defocus(this);
        UpdateControlState();
        return;
    case CM_SHOWINGCHANGED:
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        return;
    case CM_ENABLEDCHANGED:
        if (FHandle) EnableWindow(FHandle, Enabled());
        return;
    case CM_CURSORCHANGED:
        if (FHandle) {
            POINT p;
            GetCursorPos(&p);
            // Only the window under the pointer has to refresh; a made-up WM_SETCURSOR runs the
            // normal choice again.
            if (WindowFromPoint(p) == FHandle)
                SendMessageA(FHandle, WM_SETCURSOR, WPARAM(HWND(FHandle)),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        }
        return;
    case CM_FONTCHANGED:
        if (FHandle) Perform(WM_SETFONT, WPARAM(Font()->Handle()), TRUE);
        Invalidate();
        // Children whose own flag says they follow the parent take the new font; the others ignore
        // the message.
        for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTFONTCHANGED, 0, 0);
        return;
    case CM_COLORCHANGED:
        Invalidate();
        for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        return;
    case CM_DIALOGKEY:
        for (int i = 0; i < ControlCount(); ++i)
            if (Controls(i)->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) {
                Message.Result = 1;
                return;
            }
        return;
    default:
        TControl::Dispatch(Message);
    }
}

void TWinControl::DefaultHandler(TMessage& Message) {
    // Without a window the text messages are answered from FText; with one, the original class
    // procedure does the standard work.
    if (!FHandle) return TControl::DefaultHandler(Message);
    Message.Result = CallWindowProcA(FDefWndProc ? FDefWndProc : DefWindowProcA, FHandle,
                                     Message.Msg, Message.WParam, Message.LParam);
}

} // namespace standin::vcl
