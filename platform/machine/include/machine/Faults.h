#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

// Injected failures: the next calls of a named operation fail with a given result code.
class Faults {
public:
    // Makes the next count calls of op fail with code. With a filter, only calls whose argument
    // text contains the filter count.
    void failNext(std::string_view op, int32_t code, int count = 1, std::string_view filter = {});
    // Lets the next nth - 1 calls of op pass and makes the nth fail with code (the filter as
    // above): failNth("alloc", 3, E_OUTOFMEMORY) fails the third allocation from now.
    void failNth(std::string_view op, int nth, int32_t code, std::string_view filter = {});
    // Called by an operation before it does anything: the code to fail with, consumed, or none.
    std::optional<int32_t> take(std::string_view op, std::string_view args = {});
    bool pending(std::string_view op) const;
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::string op;
        int32_t code;
        int remaining;
        std::string filter;
        int passes = 0; // matching calls still let through before the failures
    };
    std::vector<Entry> entries_;
};

} // namespace standin::machine
