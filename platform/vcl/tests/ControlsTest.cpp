/*
 * Drives forms and controls through windows and simulated input, and checks the messages, events
 * and geometry that come out. Each test builds its form on the fresh machine of the fixture, then
 * acts through the control's methods, window messages or the machine's mouse and script. Small
 * recorders take down what arrives: a spy in the window procedure, an event log or a control that
 * answers palette questions. Posted messages wait until the message loop is pumped, whereas sent
 * and performed ones take effect at once.
 */
#include "FormTestSupport.h"

#include <vcl/Exceptions.h>

using namespace standin::vcl;

namespace {

class TPanelLike : public TWinControl {
public:
    explicit TPanelLike(TComponent* AOwner) : TWinControl(AOwner) {
        FControlStyle.Include(csAcceptsControls);
    }
};

// Records the events of a control in one text.
struct TEventLog {
    std::string text;
    void click(TObject*) { text += "click "; }
    // Button 0 is the left one, and x and y count from the control's own corner.
    void down(TObject*, TMouseButton b, TShiftState, int x, int y) {
        text += "down" + std::to_string(int(b)) + "@" + std::to_string(x) + "," +
                std::to_string(y) + " ";
    }
    void up(TObject*, TMouseButton b, TShiftState, int, int) {
        text += "up" + std::to_string(int(b)) + " ";
    }
    // Key comes by reference: setting it to 0 at the form takes the key, so the control behind
    // never sees it. Only Z is treated so, which lets other keys show the plain path.
    void keyDown(TObject* Sender, uint16_t& Key, TShiftState) {
        text += (Sender == form ? "form " : "control ") + std::to_string(Key) + " ";
        if (Sender == form && Key == 'Z') Key = 0;
    }
    TObject* form = nullptr;
};

// Answers the palette question when asked, and says so.
class TPaletteUser : public TWinControl {
public:
    using TWinControl::TWinControl;
    bool PaletteChanged(bool Foreground) override {
        calls.push_back(Foreground);
        return realises;
    }
    std::vector<bool> calls;
    bool realises = true;
};

// Right and bottom are edges, not sizes: a 40 by 20 control at 210, 110 reads 210, 110, 250, 130.
std::string text(const TRect& r) {
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom);
}

class ControlsTest : public FormTest {
protected:
    TForm* newForm() {
        // Owned by Application, so the tests do not delete their forms.
        auto* form = new TForm(Application);
        form->SetBounds(100, 100, 300, 200);
        return form;
    }
    void pump() { Application->ProcessMessages(); }
};

} // namespace

TEST_F(ControlsTest, EveryMessagePassesTheWindowProcUntilItIsGivenBack) {
    TForm* form = newForm();
    form->Show();
    const TWndMethod own = form->WindowProc();
    {
        // Spies on one control must go in the reverse order of their creation, as the end of this
        // block does it, so that each puts back the procedure it replaced. The other order would
        // leave a destroyed spy's procedure installed.
        TMessageSpy spy(form);
        PostMessageA(form->Handle(), WM_USER + 1, 0, 0);
        pump();
        SendMessageA(form->Handle(), WM_USER + 2, 0, 0);
        form->Perform(WM_USER + 3, 0, 0);
        form->SetWidth(301);
        EXPECT_EQ(spy.count(WM_USER + 1), 1);
        EXPECT_EQ(spy.count(WM_USER + 2), 1);
        EXPECT_EQ(spy.count(WM_USER + 3), 1);
        EXPECT_EQ(spy.count(WM_WINDOWPOSCHANGED), 1);
        // A replacement that keeps a message from the form decides what happens to it.
        spy.swallow = WM_CLOSE;
        form->Perform(WM_CLOSE, 0, 0);
        EXPECT_TRUE(form->Visible());
        // A second replacement over the first: both see the message, the newest first.
        TMessageSpy inner(form);
        form->Perform(WM_USER + 5, 0, 0);
        EXPECT_EQ(inner.count(WM_USER + 5), 1);
        EXPECT_EQ(spy.count(WM_USER + 5), 1);
    }
    // Given back: the form's own handling, nothing in between.
    EXPECT_EQ(form->WindowProc(), own);
    form->Perform(WM_CLOSE, 0, 0);
    EXPECT_FALSE(form->Visible());
}

