#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

// Every fact of the virtual PC that a program can query, as text keyed by name.
// Built-in defaults first, then a profile file of "key = value" lines, then single overrides.
class Profile {
public:
    static Profile defaults();

    // Reads "key = value" lines; '#' starts a comment. Throws std::runtime_error naming the line.
    void loadFile(const std::string& path);
    // Applies "key=value;key=value". Throws std::runtime_error on an entry without '='.
    void applyOverrides(std::string_view list);

    void set(std::string_view key, std::string_view value);
    void erase(std::string_view key);
    bool has(std::string_view key) const;

    std::string text(std::string_view key, std::string_view fallback = {}) const;
    // Decimal or 0x-prefixed hexadecimal; throws std::runtime_error when the value is no number.
    int64_t number(std::string_view key, int64_t fallback = 0) const;
    // true/false, yes/no, on/off, 1/0.
    bool flag(std::string_view key, bool fallback = false) const;
    // The items of a list value, split at separator, without the blanks around them; empty
    // items are left out.
    std::vector<std::string> list(std::string_view key, char separator,
                                  std::string_view fallback = {}) const;
    // Keys that start with prefix, in order.
    std::vector<std::string> keysWithPrefix(std::string_view prefix) const;

    // Counts the changes, so that readers can keep values they parsed until the next one.
    uint64_t revision() const { return revision_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
    uint64_t revision_ = 0;
};

} // namespace standin::machine
