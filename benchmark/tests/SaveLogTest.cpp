// Saving the results log: the lines with CR LF, and an earlier log kept whole when a save fails.
#include "SaveLog.h"

#include <testing/MachineBoot.h>
#include <testing/TempDir.h>
#include <vcl/Exceptions.h>
#include <vcl/Strings.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace standin::vcl;

namespace {

class SaveLog : public ::testing::Test {
protected:
    // Runs before each test: drive E: stands for the temporary folder, so a save to E:\Results.log
    // lands in root, and an earlier log waits there to be replaced or kept.
    void SetUp() override {
        machine = &bootMachine({{"drives", "C:fixed:/;E:fixed:" + folder.path()}});
        std::ofstream(root / "Results.log", std::ios::binary) << "earlier run\r\n";
        lines.Add("Tarnwhistle v1.0");
        lines.Add("");
        lines.Add("640x480x8 : 30.0 Fps");
    }
    std::string content(const char* name) const {
        std::ifstream in(root / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Nothing but the log is left in the folder.
    bool onlyTheLog() const {
        // Counts the folder's entries: one is the log, so a temporary file left by a save would
        // make it two.
        return std::distance(fs::directory_iterator(root), fs::directory_iterator()) == 1;
    }

    // Must stay above root, which is initialised from folder.path(): members are built in the
    // order they are declared.
    TempDir folder;
    fs::path root = folder.path();
    standin::machine::Machine* machine = nullptr;
    TStringList lines;
};

TEST_F(SaveLog, ReplacesTheFileWithTheLinesEachEndedByCrLf) {
    // The name differs in case from the Results.log on disk; the count of one below shows that the
    // save replaced that file and made no second one beside it.
    SaveLinesReplacing(lines, "E:\\results.log");
    EXPECT_EQ(content("Results.log"), "Tarnwhistle v1.0\r\n\r\n640x480x8 : 30.0 Fps\r\n");
    EXPECT_TRUE(onlyTheLog());
    // A name with no earlier file takes the same path and must give the same bytes.
    SaveLinesReplacing(lines, "E:\\New.log");
    EXPECT_EQ(content("New.log"), content("Results.log"));
}

TEST_F(SaveLog, AFailedSaveKeepsTheEarlierLog) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    // The cases share one folder and one earlier log, so each also relies on the case before it
    // having left that log untouched.
    for (const Case& c : {
             Case{"a write failing part-way",
                  [&] { machine->faults().failNext("FileWrite", 112, 1, "Results.log"); },
                  "Stream write error"},
             Case{"a read-only log",
                  [&] { machine->profile().set("files.readonly", "E:\\Results.log"); },
                  "Cannot create file E:\\Results.log"},
             Case{"the written file cannot replace the log",
                  [&] { machine->faults().failNext("MoveFileExA", 5, 1, "Results.log"); },
                  "Cannot create file E:\\Results.log"},
             Case{"no file can be made there",
                  [&] { machine->faults().failNext("FileCreate", 5, 1, "Results.log"); },
                  "Cannot create file E:\\Results.log"},
         }) {
        // Arms the failure just before the save, so that it meets this save and not the file made
        // in SetUp.
        c.arrange();
        try {
            SaveLinesReplacing(lines, "E:\\Results.log");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        // Read back from disk after the error: even the write that fails part-way must not have
        // touched the earlier bytes.
        EXPECT_EQ(content("Results.log"), "earlier run\r\n") << c.what;
        EXPECT_TRUE(onlyTheLog()) << c.what << ": the temporary file is gone";
        machine->profile().set("files.readonly", "");
    }
}

} // namespace
