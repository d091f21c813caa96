// Picking: the front-facing model triangle whose screen image holds the cursor, nearest first.
#include "Camera.h"
#include "LockedVertices.h"
#include "Model.h"
#include "Render.h"
#include "Scene.h"
#include "Steering.h"
#include "Vector.h"

#include <algorithm>

namespace {

constexpr float kFar = 4000000000.0f;

// The places where a line through the cursor crosses a triangle's edges. With fewer than two
// crossings surround is false; otherwise c must lie strictly between them, in whichever order they
// came.
struct Crossings {
    int count = 0;
    float first = 0, second = 0;
    void add(float at) { (count++ == 0 ? first : second) = at; }
    bool surround(float c) const {
        return count >= 2 && std::min(first, second) < c && c < std::max(first, second);
    }
};

// Where the vertical line x = cx meets the triangle's edges.
Crossings verticalCrossings(const D3DTLVERTEX* s, float cx) {
    Crossings found;
    for (int e = 0; e < 3; ++e) {
        D3DTLVERTEX a = s[e], b = s[(e + 1) % 3];
        // An edge parallel to the line has no single crossing, and its slope below would divide by
        // zero.
        if (a.sx == b.sx) continue;
        if (a.sx > b.sx) std::swap(a, b);
        if (!(a.sx < cx && cx < b.sx)) continue;
        if (a.sy == b.sy) {
            found.add(a.sy);
            continue;
        }
        // The edge as y = m * x + b: from (0, 0) to (10, 20), m is 2 and cx = 4 crosses at y = 8.
        const float m = (b.sy - a.sy) / (b.sx - a.sx);
        found.add(m * cx + (a.sy - m * a.sx));
    }
    return found;
}

// Where the horizontal line y = cy meets the triangle's edges.
Crossings horizontalCrossings(const D3DTLVERTEX* s, float cy) {
    Crossings found;
    for (int e = 0; e < 3; ++e) {
        D3DTLVERTEX a = s[e], b = s[(e + 1) % 3];
        if (a.sy == b.sy) continue;
        if (a.sy < b.sy) std::swap(a, b);
        if (!(b.sy < cy && cy < a.sy)) continue;
        // A vertical edge has no finite slope, but its x is the same at every height.
        if (a.sx == b.sx) {
            found.add(a.sx);
            continue;
        }
        const float m = (b.sy - a.sy) / (b.sx - a.sx);
        // The same line equation solved for x: with m = 2, b = 0 and cy = 8 the crossing is at x =
        // 4.
        found.add((cy - (a.sy - m * a.sx)) / m);
    }
    return found;
}

bool facesAway(const D3DVERTEX* p) {
    const D3DVECTOR p0{p[0].x, p[0].y, p[0].z}, p1{p[1].x, p[1].y, p[1].z},
        p2{p[2].x, p[2].y, p[2].z};
    // The model's own coordinates will do for the normal, since the world matrix set in App_Render
    // only moves the model and does not turn it.
    const D3DVECTOR n = Vector_Cross(Vector_Subtract(p0, p1), Vector_Subtract(p0, p2));
    return Vector_Dot(n, g_Camera->direction) > 0.0f;
}

bool underCursor(const D3DTLVERTEX* s, float cx, float cy) {
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    for (int k = 0; k < 3; ++k) {
        minX = std::min(minX, s[k].sx);
        maxX = std::max(maxX, s[k].sx);
        minY = std::min(minY, s[k].sy);
        maxY = std::max(maxY, s[k].sy);
    }
    // A cheap test that spares most triangles the edge work; a cursor exactly on the box's border
    // is out.
    if (!(minX < cx && cx < maxX && minY < cy && cy < maxY)) return false;
    return verticalCrossings(s, cx).surround(cy) && horizontalCrossings(s, cy).surround(cx);
}

} // namespace

bool App_PickTriangle(LPDIRECT3DDEVICE3 device, uint32_t& first) {
    // Transforms with the matrices now set on the device, so App_Render sets the world matrix
    // before it picks.
    g_PickBuffer->ProcessVertices(D3DVOP_TRANSFORM, 0, MODEL_VERTEX_COUNT, g_ModelBuffer, 0, device,
                                  0);
    const LockedVertices<D3DTLVERTEX> screen(g_PickBuffer);
    const LockedVertices<D3DVERTEX> model(g_ModelBuffer);
    if (!screen.get() || !model.get()) return false;
    g_ModelVertices = model.get();
    const float cx = float(g_CursorX), cy = float(g_CursorY);
    float best = kFar;
    bool picked = false;
    for (uint32_t t = 0; t < MODEL_VERTEX_COUNT; t += 3) {
        const D3DTLVERTEX* s = screen.get() + t;
        if (facesAway(model.get() + t) || !underCursor(s, cx, cy)) continue;
        // Three times the mean depth, which orders triangles just as the mean does: 0.2 + 0.3 +
        // 0.4 = 0.9 is nearer than 0.5 + 0.5 + 0.5 = 1.5.
        const float depth = s[0].sz + s[1].sz + s[2].sz;
        if (depth < best) {
            best = depth;
            first = t;
            picked = true;
        }
    }
    return picked;
}
