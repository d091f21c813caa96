#pragma once
// Forms: the program's top-level windows, each with its controls; and the application object
// that runs the message loop.
#include "vcl/Controls.h"

#include <exception>
#include <string>
#include <vector>

namespace standin::vcl {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
enum class TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = TSet<TBorderIcon, uint8_t>;
enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter
};
using enum TPosition;
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

using TCloseEvent = TMethodEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TMethodEvent<void(TObject* Sender, bool& CanClose)>;

// A top-level window owned by the application's window. Created hidden; its properties are
// usually set by its form resource (TFormResource) in the derived class's constructor.
class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    // Fires OnDestroy, then destroys the window and the controls on the form.
    ~TCustomForm() override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    // A new style on a form with a window makes the window again.
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // The form's window is the active window.
    bool Active() const { return FActive; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);

    // The window's client area; before there is a window, the one its style would give.
    TRect ClientRect() override;

    void Show();
    // Shows the form and runs the application's message loop (OnMessage and OnIdle included)
    // until ModalResult is set, with the other windows of the program disabled; then hides it.
    // The result is ModalResult (mrCancel when the application ends meanwhile).
    // EInvalidOperation for a visible form.
    TModalResult ShowModal();
    // A modal form: ModalResult := mrCancel. Else when CloseQuery agrees, OnClose decides:
    // the main form ends the application; others hide, minimise or are freed.
    void Close();
    virtual bool CloseQuery();
    // Frees the form once the messages waiting for it have been handled.
    void Release();

    TNotifyEvent OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent Value) { FOnShow = Value; }
    TNotifyEvent OnHide() const { return FOnHide; }
    void SetOnHide(TNotifyEvent Value) { FOnHide = Value; }
    TNotifyEvent OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent Value) { FOnCreate = Value; }
    TNotifyEvent OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = Value; }
    TNotifyEvent OnActivate() const { return FOnActivate; }
    void SetOnActivate(TNotifyEvent Value) { FOnActivate = Value; }
    TNotifyEvent OnDeactivate() const { return FOnDeactivate; }
    void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = Value; }
    TCloseEvent OnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent Value) { FOnClose = Value; }
    TCloseQueryEvent OnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = Value; }

    void Dispatch(TMessage& Message) override;

protected:
    // Owned by the application's window; the border style, icons and window state make the
    // style.
    void CreateParams(TCreateParams& Params) override;
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    // The form became the active window, or stopped being it.
    virtual void Activate();
    virtual void Deactivate();

private:
    friend class TWinControl;
    void setActive(bool Value);
    void defocus(TWinControl* Control);
    void showingChanged();
    void focusFirstControl();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    bool FKeyPreview = false;
    bool FActive = false;
    bool FModal = false;
    TModalResult FModalResult = mrNone;
    TWinControl* FActiveControl = nullptr;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnHide;
    TNotifyEvent FOnCreate;
    TNotifyEvent FOnDestroy;
    TNotifyEvent FOnActivate;
    TNotifyEvent FOnDeactivate;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

using TIdleEvent = TMethodEvent<void(TObject* Sender, bool& Done)>;
using TMessageEvent = TMethodEvent<void(MSG& Msg, bool& Handled)>;

// The program's application object: its hidden top-level window, its forms and its message
// loop. One per machine, reached through Application.
class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    // Frees the forms, newest first, then destroys the window.
    ~TApplication() override;

    // Nothing to prepare: the application object is ready from its first use.
    void Initialize() {}
    // The application window's caption; the program's file name without its extension until
    // set.
    std::string Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    // The application's window: a top-level window of no size that owns the forms. Made when
    // first asked for.
    HWND Handle();
    // The first form CreateForm made.
    TCustomForm* MainForm() const { return FMainForm; }
    std::string ExeName() const;

    // A new form owned by the application, in Reference; the first becomes the main form and
    // gets its window at once.
    template <class TFormClass> void CreateForm(TFormClass*& Reference) {
        Reference = new TFormClass(this);
        formCreated(Reference);
    }
    // Shows the main form, then runs the message loop until the application terminates: the
    // main form closes, or Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the messages waiting, then returns.
    void ProcessMessages();
    // One turn of the loop: a message taken and handled, or, with none waiting, the idle turn.
    void HandleMessage();

    // Called in a handler of an exception that reached the application: shows it (a box with
    // the title as caption) and logs it. The program goes on.
    void HandleException(TObject* Sender);
    void ShowException(const std::exception& E);

    // Every message taken from the queue, for every window, before it is dispatched; Handled
    // keeps it from being dispatched.
    TMessageEvent OnMessage() const { return FOnMessage; }
    void SetOnMessage(TMessageEvent Value) { FOnMessage = Value; }
    // Called when the queue is empty; Done (True at first) lets the loop wait for the next
    // message, False makes it turn again at once.
    TIdleEvent OnIdle() const { return FOnIdle; }
    void SetOnIdle(TIdleEvent Value) { FOnIdle = Value; }

private:
    friend struct TApplicationInstance;
    bool processMessage(MSG& Msg);
    void idle();
    void formCreated(TCustomForm* Form);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND FHandle = nullptr;
    std::string FTitle;
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    TMessageEvent FOnMessage;
    TIdleEvent FOnIdle;
};

// Application->Run(): the application object of the current machine, made on first use.
struct TApplicationInstance {
    TApplication* operator->() const;
    operator TApplication*() const { return operator->(); }
};
inline constexpr TApplicationInstance Application{};

} // namespace standin::vcl
