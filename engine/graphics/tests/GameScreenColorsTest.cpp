// Colours and memory: palette entries with and without the static colours, the 16-bit tables,
// the nearest palette colour, the placement pass and the memory and display queries.
#include "ScreenFormFixture.h"

#include <climits>

using namespace standin::vcl;

namespace {

// One value in every entry, so that an entry which differs afterwards was not taken from the
// colours given.
TPaletteColors allOf(uint32_t colour) {
    TPaletteColors colours;
    colours.fill(colour);
    return colours;
}

// What the display holds now, read from the screen's DC. The entries start zeroed, so a slot the
// call does not fill compares as black with no flags.
TPaletteEntries systemPalette() {
    TPaletteEntries entries{};
    HDC dc = GetDC(nullptr);
    GetSystemPaletteEntries(dc, 0, 256, entries.data());
    ReleaseDC(nullptr, dc);
    return entries;
}

bool sameEntry(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue &&
           a.peFlags == b.peFlags;
}

TEST_F(GameScreenTest, PaletteKeepsTheStaticColoursUnlessAll256AreAsked) {
    make();
    const TPaletteEntries system = systemPalette();
    TPaletteEntries entries{};
    TGameScreen::BuildPaletteEntries(allOf(0x00ABCDEF), false, entries);
    for (int i = 0; i < 256; ++i) {
        // With false, slots 0 to 9 and 246 to 255, ten at each end, are copied from the system
        // palette; the 236 between take the colours given. In 0x00ABCDEF red is the high byte,
        // 0xAB, the reverse of a COLORREF.
        const bool fixed = i < 10 || i >= 246;
        const PALETTEENTRY own{0xAB, 0xCD, 0xEF, 0};
        EXPECT_TRUE(sameEntry(entries[size_t(i)], fixed ? system[size_t(i)] : own)) << i;
    }
    TGameScreen::BuildPaletteEntries(allOf(0x00ABCDEF), true, entries);
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(sameEntry(entries[size_t(i)], PALETTEENTRY{0xAB, 0xCD, 0xEF, 0})) << i;
}

TEST_F(GameScreenTest, NearestPaletteIndexTakesTheLowestOfEqualColours) {
    make();
    for (int i : {0, 7, 100, 255}) {
        const uint32_t colour = screen->PaletteColor(i);
        // The search stops at i at the latest. It stops earlier where a lower entry has the same
        // colour, and then that lower index is the right answer, not i.
        int first = 0;
        while (screen->PaletteColor(first) != colour) ++first;
        EXPECT_EQ(screen->NearestPaletteIndex(colour), first) << i;
    }
    // Pure black is entry 0 of the system palette; a colour next to it finds it.
    EXPECT_EQ(screen->PaletteColor(0), 0u);
    EXPECT_EQ(screen->NearestPaletteIndex(0x00010101), 0);
}

// One expected 16-bit layout, the arrays in the order red, green, blue. A shift is 8 minus the
// bits of its channel, so 6 bits of green go with 2.
struct Layout {
    uint16_t bits[3];
    int shifts[3];
    std::vector<std::pair<uint32_t, uint32_t>> pixels; // 16-bit value, colour
};

// Checks a freshly asked table and the figures behind it. The ASSERT leaves this helper alone when
// it fails; the calling test runs on.
void expectLayout(TGameScreen* screen, const Layout& layout) {
    ASSERT_TRUE(screen->BuildRGB16Table());
    EXPECT_EQ(screen->RBits(), layout.bits[0]);
    EXPECT_EQ(screen->GBits(), layout.bits[1]);
    EXPECT_EQ(screen->BBits(), layout.bits[2]);
    EXPECT_EQ(screen->RShift(), layout.shifts[0]);
    EXPECT_EQ(screen->GShift(), layout.shifts[1]);
    EXPECT_EQ(screen->BShift(), layout.shifts[2]);
    for (const auto& [pixel, colour] : layout.pixels)
        EXPECT_EQ(screen->RGB16Table()[pixel], colour) << std::hex << pixel;
}

// The table follows the layout of the back buffer: built for 5-6-5, again for 5-5-5.
TEST_F(GameScreenTest, SixteenBitTableFollowsTheLayout) {
    start(ScreenSetup().Depth(16));
    // White shows the scaling: 0xFFFF is 31, 63 and 31, shifted left by 3, 2 and 3 to 0xF8, 0xFC
    // and 0xF8. The low bits stay zero, so it does not reach 0xFFFFFF.
    expectLayout(
        screen,
        {{5, 6, 5}, {3, 2, 3}, {{0xFFFF, 0x00F8FCF8}, {0x001F, 0x000000F8}, {0xF800, 0x00F80000}}});
    const uint32_t* table = screen->RGB16Table();
    ASSERT_TRUE(screen->BuildRGB16Table());
    EXPECT_EQ(screen->RGB16Table(), table) << "the same layout keeps its table";

    machine->profile().set("display.rgb16", "555");
    screen->Display()->SetWidth(800);
    screen->Display()->SetHeight(600);
    screen->Initialize();
    // In 5-5-5 the top bit belongs to no channel, so 0x8000 is black. Red is 31 << 10 = 0x7C00,
    // and green now loses a bit and shifts by 3.
    expectLayout(
        screen,
        {{5, 5, 5}, {3, 3, 3}, {{0x8000, 0x00000000}, {0x7FFF, 0x00F8F8F8}, {0x7C00, 0x00F80000}}});
}

// A surface of every memory type joins the pass's bookkeeping; the automatic ones are placed
// busiest first while the budget lasts.
TEST_F(GameScreenTest, PlacementGivesVideoMemoryToTheBusiestSurfaces) {
    start();
    // Figure in bytes, at one byte a pixel. C goes first and takes 200, A takes 400 of the 800
    // left, and B needs 400 of the remaining 400. A surface has to be smaller than what is left,
    // so B and then E go to system memory.
    machine->profile().set("display.vidmem_reported", "1000");
    struct Picture {
        const char* name;
        int width, height;
        // Has to stay 64 bits wide. Cut to a signed 32-bit value, C's count would turn negative
        // and C would come last: A and B would take 800, and C's 200 would no longer fit under the
        // 200 left.
        int64_t blitBytes;
        TPicMemoryTypes memory;
        bool systemAfter;
    };
    const Picture pictures[] = {
        {"A", 20, 20, 100, pmAuto, false},        // ties with B, earlier: placed second
        {"B", 20, 20, 100, pmAuto, true},         // 400 bytes meet a budget of 400: system
        {"C", 10, 20, 3145728000, pmAuto, false}, // the busiest, past 32 bits
        {"D", 20, 10, 900, pmSystem, true},       // fixed: no candidate
        {"E", 20, 20, 50, pmAuto, true},
    };
    std::vector<std::unique_ptr<TDirectDrawSurface>> surfaces;
    int recreated = 0;
    struct RecreateCounter : TObject {
        int* count;
        void Recreated(TObject*) { ++*count; }
    } counter;
    counter.count = &recreated;
    for (const Picture& p : pictures) {
        auto surface = std::make_unique<TDirectDrawSurface>(screen, p.width, p.height);
        surface->SetMemoryType(p.memory);
        surface->SetBlitBytes(p.blitBytes);
        surface->SetOnRecreate(Bind<&RecreateCounter::Recreated>(&counter));
        surfaces.push_back(std::move(surface));
    }
    recreated = 0;
    // A count other than zero, so that the zero found after the pass shows the back buffer was
    // part of it.
    screen->BackBuffer()->SetBlitBytes(77);
    screen->CacheSurfaces();
    for (size_t i = 0; i < surfaces.size(); ++i) {
        EXPECT_EQ(surfaces[i]->SystemMemory(), pictures[i].systemAfter) << pictures[i].name;
        EXPECT_EQ(surfaces[i]->BlitBytes(), 0) << pictures[i].name;
    }
    EXPECT_EQ(recreated, 2) << "B and E moved";
    EXPECT_EQ(screen->BackBuffer()->BlitBytes(), 0);
    EXPECT_FALSE(screen->BackBuffer()->SystemMemory());
    EXPECT_EQ(screen->GetVideoSurfaceCount(), 4) << "primary, back buffer, A and C";
}

TEST_F(GameScreenTest, PlacementWithoutAMemoryFigureSendsEverySurfaceToSystemMemory) {
    start();
    TDirectDrawSurface picture(screen, 16, 16);
    machine->profile().set("display.vidmem_reported", "fail");
    screen->CacheSurfaces();
    EXPECT_TRUE(picture.SystemMemory());
}

struct MemoryCase {
    const char* reported;
    int32_t total;
};

class TotalVideoMemory : public GameScreenTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(TotalVideoMemory, IsTheDriversFigureWithinTheSignedRange) {
    start();
    machine->profile().set("display.vidmem_reported", GetParam().reported);
    EXPECT_EQ(screen->GetTotalVideoMemory(), GetParam().total);
}

// INT32_MAX itself passes through, and 3000000000 is cut down to it instead of turning negative. A
// failed query gives -1, which no reported size can be.
INSTANTIATE_TEST_SUITE_P(GameScreen, TotalVideoMemory,
                         ::testing::Values(MemoryCase{"4194304", 4194304},
                                           MemoryCase{"2147483647", INT32_MAX},
                                           MemoryCase{"3000000000", INT32_MAX},
                                           MemoryCase{"fail", -1}));

TEST_F(GameScreenTest, QueriesWithoutDirectDrawAnswerTheirNothing) {
    make();
    standin::ddraw::recordCalls(true);
    EXPECT_EQ(screen->GetTotalVideoMemory(), -1);
    EXPECT_EQ(screen->GetFreeVideoMemory(), 0u);
    EXPECT_EQ(screen->GetRefreshRate(), 0);
    EXPECT_FALSE(screen->CanAnimatePalette());
    DDSURFACEDESC mode;
    // A leftover value: the zero below shows that the description is cleared even though no
    // display was asked.
    mode.dwWidth = 5;
    screen->GetDisplayMode(mode);
    EXPECT_EQ(mode.dwWidth, 0u);
    EXPECT_TRUE(standin::ddraw::calls().empty());
}

TEST_F(GameScreenTest, QueriesOfAnInitializedScreen) {
    start();
    EXPECT_EQ(screen->GetRefreshRate(), 60);
    EXPECT_GT(screen->GetFreeVideoMemory(), 0u);
    EXPECT_TRUE(screen->CanAnimatePalette());
    DDSURFACEDESC mode{};
    screen->GetDisplayMode(mode);
    EXPECT_EQ(mode.dwWidth, 640u);
    // A failed query is no capability.
    machine->faults().failNext("IDirectDraw2::GetDisplayMode", DDERR_GENERIC);
    EXPECT_FALSE(screen->CanAnimatePalette());
    machine->profile().set("display.refresh_reported", "fail");
    EXPECT_EQ(screen->GetRefreshRate(), 0);
}

TEST_F(GameScreenTest, PaletteAnimationNeedsAnEightBitFullScreen) {
    start(ScreenSetup().Windowed());
    EXPECT_FALSE(screen->CanAnimatePalette());
    delete form;
    form = nullptr;
    start(ScreenSetup().Depth(16));
    EXPECT_FALSE(screen->CanAnimatePalette());
}

} // namespace
