#pragma once
// The display drivers of the machine, from the profile's ddraw.drivers: entries separated by
// ';', each "name|description|caps2[|WxHxB]". The first is the primary display driver (NULL
// GUID, the display's own mode); the others are secondary drivers with GUIDs of their own and,
// when given, a mode of their own.
#include <ddraw.h>
#include <machine/Display.h>
#include <machine/Profile.h>

#include <optional>
#include <string>
#include <vector>

namespace standin::ddraw {

struct Driver {
    bool primary = false;
    GUID guid{};
    std::string name;
    std::string description;
    DWORD caps2 = 0;
    std::optional<machine::DisplayMode> mode; // secondaries: what GetDisplayMode reports
};

// Throws std::runtime_error for an entry that is not of that form.
std::vector<Driver> drivers(const machine::Profile& profile);

} // namespace standin::ddraw
