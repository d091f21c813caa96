#pragma once
// A model vertex buffer for tests, in system memory, whose Lock can be made to fail.
#include "Model.h"

#include <RefusingD3D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using Point = std::array<float, 3>;

struct FakeModelBuffer final : RefusingVertexBuffer {
    HRESULT WINAPI QueryInterface(REFIID, LPVOID* ppvObj) override {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI Lock(DWORD dwFlags, LPVOID* lplpData, LPDWORD lpdwSize) override {
        if (failLock) return E_FAIL;
        EXPECT_EQ(dwFlags, DWORD(DDLOCK_WAIT));
        *lplpData = vertices.data();
        if (lpdwSize) *lpdwSize = sizeof vertices;
        locked = true;
        return D3D_OK;
    }
    HRESULT WINAPI Unlock() override {
        locked = false;
        return D3D_OK;
    }

    // The positions in vertex order; the vertices after the last given one repeat it.
    void setPositions(const std::vector<Point>& points) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Point& p = points[std::min(i, points.size() - 1)];
            vertices[i] = {p[0], p[1], p[2], 0, 0, 0, 0, 0};
        }
    }

    std::array<D3DVERTEX, MODEL_VERTEX_COUNT> vertices{};
    bool failLock = false;
    bool locked = false;
};
