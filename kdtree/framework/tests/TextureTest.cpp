/*
 * Checks how bitmap files become texture entries and how entries become surfaces. The first two
 * tests cover names, list order and files that must be refused; the others restore entries under
 * chosen device settings and look at the size, format, palette and pixels that result. Creating
 * needs just the file, while the surface's shape depends on the device, the bitmap's depth and the
 * entry's flags. PixelsOf and PaletteOf read surfaces back as raw values, so indices and alpha
 * bits can be compared without conversion.
 */
#include "TextureFixture.h"

#include <gdi/BmpCodec.h>
#include <ddraw/DirectDraw.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr uint32_t kKeyColours[4] = {kBlack, kWhite, kRed, kBlue};

// The pixels of a locked texture as raw values, row by row.
std::vector<uint32_t> PixelsOf(LPDIRECTDRAWSURFACE4 surface) {
    const auto info = standin::ddraw::surfaceInfo(surface);
    std::vector<uint32_t> raw;
    for (int y = 0; y < info->height; ++y)
        for (int x = 0; x < info->width; ++x)
            raw.push_back(standin::machine::readPixel(info->pixels.format, info->pixels.row(y), x));
    return raw;
}

// Returns an empty vector when the surface has no palette, which callers catch by asserting a size
// of 256. GetPalette adds a reference, hence the Release.
std::vector<PALETTEENTRY> PaletteOf(LPDIRECTDRAWSURFACE4 surface) {
    LPDIRECTDRAWPALETTE palette = nullptr;
    std::vector<PALETTEENTRY> entries(256);
    if (FAILED(surface->GetPalette(&palette))) return {};
    palette->GetEntries(0, 0, 256, entries.data());
    palette->Release();
    return entries;
}

} // namespace

