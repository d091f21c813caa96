// The game screen's colours and memory: the palette with or without the system's static colours,
// the 16-bit pixel table, the nearest palette colour, the video-memory placement pass and the
// queries of memory, surfaces, refresh rate and display mode.
#include "GameScreen.h"

#include "GraphicsEngine.h"

#include <algorithm>
#include <bit>
#include <climits>

using namespace standin::vcl;

namespace {

// The static colours of the system keep their places: entries 0-9 and 246-255.
constexpr size_t kStaticColours = 10;

} // namespace

void TGameScreen::readSystemPalette(TPaletteEntries& Entries) {
    Entries.fill(PALETTEENTRY{});
    HDC dc = GetDC(nullptr);
    GetSystemPaletteEntries(dc, 0, 256, Entries.data());
    ReleaseDC(nullptr, dc);
}

void TGameScreen::LoadPalette(const TPaletteColors& Colors) {
    if (!FInitialized || !FPalette) return;
    TPaletteEntries entries{};
    BuildPaletteEntries(Colors, FEffectiveOptions.Contains(soAllowPalette256), entries);
    FPalette->SetEntries(0, 256, entries.data());
}

void TGameScreen::BuildPaletteEntries(const TPaletteColors& Colors, bool All256,
                                      TPaletteEntries& Entries) {
    RGBToPaletteEntries(Colors, Entries);
    if (All256) return;
    TPaletteEntries system{};
    readSystemPalette(system);
    std::copy_n(system.begin(), kStaticColours, Entries.begin());
    std::copy_n(system.end() - kStaticColours, kStaticColours, Entries.end() - kStaticColours);
}

uint8_t TGameScreen::NearestPaletteIndex(uint32_t Color) const {
    auto channel = [](uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); };
    const int r = channel(Color, 16), g = channel(Color, 8), b = channel(Color, 0);
    // The squared distance (at most 3 * 255^2, 18 bits) above the index: the smallest key is the
    // nearest entry, ties going to the lowest index, and the loop has no branch to vectorise around.
    uint32_t best = UINT32_MAX;
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t entry = FPaletteColors[i];
        const int dr = r - channel(entry, 16);
        const int dg = g - channel(entry, 8);
        const int db = b - channel(entry, 0);
        best = std::min(best, uint32_t(dr * dr + dg * dg + db * db) << 8 | i);
    }
    return uint8_t(best & 0xFF);
}

