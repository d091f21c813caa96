// Making a texture surface for a device and copying the bitmap into it.
#include "D3DTexture.h"

#include "Descriptions.h"
#include "DeviceDirectDraw.h"

#include <cstring>

namespace {

// CreateSurface reads just the description fields named in dwFlags, so both the texture surface
// and its system-memory copy must have caps, size, pixel format and texture stage filled in before
// they are created.
constexpr DWORD kTextureSurfaceFlags =
    DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;

// What the texture-format search looks for, and where the chosen format goes.
struct TextureSearch {
    // Bit depth and alpha steer the RGB branch of the search; the palettized branch looks at
    // neither.
    DWORD bitDepth;
    bool alpha;
    bool palettized;
    bool found;
    DDPIXELFORMAT* format;
};

// The first format that fits wins.
HRESULT CALLBACK textureFormatEnumCallback(LPDDPIXELFORMAT format, LPVOID context) {
    auto* search = static_cast<TextureSearch*>(context);
    // D3DENUMRET_OK turns the offered format down and asks for the next one.
    if (!format || !search) return D3DENUMRET_OK;
    // These formats can also be 16 bits deep, so without this test one of them could pass the
    // depth check below as if it held colour.
    if (format->dwFlags & (DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV))
        return D3DENUMRET_OK;
    if (search->palettized) {
        if (!(format->dwFlags & DDPF_PALETTEINDEXED8)) return D3DENUMRET_OK;
    } else {
        if (format->dwRGBBitCount < 16 || format->dwFourCC) return D3DENUMRET_OK;
        // The match is exact in both directions: a format with alpha pixels is refused when none
        // were asked for.
        if (bool(format->dwFlags & DDPF_ALPHAPIXELS) != search->alpha) return D3DENUMRET_OK;
        if (format->dwRGBBitCount != search->bitDepth) return D3DENUMRET_OK;
    }
    *search->format = *format;
    search->found = true;
    return D3DENUMRET_CANCEL;
}

// Doubles from 1 until the size is reached: 100 gives 128, 64 stays 64 and 0 gives 1. It works for
// sizes up to 2^31, the largest power a DWORD can hold.
DWORD PowerOfTwoAtLeast(DWORD size) {
    DWORD power = 1;
    while (power < size) power <<= 1;
    return power;
}

// Sets the alpha bits of every pixel whose colour differs from the key and clears the others.
void MarkKeyInAlpha(LPDIRECTDRAWSURFACE4 surface, DWORD flags) {
    DDSURFACEDESC2 desc;
    Desc_InitSurface(desc, 0, 0);
    HRESULT locked;
    // The lock is tried again for as long as the surface is busy with drawing; on another failure
    // the pixels stay as they are.
    while ((locked = surface->Lock(nullptr, &desc, 0, nullptr)) == DDERR_WASSTILLDRAWING) {
    }
    if (FAILED(locked)) return;
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    const DWORD colourMask = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask;
    const DWORD alphaMask = format.dwRGBAlphaBitMask;
    // The key is written in the surface's own format. With 1555 pixels the colour mask is 0x7FFF
    // and the alpha mask 0x8000, so under a white key 0x7FFF keeps alpha 0 while 0x1234 becomes
    // 0x9234.
    const DWORD key = (flags & TEXFLAG_WHITEKEY) ? colourMask : 0;
    const auto keyed = [&](DWORD pixel) {
        const DWORD colour = pixel & colourMask;
        return colour == key ? colour : colour | alphaMask;
    };
    auto* rows = static_cast<BYTE*>(desc.lpSurface);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // Rows lie lPitch bytes apart, which may be more than the pixels of one row take up, so
        // the address is built from the pitch and not from the width.
        BYTE* row = rows + LONG(y) * desc.lPitch;
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            if (format.dwRGBBitCount == 16) {
                auto* pixel = reinterpret_cast<WORD*>(row) + x;
                *pixel = WORD(keyed(*pixel));
            } else if (format.dwRGBBitCount == 32) {
                auto* pixel = reinterpret_cast<DWORD*>(row) + x;
                *pixel = keyed(*pixel);
            }
        }
    }
    surface->Unlock(nullptr);
}

