// The ".3d" file: written field by field, read back bit for bit, refused whole when invalid, and
// never lost by a failed save.
#include "SceneFile.h"

#include "Camera.h"
#include "FakeModelBuffer.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <machine/Machine.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every test runs on a scene owned by the fixture: the globals that SceneFile.h works through are
// pointed at the members model, camera and modes. The members die with the fixture, so TearDown
// has to clear those pointers.
class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::machine::Machine::resetForTest().profile().set("automation.unanswered", "default");
        folder = fs::path(testing::TempDir()) / ("scene-file-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Write3DFile and Read3DFile get the path with a drive letter, while the helpers reach the
        // same file through folder. The process id in the folder name keeps parallel runs apart.
        path = "C:" + (folder / "cube.3d").string();
        for (size_t i = 0; i < model.vertices.size(); ++i) {
            const float f = float(i);
            // Eight floats, 32 bytes a vertex. The values differ between vertices, so a swapped or
            // shifted vertex shows up, and the fourth float is a negative zero because an ordinary
            // float comparison could not tell a lost sign.
            model.vertices[i] = {f, -f, 100 + f, -0.0f, 1.0f / (f + 1), 0.5f, f / 36, 1 - f / 36};
        }
        g_ModelBuffer = &model;
        camera = Camera{};
        // The camera is filled as one run of floats from matrix._11 through yawStep, so yawStep
        // has to stay the last one. Each float gets its own value (0.25, 1.75, 3.25 and so on),
        // all exact in binary.
        const float* end = &camera.yawStep + 1;
        float v = 0.25f;
        for (float* f = &camera.matrix._11; f != end; ++f, v += 1.5f) *f = v;
        g_Camera = &camera;
        // The modes start at zero while the menu items below say textured and no culling. The file
        // is expected to hold 4 and 1, so a save that took the modes from here would fail.
        modes = {0, 0};
        g_RenderModes = &modes;
        g_FillModeItem = IDM_TEXTURED;
        g_CullModeItem = IDM_NOCULLING;
    }
    void TearDown() override {
        // Checked after each test, the failing saves included: whichever way a call ends, it must
        // have released the vertex lock.
        EXPECT_FALSE(model.locked);
        g_ModelBuffer = nullptr;
        g_Camera = nullptr;
        g_RenderModes = nullptr;
        g_FillModeItem = IDM_WIREFRAME;
        g_CullModeItem = IDM_CCWCULLING;
        fs::remove_all(folder);
    }

    std::string fileBytes() const {
        std::ifstream in(folder / "cube.3d", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeBytes(const std::string& bytes) const {
        std::ofstream(folder / "cube.3d", std::ios::binary) << bytes;
    }
    // The log keeps growing during a test, so a caller that wants the boxes of one call takes the
    // difference of two counts.
    static int boxes() {
        return int(standin::machine::Machine::current().log().recordsOf("box").size());
    }
    // Compares the vertices and the camera as raw bytes: a negative zero differs from a positive
    // one here, which == on floats would miss.
    bool sceneUnchangedFrom(const FakeModelBuffer& before, const Camera& c, RenderModes m) const {
        return std::memcmp(model.vertices.data(), before.vertices.data(), sizeof model.vertices) ==
                   0 &&
               std::memcmp(&camera, &c, sizeof camera) == 0 && modes.fillMode == m.fillMode &&
               modes.cullMode == m.cullMode;
    }

    FakeModelBuffer model;
    Camera camera;
    RenderModes modes;
    fs::path folder;
    std::string path;
};

// Builds the number from the lowest byte up, whatever the host's byte order. The cast to uint8_t
// stops a byte such as 0x80 from being sign-extended over the higher bits.
uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(b[at + size_t(k)])) << (8 * k);
    return v;
}

// The counterpart of le32. It goes through the bit pattern, so NaN and infinity can be planted in
// a file as well.
void putFloat(std::string& b, size_t at, float f) {
    const uint32_t v = std::bit_cast<uint32_t>(f);
    for (int k = 0; k < 4; ++k) b[at + size_t(k)] = char(v >> (8 * k));
}

// The offsets follow from the layout: 54 bytes of signature, two 4-byte modes, then vertices of 32
// bytes from 62 on. With 36 vertices the camera starts at 62 + 36 * 32 = 1214.
TEST_F(SceneFileTest, AWrittenFileReadsBackBitForBit) {
    ASSERT_EQ(Write3DFile(nullptr, path.c_str()), 1);
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), SCENE_FILE_SIZE);
    EXPECT_EQ(bytes.substr(0, 54), "Quillspring...kD trees...Haltrix...Brindlewickmarshall");
    EXPECT_EQ(le32(bytes, 54), 4u) << "textured";
    EXPECT_EQ(le32(bytes, 58), 1u) << "no culling";
    // Vertex 3, fourth float: 62 + 96 + 12 = 170.
    EXPECT_EQ(le32(bytes, 62 + 3 * 32 + 12), 0x80000000u) << "a negative zero stays one";
    EXPECT_EQ(le32(bytes, 1214), std::bit_cast<uint32_t>(0.25f)) << "the camera's matrix first";
    // yawStep is float 25 of the camera counted from zero: 1214 + 25 * 4 = 1314.
    EXPECT_EQ(le32(bytes, 1314), std::bit_cast<uint32_t>(camera.yawStep));
    EXPECT_FALSE(fs::exists(folder / "cube.3d.new"));
    EXPECT_FALSE(fs::exists(folder / "cube.3d.old"));

    const FakeModelBuffer written = model;
    const Camera writtenCamera = camera;
    // Model, camera and modes are all changed before the read, so a read that returned 1 without
    // restoring one of them would be caught.
    model.setPositions({{1, 2, 3}});
    camera = Camera{};
    modes = {7, 7};
    ASSERT_EQ(Read3DFile(nullptr, path.c_str()), 1);
    EXPECT_TRUE(sceneUnchangedFrom(written, writtenCamera, {4, 1}));
    EXPECT_EQ(boxes(), 0);

    // This save finds a file already in place. Equal bytes also show that the read left the menu
    // items standing for the same two modes.
    ASSERT_EQ(Write3DFile(nullptr, path.c_str()), 1) << "over the old file";
    EXPECT_EQ(fileBytes(), bytes);
}

