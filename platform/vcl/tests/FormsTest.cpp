/*
 * Runs forms against the emulated window system and checks what a program could observe: the order
 * of loading calls, window styles, sizes, modal results, activation and taskbar entries. The probe
 * classes override virtual methods and append to a log, so a test compares an entire sequence
 * rather than only the final state. Modal tests post their messages first and then enter
 * ShowModal, whose loop delivers them to TModalDriver. The last test replaces the fixture's
 * machine while forms from the earlier one still exist, to show that old window handles are not
 * reused by mistake.
 */
#include "FormTestSupport.h"

#include <user32/WindowTree.h>
#include <vcl/Exceptions.h>
#include <vcl/FormResources.h>

#include <algorithm>

using namespace standin::vcl;

namespace {

// Says what it is told while its form's resource is read.
class TLoadProbe : public TWinControl {
public:
    // A is the parent of B, so the probe has to be a control that accepts children.
    explicit TLoadProbe(TComponent* AOwner) : TWinControl(AOwner) {
        FControlStyle.Include(csAcceptsControls);
    }
    void SetBounds(int L, int T, int W, int H) override {
        // The log is assigned only after Add has returned, so a bounds call that comes sooner must
        // pass through unlogged. The entry is made before the base call and so shows the state in
        // which the call arrived.
        if (log)
            log->push_back("bounds " + Name() + state() + " on " +
                           (Parent() ? Parent()->Name() : std::string("nothing")));
        TWinControl::SetBounds(L, T, W, H);
    }
    void Loaded() override {
        // There is no null check here: the log must be set before loading ends, which TProbeForm
        // does for both controls before it calls Finish.
        log->push_back("loaded " + Name() + state());
        TWinControl::Loaded();
    }
    std::string state() const { return ComponentState().Contains(csLoading) ? " loading" : ""; }
    std::vector<std::string>* log = nullptr;
    TLoadProbe* Partner = nullptr;
};

// Builds itself in its constructor through TFormResource, so that the whole load sequence lands in
// one log. The caller's vector is held by reference and must outlive the logging.
class TProbeForm : public TForm {
public:
    TProbeForm(TComponent* AOwner, std::vector<std::string>& Log) : TForm(AOwner), log(Log) {
        TFormResource resource(this);
        SetName("Probe");
        // The handler has to be in place before Finish, because the "create" entry is expected by
        // the time the constructor returns.
        SetOnCreate(Bind<&TProbeForm::FormCreate>(this));
        A = resource.Add<TLoadProbe>("A", this);
        // This is the address of the caller's vector, so the form and its controls write into one
        // sequence and their relative order can be compared.
        A->log = &log;
        A->SetBounds(10, 10, 100, 50);
        B = resource.Add<TLoadProbe>("B", A);
        B->log = &log;
        // Aligning B gives no log entry yet. Its bounds are expected only after A has loaded, when
        // A's final size is known.
        B->SetAlign(alClient);
        // Deferred work runs once the components exist, as a reference from one component to a
        // later one needs: B is still unset when A is created. The log expects it before the first
        // Loaded call.
        resource.Later([this] {
            log.push_back("later");
            A->Partner = B;
        });
        resource.Finish();
    }
    void Loaded() override {
        // The flag is read before TForm::Loaded runs, so the entry shows that the form still
        // counts as loading when the call arrives.
        log.push_back(std::string("loaded form") +
                      (ComponentState().Contains(csLoading) ? " loading" : ""));
        TForm::Loaded();
    }
    void FormCreate(TObject*) { log.push_back("create"); }
    std::vector<std::string>& log;
    TLoadProbe* A;
    TLoadProbe* B;
};

class TStateProbe : public TForm {
public:
    using TForm::TForm;
    // Holds the activation changes in order of arrival, so a repeated or missing one shows up as
    // well as a wrong one.
    std::vector<std::string> seen;

protected:
    void Activate() override {
        seen.push_back("activate");
        TForm::Activate();
    }
    void Deactivate() override { seen.push_back("deactivate"); }
};

// Ends a modal dialog from inside its own message loop. A posted WM_USER + 7 carries the wanted
// modal result in wParam. The tests fill the first three fields by position, so their order
// matters, while allowClose keeps its default.
struct TModalDriver {
    TCustomForm* dialog = nullptr;
    std::vector<bool> ownerEnabled;
    HWND owner = nullptr;
    void onMessage(MSG& Msg, bool&) {
        if (Msg.message != WM_USER + 7) return;
        // Sampled while the dialog is still running, since the owner is enabled again by the time
        // ShowModal returns.
        ownerEnabled.push_back(IsWindowEnabled(owner));
        dialog->SetModalResult(TModalResult(Msg.wParam));
    }
    bool allowClose = true;
    // Refuses at most one close and then allows the next, so a test can post two results and see
    // the second one end the dialog.
    void closeQuery(TObject*, bool& CanClose) {
        CanClose = allowClose;
        allowClose = true;
    }
};

// Asks for the full set of bits. WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so a test for
// non-zero would accept a window that has just a border.
bool hasStyle(HWND hwnd, DWORD bits) {
    return (DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & bits) == bits;
}

} // namespace

