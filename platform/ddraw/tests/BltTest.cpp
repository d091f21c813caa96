// Blt and BltFast through the interfaces against the per-pixel reference blitter: every depth,
// odd sizes, padded and tight pitches, keys, mirrors, stretches, fills and clip lists; window
// clippers on the desktop; the refusals; and what a blit costs and shows.
#include "DirectDrawFixture.h"
#include <ddraw/blit/Blitter.h>

#include <user32/WindowRegion.h>

#include <cstring>

using namespace ddtest;
using standin::machine::PixelBuffer;

namespace {

// A copy of a surface's memory to compute the expected result in.
struct Copy {
    std::vector<uint8_t> bytes;
    PixelBuffer buffer;

    // Takes the bytes as they are at this moment, with the surface's own pitch. The pointer is
    // then turned to the copy, so that blitting into it leaves the real surface alone.
    explicit Copy(IUnknown* surface) {
        const PixelBuffer p = infoOf(surface).pixels;
        bytes.assign(p.bits, p.bits + size_t(p.pitch) * size_t(p.height));
        buffer = p;
        buffer.bits = bytes.data();
    }
    // Row by row, left to right, without padding; the result is compared with pixelsOf(), so both
    // need the same order.
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out;
        for (int y = 0; y < buffer.height; ++y)
            for (int x = 0; x < buffer.width; ++x)
                out.push_back(standin::machine::readPixel(buffer.format, buffer.row(y), x));
        return out;
    }
};

RECT bounds(const PixelBuffer& p) {
    return {0, 0, p.width, p.height};
}

