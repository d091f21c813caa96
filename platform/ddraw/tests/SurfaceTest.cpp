// Surfaces: where their memory goes and what it costs, descriptions, locks, device contexts,
// colour keys, lost and restored memory, duplicates and attached z-buffers.
#include "DirectDrawFixture.h"

#include <cstring>

using namespace ddtest;
using standin::ddraw::MemoryKind;

namespace {

// depth counts the stencil bits too: zFormat(32, 8) means 24 bits of depth and 8 of stencil. The
// stencil flag is set only when there are such bits.
DDPIXELFORMAT zFormat(DWORD depth, DWORD stencil = 0) {
    DDPIXELFORMAT f{};
    f.dwSize = DDPIXELFORMAT_SIZE;
    f.dwFlags = DDPF_ZBUFFER | (stencil ? DDPF_STENCILBUFFER : 0);
    f.dwZBufferBitDepth = depth;
    f.dwStencilBitDepth = stencil;
    return f;
}

// Works on its own copy of the description. The flag must go with the format, since it is what
// marks the field as filled in.
DDSURFACEDESC2 withFormat(DDSURFACEDESC2 d, const DDPIXELFORMAT& f) {
    d.dwFlags |= DDSD_PIXELFORMAT;
    d.ddpfPixelFormat = f;
    return d;
}

} // namespace

class SurfaceTest : public DirectDrawTest {};

TEST_F(SurfaceTest, MemoryGoesWhereTheCapsSayAndIsChargedOnlyInVideoMemory) {
    IDirectDraw4* dd = directDraw4();
    struct Case {
        const char* what;
        DWORD caps;
        DWORD caps2;
        MemoryKind memory;
        // The one memory bit GetSurfaceDesc must report, even where the request named no memory.
        DWORD reportedMemoryBit;
    };
    // In the numeric caps 0x40 is offscreen plain, 0x800 system memory, 0x1000 texture, 0x2000 3D
    // device and 0x4000 video memory. Without a memory bit a surface goes to video memory; a
    // managed texture goes to system memory although its caps do not say so.
    const Case cases[] = {
        {"offscreen", DDSCAPS_OFFSCREENPLAIN, 0, MemoryKind::Video, DDSCAPS_VIDEOMEMORY},
        {"system offscreen", 0x840, 0, MemoryKind::System, DDSCAPS_SYSTEMMEMORY},
        {"video offscreen", 0x4040, 0, MemoryKind::Video, DDSCAPS_VIDEOMEMORY},
        {"3D offscreen", 0x2040, 0, MemoryKind::Video, DDSCAPS_VIDEOMEMORY},
        {"texture", DDSCAPS_TEXTURE, 0, MemoryKind::Video, DDSCAPS_VIDEOMEMORY},
        {"system texture", 0x1800, 0, MemoryKind::System, DDSCAPS_SYSTEMMEMORY},
        {"managed texture", DDSCAPS_TEXTURE, DDSCAPS2_TEXTUREMANAGE, MemoryKind::System,
         DDSCAPS_SYSTEMMEMORY},
    };
    for (const Case& c : cases) {
        const int64_t before = machine->display().chargedVideoMemory();
        DDSURFACEDESC2 desc = plain2(30, 10, c.caps);
        desc.ddsCaps.dwCaps2 = c.caps2;
        IDirectDrawSurface4* s = create(dd, desc);
        ASSERT_NE(s, nullptr) << c.what;
        const auto info = infoOf(s);
        EXPECT_EQ(info.memory, c.memory) << c.what;
        // The charge follows the pitch, not the width: 30 pixels of 2 bytes are 60, rounded up to
        // a pitch of 64, so ten rows cost 640 bytes.
        const int64_t bytes = int64_t(info.pitch) * 10;
        EXPECT_EQ(info.chargedBytes, c.memory == MemoryKind::Video ? bytes : 0) << c.what;
        EXPECT_EQ(machine->display().chargedVideoMemory() - before, info.chargedBytes) << c.what;
        DDSURFACEDESC2 got{};
        got.dwSize = DDSURFACEDESC2_SIZE;
        ASSERT_EQ(s->GetSurfaceDesc(&got), DD_OK);
        // The reported caps are checked in two halves: here the memory bit, which the surface may
        // add, and then the rest, which must equal the request.
        EXPECT_EQ(got.ddsCaps.dwCaps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY),
                  c.reportedMemoryBit)
            << c.what;
        EXPECT_EQ(got.ddsCaps.dwCaps & ~DWORD(DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY),
                  c.caps & ~DWORD(DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY))
            << c.what;
        s->Release();
        EXPECT_EQ(machine->display().chargedVideoMemory(), before) << c.what << ": refunded";
    }
    dd->Release();
}

