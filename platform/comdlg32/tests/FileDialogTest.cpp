// The open and save dialogs: answered and cancelled, the prompts their flags ask for, what
// they write back, the current directory, and the dialog's own listing.
#include <testing/UiTest.h>

#include "FileNames.h"

#include <commdlg.h>
#include <kernel32/Paths.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Gives each test a temporary folder with three files and a subfolder, makes it the current
// directory, and prepares a record that tests adjust before the call.
class FileDialogs : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/ui-files-XXXXXX";
        host = mkdtemp(pattern);
        for (const char* f : {"a.3d", "B.3D", "note.txt"}) std::ofstream(host + "/" + f) << "x";
        std::filesystem::create_directory(host + "/sub");
        folder = standin::kernel32::windowsPath(host);
        // Saved before the directory changes, both here and through the dialogs under test.
        before = std::filesystem::current_path();
        SetCurrentDirectoryA(folder.c_str());
        main = mainWindow();
        // Known old contents let a test see whether a failed or cancelled call wrote to the
        // buffers.
        std::strcpy(path, "old.3d");
        std::strcpy(title, "old title");
        ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;
        ofn.hwndOwner = main;
        // The literal's own closing NUL follows the last written one, which makes the empty part
        // that ends the list.
        ofn.lpstrFilter = "3D Files (*.3D)\0*.3d\0All files (*.*)\0*.*\0";
        ofn.lpstrFile = path;
        ofn.nMaxFile = sizeof path;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrDefExt = "3d";
    }
    void TearDown() override {
        // Goes back first, so the process is not left standing in a folder that is about to be
        // deleted.
        std::filesystem::current_path(before);
        std::filesystem::remove_all(host);
        UiTest::TearDown();
    }

    std::string currentFolder() {
        char buffer[1024];
        GetCurrentDirectoryA(sizeof buffer, buffer);
        return buffer;
    }

    std::string host, folder;
    std::filesystem::path before;
    HWND main = nullptr;
    char path[MAX_PATH];
    char title[512];
    // Zeroed, so fields that SetUp does not mention, such as the initial folder and the title, are
    // null.
    OPENFILENAMEA ofn{};
};

TEST_F(FileDialogs, AnAnsweredNameGetsTheDefaultExtensionFillsTheBuffersAndBecomesTheFolder) {
    ofn.Flags = OFN_OVERWRITEPROMPT;
    // Escaped twice, for C++ and for the script: the dialog receives sub\cube.
    script("answer file \"sub\\\\cube\"\n");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    const std::string expected = folder + "\\sub\\cube.3d";
    EXPECT_EQ(std::string(path), expected);
    EXPECT_STREQ(title, "cube.3d");
    // "cube.3d" has 7 characters and its extension 2, so both offsets are counted back from the
    // end of the path.
    EXPECT_EQ(ofn.nFileOffset, expected.size() - 7);
    EXPECT_EQ(ofn.nFileExtension, expected.size() - 2);
    EXPECT_EQ(currentFolder(), folder + "\\sub");
    const auto records = machine->log().recordsOf("file");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "save flags=0x2 filter=\"3D Files (*.3D)|*.3d|All files (*.*)|*.*\" "
                               "defext=\"3d\" initial=\"old.3d\" folder=" +
                                   standin::machine::quoted(folder));
    EXPECT_EQ(records[1].text, "ok " + standin::machine::quoted(expected) + " answered");

    // With OFN_NOCHANGEDIR the current directory stays.
    SetCurrentDirectoryA(folder.c_str());
    // The buffer still holds the path in sub. Left there, it would make the dialog start in sub,
    // and the next answer would mean sub\sub\other.3d.
    path[0] = '\0';
    ofn.Flags = OFN_NOCHANGEDIR;
    script("answer file \"sub\\\\other.3d\"\n");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(currentFolder(), folder);
}

