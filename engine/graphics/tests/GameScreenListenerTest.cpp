// The listener protocol: registration, the order of a pass, the events between the
// notifications, failures in a pass and listeners that leave during one.
#include "ScreenFormFixture.h"

using namespace standin::vcl;

namespace {

using Journal = std::vector<std::string>;

// One scenario. act gets the screen and the journals of A and B, neither registered yet; expected
// is everything written while it runs, and name becomes the test's suffix.
struct ListenerCase {
    const char* name;
    // True starts the screen before A and B exist, so registering one makes the screen bring it up
    // to date at once.
    bool initializedFirst;
    std::function<void(TGameScreen*, ScreenJournal&, ScreenJournal&)> act;
    Journal expected;
};

class ListenerProtocol : public GameScreenTest,
                         public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(ListenerProtocol, SendsItsNotificationsInOrder) {
    const ListenerCase& c = GetParam();
    make();
    if (c.initializedFirst) show();
    // Comes after show(), so that the events of the start itself stay out of the journal.
    watchEvents();
    ScreenJournal& a = listener("A");
    ScreenJournal& b = listener("B");
    c.act(screen, a, b);
    EXPECT_EQ(journal, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    GameScreen, ListenerProtocol,
    ::testing::Values(ListenerCase{"RegisterOnInitialized",
                                   true,
                                   [](TGameScreen* s, ScreenJournal& a, ScreenJournal&) {
                                       // A listener that joins late is told to initialize first
                                       // and restore after; a start sends the two the other way
                                       // round, as the next case shows.
                                       s->RegisterListener(a.Listener());
                                   },
                                   {"A snInitialize", "A snRestore"}},
                      ListenerCase{
                          "RegisterThenInitialize",
                          false,
                          [](TGameScreen* s, ScreenJournal& a, ScreenJournal&) {
                              s->RegisterListener(a.Listener());
                              // Registration was silent, as there was nothing to catch up with. In
                              // a start the events follow the listeners: OnRestoreSurface after
                              // snRestore, OnInitialize after snInitialize.
                              s->Initialize();
                          },
                          {"A snRestore", "OnRestoreSurface", "A snInitialize", "OnInitialize"}},
                      ListenerCase{"RegisterTwice",
                                   true,
                                   [](TGameScreen* s, ScreenJournal& a, ScreenJournal&) {
                                       s->RegisterListener(a.Listener());
                                       // The second registration takes the first back, hence
                                       // snFinalize, and then joins anew. The listener stays in
                                       // the list once: the pass that follows adds one snRestore,
                                       // not two.
                                       s->RegisterListener(a.Listener());
                                       s->NotifyListeners(snRestore);
                                   },
                                   {"A snInitialize", "A snRestore", "A snFinalize",
                                    "A snInitialize", "A snRestore", "A snRestore"}},
                      ListenerCase{"UnregisterUnknown",
                                   true,
                                   [](TGameScreen* s, ScreenJournal& a, ScreenJournal&) {
                                       // A was never registered, so it gets no snFinalize even
                                       // though the screen is initialized.
                                       s->UnregisterListener(a.Listener());
                                   },
                                   {}},
                      ListenerCase{"UnregisterOnInitialized",
                                   true,
                                   [](TGameScreen* s, ScreenJournal& a, ScreenJournal& b) {
                                       s->RegisterListener(a.Listener());
                                       s->RegisterListener(b.Listener());
                                       // Leaving an initialized screen sends snFinalize to A
                                       // alone; the pass after it reaches B only.
                                       s->UnregisterListener(a.Listener());
                                       s->NotifyListeners(snRestore);
                                   },
                                   {"A snInitialize", "A snRestore", "B snInitialize",
                                    "B snRestore", "A snFinalize", "B snRestore"}},
                      ListenerCase{"NewestFirstWithEvents",
                                   false,
                                   [](TGameScreen* s, ScreenJournal& a, ScreenJournal& b) {
                                       s->RegisterListener(a.Listener());
                                       s->RegisterListener(b.Listener());
                                       s->Initialize();
                                       // The end mirrors the start: here the event, OnFinalize,
                                       // comes before the listeners instead of after them.
                                       s->Finalize();
                                   },
                                   {"B snRestore", "A snRestore", "OnRestoreSurface",
                                    "B snInitialize", "A snInitialize", "OnInitialize",
                                    "OnFinalize", "B snFinalize", "A snFinalize"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameScreenTest, ThreeListenersAreCalledNewestFirst) {
    make();
    ScreenJournal& a = listener("A");
    ScreenJournal& b = listener("B");
    ScreenJournal& c = listener("C");
    // The screen is not initialized, so registering writes nothing and the journal holds the pass
    // alone.
    for (ScreenJournal* listener : {&a, &b, &c}) screen->RegisterListener(listener->Listener());
    screen->NotifyListeners(snRestore);
    EXPECT_EQ(journal, (Journal{"C snRestore", "B snRestore", "A snRestore"}));
}

// A listener that fails in the finalization keeps no older listener from letting go of its
// surfaces; the failure comes out once everything is released.
TEST_F(GameScreenTest, FailingFinalizeListenerKeepsTheOthersCalled) {
    start();
    ScreenJournal& older = listener("Older");
    ScreenJournal& failing = listener("Failing");
    TDirectDrawSurface* picture = nullptr;
    // The surface is made during registration, as the screen is already initialized, and must be
    // gone by the end of Finalize() for liveCount() to reach 0.
    older.onNotify = [&](TScreenNotification n) {
        if (n == snInitialize) picture = new TDirectDrawSurface(screen, 8, 8);
        if (n == snFinalize) {
            delete picture;
            picture = nullptr;
        }
    };
    failing.raiseOn = snFinalize;
    screen->RegisterListener(older.Listener());
    // Registered last and so called first: the failure happens while Older still has to be told.
    screen->RegisterListener(failing.Listener());
    journal.clear();
    try {
        screen->Finalize();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The catch keeps the message for checking; it has to be the listener's own, not one from
        // the clean-up.
        EXPECT_EQ(e.Message(), "Failing refuses");
    }
    EXPECT_EQ(journal, (Journal{"Failing snFinalize", "Older snFinalize"}));
    EXPECT_EQ(picture, nullptr);
    EXPECT_FALSE(screen->Initialized());
    EXPECT_EQ(liveCount(), 0);
    // The exception must not leave the busy mark behind, or the screen would refuse frames from
    // then on.
    EXPECT_FALSE(screen->Busy());
}

// Other passes end at a failing listener.
TEST_F(GameScreenTest, FailingListenerEndsAnOrdinaryPass) {
    make();
    ScreenJournal& older = listener("Older");
    ScreenJournal& failing = listener("Failing");
    // A notification other than snFinalize: Older, next in line, hears nothing.
    failing.raiseOn = snRestore;
    screen->RegisterListener(older.Listener());
    screen->RegisterListener(failing.Listener());
    EXPECT_THROW(screen->NotifyListeners(snRestore), Exception);
    EXPECT_EQ(journal, (Journal{"Failing snRestore"}));
}

// A pass goes over the listeners registered when it began: one removed by another's callback is
// not called, nobody is called twice, and one registered meanwhile is not called by the pass.
TEST_F(GameScreenTest, PassSkipsListenersThatLeftAndCallsNobodyTwice) {
    make();
    ScreenJournal& a = listener("A");
    ScreenJournal& b = listener("B");
    ScreenJournal& c = listener("C");
    ScreenJournal& late = listener("Late");
    // C is called first, so A is removed before its turn, C after it, and Late joins with the pass
    // under way. The screen is not initialized, so none of this sends notifications that would
    // call the callback again.
    c.onNotify = [&](TScreenNotification) {
        screen->UnregisterListener(a.Listener());
        screen->UnregisterListener(c.Listener());
        screen->RegisterListener(late.Listener());
    };
    for (ScreenJournal* listener : {&a, &b, &c}) screen->RegisterListener(listener->Listener());
    screen->NotifyListeners(snRestore);
    EXPECT_EQ(journal, (Journal{"C snRestore", "B snRestore"}));
}

// The screen's end: listeners hear snDestroy after the finalization, and may leave meanwhile.
TEST_F(GameScreenTest, DestroyTellsEveryListenerAfterTheFinalization) {
    start();
    ScreenJournal& a = listener("A");
    ScreenJournal& b = listener("B");
    TGameScreen* screenSeen = screen;
    b.onNotify = [&](TScreenNotification n) {
        // Leaving at this point sends no second snFinalize, the screen being finalized already,
        // and A still gets its turn.
        if (n == snDestroy) screenSeen->UnregisterListener(b.Listener());
    };
    screen->RegisterListener(a.Listener());
    screen->RegisterListener(b.Listener());
    journal.clear();
    delete form;
    form = nullptr;
    EXPECT_EQ(journal, (Journal{"B snFinalize", "A snFinalize", "B snDestroy", "A snDestroy"}));
}

TEST_F(GameScreenTest, ScreenNeverInitializedSendsOnlyDestroy) {
    make();
    ScreenJournal& a = listener("A");
    screen->RegisterListener(a.Listener());
    delete form;
    form = nullptr;
    EXPECT_EQ(journal, (Journal{"A snDestroy"}));
}

} // namespace

namespace {

// While the restore pass runs the screen is busy: it shows no frame, is not ready and keeps its
// back buffer whatever size is asked.
TEST_F(GameScreenTest, BusyScreenDoesNothingDuringItsRestorePass) {
    // Windowed, because a full screen ignores a size asked for and the width check below would
    // prove nothing.
    start(ScreenSetup().Windowed());
    const int width = screen->BackWidth();
    // busy, ready and presented start at the opposite of what is expected, so a callback that
    // never ran fails the test.
    bool passing = false, busy = false, ready = true, presented = true;
    ScreenJournal& a = listener("A");
    a.onNotify = [&](TScreenNotification n) {
        // Registering on an initialized screen already sends snRestore; passing shuts that one
        // out.
        if (n != snRestore || !passing) return;
        busy = screen->Busy();
        ready = screen->IsReady();
        presented = screen->Present();
        screen->SetBackBufferSize(50, 50);
    };
    screen->RegisterListener(a.Listener());
    passing = true;
    screen->RestoreSurfaces();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(presented);
    EXPECT_EQ(screen->BackWidth(), width);
    EXPECT_FALSE(screen->Busy());
    EXPECT_TRUE(screen->IsReady());
}

} // namespace
