/*
 * Keeps one application object for each machine, created on first use, and runs its message loop.
 * Run shows the main form, then takes one message at a time through HandleMessage, going to idle
 * when the queue is empty, until WM_QUIT sets FTerminated. Exceptions from handlers end up in
 * HandleException, which shows them and lets the loop go on, while script errors pass through
 * every level to end the run.
 */
#include "controls/ControlsInternal.h"

#include "vcl/Exceptions.h"
#include "vcl/Forms.h"

#include <machine/EventLog.h>
#include <machine/Machine.h>
#include <machine/PerMachine.h>
#include <winbase.h>

#include <cstdlib>
#include <memory>

namespace standin::vcl {
namespace {

constexpr const char* kApplicationClass = "TApplication";

// Each machine's application object. A retired machine's stays, with its forms and their
// windows, for the objects of its run.
machine::PerMachine<std::unique_ptr<TApplication>> g_applications;

// At the end of the program the application frees its forms, as the class library's
// finalization does. It runs as an exit handler registered after static initialisation, so
// before the program's statics are destroyed.
void finalizeApplication() {
    g_applications.get().reset();
}

template <class Call> void guarded(TApplication* application, Call call) {
    try {
        call();
    } catch (const machine::ScriptError&) {
        throw;
    } catch (...) {
        application->HandleException(application);
    }
}

} // namespace

TApplication* TApplicationInstance::operator->() const {
    // The static makes the registration happen once, at the first use of the application.
    [[maybe_unused]] static const bool finalized = std::atexit(finalizeApplication) == 0;
    std::unique_ptr<TApplication>& application = g_applications.get();
    if (!application) application = std::make_unique<TApplication>(nullptr);
    return application.get();
}

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FTitle(ChangeFileExt(ExtractFileName(ParamStr(0)), "")) {}

TApplication::~TApplication() {
    // The forms go first: their windows are owned by the application's window, and destroying an
    // owner destroys the windows it owns.
    DestroyComponents();
    if (FHandle) DestroyWindow(FHandle);
}

void TApplication::SetTitle(const std::string& Value) {
    FTitle = Value;
    if (FHandle) SetWindowTextA(FHandle, Value.c_str());
}

// The window is created on first request. It has no size and sits at the middle of the screen, at
// 512, 384 on a screen of 1024 by 768. The class is registered if this module does not have it
// yet.
HWND TApplication::Handle() {
    if (FHandle) return FHandle;
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA cls{};
    if (!GetClassInfoA(instance, kApplicationClass, &cls)) {
        cls.lpfnWndProc = windowProc;
        cls.hInstance = instance;
        cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        cls.lpszClassName = kApplicationClass;
        if (!RegisterClassA(&cls)) throw EOutOfResources(SWindowClassError, {GetLastError()});
    }
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    FHandle = CreateWindowExA(0, kApplicationClass, FTitle.c_str(),
                              WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                              nullptr, nullptr, instance, nullptr);
    if (!FHandle) throw EOSError(SWindowError, {GetLastError()});
    return FHandle;
}

LRESULT CALLBACK TApplication::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TApplication* application = g_applications.get().get();
    // Messages sent during CreateWindowExA arrive before FHandle is set, so they fall through to
    // the default handling. A close request goes to the main form, which may refuse it; the
    // application's window itself is not destroyed here.
    if (application && hwnd == application->FHandle && msg == WM_CLOSE) {
        if (application->FMainForm) guarded(application, [&] { application->FMainForm->Close(); });
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

std::string TApplication::ExeName() const {
    return ParamStr(0);
}

// The first form to arrive becomes the main form. Its window is created before it is recorded, so
// a form whose window fails does not take the place.
void TApplication::formCreated(TCustomForm* Form) {
    if (FMainForm) return;
    Form->HandleNeeded();
    FMainForm = Form;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Drops the pointer when the main form is removed, so that Run and the close handling do not
    // use a deleted form.
    if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void TApplication::Run() {
    if (!FMainForm) return;
    // The application's window stands for the program on the taskbar.
    ShowWindow(Handle(), SW_SHOWNA);
    FMainForm->SetVisible(true);
    while (!FTerminated) guarded(this, [&] { HandleMessage(); });
}

void TApplication::Terminate() {
    // The loop ends when processMessage takes the resulting WM_QUIT from the queue, not at this
    // call.
    PostQuitMessage(0);
}

bool TApplication::processMessage(MSG& Msg) {
    if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        // Counts as a processed message, so HandleMessage returns to its loop to see FTerminated
        // instead of waiting in idle.
        return true;
    }
    bool handled = false;
    if (FOnMessage) FOnMessage(Msg, handled);
    if (!handled) {
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    return true;
}

// Sleeps until the next message unless the idle handler clears done, in which case the loop comes
// straight back for more idle work. Without a handler done stays true and the program uses no
// processor time while waiting.
void TApplication::idle() {
    bool done = true;
    guarded(this, [&] {
        if (FOnIdle) FOnIdle(this, done);
    });
    if (done) WaitMessage();
}

void TApplication::HandleMessage() {
    MSG msg;
    if (!processMessage(msg)) idle();
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (processMessage(msg)) {
    }
}

// Meant to be called from a catch block: it throws the current exception again to sort it by type.
// With no exception in flight it does nothing.
void TApplication::HandleException(TObject*) {
    const std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        std::rethrow_exception(current);
    } catch (const machine::ScriptError&) {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& E) {
    // Letters and digits lie above the full stop in the character set, so "File not found" gains
    // one, while text ending in a full stop or an exclamation mark stays as it is. The cast keeps
    // characters above 127 from comparing as negative.
    std::string text = E.what();
    // A message is shown as a sentence.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    const auto* vclException = dynamic_cast<const Exception*>(&E);
    // Recorded before the box opens, since the box holds the caller until the user closes it.
    machine::Machine::current().record(
        "exception", (vclException ? vclException->ClassName() : TypeName(typeid(E))) + " " +
                         machine::quoted(text));
    const HWND owner = GetActiveWindow();
    MessageBoxA(owner ? owner : Handle(), text.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP);
}

} // namespace standin::vcl
