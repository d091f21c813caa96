/*
 * Checks message boxes answered by a script, through the value MessageBoxA returns and the "box"
 * records in the machine's log. The tests start from a reset machine, so no script, setting or
 * record carries over. The script or the profile has to be set before the call, because
 * MessageBoxA returns only once the box has its answer. An answer the box cannot take, or a
 * missing one under "fail", comes out of the call as a ScriptError.
 */
#include <machine/Machine.h>
#include <windows.h>

#include <gtest/gtest.h>

using standin::machine::Machine;

TEST(MessageBox, ScriptAnswersInOrderAndEveryBoxIsLogged) {
    Machine& m = Machine::resetForTest();
    // The first answer names no text and takes whatever box comes. The second needs only a part of
    // the text, so "second" matches "the second one".
    m.automation().script().loadText(
        "answer box No\nwait box \"second\"\nanswer box Cancel \"second\"\n");
    EXPECT_EQ(MessageBoxA(nullptr, "first question", "Tarnwhistle", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "the second one", nullptr, MB_OKCANCEL | MB_ICONHAND), IDCANCEL);
    const auto boxes = m.log().recordsOf("box");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(
        boxes[0].text.find("caption=\"Tarnwhistle\" text=\"first question\" flags=0x4 answer=No"),
        std::string::npos)
        << boxes[0].text;
    // A null caption is logged as "Error", the title Windows itself gives such a box.
    EXPECT_NE(boxes[1].text.find("caption=\"Error\""), std::string::npos) << boxes[1].text;
}

TEST(MessageBox, UnansweredTakesTheDefaultButtonOrFails) {
    Machine& m = Machine::resetForTest();
    m.profile().set("automation.unanswered", "default");
    // The buttons are Yes, No and Cancel, so the second as default means No.
    EXPECT_EQ(MessageBoxA(nullptr, "q", "c", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    EXPECT_NE(m.log().recordsOf("box").back().text.find("unanswered"), std::string::npos);
    m.profile().set("automation.unanswered", "fail");
    EXPECT_THROW(MessageBoxA(nullptr, "q", "c", MB_OK), standin::machine::ScriptError);
}

TEST(MessageBox, AnAnswerTheBoxCannotTakeFailsTheRun) {
    Machine& m = Machine::resetForTest();
    m.automation().script().loadText("answer box Yes\n");
    EXPECT_THROW(MessageBoxA(nullptr, "just OK", "c", MB_OK), standin::machine::ScriptError);
}

TEST(MessageBox, TheLogNamesTheOwnerByItsCaption) {
    Machine& m = Machine::resetForTest();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BoxOwner";
    RegisterClassA(&wc);
    const HWND owner = CreateWindowExA(0, "BoxOwner", "kD tree demo", WS_OVERLAPPEDWINDOW, 0, 0,
                                       100, 100, nullptr, nullptr, nullptr, nullptr);
    m.automation().script().loadText("answer box OK\nanswer box OK\n");
    MessageBoxA(owner, "owned", "c", MB_OK);
    MessageBoxA(nullptr, "ownerless", "c", MB_OK);
    const auto boxes = m.log().recordsOf("box");
    ASSERT_EQ(boxes.size(), 2u);
    // 21 characters reach up to and including the space after the closing quote, so the whole
    // caption is compared.
    EXPECT_EQ(boxes[0].text.substr(0, 21), "owner=\"kD tree demo\" ");
    EXPECT_EQ(boxes[1].text.substr(0, 12), "owner=(nil) ");
}