TEST_F(SceneFileTest, InvalidFilesChangeNothing) {
    ASSERT_EQ(Write3DFile(nullptr, path.c_str()), 1);
    const std::string good = fileBytes();
    // Every case is the good file with one defect, so a refusal can only come from that defect.
    // The short body is refused without a message box, unlike the others.
    const struct {
        const char* name;
        std::string bytes;
        int boxes; // "Not a valid .3d file!"
    } cases[] = {
        {"a signature differing in one character",
         [&] {
             std::string b = good;
             // Index 20 is the second "e" of "trees", well inside the 54-byte signature.
             b[20] = 'x';
             return b;
         }(),
         1},
        {"ten bytes", good.substr(0, 10), 1},
        {"a short body", good.substr(0, 600), 0},
        {"a NaN normal",
         [&] {
             std::string b = good;
             // Vertex 5, fifth float: 62 + 160 + 16 = 238, the middle component of the normal.
             putFloat(b, 62 + 5 * 32 + 16, NAN);
             return b;
         }(),
         1},
        {"a coordinate beyond the kD limits",
         [&] {
             std::string b = good;
             // Vertex 7, second float, at 290. The value is finite, so a check for NaN and
             // infinity alone would let it through.
             putFloat(b, 62 + 7 * 32 + 4, 5e9f);
             return b;
         }(),
         1},
        {"an infinite camera roll",
         [&] {
             std::string b = good;
             // Float 24 of the camera, just before yawStep. It lies behind all the vertices, so a
             // reader that stored the vertices before checking the camera would already have
             // changed the model.
             putFloat(b, 1310, INFINITY);
             return b;
         }(),
         1},
    };
    // The current scene must differ from the one in the file, or a partly applied load would go
    // unnoticed.
    model.setPositions({{9, 9, 9}});
    camera.roll = 0.125f;
    modes = {3, 2};
    const FakeModelBuffer before = model;
    const Camera beforeCamera = camera;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.bytes);
        const int boxesBefore = boxes();
        EXPECT_EQ(Read3DFile(nullptr, path.c_str()), 0);
        EXPECT_EQ(boxes() - boxesBefore, c.boxes);
        EXPECT_TRUE(sceneUnchangedFrom(before, beforeCamera, {3, 2}));
    }
    fs::remove(folder / "cube.3d");
    EXPECT_EQ(Read3DFile(nullptr, path.c_str()), 0) << "a missing file";
}

TEST_F(SceneFileTest, AFailedSaveLeavesTheOldFileWhole) {
    ASSERT_EQ(Write3DFile(nullptr, path.c_str()), 1);
    const std::string old = fileBytes();
    // With the model changed, a save that went through would write other bytes than old.
    model.setPositions({{5, 5, 5}});
    auto& faults = standin::machine::Machine::current().faults();
    // Each prepare step makes one stage of the save fail. The two rename cases are told apart by
    // the text given for the path, "cube.3d" or ".new".
    const struct {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"the write fails", [&] { faults.failNext("fwrite", 28, 1, "cube.3d"); }},
        {"the new file cannot be made", [&] { faults.failNext("fopen", 5, 1, "cube.3d"); }},
        {"the old file cannot step aside", [&] { faults.failNext("rename", 5, 1, "cube.3d"); }},
        {"the new file cannot take its name", [&] { faults.failNext("rename", 5, 1, ".new"); }},
        {"the target is read-only",
         [&] { standin::machine::Machine::current().profile().set("files.readonly", path); }},
        {"the model cannot be locked", [&] { model.failLock = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        EXPECT_EQ(Write3DFile(nullptr, path.c_str()), 0);
        // The lock failure and the read-only setting would outlast the call, so both are put back
        // before the next case.
        model.failLock = false;
        standin::machine::Machine::current().profile().set("files.readonly", "");
        EXPECT_FALSE(fs::exists(folder / "cube.3d.new")) << "no new file is left";
        EXPECT_FALSE(fs::exists(folder / "cube.3d.old"));
        // The old content has to be back under its own name, even when the failure came after the
        // old file had been moved aside.
        EXPECT_EQ(fileBytes(), old);
    }
}

} // namespace
