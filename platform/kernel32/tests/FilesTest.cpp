// Files by Windows path: mapping on open, handles, sharing, read-only files, injected failures.
#include <machine/Machine.h>
#include <kernel32/Files.h>
#include <kernel32/Paths.h>
#include <winbase.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>
#include <fstream>

namespace fs = std::filesystem;

// Gives each test a freshly reset machine and an own folder mounted as E:, holding one five-byte
// file, Cube.3D. Tests change the profile and faults through the machine pointer, so a setting
// stays in force for the rest of the test unless it is cleared.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        machine = &standin::machine::Machine::resetForTest();
        // ctest runs each test in a process of its own, side by side: one folder each.
        root = fs::path(testing::TempDir()) / ("standin-files-" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by an earlier run may carry the same name.
        fs::remove_all(root);
        fs::create_directories(root);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test opens the file.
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
    // The read above asked for 8 bytes and hit the end; the seek clears that state and lands on
    // the second letter of "scene".
    EXPECT_EQ(std::fseek(f, 1, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(f), 'c');
    EXPECT_EQ(std::fclose(f), 0);
    // A forward slash separates as well, and the new file takes its spelling from the call.
    f = standin::kernel32::fopen("E:/Cube.kd", "wb");
    ASSERT_TRUE(f);
    EXPECT_EQ(std::fwrite("kd", 1, 2, f), 2u);
    EXPECT_EQ(std::fclose(f), 0);
    // The size is checked after fclose because the two bytes may sit in the stream's buffer until
    // then.
    EXPECT_EQ(fs::file_size(root / "Cube.kd"), 2u);
    EXPECT_EQ(standin::kernel32::fopen("E:\\missing\\x.txt", "rb"), nullptr);
}

TEST_F(Files, ReadOnlyFilesAndDenyWriteHandlesRefuseWriting) {
    // The case differs from the file on disk and from the opens below, so the read-only list has
    // to match without regard to case.
    machine->profile().set("files.readonly", "E:\\CUBE.3d");
    EXPECT_EQ(standin::kernel32::fopen("E:\\Cube.3D", "r+b"), nullptr);
    EXPECT_EQ(errno, EACCES);
    FILE* reading = standin::kernel32::fopen("E:\\Cube.3D", "rb");
    EXPECT_TRUE(reading) << "reading stays allowed";
    std::fclose(reading);
    // Cleared so that the refusals below can only come from sharing.
    machine->profile().set("files.readonly", "");

    // The handle itself may write but shares reading alone, so another reader gets in and the
    // append below does not.
    const HANDLE library = CreateFileA("E:\\Cube.3D", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(library, INVALID_HANDLE_VALUE);
    EXPECT_EQ(standin::kernel32::fopen("E:\\cube.3d", "ab"), nullptr) << "others may only read";
    FILE* reader = standin::kernel32::fopen("E:\\cube.3d", "rb");
    EXPECT_TRUE(reader) << "reading is shared";
    std::fclose(reader);
    CloseHandle(library);
    FILE* writer = standin::kernel32::fopen("E:\\cube.3d", "ab");
    ASSERT_TRUE(writer);
    // Sharing is checked in both directions: this handle only asks to read, but it would forbid
    // the writing that the append stream already has open.
    EXPECT_EQ(CreateFileA("E:\\cube.3d", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          0, nullptr),
              INVALID_HANDLE_VALUE)
        << "a new handle cannot deny the writing an open one does";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    std::fclose(writer);
}

TEST_F(Files, HandlesReadWriteSeekAndSizeTheFile) {
    const HANDLE f = CreateFileA("E:\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS also succeeds on an existing file but then leaves ERROR_ALREADY_EXISTS, so
    // this shows the file is new.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(f, "abcdef", 6, &n, nullptr));
    EXPECT_EQ(n, 6u);
    // Starts at a value other than 0 to show that the call overwrites it.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(f, &high), 6u);
    EXPECT_EQ(high, 0u);
    // Two back from the end of six bytes is offset 4, which leaves "ef" for the next read.
    EXPECT_EQ(SetFilePointer(f, -2, nullptr, FILE_END), 4u);
    char text[8] = {};
    EXPECT_TRUE(ReadFile(f, text, sizeof text, &n, nullptr));
    EXPECT_EQ(std::string(text, n), "ef");
    EXPECT_TRUE(ReadFile(f, text, sizeof text, &n, nullptr));
    EXPECT_EQ(n, 0u) << "at the end a read succeeds with nothing";
    EXPECT_EQ(SetFilePointer(f, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    // far carries the upper 32 bits in and out: 1 * 4 GiB + 3 comes back as 3 in the result and 1
    // here.
    LONG far = 1;
    EXPECT_EQ(SetFilePointer(f, 3, &far, FILE_BEGIN), 3u) << "4 GiB + 3";
    EXPECT_EQ(far, 1);
    // Brings the pointer back before SetEndOfFile, which cuts the file where the pointer stands;
    // left at 4 GiB + 3 it would grow the file instead.
    EXPECT_EQ(SetFilePointer(f, 3, nullptr, FILE_BEGIN), 3u);
    EXPECT_TRUE(SetEndOfFile(f));
    EXPECT_EQ(GetFileSize(f, nullptr), 3u);
    EXPECT_TRUE(CloseHandle(f));
    EXPECT_FALSE(CloseHandle(f));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReadFile(f, text, 1, &n, nullptr));

    const HANDLE reader =
        CreateFileA("E:\\DATA.BIN", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // OPEN_ALWAYS succeeds here and still sets an error code, to tell an opened file from a
    // created one.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(WriteFile(reader, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << "not opened for writing";
    EXPECT_FALSE(DeleteFileA("E:\\data.bin")) << "open without sharing deletion";
    // Once this handle is gone the same delete succeeds, so the refusal above came from the open
    // handle alone.
    CloseHandle(reader);
    EXPECT_EQ(GetFileAttributesA("E:\\data.bin"), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA("E:\\data.bin"));
    EXPECT_EQ(GetFileAttributesA("E:\\data.bin"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Files, OpensFailWithThePlatformsErrors) {
    machine->profile().set("files.readonly", "E:\\cube.3d");
    fs::create_directories(root / "folder");
    struct Case {
        const char* name;
        DWORD access;
        DWORD disposition;
        DWORD error;
    };
    for (const Case c : {
             // A missing last name gives ERROR_FILE_NOT_FOUND, a missing folder or drive
             // ERROR_PATH_NOT_FOUND. CREATE_ALWAYS on the read-only file fails even with read
             // access, since it would empty the file.
             Case{"E:\\missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
             Case{"E:\\no\\missing.txt", GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
             Case{"Q:\\x.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
             Case{"E:\\Cube.3D", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
             Case{"E:\\Cube.3D", GENERIC_READ, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
             Case{"E:\\Cube.3D", GENERIC_READ, CREATE_NEW, ERROR_FILE_EXISTS},
             Case{"E:\\folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
         }) {
        EXPECT_EQ(CreateFileA(c.name, c.access, 0, nullptr, c.disposition, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(GetFileAttributesA("E:\\cube.3d"), DWORD(FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(DeleteFileA("E:\\cube.3d"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // The refused CREATE_ALWAYS and delete must both have left the file in place.
    EXPECT_TRUE(fs::exists(root / "Cube.3D"));
}

TEST_F(Files, InjectedOpenAndWriteFailures) {
    // The fault applies to one call on a matching name, so the second open of the same file
    // succeeds.
    machine->faults().failNext("fopen", 5, 1, "Cube.3D");
    EXPECT_EQ(standin::kernel32::fopen("E:\\Cube.3D", "rb"), nullptr);
    FILE* f = standin::kernel32::fopen("E:\\Cube.3D", "rb");
    ASSERT_TRUE(f);
    std::fclose(f);
    // Set before the file is opened, yet it neither stops the open nor the fwrite: it strikes when
    // fclose sends the four buffered bytes out, so only the result of fclose reveals the loss.
    machine->faults().failNext("fwrite", 28, 1, "out.kd");
    f = standin::kernel32::fopen("E:\\out.kd", "wb");
    ASSERT_TRUE(f);
    EXPECT_EQ(std::fwrite("abcd", 1, 4, f), 4u) << "buffered";
    EXPECT_NE(std::fclose(f), 0) << "the disk is full when the buffer goes out";
    EXPECT_EQ(machine->log().recordsOf("fault").back().text.substr(0, 6), "fwrite");

    machine->faults().failNext("CreateFileA", ERROR_ACCESS_DENIED, 1, "Cube.3D");
    EXPECT_EQ(CreateFileA("E:\\Cube.3D", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    machine->faults().failNext("WriteFile", ERROR_DISK_FULL, 1, "out.kd");
    const HANDLE out = CreateFileA("E:\\out.kd", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE) << "the fault waits for the write";
    // Starts at 1 so that the 0 below proves the failed call stored its count.
    DWORD written = 1;
    EXPECT_FALSE(WriteFile(out, "abcd", 4, &written, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(WriteFile(out, "abcd", 4, &written, nullptr));
    CloseHandle(out);
    // Four bytes, not eight: the failed write left nothing behind and did not move the pointer.
    EXPECT_EQ(fs::file_size(root / "out.kd"), 4u);
}

TEST_F(Files, RenameRefusesAnExistingTargetAndRemoveRefusesOpenFiles) {
    std::ofstream(root / "new.tmp") << "new scene";
    // Successful calls need not reset errno, so clearing it ties EEXIST to the rename.
    errno = 0;
    // The POSIX rename would replace the target silently; this one has to refuse.
    EXPECT_EQ(standin::kernel32::rename("E:\\new.tmp", "E:\\cube.3d"), -1);
    EXPECT_EQ(errno, EEXIST);

    FILE* reader = standin::kernel32::fopen("E:\\Cube.3D", "rb");
    ASSERT_TRUE(reader);
    EXPECT_EQ(standin::kernel32::remove("E:\\cube.3d"), -1) << "open";
    EXPECT_EQ(errno, EACCES);
    std::fclose(reader);

    EXPECT_EQ(standin::kernel32::remove("E:\\cube.3d"), 0);
    // Works only now that the target has been removed; the source is found as new.tmp despite the
    // other case.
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
    // Cleared so that the next two refusals come from the injected faults.
    machine->profile().set("files.readonly", "");
    machine->faults().failNext("rename", 5, 1, "Cube.3D");
    EXPECT_EQ(standin::kernel32::rename("E:\\Cube.3D", "E:\\other.3d"), -1);
    machine->faults().failNext("remove", 5, 1, "Cube.3D");
    EXPECT_EQ(standin::kernel32::remove("E:\\Cube.3D"), -1);
    EXPECT_TRUE(fs::exists(root / "Cube.3D"));
    // The same rename that failed twice now succeeds, as the read-only entry is gone and the fault
    // is used up.
    EXPECT_EQ(standin::kernel32::rename("E:\\Cube.3D", "E:\\other.3d"), 0);
    EXPECT_TRUE(fs::exists(root / "other.3d"));
}

TEST_F(Files, MoveReplacesOnlyWhenAskedAndNeverAnOpenOrReadOnlyFileOrOnAFault) {
    std::ofstream(root / "new.tmp") << "new";
    EXPECT_FALSE(MoveFileExA("E:\\new.tmp", "E:\\cube.3d", 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));

    // The handle does not share deletion, so its file cannot be replaced even when replacing is
    // asked for.
    const HANDLE open =
        CreateFileA("E:\\cube.3d", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileExA("E:\\new.tmp", "E:\\cube.3d", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(open);

    machine->profile().set("files.readonly", "E:\\Cube.3D");
    EXPECT_FALSE(MoveFileExA("E:\\new.tmp", "E:\\cube.3d", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Without this the failures below could be put down to the read-only target.
    machine->profile().set("files.readonly", "");

    // A missing target folder and a missing source are told apart by their error codes.
    EXPECT_FALSE(MoveFileExA("E:\\new.tmp", "E:\\no\\cube.3d", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(MoveFileExA("E:\\missing.tmp", "E:\\cube.3d", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // Matched by the source's name and good for one call, so repeating the move right after
    // succeeds; new.tmp must have survived every refusal before it.
    machine->faults().failNext("MoveFileExA", 5, 1, "new.tmp");
    EXPECT_FALSE(MoveFileExA("E:\\new.tmp", "E:\\cube.3d", MOVEFILE_REPLACE_EXISTING));

    ASSERT_TRUE(MoveFileExA("E:\\new.tmp", "E:\\cube.3d", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(fs::exists(root / "new.tmp"));
    std::ifstream replaced(root / "Cube.3D");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(replaced), {}), "new")
        << "the existing name, found without regard to case, keeps its spelling";
}
