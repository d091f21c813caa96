// The module registry behind LoadLibraryA and GetProcAddress. Modules are the platform's own,
// registered by the start-ups of the layers that implement them; a name is never looked for on
// disk, so a file named like a module beside the program or in the current directory is never
// loaded.

#include "Registrations.h"

#include <machine/Machine.h>
#include <machine/PerMachine.h>
#include <kernel32/Modules.h>
#include <kernel32/Paths.h>
#include <winbase.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values other than EOF, which plain char
    // can hold for bytes above 127.
    for (char& c : out) c = char(std::tolower((unsigned char)c));
    return out;
}

// "DDraw" and "ddraw.dll" name the same module.
std::string canonicalName(std::string_view name) {
    // Any folder is dropped, so "C:\GAME\DDraw" becomes "ddraw.dll". A name that already has a dot
    // keeps its ending.
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos) name = name.substr(slash + 1);
    std::string out = lower(name);
    if (out.find('.') == std::string::npos) out += ".dll";
    return out;
}

// A module's address serves as its HMODULE and as its key in g_runs, so a Module must not move
// once it is registered.
struct Module {
    std::string name; // canonical
    std::vector<standin::kernel32::ModuleExport> exports;
};

// What a machine's run did to a module: a fresh machine starts with every module unloaded and
// none of the injected faults.
struct ModuleRun {
    // Successful loads less frees. At 0 the module's handle is refused by FreeLibrary and
    // GetProcAddress.
    int loads = 0;
    // Makes later loads fail as if the module did not exist; a handle already held goes on
    // working.
    bool removed = false;
    // Hides the module from GetModuleHandleA while its load count stays; the next successful load
    // clears it.
    bool unloaded = false;
    // Export names that GetProcAddress denies, compared with exact case.
    std::vector<std::string> hidden;
};

standin::machine::PerMachine<std::map<const Module*, ModuleRun>> g_runs;

ModuleRun& run(const Module& m) {
    // The first access creates the record with its defaults, so no set-up per machine is needed.
    // References into a std::map stay valid when other modules are added, so callers may hold on
    // to the result.
    return g_runs.get()[&m];
}

// The registry lives as long as the process: modules are never freed, so no program object
// outlives its module's record.
struct Registry {
    // Held by pointer, so that growth of the vector leaves the modules where they are.
    std::vector<std::unique_ptr<Module>> modules;
    std::vector<std::string> imports;
    std::vector<void (*)()> startups;
    // Not in the list above, so byHandle does not find it: GetProcAddress and FreeLibrary refuse
    // the program's own handle.
    Module program; // the program's own module (its instance handle)

    Module* find(std::string_view name) {
        const std::string key = canonicalName(name);
        for (auto& m : modules)
            if (m->name == key) return m.get();
        return nullptr;
    }
    // Compares addresses and does not dereference the handle, so a made-up value yields null and
    // no crash.
    Module* byHandle(HMODULE h) {
        for (auto& m : modules)
            if (reinterpret_cast<HMODULE>(m.get()) == h) return m.get();
        return nullptr;
    }
};

Registry& registry() {
    // Built on first use, which lets static initialisers register modules in any order, and not
    // destroyed at exit, so late destructors can still use it.
    static auto* r = new Registry;
    return *r;
}

// Call it after the count has changed: a first load is recorded as "load ddraw.dll 1".
void logLibrary(const char* what, const Module& m) {
    standin::machine::Machine::current().record("library", std::string(what) + " " + m.name + " " +
                                                               std::to_string(run(m).loads));
}

// Reads words[1], so the step must have checked the word count first. An unknown module stops the
// script with an error, whereas removeModule, hideExport and unloadModule ignore one.
Module& scriptModule(const standin::machine::ScriptLine& line) {
    Module* m = registry().find(line.words[1]);
    if (!m) throw standin::machine::ScriptError("there is no built-in module " + line.words[1]);
    return *m;
}

constexpr standin::machine::Step g_removeLibrary("remove-library",
                                                 [](standin::machine::Machine&,
                                                    const standin::machine::ScriptLine& line,
                                                    standin::machine::StepState&) {
                                                     // The count includes the step's own name.
                                                     line.expectWords(2, "remove-library <module>");
                                                     run(scriptModule(line)).removed = true;
                                                     return standin::machine::StepResult::Done;
                                                 });
constexpr standin::machine::Step
    g_hideExport("hide-export",
                 [](standin::machine::Machine&, const standin::machine::ScriptLine& line,
                    standin::machine::StepState&) {
                     line.expectWords(3, "hide-export <module> <function>");
                     // The function name is kept as written, since exports are matched with exact
                     // case.
                     run(scriptModule(line)).hidden.push_back(line.words[2]);
                     return standin::machine::StepResult::Done;
                 });
constexpr standin::machine::Step g_unloadModule("unload-module",
                                                [](standin::machine::Machine&,
                                                   const standin::machine::ScriptLine& line,
                                                   standin::machine::StepState&) {
                                                    line.expectWords(2, "unload-module <module>");
                                                    run(scriptModule(line)).unloaded = true;
                                                    return standin::machine::StepResult::Done;
                                                });

} // namespace

