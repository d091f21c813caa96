#pragma once
// Binding exported functions of libraries at run time; each library is loaded once.
#include <string>

// The address of ProcName in DllName. The library is loaded on its first use (names compare
// without case) and stays loaded, also when the export is missing. A library that cannot be
// loaded, or a missing export, raises Exception "Cannot load <DllName>.".
void* LoadProc(const std::string& DllName, const std::string& ProcName);

// Frees the loaded libraries in the order they were loaded and empties the cache. The program
// calls it at its end, once the last object made through a bound function is gone.
void FreeLoadedLibraries();
