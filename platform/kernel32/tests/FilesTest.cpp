// Files by Windows path: mapping on open, sharing, read-only files, injected failures.
#include <machine/Machine.h>
#include <kernel32/Files.h>
#include <kernel32/Paths.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <fstream>

namespace fs = std::filesystem;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        machine = &standin::machine::Machine::resetForTest();
        // ctest runs each test in a process of its own, side by side: one folder each.
        root = fs::path(testing::TempDir()) / ("standin-files-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "Cube.3D") << "scene";
        machine->profile().set("drives", "C:fixed:/;E:fixed:" + root.string());
    }
    void TearDown() override { fs::remove_all(root); }
    standin::machine::Machine* machine = nullptr;
    fs::path root;
};

TEST_F(Files, OpenFindsFilesWithoutRegardToCaseAndCreatesThemAsNamed) {
    FILE* f = standin::kernel32::fopen("E:\\cube.3d", "rb");
    ASSERT_TRUE(f);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, f), 5u);
    EXPECT_STREQ(text, "scene");
    EXPECT_EQ(std::fseek(f, 1, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(f), 'c');
    EXPECT_EQ(std::fclose(f), 0);
    f = standin::kernel32::fopen("E:/Cube.kd", "wb");
    ASSERT_TRUE(f);
    EXPECT_EQ(std::fwrite("kd", 1, 2, f), 2u);
    EXPECT_EQ(std::fclose(f), 0);
    EXPECT_EQ(fs::file_size(root / "Cube.kd"), 2u);
    EXPECT_EQ(standin::kernel32::fopen("E:\\missing\\x.txt", "rb"), nullptr);
}

TEST_F(Files, ReadOnlyFilesAndDenyWriteHandlesRefuseWriting) {
    machine->profile().set("files.readonly", "E:\\CUBE.3d");
    EXPECT_EQ(standin::kernel32::fopen("E:\\Cube.3D", "r+b"), nullptr);
    EXPECT_EQ(errno, EACCES);
    FILE* reading = standin::kernel32::fopen("E:\\Cube.3D", "rb");
    EXPECT_TRUE(reading) << "reading stays allowed";
    std::fclose(reading);
    machine->profile().set("files.readonly", "");

    const std::string host = (root / "Cube.3D").string();
    const int library =
        standin::kernel32::claimFile(host, standin::kernel32::kReadAccess | standin::kernel32::kWriteAccess, standin::kernel32::kShareRead);
    ASSERT_NE(library, 0);
    EXPECT_EQ(standin::kernel32::fopen("E:\\cube.3d", "ab"), nullptr) << "others may only read";
    FILE* reader = standin::kernel32::fopen("E:\\cube.3d", "rb");
    EXPECT_TRUE(reader) << "reading is shared";
    std::fclose(reader);
    standin::kernel32::releaseFile(library);
    FILE* writer = standin::kernel32::fopen("E:\\cube.3d", "ab");
    ASSERT_TRUE(writer);
    EXPECT_EQ(standin::kernel32::claimFile(host, standin::kernel32::kReadAccess, standin::kernel32::kShareRead), 0)
        << "a new handle cannot deny the writing an open one does";
    std::fclose(writer);
}

TEST_F(Files, InjectedOpenAndWriteFailures) {
    machine->faults().failNext("fopen", 5, 1, "Cube.3D");
    EXPECT_EQ(standin::kernel32::fopen("E:\\Cube.3D", "rb"), nullptr);
    FILE* f = standin::kernel32::fopen("E:\\Cube.3D", "rb");
    ASSERT_TRUE(f);
    std::fclose(f);
    machine->faults().failNext("fwrite", 28, 1, "out.kd");
    f = standin::kernel32::fopen("E:\\out.kd", "wb");
    ASSERT_TRUE(f);
    EXPECT_EQ(std::fwrite("abcd", 1, 4, f), 4u) << "buffered";
    EXPECT_NE(std::fclose(f), 0) << "the disk is full when the buffer goes out";
    EXPECT_EQ(machine->log().recordsOf("fault").back().text.substr(0, 6), "fwrite");
}

TEST_F(Files, RenameRefusesAnExistingTargetAndRemoveRefusesOpenFiles) {
    std::ofstream(root / "new.tmp") << "new scene";
    errno = 0;
    EXPECT_EQ(standin::kernel32::rename("E:\\new.tmp", "E:\\cube.3d"), -1);
    EXPECT_EQ(errno, EEXIST);

    FILE* reader = standin::kernel32::fopen("E:\\Cube.3D", "rb");
    ASSERT_TRUE(reader);
    EXPECT_EQ(standin::kernel32::remove("E:\\cube.3d"), -1) << "open";
    EXPECT_EQ(errno, EACCES);
    std::fclose(reader);

    EXPECT_EQ(standin::kernel32::remove("E:\\cube.3d"), 0);
    EXPECT_EQ(standin::kernel32::rename("E:\\NEW.tmp", "E:\\Cube.3D"), 0);
    std::ifstream in(root / "Cube.3D");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "new scene");
    EXPECT_FALSE(fs::exists(root / "new.tmp"));
    EXPECT_EQ(standin::kernel32::remove("E:\\missing.3d"), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Files, ReadOnlyFilesAndInjectedFaultsRefuseRemoveAndRename) {
    machine->profile().set("files.readonly", "E:\\Cube.3D");
    EXPECT_EQ(standin::kernel32::remove("E:\\Cube.3D"), -1);
    EXPECT_EQ(standin::kernel32::rename("E:\\Cube.3D", "E:\\other.3d"), -1);
    machine->profile().set("files.readonly", "");
    machine->faults().failNext("rename", 5, 1, "Cube.3D");
    EXPECT_EQ(standin::kernel32::rename("E:\\Cube.3D", "E:\\other.3d"), -1);
    machine->faults().failNext("remove", 5, 1, "Cube.3D");
    EXPECT_EQ(standin::kernel32::remove("E:\\Cube.3D"), -1);
    EXPECT_TRUE(fs::exists(root / "Cube.3D"));
    EXPECT_EQ(standin::kernel32::rename("E:\\Cube.3D", "E:\\other.3d"), 0);
    EXPECT_TRUE(fs::exists(root / "other.3d"));
}