TEST_F(TextureTest, NamesAreKnownWithoutRegardToCaseAndRefusedWhenTheyCannotBeLoaded) {
    StartOn(IID_IDirect3DRGBDevice);
    standin::machine::Image image = quadrants(8, 8, kKeyColours, 24);
    const std::string name = uniqueName("brick");
    writeBmp(hostFolder() + "/" + name, image, 24);
    writeBytes(hostFolder() + "/picture.tga", {1, 2, 3});

    ASSERT_EQ(Texture_Create(name.c_str(), 0, 0), S_OK);
    TextureEntry* entry = Texture_Find(name.c_str());
    ASSERT_NE(entry, nullptr);
    // New entries go in at the head of the list, so the newest has no predecessor.
    EXPECT_EQ(entry->prev, nullptr);
    std::string upper = name;
    for (char& ch : upper) ch = char(std::toupper(ch));
    // The second call asks for another stage and format under the same name in capitals. It
    // succeeds, but the existing entry keeps its stage 0.
    EXPECT_EQ(Texture_Create(upper.c_str(), 1, TEXFLAG_32BIT), S_OK);
    EXPECT_EQ(Texture_Find(upper.c_str()), entry) << "one entry, unchanged";
    EXPECT_EQ(entry->stage, 0u);
    EXPECT_EQ(g_TextureList, entry);

    EXPECT_EQ(Texture_GetTexture(upper.c_str()), nullptr) << "no texture before a restore";
    ASSERT_EQ(Texture_RestoreAll(framework.device), S_OK);
    EXPECT_NE(Texture_GetTexture(name.c_str()), nullptr);
    EXPECT_EQ(Texture_GetTexture(upper.c_str()), Texture_GetTexture(name.c_str()));

    struct Refused {
        std::string name;
        HRESULT loaded; // of Texture_LoadBitmap
    };
    // A missing file with an extension is reported as not found whatever its type, so missing.tga
    // differs from picture.tga, which exists but has no loader. A name without a dot is not
    // implemented even though no such file exists. Texture_Create turns each of these codes into
    // E_FAIL and leaves no entry behind.
    for (const Refused& r : {Refused{"nodot", E_NOTIMPL}, Refused{"picture.tga", E_NOTIMPL},
                             Refused{"missing.tga", DDERR_NOTFOUND},
                             Refused{"missing.bmp", DDERR_NOTFOUND}}) {
        SCOPED_TRACE(r.name);
        // The loader is called directly on an entry outside the list, as Texture_Create does not
        // pass its code on.
        TextureEntry probe{};
        std::strcpy(probe.name, r.name.c_str());
        EXPECT_EQ(Texture_LoadBitmap(&probe), r.loaded);
        EXPECT_EQ(Texture_Create(r.name.c_str(), 0, 0), E_FAIL);
        EXPECT_EQ(Texture_Find(r.name.c_str()), nullptr);
    }
    // 76 + 4 makes 80 characters, and 75 + 4 below makes 79, which with the terminator takes 80
    // bytes. Both files are really written, so the length alone decides between failure and
    // success.
    const std::string tooLong = std::string(76, 'n') + ".bmp";
    writeBmp(hostFolder() + "/" + tooLong, image, 24);
    EXPECT_EQ(Texture_Create(tooLong.c_str(), 0, 0), E_FAIL) << "80 characters do not fit";
    EXPECT_EQ(Texture_Find(tooLong.c_str()), nullptr);
    const std::string longest = std::string(75, 'n') + ".bmp";
    writeBmp(hostFolder() + "/" + longest, image, 24);
    EXPECT_EQ(Texture_Create(longest.c_str(), 0, 0), S_OK) << "79 do";
    EXPECT_EQ(Texture_Find(longest.c_str())->next, entry) << "the newest first";
    EXPECT_EQ(entry->prev, Texture_Find(longest.c_str()));
    // Refusals are reported by return code alone; no message box may appear.
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TextureTest, ABadBitmapFileIsNoTexture) {
    StartOn(IID_IDirect3DRGBDevice);
    standin::machine::Image image = quadrants(16, 16, kKeyColours, 8);
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(standin::gdi::encodeBmp(image.view(), image.palette, 8, good, error));

    // Half of the file still holds the complete 54 bytes of headers, so the loader meets a
    // plausible description whose data ends too early.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> huge = good;
    const int32_t side = 100000;
    // Offsets 18 and 22 are the width and height in the info header. 100000 x 100000 pixels at 8
    // bits would need 10^10 bytes, more than a 32-bit size can express.
    std::memcpy(&huge[18], &side, 4);
    std::memcpy(&huge[22], &side, 4);
    std::vector<uint8_t> corrupt = good;
    // Replaces the 'BM' signature and leaves the rest of the file intact.
    std::memset(&corrupt[0], 'Z', 2);
    for (const auto& bytes : {truncated, huge, corrupt}) {
        const std::string name = uniqueName("bad");
        writeBytes(hostFolder() + "/" + name, bytes);
        EXPECT_EQ(Texture_Create(name.c_str(), 0, 0), E_FAIL);
        EXPECT_EQ(Texture_Find(name.c_str()), nullptr);
    }
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TextureTest, TheDevicesSizeRulesEnlargeTheTexture) {
    struct Case {
        const char* textureCaps;
        DWORD width, height;
    };
    // The bitmap is 100x60 in each case. The first setting rounds each side up to a power of two,
    // 128x64; the second also makes the sides equal, 128x128; the third leaves the size alone.
    for (const Case& c : {Case{"0x2", 128, 64}, Case{"0x22", 128, 128}, Case{"0x0", 100, 60}}) {
        SCOPED_TRACE(c.textureCaps);
        StartOn(IID_IDirect3DHALDevice, {{"d3d.texturecaps.hal", c.textureCaps}});
            const std::string name = createQuadrantTexture("sized", 100, 60, kKeyColours, 24);
        ASSERT_EQ(Texture_Restore(name.c_str(), framework.device), S_OK);
        const DDSURFACEDESC2 desc = surfaceDescOf(name.c_str());
        EXPECT_EQ(desc.dwWidth, c.width);
        EXPECT_EQ(desc.dwHeight, c.height);
        EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_TEXTURE);
        EXPECT_TRUE(desc.ddsCaps.dwCaps2 & DDSCAPS2_TEXTUREMANAGE);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, 0u);
        const auto info = standin::ddraw::surfaceInfo(Texture_Find(name.c_str())->surface);
        EXPECT_EQ(info->chargedBytes, 0) << "managed textures live in system memory";

        // The stretched copy keeps the colours exact: the quadrant corners are the bitmap's.
        const std::vector<uint32_t> raw = PixelsOf(Texture_Find(name.c_str())->surface);
        // The corners lie deep inside their quadrants, so stretching must not alter them: black at
        // the top left is raw 0, blue at the bottom right is converted to the surface's format.
        EXPECT_EQ(raw.front(), 0u);
        EXPECT_EQ(raw.back(), standin::machine::rgbToRaw(info->format, kBlue));
        // Releases the surface while its device still exists, before the next case starts a
        // machine with other settings.
        Stop();
    }
}