TEST_F(SurfaceTest, VideoMemoryRunsOutWithoutFallingBackToSystemMemory) {
    IDirectDraw2* dd = directDraw2();
    // The framebuffer is taken out of display.memory first, leaving 30000 bytes. The first surface
    // uses 100 x 2 x 100 = 20000, and the remaining 10000 cannot hold a second.
    const int64_t framebuffer = machine->display().framebufferBytes();
    // Room for one 100 x 100 surface of the desktop's 16 bits.
    machine->profile().set("display.memory", std::to_string(framebuffer + 30000));
    IDirectDrawSurface2* first = create(dd, plain(100, 100));
    ASSERT_NE(first, nullptr);
    DDSURFACEDESC desc = plain(100, 100);
    LPDIRECTDRAWSURFACE second = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(second, nullptr);
    // The framebuffer is not part of this figure, and the refused surface added nothing to it.
    EXPECT_EQ(machine->display().chargedVideoMemory(), 20000);
    desc.ddsCaps.dwCaps = 0x840;
    ASSERT_EQ(dd->CreateSurface(&desc, &second, nullptr), DD_OK) << "the retry the programs make";
    second->Release();

    // Makes room again, so the failures that follow come from the injected faults and not from
    // full memory.
    first->Release();
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    // This fault strikes the allocation and not the call, which then reports
    // DDERR_OUTOFVIDEOMEMORY by itself.
    machine->faults().failNext("VideoMemory", 0);
    EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_OUTOFVIDEOMEMORY);
    // The filter limits the fault to video memory. The system surface passes without using it up,
    // so it is still waiting for the video surface after it.
    machine->faults().failNext("IDirectDraw2::CreateSurface", DDERR_GENERIC, 1, "memory=video");
    desc.ddsCaps.dwCaps = 0x840;
    ASSERT_EQ(dd->CreateSurface(&desc, &second, nullptr), DD_OK) << "the filter spares system";
    second->Release();
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_GENERIC);

    // Zero means no memory at all, not an unlimited amount.
    machine->profile().set("display.memory", "0");
    EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(machine->display().chargedVideoMemory(), 0);
    dd->Release();
}

