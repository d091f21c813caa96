// Windows paths on the host, drives, the environment, memory status.
#include <machine/Machine.h>
#include <testing/MachineBoot.h>
#include <kernel32/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

// Mounts a folder of its own as E: with names that differ only in case, so it needs a host file
// system that tells case apart. Tests may move the process's current directory, which SetUp saves
// and TearDown restores.
class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        machine = &standin::machine::Machine::resetForTest();
        // ctest runs each test in a process of its own, side by side: one folder each.
        root = fs::path(testing::TempDir()) / ("standin-paths-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Media" / "Sub");
        std::ofstream(root / "Media" / "Wall.BMP") << "x";
        // Begins like the wanted name but is longer; a match has to cover the whole name.
        std::ofstream(root / "Media" / "wall.bmp.txt") << "x";
        std::ofstream(root / "Media" / "fenwater.JPG") << "x";
        std::ofstream(root / "Media" / "FENWATER.jpg") << "x";
        // D: has a type but no root, and E: lies inside C:, so a path under it is held by two
        // drives.
        machine->profile().set("drives", "C:fixed:/;D:cdrom:;E:fixed:" + root.string());
        saved = fs::current_path();
    }
    void TearDown() override {
        // Leaves the test folder before it is deleted, so the process is not left in a directory
        // that no longer exists.
        fs::current_path(saved);
        fs::remove_all(root);
    }
    standin::machine::Machine* machine = nullptr;
    fs::path root;
    fs::path saved;
};

TEST_F(Paths, WindowsPathsMapToTheHostWithCaseInsensitiveFallback) {
    const std::string r = root.string();
    struct Case {
        const char* windows;
        std::string host;
    };
    const Case cases[] = {
        {"E:\\media\\WALL.bmp", r + "/Media/Wall.BMP"},
        {"E:/Media/Sub/../wall.bmp", r + "/Media/Wall.BMP"},
        {"E:\\..\\..\\Media", r + "/Media"},                    // never above the drive's root
        {"E:\\Media\\FenWater.jpg", r + "/Media/FENWATER.jpg"}, // lowest in byte order
        {"E:\\Media\\fenwater.JPG", r + "/Media/fenwater.JPG"}, // exact first
        {"E:\\Media\\New File.log", r + "/Media/New File.log"}, // created files keep their case
        {"E:\\", r},
    };
    for (const Case& c : cases) EXPECT_EQ(standin::kernel32::hostPath(c.windows), c.host) << c.windows;
    // A known drive without a root and an unknown letter give the same result.
    EXPECT_EQ(standin::kernel32::hostPath("D:\\setup.exe"), std::nullopt) << "no medium";
    EXPECT_EQ(standin::kernel32::hostPath("Q:\\x"), std::nullopt) << "no such drive";
    EXPECT_EQ(standin::kernel32::windowsPath(r + "/Media/Wall.BMP"), "E:\\Media\\Wall.BMP")
        << "the longest root that holds it";
    EXPECT_EQ(standin::kernel32::windowsPath("/usr/share"), "C:\\usr\\share");
}

