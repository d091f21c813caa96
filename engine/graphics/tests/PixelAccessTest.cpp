// Single pixels at every depth and the raw value of a colour.
#include "SurfaceFixture.h"

#include <array>

using namespace standin::vcl;

namespace {

// The bytes of a surface's row y, from its locked memory.
std::vector<uint8_t> rowBytes(TDirectDrawSurface* s, int y, int count) {
    // Locks the whole surface and copies the bytes out before Unlock, since the pointer is valid
    // only while the lock is held. Rows are found by lPitch, not by width, because they may be
    // padded.
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    EXPECT_TRUE(s->Lock(nullptr, desc));
    const uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
    std::vector<uint8_t> bytes(row, row + count);
    s->Unlock(desc.lpSurface);
    return bytes;
}

// Serves 1 and 4 bits only: any value other than 1 gets the 4-bit palette flag.
DDPIXELFORMAT indexedFormat(int bits) {
    DDPIXELFORMAT format{};
    format.dwSize = DDPIXELFORMAT_SIZE;
    format.dwFlags = bits == 1 ? DDPF_PALETTEINDEXED1 : DDPF_PALETTEINDEXED4;
    format.dwRGBBitCount = DWORD(bits);
    return format;
}

TEST(RawPixels, LockedMemoryTakesEachDepthsLayoutWithinItsRow) {
    struct Case {
        unsigned bits;
        int x;
        uint32_t color;
        std::vector<uint8_t> row; // the first bytes of row 1 afterwards
    };
    // Each row starts as 0xAA bytes, so a changed neighbour shows. At 1 bit, x 1 is the second
    // highest bit: 10101010 becomes 11101010, 0xEA, and only the lowest bit of colour 7 counts. At
    // 4 bits, even x takes the high nibble and odd x the low one. Wider pixels are stored lowest
    // byte first, with excess high bits cut off.
    const Case cases[] = {
        {1, 1, 7, {0xEA, 0xAA}},
        {1, 8, 0, {0xAA, 0x2A}},
        {4, 0, 0x1F, {0xFA, 0xAA}},
        {4, 3, 0x3, {0xAA, 0xA3}},
        {8, 1, 0x1FF, {0xAA, 0xFF}},
        {16, 0, 0x1ABCDEF, {0xEF, 0xCD, 0xAA}},
        {24, 1, 0x00123456, {0xAA, 0xAA, 0xAA, 0x56, 0x34, 0x12, 0xAA}},
        {32, 0, 0xA1B2C3D4, {0xD4, 0xC3, 0xB2, 0xA1, 0xAA}},
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 48> memory;
        memory.fill(0xAA);
        DDSURFACEDESC desc{};
        desc.lPitch = 20; // padded beyond any row written here
        desc.lpSurface = memory.data();
        desc.ddpfPixelFormat.dwRGBBitCount = c.bits;
        TDirectDrawSurface::SetRawPixel(desc, c.x, 1, c.color);
        EXPECT_EQ(
            std::vector<uint8_t>(memory.begin() + 20, memory.begin() + 20 + long(c.row.size())),
            c.row)
            << c.bits << " bits, x " << c.x;
        // With a pitch of 20, bytes 0 and 40 begin rows 0 and 2, the neighbours of the row
        // written.
        EXPECT_EQ(memory[0], 0xAA);
        EXPECT_EQ(memory[40], 0xAA);
    }
}

TEST_F(SurfaceWrapperTest, PixelsReadBackCutToTheirWidthOnPaddedRows) {
    // Rows of 7 pixels are padded to the display's pitch alignment at every depth.
    for (int bits : {8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        startAt(bits);
        TDirectDrawSurface* s = surface(7, 3);
        EXPECT_GT(s->Description().lPitch, 7 * bits / 8);
        const uint32_t value = 0xA1B2C3D4;
        // A shift by 32 would be undefined for a 32-bit value, so that depth is handled apart. The
        // others keep the low bits: 0xD4 at 8, 0xC3D4 at 16, 0xB2C3D4 at 24.
        const uint32_t cut = bits == 32 ? value : value & ((1u << bits) - 1);
        s->SetPixel(6, 2, value);
        s->SetPixel(0, 1, 0xFFFFFFFF);
        EXPECT_EQ(s->GetPixel(6, 2), cut);
        EXPECT_EQ(s->GetPixel(5, 2), 0u);
        EXPECT_EQ(s->GetPixel(0, 2), 0u) << "the row above's padding is its own";
        // One step outside on the left, right and bottom: reads give 0 and writes are ignored.
        for (auto [x, y] : {std::pair{-1, 0}, std::pair{7, 0}, std::pair{0, 3}}) {
            EXPECT_EQ(s->GetPixel(x, y), 0u);
            s->SetPixel(x, y, 1);
        }
        EXPECT_EQ(info(s).pixels.bits[0], 0) << "nothing written outside";
        // This depth's form goes before the next startAt, and the pointer is cleared so that it
        // does not dangle.
        delete form;
        form = nullptr;
    }
}

TEST_F(SurfaceWrapperTest, TwentyFourBitPixelsTouchTheirThreeBytesOnly) {
    startAt(24);
    TDirectDrawSurface* s = surface(8, 1);
    // Pixel 6 is written first on purpose. Pixel 5 covers bytes 15 to 17, so a four-byte write for
    // it would overwrite byte 18, the first of pixel 6, which must still read 0xFF.
    s->SetPixel(6, 0, 0xFFFFFF);
    s->SetPixel(5, 0, 0x00123456);
    EXPECT_EQ(rowBytes(s, 0, 19), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                        0x56, 0x34, 0x12, 0xFF}));
    EXPECT_EQ(s->GetPixel(5, 0), 0x00123456u);
}

