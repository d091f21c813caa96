/*
 * Saves and loads the model, camera and render choice as one fixed-size byte image. Writing
 * gathers the fields into the image and replaces the file through a temporary neighbour; reading
 * checks the image in a local copy before it touches the viewer. Both directions walk the same
 * field lists, cameraFields and vertexFields, so the order of those lists is the file format. The
 * model is reached through the locked vertex buffer, and without that lock neither function opens
 * a file.
 */
#include "SceneFile.h"

#include "Camera.h"
#include "KdTree.h"
#include "LockedVertices.h"
#include "Model.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <kernel32/Files.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kSignature[] = "Quillspring...kD trees...Haltrix...Brindlewickmarshall";
// The string's closing zero is not part of the file.
constexpr size_t kSignatureSize = 54;
static_assert(sizeof kSignature - 1 == kSignatureSize);
constexpr size_t kCameraFloats = 26;
// The parts add up as 54 + 8 + 36 * 32 + 26 * 4 = 1318. This sum also keeps the writer and reader
// inside the image, as they do not test their position themselves.
static_assert(kSignatureSize + 8 + MODEL_VERTEX_COUNT * 32 + kCameraFloats * 4 == SCENE_FILE_SIZE);
// Fails the build when Camera gains or loses a field, a reminder that cameraFields and the file
// size must change with it.
static_assert(sizeof(Camera) == kCameraFloats * 4);

using SceneImage = std::array<uint8_t, SCENE_FILE_SIZE>;

// Writes the file's fields in order.
class ImageWriter {
public:
    explicit ImageWriter(SceneImage& image) : image_(image) {}
    void bytes(const void* data, size_t size) {
        std::memcpy(image_.data() + at_, data, size);
        at_ += size;
    }
    // Lowest byte first, whatever the machine's own order: 1.0f has the bits 3F800000 and is
    // stored as 00 00 80 3F.
    void word(uint32_t v) {
        for (int b = 0; b < 4; ++b) image_[at_++] = uint8_t(v >> (8 * b));
    }
    void number(float v) { word(std::bit_cast<uint32_t>(v)); }

private:
    SceneImage& image_;
    size_t at_ = 0;
};

// Reads the file's fields in order.
class ImageReader {
public:
    explicit ImageReader(const SceneImage& image) : image_(image) {}
    uint32_t word() {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= uint32_t(image_[at_++]) << (8 * b);
        return v;
    }
    float number() { return std::bit_cast<float>(word()); }
    void skip(size_t size) { at_ += size; }

private:
    const SceneImage& image_;
    size_t at_ = 0;
};

// The camera's floats in file order.
std::array<float*, kCameraFloats> cameraFields(Camera& c) {
    D3DMATRIX& m = c.matrix;
    return {&m._11,         &m._12,         &m._13,        &m._14,        &m._21,
            &m._22,         &m._23,         &m._24,        &m._31,        &m._32,
            &m._33,         &m._34,         &m._41,        &m._42,        &m._43,
            &m._44,         &c.position.x,  &c.position.y, &c.position.z, &c.direction.x,
            &c.direction.y, &c.direction.z, &c.yaw,        &c.pitch,      &c.roll,
            &c.yawStep};
}

std::array<float*, 8> vertexFields(D3DVERTEX& v) {
    return {&v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.tu, &v.tv};
}

// Translates a menu item into the number stored in the file, which keeps files independent of the
// menu ids. An unknown item keeps the old number.
int32_t fillModeOf(int item, int32_t old) {
    switch (item) {
    case IDM_POINT:
        return 1;
    case IDM_WIREFRAME:
        return 2;
    case IDM_SOLID:
        return 3;
    case IDM_TEXTURED:
        return 4;
    default:
        return old;
    }
}

int32_t cullModeOf(int item, int32_t old) {
    switch (item) {
    case IDM_NOCULLING:
        return 1;
    case IDM_CWCULLING:
        return 2;
    case IDM_CCWCULLING:
        return 3;
    default:
        return old;
    }
}

// Both ends are excluded, so a coordinate equal to the limit is refused.
bool inCoordinateRange(float c) {
    return c > -KD_COORDINATE_LIMIT && c < KD_COORDINATE_LIMIT;
}

// The file's contents, or false when they are not a whole valid scene.
struct ParsedScene {
    // A holding place for the whole scene, so that nothing global changes until the last field has
    // passed.
    RenderModes modes;
    D3DVERTEX vertices[MODEL_VERTEX_COUNT];
    Camera camera;
};

