/*
 * Turns one frame's input into a new camera pose and the device's view matrix. App_MoveCamera adds
 * the requested deltas to the angles, builds a rotation from them, moves the reference point along
 * the turned axes and then derives the eye from that point. It works on the shared g_Camera, which
 * must be set before the first call, and on g_CameraInput.
 */
#include "Camera.h"

#include "Matrix.h"
#include "Vector.h"

#include <algorithm>

Camera* g_Camera = nullptr;
CameraInput g_CameraInput{};

namespace {

constexpr D3DVALUE kAngleLimit = 1.0f;
constexpr D3DVALUE kYawDeltaLimit = 0.05f;
constexpr D3DVALUE kEyeBehind = 20.0f;
constexpr D3DVALUE kEyeAbove = 6.0f;

D3DVECTOR secondRow(const D3DMATRIX& m) {
    return {m._21, m._22, m._23};
}

D3DVECTOR thirdRow(const D3DMATRIX& m) {
    return {m._31, m._32, m._33};
}

D3DVECTOR plus(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

} // namespace

void Camera_Reset(Camera& camera) {
    camera.position = {0.0f, 0.0f, 0.0f};
    camera.direction = {0.0f, 0.0f, 1.0f};
    camera.yaw = camera.pitch = camera.roll = 0.0f;
    camera.yawStep = 1.0f;
}

HRESULT App_MoveCamera(LPDIRECT3DDEVICE3 device) {
    Camera& c = *g_Camera;
    CameraInput& i = g_CameraInput;
    if (i.pitchDelta != 0.0f) c.pitch += i.pitchDelta;
    // Within 1 radian the line from eye to target never gets parallel to the world up vector that
    // Matrix_LookAt receives below.
    c.pitch = std::clamp(c.pitch, -kAngleLimit, kAngleLimit);
    i.yawDelta = std::clamp(i.yawDelta, -kYawDeltaLimit, kYawDeltaLimit);
    if (i.yawDelta != 0.0f) {
        // Eases the turn: holding yawDelta at 0.05 from a yawStep of 1 gives 0, -0.1, -0.11 and
        // settles near -0.111 radians a frame. With yawDelta 0 the step is kept, not decayed.
        c.yawStep = (c.yawStep - i.yawDelta * 20.0f) * 0.1f;
        c.yaw += c.yawStep;
    }
    if (i.rollDelta != 0.0f) c.roll += i.rollDelta;
    c.roll = std::clamp(c.roll, -kAngleLimit, kAngleLimit);

    // Turned by roll first, then pitch, then yaw (row vectors).
    D3DMATRIX rollTurn, pitchTurn, yawTurn, rotation;
    Matrix_RotationZ(rollTurn, -c.roll);
    Matrix_RotationX(pitchTurn, -c.pitch);
    Matrix_RotationY(yawTurn, -c.yaw);
    Matrix_Multiply(rotation, pitchTurn, rollTurn);
    Matrix_Multiply(rotation, yawTurn, rotation);
    c.direction = thirdRow(rotation);
    const D3DVECTOR up = secondRow(rotation);

    // The sideways axis is level: direction (0, 0, 1) gives (1, 0, 0). Its length is the cosine of
    // the pitch, so a pitched camera slides more slowly.
    if (i.moveX != 0.0f)
        c.position = plus(c.position, Vector_Scale({c.direction.z, 0.0f, -c.direction.x}, i.moveX));
    if (i.moveY != 0.0f) c.position.y += i.moveY;
    if (i.moveZ != 0.0f) c.position = plus(c.position, Vector_Scale(c.direction, i.moveZ));

    const D3DVECTOR eye = plus(Vector_Subtract(c.position, Vector_Scale(c.direction, kEyeBehind)),
                               Vector_Scale(up, kEyeAbove));
    const D3DVECTOR target = plus(c.position, c.direction);
    D3DMATRIX view, tilt;
    Matrix_LookAt(view, eye, target, {0.0f, 1.0f, 0.0f});
    // Matrix_LookAt gets the fixed world up, so the roll has to be added to the view as a turn of
    // its own.
    Matrix_RotationZ(tilt, c.roll);
    Matrix_Multiply(view, tilt, view);
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);

    c.matrix = rotation;
    c.matrix._41 = c.position.x;
    c.matrix._42 = c.position.y;
    c.matrix._43 = c.position.z;
    return 0;
}
