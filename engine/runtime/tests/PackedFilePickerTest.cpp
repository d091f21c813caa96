/*
 * Edits a source's file name through the picker's real modal dialog. Each edit posts WM_USER + 1
 * before Edit blocks, so the dialog's own message loop delivers it; the driver then finds the open
 * form, records its rows and runs the test's action. That action has to lead to the dialog
 * closing, or Edit does not return. Afterwards the tests compare the source's name with what was
 * chosen or cancelled.
 */
#include "FileSelectForm.h"
#include "LibraryFile.h"
#include "PackedFilePicker.h"

#include <testing/TempDir.h>

#include <vcl/SysUtils.h>

#include <machine/Machine.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// Both accessors cast without a check, so they may run only on TFileSource objects.
TPropInfo filenameOf() {
    return {
        "Filename", TTypeKind::tkString,
        [](TPersistent* o) { return static_cast<TFileSource*>(o)->Filename(); },
        [](TPersistent* o, const std::string& v) { static_cast<TFileSource*>(o)->SetFilename(v); }};
}

// The first object alone decides the editor class, so the vector must not be empty. The result is
// null when no editor serves the property, and edit() dereferences it unchecked.
std::unique_ptr<TPropertyEditor> editorFor(std::vector<TPersistent*> objects) {
    const TPropertyEditorClass make = GetEditorClass(filenameOf(), objects.front());
    if (!make) return nullptr;
    return make(std::move(objects), filenameOf());
}

// Acts on the picker's dialog once its modal loop runs, after noting what it shows.
struct TDialogDriver {
    std::function<void(TFileSelectFrm&)> act;
    std::vector<std::string> items;
    int selected = -1;
    bool ran = false;

    // Messages other than the posted one return with Handled untouched and take their normal
    // course.
    void onMessage(MSG& Msg, bool& Handled) {
        if (Msg.message != WM_USER + 1) return;
        Handled = true;
        // If the active window is not the picker's form, the cast gives null and the assertion
        // leaves the handler with ran still false.
        auto* form = dynamic_cast<TFileSelectFrm*>(FindControl(GetActiveWindow()));
        ASSERT_NE(form, nullptr);
        ran = true;
        // Rows are read before act runs, since the action may close the form. They are appended,
        // so a test that compares items after a second edit must reset the driver first.
        for (int i = 0; i < form->FileList->Count(); ++i) items.push_back(form->FileList->Item(i));
        selected = form->FileList->ItemIndex();
        act(*form);
    }
};

// A library that counts the components watching it that were destroyed: here, the dialogs.
class TWatchedLibrary : public TFileLibrary {
public:
    using TFileLibrary::TFileLibrary;
    int dialogsGone = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TFileLibrary::Notification(AComponent, Operation);
        if (Operation == opRemove) ++dialogsGone;
    }
};

// SendMessage returns after the click has been handled, so the caller can check the form's state
// on the next line.
void click(standin::vcl::TButton* Button) {
    SendMessageA(Button->Handle(), BM_CLICK, 0, 0);
}

// Posted, not sent: the key has to pass through the modal loop, and it acts only after the
// driver's handler has returned.
void press(HWND window, WPARAM key) {
    PostMessageA(window, WM_KEYDOWN, key, 0);
}

class PackedFilePicker : public ::testing::Test {
protected:
    void SetUp() override {
        machine = &standin::machine::Machine::resetForTest();
        // The entries are stored out of alphabetical order, so a sorted list cannot come from the
        // file's order.
        library.SetFilename(dir.write(
            "game.lib", ::library({{"zeta.pcx", {1}}, {"Alpha.bmp", {2}}, {"mid.jpg", {3}}})));
        library.Close();
        source.SetFileLibrary(&library);
        // The handler keeps the driver's address. Resetting with driver = {} assigns in place, so
        // the binding stays valid.
        Application->SetOnMessage(Bind<&TDialogDriver::onMessage>(&driver));
    }
    // The application outlives the fixture, so the handler must go before the driver it points to
    // is destroyed.
    void TearDown() override { Application->SetOnMessage({}); }

