/*
 * Checks the settings store: where a value comes from, how text is read as a number, flag or list,
 * and which input is refused. Values are kept as text and converted when they are asked for, so a
 * bad number or flag fails at the read and not when it is set.
 */
#include "machine/Profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using standin::machine::Profile;

TEST(Profile, FileThenOverridesWinOverDefaults) {
    const std::string path = testing::TempDir() + "/profile.txt";
    {
        // The inner block closes the stream, so the text is on disk before the profile loads it.
        std::ofstream f(path);
        f << "# a 4 MiB card\n"
          << "display.memory = 4194304\n"
          << "  display.refresh=75  \n"
          << "\n";
    }
    Profile p = Profile::defaults();
    p.loadFile(path);
    p.applyOverrides("display.refresh=85; clock.mode=virtual;");
    EXPECT_EQ(p.number("display.memory"), 4194304);
    // The refresh rate is 75 in the file and 85 in the overrides, which are applied later and win.
    // The memory size comes from the file alone, and the desktop mode is still the default.
    EXPECT_EQ(p.number("display.refresh"), 85);
    EXPECT_EQ(p.text("clock.mode"), "virtual");
    EXPECT_EQ(p.text("desktop.mode"), "1024x768x16");
    std::remove(path.c_str());
}

TEST(Profile, BadInputIsRefusedWithItsPlace) {
    const std::string path = testing::TempDir() + "/bad-profile.txt";
    {
        std::ofstream f(path);
        f << "display.memory = 1\nno equals sign here\n";
    }
    Profile p;
    try {
        p.loadFile(path);
        FAIL() << "a line without '=' was accepted";
    } catch (const std::runtime_error& e) {
        // The first line is valid, so the reported place must be that of the second.
        EXPECT_NE(std::string(e.what()).find(":2:"), std::string::npos) << e.what();
    }
    EXPECT_THROW(p.applyOverrides("justakey"), std::runtime_error);
    EXPECT_THROW(p.loadFile(path + ".missing"), std::runtime_error);
    p.set("n", "12x");
    // The whole text must be a number: "12x" is refused, not read as 12.
    EXPECT_THROW(p.number("n"), std::runtime_error);
    p.set("b", "maybe");
    EXPECT_THROW(p.flag("b"), std::runtime_error);
    std::remove(path.c_str());
}

TEST(Profile, NumbersFlagsAndPrefixes) {
    Profile p;
    p.set("a.x", "0x10");
    p.set("a.y", "-3");
    p.set("b", "yes");
    EXPECT_EQ(p.number("a.x"), 16);
    EXPECT_EQ(p.number("a.y"), -3);
    // The second argument is returned only because the key was never set.
    EXPECT_EQ(p.number("missing", 7), 7);
    EXPECT_TRUE(p.flag("b"));
    EXPECT_EQ(p.keysWithPrefix("a."), (std::vector<std::string>{"a.x", "a.y"}));
}

TEST(Profile, ListsSplitAtTheirSeparator) {
    Profile p;
    p.set("modes", " 640x480x8 ,,800x600x16, ");
    p.set("drives", "C:fixed:/;;E:cdrom:/media/cd");
    using Items = std::vector<std::string>;
    // Items are trimmed and empty ones dropped, so doubled or trailing separators add nothing.
    EXPECT_EQ(p.list("modes", ','), (Items{"640x480x8", "800x600x16"}));
    EXPECT_EQ(p.list("drives", ';'), (Items{"C:fixed:/", "E:cdrom:/media/cd"}));
    // With a separator that does not occur, the whole text is a single item.
    EXPECT_EQ(p.list("drives", ','), (Items{"C:fixed:/;;E:cdrom:/media/cd"}));
    EXPECT_EQ(p.list("missing", ';', "a;b"), (Items{"a", "b"}));
    p.set("empty", "");
    EXPECT_TRUE(p.list("empty", ';', "a").empty()) << "a set value wins over the fallback";
}