TEST_F(SurfaceTest, RequestsThatCannotBeMetAreRefused) {
    IDirectDraw4* dd = directDraw4();
    DDSURFACEDESC2 noSize = plain2(10, 10);
    // The width and height are still in the record, but without their flags they do not count.
    noSize.dwFlags = DDSD_CAPS;
    DDSURFACEDESC2 emptyFormat = plain2(10, 10);
    emptyFormat.dwFlags |= DDSD_PIXELFORMAT;
    // The format is announced and has its right size, yet holds neither a kind nor masks.
    emptyFormat.ddpfPixelFormat.dwSize = DDPIXELFORMAT_SIZE;
    DDPIXELFORMAT fourCC{};
    fourCC.dwSize = DDPIXELFORMAT_SIZE;
    fourCC.dwFlags = DDPF_FOURCC;
    fourCC.dwFourCC = 0x31545844;
    DDPIXELFORMAT overlapping = formatOf(16);
    // In a 5-6-5 format red is 0xF800, so a green mask of 0x0FE0 shares bit 0x0800 with it.
    overlapping.dwGBitMask = 0x0FE0;
    // 0x4840 asks for system memory (0x800) and video memory (0x4000) at once.
    DDSURFACEDESC2 bothMemories = plain2(10, 10, 0x4840);
    DDSURFACEDESC2 unmanaged = plain2(10, 10);
    unmanaged.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    struct Case {
        const char* what;
        DDSURFACEDESC2 desc;
        HRESULT expected;
    };
    // Two limits are told apart: 16385 is one pixel too wide, while 16384 x 16384 passes the width
    // limit but needs 1 GiB at 32 bits. The flip chains (0x218: primary, flip, complex) show an
    // order of checks: one back buffer fails for want of exclusive mode, while four fail as bad
    // parameters in the same windowed state.
    const Case cases[] = {
        {"no size", noSize, DDERR_INVALIDPARAMS},
        {"zero width", plain2(0, 10), DDERR_INVALIDPARAMS},
        {"too wide", plain2(16385, 1), DDERR_OUTOFMEMORY},
        {"over the byte ceiling", plain2(16384, 16384, DDSCAPS_SYSTEMMEMORY, 32),
         DDERR_OUTOFMEMORY},
        {"empty pixel format", emptyFormat, DDERR_INVALIDPIXELFORMAT},
        {"FourCC", withFormat(plain2(8, 8, DDSCAPS_TEXTURE), fourCC), DDERR_INVALIDPIXELFORMAT},
        {"overlapping masks", withFormat(plain2(8, 8), overlapping), DDERR_INVALIDPIXELFORMAT},
        {"z caps, colour format", plain2(8, 8, DDSCAPS_ZBUFFER, 16), DDERR_INVALIDPIXELFORMAT},
        {"z caps, no format", plain2(8, 8, DDSCAPS_ZBUFFER), DDERR_INVALIDPIXELFORMAT},
        {"z format, no z caps", withFormat(plain2(8, 8), zFormat(16)), DDERR_INVALIDPIXELFORMAT},
        {"both memories", bothMemories, DDERR_INVALIDCAPS},
        {"managed without texture", unmanaged, DDERR_INVALIDCAPS},
        {"back buffer asked for", plain2(8, 8, DDSCAPS_BACKBUFFER), DDERR_INVALIDCAPS},
        {"flip chain while windowed", primary2(0x218, 1), DDERR_NOEXCLUSIVEMODE},
        {"primary with a size",
         [] {
             DDSURFACEDESC2 d = primary2();
             d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
             d.dwWidth = d.dwHeight = 8;
             return d;
         }(),
         DDERR_INVALIDPARAMS},
        {"four back buffers", primary2(0x218, 4), DDERR_INVALIDPARAMS},
    };
    for (const Case& c : cases) {
        // A copy, since CreateSurface takes a pointer to a description that is not const.
        DDSURFACEDESC2 desc = c.desc;
        LPDIRECTDRAWSURFACE4 s = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), c.expected) << c.what;
        // s starts as null each time round, so this shows that a refusal hands nothing out.
        EXPECT_EQ(s, nullptr) << c.what;
    }
    DDSURFACEDESC2 wrongSize = plain2(8, 8);
    wrongSize.dwSize = DDSURFACEDESC_SIZE;
    LPDIRECTDRAWSURFACE4 s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&wrongSize, &s, nullptr), DDERR_INVALIDPARAMS);

    // One primary per object.
    IDirectDrawSurface4* p = create(dd, primary2());
    DDSURFACEDESC2 again = primary2();
    EXPECT_EQ(dd->CreateSurface(&again, &s, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
    p->Release();
    // The limit is on living primaries: once the first is released, the same request succeeds.
    EXPECT_EQ(dd->CreateSurface(&again, &s, nullptr), DD_OK);
    s->Release();
    dd->Release();

    LPDIRECTDRAW noLevel = nullptr;
    // No cooperative level is set on this object, and that alone makes an ordinary request fail.
    ASSERT_EQ(DirectDrawCreate(nullptr, &noLevel, nullptr), DD_OK);
    DDSURFACEDESC d1 = plain(8, 8);
    LPDIRECTDRAWSURFACE s1 = nullptr;
    EXPECT_EQ(noLevel->CreateSurface(&d1, &s1, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    noLevel->Release();
}

TEST_F(SurfaceTest, DescriptionsCarrySizePitchFormatKeyAndTextureStage) {
    // Set before any surface exists, because the pitch is fixed when the memory is laid out. The
    // odd extra catches code that works out the pitch from the width.
    machine->profile().set("display.pitch_extra", "3");
    IDirectDraw4* dd = directDraw4();
    DDPIXELFORMAT argb1555{};
    argb1555.dwSize = DDPIXELFORMAT_SIZE;
    argb1555.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    argb1555.dwRGBBitCount = 16;
    argb1555.dwRBitMask = 0x7C00;
    argb1555.dwGBitMask = 0x03E0;
    argb1555.dwBBitMask = 0x001F;
    argb1555.dwRGBAlphaBitMask = 0x8000;
    DDSURFACEDESC2 request = withFormat(plain2(13, 7, DDSCAPS_TEXTURE), argb1555);
    // The stage and the key are read only when their flags are set; both must come back in the
    // description.
    request.dwFlags |= DDSD_TEXTURESTAGE | DDSD_CKSRCBLT;
    request.dwTextureStage = 2;
    request.ddckCKSrcBlt = {0x1234, 0x1234};
    IDirectDrawSurface4* s = create(dd, request);
    ASSERT_NE(s, nullptr);
    DDSURFACEDESC2 d{};
    d.dwSize = DDSURFACEDESC2_SIZE;
    ASSERT_EQ(s->GetSurfaceDesc(&d), DD_OK);
    EXPECT_EQ(d.dwWidth, 13u);
    EXPECT_EQ(d.dwHeight, 7u);
    EXPECT_EQ(d.lPitch, 32 + 3) << "13 x 2 bytes rounded to 8, plus the extra";
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBAlphaBitMask, 0x8000u);
    EXPECT_NE(d.ddpfPixelFormat.dwFlags & DDPF_ALPHAPIXELS, 0u);
    EXPECT_EQ(d.dwTextureStage, 2u);
    EXPECT_NE(d.dwFlags & DDSD_CKSRCBLT, 0u);
    EXPECT_EQ(d.ddckCKSrcBlt.dwColorSpaceLowValue, 0x1234u);
    EXPECT_EQ(infoOf(s).format.alphaMask, 0x8000u);
    // The older, smaller size is refused by this interface. d is left with that size, so the loop
    // below starts from a fresh record.
    d.dwSize = DDSURFACEDESC_SIZE;
    EXPECT_EQ(s->GetSurfaceDesc(&d), DDERR_INVALIDPARAMS);

    // z-buffers of 16, 24 (+8 stencil) and 32 bits report the format asked for.
    for (const DDPIXELFORMAT& z : {zFormat(16), zFormat(32, 8), zFormat(32)}) {
        IDirectDrawSurface4* zs =
            create(dd, withFormat(plain2(16, 16, DDSCAPS_ZBUFFER | 0x800), z));
        ASSERT_NE(zs, nullptr);
        d = DDSURFACEDESC2{};
        d.dwSize = DDSURFACEDESC2_SIZE;
        ASSERT_EQ(zs->GetSurfaceDesc(&d), DD_OK);
        EXPECT_EQ(d.ddpfPixelFormat.dwZBufferBitDepth, z.dwZBufferBitDepth);
        // Equal flags mean the stencil flag comes back for the 24+8 format and is not invented for
        // the others.
        EXPECT_EQ(d.ddpfPixelFormat.dwFlags, z.dwFlags);
        // The stencil shares the 32-bit pixel with the depth, so only the 16-bit format is stored
        // in 16 bits.
        EXPECT_EQ(infoOf(zs).format.bitsPerPixel, z.dwZBufferBitDepth == 16 ? 16 : 32);
        zs->Release();
    }
    s->Release();
    dd->Release();
}

TEST_F(SurfaceTest, NewSurfacesStartZeroFilled) {
    IDirectDraw2* dd = directDraw2();
    for (int bits : {8, 16, 24, 32}) {
        // Nine pixels give rows that do not end on a pitch boundary at any of these depths, 27
        // bytes at 24 bits for instance.
        IDirectDrawSurface2* s = create(dd, plain(9, 5, DDSCAPS_OFFSCREENPLAIN, bits));
        for (uint32_t v : pixelsOf(s)) ASSERT_EQ(v, 0u) << bits;
        s->Release();
    }
    dd->Release();
}

TEST_F(SurfaceTest, LockGivesTheRectanglesMemoryAndPitchAndRefusesWhatItCannotLock) {
    machine->profile().set("display.pitch_extra", "5");
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* s = create(dd, plain(20, 10, 0x840, 24));
    const auto info = infoOf(s);
    DDSURFACEDESC d{};
    d.dwSize = DDSURFACEDESC_SIZE;
    RECT r{3, 2, 10, 8};
    ASSERT_EQ(s->Lock(&r, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(d.lPitch, info.pitch);
    // The pointer is to the rectangle's top left corner: two full rows down, then three pixels of
    // 3 bytes, which is 9 bytes in.
    EXPECT_EQ(d.lpSurface, info.pixels.bits + 2 * info.pitch + 3 * 3);
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 24u);
    // The description still gives the width of the whole surface, not the 7 pixels locked.
    EXPECT_EQ(d.dwWidth, 20u);
    EXPECT_TRUE(infoOf(s).locked);

    DDSURFACEDESC again{};
    again.dwSize = DDSURFACEDESC_SIZE;
    const uint64_t warnings = standin::ddraw::protocolWarnings();
    EXPECT_EQ(s->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    // A second lock is also counted as a breach of protocol, apart from the error it returns.
    EXPECT_EQ(standin::ddraw::protocolWarnings(), warnings + 1);
    HDC dc = nullptr;
    EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
    // The lock started at row 2, column 3, so the start of the surface is not its pointer. The
    // refusal leaves the lock in place, and the next Unlock ends it.
    EXPECT_EQ(s->Unlock(info.pixels.bits), DDERR_INVALIDPARAMS) << "not what the lock gave";
    EXPECT_EQ(s->Unlock(d.lpSurface), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

    // In turn: left of the surface, one pixel past its width of 20, of zero width, and with left
    // and right swapped.
    for (RECT bad : {RECT{-1, 0, 5, 5}, RECT{0, 0, 21, 5}, RECT{5, 5, 5, 6}, RECT{6, 0, 5, 5}})
        EXPECT_EQ(s->Lock(&bad, &d, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
    EXPECT_EQ(s->Lock(nullptr, &d, 0x800, nullptr), DDERR_INVALIDPARAMS);
    machine->faults().failNext("IDirectDrawSurface2::Lock", DDERR_GENERIC);
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_GENERIC);
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    // Only the two locks that succeeded count; the busy, malformed and injected failures do not.
    EXPECT_EQ(infoOf(s).lockCount, 2);
    s->Release();

    IDirectDraw4* dd4 = directDraw4();
    IDirectDrawSurface4* s4 = create(dd4, plain2(8, 8));
    DDSURFACEDESC2 d2{};
    d2.dwSize = DDSURFACEDESC2_SIZE;
    RECT part{1, 1, 4, 4}, other{0, 0, 4, 4};
    ASSERT_EQ(s4->Lock(&part, &d2, DDLOCK_WAIT, nullptr), DD_OK);
    // This interface names the lock by its rectangle instead of a pointer, and it must be the one
    // that was locked.
    EXPECT_EQ(s4->Unlock(&other), DDERR_INVALIDRECT);
    EXPECT_EQ(s4->Unlock(&part), DD_OK);
    s4->Release();
    dd4->Release();
    dd->Release();
}

TEST_F(SurfaceTest, GdiDrawsTextOnSurfacesOfEveryDepthWhileTheDcCountsAsALock) {
    IDirectDraw2* dd = directDraw2();
    struct Case {
        int bits;
        uint32_t white;
    };
    // White is the last palette index at 8 bits. At 32 bits the unused top byte stays zero, so the
    // value is the same as at 24 bits.
    for (const Case& c : {Case{8, 255}, Case{16, 0xFFFF}, Case{24, 0xFFFFFF}, Case{32, 0xFFFFFF}}) {
        IDirectDrawSurface2* s = create(dd, plain(64, 24, 0x840, c.bits));
        HDC dc = nullptr;
        ASSERT_EQ(s->GetDC(&dc), DD_OK) << c.bits;
        ASSERT_NE(dc, nullptr);
        EXPECT_TRUE(infoOf(s).dcHeld);
        HDC second = nullptr;
        EXPECT_EQ(s->GetDC(&second), DDERR_DCALREADYCREATED);
        DDSURFACEDESC d{};
        d.dwSize = DDSURFACEDESC_SIZE;
        EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
        // Parameters are checked before the state: the missing effects record is reported here
        // although the surface is busy, and the same fill with a proper record then gives
        // DDERR_SURFACEBUSY.
        EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
        DDBLTFX fx{};
        fx.dwSize = DDBLTFX_SIZE;
        EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);

        SetTextColor(dc, RGB(255, 255, 255));
        // Without this GDI would also paint the box behind the letters, and in white by default,
        // which would pass for ink.
        SetBkMode(dc, TRANSPARENT);
        ASSERT_TRUE(TextOutA(dc, 2, 2, "Hi", 2));
        // A foreign handle is refused and the surface stays held, so the real one can still be
        // given back.
        EXPECT_EQ(s->ReleaseDC(reinterpret_cast<HDC>(1)), DDERR_INVALIDPARAMS);
        EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
        EXPECT_FALSE(infoOf(s).dcHeld);

        int ink = 0, other = 0;
        // Read only after ReleaseDC, since the held context keeps others from the memory. A pixel
        // is either the text's white or zero; anything else would mean blending or a wrong colour
        // conversion.
        for (uint32_t v : pixelsOf(s)) {
            if (v == c.white)
                ++ink;
            else if (v != 0)
                ++other;
        }
        EXPECT_GT(ink, 10) << c.bits;
        EXPECT_EQ(other, 0) << c.bits << ": no colour but the text's and the cleared memory";
        s->Release();
    }
    dd->Release();
}

TEST_F(SurfaceTest, SourceColourKeysAreSingleValues) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* s = create(dd, plain(4, 4));
    DDCOLORKEY key{};
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
    DDCOLORKEY set{0x07E0, 0x07E0};
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &set), DD_OK);
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0x07E0u);
    EXPECT_EQ(key.dwColorSpaceHighValue, 0x07E0u);
    DDCOLORKEY range{0x10, 0x20};
    // DDCKEY_COLORSPACE says that both ends count, and a true range is not supported. Without that
    // flag the same record is taken as the single key 0x10, and the high value reads 0x10 too.
    EXPECT_EQ(s->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &range), DDERR_UNSUPPORTED);
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &range), DD_OK) << "without a range: the low value";
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceHighValue, 0x10u);
    // 2 is DDCKEY_DESTBLT; a destination key cannot be set here.
    EXPECT_EQ(s->SetColorKey(2, &set), DDERR_INVALIDPARAMS);
    // A null key removes the one that is set, and GetColorKey then fails as it did on the new
    // surface.
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
    s->Release();
    dd->Release();
}