TEST_F(FileDialogs, CancelLeavesBothBuffersUntouched) {
    script("answer file cancel\n");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(path, "old.3d");
    EXPECT_STREQ(title, "old title");
    // Zero marks a cancel rather than an error.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(currentFolder(), folder);
    // Nobody to answer: cancelled, or the run fails.
    machine->profile().set("automation.unanswered", "default");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(machine->log().recordsOf("file").back().text, "cancel unanswered");
    machine->profile().set("automation.unanswered", "fail");
    // The exception comes out through the dialog call itself, and the path buffer is still
    // untouched afterwards.
    EXPECT_THROW(GetOpenFileNameA(&ofn), standin::machine::ScriptError);
    EXPECT_STREQ(path, "old.3d");
}

TEST_F(FileDialogs, ReplacingAFileIsAskedAndNoGoesBackToTheDialog) {
    ofn.Flags = OFN_OVERWRITEPROMPT;
    // "a" becomes a.3d, which exists. No returns to the same dialog, which then takes the next
    // answer, c.3d.
    script("answer file a\nanswer box No\nanswer file c.3d\n");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(path), folder + "\\c.3d");
    const auto boxes = machine->log().recordsOf("box");
    ASSERT_EQ(boxes.size(), 1u);
    // The record shows the line break as a backslash and an n, hence the doubled backslash.
    EXPECT_NE(boxes[0].text.find("a.3d already exists.\\nDo you want to replace it?"),
              std::string::npos);
    // Yes takes it; without the flag nobody asks.
    script("answer file a.3d\nanswer box Yes\n");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(std::string(path), folder + "\\a.3d");
    ofn.Flags = 0;
    script("answer file b.3d\n");
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    // Still the two boxes from before: B.3D exists, but without the flag it is replaced unasked.
    EXPECT_EQ(machine->log().recordsOf("box").size(), 2u);
}

TEST_F(FileDialogs, OpeningAMissingFileAsksToCreateItAndCreatesNothing) {
    ofn.Flags = OFN_HIDEREADONLY | OFN_CREATEPROMPT;
    script("answer file missing\nanswer box Yes\n");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(path), folder + "\\missing.3d");
    // Yes accepts the path; creating the file is left to the caller.
    EXPECT_FALSE(std::filesystem::exists(host + "/missing.3d"));
    script("answer file missing\nanswer box No\nanswer file cancel\n");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // An existing file opens without a question; names match without regard to case.
    script("answer file b.3d\n");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // Both boxes belong to the missing file. Had b.3d not been found as B.3D, the create prompt
    // would have added a third.
    EXPECT_EQ(machine->log().recordsOf("box").size(), 2u);
}

TEST_F(FileDialogs, ARecordOfAnotherSizeOrABufferTooSmallIsRefused) {
    // The full structure is larger than the 76 bytes the dialogs accept, so the call stops before
    // a window appears.
    ofn.lStructSize = sizeof(OPENFILENAMEA);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    const auto sizes = machine->log().recordsOf("size");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].text, "GetOpenFileNameA OPENFILENAMEA.lStructSize " +
                                 std::to_string(sizeof(OPENFILENAMEA)) +
                                 ", expected OPENFILENAME_SIZE_VERSION_400 (76)");
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    // One byte short: "a.3d" needs 5 with its NUL. The path itself would fit, yet it must stay
    // unwritten too.
    ofn.nMaxFileTitle = 4;
    script("answer file a.3d\n");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    EXPECT_STREQ(path, "old.3d");
}

