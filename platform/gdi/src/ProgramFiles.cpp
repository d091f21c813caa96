/*
 * Reads a file whole into memory, measuring it against the caller's limit before allocating the
 * buffer.
 */
#include "ProgramFiles.h"

#include <kernel32/Files.h>

#include <cstdio>
#include <memory>

namespace standin::gdi {

bool readProgramFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                     std::string& error) {
    // Closes the file on every return path; an empty pointer calls no deleter.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        kernel32::fopen(path, "rb"), &std::fclose);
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
    // Assigned only after a complete read, so a failure leaves the caller's bytes as they were.
    bytes = std::move(data);
    return true;
}

} // namespace standin::gdi