    // Runs the editor on the sources with the driver acting in the dialog.
    void edit(std::vector<TPersistent*> objects, std::function<void(TFileSelectFrm&)> act) {
        driver.act = std::move(act);
        // Must come before Edit, which does not return while the dialog is open.
        PostMessageA(Application->Handle(), WM_USER + 1, 0, 0);
        editorFor(std::move(objects))->Edit();
    }

    standin::machine::Machine* machine = nullptr;
    TempDir dir;
    TFileLibrary library{nullptr};
    TFileSource source;
    TDialogDriver driver;
};

} // namespace

TEST_F(PackedFilePicker, ServesTheStringPropertiesOfSourcesWithADialogAndTakesNoTypedText) {
    source.SetFilename("mid.jpg");
    auto editor = editorFor({&source});
    ASSERT_NE(dynamic_cast<TPackedFilePicker*>(editor.get()), nullptr);
    EXPECT_EQ(editor->GetAttributes(), TPropertyAttributes{TPropertyAttribute::paDialog});
    EXPECT_EQ(editor->GetValue(), "mid.jpg");
    editor->SetValue("typed.bmp");
    EXPECT_EQ(source.Filename(), "mid.jpg");

    // Same property name and kind, but the object is no TFileSource, so the object's class is what
    // rules the editor out.
    TFileLibrary other(nullptr);
    EXPECT_EQ(GetEditorClass(filenameOf(), &other), nullptr);
}

TEST_F(PackedFilePicker, ListsTheEntriesSortedBelowNoneAndSelectsTheCurrentOne) {
    struct Case {
        std::string current;
        int selected;
    };
    // Row 0 is " [NONE]", so "mid.jpg" is row 2, and it is found regardless of case. An empty name
    // and one missing from the library both fall back to row 0.
    for (const Case& c : std::vector<Case>{{"MID.JPG", 2}, {"", 0}, {"gone.bmp", 0}}) {
        SCOPED_TRACE(c.current);
        driver = {};
        source.SetFilename(c.current);
        edit({&source}, [](TFileSelectFrm& form) { click(form.CancelBtn); });
        ASSERT_TRUE(driver.ran);
        EXPECT_EQ(driver.items,
                  (std::vector<std::string>{" [NONE]", "Alpha.bmp", "mid.jpg", "zeta.pcx"}));
        EXPECT_EQ(driver.selected, c.selected);
        // Cancelling keeps the spelling too: "MID.JPG" is not replaced by the library's "mid.jpg".
        EXPECT_EQ(source.Filename(), c.current);
        EXPECT_FALSE(library.Opened());
    }
}

TEST_F(PackedFilePicker, OkWritesTheChoiceToEverySourceAndNoneClearsIt) {
    TFileSource second;
    second.SetFilename("zeta.pcx");
    source.SetFilename("mid.jpg");
    // The arrow key moves the selection in the list, the button takes it.
    edit({&source, &second}, [](TFileSelectFrm& form) {
        // The dialog starts on the first source's entry: up from "mid.jpg" in row 2 is "Alpha.bmp"
        // in row 1. Starting from the second source's "zeta.pcx" would give "mid.jpg".
        SendMessageA(form.FileList->Handle(), WM_KEYDOWN, VK_UP, 0);
        click(form.OkBtn);
    });
    EXPECT_EQ(source.Filename(), "Alpha.bmp");
    EXPECT_EQ(second.Filename(), "Alpha.bmp");

    // A double click on the first row takes " [NONE]".
    edit({&source}, [](TFileSelectFrm& form) {
        // Home brings the first row to the top, where the point (4, 3) then hits it.
        SendMessageA(form.FileList->Handle(), WM_KEYDOWN, VK_HOME, 0);
        SendMessageA(form.FileList->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 3));
        SendMessageA(form.FileList->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(4, 3));
        SendMessageA(form.FileList->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 3));
        SendMessageA(form.FileList->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(4, 3));
    });
    EXPECT_EQ(source.Filename(), "");

    // Ok with nothing selected does nothing; the dialog stays until it is closed.
    source.SetFilename("mid.jpg");
    edit({&source}, [](TFileSelectFrm& form) {
        form.FileList->SetItemIndex(-1);
        click(form.OkBtn);
        // The click is already handled here, so a visible form means Ok refused to close it.
        EXPECT_TRUE(form.Visible());
        form.Close();
    });
    EXPECT_EQ(source.Filename(), "mid.jpg");
}

