// Palettes (creation, entry ranges) and clippers (clip lists kept as given, windows followed).
#include "DirectDrawFixture.h"

#include <user32/WindowRegion.h>

#include <cstring>

using namespace ddtest;

namespace {

// Lays the header and the rectangles end to end, as RGNDATA has them in memory. The header is
// taken as given and not compared with rects, so a test can pair a wrong header with sound
// rectangles.
std::vector<uint8_t> listOf(const RGNDATAHEADER& header, const std::vector<RECT>& rects) {
    std::vector<uint8_t> bytes(sizeof header + rects.size() * sizeof(RECT));
    std::memcpy(bytes.data(), &header, sizeof header);
    // An empty vector may return null from data(), and memcpy must not be given null even for zero
    // bytes.
    if (!rects.empty())
        std::memcpy(bytes.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
    return bytes;
}

// A header that agrees with count rectangles: two of them give nCount 2 and nRgnSize 32. The tests
// start from this and spoil one field at a time.
RGNDATAHEADER headerFor(size_t count) {
    RGNDATAHEADER h{};
    h.dwSize = sizeof h;
    h.iType = RDH_RECTANGLES;
    h.nCount = DWORD(count);
    h.nRgnSize = DWORD(count * sizeof(RECT));
    // The bound fits none of the lists used below, so a bound that was copied instead of computed
    // shows up in GetClipList.
    h.rcBound = {-999, -999, 999, 999}; // not trusted
    return h;
}

// Views the vector's own bytes, so the pointer lasts only until the vector is resized or
// destroyed.
RGNDATA* data(std::vector<uint8_t>& bytes) {
    return reinterpret_cast<RGNDATA*>(bytes.data());
}

} // namespace

class PaletteClipperTest : public DirectDrawTest {};

TEST_F(PaletteClipperTest, PalettesTakeTheirFlagsAndEntriesAndCheckEveryRange) {
    IDirectDraw2* dd = directDraw2();
    PALETTEENTRY entries[256];
    // The fourth byte (peFlags) varies as well, so the later memcmp also notices if that byte is
    // dropped.
    for (int i = 0; i < 256; ++i) entries[i] = {BYTE(i), 0, BYTE(i / 2), BYTE(i % 3)};
    struct Creation {
        DWORD flags;
        bool withEntries;
        HRESULT expected;
    };
    // 0x0C is DDPCAPS_8BIT with DDPCAPS_INITIALIZE. DDPCAPS_ALLOW256 alone is refused because it
    // names no entry size, and a palette without entries is refused whatever its flags.
    for (const Creation& c : {Creation{DDPCAPS_8BIT, true, DD_OK}, Creation{0x0C, true, DD_OK},
                              Creation{DDPCAPS_8BIT | DDPCAPS_ALLOW256, true, DD_OK},
                              Creation{DDPCAPS_8BIT | DDPCAPS_ALPHA, true, DD_OK},
                              Creation{DDPCAPS_ALLOW256, true, DDERR_INVALIDPARAMS},
                              Creation{DDPCAPS_8BIT, false, DDERR_INVALIDPARAMS}}) {
        LPDIRECTDRAWPALETTE p = nullptr;
        EXPECT_EQ(dd->CreatePalette(c.flags, c.withEntries ? entries : nullptr, &p, nullptr),
                  c.expected)
            << std::hex << c.flags;
        if (!p) continue;
        DWORD caps = 0;
        ASSERT_EQ(p->GetCaps(&caps), DD_OK);
        EXPECT_EQ(caps, c.flags);
        p->Release();
    }
    // The injected failure is used up by one call: the same request fails here and a CreatePalette
    // just after it succeeds.
    machine->faults().failNext("IDirectDraw2::CreatePalette", DDERR_OUTOFMEMORY);
    LPDIRECTDRAWPALETTE p = nullptr;
    EXPECT_EQ(dd->CreatePalette(DDPCAPS_8BIT, entries, &p, nullptr), DDERR_OUTOFMEMORY);

    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALPHA, entries, &p, nullptr), DD_OK);
    PALETTEENTRY got[256] = {};
    ASSERT_EQ(p->GetEntries(0, 0, 256, got), DD_OK);
    EXPECT_EQ(std::memcmp(got, entries, sizeof entries), 0) << "flags bytes kept as alpha";
    struct Range {
        DWORD start, count;
        bool withEntries;
        HRESULT expected;
    };
    PALETTEENTRY two[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // A range may end at 256 but not pass it: 254+2 fits, 256+0 is empty and allowed, 255+2 ends
    // at 257. The two ranges with 0xFFFFFFFF add up to 1 in 32 bits, so a check on the plain sum
    // would let them through.
    for (const Range& r :
         {Range{0, 2, true, DD_OK}, Range{254, 2, true, DD_OK}, Range{256, 0, true, DD_OK},
          Range{255, 2, true, DDERR_INVALIDPARAMS}, Range{0xFFFFFFFF, 2, true, DDERR_INVALIDPARAMS},
          Range{2, 0xFFFFFFFF, true, DDERR_INVALIDPARAMS},
          Range{0, 1, false, DDERR_INVALIDPARAMS}}) {
        EXPECT_EQ(p->SetEntries(0, r.start, r.count, r.withEntries ? two : nullptr), r.expected)
            << r.start << "+" << r.count;
        EXPECT_EQ(p->GetEntries(0, r.start, r.count, r.withEntries ? got : nullptr), r.expected)
            << r.start << "+" << r.count;
    }
    // Entries 254 and 255 still hold the pair written by the accepted range 254+2. Had the refused
    // 255+2 written anything, entry 255 would have blue 3 instead of 7.
    ASSERT_EQ(p->GetEntries(0, 254, 2, got), DD_OK);
    EXPECT_EQ(got[1].peBlue, 7);
    EXPECT_EQ(p->SetEntries(1, 0, 1, two), DDERR_INVALIDPARAMS);
    p->Release();
    dd->Release();
}