TEST_F(ControlsTest, BoundsChangesReachTheWindowProcOnlyWhenTheyChangeSomething) {
    // In the round that is not shown the panel has no window yet, and the windowless control never
    // has one, so the message cannot depend on a window.
    for (bool shown : {false, true}) {
        TForm* form = newForm();
        auto* windowed = new TPanelLike(form);
        windowed->SetParent(form);
        auto* windowless = new TControl(form);
        windowless->SetParent(windowed);
        if (shown) form->Show();
        for (TControl* c :
             {static_cast<TControl*>(form), static_cast<TControl*>(windowed), windowless}) {
            TMessageSpy spy(c);
            c->SetBounds(c->Left(), c->Top(), c->Width(), c->Height());
            EXPECT_EQ(spy.count(WM_WINDOWPOSCHANGED), 0) << c->ClassName() << shown;
            c->SetBounds(c->Left() + 1, c->Top(), 50, 40);
            EXPECT_EQ(spy.count(WM_WINDOWPOSCHANGED), 1) << c->ClassName() << shown;
            EXPECT_EQ(c->Width(), 50);
            c->SetLeft(c->Left());
            EXPECT_EQ(spy.count(WM_WINDOWPOSCHANGED), 1);
        }
        EXPECT_EQ(windowed->HandleAllocated(), shown);
        if (!shown) continue;
        RECT r;
        GetWindowRect(windowed->Handle(), &r);
        // GetWindowRect answers in screen coordinates while Left counts from the form's client
        // area, hence the conversion.
        POINT origin{r.left, r.top};
        ScreenToClient(form->Handle(), &origin);
        EXPECT_EQ(origin.x, windowed->Left());
        EXPECT_EQ(r.right - r.left, 50);
    }
}

TEST_F(ControlsTest, AlignedControlsFollowTheirParent) {
    TForm* form = newForm();
    // Without a border the window and client sizes are equal, so the numbers below hold for both.
    form->SetBorderStyle(bsNone);
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    EXPECT_EQ(form->Width(), 200);
    auto* bar = new TPanelLike(form);
    bar->SetHeight(29);
    bar->SetAlign(alTop);
    bar->SetParent(form);
    auto* client = new TPanelLike(form);
    client->SetAlign(alClient);
    client->SetParent(form);
    EXPECT_EQ(text(bar->BoundsRect()), "0, 0, 200, 29");
    // The client control takes what the bar leaves: 100 - 29 = 71 rows, starting at 29.
    EXPECT_EQ(text(client->BoundsRect()), "0, 29, 200, 100");

    form->Show();
    form->SetBounds(form->Left(), form->Top(), 250, 120);
    EXPECT_EQ(text(client->BoundsRect()), "0, 29, 250, 120");
    // A hidden control gives up its strip, so the client control grows to the top.
    bar->Hide();
    EXPECT_EQ(text(client->BoundsRect()), "0, 0, 250, 120");
    RECT r;
    GetClientRect(client->Handle(), &r);
    EXPECT_EQ(r.bottom, 120);
}

TEST_F(ControlsTest, AnchoredControlsKeepTheirDistancesAndConstraintsBoundTheSize) {
    TForm* form = newForm();
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 100);
    auto* corner = new TControl(form);
    corner->SetParent(form);
    corner->SetBounds(150, 70, 40, 20);
    // The distances to keep are those of the bounds just set: 200 - 190 = 10 to the right edge and
    // 100 - 90 = 10 to the bottom.
    corner->SetAnchors({akRight, akBottom});
    auto* stretched = new TControl(form);
    stretched->SetParent(form);
    stretched->SetBounds(10, 10, 100, 20);
    stretched->SetAnchors({akLeft, akTop, akRight});
    auto* bounded = new TControl(form);
    bounded->SetParent(form);
    bounded->Constraints()->SetMaxWidth(120);
    bounded->Constraints()->SetMinHeight(30);
    bounded->SetAlign(alClient);
    EXPECT_EQ(text(bounded->BoundsRect()), "0, 0, 120, 100");
    bounded->SetAlign(alNone);
    // Constraints limit direct bounds as well as aligned ones: 500 falls to 120 and 5 rises to 30.
    bounded->SetBounds(0, 0, 500, 5);
    EXPECT_EQ(text(bounded->BoundsRect()), "0, 0, 120, 30");

    // The form grows by 60 and 40. The corner control moves by both, from 150 to 210 and from 70
    // to 110, while the other, held left and right, widens from 100 to 160.
    form->SetBounds(0, 0, 260, 140);
    EXPECT_EQ(text(corner->BoundsRect()), "210, 110, 250, 130");
    EXPECT_EQ(text(stretched->BoundsRect()), "10, 10, 170, 30");
    form->SetBounds(0, 0, 200, 100);
    EXPECT_EQ(text(corner->BoundsRect()), "150, 70, 190, 90");
    EXPECT_EQ(text(stretched->BoundsRect()), "10, 10, 110, 30");
}

