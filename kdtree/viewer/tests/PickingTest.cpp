// Picking: facing, the screen box, the crossings through the cursor and the depth order.
#include "Camera.h"
#include "FakeModelBuffer.h"
#include "Render.h"
#include "Scene.h"
#include "Steering.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using ScreenPoint = std::array<float, 3>; // x, y, depth

// A pick buffer whose ProcessVertices maps every model vertex through a function of the test.
struct FakePickBuffer final : RefusingVertexBuffer {
    HRESULT WINAPI QueryInterface(REFIID, LPVOID* ppvObj) override {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    // Stands in for the device's transform: project decides where each model vertex lands on the
    // screen, so a test can place triangles without matrices. The device argument is ignored,
    // which lets picked pass a null one.
    HRESULT WINAPI ProcessVertices(DWORD operation, DWORD destIndex, DWORD count,
                                   LPDIRECT3DVERTEXBUFFER source, DWORD sourceIndex,
                                   LPDIRECT3DDEVICE3, DWORD flags) override {
        EXPECT_EQ(operation, DWORD(D3DVOP_TRANSFORM));
        EXPECT_EQ(destIndex + sourceIndex + flags, 0u);
        EXPECT_EQ(count, DWORD(MODEL_VERTEX_COUNT));
        // The cast holds because SetUp makes a FakeModelBuffer the model buffer.
        const auto& model = static_cast<FakeModelBuffer*>(source)->vertices;
        for (int i = 0; i < MODEL_VERTEX_COUNT; ++i) {
            const ScreenPoint s = project(i, model[i]);
            screen[i] = {};
            screen[i].sx = s[0];
            screen[i].sy = s[1];
            screen[i].sz = s[2];
        }
        return D3D_OK;
    }
    HRESULT WINAPI Lock(DWORD, LPVOID* lplpData, LPDWORD) override {
        *lplpData = screen.data();
        return D3D_OK;
    }
    HRESULT WINAPI Unlock() override { return D3D_OK; }

    // Has to be set before a pick, since calling an empty std::function throws.
    std::function<ScreenPoint(int, const D3DVERTEX&)> project;
    std::array<D3DTLVERTEX, MODEL_VERTEX_COUNT> screen{};
};

// The pick reads its buffers, camera and cursor from globals. They point at members of the
// fixture, so TearDown clears them before those members are gone.
class PickingTest : public testing::Test {
protected:
    void SetUp() override {
        Camera_Reset(camera);
        g_Camera = &camera;
        g_ModelBuffer = &model;
        g_PickBuffer = &pick;
        g_CursorX = 100;
        g_CursorY = 100;
    }
    void TearDown() override {
        g_Camera = nullptr;
        g_ModelBuffer = nullptr;
        g_PickBuffer = nullptr;
    }
    // Gives the first vertex number of the picked triangle, or nothing when the pick reports a
    // miss.
    std::optional<uint32_t> picked() {
        uint32_t first = 99;
        if (!App_PickTriangle(nullptr, first)) return std::nullopt;
        return first;
    }
    Camera camera{};
    FakeModelBuffer model;
    FakePickBuffer pick;
};

// Screen triangles by their first vertex; the other triangles lie far off the screen.
struct Triangle {
    uint32_t first;
    std::array<ScreenPoint, 3> corners;
};

// The cursor stays at (100, 100). With nearA the depths add up to 1.1 against 1.5, so triangle 6
// wins over 3; at equal sums 6 wins over 12 although it is listed second.
TEST_F(PickingTest, TheNearestTriangleWholeAroundTheCursorIsPicked) {
    const ScreenPoint a{50, 50, 0.5f}, b{150, 50, 0.5f}, c{110, 150, 0.5f};
    const ScreenPoint nearA{50, 50, 0.1f};
    const struct {
        const char* what;
        std::vector<Triangle> triangles;
        std::optional<uint32_t> expected;
    } cases[] = {
        {"one around the cursor", {{9, {a, b, c}}}, 9},
        {"the smaller depth sum", {{3, {a, b, c}}, {6, {nearA, b, c}}}, 6},
        {"equal sums: the lower index", {{12, {a, b, c}}, {6, {c, a, b}}}, 6},
        {"the cursor on the box's left edge", {{0, {{{100, 50, 0}, {200, 50, 0}, {150, 150, 0}}}}},
         std::nullopt},
        {"the cursor on the box's top edge", {{0, {{{50, 100, 0}, {150, 100, 0}, {100, 200, 0}}}}},
         std::nullopt},
        {"inside the box, outside the triangle",
         {{0, {{{50, 50, 0}, {150, 50, 0}, {50, 150, 0}}}}, {3, {{{40, 40, 0}, {60, 40, 0}, {50, 60, 0}}}}},
         std::nullopt},
        {"a corner on the vertical line: one crossing",
         {{0, {{{100, 50, 0}, {50, 150, 0}, {150, 150, 0}}}}},
         std::nullopt},
        {"a corner on the horizontal line: one crossing",
         {{0, {{{50, 100, 0}, {150, 50, 0}, {150, 150, 0}}}}},
         std::nullopt},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        pick.project = [&](int i, const D3DVERTEX&) -> ScreenPoint {
            // The subtraction is unsigned, so one comparison checks both ends: vertex 2 against
            // first = 3 wraps to 4294967295 and is not taken for a corner.
            for (const Triangle& t : example.triangles)
                if (uint32_t(i) - t.first < 3) return t.corners[i - t.first];
            return {-1000.0f - float(i), -1000.0f, 0.0f};
        };
        EXPECT_EQ(picked(), example.expected);
    }
}

// The default cube seen straight along z, nearer the further z is: only the facing test keeps
// the far face out.
TEST_F(PickingTest, OnlyTheFaceTowardTheViewerIsPickedWhateverItsDepth) {
    App_InitDefaultScene();
    // Depth falls as z grows: the face at z = -100 gets 0.55 and the one at z = +100 gets 0.45. By
    // depth alone the far face would win.
    pick.project = [](int, const D3DVERTEX& v) -> ScreenPoint {
        return {320.0f + v.x, 240.0f - v.y, (1000.0f - v.z) / 2000.0f};
    };
    // Undoing the projection, the cursor (330, 250) is x = 10, y = -10 on the cube, a point that
    // both faces cover.
    g_CursorX = 330;
    g_CursorY = 250;
    EXPECT_EQ(picked(), 27u) << "the face at z = -100, below its diagonal";
    // Turning only the viewing direction swaps the face that is picked, while projection and
    // cursor stay the same.
    camera.direction = {0, 0, -1};
    EXPECT_EQ(picked(), 33u) << "the face at z = +100, seen from behind";
    camera.direction = {0, 0, 1};
    g_CursorX = 100;
    EXPECT_EQ(picked(), std::nullopt) << "beside the cube";
    // A pick has to unlock the model buffer also when it finds nothing.
    EXPECT_FALSE(model.locked);
}

} // namespace
