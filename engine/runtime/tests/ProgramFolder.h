#pragma once
// One folder for the whole test process that stands for the program's folder (program.dir), so
// that names the engine reads once from the program's path stay right in every test. Emptied for
// each test.
#include <testing/TempDir.h>

#include <machine/Machine.h>

#include <filesystem>
#include <string>

inline const TempDir& programFolder() {
    static const TempDir dir;
    return dir;
}

// Points the fresh machine's program folder at programFolder() and empties it.
inline void useProgramFolder() {
    const TempDir& dir = programFolder();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::remove_all(entry.path());
    standin::machine::Machine::current().profile().set("program.dir", dir.path());
}
