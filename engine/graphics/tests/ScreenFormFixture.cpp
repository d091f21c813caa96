/*
 * Builds a game form with one client-aligned screen and runs it through a test's life, from a
 * reset machine to a check for leftover DirectDraw objects. A test's setup travels through the
 * static Next, which make fills before CreateForm runs the form's constructor. Listeners and event
 * handlers append to one shared journal, so their relative order can be compared. They are bound
 * by address and must therefore outlive the form.
 */
#include "ScreenFormFixture.h"

#include <vcl/FormResources.h>

using namespace standin::vcl;

ScreenSetup TScreenForm::Next;

TGameScreen* AddGameScreen(TFormResource& Resource, TWinControl* Parent, const ScreenSetup& Setup) {
    auto* screen = Resource.Add<TGameScreen>("GameScreen1", Parent);
    screen->SetAlign(alClient);
    screen->Display()->SetBitsPerPixel(Setup.BitsPerPixel);
    screen->Display()->SetHeight(Setup.Height);
    screen->Display()->SetWidth(Setup.Width);
    if (Setup.FullScreen) screen->SetFullScreen(true);
    // Options is applied whenever it holds a value, even an empty set; without one the screen
    // keeps its own default.
    if (Setup.Options) screen->SetOptions(*Setup.Options);
    if (Setup.TripleBuffering) screen->SetTripleBuffering(true);
    return screen;
}

TScreenForm::TScreenForm(TComponent* AOwner) : TGameForm(AOwner) {
    TFormResource resource(this);
    SetBounds(40, 30, 320, 240);
    GameScreen1 = AddGameScreen(resource, this, Next);
    resource.Finish();
}

void ScreenJournal::Notify(TGameScreen*, TScreenNotification Notification) {
    // The hook runs first, then the entry is recorded, and only then may the listener throw, so a
    // refused notification still appears in the journal. The names are indexed by enum value and
    // must keep its order.
    if (onNotify) onNotify(Notification);
    static const char* const names[] = {"snDestroy", "snInitialize", "snFinalize", "snRestore"};
    entries_.push_back(name_ + " " + names[int(Notification)]);
    if (raiseOn == Notification) throw Exception(name_ + " refuses");
}

ScreenEvents::ScreenEvents(TGameScreen* Screen, std::vector<std::string>& Entries)
    : entries_(Entries) {
    Screen->SetOnFinalize(Bind<&ScreenEvents::Finalized>(this));
    Screen->SetOnInitialize(Bind<&ScreenEvents::Initialized>(this));
    Screen->SetOnRestoreSurface(Bind<&ScreenEvents::Restored>(this));
}

void GameScreenTest::SetUp() {
    machine = &standin::machine::Machine::resetForTest();
}

void GameScreenTest::TearDown() {
    // The form goes first, while the listeners and handlers bound to its screen still exist. Live
    // objects are counted only after everything has been released.
    delete form;
    form = nullptr;
    listeners_.clear();
    events_.reset();
    FreeLoadedLibraries();
    EXPECT_EQ(liveCount(), 0) << "DirectDraw objects outlive the screen";
    EXPECT_EQ(standin::ddraw::protocolWarnings(), 0u);
}

TGameScreen* GameScreenTest::make(const ScreenSetup& Setup) {
    TScreenForm::Next = Setup;
    Application->CreateForm(form);
    screen = form->GameScreen1;
    return screen;
}

void GameScreenTest::show() {
    form->Show();
}

TGameScreen* GameScreenTest::start(const ScreenSetup& Setup) {
    make(Setup);
    show();
    return screen;
}

std::vector<std::string> GameScreenTest::records(const char* Category) const {
    std::vector<std::string> texts;
    for (const auto& record : machine->log().recordsOf(Category)) texts.push_back(record.text);
    return texts;
}

std::vector<std::string> GameScreenTest::callNames() const {
    std::vector<std::string> names;
    for (const auto& call : standin::ddraw::calls()) names.push_back(call.api);
    return names;
}

ScreenJournal& GameScreenTest::listener(const std::string& Name) {
    // Held by unique_ptr so that references returned earlier stay valid when the vector grows.
    listeners_.push_back(std::make_unique<ScreenJournal>(Name, journal));
    return *listeners_.back();
}

void GameScreenTest::watchEvents() {
    // Needs the screen, so make or start has to come first.
    events_ = std::make_unique<ScreenEvents>(screen, journal);
}