TEST_F(ControlsTest, VisibleChangesAreAnnouncedAfterTheyHappen) {
    TForm* form = newForm();
    auto* child = new TPanelLike(form);
    child->SetParent(form);
    form->Show();
    struct TVisibilityProbe {
        TControl* control;
        std::vector<std::pair<WPARAM, bool>> seen;
        TWndMethod old;
        void proc(TMessage& m) {
            // Reads Visible before passing the message on, which shows that the state had already
            // changed when the announcement came.
            if (m.Msg == CM_VISIBLECHANGED) seen.emplace_back(m.WParam, control->Visible());
            old(m);
        }
    } probe{child, {}, child->WindowProc()};
    child->SetWindowProc(Bind<&TVisibilityProbe::proc>(&probe));
    child->Hide();
    // Already hidden, so this adds no entry.
    child->Hide();
    EXPECT_FALSE(IsWindowVisible(child->Handle()));
    child->Show();
    EXPECT_TRUE(IsWindowVisible(child->Handle()));
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0], std::make_pair(WPARAM(0), false));
    EXPECT_EQ(probe.seen[1], std::make_pair(WPARAM(1), true));
    // The probe is a local and dies before the child, which must not keep a procedure bound to it.
    child->SetWindowProc(probe.old);
}

TEST_F(ControlsTest, LaterControlsLieAboveEarlierOnes) {
    TForm* form = newForm();
    auto* first = new TPanelLike(form);
    auto* second = new TPanelLike(form);
    for (auto* c : {first, second}) {
        c->SetBounds(0, 0, 50, 50);
        c->SetParent(form);
    }
    form->Show();
    POINT p{10, 10};
    ClientToScreen(form->Handle(), &p);
    EXPECT_EQ(WindowFromPoint(p), second->Handle());
    first->BringToFront();
    EXPECT_EQ(WindowFromPoint(p), first->Handle());
    // The list runs from bottom to top, so the front control has the last index.
    EXPECT_EQ(form->Controls(1), first);
    // Hiding and showing keeps the place in the order, so second stays below.
    second->Hide();
    second->Show();
    EXPECT_EQ(WindowFromPoint(p), first->Handle());
}

TEST_F(ControlsTest, MouseClicksBecomeEventsOfTheControlUnderThePointer) {
    TForm* form = newForm();
    form->SetBorderStyle(bsNone);
    auto* panel = new TPanelLike(form);
    panel->SetBounds(10, 10, 100, 50);
    panel->SetParent(form);
    auto* spot = new TControl(form);
    spot->SetBounds(60, 20, 20, 20);
    spot->SetParent(panel);
    TEventLog panelLog, spotLog;
    panel->SetOnClick(Bind<&TEventLog::click>(&panelLog));
    panel->SetOnMouseDown(Bind<&TEventLog::down>(&panelLog));
    panel->SetOnMouseUp(Bind<&TEventLog::up>(&panelLog));
    spot->SetOnClick(Bind<&TEventLog::click>(&spotLog));
    spot->SetOnMouseDown(Bind<&TEventLog::down>(&spotLog));
    form->Show();
    pump();
    // Coordinates are the panel's. Press and release go through the machine's mouse and become
    // events in the pump.
    auto click = [&](int x, int y) {
        const TPoint p = panel->ClientToScreen(Point(x, y));
        machine->input().moveTo(p.x, p.y);
        machine->input().button(standin::machine::MouseButton::Left, true);
        machine->input().button(standin::machine::MouseButton::Left, false);
        pump();
    };
    click(5, 6);
    // The spot starts at 60, 20 in the panel, so 65, 27 becomes 5, 7 there and the panel logs
    // nothing for it.
    click(65, 27);
    EXPECT_EQ(panelLog.text, "down0@5,6 click up0 ");
    EXPECT_EQ(spotLog.text, "down0@5,7 click ");
}

TEST_F(ControlsTest, ACursorOfNoneHidesThePointerOverTheControl) {
    TForm* form = newForm();
    auto* panel = new TPanelLike(form);
    panel->SetBounds(0, 0, 100, 100);
    panel->SetParent(form);
    form->Show();
    const TPoint inside = panel->ClientToScreen(Point(20, 20));
    // The pointer has to be over the panel first; the later changes of cursor then show at once,
    // without a move or a pump.
    machine->input().moveTo(inside.x, inside.y);
    pump();
    EXPECT_EQ(machine->input().cursor(), standin::machine::CursorShape::Arrow);
    panel->SetCursor(crNone);
    EXPECT_EQ(machine->input().cursor(), standin::machine::CursorShape::Hidden);
    panel->SetCursor(crCross);
    EXPECT_EQ(machine->input().cursor(), standin::machine::CursorShape::Cross);
}

