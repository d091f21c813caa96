/*
 * Turns the profile's driver list into Driver records, or throws at the first malformed entry.
 * Each entry is split at '|' and checked as a whole before its record is made. Position decides
 * the rest: the first is primary and keeps the zero GUID, the others are numbered from 1 for
 * theirs. The result is never empty.
 */
#include "Drivers.h"

#include <cstdlib>
#include <stdexcept>

namespace standin::ddraw {
namespace {

constexpr const char* kDefaultDrivers = "display|Primary Display Driver|0x80000";

// Empty pieces are kept, so "a||1" gives "a", "" and "1" and the number of fields can be checked.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        const size_t end = text.find(separator, pos);
        parts.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) return parts;
        pos = end + 1;
    }
}

// Secondary driver n: a GUID of ours that differs from every other by its last byte.
GUID secondaryGuid(int n) {
    return {0x7E1B5C3F, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x44, 0x52, 0x56, BYTE(n)}};
}

} // namespace

std::vector<Driver> drivers(const machine::Profile& profile) {
    std::vector<Driver> out;
    for (const std::string& entry : profile.list("ddraw.drivers", ';', kDefaultDrivers)) {
        const auto fields = split(entry, '|');
        char* end = nullptr;
        // Base 0 takes hexadecimal as well as decimal: "0x10" gives 16.
        const unsigned long caps2 =
            fields.size() >= 3 ? std::strtoul(fields[2].c_str(), &end, 0) : 0;
        std::optional<machine::DisplayMode> mode;
        if (fields.size() == 4) mode = machine::parseMode(fields[3]);
        // The order matters: end is null with fewer than three fields, so the size test must come
        // before *end. An empty caps2 needs its own test because strtoul would give 0 with end at
        // the terminator.
        if (fields.size() < 3 || fields.size() > 4 || fields[0].empty() || fields[2].empty() ||
            *end != '\0' || (fields.size() == 4 && !mode))
            throw std::runtime_error("ddraw.drivers entry '" + entry +
                                     "' is not name|description|caps2[|WxHxB]");
        Driver d;
        d.primary = out.empty();
        if (!d.primary) d.guid = secondaryGuid(int(out.size()));
        d.name = fields[0];
        d.description = fields[1];
        d.caps2 = DWORD(caps2);
        d.mode = mode;
        out.push_back(std::move(d));
    }
    if (out.empty()) throw std::runtime_error("ddraw.drivers names no driver");
    return out;
}

} // namespace standin::ddraw
