#pragma once
// The registry of the platform's built-in modules. Each layer registers the module it provides
// (with the functions it exports); LoadLibraryA and GetProcAddress find nothing else.
#include <windef.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace standin::kernel32 {

struct ModuleExport {
    const char* name;
    void* address;
};

// Adds a built-in module (or replaces its exports): the start-up of the library that implements
// it does this.
void registerModule(std::string_view name, std::vector<ModuleExport> exports);

// A program's link-time imports, loaded before its WinMain runs, as the loader would (a module
// declared twice is loaded once). The build declares them for the program it makes.
void declareImports(std::initializer_list<std::string_view> modules);
// Loads the declared imports (the program entry does this once).
void loadDeclaredImports();

// Work a library does when the program starts, before its WinMain, as a library's own
// initialisation would, where it needs the machine: added by the library's start-up.
void addProgramStartup(void (*start)());
// Runs the added start-up work (the program entry does this once, before WinMain).
void runProgramStartups();

// How often a module is loaded now (0: not loaded).
int loadCount(std::string_view name);
// Injected faults: the module is gone (LoadLibraryA fails), an export is missing, or a loaded
// module is no longer found by GetModuleHandleA. A machine reset undoes them.
void removeModule(std::string_view name);
void hideExport(std::string_view module, std::string_view exportName);
void unloadModule(std::string_view name);

} // namespace standin::kernel32
