// The module registry: only built-in modules, names without regard to case, load counts,
// injected removal, hidden exports and unloading.
#include <machine/Machine.h>
#include <kernel32/Modules.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The tests drive the Win32 module calls against one built-in module whose single export is this
// function, and check handles, load counts, last errors and log records. The fixture registers the
// module once, while each test starts by resetting the machine, so the registration has to outlast
// a reset but load counts, faults and removals must not. The value 42 shows that a looked-up
// address really leads here.
int WINAPI probeExport() {
    return 42;
}

} // namespace

// Every test here finds the module "probe.dll" built in.
class Modules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standin::kernel32::registerModule("probe.dll",
                                          {{"ProbeCreate", reinterpret_cast<void*>(probeExport)}});
    }
};

TEST_F(Modules, NamesMatchWithoutCaseAndLoadsAreCounted) {
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    const HMODULE a = LoadLibraryA("Probe.DLL");
    ASSERT_TRUE(a);
    // A name without an extension finds the same module, so the handle is equal and the count goes
    // from 1 to 2.
    EXPECT_EQ(LoadLibrary("probe"), a);
    EXPECT_EQ(standin::kernel32::loadCount("PROBE.dll"), 2);
    EXPECT_EQ(GetModuleHandleA("probe.dll"), a);
    const auto create = reinterpret_cast<int(WINAPI*)()>(GetProcAddress(a, "ProbeCreate"));
    ASSERT_TRUE(create);
    EXPECT_EQ(create(), 42);
    EXPECT_EQ(GetProcAddress(a, "probecreate"), nullptr) << "export names keep their case";
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_FALSE(FreeLibrary(a)) << "not loaded any more";
    EXPECT_EQ(GetModuleHandleA("probe.dll"), nullptr);
    // Two loads and two frees make the four records; the third, failing FreeLibrary adds none. The
    // number in the text is the count after the call, and the name is the registered spelling, not
    // the "Probe.DLL" passed in.
    const auto libraries = m.log().recordsOf("library");
    ASSERT_EQ(libraries.size(), 4u);
    EXPECT_EQ(libraries[0].text, "load probe.dll 1");
    EXPECT_EQ(libraries[3].text, "free probe.dll 0");
}

TEST_F(Modules, AFileNamedLikeAModuleIsNeverLoaded) {
    standin::machine::Machine::resetForTest();
    const std::string planted = std::string(testing::TempDir()) + "/Planted.dll";
    std::FILE* f = std::fopen(planted.c_str(), "wb");
    ASSERT_TRUE(f);
    // The file has to exist on disk, or the failed loads below would prove nothing about ignoring
    // it.
    std::fputs("MZ", f);
    std::fclose(f);
    EXPECT_EQ(LoadLibraryA(planted.c_str()), nullptr);
    EXPECT_EQ(LoadLibraryA("Planted.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // A path before a built-in name still names the built-in module only.
    EXPECT_NE(LoadLibraryA((std::string(testing::TempDir()) + "/probe.dll").c_str()), nullptr);
    std::remove(planted.c_str());
}

TEST_F(Modules, InjectedFaultsRemoveModulesHideExportsAndUnloadThem) {
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    m.automation().script().loadText("hide-export probe.dll ProbeCreate\nunload-module probe\n");
    const HMODULE h = LoadLibraryA("probe.dll");
    // The load comes before this poll so that the scripted unload has a loaded module to act on.
    m.poll();
    EXPECT_EQ(GetProcAddress(h, "ProbeCreate"), nullptr);
    EXPECT_EQ(GetModuleHandleA("probe.dll"), nullptr) << "unloaded behind the program's back";
    standin::kernel32::removeModule("probe.dll");
    EXPECT_EQ(LoadLibraryA("probe.dll"), nullptr);
    m.faults().failNext("LoadLibrary", ERROR_NOT_ENOUGH_MEMORY);
    // A reset undoes every injected change; the next load fails only by the injected fault.
    standin::machine::Machine& fresh = standin::machine::Machine::resetForTest();
    fresh.faults().failNext("LoadLibrary", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(LoadLibraryA("probe.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    // The single fault was used up by the load before. Success here also shows that neither the
    // removal nor the fault queued before the reset survived it.
    EXPECT_NE(LoadLibraryA("probe.dll"), nullptr);
}

TEST_F(Modules, DeclaredImportsAreLoadedBeforeTheProgramRuns) {
    standin::machine::Machine::resetForTest();
    standin::kernel32::declareImports({"Probe.dll"});
    standin::kernel32::loadDeclaredImports();
    EXPECT_NE(GetModuleHandleA("probe.dll"), nullptr);
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr) << "the program's own module";
    char name[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
    ASSERT_GT(n, 0u);
    // The returned length leaves out the terminator, so it serves directly as the string's length.
    const std::string path(name, n);
    EXPECT_EQ(path.substr(0, 3), "C:\\");
    EXPECT_EQ(path.substr(path.size() - 4), ".exe");
    // Four bytes hold three characters and the terminator. The result is then the buffer size, 4,
    // rather than the 3 characters copied, which is how a caller detects the cut.
    char tiny[4];
    EXPECT_EQ(GetModuleFileNameA(nullptr, tiny, sizeof tiny), 4u);
    EXPECT_EQ(std::string(tiny), "C:\\") << "cut and terminated";
}
