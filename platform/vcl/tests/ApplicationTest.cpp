/*
 * Tests the application's message loop on a simulated machine: running until the main form closes,
 * idle turns, the message hook, exceptions from events, and message boxes. Probe objects are bound
 * to the events, count or record what reaches them, and end the loop by Terminate or by closing
 * the form. The tests then compare the probes, the machine's clock and its records with what is
 * expected.
 */
#include "FormTestSupport.h"

#include <vcl/Dialogs.h>
#include <vcl/Exceptions.h>

#include <utility>

using namespace standin::vcl;

namespace {

// The application's events, counted, with a plan for when to end.
struct TLoopProbe {
    int idleCalls = 0;
    int timers = 0;
    bool done = true;
    // The counters are raised before they are compared, so -1 is not met and means no limit.
    int stopAfterIdleCalls = -1;
    int stopAfterTimers = -1;
    std::vector<std::pair<HWND, UINT>> seen;
    UINT handledMessage = 0;

    void onIdle(TObject*, bool& Done) {
        // Tells the loop whether to wait for a message after this turn.
        Done = done;
        if (++idleCalls == stopAfterIdleCalls) Application->Terminate();
    }
    void onMessage(MSG& Msg, bool& Handled) {
        // Keeps system messages out of the list, so a test can compare it exactly.
        if (Msg.message >= WM_USER) seen.emplace_back(Msg.hwnd, Msg.message);
        // The timer count goes up for WM_TIMER alone, as the left side is tested first.
        if (Msg.message == WM_TIMER && ++timers == stopAfterTimers) Application->Terminate();
        Handled = Msg.message == handledMessage;
    }
    // The events keep a pointer to this probe, so it must live as long as the loop runs.
    void hook() {
        Application->SetOnIdle(Bind<&TLoopProbe::onIdle>(this));
        Application->SetOnMessage(Bind<&TLoopProbe::onMessage>(this));
    }
};

struct TFailing {
    int calls = 0;
    void click(TObject*) { throw Exception("It broke"); }
    void idle(TObject*, bool& Done) {
        // Set before the throw, so neither turn asks the loop to wait for a message.
        Done = false;
        // The first turn fails and the second ends the program, which proves that the loop
        // outlived the exception.
        if (++calls == 1) throw EInvalidOperation("Idle broke.");
        Application->Terminate();
    }
};

struct TShowProbe {
    TForm* form = nullptr;
    std::vector<std::string> seen;
    void onShow(TObject*) {
        seen.push_back(std::string("show, window ") +
                       (IsWindowVisible(form->Handle()) ? "visible" : "hidden"));
        // Posted and not sent, so the form closes from the loop, after it has finished showing.
        PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
    }
    void onClose(TObject*, TCloseAction&) {
        seen.push_back(std::string("close, ") +
                       (GetActiveWindow() == form->Handle() ? "active" : "inactive"));
    }
};

class ApplicationTest : public FormTest {
protected:
    TForm* mainForm() {
        TForm* form = nullptr;
        Application->CreateForm(form);
        return form;
    }
};

} // namespace

TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWhenItCloses) {
    TShowProbe probe;
    probe.form = mainForm();
    probe.form->SetOnShow(Bind<&TShowProbe::onShow>(&probe));
    probe.form->SetOnClose(Bind<&TShowProbe::onClose>(&probe));
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    // The event comes before the window is visible, and by the time of the close the form is
    // active.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"show, window hidden", "close, active"}));
    EXPECT_TRUE(probe.form->Visible()); // the main form ends the program instead of hiding
}

TEST_F(ApplicationTest, IdleTurnsWaitForMessagesOnlyWhenDone) {
    // Not done: the loop turns again at once, so an idle program spins until it stops itself.
    TForm* form = mainForm();
    TLoopProbe spinning;
    spinning.done = false;
    spinning.stopAfterIdleCalls = 1000;
    spinning.hook();
    Application->Run();
    EXPECT_EQ(spinning.idleCalls, 1000);

    // Done: every idle turn waits for the next message; a timer's messages drive the loop.
    machine = &standin::machine::Machine::resetForTest();
    form = mainForm();
    TLoopProbe waiting;
    waiting.stopAfterTimers = 3;
    waiting.hook();
    SetTimer(form->Handle(), 1, 100, nullptr);
    Application->Run();
    EXPECT_EQ(waiting.timers, 3);
    // Three ticks of 100 ms need at least 300 ms of the machine's time.
    EXPECT_GE(machine->ms(), 300u);
    // Leaves room for some other messages, yet a loop that does not wait would pass it by far.
    EXPECT_LT(waiting.idleCalls, 20);

    // Not done with the same timer: many turns between two ticks.
    machine = &standin::machine::Machine::resetForTest();
    form = mainForm();
    TLoopProbe busy;
    busy.done = false;
    busy.stopAfterTimers = 3;
    busy.hook();
    SetTimer(form->Handle(), 1, 100, nullptr);
    Application->Run();
    EXPECT_GT(busy.idleCalls, 1000);
}

