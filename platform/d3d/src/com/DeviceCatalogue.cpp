/*
 * Builds the list of 3D devices a driver offers from names in the machine profile. devicesOf picks
 * the list of kinds and calls device for each one, which takes capability numbers through kindCaps
 * into fullDesc and turns format names into DDPIXELFORMAT records through formats. Nothing is
 * cached, so each call reads the profile again. An unknown name throws std::runtime_error from
 * whichever helper meets it, and the caller then gets no list at all.
 */
#include "com/DeviceCatalogue.h"

#include <stdexcept>

namespace standin::d3d {
namespace {

// The kind "ref" is understood by device() but is not offered unless the profile lists it.
constexpr const char* kDefaultDevices = "null,rgb,mmx,hal";
constexpr const char* kDefaultHardwareZ = "z16,z24s8,z32";
constexpr const char* kDefaultSoftwareZ = "z16,z32";
constexpr const char* kDefaultTextures =
    "pal8,rgb565,argb1555,argb4444,xrgb8888,argb8888,l8,fourcc:UYVY";

// Fields a format does not set stay zero. An unknown name throws, so a misspelt profile entry is
// not skipped silently.
DDPIXELFORMAT zFormat(const std::string& name) {
    DDPIXELFORMAT f{};
    f.dwSize = DDPIXELFORMAT_SIZE;
    f.dwFlags = DDPF_ZBUFFER;
    if (name == "z16") {
        f.dwZBufferBitDepth = 16;
        f.dwZBitMask = 0xFFFF;
    } else if (name == "z32") {
        f.dwZBufferBitDepth = 32;
        f.dwZBitMask = 0xFFFFFFFF;
    } else if (name == "z24") {
        f.dwZBufferBitDepth = 24;
        f.dwZBitMask = 0x00FFFFFF;
    } else if (name == "z24s8") {
        f.dwFlags |= DDPF_STENCILBUFFER;
        // The bit depth counts the stencil bits too: 24 depth bits plus 8 stencil bits make 32,
        // and the two masks do not overlap.
        f.dwZBufferBitDepth = 32;
        f.dwStencilBitDepth = 8;
        f.dwZBitMask = 0x00FFFFFF;
        f.dwStencilBitMask = 0xFF000000;
    } else {
        throw std::runtime_error("unknown z-buffer format '" + name + "'");
    }
    return f;
}

DDPIXELFORMAT rgbFormat(DWORD bits, DWORD a, DWORD r, DWORD g, DWORD b) {
    DDPIXELFORMAT f{};
    f.dwSize = DDPIXELFORMAT_SIZE;
    // A zero alpha mask means the format has no alpha, so rgb565 and xrgb8888 do not get the alpha
    // flag.
    f.dwFlags = DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0);
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    f.dwRGBAlphaBitMask = a;
    return f;
}

// The five plain RGB layouts return early; the rest fill only the fields that their own flag makes
// meaningful.
DDPIXELFORMAT textureFormat(const std::string& name) {
    if (name == "rgb565") return rgbFormat(16, 0, 0xF800, 0x07E0, 0x001F);
    if (name == "argb1555") return rgbFormat(16, 0x8000, 0x7C00, 0x03E0, 0x001F);
    if (name == "argb4444") return rgbFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    if (name == "xrgb8888") return rgbFormat(32, 0, 0xFF0000, 0xFF00, 0xFF);
    if (name == "argb8888") return rgbFormat(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF);
    DDPIXELFORMAT f{};
    f.dwSize = DDPIXELFORMAT_SIZE;
    if (name == "pal8") {
        f.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
        f.dwRGBBitCount = 8;
    } else if (name == "l8") {
        f.dwFlags = DDPF_LUMINANCE;
        f.dwLuminanceBitCount = 8;
        f.dwLuminanceBitMask = 0xFF;
    } else if (name.starts_with("fourcc:") && name.size() == 11) {
        f.dwFlags = DDPF_FOURCC;
        // Packs the four characters after the 7-character prefix, first one lowest: "fourcc:UYVY"
        // has length 11 and gives 0x59565955. The uint8_t cast keeps a character above 0x7F from
        // sign-extending over the higher bytes.
        for (int i = 0; i < 4; ++i) f.dwFourCC |= DWORD(uint8_t(name[7 + i])) << (8 * i);
    } else {
        throw std::runtime_error("unknown texture format '" + name + "'");
    }
    return f;
}

// Keeps the order of the names, which is the order an application later sees when it enumerates
// the formats.
std::vector<DDPIXELFORMAT> formats(const std::vector<std::string>& names,
                                   DDPIXELFORMAT (*parse)(const std::string&)) {
    std::vector<DDPIXELFORMAT> out;
    for (const std::string& name : names) out.push_back(parse(name));
    return out;
}

D3DPRIMCAPS primCaps(DWORD rasterCaps, DWORD textureCaps) {
    D3DPRIMCAPS c{};
    c.dwSize = sizeof(D3DPRIMCAPS);
    c.dwRasterCaps = rasterCaps;
    c.dwZCmpCaps = D3DPCMPCAPS_ALL;
    c.dwShadeCaps = D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB;
    c.dwTextureCaps = textureCaps;
    c.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR;
    return c;
}

// The zero dwFlags matters: isHardware() tests it, so an empty description marks the side a device
// does not have.
D3DDEVICEDESC emptyDesc() {
    D3DDEVICEDESC d{};
    d.dwSize = D3DDEVICEDESC_SIZE;
    return d;
}

// What the profile says of a device kind beyond its defaults: "d3d.texturecaps.<kind>" and
// "d3d.rastercaps.<kind>" (numbers replacing the triangle and line caps), "d3d.colormodel.<kind>"
// (rgb, mono or both, comma-separated).
struct KindCaps {
    DWORD textureCaps;
    DWORD rasterCaps;
    D3DCOLORMODEL colorModel;
};

// Starts from the built-in caps and lets the profile override each one. A number from the profile
// replaces the whole value, so a texture caps entry must include the perspective bit itself if the
// device is to keep it.
KindCaps kindCaps(const machine::Profile& profile, const std::string& kind, DWORD textureCaps) {
    KindCaps caps{D3DPTEXTURECAPS_PERSPECTIVE | textureCaps, D3DPRASTERCAPS_ZTEST, D3DCOLOR_RGB};
    caps.textureCaps = DWORD(profile.number("d3d.texturecaps." + kind, caps.textureCaps));
    caps.rasterCaps = DWORD(profile.number("d3d.rastercaps." + kind, caps.rasterCaps));
    const std::string modelKey = "d3d.colormodel." + kind;
    if (profile.has(modelKey)) {
        // Cleared first so that the list replaces the RGB default: "mono" alone gives only mono,
        // while "rgb,mono" gives both bits.
        caps.colorModel = 0;
        for (const std::string& model : profile.list(modelKey, ',')) {
            if (model == "rgb")
                caps.colorModel |= D3DCOLOR_RGB;
            else if (model == "mono")
                caps.colorModel |= D3DCOLOR_MONO;
            else
                throw std::runtime_error("unknown colour model '" + model + "' in " + modelKey);
        }
    }
    return caps;
}

// Everything the rasteriser does, as a description.
D3DDEVICEDESC fullDesc(DWORD devCaps, const KindCaps& caps, DWORD zDepths) {
    D3DDEVICEDESC d = emptyDesc();
    // These flags name the members filled in below. Being non-zero, they also make a device count
    // as hardware when this description is stored in its hardware member.
    d.dwFlags = D3DDD_COLORMODEL | D3DDD_DEVCAPS | D3DDD_TRANSFORMCAPS | D3DDD_LIGHTINGCAPS |
                D3DDD_BCLIPPING | D3DDD_LINECAPS | D3DDD_TRICAPS | D3DDD_DEVICERENDERBITDEPTH |
                D3DDD_DEVICEZBUFFERBITDEPTH;
    d.dcmColorModel = caps.colorModel;
    d.dwDevCaps = D3DDEVCAPS_FLOATTLVERTEX | D3DDEVCAPS_DRAWPRIMTLVERTEX | devCaps;
    d.dtcTransformCaps = {sizeof(D3DTRANSFORMCAPS), 1};
    d.bClipping = 1;
    d.dlcLightingCaps = {sizeof(D3DLIGHTINGCAPS), 0x7, 1, 8};
    d.dpcLineCaps = primCaps(caps.rasterCaps, caps.textureCaps);
    d.dpcTriCaps = primCaps(caps.rasterCaps, caps.textureCaps);
    d.dwDeviceRenderBitDepth = DDBD_8 | DDBD_16 | DDBD_24 | DDBD_32;
    d.dwDeviceZBufferBitDepth = zDepths;
    d.dwMinTextureWidth = d.dwMinTextureHeight = 1;
    d.dwMaxTextureWidth = d.dwMaxTextureHeight = 2048;
    // The same limit that Direct3D::CreateVertexBuffer puts on the size of a buffer.
    d.dwMaxVertexCount = 65535;
    d.wMaxTextureBlendStages = d.wMaxSimultaneousTextures = 1;
    return d;
}

// Makes the record of one kind. A software kind fills only the software description and hal only
// the hardware one; the other stays empty, which is how isHardware() and caps() tell them apart.
DeviceInfo device(const std::string& kind, const machine::Profile& profile) {
    // Called only in the branches of software kinds, so the profile's caps entries are read for
    // the kind being built. The texture caps passed in are added to the perspective bit as the
    // default.
    const auto software = [&](DWORD textureCaps) {
        return fullDesc(D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_TLVERTEXSYSTEMMEMORY,
                        kindCaps(profile, kind, textureCaps), DDBD_16 | DDBD_32);
    };
    const std::vector<std::string> softwareZ =
        profile.list("d3d.zformats.software", ',', kDefaultSoftwareZ);
    DeviceInfo d;
    d.hardware = emptyDesc();
    d.software = emptyDesc();
    if (kind == "null") {
        // Returns at once because isHardware() is false here too: going on would give the null
        // device the software z-buffer formats and the texture formats.
        d = {IID_IDirect3DNullDevice,
             "Device that draws nothing",
             "Null Device",
             emptyDesc(),
             emptyDesc(),
             {},
             {}};
        return d;
    }
    if (kind == "rgb") {
        d.guid = IID_IDirect3DRGBDevice;
        d.description = "Software rasteriser, RGB colour";
        d.name = "RGB Emulation";
        d.software = software(D3DPTEXTURECAPS_ALPHAPALETTE);
    } else if (kind == "mmx") {
        d.guid = IID_IDirect3DMMXDevice;
        d.description = "Software rasteriser for MMX processors";
        d.name = "MMX Emulation";
        d.software = software(0);
    } else if (kind == "ref") {
        d.guid = IID_IDirect3DRefDevice;
        d.description = "Reference rasteriser";
        d.name = "Reference Rasterizer";
        d.software = software(D3DPTEXTURECAPS_ALPHAPALETTE);
    } else if (kind == "hal") {
        d.guid = IID_IDirect3DHALDevice;
        d.description = "Hardware acceleration";
        d.name = "Direct3D HAL";
        // Fills the hardware side, so isHardware() is true from here on and the software z-buffer
        // list below is not applied. The depth flags are fixed here and do not follow the
        // "d3d.zformats.hal" entry.
        d.hardware =
            fullDesc(D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_HWRASTERIZATION,
                     kindCaps(profile, kind, D3DPTEXTURECAPS_POW2), DDBD_16 | DDBD_24 | DDBD_32);
        d.zBufferFormats =
            formats(profile.list("d3d.zformats.hal", ',', kDefaultHardwareZ), zFormat);
    } else {
        throw std::runtime_error("unknown 3D device '" + kind + "'");
    }
    // Must come after the branches, since isHardware() depends on the description they stored.
    if (!d.isHardware()) d.zBufferFormats = formats(softwareZ, zFormat);
    // One list serves hardware and software kinds alike; there is no entry per kind.
    d.textureFormats =
        formats(profile.list("d3d.texformats", ',', kDefaultTextures), textureFormat);
    return d;
}

} // namespace

// A list for the driver replaces the general one entirely; the two are not merged. With
// "d3d.devices" set to "rgb,hal" and the driver's own entry set to "hal", the result holds hal
// alone. A kind named twice appears twice.
std::vector<DeviceInfo> devicesOf(const machine::Profile& profile, std::string_view driver) {
    const std::string key = "d3d.devices." + std::string(driver);
    const std::vector<std::string> kinds = profile.has(key)
                                               ? profile.list(key, ',')
                                               : profile.list("d3d.devices", ',', kDefaultDevices);
    std::vector<DeviceInfo> devices;
    for (const std::string& kind : kinds) devices.push_back(device(kind, profile));
    return devices;
}

} // namespace standin::d3d