TEST_F(PaletteClipperTest, AClipListIsCheckedThenKeptByteForByte) {
    IDirectDraw2* dd = directDraw2();
    LPDIRECTDRAWCLIPPER c = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &c, nullptr), DD_OK);
    // The second rectangle starts above zero and reaches past x = 55, so the cut further down
    // trims it on two sides.
    const std::vector<RECT> rects = {{10, 20, 110, 70}, {50, -5, 60, 5}};
    std::vector<uint8_t> good = listOf(headerFor(2), rects);
    ASSERT_EQ(c->SetClipList(data(good), 0), DD_OK);
    EXPECT_EQ(standin::ddraw::lastClipList(c), good);
    // A 32-byte header and two rectangles of 16 bytes.
    EXPECT_EQ(standin::ddraw::lastClipList(c).size(), 64u);

    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each bad list breaks one rule: 31 for a header of 32 bytes, a type other than
    // RDH_RECTANGLES, 16 bytes for two rectangles that need 32, and a right edge (4) left of the
    // left edge (5).
    RGNDATAHEADER wrongSize = headerFor(2);
    wrongSize.dwSize = 31;
    RGNDATAHEADER wrongType = headerFor(2);
    wrongType.iType = 2;
    RGNDATAHEADER wrongBytes = headerFor(2);
    wrongBytes.nRgnSize = 16;
    // The cases are put in a vector because elements of a plain initializer list are const, and
    // data() needs bytes it may change.
    for (Bad& b : std::vector<Bad>{{"header size", listOf(wrongSize, rects)},
                                   {"type", listOf(wrongType, rects)},
                                   {"region size", listOf(wrongBytes, rects)},
                                   {"inverted rectangle", listOf(headerFor(1), {{5, 5, 4, 9}})}}) {
        EXPECT_EQ(c->SetClipList(data(b.bytes), 0), DDERR_INVALIDCLIPLIST) << b.what;
        EXPECT_EQ(standin::ddraw::lastClipList(c), good) << b.what << ": the old list stays";
    }
    EXPECT_EQ(c->SetClipList(data(good), 1), DDERR_INVALIDPARAMS);

    // The list comes back cut to a rectangle, with a bound computed, not copied.
    DWORD size = 0;
    RECT cutTo{0, 0, 55, 100};
    // A null buffer asks only for the size. Cut to cutTo the rectangles become {10,20,55,70} and
    // {50,0,55,5}; both survive, hence 64 bytes again.
    ASSERT_EQ(c->GetClipList(&cutTo, nullptr, &size), DD_OK);
    EXPECT_EQ(size, 64u);
    std::vector<uint8_t> out(size);
    // Kept apart from size, which must still say 64 for the call that follows.
    DWORD small = 40;
    EXPECT_EQ(c->GetClipList(&cutTo, data(out), &small), DDERR_REGIONTOOSMALL);
    ASSERT_EQ(c->GetClipList(&cutTo, data(out), &size), DD_OK);
    const RGNDATAHEADER& h = data(out)->rdh;
    EXPECT_EQ(h.nCount, 2u);
    // The bound encloses the cut rectangles: the smaller left of 10 and 50, the smaller top of 20
    // and 0, and the right edge both now share.
    EXPECT_EQ(h.rcBound.left, 10);
    EXPECT_EQ(h.rcBound.top, 0);
    EXPECT_EQ(h.rcBound.right, 55);

    // No rectangles: blits through it draw nothing.
    std::vector<uint8_t> none = listOf(headerFor(0), {});
    ASSERT_EQ(c->SetClipList(data(none), 0), DD_OK);
    IDirectDrawSurface2* s = create(dd, plain(8, 8));
    ASSERT_EQ(s->SetClipper(c), DD_OK);
    DDBLTFX fx{};
    fx.dwSize = DDBLTFX_SIZE;
    fx.dwFillColor = 0xFFFF;
    // The fill itself succeeds. The pixel stays zero, as new memory is, because an empty list lets
    // nothing through, unlike having no clipper at all.
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(pixelAt(s, 3, 3), 0u);
    s->Release();
    c->Release();
    dd->Release();
}

