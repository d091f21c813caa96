#pragma once
// The camera: a reference point the user moves and turns, seen from 20 units behind and 6 above.
#include <d3d.h>

// Also the last block of a ".3d" file, in this field order.
struct Camera {
    D3DMATRIX matrix;    // rotation in rows 1 to 3, position in row 4
    D3DVECTOR position;  // the reference point
    D3DVECTOR direction; // unit view direction
    D3DVALUE yaw;        // radians, unbounded
    D3DVALUE pitch;      // radians, in [-1, 1]
    D3DVALUE roll;       // radians, in [-1, 1]
    D3DVALUE yawStep;    // the eased change of yaw per frame
};

// What the input asks of the camera this frame.
struct CameraInput {
    D3DVALUE moveX, moveY, moveZ;
    D3DVALUE pitchDelta, yawDelta, rollDelta;
};

extern Camera* g_Camera;
extern CameraInput g_CameraInput;

// The camera at rest at the origin looking along +z; matrix stays as it is.
void Camera_Reset(Camera& camera);
// Applies g_CameraInput to g_Camera and sets the device's view matrix. Always 0.
HRESULT App_MoveCamera(LPDIRECT3DDEVICE3 device);
