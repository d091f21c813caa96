// The text model of edit controls: line ends kept as pairs, the caret never inside one, the
// limit on growth.
#include "controls/EditText.h"

#include <gtest/gtest.h>

using standin::user32::EditText;

TEST(EditText, LineEndsBecomePairsInAMultiLineTextAndGoInASingleLineOne) {
    EditText multi(true), single(false);
    // The input holds a lone LF, a lone CR and a full pair, so each kind of line end is tried
    // once.
    for (EditText* t : {&multi, &single}) t->setText("a\nb\rc\r\nd");
    EXPECT_EQ(multi.text(), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(multi.lineCount(), 4);
    EXPECT_EQ(multi.lineText(3), "d");
    EXPECT_EQ(single.text(), "abcd");
    EXPECT_EQ(single.lineCount(), 1);
}

TEST(EditText, TheCaretStepsOverALineEndAsOneCharacter) {
    EditText t(true);
    t.setText("ab\r\ncd");
    t.moveTo(2, false);
    EXPECT_EQ(t.rightOf(2), 4u);
    EXPECT_EQ(t.leftOf(4), 2u);
    // Offset 3 lies inside the pair that fills 2 and 3; the caret goes back to its start rather
    // than on to 4.
    t.moveTo(3, false); // between '\r' and '\n'
    EXPECT_EQ(t.caret(), 2u);
    t.moveTo(4, false);
    EXPECT_TRUE(t.backspace());
    EXPECT_EQ(t.text(), "abcd");
    EXPECT_EQ(t.caret(), 2u);
    EXPECT_EQ(t.lineOf(3), 0);
}

TEST(EditText, ReplacingTheSelectionKeepsToTheLimit) {
    struct Case {
        const char* start;
        size_t anchor, caret, limit;
        const char* insert;
        const char* result;
        bool changed;
    };
    // The limit counts the whole text after the selection is gone. "hello" with limit 7 has room
    // for two, so "abcd" adds "ab"; with all five selected and limit 3, "abc" fits. In the last
    // case the anchor lies behind the caret, and offsets 1 to 3 go all the same, leaving "h" and
    // "o".
    const Case cases[] = {
        {"hello", 1, 3, 100, "XY", "hXYlo", true}, {"hello", 5, 5, 7, "abcd", "helloab", true},
        {"hello", 0, 5, 3, "abcd", "abc", true},   {"hello", 5, 5, 5, "x", "hello", false},
        {"hi", 2, 2, 3, "\r\n", "hi", false}, // half a line end does not go in
        {"hello", 4, 1, 100, "", "ho", true},
    };
    for (const Case& c : cases) {
        EditText t(true);
        t.setText(c.start);
        t.setLimit(c.limit);
        t.select(c.anchor, c.caret);
        EXPECT_EQ(t.replaceSelection(c.insert), c.changed) << c.start << " " << c.insert;
        EXPECT_EQ(t.text(), c.result) << c.start << " " << c.insert;
        EXPECT_FALSE(t.hasSelection());
    }
}