TEST_F(PaletteClipperTest, AWindowReplacesTheListAndIsFollowed) {
    IDirectDraw2* dd = directDraw2();
    LPDIRECTDRAWCLIPPER c = nullptr;
    EXPECT_EQ(dd->CreateClipper(1, &c, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(c, nullptr);
    ASSERT_EQ(dd->CreateClipper(0, &c, nullptr), DD_OK);
    DWORD size = 0;
    // With neither a list nor a window there is an error, which differs from the empty list a
    // hidden window gives below.
    EXPECT_EQ(c->GetClipList(nullptr, nullptr, &size), DDERR_NOCLIPLIST);
    std::vector<uint8_t> list = listOf(headerFor(1), {{0, 0, 5, 5}});
    ASSERT_EQ(c->SetClipList(data(list), 0), DD_OK);
    EXPECT_EQ(c->SetHWnd(0, reinterpret_cast<HWND>(0x1234)), DDERR_INVALIDPARAMS);
    ASSERT_EQ(c->SetHWnd(0, mainWindow), DD_OK);
    // Setting the window drops the explicit list; the two are not combined.
    EXPECT_TRUE(standin::ddraw::lastClipList(c).empty());

    std::vector<uint8_t> out(256);
    size = DWORD(out.size());
    ASSERT_EQ(c->GetClipList(nullptr, data(out), &size), DD_OK);
    ASSERT_EQ(data(out)->rdh.nCount, 1u);
    RECT first;
    // Buffer is a char array, so the rectangle is copied out instead of being read through a cast
    // pointer.
    std::memcpy(&first, data(out)->Buffer, sizeof first);
    EXPECT_EQ(first.left, 100);
    EXPECT_EQ(first.right, 420);

    // The clipper is not told about the move. It has to look at the window on every query: top 20
    // plus height 40 gives bottom 60.
    MoveWindow(mainWindow, 10, 20, 50, 40, TRUE);
    // size carries the room available into the call and may carry another value out, so it is set
    // again before each query.
    size = DWORD(out.size());
    ASSERT_EQ(c->GetClipList(nullptr, data(out), &size), DD_OK);
    std::memcpy(&first, data(out)->Buffer, sizeof first);
    EXPECT_EQ(first.left, 10);
    EXPECT_EQ(first.bottom, 60);
    ShowWindow(mainWindow, SW_HIDE);
    size = DWORD(out.size());
    // A hidden window still answers DD_OK, with no rectangles.
    ASSERT_EQ(c->GetClipList(nullptr, data(out), &size), DD_OK);
    EXPECT_EQ(data(out)->rdh.nCount, 0u);

    machine->faults().failNext("IDirectDraw2::CreateClipper", DDERR_OUTOFMEMORY);
    LPDIRECTDRAWCLIPPER failed = nullptr;
    EXPECT_EQ(dd->CreateClipper(0, &failed, nullptr), DDERR_OUTOFMEMORY);
    c->Release();
    dd->Release();
}

TEST_F(PaletteClipperTest, InAnEightBitDesktopTheWindowedPrimarysPaletteIsTheDisplays) {
    machine->profile().set("desktop.mode", "640x480x8");
    // The 8-bit mode has to be in force before the primary is created, since the display palette
    // matters only there.
    ASSERT_TRUE(machine->display().setMode(machine->display().desktopMode()));
    IDirectDraw2* dd = directDraw2();
    IDirectDrawSurface2* front = create(dd, primary());
    IDirectDrawSurface2* offscreen = create(dd, plain(4, 4));
    PALETTEENTRY entries[256] = {};
    entries[77] = {0x12, 0x34, 0x56, 0};
    LPDIRECTDRAWPALETTE palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_INITIALIZE, entries, &palette, nullptr),
              DD_OK);
    // The offscreen surface goes first: after the primary had set the palette, entry 77 would
    // match anyway and the check would prove nothing.
    ASSERT_EQ(offscreen->SetPalette(palette), DD_OK);
    EXPECT_NE(machine->display().palette()[77], 0x123456u) << "an offscreen surface is no screen";
    ASSERT_EQ(front->SetPalette(palette), DD_OK);
    // The display keeps colours as 0xRRGGBB, so red 0x12, green 0x34 and blue 0x56 read 0x123456.
    EXPECT_EQ(machine->display().palette()[77], 0x123456u);
    palette->Release();
    offscreen->Release();
    front->Release();
    dd->Release();
}