TEST_F(PackedFilePicker, EscapeCancelAndTheSystemMenuLeaveTheEntryAsItWas) {
    const std::vector<std::function<void(TFileSelectFrm&)>> closes = {
        [](TFileSelectFrm& form) { press(form.FileList->Handle(), VK_ESCAPE); },
        [](TFileSelectFrm& form) { click(form.CancelBtn); },
        [](TFileSelectFrm& form) { PostMessageA(form.Handle(), WM_CLOSE, 0, 0); },
    };
    for (size_t i = 0; i < closes.size(); ++i) {
        SCOPED_TRACE(i);
        source.SetFilename("mid.jpg");
        // Moving the selection first shows that only Ok takes it.
        edit({&source}, [&](TFileSelectFrm& form) {
            // Row 1 is "Alpha.bmp", so a close that took the selection would change the name.
            form.FileList->SetItemIndex(1);
            closes[i](form);
        });
        EXPECT_EQ(source.Filename(), "mid.jpg");
    }
    // Enter is the default button's.
    edit({&source}, [](TFileSelectFrm& form) {
        form.FileList->SetItemIndex(3);
        press(form.FileList->Handle(), VK_RETURN);
    });
    EXPECT_EQ(source.Filename(), "zeta.pcx");
}

TEST_F(PackedFilePicker, ASourceWithoutALibraryIsToldSoAndNothingElseHappens) {
    // The answer has to be loaded first, because the message box opens inside Edit.
    machine->automation().script().loadText("answer box OK\n");
    source.SetFileLibrary(nullptr);
    source.SetFilename("mid.jpg");
    edit({&source}, [](TFileSelectFrm&) {});
    EXPECT_FALSE(driver.ran);
    ASSERT_EQ(machine->log().recordsOf("box").size(), 1u);
    EXPECT_NE(machine->log().recordsOf("box")[0].text.find(
                  "text=\"You must set the FileLibrary property.\""),
              std::string::npos);
    EXPECT_EQ(source.Filename(), "mid.jpg");
}

TEST_F(PackedFilePicker, ALibraryThatCannotBeReadStillOffersNoneOrFailsWithItsError) {
    // A file without a library's signature has no entries.
    library.SetFilename(dir.write("plain.txt", Bytes{'h', 'e', 'l', 'l', 'o'}));
    // " [NONE]" is the only row and already selected, so Ok has something to take.
    edit({&source}, [](TFileSelectFrm& form) { click(form.OkBtn); });
    EXPECT_EQ(driver.items, std::vector<std::string>{" [NONE]"});
    EXPECT_EQ(source.Filename(), "");

    // At design time without a project output folder there is no file to open: the error
    // reaches the caller, the dialog is freed, and no stray file appears.
    driver = {};
    TWatchedLibrary designed(nullptr);
    designed.SetDesigning(true);
    designed.SetFilename("$APPPATH\\vcl-test-picker.lib");
    source.SetFileLibrary(&designed);
    source.SetFilename("mid.jpg");
    EXPECT_THROW(edit({&source}, [](TFileSelectFrm&) {}), EFOpenError);
    EXPECT_FALSE(driver.ran);
    // The library hears the dialog's removal, which shows that it was freed while the exception
    // passed through Edit.
    EXPECT_EQ(designed.dialogsGone, 1);
    // This is the path that would result if $APPPATH were replaced by nothing.
    EXPECT_FALSE(FileExists("/vcl-test-picker.lib"));
    EXPECT_EQ(source.Filename(), "mid.jpg");
}