namespace standin::kernel32 {

void registerModuleSteps() {
    // The constants above only describe the steps; a script can use them after this call.
    machine::registerSteps({g_removeLibrary, g_hideExport, g_unloadModule});
}

void registerModule(std::string_view name, std::vector<ModuleExport> exports) {
    Registry& r = registry();
    // Registering a name again replaces the exports in place, so handles already given out and the
    // load count stay valid.
    if (Module* m = r.find(name)) {
        m->exports = std::move(exports);
        return;
    }
    auto m = std::make_unique<Module>();
    m->name = canonicalName(name);
    m->exports = std::move(exports);
    r.modules.push_back(std::move(m));
}

void declareImports(std::initializer_list<std::string_view> modules) {
    // Names may be declared before their modules are registered, because nothing is looked up
    // until loadDeclaredImports. Two spellings of one module are stored once.
    std::vector<std::string>& imports = registry().imports;
    for (std::string_view name : modules)
        if (std::find(imports.begin(), imports.end(), canonicalName(name)) == imports.end())
            imports.push_back(canonicalName(name));
}

void loadDeclaredImports() {
    // Must run after the modules are registered. Going through LoadLibraryA gives each import a
    // load count, so GetModuleHandleA finds it, and lets injected faults and removed modules apply
    // to imports too.
    for (const std::string& name : registry().imports)
        if (!LoadLibraryA(name.c_str()))
            machine::Machine::current().automation().terminate(
                2, "the program needs " + name + ", which this platform lacks");
}

void addProgramStartup(void (*start)()) {
    registry().startups.push_back(start);
}

void runProgramStartups() {
    // Runs in the order of addition. A start function must not add another one, as the vector
    // could be reallocated under this loop.
    for (void (*start)() : registry().startups) start();
}

int loadCount(std::string_view name) {
    const Module* m = registry().find(name);
    return m ? run(*m).loads : 0;
}

void removeModule(std::string_view name) {
    if (Module* m = registry().find(name)) run(*m).removed = true;
}

void hideExport(std::string_view module, std::string_view exportName) {
    if (Module* m = registry().find(module)) run(*m).hidden.emplace_back(exportName);
}

void unloadModule(std::string_view name) {
    if (Module* m = registry().find(name)) run(*m).unloaded = true;
}

} // namespace standin::kernel32

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
    standin::machine::Machine& machine = standin::machine::Machine::current();
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Asked before the lookup, so a fault can hit a name that is not registered, too.
    if (auto code = machine.takeFault("LoadLibrary", lpLibFileName)) {
        SetLastError(DWORD(*code));
        return nullptr;
    }
    Module* m = registry().find(lpLibFileName);
    // A removed module and an unknown one look alike to the program, in the record as well as in
    // the error.
    if (!m || run(*m).removed) {
        machine.record("library", std::string("missing ") + canonicalName(lpLibFileName));
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ModuleRun& state = run(*m);
    // Each load has to be matched by its own FreeLibrary; repeated loads return the same handle.
    ++state.loads;
    state.unloaded = false;
    logLibrary("load", *m);
    return reinterpret_cast<HMODULE>(m);
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    Module* m = registry().byHandle(hLibModule);
    // Refusing a free at 0 keeps the count from going negative. When the count reaches 0 the
    // record remains, so hidden exports are still hidden after a reload.
    if (!m || run(*m).loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --run(*m).loads;
    logLibrary("free", *m);
    return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    Module* m = registry().byHandle(hModule);
    if (!m || run(*m).loads == 0 || !lpProcName) {
        // An unknown handle is told apart from a known module that is not loaded or a null
        // function name.
        SetLastError(m ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const std::vector<std::string>& hiddenExports = run(*m).hidden;
    const bool hidden =
        std::find(hiddenExports.begin(), hiddenExports.end(), lpProcName) != hiddenExports.end();
    // A hidden export fails just like one that was never there.
    for (const auto& e : m->exports)
        if (!hidden && std::strcmp(e.name, lpProcName) == 0)
            return reinterpret_cast<FARPROC>(e.address);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    // A null name means the program itself, which needs no load.
    if (!lpModuleName) return reinterpret_cast<HMODULE>(&registry().program);
    Module* m = registry().find(lpModuleName);
    // The load count is left alone, so the handle returned here needs no FreeLibrary.
    if (!m || run(*m).loads == 0 || run(*m).unloaded) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(m);
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    std::string path;
    if (!hModule || hModule == reinterpret_cast<HMODULE>(&registry().program)) {
        path = standin::kernel32::programWindowsPath();
    } else if (Module* m = registry().byHandle(hModule); m && run(*m).loads > 0) {
        // A made-up location for the program to display or parse; no such file has to exist.
        path = "C:\\WINDOWS\\SYSTEM\\" + m->name;
    } else {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One byte is kept for the final zero. A path of 12 characters in a buffer of 8 gives 7
    // characters and the zero, and the result is 8; a path that fits returns its length without
    // the zero.
    const size_t n = std::min<size_t>(path.size(), nSize - 1);
    std::memcpy(lpFilename, path.data(), n);
    lpFilename[n] = '\0';
    if (n < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    return DWORD(n);
}
