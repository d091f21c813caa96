/*
 * A form with standard controls is driven by short input scripts, and the tests check what the
 * clicks and keys did to captions, memo lines and modal results. A script is loaded into the
 * machine and advances while the application processes messages, so each test either pumps
 * messages itself or calls something that runs its own loop, such as ShowModal or a dialog's
 * Execute. The save dialog tests build on the same fixture, add a temporary folder as the current
 * directory, and also compare the records the dialogs leave.
 */
#include "FormTestSupport.h"

#include <vcl/Dialogs.h>
#include <vcl/StdCtrls.h>
#include <kernel32/Paths.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

using namespace standin::vcl;

namespace {

// A small form: a label, a button that changes it, a memo, an OK and a Cancel button.
class TExampleForm : public TForm {
public:
    explicit TExampleForm(TComponent* AOwner) : TForm(AOwner) {
        SetBounds(100, 100, 320, 240);
        Label = new TLabel(this);
        Label->SetName("Label");
        Label->SetParent(this);
        Greet = new TButton(this);
        Greet->SetName("Greet");
        Greet->SetBounds(8, 30, 75, 25);
        Greet->SetParent(this);
        // Greet has no modal result, so its click changes the label and leaves the form open.
        Greet->SetOnClick(Bind<&TExampleForm::greetClick>(this));
        Memo = new TMemo(this);
        Memo->SetName("Memo");
        Memo->SetBounds(8, 60, 200, 100);
        Memo->SetScrollBars(ssVertical);
        Memo->SetParent(this);
        Ok = new TButton(this);
        Ok->SetName("Ok");
        Ok->SetBounds(8, 170, 75, 25);
        // The default button answers Enter and the cancel button answers Escape, even when another
        // button has the focus.
        Ok->SetDefault(true);
        Ok->SetModalResult(mrOk);
        Ok->SetParent(this);
        Cancel = new TButton(this);
        // Name and caption differ here, so a script that says CancelButton finds the control by
        // its name.
        Cancel->SetName("CancelButton");
        Cancel->SetCaption("Cancel");
        Cancel->SetBounds(90, 170, 75, 25);
        Cancel->SetCancel(true);
        Cancel->SetModalResult(mrCancel);
        Cancel->SetParent(this);
    }
    void greetClick(TObject*) { Label->SetCaption("Clicked " + std::to_string(++clicks)); }

    TLabel* Label;
    TButton* Greet;
    TMemo* Memo;
    TButton* Ok;
    TButton* Cancel;
    int clicks = 0;
};

class StdCtrlsTest : public FormTest {
protected:
    void run(const std::string& script) {
        machine->automation().script().loadText(script);
        // The limit on turns makes a script that waits for something that never comes fail the
        // test instead of hanging it.
        for (int turn = 0; turn < 20 && !machine->automation().script().finished(); ++turn)
            Application->ProcessMessages();
        // One more round handles messages that the last script step may have left in the queue.
        Application->ProcessMessages();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(machine->automation().script().finished());
    }
};

} // namespace

TEST_F(StdCtrlsTest, AButtonClickChangesTheLabelAndTheMemoKeepsItsLinesInStepWithItsText) {
    auto* form = new TExampleForm(Application);
    form->Memo->Lines()->Add("first");
    form->Memo->Lines()->Add("second");
    form->Show();
    EXPECT_EQ(form->Memo->Text(), "first\r\nsecond\r\n");
    EXPECT_TRUE(GetWindowLongA(form->Memo->Handle(), GWL_STYLE) & WS_VSCROLL);

    // The second click spells the name in lower case and still reaches the button, which gives the
    // count of 2.
    run("wait visible \"Greet\"\nclick control \"Greet\"\nclick control \"greet\"\n");
    EXPECT_EQ(form->Label->Caption(), "Clicked 2");
    EXPECT_EQ(form->ModalResult(), mrNone); // a button without a modal result leaves the form

    // Typed text goes into the window; the lines read it back from there. Enter in the memo
    // starts a line instead of pressing the default button.
    form->Memo->SetFocus();
    // The text already ends with a line end, so the caret starts on an empty third line. "third"
    // fills it, and Enter opens the fourth for "4".
    run("press Ctrl+End\ntype \"third\"\npress Enter\ntype \"4\"\n");
    TStrings* lines = form->Memo->Lines();
    ASSERT_EQ(lines->Count(), 4);
    EXPECT_EQ(lines->Strings(2), "third");
    EXPECT_EQ(lines->Strings(3), "4");
    EXPECT_EQ(form->ModalResult(), mrNone);

    lines->SetStrings(0, "one");
    // The lines were one, second, third, 4; deleting index 1 leaves three, so index 3 is out of
    // range below.
    lines->Delete(1);
    EXPECT_EQ(form->Memo->Text(), "one\r\nthird\r\n4\r\n");
    EXPECT_THROW(lines->Strings(3), EListError);
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
}