// The bitmap's colour table as a 256-entry palette; entries past the table stay black with no
// flags. The key colour's entries are marked transparent.
void PaletteOf(HDC bitmapDC, DWORD flags, PALETTEENTRY (&entries)[256]) {
    RGBQUAD table[256] = {};
    std::memset(entries, 0, sizeof entries);
    // The count is the number of entries really read; a bitmap without a colour table gives 0 and
    // leaves the palette zeroed.
    const UINT count = GetDIBColorTable(bitmapDC, 0, 256, table);
    for (UINT i = 0; i < count && i < 256; ++i) {
        const RGBQUAD& c = table[i];
        // With DDPCAPS_ALPHA the peFlags byte is read as the entry's alpha, so 0xFF is opaque and
        // 0 transparent. The key tests below want the exact colour: (1, 0, 0) does not count as
        // black.
        entries[i] = {c.rgbRed, c.rgbGreen, c.rgbBlue, 0xFF};
        const bool black = c.rgbRed == 0 && c.rgbGreen == 0 && c.rgbBlue == 0;
        const bool white = c.rgbRed == 0xFF && c.rgbGreen == 0xFF && c.rgbBlue == 0xFF;
        if ((flags & TEXFLAG_BLACKKEY) && black)
            entries[i] = {0, 0, 0, 0};
        else if (!(flags & TEXFLAG_BLACKKEY) && (flags & TEXFLAG_WHITEKEY) && white)
            entries[i].peFlags = 0;
    }
}

} // namespace

// Builds the entry's surface and texture interface within the device's limits, then fills the
// surface from the entry's bitmap. The bitmap must be loaded already, and an earlier surface and
// texture must have been released, because both pointers are overwritten here.
HRESULT Texture_RestoreEntry(TextureEntry* entry, LPDIRECT3DDEVICE3 device) {
    LPDIRECTDRAW4 directDraw = Device_GetDirectDraw(device);
    if (!directDraw) return E_FAIL;
    directDraw->Release(); // the device keeps it alive

    D3DDEVICEDESC hardware, software;
    std::memset(&hardware, 0, sizeof hardware);
    std::memset(&software, 0, sizeof software);
    // GetCaps checks dwSize, so it has to be set after the clearing and before the call.
    hardware.dwSize = software.dwSize = D3DDEVICEDESC_SIZE;
    if (FAILED(device->GetCaps(&hardware, &software))) return E_FAIL;
    // Zero flags in the hardware description mean that the device does not run on hardware, and
    // then the software description holds the limits that count.
    const DWORD textureCaps = hardware.dwFlags ? hardware.dpcTriCaps.dwTextureCaps
                                               : software.dpcTriCaps.dwTextureCaps;

    BITMAP bitmap{};
    GetObjectA(entry->bitmap, sizeof bitmap, &bitmap);

    DDSURFACEDESC2 desc;
    Desc_InitSurface(desc, kTextureSurfaceFlags, DDSCAPS_TEXTURE);
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    desc.dwTextureStage = entry->stage;
    desc.dwWidth = DWORD(bitmap.bmWidth);
    desc.dwHeight = DWORD(bitmap.bmHeight);
    // The order matters, as squaring takes the larger of the rounded sides: a 100 x 60 bitmap
    // becomes 128 x 64, and 128 x 128 on a device that also wants squares.
    if (textureCaps & D3DPTEXTURECAPS_POW2) {
        desc.dwWidth = PowerOfTwoAtLeast(desc.dwWidth);
        desc.dwHeight = PowerOfTwoAtLeast(desc.dwHeight);
    }
    if (textureCaps & D3DPTEXTURECAPS_SQUAREONLY) {
        if (desc.dwWidth > desc.dwHeight)
            desc.dwHeight = desc.dwWidth;
        else
            desc.dwWidth = desc.dwHeight;
    }

    const bool indexed = bitmap.bmBitsPixel <= 8;
    TextureSearch search{(entry->flags & TEXFLAG_32BIT) ? 32u : 16u, false, indexed, false,
                         &desc.ddpfPixelFormat};
    // A colour key needs alpha to show. An indexed bitmap keeps a palettized format if the device
    // can take alpha from the palette; otherwise an RGB format with alpha pixels is looked for.
    if (indexed && (entry->flags & (TEXFLAG_WHITEKEY | TEXFLAG_BLACKKEY))) {
        search.alpha = true;
        search.palettized = (textureCaps & D3DPTEXTURECAPS_ALPHAPALETTE) != 0;
    }
    device->EnumTextureFormats(textureFormatEnumCallback, &search);
    // Without a palettized format the search runs again for 16-bit RGB. The alpha wish set above
    // still holds, so a keyed bitmap gets a format with alpha pixels.
    if (!search.found && search.palettized) {
        search.palettized = false;
        search.bitDepth = 16;
        device->EnumTextureFormats(textureFormatEnumCallback, &search);
        if (!search.found) return E_FAIL;
    }

    if (FAILED(directDraw->CreateSurface(&desc, &entry->surface, nullptr))) {
        entry->surface = nullptr;
        return E_FAIL;
    }
    if (FAILED(entry->surface->QueryInterface(IID_IDirect3DTexture2,
                                              reinterpret_cast<LPVOID*>(&entry->texture)))) {
        // The surface stays with the entry here and is released along with it, or at the next
        // restore or invalidation.
        entry->texture = nullptr;
        return E_FAIL;
    }
    return Texture_CopyBitmapToSurface(entry->surface, entry->bitmap, entry->flags);
}

