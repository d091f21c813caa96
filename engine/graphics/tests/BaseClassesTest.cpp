/*
 * Checks the wrapper base class, the library loader, game forms and control hooks against a
 * simulated machine. The fixture resets that machine before a test and frees the loaded libraries
 * after it, so load counts start afresh. Form tests look at the application window's tool-window
 * style and at TGameForm::Count(), which have to move together as forms come and go. Hook tests
 * send messages through a chain of subclasses and compare the order in which the hooks and the
 * control saw them.
 */
#include "BaseClasses.h"

#include <machine/Machine.h>
#include <kernel32/Modules.h>
#include <kernel32/Paths.h>
#include <user32/WindowTree.h>

#include <ddraw.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

class BaseClasses : public ::testing::Test {
protected:
    void SetUp() override { standin::machine::Machine::resetForTest(); }
    void TearDown() override { FreeLoadedLibraries(); }

    static bool appIsToolWindow() {
        return (GetWindowLongA(Application->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    }
    // Turns the loader's exception into its message, so a test can compare the text in one
    // expression.
    static std::string loadError(const std::string& dll, const std::string& proc) {
        try {
            LoadProc(dll, proc);
        } catch (const Exception& e) {
            return e.Message();
        }
        return "";
    }
};

struct THookedWrapper : TDirectX {
    int failures = 0;
    void ErrorOccurred() override { ++failures; }
};

// A zero code is stored without calling the hook, so the count stays at 1 when the error is
// cleared again.
TEST_F(BaseClasses, OnlyANonZeroCodeReachesTheErrorHook) {
    THookedWrapper wrapper;
    wrapper.SetErrorCode(0);
    EXPECT_EQ(wrapper.failures, 0);
    wrapper.SetErrorCode(DDERR_SURFACELOST);
    EXPECT_EQ(wrapper.ErrorCode(), DDERR_SURFACELOST);
    EXPECT_EQ(wrapper.failures, 1);
    wrapper.SetErrorCode(0);
    EXPECT_EQ(wrapper.ErrorCode(), 0);
    EXPECT_EQ(wrapper.failures, 1);
}

// Two spellings of the name must lead to one cache entry: the count of 1 after two loads shows
// that the second reused the first handle, and a single free brings it to 0.
TEST_F(BaseClasses, ALibraryIsLoadedOnceWhateverTheCaseOfItsName) {
    void* create = LoadProc("DDraw.dll", "DirectDrawCreate");
    EXPECT_EQ(create, reinterpret_cast<void*>(&DirectDrawCreate));
    EXPECT_EQ(LoadProc("DDRAW.DLL", "DirectDrawEnumerateA"),
              reinterpret_cast<void*>(&DirectDrawEnumerateA));
    EXPECT_EQ(standin::kernel32::loadCount("ddraw.dll"), 1);
    FreeLoadedLibraries();
    EXPECT_EQ(standin::kernel32::loadCount("ddraw.dll"), 0);
}

// The message is the one for a library that cannot be loaded, yet the library itself did load. It
// stays in the cache, so the later successful lookup leaves the count at 1.
TEST_F(BaseClasses, AMissingExportNamesTheLibraryWhichStaysLoaded) {
    EXPECT_EQ(loadError("DDraw.dll", "NoSuchFunction"), "Cannot load DDraw.dll.");
    EXPECT_EQ(standin::kernel32::loadCount("DDraw.dll"), 1);
    EXPECT_NE(LoadProc("ddraw.dll", "DirectDrawCreate"), nullptr);
    EXPECT_EQ(standin::kernel32::loadCount("DDraw.dll"), 1);
}

TEST_F(BaseClasses, AMissingLibraryIsNotCached) {
    standin::kernel32::removeModule("DDraw.dll");
    EXPECT_EQ(loadError("DDraw.dll", "DirectDrawCreate"), "Cannot load DDraw.dll.");
    EXPECT_EQ(standin::kernel32::loadCount("DDraw.dll"), 0);
}

// The planted file would fail to load as a library, so getting the built-in function's address
// shows that the file was not picked.
TEST_F(BaseClasses, AFileBesideTheProgramIsNeverLoadedInPlaceOfTheBuiltInModule) {
    const std::string planted = standin::kernel32::programDirectory() + "/DDraw.dll";
    std::ofstream(planted) << "not a library";
    EXPECT_EQ(LoadProc("DDraw.dll", "DirectDrawCreate"),
              reinterpret_cast<void*>(&DirectDrawCreate));
    std::remove(planted.c_str());
}

// The tool-window style depends on the number of live game forms: deleting one of two keeps it,
// and deleting the last one takes it away.
TEST_F(BaseClasses, TheApplicationLeavesTheTaskbarWhileAGameFormLives) {
    TGameForm* first = nullptr;
    Application->CreateForm(first);
    auto* second = new TGameForm(Application);
    EXPECT_TRUE(appIsToolWindow());
    // The application window has to be visible here, since a hidden one would be absent from the
    // taskbar whatever its style.
    ShowWindow(Application->Handle(), SW_SHOWNA);
    first->Show();
    EXPECT_EQ(standin::user32::taskbarWindows(), std::vector<HWND>{first->Handle()});
    delete second;
    EXPECT_TRUE(appIsToolWindow());
    delete first;
    EXPECT_FALSE(appIsToolWindow());
    EXPECT_EQ(TGameForm::Count(), 0);
}

// The exception leaves after the TGameForm base is complete, so C++ runs the base destructor,
// which must undo what the base constructor counted and styled.
struct TRefusingForm : TGameForm {
    explicit TRefusingForm(TComponent* AOwner) : TGameForm(AOwner) {
        throw std::runtime_error("form resource broken");
    }
};

// Tried once beside a live form and once alone: the first failure must not drop the live form's
// count or style, and the second must leave nothing behind.
TEST_F(BaseClasses, AGameFormWhoseLoadingRaisesLeavesCounterAndStyleAsTheyWere) {
    auto* live = new TGameForm(Application);
    EXPECT_THROW(new TRefusingForm(Application), std::runtime_error);
    EXPECT_EQ(TGameForm::Count(), 1);
    EXPECT_TRUE(appIsToolWindow());
    delete live;
    EXPECT_THROW(new TRefusingForm(Application), std::runtime_error);
    EXPECT_EQ(TGameForm::Count(), 0);
    EXPECT_FALSE(appIsToolWindow());
}

// Windows uses the low four bits of a WM_SYSCOMMAND parameter internally, so 0xF022 has to be
// handled as SC_MINIMIZE (0xF020). A handler comparing the whole value would miss it.
TEST_F(BaseClasses, ASystemMenuMinimizeMinimizesTheGameFormWhateverItsLowBits) {
    for (WPARAM command : {WPARAM(0xF020), WPARAM(0xF022)}) {
        TGameForm* form = nullptr;
        Application->CreateForm(form);
        form->Show();
        form->Perform(WM_SYSCOMMAND, command, 0);
        EXPECT_EQ(form->WindowState(), wsMinimized) << std::hex << command;
        EXPECT_TRUE(IsIconic(form->Handle()));
        delete form;
    }
}

TEST_F(BaseClasses, OtherSystemCommandsKeepTheFormsOwnHandling) {
    TGameForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    delete form;
}

TEST_F(BaseClasses, AGameFormWindowIsAPopupWithItsOwnTaskbarButton) {
    TGameForm* form = nullptr;
    Application->CreateForm(form);
    const LONG_PTR style = GetWindowLongA(form->Handle(), GWL_STYLE);
    // Masking first ignores other style bits, while comparing with the full mask demands the three
    // together; a plain truth test would pass with one of them.
    EXPECT_EQ(style & (WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU),
              WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU);
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    delete form;
}

// A control that records what its own message method receives.
struct TProbeControl : TControl {
    using TControl::TControl;
    std::vector<UINT> received;
    void WndProc(TMessage& Message) override { received.push_back(Message.Msg); }
};

struct THookOwner : TObject {
    std::vector<std::string>& trail;
    std::string name;
    THookOwner(std::vector<std::string>& Trail, std::string Name)
        : trail(Trail), name(std::move(Name)) {}
    // Recording before handing on makes the trail show the order of entry. Without the call to
    // Old, older hooks and the control would not see the message.
    void Handle(TMessage& Message, TWndMethod Old) {
        trail.push_back(name);
        Old(Message);
    }
};

// The newest hook runs first, so A then B installed gives the trail B, A. Removing the older one
// first is the harder case, as the newer hook's link to it must be bypassed.
TEST_F(BaseClasses, HooksHandMessagesOnAndLeaveTheChainSoundInEitherOrder) {
    for (bool olderFirst : {true, false}) {
        TProbeControl control(nullptr);
        std::vector<std::string> trail;
        THookOwner a(trail, "A"), b(trail, "B");
        auto hookA = std::make_unique<TControlSubClass>(&control, Bind<&THookOwner::Handle>(&a));
        auto hookB = std::make_unique<TControlSubClass>(&control, Bind<&THookOwner::Handle>(&b));
        control.Perform(WM_USER, 0, 0);
        EXPECT_EQ(trail, (std::vector<std::string>{"B", "A"}));
        (olderFirst ? hookA : hookB).reset();
        control.Perform(WM_USER + 1, 0, 0);
        // The message adds the surviving hook's name at the end: B once A is gone, A once B is
        // gone.
        EXPECT_EQ(trail.back(), olderFirst ? "B" : "A");
        (olderFirst ? hookB : hookA).reset();
        trail.clear();
        control.Perform(WM_USER + 2, 0, 0);
        EXPECT_TRUE(trail.empty());
        // The control got the three messages once each and in order, so no removal lost or doubled
        // one.
        EXPECT_EQ(control.received, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2}));
    }
}

} // namespace