bool TGameScreen::BuildRGB16Table() {
    if (!FBackBuffer) return false;
    const DDPIXELFORMAT& format = FBackBuffer->Description().ddpfPixelFormat;
    const std::array<uint32_t, 3> masks{format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
    // Only a 16-bit layout with three channels has a table.
    for (uint32_t mask : masks)
        if (mask == 0 || mask > 0xFFFF) return false;
    FRBits = uint16_t(std::popcount(masks[0]));
    FGBits = uint16_t(std::popcount(masks[1]));
    FBBits = uint16_t(std::popcount(masks[2]));
    FRShift = 8 - FRBits;
    FGShift = 8 - FGBits;
    FBShift = 8 - FBBits;
    FGMask = masks[1] >> std::countr_zero(masks[1]);
    FBMask = masks[2] >> std::countr_zero(masks[2]);
    // Built once; again only for a layout with other masks.
    if (FRGB16Table && masks == FRGB16Masks) return true;
    if (!FRGB16Table) FRGB16Table = std::make_unique<uint32_t[]>(65536);
    for (uint32_t pixel = 0; pixel < 65536; ++pixel) FRGB16Table[pixel] = Pixel16ToRGB(pixel);
    FRGB16Masks = masks;
    return true;
}

uint32_t TGameScreen::Pixel16ToRGB(uint32_t Pixel) const {
    const uint32_t blue = ((Pixel & FBMask) << FBShift) & 0xFF;
    const uint32_t green = (((Pixel >> FBBits) & FGMask) << FGShift) & 0xFF;
    const uint32_t red = ((Pixel >> (FBBits + FGBits)) << FRShift) & 0xFF;
    return red << 16 | green << 8 | blue;
}

void TGameScreen::CacheSurfaces() {
    int64_t budget = GetTotalVideoMemory();
    std::vector<TDirectDrawSurface*> candidates;
    for (TDirectDrawSurface* surface : FSurfaceList)
        if (surface->MemoryType() == pmAuto && surface != FPrimarySurface && surface != FBackBuffer)
            candidates.push_back(surface);
    std::vector<TDirectDrawSurface*> video;
    std::vector<TDirectDrawSurface*> system;
    while (!candidates.empty()) {
        // The busiest first; ties, and no blits at all, go to the earliest.
        size_t busiest = 0;
        int64_t busiestBytes = 0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (candidates[i]->BlitBytes() > busiestBytes) {
                busiest = i;
                busiestBytes = candidates[i]->BlitBytes();
            }
        }
        TDirectDrawSurface* surface = candidates[busiest];
        const int64_t size = surface->BlitSize(surface->ClientRect());
        if (size < budget) {
            video.push_back(surface);
            budget -= size;
        } else {
            system.push_back(surface);
        }
        candidates.erase(candidates.begin() + std::ptrdiff_t(busiest));
    }
    if (FDirectDraw) FDirectDraw->Compact();
    for (TDirectDrawSurface* surface : system) surface->SetSystemMemory(true);
    for (TDirectDrawSurface* surface : video) surface->SetSystemMemory(false);
    for (TDirectDrawSurface* surface : FSurfaceList) surface->SetBlitBytes(0);
}

int32_t TGameScreen::GetTotalVideoMemory() {
    if (!FDirectDraw) return -1;
    DDSCAPS caps{DDSCAPS_VIDEOMEMORY | DDSCAPS_OFFSCREENPLAIN};
    DWORD total = 0;
    DWORD free = 0;
    FLastResult = FDirectDraw->GetAvailableVidMem(&caps, &total, &free);
    if (FAILED(FLastResult)) return -1;
    // A total beyond the signed range reads as its largest value, not as a negative one.
    return int32_t(std::min<DWORD>(total, INT32_MAX));
}

uint32_t TGameScreen::GetFreeVideoMemory() {
    if (!FInitialized || !FDirectDraw) return 0;
    DDSCAPS caps{DDSCAPS_VIDEOMEMORY | DDSCAPS_OFFSCREENPLAIN};
    DWORD total = 0;
    DWORD free = 0;
    FLastResult = FDirectDraw->GetAvailableVidMem(&caps, &total, &free);
    return FAILED(FLastResult) ? 0 : free;
}

int TGameScreen::GetVideoSurfaceCount() const {
    return int(std::count_if(FSurfaceList.begin(), FSurfaceList.end(),
                             [](TDirectDrawSurface* surface) { return !surface->SystemMemory(); }));
}

int TGameScreen::GetRefreshRate() {
    if (!FDirectDraw) return 0;
    DWORD hertz = 0;
    FLastResult = FDirectDraw->GetMonitorFrequency(&hertz);
    return FAILED(FLastResult) ? 0 : int(hertz);
}

void TGameScreen::GetDisplayMode(DDSURFACEDESC& Desc) {
    Desc = DDSURFACEDESC{};
    Desc.dwSize = DDSURFACEDESC_SIZE;
    if (FDirectDraw) FLastResult = FDirectDraw->GetDisplayMode(&Desc);
    if (!FDirectDraw || FAILED(FLastResult)) Desc = DDSURFACEDESC{};
}

bool TGameScreen::CanAnimatePalette() {
    if (!FInitialized || FBusy || !FFullScreen) return false;
    DDSURFACEDESC mode{};
    GetDisplayMode(mode);
    // A failed query (bit count 0) is no capability.
    const DWORD bits = mode.ddpfPixelFormat.dwRGBBitCount;
    return bits >= 1 && bits <= 8;
}
