// Keyboard and mouse state and the script's keyboard and mouse steps.
#include "machine/Machine.h"

#include <gtest/gtest.h>

using namespace standin::machine;

namespace {

// Turns each callback into a short string, so a test can compare a whole sequence of input,
// including its order, with one list. The third argument of keyChanged is ignored. The machine
// keeps a pointer to the sink, which is a local of the test, so tests detach it with
// setSink(nullptr) when they finish.
struct Recorder : InputSink {
    std::vector<std::string> events;
    void keyChanged(const Key& key, bool down, bool) override {
        events.push_back(std::string(key.name) + (down ? " down" : " up"));
    }
    void characterTyped(uint8_t c) override { events.push_back(std::string("char ") + char(c)); }
    void pointerMoved() override { events.push_back("move"); }
    void buttonChanged(MouseButton b, bool down) override {
        events.push_back(std::string(b == MouseButton::Left ? "left" : "other") +
                         (down ? " down" : " up"));
    }
    void wheelTurned(int delta) override { events.push_back("wheel " + std::to_string(delta)); }
    bool programShowsWindow() const override { return showsWindow; }
    // True by default so that input steps run at once; a test sets it to false to hold them back.
    bool showsWindow = true;
};

} // namespace

TEST(Keys, TheKeyModelHasTheGivenCodes) {
    struct Case {
        const char* name;
        uint8_t dik;
    };
    const Case cases[] = {{"Up", 0xC8},       {"Down", 0xD0},      {"Comma", 0x33},
                          {"Period", 0x34},   {"Delete", 0xD3},    {"Insert", 0xD2},
                          {"Left", 0xCB},     {"Right", 0xCD},     {"PageUp", 0xC9},
                          {"PageDown", 0xD1}, {"Semicolon", 0x27}, {"Apostrophe", 0x28},
                          {"End", 0xCF}};
    for (const Case& c : cases) {
        ASSERT_TRUE(keyByName(c.name)) << c.name;
        EXPECT_EQ(keyByName(c.name)->dik, c.dik) << c.name;
    }
    // Names are found whatever their case: "a" gives the key that the recorder reports as "A".
    EXPECT_EQ(keyByName("printscreen")->vk, 44);
    EXPECT_EQ(keyByName("a")->vk, 'A');
    EXPECT_EQ(keystrokeFor('?')->key->name, "Slash");
    EXPECT_TRUE(keystrokeFor('?')->shift);
    // A character without a key on this keyboard has no keystroke; typing it sends only a
    // character event, as the Windows-1252 test shows.
    EXPECT_FALSE(keystrokeFor('\xE9'));
}

// Follows one motion total through absolute and relative moves. From 0,0 the move to 10,10 adds 10
// and 10, and the relative move adds -20 and 5, which gives -10 and 15 although x itself stops at
// 0. Taking the motion resets it, so a second call returns zero.
TEST(Input, StateTracksKeysButtonsAndRelativeCounts) {
    Machine& m = Machine::resetForTest();
    Input& in = m.input();
    in.key(0x1E, true);
    EXPECT_EQ(in.keyboardState()[0x1E], 0x80);
    in.moveTo(10, 10);
    in.moveBy(-20, 5); // the pointer stops at the edge, the counts do not
    EXPECT_EQ(in.x(), 0);
    EXPECT_EQ(in.y(), 15);
    in.wheel(-120);
    const auto motion = in.takeMotion();
    EXPECT_EQ(motion.dx, -10);
    EXPECT_EQ(motion.dy, 15);
    EXPECT_EQ(motion.dz, -120);
    EXPECT_EQ(in.takeMotion().dx, 0);
    in.moveBy(5000, 5000);
    // The pointer is held to a 1024 x 768 area, so the largest coordinates are 1023 and 767.
    EXPECT_EQ(in.x(), 1023);
    EXPECT_EQ(in.y(), 767);
}

// Runs the input steps in one poll up to the hold. A chord presses its keys from left to right and
// releases them in reverse; typed text presses and releases Shift around each character that needs
// it, not once for the whole string. One wheel notch arrives as 120.
TEST(Input, ScriptStepsPressTypeHoldAndClick) {
    Machine& m = Machine::resetForTest();
    Recorder sink;
    m.input().setSink(&sink);
    m.automation().script().loadText("press Alt+Enter\ntype \"A!\"\nkey Left down\nkey Left up\n"
                                     "mouse rel 3 4\nmouse down left\nmouse up left\nwheel 1\n"
                                     "hold Space 2\nconsole-key\n");
    m.poll();
    EXPECT_EQ(sink.events, (std::vector<std::string>{"Alt down", "Enter down", "Enter up", "Alt up",
                                                     "Shift down", "A down", "A up", "Shift up",
                                                     "Shift down", "1 down", "1 up", "Shift up",
                                                     "Left down", "Left up", "move", "left down",
                                                     "left up", "wheel 120", "Space down"}));
    // The hold counts presents: Space is still down after the first of two and goes up at the poll
    // after the second, which also lets the last step run.
    m.display().presented("flip", 0);
    m.poll();
    EXPECT_TRUE(m.input().isDown(keyByName("Space")->dik));
    m.display().presented("flip", 0);
    m.poll();
    EXPECT_FALSE(m.input().isDown(keyByName("Space")->dik));
    EXPECT_TRUE(m.automation().script().finished());
    m.input().setSink(nullptr);
}