TEST_F(SurfaceTest, ModeChangesAndInjectionsLoseVideoMemoryAndRestoreGivesItBackCleared) {
    machine->profile().set("restore.pattern", "0xA5");
    IDirectDraw2* dd = exclusive2(640, 480, 16);
    IDirectDrawSurface2* video = create(dd, plain(8, 8));
    IDirectDrawSurface2* system = create(dd, plain(8, 8, 0x840));
    IDirectDrawSurface2* front = create(dd, primary());
    // A value unlike the restore pattern, so that the old contents can be told from the restored
    // ones.
    setPixel(video, 0, 0, 0x1234);

    // The new size replaces the video memory, so both video surfaces are lost while the one in
    // system memory keeps its own.
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(front->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(system->IsLost(), DD_OK);
    DDSURFACEDESC d{};
    d.dwSize = DDSURFACEDESC_SIZE;
    HDC dc = nullptr;
    EXPECT_EQ(video->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(video->GetDC(&dc), DDERR_SURFACELOST);
    // The destination is intact, but a lost source is enough to refuse the copy.
    EXPECT_EQ(system->BltFast(0, 0, video, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);

    EXPECT_EQ(video->Restore(), DD_OK);
    EXPECT_EQ(video->IsLost(), DD_OK);
    // The pattern byte fills all the memory, so a 16-bit pixel reads 0xA5A5 and the 0x1234 written
    // earlier is gone.
    EXPECT_EQ(pixelAt(video, 0, 0), 0xA5A5u) << "memory comes back with the restore pattern";
    EXPECT_EQ(infoOf(video).restoreCount, 1);
    // It was made at 640x480 and the display is now at 800x600, so its memory no longer fits the
    // mode.
    EXPECT_EQ(front->Restore(), DDERR_WRONGMODE) << "the primary of another mode stays lost";
    EXPECT_EQ(system->Restore(), DD_OK);
    EXPECT_EQ(infoOf(system).restoreCount, 0) << "nothing to restore";

    // While the display is taken away a video surface is lost and cannot be restored; Restore
    // works only after giveDisplay.
    machine->display().takeDisplay();
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(video->Restore(), DDERR_NOEXCLUSIVEMODE);
    machine->display().giveDisplay();
    EXPECT_EQ(video->Restore(), DD_OK);

    // The two events differ in reach: the first spares system memory, and the second is the only
    // thing in this test that loses it.
    machine->notify(standin::machine::MachineEvent::VideoSurfacesLost);
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(system->IsLost(), DD_OK);
    machine->notify(standin::machine::MachineEvent::AllSurfacesLost);
    EXPECT_EQ(system->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(system->Restore(), DD_OK);

    front->Release();
    system->Release();
    video->Release();
    dd->Release();
}

TEST_F(SurfaceTest, ADcHeldOverAModeChangeNoLongerDrawsIntoTheOldFramebuffer) {
    IDirectDraw2* dd = exclusive2(320, 200, 8);
    IDirectDrawSurface2* front = create(dd, primary());
    HDC dc = nullptr;
    ASSERT_EQ(front->GetDC(&dc), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(1024, 768, 32, 0, 0), DD_OK);
    // The context was made for the 320x200 framebuffer, which the mode change replaced. Drawing
    // has to fail, or it would write to memory that is no longer the screen's.
    EXPECT_FALSE(TextOutA(dc, 0, 0, "gone", 4));
    // Giving the context back still works on a lost surface, so a program can always tidy up.
    EXPECT_EQ(front->ReleaseDC(dc), DD_OK);
    front->Release();
    dd->Release();
}

TEST_F(SurfaceTest, DuplicatesShareMemoryButNotTheirReferences) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* s = create(dd, plain(4, 4));
    DDCOLORKEY key{5, 5};
    s->SetColorKey(DDCKEY_SRCBLT, &key);
    LPDIRECTDRAWSURFACE v1 = nullptr;
    // DuplicateSurface takes the oldest surface interface. The reference gained here is dropped
    // right after the copy, or the count of zero expected from s below would not be reached.
    ASSERT_EQ(s->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<void**>(&v1)), DD_OK);
    LPDIRECTDRAWSURFACE copy = nullptr;
    ASSERT_EQ(dd->DuplicateSurface(v1, &copy), DD_OK);
    v1->Release();
    setPixel(s, 1, 1, 0xBEEF);
    EXPECT_EQ(pixelAt(copy, 1, 1), 0xBEEFu);
    // The key was set before the duplicate was made and came along with it.
    EXPECT_EQ(infoOf(copy).sourceKey, std::optional<uint32_t>(5));
    const int64_t charged = machine->display().chargedVideoMemory();
    // The original's count reaches zero at once, because the duplicate holds the shared memory and
    // not the surface object. The charge ends only when the copy goes as well.
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(machine->display().chargedVideoMemory(), charged) << "the duplicate holds it";
    EXPECT_EQ(pixelAt(copy, 1, 1), 0xBEEFu);
    EXPECT_EQ(copy->Release(), 0u);
    EXPECT_EQ(machine->display().chargedVideoMemory(), 0);

    IDirectDrawSurface2* front = create(dd, primary());
    ASSERT_EQ(front->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<void**>(&v1)), DD_OK);
    EXPECT_EQ(dd->DuplicateSurface(v1, &copy), DDERR_CANTDUPLICATE);
    // copy still held the address of the released duplicate, so null here shows that a refusal
    // clears the pointer.
    EXPECT_EQ(copy, nullptr);
    v1->Release();
    front->Release();
    dd->Release();
}

TEST_F(SurfaceTest, AZBufferIsAttachedToATargetOfItsSizeWhichKeepsItAlive) {
    IDirectDraw4* dd = directDraw4();
    IDirectDrawSurface4* target = create(dd, plain2(32, 24, 0x2040));
    IDirectDrawSurface4* z = create(dd, withFormat(plain2(32, 24, DDSCAPS_ZBUFFER), zFormat(16)));
    IDirectDrawSurface4* smallZ =
        create(dd, withFormat(plain2(16, 24, DDSCAPS_ZBUFFER), zFormat(16)));
    IDirectDrawSurface4* plainSurface = create(dd, plain2(32, 24));

    // Three refusals with their reasons: a z-buffer 16 wide on a target 32 wide, a surface that is
    // no z-buffer, and the right pair the wrong way round.
    EXPECT_EQ(target->AddAttachedSurface(smallZ), DDERR_INVALIDPARAMS);
    EXPECT_EQ(target->AddAttachedSurface(plainSurface), DDERR_CANNOTATTACHSURFACE);
    EXPECT_EQ(z->AddAttachedSurface(target), DDERR_CANNOTATTACHSURFACE);
    ASSERT_EQ(target->AddAttachedSurface(z), DD_OK);
    EXPECT_EQ(target->AddAttachedSurface(z), DDERR_SURFACEALREADYATTACHED);
    EXPECT_EQ(infoOf(target).zBuffer, infoOf(z).id);
    HDC dc = nullptr;
    EXPECT_EQ(z->GetDC(&dc), DDERR_CANTCREATEDC);

    DDSCAPS2 zCaps{DDSCAPS_ZBUFFER, 0, 0, 0};
    LPDIRECTDRAWSURFACE4 found = nullptr;
    ASSERT_EQ(target->GetAttachedSurface(&zCaps, &found), DD_OK);
    EXPECT_EQ(found, z);
    // GetAttachedSurface adds a reference for the caller. Left unreleased it would spoil the
    // counts checked at the end.
    found->Release();
    DDSCAPS2 backCaps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    EXPECT_EQ(target->GetAttachedSurface(&backCaps, &found), DDERR_NOTFOUND);

    // The test's own reference goes here, leaving the attachment's. Releasing the target then
    // drops the last one and the z-buffer disappears with it.
    EXPECT_EQ(z->Release(), 1u) << "the target holds one";
    EXPECT_EQ(target->Release(), 0u);
    // Only smallZ and plainSurface are left.
    EXPECT_EQ(standin::ddraw::surfaces().size(), 2u) << "the z-buffer went with its target";
    smallZ->Release();
    plainSurface->Release();
    dd->Release();
}

TEST_F(SurfaceTest, SurfacesKeepTheirClipperAndPaletteAliveAndHandOutReferences) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* s = create(dd, plain(4, 4, 0x840, 8));
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    PALETTEENTRY entries[256] = {};
    LPDIRECTDRAWPALETTE palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);

    LPDIRECTDRAWCLIPPER got = nullptr;
    EXPECT_EQ(s->GetClipper(&got), DDERR_NOCLIPPERATTACHED);
    LPDIRECTDRAWPALETTE gotPalette = nullptr;
    EXPECT_EQ(s->GetPalette(&gotPalette), DDERR_NOPALETTEATTACHED);
    ASSERT_EQ(s->SetClipper(clipper), DD_OK);
    ASSERT_EQ(s->SetPalette(palette), DD_OK);
    // The test gives up its own references early; from here on only the surface keeps the clipper
    // and the palette alive.
    EXPECT_EQ(clipper->Release(), 1u);
    EXPECT_EQ(palette->Release(), 1u);
    ASSERT_EQ(s->GetClipper(&got), DD_OK);
    EXPECT_EQ(got, clipper);
    // One reference belongs to the surface and one to the caller of GetClipper.
    EXPECT_EQ(referencesOf(got), 2u);
    got->Release();
    ASSERT_EQ(s->GetPalette(&gotPalette), DD_OK);
    gotPalette->Release();

    LPVOID creator = nullptr;
    ASSERT_EQ(s->GetDDInterface(&creator), DD_OK);
    // The interface handed out counts on the same object as dd, so it has to be released like any
    // other reference.
    EXPECT_EQ(referencesOf(dd), 2u);
    static_cast<IDirectDraw*>(creator)->Release();

    EXPECT_EQ(s->Release(), 0u);
    // Only the DirectDraw object itself remains.
    EXPECT_EQ(standin::ddraw::liveObjects().size(), 1u) << "clipper and palette went with it";
    dd->Release();
}

