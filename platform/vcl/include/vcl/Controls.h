#pragma once
// Controls: components with a place on a parent, drawn on the screen. Windowed controls
// (TWinControl) own a window of the window system; the others draw on their parent's.
//
// Every message of a control passes through its WindowProc, which a program may replace (and
// restore). The default is WndProc, which passes the message to Dispatch: a class that handles
// messages by number overrides Dispatch with a switch and hands every other message to its base
// class's Dispatch, so that the base's handlers, and at the end DefaultHandler, get them. Inside
// a handler, the base class's Dispatch is the "inherited" handling of that message.
#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"
#include "vcl/SysUtils.h"
#include "vcl/Types.h"

#include <winuser.h>

#include <memory>
#include <string>
#include <vector>

namespace standin::vcl {

// The class library's own messages to controls.
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 2;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 3;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 4;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 5;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 6;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 7;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 8; // WParam: the new Visible
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 9;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 10;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 11;      // WParam: the key; Result 1: taken
inline constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 12; // WParam: the key; Result 1: wanted
inline constexpr UINT CM_RELEASE = CM_BASE + 13;
// A message a windowed control's window sent its parent, given to the control itself:
// CN_BASE + the message (CN_COMMAND for WM_COMMAND).
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

// Mouse pointers: crDefault takes the window's own; crNone shows none.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
// The pointer a cursor stands for (null for crNone and crDefault).
HCURSOR CursorHandle(TCursor Cursor);

// The parent's edges a control keeps its distance to when the parent is resized; with both
// edges of a direction it stretches, with neither it keeps its relative centre.
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using enum TAnchorKind;
using TAnchors = TSet<TAnchorKind, uint8_t>;

// The smallest and largest size a control takes; 0 leaves a side unbounded.
class TSizeConstraints : public TPersistent {
public:
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int Value) { set(FMinWidth, Value); }
    void SetMinHeight(int Value) { set(FMinHeight, Value); }
    void SetMaxWidth(int Value) { set(FMaxWidth, Value); }
    void SetMaxHeight(int Value) { set(FMaxHeight, Value); }
    void Assign(TPersistent* Source) override;
    // A size within the bounds.
    void Apply(int& Width, int& Height) const;
    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

private:
    void set(int& field, int value);
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
    TNotifyEvent FOnChange;
};

enum class TControlStyleItem {
    csAcceptsControls, // other controls may sit on it
    csCaptureMouse,    // a press captures the mouse until the release
    csClickEvents,     // a press and release on it is a click
    csDoubleClicks,    // double clicks arrive as such (else as a second press)
    csOpaque,          // it paints all of its area
    csSetCaption,      // its Name is its caption until a caption is set
};
using enum TControlStyleItem;
using TControlStyle = TSet<TControlStyleItem, uint8_t>;

// csClicked: the left button went down on the control and a release there is a click.
enum class TControlStateItem { csClicked };
using enum TControlStateItem;
using TControlState = TSet<TControlStateItem, uint8_t>;

// The shift state of a key message's key data (Alt from the data, Shift and Ctrl from the
// keyboard), and of a mouse message's key flags.
TShiftState KeyDataToShiftState(LPARAM KeyData);
TShiftState KeysToShiftState(WPARAM Keys);

class TWinControl;
class TCustomForm;
class WindowBindings;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    // Leaves its parent.
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // EInvalidOperation for the control itself.
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // A real change moves the control and sends WM_WINDOWPOSCHANGED through its WindowProc (a
    // windowed control's window sends it), then the parent aligns its controls again. Positions
    // are in the parent's client area; a form's are on the screen.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.left, R.top, RectWidth(R), RectHeight(R)); }
    // (0, 0, width, height) of the area inside the control's frame.
    virtual TRect ClientRect();
    int ClientWidth() { return RectWidth(ClientRect()); }
    int ClientHeight() { return RectHeight(ClientRect()); }
    void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
    void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
    void SetClientSize(int AWidth, int AHeight);
    // Client coordinates of this control and screen coordinates.
    TPoint ClientToScreen(TPoint Point);
    TPoint ScreenToClient(TPoint Point);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    bool Visible() const { return FVisible; }
    // A change sends CM_VISIBLECHANGED after the new value is stored.
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // The caption, through WM_GETTEXT and WM_SETTEXT (a windowed control's is its window text).
    std::string Text();
    void SetText(const std::string& Value);
    std::string Caption() { return Text(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    // csSetCaption: the caption follows the name while they are equal.
    void SetName(const std::string& NewName) override;

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState ControlState() const { return FControlState; }

    TWndMethod WindowProc() const { return FWindowProc; }
    void SetWindowProc(TWndMethod Value) { FWindowProc = Value; }
    // The message through WindowProc, at once; its Result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);

    // Marks the control's area for painting; nothing while there is no window to paint.
    virtual void Invalidate();
    // Invalidate, then paint at once.
    virtual void Repaint();
    virtual void Update();
    // Above or below its siblings.
    void BringToFront();
    void SendToBack();
    // The application's palette was realised (in the foreground or not): True when the control
    // realised one of its own. Windowed controls ask their controls, the last first.
    virtual bool PaletteChanged(bool Foreground);

    TNotifyEvent OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent Value) { FOnClick = Value; }
    TNotifyEvent OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = Value; }
    TMouseEvent OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = Value; }
    TMouseEvent OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = Value; }
    TMouseMoveEvent OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = Value; }

    virtual void Dispatch(TMessage& Message);
    // What a message no handler took gets: nothing, apart from the caption messages (a
    // windowed control's window procedure otherwise).
    virtual void DefaultHandler(TMessage& Message);

    void Loaded() override;

