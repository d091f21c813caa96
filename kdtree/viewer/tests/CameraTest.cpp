// The camera: angles, easing, steps and the view matrix a frame sets.
#include "Camera.h"

#include <RefusingD3D.h>

#include <gtest/gtest.h>

namespace {

// Keeps the view matrix it is given.
struct ViewRecorder final : RefusingDevice3 {
    HRESULT WINAPI QueryInterface(REFIID, LPVOID* ppvObj) override {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    // The recorder is a member of the fixture, so the counts are fixed and Release never deletes
    // it.
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override {
        EXPECT_EQ(state, D3DTRANSFORMSTATE_VIEW);
        // The matrix is copied, since the caller's may be gone when a test looks at it.
        view = *matrix;
        ++calls;
        return D3D_OK;
    }
    D3DMATRIX view{};
    int calls = 0;
};

class CameraTest : public ::testing::Test {
protected:
    // The code under test reads the camera and the input through globals, so both are set afresh
    // here; input left by one test would move the camera of the next.
    void SetUp() override {
        camera = Camera{};
        Camera_Reset(camera);
        g_Camera = &camera;
        g_CameraInput = {};
    }
    void TearDown() override { g_Camera = nullptr; }
    void move() { EXPECT_EQ(App_MoveCamera(&device), 0); }
    Camera camera;
    ViewRecorder device;
};

// Reads the matrix as 16 consecutive floats, row by row from _11. The tolerance suits expected
// values written with five decimals.
void expectRows(const D3DMATRIX& m, const std::array<std::array<float, 4>, 4>& rows) {
    const float* e = &m._11;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(e[r * 4 + c], rows[r][c], 2e-5f) << "row " << r + 1 << " column " << c + 1;
}

TEST_F(CameraTest, AtRestTheEyeTrailsBehindAndAbove) {
    move();
    EXPECT_EQ(device.calls, 1);
    // These rows place the eye at (0, 6, -20), looking down along a line that meets the ground at
    // z = 1: the slope is 6 / 21, which is 0.27472 / 0.96152.
    expectRows(device.view, {{{1, 0, 0, 0},
                              {0, 0.96152f, -0.27472f, 0},
                              {0, 0.27472f, 0.96152f, 0},
                              {0, -0.27472f, 20.87881f, 1}}});
    expectRows(camera.matrix, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    EXPECT_FLOAT_EQ(camera.direction.z, 1.0f);
}

TEST_F(CameraTest, PitchAndRollAreClampedAndYawInputIsBounded) {
    // 0.9 + 0.5 = 1.4 is cut to 1, and 0 - 3 to -1. Yaw has no such limit; its input is cut to
    // 0.05 instead.
    camera.pitch = 0.9f;
    g_CameraInput.pitchDelta = 0.5f;
    g_CameraInput.rollDelta = -3.0f;
    g_CameraInput.yawDelta = 0.3f;
    move();
    EXPECT_EQ(camera.pitch, 1.0f);
    EXPECT_EQ(camera.roll, -1.0f);
    EXPECT_EQ(g_CameraInput.yawDelta, 0.05f) << "written back";
    EXPECT_GT(camera.direction.y, 0.8f) << "a positive pitch looks up";
}

TEST_F(CameraTest, YawStepIsEasedOnlyOnFramesWithYawInput) {
    g_CameraInput.yawDelta = 0.05f;
    move();
    EXPECT_NEAR(camera.yawStep, 0.0f, 1e-7f);
    EXPECT_NEAR(camera.yaw, 0.0f, 1e-7f);

    Camera_Reset(camera);
    g_CameraInput.yawDelta = -0.05f;
    move();
    // The step is eased first and then added to the yaw, so both are 0.2 after one frame. Without
    // input neither changes, as the third frame shows.
    EXPECT_FLOAT_EQ(camera.yawStep, 0.2f);
    EXPECT_FLOAT_EQ(camera.yaw, 0.2f);
    EXPECT_LT(camera.direction.x, 0.0f) << "a positive yaw turns toward -x";

    g_CameraInput.yawDelta = 0.0f;
    move();
    EXPECT_FLOAT_EQ(camera.yaw, 0.2f);
    EXPECT_FLOAT_EQ(camera.yawStep, 0.2f);
}

TEST_F(CameraTest, StepsFollowTheDirection) {
    camera.yaw = 0.5f;
    g_CameraInput.moveX = 20.0f;
    move();
    // Sideways motion is at right angles to the direction: x = 20 cos 0.5 = 17.55 and z = 20 sin
    // 0.5 = 9.59.
    EXPECT_NEAR(camera.position.x, 17.55f, 0.01f);
    EXPECT_NEAR(camera.position.y, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.position.z, 9.59f, 0.01f);
    EXPECT_FLOAT_EQ(camera.matrix._41, camera.position.x);
    EXPECT_FLOAT_EQ(camera.matrix._43, camera.position.z);

    Camera_Reset(camera);
    // Camera_Reset takes only the camera, so the input is cleared separately.
    g_CameraInput = {};
    g_CameraInput.moveZ = 20.0f;
    g_CameraInput.moveY = 2.0f;
    move();
    EXPECT_NEAR(camera.position.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.position.y, 2.0f);
    EXPECT_FLOAT_EQ(camera.position.z, 20.0f);
}

TEST_F(CameraTest, RollTiltsTheViewButNotTheDirection) {
    camera.roll = 0.5f;
    move();
    EXPECT_NEAR(camera.direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.direction.y, 0.0f, 1e-6f);
    EXPECT_NEAR(camera.direction.z, 1.0f, 1e-6f);
    // _12 is 0 for the camera at rest; roll mixes the view's x and y axes and makes it nonzero.
    EXPECT_GT(std::abs(device.view._12), 0.1f);
}

} // namespace