// Rectangles that don't meet give a result whose left is not below its right, or top not below
// bottom, so the caller has to test for that before use.
RECT cut(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// A clip list of the given rectangles.
std::vector<uint8_t> clipList(const std::vector<RECT>& rects) {
    // The layout of RGNDATA: a header, then the rectangles straight behind it. The bounding box in
    // the header stays zero.
    std::vector<uint8_t> bytes(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATAHEADER h{};
    h.dwSize = sizeof(RGNDATAHEADER);
    h.iType = RDH_RECTANGLES;
    h.nCount = DWORD(rects.size());
    h.nRgnSize = DWORD(rects.size() * sizeof(RECT));
    std::memcpy(bytes.data(), &h, sizeof h);
    // check() builds a list even for cases without a clip. The data pointer of an empty vector may
    // be null, which memcpy must not be given even for zero bytes.
    if (!rects.empty())
        std::memcpy(bytes.data() + sizeof h, rects.data(), rects.size() * sizeof(RECT));
    return bytes;
}

// The size field has to be set, since Blt refuses a record of another size with
// DDERR_INVALIDPARAMS.
DDBLTFX effects(DWORD ddfx = 0, DWORD fill = 0) {
    DDBLTFX fx{};
    fx.dwSize = DDBLTFX_SIZE;
    fx.dwDDFX = ddfx;
    fx.dwFillColor = fill;
    return fx;
}

enum class Op { BltFast, Blt, Fill };

// One call and all it needs. The flags belong to the call named by op, DDBLTFAST_ values for
// BltFast and DDBLT_ values for the others; a fill leaves the source rectangle empty.
struct BlitCase {
    const char* what;
    Op op;
    RECT dest; // BltFast: only the corner counts
    RECT source;
    DWORD flags;
    DWORD ddfx;
    std::vector<RECT> clip; // a clip list on the destination; empty for none
};

// Destinations are 37 x 23 and sources 29 x 19. The stretch clipped by a list reaches past the
// destination on all four sides, which is allowed only because a clipper is attached; without one,
// Blt answers DDERR_INVALIDRECT. Some list rectangles cross the surface's edge too, and the two of
// the clipped fill overlap.
const std::vector<BlitCase>& blitCases() {
    static const std::vector<BlitCase> cases = {
        {"fast copy", Op::BltFast, {5, 3, 0, 0}, {2, 1, 25, 17}, DDBLTFAST_WAIT, 0, {}},
        {"fast keyed",
         Op::BltFast,
         {0, 0, 0, 0},
         {0, 0, 29, 19},
         DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY,
         0,
         {}},
        {"copy", Op::Blt, {8, 4, 31, 20}, {3, 2, 26, 18}, DDBLT_WAIT, 0, {}},
        {"keyed", Op::Blt, {1, 1, 30, 20}, {0, 0, 29, 19}, DDBLT_WAIT | DDBLT_KEYSRC, 0, {}},
        {"mirror left-right",
         Op::Blt,
         {2, 2, 13, 9},
         {4, 4, 15, 11},
         DDBLT_WAIT | DDBLT_DDFX,
         DDBLTFX_MIRRORLEFTRIGHT,
         {}},
        {"mirror up-down, keyed",
         Op::Blt,
         {0, 5, 29, 20},
         {0, 0, 29, 15},
         DDBLT_WAIT | DDBLT_DDFX | DDBLT_KEYSRC,
         DDBLTFX_MIRRORUPDOWN,
         {}},
        {"stretch up", Op::Blt, {3, 2, 37, 23}, {5, 5, 12, 10}, DDBLT_WAIT, 0, {}},
        {"shrink, mirrored both ways",
         Op::Blt,
         {0, 0, 11, 7},
         {0, 0, 29, 19},
         DDBLT_WAIT | DDBLT_DDFX,
         DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN,
         {}},
        {"stretch clipped by a list",
         Op::Blt,
         {-6, -4, 44, 30},
         {1, 1, 28, 18},
         DDBLT_WAIT | DDBLT_KEYSRC,
         0,
         {{0, 0, 10, 30}, {15, 5, 40, 12}, {20, 15, 21, 16}}},
        {"fill", Op::Fill, {3, 4, 34, 9}, {}, DDBLT_WAIT | DDBLT_COLORFILL, 0, {}},
        {"fill clipped",
         Op::Fill,
         {0, 0, 37, 23},
         {},
         DDBLT_WAIT | DDBLT_COLORFILL,
         0,
         {{5, 5, 9, 60}, {-3, 20, 8, 22}}},
    };
    return cases;
}

} // namespace

class BltTest : public DirectDrawTest {
protected:
    // Runs one case on surfaces of a depth and compares with the reference blitter.
    void check(const BlitCase& c, int bits, const char* layout) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(bits) + " bpp, " + layout);
        IDirectDraw2* dd = directDraw2();
        IDirectDrawSurface2* dest = create(dd, plain(37, 23, 0x840, bits));
        IDirectDrawSurface2* source = create(dd, plain(29, 19, 0x840, bits));
        // Different seeds, so a pixel that should have been copied but wasn't will nearly always
        // differ from the expected one.
        scribble(dest, 1);
        scribble(source, 2);
        // A key whose bits above the pixel's width are set: only the pixel's bits compare.
        const uint32_t key = pixelAt(source, 3, 3);
        // Spreads the key over every other row at every third pixel, starting at column 0 in row
        // 0, 2 in row 2 and 1 in row 4. Random content alone would rarely repeat a 24 or 32-bit
        // value.
        for (int y = 0; y < 19; y += 2)
            for (int x = y % 3; x < 29; x += 3) setPixel(source, x, y, key);
        // Low and high are equal, so the range is a single colour. At 32 bits every bit belongs to
        // the pixel and none is added.
        DDCOLORKEY ck{key | (bits < 32 ? 0xFF000000u : 0), key | (bits < 32 ? 0xFF000000u : 0)};
        // A failed ASSERT leaves only check(), so the loop over the cases goes on with the next
        // one.
        ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
        LPDIRECTDRAWCLIPPER clipper = nullptr;
        std::vector<uint8_t> list = clipList(c.clip);
        if (!c.clip.empty()) {
            ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
            ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(list.data()), 0), DD_OK);
            ASSERT_EQ(dest->SetClipper(clipper), DD_OK);
            // The surface holds its own reference from SetClipper on, which keeps the clipper
            // alive for the blit below.
            clipper->Release();
        }

        // Has to come after the scribbling and before the call under test, since it's the starting
        // picture for the reference.
        Copy expected(dest);
        const PixelBuffer from = infoOf(source).pixels;
        const uint32_t fillColour = 0xC3A5F00Fu;
        const standin::ddraw::blit::Blitter& reference = standin::ddraw::blit::referenceBlitter();
        RECT destRect = c.dest;
        // BltFast never stretches, so the destination takes its size from the source rectangle: 23
        // x 16 pixels placed at (5,3) give (5,3,28,19).
        if (c.op == Op::BltFast) {
            destRect.right = destRect.left + (c.source.right - c.source.left);
            destRect.bottom = destRect.top + (c.source.bottom - c.source.top);
        }
        standin::ddraw::blit::Effects e;
        e.keySource =
            c.flags & (c.op == Op::BltFast ? DWORD(DDBLTFAST_SRCCOLORKEY) : DWORD(DDBLT_KEYSRC));
        e.key = ck.dwColorSpaceLowValue;
        e.mirrorLeftRight = c.ddfx & DDBLTFX_MIRRORLEFTRIGHT;
        e.mirrorUpDown = c.ddfx & DDBLTFX_MIRRORUPDOWN;
        // Without a clip list the whole destination rectangle is the only piece.
        std::vector<RECT> pieces = c.clip;
        if (pieces.empty()) pieces.push_back(destRect);
        for (const RECT& piece : pieces) {
            // For the clipped stretch, the list rectangle (15,5,40,12) becomes (15,5,37,12), cut
            // off at the surface's width. Only this clip shrinks: the blit below still gets the
            // full destRect, because the sampling depends on it and a cut rectangle would change
            // the scale.
            const RECT p = cut(cut(piece, destRect), bounds(expected.buffer));
            if (p.left >= p.right || p.top >= p.bottom) continue;
            if (c.op == Op::Fill)
                reference.fill(expected.buffer, p, fillColour);
            else
                reference.blit(expected.buffer, destRect, from, c.source, e, p);
        }

        RECT sourceRect = c.source;
        // Passed to every Blt, with or without DDBLT_DDFX; the cases that carry no such flag have
        // no effects in the record either.
        DDBLTFX fx = effects(c.ddfx, fillColour);
        switch (c.op) {
        case Op::BltFast:
            ASSERT_EQ(
                dest->BltFast(DWORD(c.dest.left), DWORD(c.dest.top), source, &sourceRect, c.flags),
                DD_OK);
            break;
        case Op::Blt:
            ASSERT_EQ(dest->Blt(&destRect, source, &sourceRect, c.flags, &fx), DD_OK);
            break;
        case Op::Fill:
            ASSERT_EQ(dest->Blt(&destRect, nullptr, nullptr, c.flags, &fx), DD_OK);
            break;
        }
        EXPECT_EQ(pixelsOf(dest), expected.pixels());
        source->Release();
        dest->Release();
        dd->Release();
    }
};

