// LoadImageA for bitmaps: from a file, or from a bitmap resource (a file the program ships,
// registered under a name).
#include "ProgramFiles.h"

#include <gdi/Bitmaps.h>
#include <gdi/BmpCodec.h>

#include <machine/Machine.h>

#include <map>
#include <utility>

namespace {

struct ResourceKey {
    HINSTANCE module;
    std::string name; // upper case
    auto operator<=>(const ResourceKey&) const = default;
};

// What the program registers once at start-up, for every machine it runs on; never freed, as
// images are loaded while the program's statics are torn down.
std::map<ResourceKey, std::string>& resources() {
    static auto* registry = new std::map<ResourceKey, std::string>;
    return *registry;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool isResourceNumber(LPCSTR name) {
    return (uintptr_t(name) >> 16) == 0;
}

std::string resourceName(LPCSTR name) {
    if (!isResourceNumber(name)) return upper(name);
    std::string number = "#";
    number += std::to_string(uintptr_t(name));
    return number;
}

// The largest file worth reading: headers, bit fields, a full colour table and the pixel cap.
constexpr uint64_t kMaxBmpFile = 14 + 124 + 12 + 1024 + uint64_t(standin::gdi::kMaxBitmapBytes);

} // namespace

namespace standin::gdi {

void registerBitmapResource(HINSTANCE module, std::string_view name, std::string path) {
    resources()[{module, upper(name)}] = std::move(path);
}

} // namespace standin::gdi

HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (!name || type != IMAGE_BITMAP || cx != 0 || cy != 0) return nullptr;
    const bool fromFile = fuLoad & LR_LOADFROMFILE;
    if (fromFile && isResourceNumber(name)) return nullptr;
    const std::string args = fromFile ? std::string(name) : resourceName(name);
    if (standin::machine::Machine::current().takeFault("LoadImageA", args)) return nullptr;

    std::string path;
    if (fromFile) {
        path = name;
    } else {
        const auto it = resources().find({hInst, resourceName(name)});
        if (it == resources().end()) return nullptr;
        path = it->second;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    standin::machine::Image image;
    if (!standin::gdi::readProgramFile(path.c_str(), kMaxBmpFile, bytes, error) ||
        !standin::gdi::decodeBmp(bytes, image, error))
        return nullptr;
    return standin::gdi::createBitmap(image);
}