TEST_F(FormTest, AFormResourceLoadsLikeAFormFile) {
    std::vector<std::string> log;
    auto* form = new TProbeForm(Application, log);
    // The deferred step comes first, then Loaded runs from the form down to its children with
    // csLoading still set, and OnCreate comes last.
    const std::vector<std::string> expected = {"bounds A loading on Probe",
                                               "later",
                                               "loaded form loading",
                                               "loaded A loading",
                                               "bounds B loading on A",
                                               "loaded B loading",
                                               "create"};
    EXPECT_EQ(log, expected);
    for (TComponent* c : {static_cast<TComponent*>(form), static_cast<TComponent*>(form->A),
                          static_cast<TComponent*>(form->B)})
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name();
    EXPECT_EQ(form->A->Partner, form->B);
    // B has no size of its own: client alignment makes it fill A, which was set to 100 wide.
    EXPECT_EQ(form->B->Width(), 100);
    // The lower-case name finds "B", so component lookup ignores case.
    EXPECT_EQ(form->FindComponent("b"), form->B);
}

TEST_F(FormTest, TheBorderMakesTheStyleAndANewBorderANewWindow) {
    // Every bit in has must be present and no bit in hasNot may be. The bsNone case also shows
    // that asking for a system menu has no effect on a window without a caption.
    struct Case {
        TFormBorderStyle border;
        TBorderIcons icons;
        DWORD has;
        DWORD hasNot;
    };
    for (const Case c :
         {Case{bsNone, {biSystemMenu}, WS_POPUP, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME},
          Case{bsSingle, {biSystemMenu}, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MINIMIZEBOX},
          Case{bsSizeable,
               {biSystemMenu, biMinimize, biMaximize},
               WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
               WS_POPUP}}) {
        auto* form = new TForm(Application);
        form->SetBorderStyle(c.border);
        form->SetBorderIcons(c.icons);
        EXPECT_TRUE(hasStyle(form->Handle(), c.has)) << int(c.border);
        EXPECT_EQ(DWORD(GetWindowLongA(form->Handle(), GWL_STYLE)) & c.hasNot, 0u) << int(c.border);
        EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), Application->Handle());
        delete form;
    }

    auto* form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->Show();
    const HWND first = form->Handle();
    // The spy is attached after the first window exists, so the single WM_CREATE it counts belongs
    // to the replacement window.
    TMessageSpy spy(form);
    form->SetBorderStyle(bsSizeable);
    EXPECT_NE(form->Handle(), first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(spy.count(WM_CREATE), 1); // the hook outlives the window it first saw
    // WS_VISIBLE is part of the check because a form that was showing must still be showing after
    // its window is made again.
    EXPECT_TRUE(hasStyle(form->Handle(), WS_THICKFRAME | WS_VISIBLE));
}

