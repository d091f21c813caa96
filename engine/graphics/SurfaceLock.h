#pragma once
// A surface locked whole for the life of the object; unlocked however the work on it ends.
#include "DirectDrawSurface.h"

#include <cstdint>

class TSurfaceLock {
public:
    explicit TSurfaceLock(TDirectDrawSurface* Surface) : FSurface(Surface) {
        FDesc.dwSize = DDSURFACEDESC_SIZE;
        FLocked = FSurface->Lock(nullptr, FDesc);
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