TEST_F(FileDialogs, TheDialogListsSubfoldersAndTheFilesOfItsFilter) {
    std::vector<std::vector<std::string>> listings;
    // Adds a script step that copies the list's rows, so the script can take a listing while the
    // dialog is open and the call below has not returned.
    machine->automation().script().registerStep(
        "look", [&](standin::machine::Machine&, const standin::machine::ScriptLine&, standin::machine::StepState&) {
            // The dialog is found by its default caption and the list by its control number, as
            // the ids are private to the dialog's source.
            const HWND list = GetDlgItem(FindWindowA(nullptr, "Open"), 1120);
            std::vector<std::string> items;
            char text[MAX_PATH];
            for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
                SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
                items.push_back(text);
            }
            listings.push_back(items);
            return standin::machine::StepResult::Done;
        });
    // Keys go to the window that has the focus when they are pressed: the script lets the
    // dialog move the focus before it types.
    script("wait dialog Open\nlook\nselect \"1136\" \"All files (*.*)\"\nlook\n"
           "key Shift down\npress Tab\nkey Shift up\nwait idle\ntype \"sub\"\n"
           "press Enter\nwait idle\nlook\n"
           "click control \"Cancel\"\n");
    // The script takes three listings: at the start, after choosing the second filter, and after
    // Shift+Tab has gone back to the name field, where "sub" is typed and entered.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    ASSERT_EQ(listings.size(), 3u);
    // A bytewise sort would put B.3D before a.3d. note.txt is missing because the first filter is
    // *.3d.
    EXPECT_EQ(listings[0], (std::vector<std::string>{"[..]", "[sub]", "a.3d", "B.3D"}));
    EXPECT_EQ(listings[1], (std::vector<std::string>{"[..]", "[sub]", "a.3d", "B.3D", "note.txt"}));
    // sub is empty, which leaves the row for its parent.
    EXPECT_EQ(listings[2], (std::vector<std::string>{"[..]"}));
    EXPECT_STREQ(path, "old.3d");
}

TEST(FileNames, FiltersPatternsAndPaths) {
    using namespace standin::comdlg32;
    // The empty part after the second pair ends the list, so "ignored" is not read. The space
    // after ';' is trimmed.
    const auto filters = parseFilters("Logs (*.log)\0*.log\0Pictures\0*.bmp; *.jpg\0\0ignored\0");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*.bmp", "*.jpg"}));
    EXPECT_TRUE(parseFilters(nullptr).empty());
    // A filter without its end is read only as far as the limit.
    const char unended[] = {'A', '\0', '*'};
    // "A" ends within the 3 bytes, but "*" would need its NUL in a fourth, so the pair is
    // incomplete and dropped.
    EXPECT_TRUE(parseFilters(unended, sizeof unended).empty());

    struct Match {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // Covers case, a leftover character, a name without a dot, a '*' that must run past the first
    // dot, and a '?' with nothing left to match.
    for (const Match& m : {Match{"Cube.3D", "*.3d", true}, Match{"cube.3ds", "*.3d", false},
                           Match{"README", "*.*", true}, Match{"a.b.c", "*.c", true},
                           Match{"ab", "a?", true}, Match{"a", "a?", false}})
        EXPECT_EQ(matchesPattern(m.name, m.pattern), m.matches) << m.name << " " << m.pattern;

    struct Join {
        const char* folder;
        const char* name;
        const char* path;
    };
    // Covers a plain name, "..", another drive, a rooted name that keeps the drive, ".." at the
    // root, and forward slashes.
    for (const Join& j :
         {Join{"C:\\a", "b.3d", "C:\\a\\b.3d"}, Join{"C:\\a\\b", "..\\c", "C:\\a\\c"},
          Join{"C:\\a", "D:\\x\\.\\y", "D:\\x\\y"}, Join{"C:\\a", "\\top", "C:\\top"},
          Join{"C:\\", "..", "C:\\"}, Join{"C:\\a", "sub/f", "C:\\a\\sub\\f"}})
        EXPECT_EQ(joinedPath(j.folder, j.name), j.path) << j.folder << " " << j.name;

    EXPECT_EQ(withDefaultExtension("C:\\d.x\\cube", "3d"), "C:\\d.x\\cube.3d");
    EXPECT_EQ(withDefaultExtension("cube.kd", "3d"), "cube.kd");
    EXPECT_EQ(folderOf("C:\\cube.3d"), "C:\\");
    EXPECT_EQ(nameOf("C:\\a\\cube.3d"), "cube.3d");
    // The sole dot is in the folder's name, so the offset is the end of the path.
    EXPECT_EQ(extensionOffset("C:\\a.b\\cube"), std::string("C:\\a.b\\cube").size());
}

} // namespace
