#pragma once
// The machine's settings from the process environment.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace standin::machine {

// The variable's value, empty when it is not set.
inline std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The variable as a count (0 when it is not set); anything else throws.
inline int64_t envNumber(const char* name) {
    const std::string v = env(name);
    if (v.empty()) return 0;
    char* end = nullptr;
    const long long n = std::strtoll(v.c_str(), &end, 10);
    if (*end != '\0' || n < 0) throw std::runtime_error(std::string(name) + " is not a number");
    return n;
}

} // namespace standin::machine
