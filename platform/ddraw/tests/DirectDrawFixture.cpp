/*
 * Fills in DirectDraw records, reaches surface pixels directly in memory, and prepares the machine
 * that each test runs on. SetUp resets the machine, then registers a window class and opens the
 * main window on it. The object helpers build on one another: directDraw2 creates the object,
 * directDraw4 and exclusive2 start from its result. The pixel helpers go through infoOf to a
 * surface's current memory, so they make no interface call that the tests count or time. Each
 * interface returned carries one reference that the caller must release.
 */
#include "DirectDrawFixture.h"

#include <random>

namespace ddtest {

DDPIXELFORMAT formatOf(int bits) {
    DDPIXELFORMAT f{};
    f.dwSize = DDPIXELFORMAT_SIZE;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = DWORD(bits);
    switch (bits) {
    // Pixels are palette indices at this depth, so the three colour masks stay zero.
    case 8:
        f.dwFlags |= DDPF_PALETTEINDEXED8;
        break;
    case 16:
        f.dwRBitMask = 0xF800;
        f.dwGBitMask = 0x07E0;
        f.dwBBitMask = 0x001F;
        break;
    // 24 and 32 bits share these masks; at 32 bits the top byte belongs to no mask.
    default:
        f.dwRBitMask = 0xFF0000;
        f.dwGBitMask = 0x00FF00;
        f.dwBBitMask = 0x0000FF;
    }
    return f;
}

namespace {

// Both record versions name these fields alike, so one body serves them; the size is passed in
// because it tells DirectDraw which version it was given.
template <class Desc> Desc plainOf(DWORD size, int width, int height, DWORD caps, int bits) {
    Desc d{};
    d.dwSize = size;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = DWORD(width);
    d.dwHeight = DWORD(height);
    d.ddsCaps.dwCaps = caps;
    // With bits 0 the pixel format flag stays clear, which leaves the choice of format to
    // DirectDraw.
    if (bits) {
        d.dwFlags |= DDSD_PIXELFORMAT;
        d.ddpfPixelFormat = formatOf(bits);
    }
    return d;
}

} // namespace

DDSURFACEDESC plain(int width, int height, DWORD caps, int bits) {
    return plainOf<DDSURFACEDESC>(DDSURFACEDESC_SIZE, width, height, caps, bits);
}

DDSURFACEDESC2 plain2(int width, int height, DWORD caps, int bits) {
    return plainOf<DDSURFACEDESC2>(DDSURFACEDESC2_SIZE, width, height, caps, bits);
}

DDSURFACEDESC primary(DWORD caps, DWORD backBuffers) {
    DDSURFACEDESC d{};
    d.dwSize = DDSURFACEDESC_SIZE;
    // The count is flagged as valid only when it is not zero, so a plain primary surface does not
    // mention back buffers.
    d.dwFlags = DDSD_CAPS | (backBuffers ? DDSD_BACKBUFFERCOUNT : 0);
    d.dwBackBufferCount = backBuffers;
    d.ddsCaps.dwCaps = caps;
    return d;
}

DDSURFACEDESC2 primary2(DWORD caps, DWORD backBuffers) {
    DDSURFACEDESC2 d{};
    d.dwSize = DDSURFACEDESC2_SIZE;
    d.dwFlags = DDSD_CAPS | (backBuffers ? DDSD_BACKBUFFERCOUNT : 0);
    d.dwBackBufferCount = backBuffers;
    d.ddsCaps.dwCaps = caps;
    return d;
}

ULONG referencesOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// An unknown surface fails the test but still yields an empty record, so the caller goes on with
// default values.
standin::ddraw::SurfaceInfo infoOf(IUnknown* surface) {
    auto info = standin::ddraw::surfaceInfo(surface);
    EXPECT_TRUE(info.has_value());
    return info.value_or(standin::ddraw::SurfaceInfo{});
}

uint32_t pixelAt(IUnknown* surface, int x, int y) {
    const standin::machine::PixelBuffer p = infoOf(surface).pixels;
    return standin::machine::readPixel(p.format, p.row(y), x);
}

void setPixel(IUnknown* surface, int x, int y, uint32_t raw) {
    const standin::machine::PixelBuffer p = infoOf(surface).pixels;
    standin::machine::writePixel(p.format, p.row(y), x, raw);
}

// The standard fixes the output of mt19937, so one seed gives the same pixels on every run.
void scribble(IUnknown* surface, uint32_t seed) {
    const standin::machine::PixelBuffer p = infoOf(surface).pixels;
    std::mt19937 random(seed);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) standin::machine::writePixel(p.format, p.row(y), x, random());
}

std::vector<uint32_t> pixelsOf(IUnknown* surface) {
    const standin::machine::PixelBuffer p = infoOf(surface).pixels;
    std::vector<uint32_t> out;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) out.push_back(standin::machine::readPixel(p.format, p.row(y), x));
    return out;
}

void DirectDrawTest::SetUp() {
    // Window classes belong to the machine, so the reset must come first: it lets the same class
    // name register again in the next test.
    machine = &standin::machine::Machine::resetForTest();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DirectDrawTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    mainWindow = window(100, 100, 320, 240);
}

void DirectDrawTest::TearDown() {
    // Stops a recording left running by a test that ended early.
    standin::ddraw::recordCalls(false);
}

HWND DirectDrawTest::window(int x, int y, int width, int height) {
    return CreateWindowExA(0, "DirectDrawTest", "test", WS_POPUP | WS_VISIBLE, x, y, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

IDirectDraw2* DirectDrawTest::directDraw2(DWORD level, HWND hwnd) {
    LPDIRECTDRAW first = nullptr;
    EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    IDirectDraw2* dd = nullptr;
    EXPECT_EQ(first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&dd)), DD_OK);
    // The versions share one count, so the object lives on through dd.
    first->Release();
    EXPECT_EQ(dd->SetCooperativeLevel(hwnd, level), DD_OK);
    return dd;
}

IDirectDraw4* DirectDrawTest::directDraw4(DWORD level, HWND hwnd) {
    IDirectDraw2* dd2 = directDraw2(level, hwnd);
    IDirectDraw4* dd = nullptr;
    EXPECT_EQ(dd2->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd)), DD_OK);
    dd2->Release();
    return dd;
}

IDirectDraw2* DirectDrawTest::exclusive2(int width, int height, int bits) {
    // The exclusive level comes first, since SetDisplayMode is refused without it.
    IDirectDraw2* dd = directDraw2(DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, mainWindow);
    EXPECT_EQ(dd->SetDisplayMode(DWORD(width), DWORD(height), DWORD(bits), 0, 0), DD_OK);
    return dd;
}

// The description is taken by value because CreateSurface wants a pointer to a writable record.
// Returns null if creation fails.
IDirectDrawSurface2* DirectDrawTest::create(IDirectDraw2* dd, DDSURFACEDESC desc) {
    LPDIRECTDRAWSURFACE s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
    if (!s) return nullptr;
    IDirectDrawSurface2* s2 = nullptr;
    EXPECT_EQ(s->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(&s2)), DD_OK);
    s->Release();
    return s2;
}

IDirectDrawSurface4* DirectDrawTest::create(IDirectDraw4* dd, DDSURFACEDESC2 desc) {
    LPDIRECTDRAWSURFACE4 s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
    return s;
}

} // namespace ddtest