TEST_F(SurfaceTest, OneAndFourBitSurfacesAreMadeFromTheirIndexedFormats) {
    IDirectDraw4* dd = directDraw4();
    for (DWORD bits : {1u, 4u}) {
        DDPIXELFORMAT f{};
        f.dwSize = DDPIXELFORMAT_SIZE;
        // The palette flag and the bit count must agree. The loop first makes the matching pair
        // and then sets the count to 8 to break it.
        f.dwFlags = DDPF_RGB | (bits == 1 ? DDPF_PALETTEINDEXED1 : DDPF_PALETTEINDEXED4);
        f.dwRGBBitCount = bits;
        IDirectDrawSurface4* s = create(dd, withFormat(plain2(9, 2, 0x840), f));
        ASSERT_NE(s, nullptr) << bits;
        DDSURFACEDESC2 d{};
        d.dwSize = DDSURFACEDESC2_SIZE;
        ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, bits);
        // Nine pixels take 2 bytes at 1 bit and 5 bytes at 4 bits; both round up to 8.
        EXPECT_EQ(d.lPitch, 8) << "the row's bytes rounded to the alignment";
        // Pixel 8 lies beyond the first byte at both depths, in the second byte at 1 bit and the
        // fifth at 4 bits, so the position inside the row is tested too.
        standin::machine::writePixel(infoOf(s).format, static_cast<uint8_t*>(d.lpSurface), 8, 1);
        s->Unlock(nullptr);
        EXPECT_EQ(pixelAt(s, 8, 0), 1u);
        s->Release();
        f.dwRGBBitCount = 8;
        LPDIRECTDRAWSURFACE4 wrong = nullptr;
        DDSURFACEDESC2 mismatched = withFormat(plain2(9, 2, 0x840), f);
        EXPECT_EQ(dd->CreateSurface(&mismatched, &wrong, nullptr), DDERR_INVALIDPIXELFORMAT);
    }
    dd->Release();
}

