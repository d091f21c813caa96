#pragma once
// The ".kd" file: the records of a build in key order, 64 bytes each, little-endian, with no
// header, count or terminator.
#include "KdTree.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// One record as the file holds it: the link fields and the split value are zero.
using KD_FILE_RECORD = std::array<uint8_t, 64>;

KD_FILE_RECORD encodeKdRecord(const kDNode& record);

// The file named after a document: the title without any folder, up to and including its
// first '.', then "kd" (".kd" when the title has no '.'): "a.b.3d" gives "a.kd".
std::string kdFileName(std::string_view title);

enum class KdFileResult { Written, NotOpened, NotWritten };

// Writes the records of the list headed by records into the file name, a Windows path (created
// or emptied); recordsWritten gets their number when the whole file was written and closed.
KdFileResult writeKdFile(const std::string& name, const kDNode* records, int32_t& recordsWritten);