TEST_F(TextureTest, KeyColoursBecomeTransparentPaletteEntriesOrAlpha) {
    struct Case {
        const char* what;
        const GUID* device;
        DWORD flags;
        int bits;              // of the bitmap
        DWORD textureBits;     // of the texture format
        bool alpha;            // the texture has an alpha channel
        uint32_t transparent;  // the colour that is transparent (none: 0xFFFFFFFF)
    };
    // The device decides how a key is expressed: in the flags of palette entries on the RGB
    // device, or in an alpha channel on the MMX device, which costs a change from 8 to 16 or 32
    // bits. With both keys set, the palette route makes black transparent and the alpha route
    // makes white transparent.
    const std::vector<Case> cases = {
        {"black key, alpha palettes", &IID_IDirect3DRGBDevice, TEXFLAG_BLACKKEY, 8, 8, false,
         kBlack},
        {"white key, alpha palettes", &IID_IDirect3DRGBDevice, TEXFLAG_WHITEKEY, 8, 8, false,
         kWhite},
        {"both keys, alpha palettes", &IID_IDirect3DRGBDevice,
         TEXFLAG_BLACKKEY | TEXFLAG_WHITEKEY, 8, 8, false, kBlack},
        {"black key, no alpha palettes", &IID_IDirect3DMMXDevice, TEXFLAG_BLACKKEY, 8, 16, true,
         kBlack},
        {"both keys, no alpha palettes", &IID_IDirect3DMMXDevice,
         TEXFLAG_BLACKKEY | TEXFLAG_WHITEKEY, 8, 16, true, kWhite},
        {"32-bit black key, no alpha palettes", &IID_IDirect3DMMXDevice,
         TEXFLAG_BLACKKEY | TEXFLAG_32BIT, 8, 32, true, kBlack},
        {"no key", &IID_IDirect3DRGBDevice, 0, 8, 8, false, 0xFFFFFFFF},
        {"a key on a 24-bit bitmap does nothing", &IID_IDirect3DMMXDevice, TEXFLAG_BLACKKEY, 24,
         16, false, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOn(*c.device);
            const std::string name = createQuadrantTexture("keyed", 16, 16, kKeyColours, c.bits, c.flags);
        ASSERT_EQ(Texture_Restore(name.c_str(), framework.device), S_OK);
        const DDSURFACEDESC2 desc = surfaceDescOf(name.c_str());
        const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
        ASSERT_EQ(format.dwRGBBitCount, c.textureBits);
        EXPECT_EQ(format.dwRGBAlphaBitMask != 0, c.alpha);
        LPDIRECTDRAWSURFACE4 surface = Texture_Find(name.c_str())->surface;

        if (c.textureBits == 8) {
            EXPECT_TRUE(format.dwFlags & DDPF_PALETTEINDEXED8);
            const std::vector<PALETTEENTRY> entries = PaletteOf(surface);
            ASSERT_EQ(entries.size(), 256u);
            for (int i = 0; i < 4; ++i) {
                const uint32_t rgb = kKeyColours[i];
                const bool clear = rgb == c.transparent;
                // peFlags serves as the entry's alpha here: 0 is transparent, 0xFF opaque. Without
                // a key, all four colours must therefore carry 0xFF.
                EXPECT_EQ(entries[i].peFlags, clear ? 0 : 0xFF) << i;
                // A transparent entry keeps its colour: with the white key it must still read
                // 0xFFFFFF and differ from an opaque one in its flags alone.
                const uint32_t kept = clear && rgb == kBlack ? 0 : rgb;
                EXPECT_EQ(uint32_t(entries[i].peRed << 16 | entries[i].peGreen << 8 |
                                   entries[i].peBlue),
                          kept)
                    << i;
            }
            EXPECT_EQ(entries[200].peFlags, 0) << "past the colour table: black, no flags";
            continue;
        }
        // Alpha is clear exactly on the pixels of the key colour.
        const auto info = standin::ddraw::surfaceInfo(surface);
        const std::vector<uint32_t> raw = PixelsOf(surface);
        // Alpha is masked off on both sides so that a pixel is recognised by colour alone,
        // whatever its alpha came out as.
        const uint32_t colourMask = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask;
        for (size_t i = 0; i < raw.size(); ++i) {
            const uint32_t colour = raw[i] & colourMask;
            const bool key = colour == (standin::machine::rgbToRaw(info->format, c.transparent) & colourMask);
            // The 24-bit case ends in a format without alpha, so there is nothing to compare for
            // it.
            if (c.alpha) {
                EXPECT_EQ((raw[i] & format.dwRGBAlphaBitMask) == 0, key) << i;
            }
        }
    }
}

TEST_F(TextureTest, BitmapsOfOneAndFourBitsWithShortColourTablesWork) {
    for (int bits : {1, 4}) {
        SCOPED_TRACE(bits);
        StartOn(IID_IDirect3DRGBDevice);
            standin::machine::Image image;
        image.allocate(standin::machine::PixelFormat::indexed(bits), 8, 8);
        // Two colours are a full table at 1 bit but a short one at 4 bits, where 16 would be
        // possible.
        image.palette = {kRed, kBlue};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) standin::machine::writePixel(image.format, image.row(y), x, x & 1);
        const std::string name = uniqueName("small");
        writeBytes(hostFolder() + "/" + name, lowDepthBmp(image));
        // The key flag asks for alpha in the palette, yet neither red nor blue matches black, so
        // both colours must survive.
        ASSERT_EQ(Texture_Create(name.c_str(), 0, TEXFLAG_BLACKKEY), S_OK);
        ASSERT_EQ(Texture_Restore(name.c_str(), framework.device), S_OK);
        const std::vector<PALETTEENTRY> entries = PaletteOf(Texture_Find(name.c_str())->surface);
        ASSERT_EQ(entries.size(), 256u);
        EXPECT_EQ(entries[0].peRed, 0xFF);
        EXPECT_EQ(entries[1].peBlue, 0xFF);
        // Entries from 2 on lie past the file's table and must be zero, not leftovers from memory
        // or from the pixels that follow the table.
        EXPECT_EQ(entries[2].peFlags, 0);
        EXPECT_EQ(entries[255].peRed, 0);
        const std::vector<uint32_t> raw = PixelsOf(Texture_Find(name.c_str())->surface);
        // The columns alternate between index 0 and 1, and these indices must reach the surface
        // unchanged.
        EXPECT_EQ(raw[0], 0u);
        EXPECT_EQ(raw[1], 1u);
        Stop();
    }
}

