/*
 * Runs the registry calls against a simulated machine whose keys come from profile entries:
 * "registry.", the key path, then the value name. Each test starts from a reset or freshly booted
 * machine, so open handles and log records do not carry over between tests. The tests open a key,
 * query or close it, and compare the return codes, reported sizes and handles.
 */
#include <machine/Machine.h>
#include <testing/MachineBoot.h>
#include <windows.h>

#include <gtest/gtest.h>

using standin::machine::Machine;

namespace {

const char* const kKey = "Software\\DirectX";
const char* const kValue = "DX6SDK Samples Path";

} // namespace

TEST(Registry, ByDefaultTheKeyDoesNotExist) {
    Machine::resetForTest();
    // Starting from a non-null handle shows that a failed open clears it.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
}

TEST(Registry, ValuesComeFromTheProfileWithoutRegardToCase) {
    Machine& m = bootMachine(
        {{"registry.HKLM\\SOFTWARE\\directx\\dx6sdk samples path", "C:\\sdk\\samples"}});
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    // The profile names no value directly under Software; it opens because it is a parent of a key
    // that has one.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExA(key, kValue, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 15u) << "the terminating NUL counts";
    EXPECT_EQ(type, DWORD(REG_SZ));

    // Eight bytes cannot hold the 15 needed, so the query fails but still reports the full size.
    char small[8];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key, kValue, nullptr, &type, reinterpret_cast<LPBYTE>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 15u);

    char buffer[64] = {};
    size = sizeof buffer;
    EXPECT_EQ(
        RegQueryValueExA(key, kValue, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size),
        ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "C:\\sdk\\samples");
    EXPECT_EQ(RegQueryValueExA(key, "Other", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, kValue, nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
    // Ten registry calls come before this and seven records are expected, so the log is not one
    // record per call.
    EXPECT_EQ(m.log().recordsOf("registry").size(), 7u);
}

TEST(Registry, WritesAndInjectedFailuresAreRefused) {
    // The root key is spelled out here, while the other tests write HKLM; both forms name the same
    // key.
    Machine& m = bootMachine({{"registry.HKEY_LOCAL_MACHINE\\Software\\DirectX\\x", "1"}});
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_WRITE, &key), ERROR_ACCESS_DENIED);
    // The fault is used up by one call: the next open fails with it, and the same open after that
    // succeeds.
    m.faults().failNext("RegOpenKeyExA", ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}

TEST(Registry, OpenKeysAreForgottenWithTheMachine) {
    const auto openTwice = [] {
        bootMachine({{"registry.HKLM\\Software\\DirectX\\x", "1"}});
        HKEY first = nullptr, second = nullptr;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &first), ERROR_SUCCESS);
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &second), ERROR_SUCCESS);
        EXPECT_NE(first, second);
        return first;
    };
    const HKEY before = openTwice();
    EXPECT_EQ(openTwice(), before) << "a fresh machine hands out the same handles";
    // The handle was valid on the machine just dropped, so closing it now must fail.
    Machine::resetForTest();
    EXPECT_EQ(RegCloseKey(before), ERROR_INVALID_HANDLE);
}
