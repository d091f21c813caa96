// Flip chains: memory rotating behind stable interfaces, vertical-blank pacing, the GDI
// surface, the video memory they take, and the hardware palette of the visible chain.
#include "DirectDrawFixture.h"

using namespace ddtest;

namespace {

// The colour is a raw pixel value; on an 8-bit surface it is a palette index.
DDBLTFX fillOf(DWORD raw) {
    DDBLTFX fx{};
    fx.dwSize = DDBLTFX_SIZE;
    fx.dwFillColor = raw;
    return fx;
}

// Reads the display's own buffer rather than a surface, so a test can compare what is on screen
// with what the front buffer claims.
uint32_t visiblePixel(standin::machine::Machine& m, int x, int y) {
    const standin::machine::PixelBuffer b = m.display().visibleSurface();
    return standin::machine::readPixel(b.format, b.row(y), x);
}

} // namespace

// Keeps the chain in members so that TearDown releases it even when an assertion ends a test
// early. A test that releases one of them itself must set it to null.
class FlipTest : public DirectDrawTest {
protected:
    // A chain of 1 + backBuffers in 640 x 480 x 8; front and first back buffer.
    void makeChain(DWORD backBuffers) {
        dd = exclusive2(640, 480, 8);
        front = create(dd, primary(0x218, backBuffers));
        ASSERT_NE(front, nullptr);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    }
    void TearDown() override {
        if (back) back->Release();
        if (front) front->Release();
        if (dd) dd->Release();
        // Checked once the three references are gone: whatever is still live was left behind by
        // the test.
        EXPECT_TRUE(standin::ddraw::liveObjects().empty());
        DirectDrawTest::TearDown();
    }

    IDirectDraw2* dd = nullptr;
    IDirectDrawSurface2* front = nullptr;
    IDirectDrawSurface2* back = nullptr;
};

TEST_F(FlipTest, EachFlipShowsWhatWasDrawnAndTheBackBufferNamesTheNextBufferToDraw) {
    for (DWORD backBuffers : {1u, 2u}) {
        SCOPED_TRACE(backBuffers);
        makeChain(backBuffers);
        const DWORD n = backBuffers + 1;
        const uint64_t presents = machine->display().presentCount();
        std::vector<uint8_t*> drawnInto;
        // Two full turns of the ring, 4 frames with one back buffer and 6 with two, so that each
        // buffer is drawn into twice.
        for (DWORD frame = 1; frame <= 2 * n; ++frame) {
            DDBLTFX fx = fillOf(frame);
            ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
                      DD_OK);
            // Noted before the flip, because afterwards back stands for other memory.
            drawnInto.push_back(infoOf(back).pixels.bits);
            ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
            EXPECT_EQ(visiblePixel(*machine, 10, 10), frame);
            EXPECT_EQ(pixelAt(front, 10, 10), frame) << "the front names what is shown";
            EXPECT_EQ(infoOf(front).pixels.bits, machine->display().visibleSurface().bits);
        }
        // The buffers take turns: every n-th frame lands in the same memory.
        for (size_t i = n; i < drawnInto.size(); ++i) EXPECT_EQ(drawnInto[i], drawnInto[i - n]);
        // Without this, a chain that drew into one buffer all the time would pass the check above.
        EXPECT_NE(drawnInto[0], drawnInto[1]);
        EXPECT_EQ(machine->display().presentCount() - presents, 2 * n);
        // The next pass builds its own chain. The members are cleared so that TearDown does not
        // release them a second time.
        back->Release();
        front->Release();
        dd->Release();
        back = front = nullptr;
        dd = nullptr;
    }
}

TEST_F(FlipTest, AWaitingFlipHappensAtTheNextVerticalBlankAndNoVsyncAtOnce) {
    makeChain(1);
    // Starts 1000 us into the first frame, so the wait has to end at 16666 and not a full period
    // later. The second flip starts exactly on a blank and goes on to the next, 33332.
    machine->clock().advanceUs(1000);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(machine->clock().nowUs(), 16666u);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(machine->clock().nowUs(), 2 * 16666u);
    // The clock must stand still here.
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_NOVSYNC), DD_OK);
    EXPECT_EQ(machine->clock().nowUs(), 2 * 16666u);
    const auto presents = machine->log().recordsOf("present");
    ASSERT_EQ(presents.size(), 3u);
    // The log gives the flip flags in hexadecimal: DDFLIP_WAIT is 1 and DDFLIP_NOVSYNC is 8.
    EXPECT_EQ(presents[0].text, "flip 0x1");
    EXPECT_EQ(presents[2].text, "flip 0x8");
}