TEST_F(TextureTest, TheFirstFittingFormatWinsAndAPalettisedSearchFallsBackToSixteenBits) {
    struct Case {
        const char* what;
        const char* formats;
        int bits; // of the bitmap
        DWORD flags;
        DWORD textureBits;
        DWORD alphaMask;
    };
    // Formats are offered in the order listed. In the first case argb1555 comes before rgb565 but
    // is passed over too, because no key asks for alpha. In the third, the 8-bit bitmap finds no
    // indexed format; the second search wants 16 bits with alpha, so argb8888 and rgb565 are
    // skipped and argb4444 wins with mask 0xF000, although 32 bits were asked for.
    const std::vector<Case> cases = {
        {"luminance and FourCC formats are passed over", "l8,fourcc:UYVY,argb1555,rgb565", 24, 0,
         16, 0},
        {"a palettised search takes only indexed formats", "l8,rgb565,pal8", 8, 0, 8, 0},
        {"without indexed formats the search is made again at 16 bits",
         "argb8888,rgb565,argb4444", 8, TEXFLAG_BLACKKEY | TEXFLAG_32BIT, 16, 0xF000},
        {"32 bits asked for", "rgb565,xrgb8888", 24, TEXFLAG_32BIT, 32, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOn(IID_IDirect3DRGBDevice, {{"d3d.texformats", c.formats}});
        const std::string name = createQuadrantTexture("format", 8, 8, kKeyColours, c.bits, c.flags);
        ASSERT_EQ(Texture_Restore(name.c_str(), framework.device), S_OK);
        const DDSURFACEDESC2 desc = surfaceDescOf(name.c_str());
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, c.textureBits);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, c.alphaMask);
        EXPECT_EQ(desc.ddpfPixelFormat.dwFourCC, 0u);
    }

    // Nothing fits even then: no texture.
    StartOn(IID_IDirect3DRGBDevice, {{"d3d.texformats", "l8,xrgb8888"}});
    const std::string name = createQuadrantTexture("format", 8, 8, kKeyColours, 8);
    EXPECT_EQ(Texture_Restore(name.c_str(), framework.device), E_FAIL);
    EXPECT_EQ(Texture_GetTexture(name.c_str()), nullptr);
}