TEST_F(FormTest, ClientSizeAndCentringFollowTheBorder) {
    auto* plain = new TForm(Application);
    plain->SetBorderStyle(bsNone);
    plain->SetClientWidth(632);
    plain->SetClientHeight(425);
    // Without a border the client area is the whole window, so the client width and the outer
    // width agree.
    EXPECT_EQ(plain->Width(), 632);
    auto* framed = new TForm(Application);
    framed->SetBorderStyle(bsSingle);
    framed->SetClientWidth(218);
    framed->SetClientHeight(206);
    EXPECT_GT(framed->Width(), 218);
    // The caption adds height on top of the frame, so the extra height must exceed the extra
    // width. If the frame made the form 224 wide, 6 more than 218, its height would have to be
    // above 212.
    EXPECT_GT(framed->Height(), 206 + framed->Width() - 218);
    framed->SetPosition(poDesktopCenter);
    framed->Show();
    // Centring and showing must move the form without changing the client size it was given.
    EXPECT_EQ(framed->ClientWidth(), 218);
    EXPECT_EQ(framed->ClientHeight(), 206);
    EXPECT_EQ(framed->Left(), (1024 - framed->Width()) / 2);
    EXPECT_EQ(framed->Top(), (768 - framed->Height()) / 2);
}

TEST_F(FormTest, ShowModalRunsUntilAResultAndDisablesTheOtherWindows) {
    auto* owner = new TForm(Application);
    owner->Show();
    auto* dialog = new TForm(Application);
    TModalDriver driver{dialog, {}, owner->Handle()};
    Application->SetOnMessage(Bind<&TModalDriver::onMessage>(&driver));
    dialog->SetOnCloseQuery(Bind<&TModalDriver::closeQuery>(&driver));

    // Posted before ShowModal because that call blocks: the message waits in the queue until the
    // modal loop fetches it. Disabling a window stops mouse and keyboard input, not posted
    // messages, so the owner's handle still works as the target.
    PostMessageA(owner->Handle(), WM_USER + 7, mrOk, 0);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    EXPECT_EQ(GetActiveWindow(), owner->Handle());
    EXPECT_EQ(driver.ownerEnabled, std::vector<bool>{false});

    // A refused close keeps the dialog up until the next result.
    driver.allowClose = false;
    // The mrYes result meets the refusal, which also sets allowClose back to true, so mrNo is the
    // result that ends the loop.
    PostMessageA(owner->Handle(), WM_USER + 7, mrYes, 0);
    PostMessageA(owner->Handle(), WM_USER + 7, mrNo, 0);
    EXPECT_EQ(dialog->ShowModal(), mrNo);

    // Closing the window instead of setting a result counts as cancelling.
    PostMessageA(dialog->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);

    dialog->Show();
    // A form that is already visible cannot be shown modally, so it is hidden again before the
    // next step.
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
    dialog->Hide();

    // After Terminate there is no result to wait for, so ShowModal has to return by itself and not
    // block the program's exit.
    Application->Terminate();
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormTest, ActivationMovesBetweenFormsAndMinimisingIsAWindowState) {
    auto* first = new TStateProbe(Application);
    auto* second = new TStateProbe(Application);
    first->Show();
    EXPECT_TRUE(first->Active());
    second->Show();
    EXPECT_FALSE(first->Active());
    EXPECT_TRUE(second->Active());
    // The second form's Show causes the "deactivate" entry, which means that showing a form also
    // activates it.
    EXPECT_EQ(first->seen, (std::vector<std::string>{"activate", "deactivate"}));

    second->SetWindowState(wsMinimized);
    EXPECT_TRUE(IsIconic(second->Handle()));
    SendMessageA(second->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(second->WindowState(), wsNormal);
    // This minimises the window without going through the form's property, which must still report
    // the new state.
    ShowWindow(second->Handle(), SW_MINIMIZE);
    EXPECT_EQ(second->WindowState(), wsMinimized);
}

// A program that hooks its form's WindowProc (as a game screen does) finds the form active
// when the form hears that it was shown.
TEST_F(FormTest, AShownFormIsAlreadyActiveWhenItHearsItWasShown) {
    auto* form = new TStateProbe(Application);
    struct TShowProbe {
        TCustomForm* form;
        TWndMethod old;
        std::vector<bool> activeWhenShown;
        void proc(TMessage& m) {
            // The sample is taken before the old procedure is called, so activation done by the
            // form's own handling of this message would come too late to pass.
            if (m.Msg == WM_WINDOWPOSCHANGED &&
                (reinterpret_cast<const WINDOWPOS*>(m.LParam)->flags & SWP_SHOWWINDOW))
                activeWhenShown.push_back(form->Active() && GetActiveWindow() == form->Handle());
            old(m);
        }
    } probe{form, form->WindowProc(), {}};
    form->SetWindowProc(Bind<&TShowProbe::proc>(&probe));
    form->Show();
    EXPECT_EQ(probe.activeWhenShown, std::vector<bool>{true});
    EXPECT_EQ(form->seen, std::vector<std::string>{"activate"});
    // The probe is a local variable while the form lives on under Application, so the form must
    // not keep a method bound to it.
    form->SetWindowProc(probe.old);
}

TEST_F(FormTest, TheApplicationWindowOwnsTheFormsAndStandsForThemOnTheTaskbar) {
    TForm* main = nullptr;
    TForm* other = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(other);
    EXPECT_EQ(Application->MainForm(), main);
    // The first form created becomes the main form and has its window at once. The other form gets
    // one only when something needs it.
    EXPECT_TRUE(main->HandleAllocated());
    EXPECT_FALSE(other->HandleAllocated());
    const HWND app = Application->Handle();
    EXPECT_EQ(GetParent(app), nullptr);
    EXPECT_FALSE(IsWindowVisible(app));
    ShowWindow(app, SW_SHOWNA);
    main->Show();
    // The main form is visible too, but it is owned by the application window, so only the owner
    // has a taskbar entry.
    EXPECT_EQ(standin::user32::taskbarWindows(), std::vector<HWND>{app});
    // The extended styles reverse the roles: a tool window is left off the taskbar, and
    // WS_EX_APPWINDOW puts an owned window on it.
    SetWindowLongA(app, GWL_EXSTYLE, GetWindowLongA(app, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    SetWindowLongA(main->Handle(), GWL_EXSTYLE, WS_EX_APPWINDOW);
    EXPECT_EQ(standin::user32::taskbarWindows(), std::vector<HWND>{main->Handle()});
    delete main;
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(FormTest, AFormOfTheLastMachineHasNoWindowOnTheNextAndMakesItsOwn) {
    auto* last = new TForm(nullptr);
    last->Show();
    const HWND lastWindow = last->Handle();
    machine = &standin::machine::Machine::resetForTest();
    auto* current = new TForm(nullptr);
    current->Show();
    // The rest of the test depends on this match. If the two handles differed, a stale handle
    // could not hit the wrong window and the checks below would prove nothing.
    ASSERT_EQ(current->Handle(), lastWindow); // the next machine numbers its windows afresh

    EXPECT_FALSE(last->HandleAllocated());
    // Sent to the remembered handle, this caption would land on the current form.
    last->SetCaption("moved on");
    EXPECT_EQ(current->Caption(), "");
    delete last; // destroys no window of this machine
    EXPECT_TRUE(IsWindowVisible(current->Handle()));

    auto* again = new TForm(nullptr);
    machine = &standin::machine::Machine::resetForTest();
    again->Show();
    EXPECT_TRUE(IsWindowVisible(again->Handle())); // made and shown on the machine it is used on
    delete again;
}
