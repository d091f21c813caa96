/*
 * Checks that a bound event compares by object and method together, is false while empty, and
 * calls its object with the given sender.
 */
#include <vcl/Classes.h>

#include <gtest/gtest.h>

using namespace standin::vcl;

namespace {

struct THandler : TObject {
    int calls = 0;
    TObject* sender = nullptr;
    void Click(TObject* Sender) { ++calls, sender = Sender; }
    void Other(TObject*) {}
    virtual void Notify(bool& Done) { Done = false; }
};
struct TDerivedHandler : THandler {
    void Notify(bool& Done) override { Done = true; }
};

} // namespace

TEST(Events, EqualOnlyForTheSameObjectAndMethod) {
    THandler a, b;
    const TNotifyEvent click = Bind<&THandler::Click>(&a);
    EXPECT_EQ(click, Bind<&THandler::Click>(&a));
    EXPECT_NE(click, Bind<&THandler::Click>(&b));
    EXPECT_NE(click, Bind<&THandler::Other>(&a));
    EXPECT_NE(click, TNotifyEvent());
    EXPECT_FALSE(TNotifyEvent());
    click(&b);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.sender, &b);
}

TEST(Events, AVirtualMethodRunsTheObjectsOwnOverride) {
    TDerivedHandler d;
    bool done = false;
    // Named through the base class, the method is still dispatched virtually: the override turns
    // done true, where the base would leave it false.
    Bind<&THandler::Notify> (&d)(done);
    EXPECT_TRUE(done);
}