TEST_F(FlipTest, FlipsAreRefusedWhereTheyCannotHappen) {
    makeChain(1);
    // Only the front buffer can start a flip, though the back buffer belongs to the same chain.
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
    EXPECT_EQ(front->Flip(front, DDFLIP_WAIT), DDERR_INVALIDPARAMS);
    EXPECT_EQ(front->Flip(back, DDFLIP_WAIT), DD_OK) << "the next buffer may be named";
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT | DDFLIP_NOVSYNC), DDERR_INVALIDPARAMS);
    IDirectDrawSurface2* offscreen = create(dd, plain(8, 8));
    EXPECT_EQ(offscreen->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
    offscreen->Release();

    DDSURFACEDESC d{};
    d.dwSize = DDSURFACEDESC_SIZE;
    // A lock on any buffer taking part holds up the flip, even with DDFLIP_WAIT. It is undone
    // before the next step, which would otherwise report busy too.
    ASSERT_EQ(back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACEBUSY);
    back->Unlock(nullptr);
    // The flip would succeed now, so the error can come only from the injected fault.
    machine->faults().failNext("IDirectDrawSurface2::Flip", DDERR_GENERIC);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_GENERIC);

    // Losing the display loses the chain. The display has to be given back before Restore can
    // succeed.
    machine->display().takeDisplay();
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    machine->display().giveDisplay();
    EXPECT_EQ(back->Restore(), DD_OK) << "restoring a member restores the chain";
    EXPECT_EQ(front->IsLost(), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

TEST_F(FlipTest, TheChainsBackBuffersAreChargedAndAChainThatDoesNotFitChargesNothing) {
    const int64_t buffer = 640 * 480;
    // One byte short of three buffers: 921599. The framebuffer takes 307200, which leaves 614399.
    // Two back buffers need 614400 and fail; one needs 307200 and fits.
    machine->profile().set("display.memory", std::to_string(3 * buffer - 1));
    dd = exclusive2(640, 480, 8);
    DDSURFACEDESC triple = primary(0x218, 2);
    LPDIRECTDRAWSURFACE s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&triple, &s, nullptr), DDERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(s, nullptr);
    // The first of the two back buffers would have fitted, so a charge left here would mean a
    // half-built chain.
    EXPECT_EQ(machine->display().chargedVideoMemory(), 0);
    front = create(dd, primary(0x218, 1));
    ASSERT_NE(front, nullptr);
    // Only the back buffer is charged; the front buffer is the framebuffer, which the budget has
    // already paid for.
    EXPECT_EQ(machine->display().chargedVideoMemory(), buffer);
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(front->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwBackBufferCount, 1u);
    // The caps come back with the memory kind that was chosen, though the request named none.
    EXPECT_EQ(desc.ddsCaps.dwCaps, DWORD(0x218 | DDSCAPS_VIDEOMEMORY));
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.ddsCaps.dwCaps,
              DWORD(DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY));

    // Released in the programs' order, back buffer first, the chain goes when both are.
    back->Release();
    back = nullptr;
    // The front buffer still holds the chain, so the back buffer's memory stays charged.
    EXPECT_EQ(machine->display().chargedVideoMemory(), buffer);
    front->Release();
    front = nullptr;
    EXPECT_EQ(machine->display().chargedVideoMemory(), 0);
}

TEST_F(FlipTest, TheGdiSurfaceComesBackToTheScreenWithTheChainsFirstBuffer) {
    makeChain(1);
    DDBLTFX fx = fillOf(9);
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_NOVSYNC), DD_OK);
    // One flip in a chain of two puts the other buffer on screen. FlipToGDISurface then has
    // something to undo.
    EXPECT_NE(machine->display().visibleSurface().bits, machine->display().gdiSurface().bits);
    ASSERT_EQ(dd->FlipToGDISurface(), DD_OK);
    EXPECT_EQ(machine->display().visibleSurface().bits, machine->display().gdiSurface().bits);
    EXPECT_EQ(infoOf(front).pixels.bits, machine->display().gdiSurface().bits);
    EXPECT_EQ(pixelAt(back, 0, 0), 9u) << "the buffer drawn last is the one to draw next";
}

TEST_F(FlipTest, AttachmentsStayWithTheirInterfacesAcrossFlips) {
    makeChain(1);
    PALETTEENTRY entries[256] = {};
    LPDIRECTDRAWPALETTE palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
    // Palette and colour key are set on the back interface before the flip. Afterwards that
    // interface names the memory the front had, and both must still be found on it.
    ASSERT_EQ(back->SetPalette(palette), DD_OK);
    DDCOLORKEY key{3, 3};
    ASSERT_EQ(back->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_NOVSYNC), DD_OK);
    const auto info = infoOf(back);
    EXPECT_NE(info.palette, 0);
    EXPECT_EQ(info.sourceKey, std::optional<uint32_t>(3));
    palette->Release();
}

