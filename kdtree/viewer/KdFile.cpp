/*
 * Writes a circular list of tree nodes to a file as fixed-size records. Each field is placed at an
 * explicit offset, so the file does not depend on the compiler's structure layout or the machine's
 * byte order.
 */
#include "KdFile.h"

#include <kernel32/Files.h>

#include <bit>
#include <cstdio>

namespace {

void putWord(KD_FILE_RECORD& out, size_t offset, uint32_t value) {
    // Low byte first: 0x12345678 becomes 78 56 34 12.
    for (size_t i = 0; i < 4; ++i) out[offset + i] = uint8_t(value >> (8 * i));
}

void putFloat(KD_FILE_RECORD& out, size_t offset, float value) {
    putWord(out, offset, std::bit_cast<uint32_t>(value));
}

} // namespace

KD_FILE_RECORD encodeKdRecord(const kDNode& record) {
    KD_FILE_RECORD out{}; // next, left, right, split and used stay zero
    putFloat(out, 16, record.x);
    putFloat(out, 20, record.y);
    putFloat(out, 24, record.z);
    putWord(out, 32, uint32_t(record.axisState));
    putWord(out, 36, record.key);
    putFloat(out, 40, record.minX);
    putFloat(out, 44, record.minY);
    putFloat(out, 48, record.minZ);
    putFloat(out, 52, record.maxX);
    putFloat(out, 56, record.maxY);
    putFloat(out, 60, record.maxZ);
    return out;
}

std::string kdFileName(std::string_view title) {
    std::string name(title);
    // The folder goes first, so a dot in its name is not taken for the file's. Then the first dot
    // counts: "models/cube.v2.3d" gives "cube.kd", and "cube" gives the same.
    if (const size_t folder = name.find_last_of("/\\"); folder != std::string::npos)
        name.erase(0, folder + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos)
        name.erase(dot + 1);
    else
        name += '.';
    return name + "kd";
}

KdFileResult writeKdFile(const std::string& name, const kDNode* records, int32_t& recordsWritten) {
    std::FILE* file = standin::kernel32::fopen(name.c_str(), "wb");
    if (!file) return KdFileResult::NotOpened;
    int32_t count = 0;
    bool complete = true;
    // The head only marks the end and is not written; an empty list gives an empty file and count
    // 0.
    for (const kDNode* r = records->next; r != records && complete; r = r->next) {
        const KD_FILE_RECORD bytes = encodeKdRecord(*r);
        complete = std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
        ++count;
    }
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    if (std::fclose(file) != 0) complete = false;
    if (!complete) return KdFileResult::NotWritten;
    recordsWritten = count;
    return KdFileResult::Written;
}