bool parse(const SceneImage& image, ParsedScene& scene) {
    ImageReader in(image);
    in.skip(kSignatureSize);
    scene.modes.fillMode = int32_t(in.word());
    scene.modes.cullMode = int32_t(in.word());
    for (D3DVERTEX& v : scene.vertices) {
        for (float* f : vertexFields(v)) {
            *f = in.number();
            // One infinity or NaN rejects the whole file.
            if (!std::isfinite(*f)) return false;
        }
        // Only positions have to respect the coordinate limit; normals and texture coordinates
        // need just be finite.
        if (!inCoordinateRange(v.x) || !inCoordinateRange(v.y) || !inCoordinateRange(v.z))
            return false;
    }
    for (float* f : cameraFields(scene.camera)) {
        *f = in.number();
        if (!std::isfinite(*f)) return false;
    }
    return true;
}

void refuse(HWND window) {
    MessageBoxA(window, "Not a valid .3d file!", nullptr, MB_ICONERROR);
}

bool writeWhole(const std::string& path, const SceneImage& image) {
    FILE* file = standin::kernel32::fopen(path.c_str(), "wb");
    if (!file) return false;
    // The flush brings out write errors that buffering would hide.
    const bool written =
        std::fwrite(image.data(), 1, image.size(), file) == image.size() && std::fflush(file) == 0;
    // fclose stands on the left so that the file is closed even when the write failed.
    return std::fclose(file) == 0 && written;
}

} // namespace

int Read3DFile(HWND window, const char* path) {
    const LockedVertices<D3DVERTEX> model(g_ModelBuffer);
    if (!model.get()) return 0;
    FILE* file = standin::kernel32::fopen(path, "rb");
    if (!file) return 0;
    SceneImage image{};
    const size_t got = std::fread(image.data(), 1, image.size(), file);
    std::fclose(file);
    // Too short for a signature or a different one counts as a foreign file and gets the box.
    if (got < kSignatureSize || std::memcmp(image.data(), kSignature, kSignatureSize) != 0) {
        refuse(window);
        return 0;
    }
    // A file with the right signature but cut off, say at 1000 bytes, fails without a box.
    if (got < image.size()) return 0;
    ParsedScene scene;
    if (!parse(image, scene)) {
        refuse(window);
        return 0;
    }
    *g_RenderModes = scene.modes;
    // Nothing from here on can fail, so modes, vertices and camera change together.
    std::memcpy(model.get(), scene.vertices, sizeof scene.vertices);
    *g_Camera = scene.camera;
    return 1;
}

int Write3DFile(HWND, const char* path) {
    const LockedVertices<D3DVERTEX> model(g_ModelBuffer);
    if (!model.get()) return 0;
    // The menu items hold the current choice, so the stored modes are brought up to date before
    // they are written.
    g_RenderModes->fillMode = fillModeOf(g_FillModeItem, g_RenderModes->fillMode);
    g_RenderModes->cullMode = cullModeOf(g_CullModeItem, g_RenderModes->cullMode);
    SceneImage image{};
    ImageWriter out(image);
    out.bytes(kSignature, kSignatureSize);
    out.word(uint32_t(g_RenderModes->fillMode));
    out.word(uint32_t(g_RenderModes->cullMode));
    for (int i = 0; i < MODEL_VERTEX_COUNT; ++i)
        for (float* f : vertexFields(model.get()[i])) out.number(*f);
    for (float* f : cameraFields(*g_Camera)) out.number(*f);

    // The old file stays whole until the new one is complete beside it; rename refuses an
    // existing target, so the old file steps aside first and comes back on failure.
    const std::string fresh = std::string(path) + ".new";
    const std::string previous = std::string(path) + ".old";
    // The target is untouched so far; a failure here costs only the partial new file.
    if (!writeWhole(fresh, image)) {
        standin::kernel32::remove(fresh.c_str());
        return 0;
    }
    // A leftover from an earlier save would block the rename below.
    standin::kernel32::remove(previous.c_str());
    const bool hadOld = standin::kernel32::rename(path, previous.c_str()) == 0;
    // ENOENT means there was no file at path, as on a first save. With other errors the old file
    // could not be moved, so the save is given up.
    if (!hadOld && errno != ENOENT) {
        standin::kernel32::remove(fresh.c_str());
        return 0;
    }
    if (standin::kernel32::rename(fresh.c_str(), path) != 0) {
        // Puts the old file back under its own name.
        if (hadOld) standin::kernel32::rename(previous.c_str(), path);
        standin::kernel32::remove(fresh.c_str());
        return 0;
    }
    // The old contents go only once the new file is in place.
    if (hadOld) standin::kernel32::remove(previous.c_str());
    return 1;
}