TEST_F(FlipTest, APaletteOnAnyMemberOfTheVisibleChainIsTheHardwarePalette) {
    makeChain(1);
    PALETTEENTRY entries[256] = {};
    // Red rises, green falls and blue is fixed, so swapped channels would show. Entry 1 is 1, 254,
    // 7, which reads 0x01FE07.
    for (int i = 0; i < 256; ++i) entries[i] = {BYTE(i), BYTE(255 - i), 7, 0};
    LPDIRECTDRAWPALETTE palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr),
              DD_OK);
    ASSERT_EQ(back->SetPalette(palette), DD_OK);
    EXPECT_EQ(machine->display().palette()[1], 0x01FE07u);
    PALETTEENTRY red{255, 0, 0, 0};
    ASSERT_EQ(palette->SetEntries(0, 40, 1, &red), DD_OK);
    EXPECT_EQ(machine->display().palette()[40], 0xFF0000u) << "changed at once";

    // A mode change resets the hardware palette; restoring the chain loads the palette again.
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 8, 0, 0), DD_OK);
    EXPECT_NE(machine->display().palette()[40], 0xFF0000u);
    // The chain of the old mode is replaced by one made in 800 x 600, with the palette on its back
    // buffer again.
    back->Release();
    front->Release();
    back = front = nullptr;
    front = create(dd, primary(0x218, 1));
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    ASSERT_EQ(back->SetPalette(palette), DD_OK);
    // Plays a mode change from outside the program: the surfaces are lost and the mode is set on
    // the display itself, without a DirectDraw call. Entry 40 can then be red only if Restore
    // loads the palette.
    machine->notify(standin::machine::MachineEvent::VideoSurfacesLost);
    ASSERT_EQ(machine->display().setMode({800, 600, 8}), true);
    ASSERT_EQ(front->Restore(), DD_OK);
    EXPECT_EQ(machine->display().palette()[40], 0xFF0000u);

    // An offscreen 8-bit surface's palette is its own, and 16-bit surfaces take none.
    IDirectDrawSurface2* offscreen = create(dd, plain(4, 4));
    PALETTEENTRY blue{0, 0, 255, 0};
    ASSERT_EQ(offscreen->SetPalette(palette), DD_OK);
    palette->Release();
    LPDIRECTDRAWPALETTE own = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &own, nullptr), DD_OK);
    // Replaces the palette shared with the chain, so the change to entry 41 reaches this surface
    // alone.
    ASSERT_EQ(offscreen->SetPalette(own), DD_OK);
    ASSERT_EQ(own->SetEntries(0, 41, 1, &blue), DD_OK);
    // Entry 41 of the chain's palette is 41, 214, 7, so blue could have come only from the
    // offscreen palette.
    EXPECT_NE(machine->display().palette()[41], 0x0000FFu);
    IDirectDrawSurface2* sixteen = create(dd, plain(4, 4, 0x840, 16));
    EXPECT_EQ(sixteen->SetPalette(own), DDERR_NOTPALETTIZED);
    // Taking a palette away is accepted even where none can be set.
    EXPECT_EQ(sixteen->SetPalette(nullptr), DD_OK);
    own->Release();
    sixteen->Release();
    offscreen->Release();
}

TEST_F(FlipTest, ADriverKeepingBackBuffersInSystemMemoryChargesNothingAndFlipsAsUsual) {
    // Set before the chain is made, since creation decides where the back buffers go.
    machine->profile().set("ddraw.system_back_buffers", "true");
    makeChain(2);
    EXPECT_EQ(machine->display().chargedVideoMemory(), 0);
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.ddsCaps.dwCaps,
              DWORD(DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY));
    EXPECT_EQ(infoOf(back).memory, standin::ddraw::MemoryKind::System);
    // Three frames take the chain of three once round, so each buffer is shown once.
    for (DWORD frame = 1; frame <= 3; ++frame) {
        DDBLTFX fx = fillOf(frame);
        ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
        ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        EXPECT_EQ(visiblePixel(*machine, 10, 10), frame);
    }
}

TEST_F(FlipTest, AnInjectedFaultLeavesTheBackBufferWithoutSurface) {
    makeChain(1);
    // GetAttachedSurface overwrites the member, so the reference from makeChain is given back
    // first.
    back->Release();
    back = nullptr;
    machine->faults().failNext("IDirectDrawSurface2::GetAttachedSurface", DDERR_NOTFOUND);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    EXPECT_EQ(front->GetAttachedSurface(&caps, &back), DDERR_NOTFOUND);
    EXPECT_EQ(back, nullptr);
    // This call hands out a new reference, which TearDown releases.
    EXPECT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK) << "one call fails";
}