TEST_F(ControlsTest, AFormThatPreviewsKeysSeesThemFirstAndMayTakeThem) {
    TForm* form = newForm();
    auto* child = new TPanelLike(form);
    child->SetParent(form);
    child->SetTabStop(true);
    TEventLog log;
    log.form = form;
    form->SetOnKeyDown(Bind<&TEventLog::keyDown>(&log));
    child->SetOnKeyDown(Bind<&TEventLog::keyDown>(&log));
    form->Show();
    // The child is the form's single tab stop and gets the focus when the form is shown.
    ASSERT_EQ(GetFocus(), child->Handle());
    child->Perform(WM_KEYDOWN, 'A', 0);
    form->SetKeyPreview(true);
    child->Perform(WM_KEYDOWN, 'A', 0);
    // The form sets Z to 0, so the log ends at form 90 with no entry from the control.
    child->Perform(WM_KEYDOWN, 'Z', 0);
    EXPECT_EQ(log.text, "control 65 form 65 control 65 form 90 ");
}

TEST_F(ControlsTest, PaletteChangesAskTheFormsControlsLastFirst) {
    TForm* form = newForm();
    auto* first = new TPaletteUser(form);
    auto* second = new TPaletteUser(form);
    first->SetParent(form);
    second->SetParent(form);
    form->HandleNeeded();
    // In the foreground the first control that realises a palette ends the round.
    EXPECT_EQ(SendMessageA(form->Handle(), WM_QUERYNEWPALETTE, 0, 0), 1);
    EXPECT_EQ(second->calls, std::vector<bool>{true});
    EXPECT_TRUE(first->calls.empty());
    // In the background round a true answer does not stop the asking, and both controls get false.
    SendMessageA(form->Handle(), WM_PALETTECHANGED, 0, 0);
    EXPECT_EQ(second->calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(first->calls, std::vector<bool>{false});
    // The form's own palette change is not news to it.
    SendMessageA(form->Handle(), WM_PALETTECHANGED, WPARAM(form->Handle()), 0);
    EXPECT_EQ(first->calls.size(), 1u);
}

TEST_F(ControlsTest, AControlLeavesItsParentWhenFreedAndAParentFreesItsControls) {
    TForm* form = newForm();
    auto* panel = new TPanelLike(form);
    EXPECT_THROW(panel->SetParent(panel), EInvalidOperation);
    panel->SetParent(form);
    // It has no owner, so its life hangs on the parent or on an explicit delete.
    auto* child = new TPanelLike(nullptr);
    child->SetParent(panel);
    auto* other = new TPanelLike(nullptr);
    other->SetParent(panel);
    form->Show();
    // Taken now because the controls cannot be asked once they are gone.
    const HWND childWindow = child->Handle(), otherWindow = other->Handle();
    delete child;
    EXPECT_FALSE(IsWindow(childWindow));
    EXPECT_EQ(panel->ControlCount(), 1);
    delete panel; // and with it other, which no component owns
    EXPECT_FALSE(IsWindow(otherWindow));
    EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(ControlsTest, TheInputScriptFindsControlsByTheirNames) {
    TForm* form = newForm();
    auto* panel = new TPanelLike(form);
    panel->SetName("Panel");
    panel->SetBounds(0, 0, 100, 60);
    panel->SetParent(form);
    auto* spot = new TControl(form);
    spot->SetName("Spot");
    spot->SetBounds(70, 40, 20, 20);
    spot->SetParent(panel);
    TEventLog panelLog, spotLog;
    panel->SetOnClick(Bind<&TEventLog::click>(&panelLog));
    spot->SetOnClick(Bind<&TEventLog::click>(&spotLog));
    // Names match whatever their case: spot finds Spot and PANEL finds Panel. The wait line holds
    // the script until the form is shown.
    machine->automation().script().loadText("wait visible \"spot\"\nclick control \"Spot\"\n"
                                            "click control \"PANEL\"\n");
    pump();
    EXPECT_FALSE(machine->automation().script().finished()); // nothing is shown yet
    form->Show();
    // Limited to ten turns so that a script that never ends fails the test instead of hanging it.
    for (int turn = 0; turn < 10 && !machine->automation().script().finished(); ++turn) pump();
    pump();
    EXPECT_TRUE(machine->automation().script().finished());
    EXPECT_EQ(spotLog.text, "click ");
    EXPECT_EQ(panelLog.text, "click ");

    delete spot;
    // The freed control can no longer be found by name, and the error comes out of the pump that
    // runs the script.
    machine->automation().script().loadText("click control \"Spot\"\n");
    EXPECT_THROW(pump(), standin::machine::ScriptError);
}