TEST_F(SurfaceTest, SurfaceRecordsAreWrittenWhenAskedFor) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* quiet = create(dd, plain(4, 4));
    quiet->Release();
    EXPECT_TRUE(machine->log().recordsOf("surface").empty());
    // Read when a surface is made or released, so it takes effect although dd already exists.
    machine->profile().set("ddraw.log_surfaces", "true");
    IDirectDrawSurface2* s = create(dd, plain(4, 4, 0x840));
    s->Release();
    // Wider than the limit of 16384, so that a failed creation leaves a record too.
    DDSURFACEDESC tooBig = plain(20000, 4);
    LPDIRECTDRAWSURFACE none = nullptr;
    dd->CreateSurface(&tooBig, &none, nullptr);
    const auto records = machine->log().recordsOf("surface");
    // One record each for the creation, the release and the refused creation.
    ASSERT_EQ(records.size(), 3u);
    // rfind from position 0 finds the text only at the very start. The number after the # is left
    // out because it depends on how many surfaces came before.
    EXPECT_EQ(records[0].text.rfind("create caps=0x840 memory=system 4x4 0x00000000 #", 0), 0u)
        << records[0].text;
    EXPECT_EQ(records[1].text.rfind("release #", 0), 0u) << records[1].text;
    EXPECT_NE(records[2].text.find("0x8876090A"), std::string::npos) << records[2].text;
    dd->Release();
}