// GDI draws the bitmap into a system-memory copy, and a blit then stretches that copy over the
// texture. The early exits return S_OK as well, so the result does not tell whether pixels
// arrived.
HRESULT Texture_CopyBitmapToSurface(LPDIRECTDRAWSURFACE4 surface, HBITMAP bitmap, DWORD flags) {
    LPVOID creator = nullptr;
    if (FAILED(surface->GetDDInterface(&creator))) return S_OK;
    auto* directDraw = static_cast<LPDIRECTDRAW4>(creator);
    directDraw->Release();

    BITMAP size{};
    GetObjectA(bitmap, sizeof size, &size);
    DDSURFACEDESC2 desc;
    Desc_InitSurface(desc, 0, 0);
    if (FAILED(surface->GetSurfaceDesc(&desc))) return S_OK;

    DDSURFACEDESC2 copyDesc;
    Desc_InitSurface(copyDesc, kTextureSurfaceFlags, DDSCAPS_TEXTURE | DDSCAPS_SYSTEMMEMORY);
    // The copy has the bitmap's size, not the texture's, so that BitBlt can work one to one; it
    // takes the texture's pixel format so that the later blit has nothing to convert.
    copyDesc.dwWidth = DWORD(size.bmWidth);
    copyDesc.dwHeight = DWORD(size.bmHeight);
    copyDesc.dwTextureStage = desc.dwTextureStage;
    copyDesc.ddpfPixelFormat = desc.ddpfPixelFormat;
    LPDIRECTDRAWSURFACE4 copy = nullptr;
    if (FAILED(directDraw->CreateSurface(&copyDesc, &copy, nullptr))) return S_OK;

    const HDC bitmapDC = CreateCompatibleDC(nullptr);
    if (!bitmapDC) {
        copy->Release();
        return S_OK;
    }
    const HGDIOBJ previous = SelectObject(bitmapDC, bitmap);

    const DWORD keys = flags & (TEXFLAG_WHITEKEY | TEXFLAG_BLACKKEY);
    if (desc.ddpfPixelFormat.dwRGBBitCount == 8) {
        PALETTEENTRY entries[256];
        PaletteOf(bitmapDC, flags, entries);
        LPDIRECTDRAWPALETTE palette = nullptr;
        if (SUCCEEDED(directDraw->CreatePalette(DDPCAPS_8BIT | (keys ? DDPCAPS_ALPHA : 0), entries,
                                                &palette, nullptr))) {
            // Both surfaces get the same palette, so an index written into the copy means the same
            // colour in the texture. Each surface holds its own reference, which is why ours can
            // be released at once.
            copy->SetPalette(palette);
            surface->SetPalette(palette);
            palette->Release();
        }
    }

    HDC copyDC = nullptr;
    if (SUCCEEDED(copy->GetDC(&copyDC))) {
        BitBlt(copyDC, 0, 0, size.bmWidth, size.bmHeight, bitmapDC, 0, 0, SRCCOPY);
        copy->ReleaseDC(copyDC);
    }
    // The bitmap belongs to the caller and must be deselected before the DC goes, since GDI will
    // not delete a bitmap that is still selected.
    SelectObject(bitmapDC, previous);
    DeleteDC(bitmapDC);

    // Null rectangles mean the whole of both surfaces, so a 100 x 60 bitmap is stretched to fill a
    // 128 x 64 texture.
    surface->Blt(nullptr, copy, nullptr, DDBLT_WAIT, nullptr);
    copy->Release();

    // The key is marked last because the blit overwrites the pixels, alpha bits included.
    if (desc.ddpfPixelFormat.dwRGBAlphaBitMask && keys) MarkKeyInAlpha(surface, flags);
    return S_OK;
}
