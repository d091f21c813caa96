#pragma once
// Records programs pass to the interfaces carry their own size in a field; a record of another
// size is refused, and the event log says why.
#include <cstdint>
#include <string>
#include <string_view>

namespace standin::machine {

// The size a record's size field must hold, with the names a program knows them by.
struct RecordSize {
    const char* record;   // "DDSURFACEDESC"
    const char* field;    // "dwSize"
    const char* sizeName; // what the program writes there: "DDSURFACEDESC_SIZE"
    uint32_t size;        // 108
};

// "DDSURFACEDESC.dwSize 120, expected DDSURFACEDESC_SIZE (108)"
std::string describeWrongSize(const RecordSize& expected, uint32_t given);

// Whether the size field holds the size expected. When not, a "size" record in the current
// machine's event log names the call and the wrong size:
// "IDirectDraw2::CreateSurface DDSURFACEDESC.dwSize 120, expected DDSURFACEDESC_SIZE (108)".
bool sizeFieldOk(std::string_view api, const RecordSize& expected, uint32_t given);

} // namespace standin::machine
