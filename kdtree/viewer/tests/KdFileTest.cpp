/*
 * Checks, without touching a file, how a scene title becomes a .kd file name and how one tree node
 * becomes the bytes of a file record.
 */
#include "KdFile.h"

#include <gtest/gtest.h>

TEST(KdFile, TheNameKeepsTheTitleUpToItsFirstDotWithoutAnyFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"cube.3d", "cube.kd"}, {"a.b.3d", "a.kd"},         {"cube", "cube.kd"},
        {".3d", ".kd"},         {"scenes\\x.y.3d", "x.kd"}, {"../up/x.3d", "x.kd"},
    };
    // The folder has to go before the first dot is looked for: in "../up/x.3d" the first dot of
    // the whole string belongs to the folder.
    for (const auto& [title, name] : cases) EXPECT_EQ(kdFileName(title), name) << title;
}

TEST(KdFile, ARecordHoldsEachFieldAtItsOffsetLittleEndian) {
    kDNode record{};
    // The links, split and used get nonzero values here, so the zeros expected for them show that
    // encoding does not copy them.
    record.next = record.left = record.right = &record;
    record.split = 99.0f;
    record.used = 1;
    record.x = 1.0f;  // 3F800000
    record.y = 2.0f;  // 40000000
    record.z = -3.0f; // C0400000
    record.axisState = AXIS_Y;
    record.key = 0x01020304;
    record.minX = 4.0f;  // 40800000
    record.minY = 5.0f;  // 40A00000
    record.minZ = 6.0f;  // 40C00000
    record.maxX = 7.0f;  // 40E00000
    record.maxY = 8.0f;  // 41000000
    record.maxZ = -9.0f; // C1100000
    const KD_FILE_RECORD expected = {
        0, 0, 0,    0,    0, 0, 0,    0,
        0, 0, 0,    0,    0, 0, 0,    0, // links, split
        0, 0, 0x80, 0x3F, 0, 0, 0,    0x40,
        0, 0, 0x40, 0xC0, 0, 0, 0,    0, // x, y, z, used
        2, 0, 0,    0,    4, 3, 2,    1,
        0, 0, 0x80, 0x40, 0, 0, 0xA0, 0x40, // axis, key, minX, minY
        0, 0, 0xC0, 0x40, 0, 0, 0xE0, 0x40,
        0, 0, 0,    0x41, 0, 0, 0x10, 0xC1, // minZ, maxX, maxY, maxZ
    };
    EXPECT_EQ(encodeKdRecord(record), expected);
}
