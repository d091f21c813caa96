// The console: a string stack of the newest lines, and diagnostic messages numbered into it.
#include "EngineFormFixture.h"

using namespace standin::vcl;

TEST(StringStack, KeepsTheNewestLinesAndAnswersTheAppendsIndex) {
    TStringStack stack;
    EXPECT_EQ(stack.Add("dropped at once"), 0) << "MaxCount 0 keeps no line";
    EXPECT_EQ(stack.Count(), 0);
    stack.SetMaxCount(2);
    stack.Add("a");
    stack.Add("b");
    // Room for two lines makes the third Add drop "a". The answer 2 is the index "c" had when
    // appended, before the oldest line went; it ends up at index 1.
    EXPECT_EQ(stack.Add("c"), 2);
    ASSERT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Strings(0), "b");
    EXPECT_EQ(stack.Strings(1), "c");
}

TEST_F(GameEngineTest, ElevenMessagesLeaveTheTenNewestNumbered) {
    makeEngine();
    for (int i = 0; i < 11; ++i) engine->DebugMsg("message " + std::to_string(i));
    ASSERT_EQ(engine->Console()->Count(), 10);
    // Numbering starts at 0, so "0- message 0" is the line pushed out, while MessageCount goes on
    // counting past the ten lines kept.
    EXPECT_EQ(engine->Console()->Strings(0), "1- message 1");
    EXPECT_EQ(engine->Console()->Strings(9), "10- message 10");
    EXPECT_EQ(engine->MessageCount(), 11);
    EXPECT_TRUE(engine->ConsoleChanged());
}