TEST(Input, BadStepsNameTheirLine) {
    Machine& m = Machine::resetForTest();
    Recorder sink;
    m.input().setSink(&sink);
    // An unknown key is reported when the step runs, not when the text is loaded, and the message
    // carries both the line and the key's name.
    m.automation().script().loadText("press Alt+Nothing\n");
    try {
        m.poll();
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Nothing"), std::string::npos) << e.what();
    }
    m.input().setSink(nullptr);
}

// An input step blocks the script until the sink reports a window. The fault step before it runs
// at once, and the one after it has to wait its turn, which is why the script is not finished
// after the first poll.
TEST(Input, InputStepsWaitUntilTheProgramShowsAWindow) {
    Machine& m = Machine::resetForTest();
    Recorder sink;
    sink.showsWindow = false;
    m.input().setSink(&sink);
    m.automation().script().loadText("fault LoadLibrary 126\ntype \"a\"\nfault fopen 5\n");
    m.poll();
    EXPECT_TRUE(m.faults().take("LoadLibrary", "")) << "the step before ran at once";
    EXPECT_TRUE(sink.events.empty());
    EXPECT_FALSE(m.automation().script().finished());
    sink.showsWindow = true;
    m.poll();
    EXPECT_EQ(sink.events, (std::vector<std::string>{"A down", "A up"}));
    EXPECT_TRUE(m.automation().script().finished());
    m.input().setSink(nullptr);
}

TEST(Input, TypedTextIsUtf8AndMustBeInWindows1252) {
    Machine& m = Machine::resetForTest();
    Recorder sink;
    m.input().setSink(&sink);
    // The text holds the UTF-8 forms C3 A9 and E2 82 AC, which are E9 and 80 in Windows-1252.
    m.automation().script().loadText("type \"\xC3\xA9\xE2\x82\xAC\"\n");
    m.poll();
    EXPECT_EQ(sink.events, (std::vector<std::string>{"char \xE9", "char \x80"}))
        << "each character once, as its Windows-1252 byte";
    for (const char* text : {"\xE2\x86\x92", "\xC3"}) {
        sink.events.clear();
        m.automation().script().loadText(std::string("wait ms 1\ntype \"a") + text + "\"\n");
        try {
            m.poll();
            m.clock().advanceUs(1000);
            m.poll();
            FAIL() << text;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(sink.events.empty()) << "nothing of a failed step is typed";
    }
    m.input().setSink(nullptr);
}

// A transfer costs its bytes divided by the rate in megabytes a second, in microseconds: 307200 /
// 400 = 768. Three charges of 0.5 bring the total to 769.5, which reads as 769; the remaining half
// is carried on, and after 384 more the clock reads 1153.
TEST(Machine, TheCostModelChargesTransfersOnTheVirtualClock) {
    Machine& m = Machine::resetForTest();
    m.profile().set("cost.video_to_video_mbps", "400");
    m.chargeTransfer(Transfer::VideoToVideo, 307'200); // 768 us
    EXPECT_EQ(m.clock().nowUs(), 768u);
    for (int i = 0; i < 3; ++i) m.chargeTransfer(Transfer::Gdi, 25); // 0.5 us each
    EXPECT_EQ(m.clock().nowUs(), 769u) << "fractions add up";
    m.profile().set("cost.video_to_video_mbps", "800");
    m.chargeTransfer(Transfer::VideoToVideo, 307'200); // 384 us
    EXPECT_EQ(m.clock().nowUs(), 769u + 384u) << "a changed setting counts at once";
}

// The program's own exit code passes through only when the script has finished and any expected
// code matches. An unfinished wait turns even exit code 0 into a script failure. Loading a new
// script drops the earlier expectation, so with an empty one exit code 4 comes back unchanged.
TEST(Machine, AProgramEndingBeforeTheScriptEndsFailsUnlessExpected) {
    Machine& m = Machine::resetForTest();
    m.automation().script().loadText("expect exit 3\n");
    m.poll();
    EXPECT_EQ(m.automation().programEnded(3), 3);
    EXPECT_EQ(m.automation().programEnded(0), Automation::kExitScriptFailed);
    m.automation().script().loadText("wait ms 100\n");
    m.poll();
    EXPECT_EQ(m.automation().programEnded(0), Automation::kExitScriptFailed);
    m.automation().script().loadText("");
    EXPECT_EQ(m.automation().programEnded(4), 4);
}
