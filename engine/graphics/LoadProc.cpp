#include "LoadProc.h"

#include <vcl/Conversions.h>
#include <vcl/Exceptions.h>

#include <user32/MachineLocal.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Lower-case library names with their module handles, first loaded first. A new machine has
// none of the old one's modules loaded, so the list belongs to the machine.
std::vector<std::pair<std::string, HMODULE>>& loadedLibraries() {
    static standin::user32::MachineLocal<std::vector<std::pair<std::string, HMODULE>>> libraries;
    return libraries.get();
}

[[noreturn]] void cannotLoad(const std::string& DllName) {
    throw standin::vcl::Exception("Cannot load %s.", {DllName});
}

} // namespace

void* LoadProc(const std::string& DllName, const std::string& ProcName) {
    auto& libraries = loadedLibraries();
    std::string key = standin::vcl::AnsiLowerCase(DllName);
    HMODULE module = nullptr;
    for (const auto& [name, handle] : libraries)
        if (name == key) module = handle;
    if (!module) {
        module = LoadLibraryA(DllName.c_str());
        if (!module) cannotLoad(DllName);
        libraries.emplace_back(key, module);
    }
    void* address = reinterpret_cast<void*>(GetProcAddress(module, ProcName.c_str()));
    if (!address) cannotLoad(DllName);
    return address;
}

void FreeLoadedLibraries() {
    auto& libraries = loadedLibraries();
    for (const auto& library : libraries) FreeLibrary(library.second);
    libraries.clear();
}