TEST_F(ApplicationTest, OnMessageSeesEveryWindowsPostedMessagesBeforeDispatch) {
    TForm* first = mainForm();
    TForm* second = nullptr;
    Application->CreateForm(second);
    // Makes the window now, so there is one to post to.
    second->HandleNeeded();
    TLoopProbe probe;
    probe.handledMessage = WM_USER + 3;
    probe.hook();
    TMessageSpy spy(second);
    PostMessageA(first->Handle(), WM_USER + 1, 0, 0);
    PostMessageA(second->Handle(), WM_USER + 2, 0, 0);
    PostMessageA(second->Handle(), WM_USER + 3, 0, 0);
    PostMessageA(Application->Handle(), WM_USER + 4, 0, 0);
    // A message for no window goes to the thread's queue; the hook must see it too, with a null
    // handle.
    PostMessageA(nullptr, WM_USER + 5, 0, 0);
    Application->ProcessMessages();
    const std::vector<std::pair<HWND, UINT>> expected = {{first->Handle(), WM_USER + 1},
                                                         {second->Handle(), WM_USER + 2},
                                                         {second->Handle(), WM_USER + 3},
                                                         {Application->Handle(), WM_USER + 4},
                                                         {nullptr, WM_USER + 5}};
    // Compares order as well: posted messages arrive as they were posted, across windows.
    EXPECT_EQ(probe.seen, expected);
    EXPECT_EQ(spy.count(WM_USER + 2), 1);
    EXPECT_EQ(spy.count(WM_USER + 3), 0); // handled: not dispatched
}

TEST_F(ApplicationTest, AnExceptionInAnEventShowsABoxAndTheProgramGoesOn) {
    // One answer for each of the two boxes expected below.
    machine->automation().script().loadText("answer box OK\nanswer box OK\n");
    Application->SetTitle("Tarnwhistle");
    TForm* form = mainForm();
    TFailing failing;
    form->SetOnClick(Bind<&TFailing::click>(&failing));
    form->Show();
    // The input works in screen coordinates, so a point inside the form is converted.
    const POINT centre = form->ClientToScreen(Point(20, 20));
    machine->input().moveTo(centre.x, centre.y);
    machine->input().button(standin::machine::MouseButton::Left, true);
    machine->input().button(standin::machine::MouseButton::Left, false);
    // Posted behind the click, so its arrival at the form shows that the pump went on after the
    // handler threw.
    PostMessageA(form->Handle(), WM_USER, 0, 0);
    TMessageSpy spy(form);
    Application->ProcessMessages();
    EXPECT_EQ(spy.count(WM_USER), 1);

    // From an idle turn too: the loop carries on and later turns run.
    Application->SetOnIdle(Bind<&TFailing::idle>(&failing));
    Application->Run();
    EXPECT_EQ(failing.calls, 2);

    const auto boxes = records("box");
    ASSERT_EQ(boxes.size(), 2u);
    // The exception was thrown as "It broke", so the full stop is added on the way to the box;
    // "Idle broke." already has one and gets no second. Flag 0x10 is the error icon.
    EXPECT_NE(boxes[0].find("caption=\"Tarnwhistle\" text=\"It broke.\" flags=0x10"),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[1].find("text=\"Idle broke.\""), std::string::npos) << boxes[1];
    EXPECT_EQ(
        records("exception"),
        (std::vector<std::string>{"Exception \"It broke.\"", "EInvalidOperation \"Idle broke.\""}));
}

TEST_F(ApplicationTest, ShowMessageAsksWithTheTitleAsCaption) {
    // Loaded before the message is shown, so the box finds its answer.
    machine->automation().script().loadText("answer box OK\n");
    Application->SetTitle("Tarnwhistle");
    TForm* form = mainForm();
    form->Show();
    ShowMessage("Saved.");
    const auto boxes = records("box");
    ASSERT_EQ(boxes.size(), 1u);
    // Flags 0x0 mean a plain OK box without an icon, unlike the box for an exception.
    EXPECT_NE(boxes[0].find("caption=\"Tarnwhistle\" text=\"Saved.\" flags=0x0"), std::string::npos)
        << boxes[0];
}