namespace {

// A texture interface another layer adds to texture surfaces only.
struct TextureInterface final : IUnknown {
    explicit TextureInterface(IDirectDrawSurface4* owner) : surface(owner) {}
    // This and the two methods below pass everything to the surface. Both interfaces therefore
    // share one reference count, and holding either keeps the surface alive.
    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override {
        return surface->QueryInterface(riid, ppvObj);
    }
    ULONG WINAPI AddRef() override { return surface->AddRef(); }
    ULONG WINAPI Release() override { return surface->Release(); }
    // Not counted: a reference of its own would go to the shared count and keep the surface from
    // ever reaching zero.
    IDirectDrawSurface4* surface;
};

struct TextureExtension : standin::ddraw::Extension {
    explicit TextureExtension(IDirectDrawSurface4* surface) : texture(surface) {}
    // Hands out the address of the member, so the pointer is valid only as long as this extension
    // exists.
    void* interfacePointer() override { return &texture; }
    TextureInterface texture;
};

constexpr IID kTextureIid = {0x22222222, 0x3333, 0x4444, {8, 7, 6, 5, 4, 3, 2, 1}};

void registerTextureInterface() {
    // The function decides for each surface. Returning null, as it does without the texture caps
    // or when the description cannot be read, makes QueryInterface answer E_NOINTERFACE.
    standin::ddraw::registerSurfaceInterface(
        kTextureIid, "ITexture",
        [](IDirectDrawSurface4* surface) -> std::unique_ptr<standin::ddraw::Extension> {
            DDSURFACEDESC2 d{};
            d.dwSize = DDSURFACEDESC2_SIZE;
            if (surface->GetSurfaceDesc(&d) != DD_OK || !(d.ddsCaps.dwCaps & DDSCAPS_TEXTURE))
                return nullptr;
            return std::make_unique<TextureExtension>(surface);
        });
}

} // namespace

