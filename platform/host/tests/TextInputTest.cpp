#include "host/TextInput.h"

#include <gtest/gtest.h>

TEST(TextInput, Utf8BecomesWindows1252OrIsDropped) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9", "caf\xE9"},                 // é
        {"\xE2\x82\xAC 5", "\x80 5"},               // the euro sign lives at 0x80
        {"\xC2\xB0", "\xB0"},                       // degree sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"}, // curly quotes
        {"\xC4\x80", ""},                           // U+0100 is not cut to 0x00
        {"\xE6\x97\xA5x", "x"},                     // no CJK in this code page
        {"\xF0\x9F\x98\x80!", "!"},                 // nor emoji
        {"\xC3", ""},                               // cut short
        {"\x80z", "z"},                             // a stray continuation byte
    };
    for (const Case& c : cases) EXPECT_EQ(standin::host::utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
}
