// Dragging the picked triangle: along its scaled normal, with the vertices near its corners.
#include "Input.h"
#include "LockedVertices.h"
#include "Model.h"
#include "Steering.h"
#include "Vector.h"

#include <cmath>

namespace {

// Vertices this close to a corner follow the drag.
constexpr float kNear = 10.0f;
// Multiplies a cross product whose length is twice the triangle's area: legs of 100 and 100 at a
// right angle give 10000, so a step of 1 unit.
constexpr float kStepPerArea = 0.0001f;

D3DVECTOR positionOf(const D3DVERTEX& v) {
    return {v.x, v.y, v.z};
}

// Exact comparison, so that vertices sharing a corner's coordinates move together and the surface
// stays joined there.
bool samePosition(const D3DVERTEX& v, const D3DVECTOR& p) {
    return v.x == p.x && v.y == p.y && v.z == p.z;
}

void move(D3DVERTEX& v, const D3DVECTOR& by) {
    v.x += by.x;
    v.y += by.y;
    v.z += by.z;
}

float distance(const D3DVERTEX& v, const D3DVECTOR& p) {
    return std::sqrt(Vector_LengthSquared(Vector_Subtract(positionOf(v), p)));
}

} // namespace

void DragPickedTriangle(int dx) {
    // Copies of the corners, so the tests below go by the positions from before this call's moves.
    const D3DVECTOR c0 = positionOf(PickedTriangle[0]), c1 = positionOf(PickedTriangle[1]),
                    c2 = positionOf(PickedTriangle[2]);
    const D3DVECTOR n =
        Vector_Scale(Vector_Cross(Vector_Subtract(c0, c1), Vector_Subtract(c0, c2)), kStepPerArea);
    const LockedVertices<D3DVERTEX> model(g_ModelBuffer);
    // Without a lock nothing changes, neither the drag direction nor the cursor.
    if (!model.get()) return;
    D3DVERTEX* v = model.get();
    if (dx != 0) {
        // Only the sign of dx counts: motion to the left moves along n, to the right against it,
        // by the same step however fast the mouse is.
        g_DragDirection = dx < 0 ? 1 : -1;
        g_ShowCursor = 0;
        const D3DVECTOR step = Vector_Scale(n, float(g_DragDirection));
        for (int k = 0; k < MODEL_VERTEX_COUNT; ++k)
            if (samePosition(v[k], c0) || samePosition(v[k], c1) || samePosition(v[k], c2))
                move(v[k], step);
    }
    // Runs for dx 0 too, with the direction kept from the last motion.
    const D3DVECTOR follow = Vector_Scale(n, float(g_DragDirection));
    for (int k = 0; k < MODEL_VERTEX_COUNT; ++k) {
        const float d0 = distance(v[k], c0), d1 = distance(v[k], c1), d2 = distance(v[k], c2);
        if (d0 != 0 && d1 != 0 && d2 != 0 && (d0 < kNear || d1 < kNear || d2 < kNear))
            move(v[k], follow);
    }
}
