/*
 * Checks ownership, naming, state flags and assignment of components by watching what happens
 * while they are created, moved and freed. A probe component writes its destruction and the
 * removals it hears of into a log that belongs to the test, and the expected log fixes the exact
 * order of events. Assignment is checked with two small persistent classes, one of which knows how
 * to copy itself.
 */
#include <vcl/Classes.h>
#include <vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// Records its destruction and every removal it hears of, by component name.
class TProbe : public TComponent {
public:
    TProbe(TComponent* AOwner, const std::string& AName, std::vector<std::string>& Log)
        : TComponent(AOwner), log(Log) {
        SetName(AName);
    }
    // Runs before the base destructor, so a component's own entry precedes those of the components
    // that the base then frees.
    ~TProbe() override { log.push_back("free " + Name()); }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove) log.push_back(Name() + " hears " + AComponent->Name());
        TComponent::Notification(AComponent, Operation);
    }
    void Loaded() override {
        // Written before the base call, which ends the loading state; afterwards the entry would
        // no longer say loading.
        log.push_back("loaded " + Name() +
                      (ComponentState().Contains(csLoading) ? " (loading)" : ""));
        TComponent::Loaded();
    }
    std::vector<std::string>& log;
};

class TPoint2 : public TPersistent {
public:
    int X = 0;
    void Assign(TPersistent* Source) override {
        // A null source also fails the cast and so ends in the base class, which raises the error.
        if (auto* p = dynamic_cast<TPoint2*>(Source))
            X = p->X;
        else
            TPersistent::Assign(Source);
    }
};
class TOther : public TPersistent {};

} // namespace

TEST(Component, OwnerFreesNewestFirstAndSiblingsHearOfEachRemoval) {
    std::vector<std::string> log;
    auto* owner = new TProbe(nullptr, "form", log);
    new TProbe(owner, "a", log);
    new TProbe(owner, "b", log);
    // b is the newest and goes first: a and b hear of it, then it is freed, which leaves a alone.
    // The form logs no removals because its probe part is already gone by then.
    delete owner;
    EXPECT_EQ(log, (std::vector<std::string>{"free form", "a hears b", "b hears b", "free b",
                                             "a hears a", "free a"}));
}

TEST(Component, FreeNotificationReachesAComponentOfAnotherOwnerOnce) {
    std::vector<std::string> log;
    auto* library = new TProbe(nullptr, "library", log);
    auto* user = new TProbe(nullptr, "user", log);
    library->FreeNotification(user);
    library->FreeNotification(user);
    // Neither component owns the other, so the request alone links them; made twice, it still
    // yields one entry.
    delete library;
    EXPECT_EQ(log, (std::vector<std::string>{"free library", "user hears library"}));
    log.clear();
    delete user; // no longer bound to the freed library
    EXPECT_EQ(log, (std::vector<std::string>{"free user"}));
}

TEST(Component, NamesAreIdentifiersUniqueAmongTheOwnersComponentsRegardlessOfCase) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Library1");
    EXPECT_EQ(owner.FindComponent("LIBRARY1"), a);
    try {
        b->SetName("library1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named library1 already exists");
    }
    a->SetName("LIBRARY1"); // its own name in another case
    for (const char* bad : {"1st", "has space", "dot.ted"})
        EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
    EXPECT_EQ(b->Name(), "");
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, OwnedComponentsInheritDesigningAndLoadedEndsLoading) {
    std::vector<std::string> log;
    TComponent form(nullptr);
    // Set before the child exists: the child takes the flag over on joining its owner, and the
    // later change reaches it as well.
    form.SetDesigning(true);
    auto* a = new TProbe(&form, "a", log);
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
    a->BeginLoading();
    a->Loaded();
    EXPECT_FALSE(a->ComponentState().Contains(csLoading));
    EXPECT_EQ(log.front(), "loaded a (loading)");
    form.SetDesigning(false);
    EXPECT_FALSE(a->ComponentState().Contains(csDesigning));
}

TEST(Component, MovingToAnotherOwnerLeavesTheFirst) {
    TComponent first(nullptr), second(nullptr);
    auto* c = new TComponent(&first);
    // The first owner has to drop c here: listed in both, it would be freed twice.
    second.InsertComponent(c);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.Components(0), c);
    EXPECT_EQ(c->Owner(), &second);
    EXPECT_THROW(second.Components(1), EListError);
}

TEST(Persistent, AssignOfAnUnknownClassRaisesTheAssignmentError) {
    TPoint2 a, b;
    b.X = 7;
    a.Assign(&b);
    EXPECT_EQ(a.X, 7);
    TOther other;
    for (auto [source, text] : std::vector<std::pair<TPersistent*, std::string>>{
             {&other, "Cannot assign a TOther to a TPoint2"},
             {nullptr, "Cannot assign a nil to a TPoint2"}}) {
        try {
            a.Assign(source);
            FAIL() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), text);
        }
    }
}
