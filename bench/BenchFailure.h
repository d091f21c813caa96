#pragma once
// A benchmark whose set-up failed says what failed, under the executable's name, and ends: its
// figures would mean nothing.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void failBenchmark(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::exit(1);
}