TEST_F(BltTest, EveryCaseAtEveryDepthAndPitchMatchesTheReferenceBlitter) {
    struct Layout {
        const char* name;
        const char* align;
        const char* extra;
    };
    for (const Layout& layout : {Layout{"tight rows", "1", "0"}, Layout{"padded rows", "8", "3"}}) {
        // Set before check() creates its surfaces, which are made anew for each case, so that both
        // row layouts go through every depth.
        machine->profile().set("display.pitch_align", layout.align);
        machine->profile().set("display.pitch_extra", layout.extra);
        for (int bits : {8, 16, 24, 32})
            for (const BlitCase& c : blitCases()) check(c, bits, layout.name);
    }
}

// The copy moves everything 4 right and 6 down, through two clip pieces that meet at row 12. The
// lower piece reads source rows 6 to 23, of which rows 6 to 11 have just been written if the upper
// piece went first. Handling overlap piece by piece is therefore not enough; the source has to be
// kept for the blit as a whole.
TEST_F(BltTest, ABlitWithinOneSurfaceReadsTheSourceAsItWasAcrossClipPieces) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* s = create(dd, plain(40, 30, 0x840, 16));
    scribble(s, 7);
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    std::vector<uint8_t> list = clipList({{0, 0, 40, 12}, {0, 12, 40, 30}});
    ASSERT_EQ(clipper->SetClipList(reinterpret_cast<RGNDATA*>(list.data()), 0), DD_OK);
    ASSERT_EQ(s->SetClipper(clipper), DD_OK);
    clipper->Release();

    const Copy before(s);
    Copy expected(s);
    RECT dest{4, 6, 36, 30}, source{0, 0, 32, 24};
    // Reads from a separate untouched copy, so the expected picture has no overlap at all. No clip
    // is needed, as the two list rectangles together cover the 40 x 30 surface.
    standin::ddraw::blit::referenceBlitter().blit(expected.buffer, dest, before.buffer, source);
    DDBLTFX fx = effects();
    ASSERT_EQ(s->Blt(&dest, s, &source, DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(pixelsOf(s), expected.pixels());
    s->Release();
    dd->Release();
}

TEST_F(BltTest, AWindowClipperFollowsTheWindowsVisiblePartOnTheDesktop) {
    // This window lies over part of the main window and contains the point (250,200) probed below.
    HWND over = window(200, 150, 100, 100);
    IDirectDraw2* dd = directDraw2(DDSCL_NORMAL, mainWindow);
    IDirectDrawSurface2* front = create(dd, primary());
    IDirectDrawSurface2* back = create(dd, plain(320, 240, 0x840));
    DDBLTFX fill = effects(0, 0x1234);
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fill), DD_OK);
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(clipper->SetHWnd(0, mainWindow), DD_OK);
    ASSERT_EQ(front->SetClipper(clipper), DD_OK);

    const uint32_t under = pixelAt(front, 250, 200);
    // If the pixel already had the fill colour, the later check that it was kept would prove
    // nothing.
    ASSERT_NE(under, 0x1234u);
    const uint64_t presents = machine->display().presentCount();
    // 320 x 240, the size of the back surface, so nothing is stretched.
    RECT screen{100, 100, 420, 340};
    DDBLTFX none = effects();
    ASSERT_EQ(front->Blt(&screen, back, nullptr, DDBLT_WAIT, &none), DD_OK);
    EXPECT_EQ(pixelAt(front, 150, 120), 0x1234u);
    EXPECT_EQ(pixelAt(front, 250, 200), under) << "the window above keeps its pixels";
    EXPECT_EQ(pixelAt(front, 99, 120), pixelAt(front, 98, 120)) << "nothing outside the window";
    // The covering window splits the visible part into several rectangles, yet the blit is shown
    // once, not once for each piece.
    EXPECT_EQ(machine->display().presentCount(), presents + 1);
    // The log text ends in the call's flags; 0x1000000 is DDBLT_WAIT.
    EXPECT_EQ(machine->log().recordsOf("present").back().text, "blt 0x1000000");

    // GetClipList gives the same region, in screen coordinates.
    DWORD size = 0;
    // With no buffer given, the call only reports the size needed: the header and one RECT for
    // each rectangle of the visible region.
    ASSERT_EQ(clipper->GetClipList(nullptr, nullptr, &size), DD_OK);
    EXPECT_EQ(size, sizeof(RGNDATAHEADER) +
                        standin::user32::visibleRegion(mainWindow, standin::user32::WindowArea::Client).size() *
                            sizeof(RECT));

    // The null window and the zero sizes are ignored because of the two flags; only the position
    // changes. The clipper isn't touched afterwards, so the next Blt passes only if it works out
    // the visible region anew.
    ASSERT_TRUE(SetWindowPos(over, nullptr, 600, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ASSERT_EQ(front->Blt(&screen, back, nullptr, DDBLT_WAIT, &none), DD_OK);
    EXPECT_EQ(pixelAt(front, 250, 200), 0x1234u) << "the window moved away";
    clipper->Release();
    back->Release();
    front->Release();
    dd->Release();
}

TEST_F(BltTest, EachRefusalComesWithItsCode) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* dest = create(dd, plain(20, 20));
    IDirectDrawSurface2* source = create(dd, plain(10, 10));
    IDirectDrawSurface2* other = create(dd, plain(10, 10, 0x840, 32));
    DDBLTFX fx = effects();
    RECT inside{0, 0, 10, 10};
    // Ends at 25 on a surface of 20. The source rectangle below is wrong by a single column, 11
    // against 10.
    RECT outside{15, 15, 25, 25};
    RECT sourceOutside{5, 5, 11, 10};
    RECT inverted{10, 0, 0, 10};

    EXPECT_EQ(dest->Blt(&outside, source, nullptr, DDBLT_WAIT, &fx), DDERR_INVALIDRECT);
    EXPECT_EQ(dest->Blt(&inside, source, &sourceOutside, DDBLT_WAIT, &fx), DDERR_INVALIDRECT);
    EXPECT_EQ(dest->Blt(&inverted, source, nullptr, DDBLT_WAIT, &fx), DDERR_INVALIDRECT);
    // The 10 x 10 source placed at 15 would end at 25.
    EXPECT_EQ(dest->BltFast(15, 15, source, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    // As a signed coordinate this is the lowest possible value; it has to be refused instead of
    // wrapping round to a valid place.
    EXPECT_EQ(dest->BltFast(0x80000000u, 0, source, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    // Neither a source nor a fill flag, so there is nothing to draw from.
    EXPECT_EQ(dest->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, &fx), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dest->Blt(nullptr, other, nullptr, DDBLT_WAIT, &fx), DDERR_INVALIDPIXELFORMAT);
    // No key was ever set on this source, so the flag asks for something that isn't there.
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, &fx),
              DDERR_NOCOLORKEY);
    DDBLTFX wrongSize = fx;
    wrongSize.dwSize = 96;
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT, &wrongSize), DDERR_INVALIDPARAMS);
    DDBLTFX rotate = effects(0x40);
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT | DDBLT_DDFX, &rotate),
              DDERR_UNSUPPORTED);
    // An effects record without effects is accepted with or without the flag.
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT | DDBLT_DDFX, &fx), DD_OK);
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT, &fx), DD_OK);

    DDSURFACEDESC d{};
    d.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(source->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    const uint64_t warnings = standin::ddraw::protocolWarnings();
    // The lock is still held, so both calls come back as busy at once in spite of their wait
    // flags, and each adds one warning.
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT, &fx), DDERR_SURFACEBUSY);
    EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(standin::ddraw::protocolWarnings(), warnings + 2);
    EXPECT_EQ(machine->log().recordsOf("warning").size(), size_t(warnings + 2));
    source->Unlock(nullptr);

    // The same call succeeded above, so the code returned can only come from the injected failure.
    // The source is unlocked first; otherwise the answer might be the busy code.
    machine->faults().failNext("IDirectDrawSurface2::Blt", DDERR_GENERIC);
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT, &fx), DDERR_GENERIC);

    // A clipper makes BltFast refuse before anything else is looked at, lost memory included.
    LPDIRECTDRAWCLIPPER clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(dest->SetClipper(clipper), DD_OK);
    // The clipper is attached but has neither a list nor a window.
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT, &fx), DDERR_NOCLIPLIST);
    machine->notify(standin::machine::MachineEvent::VideoSurfacesLost);
    // The null source would be an error of its own, and the memory is lost by now, yet the clipper
    // decides the code.
    EXPECT_EQ(dest->BltFast(0, 0, nullptr, nullptr, 0), DDERR_BLTFASTCANTCLIP);
    // The clipper still has no list, so this also shows that Blt looks at lost memory before the
    // clip list.
    EXPECT_EQ(dest->Blt(&inside, source, nullptr, DDBLT_WAIT, &fx), DDERR_SURFACELOST);
    clipper->Release();
    other->Release();
    source->Release();
    dest->Release();
    dd->Release();
}

