#pragma once
#include <d3d.h>
#include <machine/Profile.h>

#include <string>
#include <string_view>
#include <vector>

namespace standin::d3d {

// A 3D device a driver offers, as the profile describes it.
struct DeviceInfo {
    GUID guid;
    std::string description;
    std::string name;
    D3DDEVICEDESC hardware; // dwFlags 0 for software devices
    D3DDEVICEDESC software; // dwFlags 0 for the hardware device
    std::vector<DDPIXELFORMAT> zBufferFormats;
    std::vector<DDPIXELFORMAT> textureFormats;

    bool isHardware() const { return hardware.dwFlags != 0; }
    // The description that says what the device does.
    const D3DDEVICEDESC& caps() const { return isHardware() ? hardware : software; }
};

// The devices of the named driver in profile order: "d3d.devices.<driver>", else "d3d.devices",
// a comma-separated list of null, rgb, mmx, hal and ref. Z-buffer formats come from
// "d3d.zformats.hal" and "d3d.zformats.software" (z16, z24, z24s8, z32), texture formats from
// "d3d.texformats" (pal8, rgb565, argb1555, argb4444, xrgb8888, argb8888, l8, fourcc:XXXX).
// "d3d.texturecaps.<kind>", "d3d.rastercaps.<kind>" and "d3d.colormodel.<kind>" replace a
// kind's texture caps, raster caps and colour model (rgb, mono or both).
// Throws std::runtime_error naming an unknown entry.
std::vector<DeviceInfo> devicesOf(const machine::Profile& profile, std::string_view driver);

} // namespace standin::d3d