TEST_F(Paths, RelativePathsAndTheCurrentDirectory) {
    // Given in capitals but read back below as "E:\Media", since the change goes to the folder
    // found on disk and the name is derived from there.
    ASSERT_TRUE(SetCurrentDirectoryA("E:\\MEDIA"));
    char cwd[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    EXPECT_STREQ(cwd, "E:\\Media");
    EXPECT_EQ(standin::kernel32::hostPath("wall.bmp"), root.string() + "/Media/Wall.BMP");
    // The current directory is already E:\Media, so a relative reading would give Media/Media.
    EXPECT_EQ(standin::kernel32::hostPath("\\Media"), root.string() + "/Media") << "rooted on this drive";
    // Eight characters and the terminator make 9; a call that fits returns 8.
    EXPECT_EQ(GetCurrentDirectoryA(3, cwd), DWORD(strlen("E:\\Media") + 1)) << "size needed";
    EXPECT_FALSE(SetCurrentDirectoryA("E:\\no such folder"));
}

TEST_F(Paths, DrivesComeFromTheProfile) {
    struct Case {
        const char* root;
        UINT type;
    };
    // Only a bare drive counts as a root, so C:\Windows has none although C: exists.
    const Case cases[] = {{"C:\\", DRIVE_FIXED},
                          {"c:", DRIVE_FIXED},
                          {"D:", DRIVE_CDROM},
                          {"D:\\", DRIVE_CDROM},
                          {"A:", DRIVE_NO_ROOT_DIR},
                          {"Z:\\", DRIVE_NO_ROOT_DIR},
                          {"C:\\Windows", DRIVE_NO_ROOT_DIR}};
    for (const Case& c : cases) EXPECT_EQ(GetDriveTypeA(c.root), c.type) << c.root;
}

TEST(Environment, TheProfileOverlaysTheHostEnvironment) {
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    setenv("STANDIN_TEST_HOST_VAR", "from host", 1);
    // Set on the host to show that the profile's entry hides it.
    setenv("D3DPATH", "C:\\host", 1);
    m.profile().set("env.STANDIN_TEST_PROFILE_VAR", "C:\\media");
    char buffer[64];
    EXPECT_EQ(GetEnvironmentVariableA("STANDIN_TEST_HOST_VAR", buffer, sizeof buffer), 9u);
    EXPECT_STREQ(buffer, "from host");
    // The value has 8 characters, so 9 includes the terminator; the 9 for "from host" above is the
    // length without it.
    EXPECT_EQ(GetEnvironmentVariableA("STANDIN_TEST_PROFILE_VAR", buffer, 4), 9u)
        << "too small: the size needed";
    EXPECT_EQ(GetEnvironmentVariableA("D3DPATH", buffer, sizeof buffer), 0u)
        << "unset by the default profile";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ENVVAR_NOT_FOUND));
    // Until this call the profile only shows through GetEnvironmentVariableA; afterwards getenv
    // sees it as well.
    standin::kernel32::applyProcessProfile();
    EXPECT_EQ(std::getenv("D3DPATH"), nullptr);
    EXPECT_STREQ(std::getenv("STANDIN_TEST_PROFILE_VAR"), "C:\\media");
}

TEST(Locale, TheDecimalSeparatorComesFromTheProfile) {
    bootMachine({{"locale.decimal_separator", ","}});
    char buffer[4] = {};
    // A size of 0 asks for the length needed: the comma and its terminator.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0), 2);
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, ",");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 1), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The user's default locale is accepted above; this other identifier is refused whatever the
    // buffer size.
    EXPECT_EQ(GetLocaleInfoA(0x0409, LOCALE_SDECIMAL, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(MemoryStatus, PhysicalMemoryComesFromTheProfileAndTheOldRecordCapsIt) {
    standin::machine::Machine& m = bootMachine({{"memory.physical", "66584576"}});
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwTotalPhys, 66584576u);
    EXPECT_EQ(status.dwTotalPhys / 1024, 65024u);
    // 16 GiB does not fit the 32-bit field. Cutting off the upper bits would report 0, so the
    // value must stop at the largest one instead.
    m.profile().set("memory.physical", "17179869184"); // 16 GiB
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwTotalPhys, 0xFFFFFFFFu);
    MEMORYSTATUSEX wide{};
    // The braces left dwLength at 0, which the call has to reject.
    EXPECT_FALSE(GlobalMemoryStatusEx(&wide)) << "the length must be set";
    wide.dwLength = sizeof wide;
    ASSERT_TRUE(GlobalMemoryStatusEx(&wide));
    EXPECT_EQ(wide.ullTotalPhys, 17179869184u);
    // The real amount differs between hosts, so the test can only ask for more than 0.
    m.profile().set("memory.physical", "host");
    ASSERT_TRUE(GlobalMemoryStatusEx(&wide));
    EXPECT_GT(wide.ullTotalPhys, 0u);
}
