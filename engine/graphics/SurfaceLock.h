#pragma once
// A surface locked, whole or over a rectangle, for the life of the object; unlocked however the
// work on it ends.
#include "DirectDrawSurface.h"

#include <cstdint>

class TSurfaceLock {
public:
    // Rect nil: the whole surface. Row(0) is then the rectangle's top row, from its left edge.
    explicit TSurfaceLock(TDirectDrawSurface* Surface, standin::vcl::TRect* Rect = nullptr)
        : FSurface(Surface) {
        FDesc.dwSize = DDSURFACEDESC_SIZE;
        FLocked = FSurface->Lock(Rect, FDesc);
    }
    ~TSurfaceLock() {
        if (FLocked) FSurface->Unlock(FDesc.lpSurface);
    }
    TSurfaceLock(const TSurfaceLock&) = delete;
    TSurfaceLock& operator=(const TSurfaceLock&) = delete;

    bool Locked() const { return FLocked; }
    const DDSURFACEDESC& Desc() const { return FDesc; }
    uint8_t* Row(int Y) const {
        return static_cast<uint8_t*>(FDesc.lpSurface) + intptr_t(Y) * FDesc.lPitch;
    }
    unsigned Bits() const { return FDesc.ddpfPixelFormat.dwRGBBitCount; }

private:
    TDirectDrawSurface* FSurface;
    DDSURFACEDESC FDesc{};
    bool FLocked = false;
};