TEST_F(StdCtrlsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    auto* form = new TExampleForm(Application);
    form->Show();
    form->Greet->SetFocus();
    run("press Escape\n");
    EXPECT_EQ(form->ModalResult(), mrCancel);
    // Without this reset the result of Escape would still be there when Enter is checked.
    form->SetModalResult(mrNone);
    run("press Enter\n");
    EXPECT_EQ(form->ModalResult(), mrOk);
    // Greet had the focus, yet Enter went to the default button and not to it.
    EXPECT_EQ(form->clicks, 0);

    // A modal form ends with the result of the button clicked.
    form->Hide();
    // The script is loaded first because ShowModal does not return until the form has a result.
    machine->automation().script().loadText(
        "wait visible \"Ok\"\nclick control \"CancelButton\"\n");
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

class SaveDialogTest : public StdCtrlsTest {
protected:
    void SetUp() override {
        StdCtrlsTest::SetUp();
        // mkdtemp writes the final name into this buffer, so it has to be a writable array.
        char pattern[] = "/tmp/vcl-save-XXXXXX";
        host = mkdtemp(pattern);
        std::ofstream(host + "/old.log") << "x";
        folder = standin::kernel32::windowsPath(host);
        // Saved before the directory changes, so that TearDown can go back to it.
        before = std::filesystem::current_path();
        SetCurrentDirectoryA(folder.c_str());
        dialog = new TSaveDialog(Application);
        dialog->SetDefaultExt("log");
        dialog->SetFileName("Results.log");
        dialog->SetFilter("Logs (*.log)|*.log|All files (*.*)|*.*");
    }
    void TearDown() override {
        // The process leaves the temporary folder before the folder is deleted.
        std::filesystem::current_path(before);
        std::filesystem::remove_all(host);
    }
    std::string host, folder;
    std::filesystem::path before;
    TSaveDialog* dialog = nullptr;
};

TEST_F(SaveDialogTest, AnAnswerBecomesTheFileNameAndCancelLeavesItAlone) {
    machine->automation().script().loadText("answer file cancel\n");
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "Results.log");

    // An existing file is replaced without a question unless the options ask for one.
    machine->automation().script().loadText("answer file old\n");
    ASSERT_TRUE(dialog->Execute());
    // The answer "old" gained the default extension and the current folder.
    EXPECT_EQ(dialog->FileName(), folder + "\\old.log");
    const auto opened = records("file");
    // Each Execute leaves two records, one for the request and one for the outcome. Indexes 0 and
    // 1 belong to the cancelled dialog, 2 and 3 to this one.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[2], "save flags=0x4 filter=\"Logs (*.log)|*.log|All files (*.*)|*.*\" "
                         "defext=\"log\" initial=\"Results.log\" folder=" +
                             standin::machine::quoted(folder));
    EXPECT_EQ(opened[3], "ok " + standin::machine::quoted(folder + "\\old.log") + " answered");

    SetCurrentDirectoryA(folder.c_str());
    TOpenOptions options = dialog->Options();
    dialog->SetOptions(options.Include(ofOverwritePrompt));
    dialog->SetFileName("Results.log");
    // old.log exists, so the prompt appears. No leads back to the file dialog instead of ending
    // it, which is why a third answer is needed.
    machine->automation().script().loadText("answer file old\nanswer box No\nanswer file cancel\n");
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "Results.log");
}