TEST_F(SurfaceTest, AnInterfaceAnotherLayerAddsIsOfferedOnlyWhereItsMakerSaysSo) {
    registerTextureInterface();
    IDirectDraw4* dd = directDraw4();
    IDirectDrawSurface4* texture = create(dd, plain2(8, 8, DDSCAPS_TEXTURE));
    IDirectDrawSurface4* plainSurface = create(dd, plain2(8, 8));
    void* out = nullptr;
    EXPECT_EQ(plainSurface->QueryInterface(kTextureIid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(texture->QueryInterface(kTextureIid, &out), DD_OK);
    // Kept in its own variable because out is passed to another QueryInterface below, while this
    // reference is still needed for the last Release.
    auto* added = static_cast<IUnknown*>(out);
    EXPECT_EQ(texture->Release(), 1u) << "the added interface holds the surface";
    // The fault goes by the name given at registration, ITexture, and is reached through the added
    // interface because that one forwards to the surface.
    machine->faults().failNext("QueryInterface(IID_ITexture)", DDERR_GENERIC);
    EXPECT_EQ(added->QueryInterface(kTextureIid, &out), DDERR_GENERIC);
    // The last reference to the surface goes through the added interface, so added must not be
    // used after this.
    EXPECT_EQ(added->Release(), 0u);
    plainSurface->Release();
    dd->Release();
    EXPECT_TRUE(standin::ddraw::liveObjects().empty());
}
