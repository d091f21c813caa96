// Cheat codes typed through the input script, so that the characters pass the real queue and
// TranslateMessage before the engine's message hook sees them.
#include "EngineFormFixture.h"
#include "PeripheryTestSupport.h"

#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

class CheatCodeTest : public GameEngineTest {
protected:
    void SetUp() override {
        GameEngineTest::SetUp();
        startEngine();
        engine->SetOnCheatCode(Bind<&CheatRecorder::Cheat>(&recorder));
    }
    void typeText(const std::string& Text) { RunScriptSteps("type \"" + Text + "\"\n"); }
    // Replaces the code list only; characters typed earlier stay in the engine's buffer.
    void codes(const std::vector<std::string>& Codes) {
        engine->CheatCodes()->Clear();
        for (const std::string& code : Codes) engine->CheatCodes()->Add(code);
    }

    CheatRecorder recorder;
};

TEST_F(CheatCodeTest, CodesFireWhenTheyEndTheBuffer) {
    struct Row {
        std::vector<std::string> codes;
        std::string typed;
        std::vector<std::string> fired;
    };
    const std::string long21 = "ABCDEFGHIJKLMNOPQRSTU";
    // Row order matters, since the rows share one buffer: the first leaves XAB, so the single c of
    // the second completes ABC. Matches are reported in list order and in the code's own spelling.
    // In the last row the 21-letter code is longer than the buffer, and the others contain a space
    // or hyphen, which never enters it.
    const std::vector<Row> rows = {
        {{"ABC"}, "xab", {}},
        {{"ABC"}, "c", {"ABC"}},
        {{"ABC"}, "abc", {"ABC"}},
        {{"abc"}, "a bc", {"abc"}},
        {{"ABC", "BC"}, "abc", {"ABC", "BC"}},
        {{"BC", "ABC"}, "xabc", {"BC", "ABC"}},
        {{""}, "1 _", {"", ""}},
        {{long21, "A B", "A-B"}, long21 + " a b a-b", {}},
    };
    for (const Row& row : rows) {
        codes(row.codes);
        recorder.fired.clear();
        typeText(row.typed);
        EXPECT_EQ(recorder.fired, row.fired) << row.typed;
    }
}

TEST_F(CheatCodeTest, BufferKeepsTheLastTwentyAcceptedCharactersUpperCased) {
    // The 21st letter pushes out the A.
    typeText("abcdefghijklmnopqrstu");
    EXPECT_EQ(engine->CheatBuffer(), "BCDEFGHIJKLMNOPQRSTU");
    // Five of these characters are accepted and push out B to F, leaving G to U plus the five,
    // again twenty.
    typeText("!?_09 -\xC3\xA9");
    EXPECT_EQ(engine->CheatBuffer(), "GHIJKLMNOPQRSTU!?_09") << "space, hyphen and 0xE9 ignored";
}

} // namespace