TEST_F(SurfaceWrapperTest, OneAndFourBitSurfacesKeepTheirNeighbours) {
    startAt(8);
    for (int bits : {1, 4}) {
        // Starts with an empty wrapper and creates the surface from a description with its own
        // pixel format, as the display itself runs at 8 bits.
        TDirectDrawSurface* s = surface(0, 0);
        DDSURFACEDESC desc{};
        desc.dwSize = DDSURFACEDESC_SIZE;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = 8;
        desc.dwHeight = 2;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat = indexedFormat(bits);
        ASSERT_TRUE(s->CreateSurface(desc)) << bits;
        s->SetPixel(0, 0, 7);
        s->SetPixel(1, 0, 5);
        EXPECT_EQ(s->GetPixel(0, 0), bits == 1 ? 1u : 7u);
        EXPECT_EQ(s->GetPixel(1, 0), bits == 1 ? 1u : 5u);
        // At 1 bit, 7 and 5 are both cut to 1 and fill the two highest bits, 0xC0. At 4 bits they
        // share the byte as 0x75, pixel 0 in the high nibble.
        EXPECT_EQ(rowBytes(s, 0, 1)[0], bits == 1 ? 0xC0 : 0x75);
        s->SetPixel(0, 0, 0);
        EXPECT_EQ(s->GetPixel(1, 0), bits == 1 ? 1u : 5u);
    }
}

TEST_F(SurfaceWrapperTest, AFailedLockReadsZeroAndKeepsItsCode) {
    startAt(16);
    TDirectDrawSurface* s = surface(4, 4);
    s->SetPixel(1, 1, 9);
    // Two locks fail: the first GetPixel uses one and the SetPixel of 3 the other. The last
    // GetPixel locks normally and still finds 9, so the failed write changed nothing.
    machine->faults().failNext("IDirectDrawSurface2::Lock", DDERR_SURFACELOST, 2);
    EXPECT_EQ(s->GetPixel(1, 1), 0u);
    EXPECT_EQ(s->ErrorCode(), DDERR_SURFACELOST);
    s->SetPixel(1, 1, 3);
    EXPECT_EQ(s->GetPixel(1, 1), 9u);
}

TEST_F(SurfaceWrapperTest, ColorMatchGivesWhatGdiDrawsAndKeepsTheCornerPixel) {
    for (int bits : {8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        startAt(bits);
        TDirectDrawSurface* s = surface(4, 4);
        TDirectDrawSurface* painted = surface(1, 1);
        // 0x5A fits into 8 bits, so it reads back unchanged at every depth and shows whether
        // ColorMatch restored the corner.
        s->SetPixel(0, 0, 0x5A);
        for (TColor color : {clBlack, clWhite, TColor(0x00336699), clBtnFace}) {
            painted->Canvas()->Brush()->SetColor(color);
            painted->Canvas()->FillRect(Rect(0, 0, 1, 1));
            // The context is given back before the surface's pixel is read.
            painted->Canvas()->Release();
            EXPECT_EQ(s->ColorMatch(color), painted->GetPixel(0, 0)) << std::hex << color;
            EXPECT_EQ(s->GetPixel(0, 0), 0x5Au);
        }
        EXPECT_EQ(s->ColorMatch(clBlack), 0u);
        delete form;
        form = nullptr;
    }
}

TEST_F(SurfaceWrapperTest, ColorMatchFindsNothingWithoutSurfaceOrLock) {
    startAt(16);
    // 0xFFFFFFFF stands for no match; at 16 bits it cannot be confused with white, which is
    // 0xFFFF.
    EXPECT_EQ(surface(0, 0)->ColorMatch(clWhite), 0xFFFFFFFFu);
    TDirectDrawSurface* s = surface(2, 2);
    machine->faults().failNext("IDirectDrawSurface2::Lock", DDERR_SURFACELOST);
    EXPECT_EQ(s->ColorMatch(clWhite), 0xFFFFFFFFu);
    // Even when the lock fails, ColorMatch must not leave the surface's context held.
    EXPECT_FALSE(info(s).dcHeld);
}

} // namespace
