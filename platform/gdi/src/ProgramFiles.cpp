#include "ProgramFiles.h"

#include <cstdio>
#include <memory>

namespace standin::gdi {
namespace {

// Where a program's path lies on the host. Paths are taken as they are given until the
// Windows path mapping serves this layer.
std::string hostPath(const char* path) {
    return path;
}

} // namespace

bool readProgramFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                     std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        std::fopen(hostPath(path).c_str(), "rb"), &std::fclose);
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        error = "cannot read the file";
        return false;
    }
    const long size = std::ftell(file.get());
    if (size < 0 || uint64_t(size) > maxBytes) {
        error = size < 0 ? "cannot read the file" : "file too large";
        return false;
    }
    std::rewind(file.get());
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size()) {
        error = "cannot read the file";
        return false;
    }
    bytes = std::move(data);
    return true;
}

} // namespace standin::gdi