TEST_F(BltTest, ABlitChargesTheBytesItReadsToTheVirtualClock) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* dest = create(dd, plain(100, 100));
    IDirectDrawSurface2* source = create(dd, plain(100, 100));
    IDirectDrawSurface2* system = create(dd, plain(100, 100, 0x840));
    // 100 x 100 pixels of two bytes are 20000 bytes, and a rate in MB/s is the same number of
    // bytes per microsecond. The three charges are therefore 50, 200 and 25 microseconds. The time
    // is read again before each call so that only that call is measured.
    uint64_t before = machine->clock().nowUs();
    ASSERT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(machine->clock().nowUs() - before, 20000u / 400) << "video to video, 400 MB/s";
    before = machine->clock().nowUs();
    ASSERT_EQ(dest->BltFast(0, 0, system, nullptr, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(machine->clock().nowUs() - before, 20000u / 100) << "system to video, 100 MB/s";
    before = machine->clock().nowUs();
    DDBLTFX fx = effects(0, 7);
    // A fill reads no source; it is charged for the 20000 bytes of the area it covers.
    ASSERT_EQ(dest->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(machine->clock().nowUs() - before, 20000u / 800) << "fills, 800 MB/s";
    system->Release();
    source->Release();
    dest->Release();
    dd->Release();
}

TEST_F(BltTest, TheCallLogShowsRectanglesFlagsAndEffects) {
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* dest = create(dd, plain(20, 20));
    IDirectDrawSurface2* source = create(dd, plain(10, 10));
    standin::ddraw::recordCalls(true);
    RECT r{1, 2, 11, 12};
    DDBLTFX fx = effects(DDBLTFX_MIRRORUPDOWN);
    ASSERT_EQ(dest->Blt(&r, source, nullptr, DDBLT_WAIT | DDBLT_DDFX, &fx), DD_OK);
    // Taken right after the Blt, while that is still the last call made through an interface.
    const auto& c = standin::ddraw::calls().back();
    EXPECT_EQ(c.api, "IDirectDrawSurface2::Blt");
    // The source rectangle was null and shows as NULL. The flags are DDBLT_WAIT, 0x1000000,
    // together with DDBLT_DDFX, 0x800, and the 0x4 is the up-down mirror.
    EXPECT_EQ(c.arguments,
              "(1,2,11,12) #" + std::to_string(infoOf(source).id) + " NULL 0x1000800 fx(0x4,0x0)");
    EXPECT_EQ(c.result, DD_OK);
    source->Release();
    dest->Release();
    dd->Release();
}