protected:
    // Every message the control receives, however it came: what WindowProc is at first.
    virtual void WndProc(TMessage& Message);
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The parent aligns its controls again when this one takes part in aligning.
    void RequestAlign();
    // The screen rectangle of the control while it is on the screen (automation).
    virtual bool screenRect(RECT& Rect);
    TControlState FControlState;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};

private:
    friend class TWinControl;
    void fontChanged(TObject*);
    void mouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double);
    void restack(bool front);
    void constraintsChanged(TObject*);
    // The distances the anchors keep, taken from the current bounds and the parent's size.
    void updateAnchorRules();
    // Moves the control by its anchors within a parent of the client size given.
    void anchorAlign(int parentWidth, int parentHeight);

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TPoint FAnchorRules{0, 0};
    TSize FOriginalParentSize{0, 0};
    bool FAnchorMove = false;
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    TCursor FCursor = crDefault;
    std::string FText;
    TWndMethod FWindowProc;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
};

// How a windowed control's window is made: the window class and the CreateWindowExA arguments.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASSA WindowClass{};
    std::string WinClassName;
};

// A control's window on the machine it was made on. On the next machine (the machine was
// replaced) the control has none, and makes its own there when it needs one.
class TControlWindow {
public:
    TControlWindow& operator=(HWND Value);
    operator HWND() const;

private:
    HWND FValue = nullptr;
    const void* FMachine = nullptr;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    // Destroys its controls' windows and its own; the controls leave it.
    ~TWinControl() override;

    // The window, made (with the parent's) when none exists.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    // The window is shown: the control and every parent are visible and have windows.
    bool Showing() const { return FShowing; }

    // The controls on it: the windowless ones first, then the windowed ones, each in the order
    // they joined; later ones lie above earlier ones.
    int ControlCount() const { return int(FControls.size() + FWinControls.size()); }
    TControl* Controls(int Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    // The control under a client point: the topmost visible windowless one, else none.
    TControl* ControlAtPos(TPoint Pos);

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    bool CanFocus();
    bool Focused();
    void SetFocus();

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    TRect ClientRect() override;
    void Invalidate() override;
    void Update() override;
    bool PaletteChanged(bool Foreground) override;
    // Lays the aligned controls out again.
    void Realign();

    TKeyEvent OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = Value; }
    TKeyEvent OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = Value; }
    TKeyPressEvent OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = Value; }

    void Dispatch(TMessage& Message) override;
    // The window procedure of the window's class (DefWindowProcA, or the platform control's
    // procedure that this control's class builds on).
    void DefaultHandler(TMessage& Message) override;
    void Loaded() override;

protected:
    void WndProc(TMessage& Message) override;
    // Style WS_CHILD | WS_CLIPSIBLINGS on the parent's window, the bounds, the caption, a window
    // class named after the control's class. Applied whenever the window is made.
    virtual void CreateParams(TCreateParams& Params);
    // Builds the window class on a platform control's class (an "EDIT" or "BUTTON"): its
    // procedure becomes the default handling of the control's messages.
    void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    void CreateHandle();
    void DestroyHandle();
    // Destroys the window and makes it again with the current CreateParams.
    void RecreateWnd();
    // Whether the window should be shown, applied to it and to the controls' windows.
    void UpdateControlState();

    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // The key message to the form first when it previews keys, then to this control; True when
    // the key was taken (set to 0).
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);

    // Paints the window: its own drawing (PaintWindow) and its windowless controls.
    void PaintHandler(TMessage& Message);
    virtual void PaintWindow(HDC DC);
    void PaintControls(HDC DC);
    // Lays out the aligned controls in Rect: top, bottom, left and right ones at the edges in
    // that order, then the client ones in what is left.
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    bool screenRect(RECT& Rect) override;

    TControlWindow FHandle;
    WNDPROC FDefWndProc = nullptr;

private:
    friend class TControl;
    friend class WindowBindings;
    void alignControl(TControl* AControl);
    void updateShowing();
    void updateBounds();
    bool mouseToControl(TMessage& Message);
    void setCursorFor(TMessage& Message);
    HWND precedingWindow(TWinControl* Control) const;

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FWinControls;
    bool FShowing = false;
    bool FTabStop = false;
    bool FDestroying = false;
    int FAlignLevel = 0;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
};

// A canvas on a control: during painting the paint context; at other times, for a windowed
// control, a context of its window taken when first needed and given back by FreeHandle.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* Control) : FControl(Control) {}
    ~TControlCanvas() override { FreeHandle(); }
    TControl* Control() const { return FControl; }
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* FControl;
    HWND FWindow = nullptr;
    HDC FDeviceContext = nullptr;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

    void Dispatch(TMessage& Message) override;

protected:
    virtual void Paint() {}
    void PaintWindow(HDC DC) override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

// A windowless control that paints itself on its canvas when its parent paints.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

    // WM_PAINT with a context (WParam) that has the control's top-left corner at (0, 0).
    void Dispatch(TMessage& Message) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

// The form a control lies on (the topmost parent when that is a form), or none.
TCustomForm* GetParentForm(TControl* Control);
// The windowed control whose window this is, or none.
TWinControl* FindControl(HWND Handle);

} // namespace standin::vcl
