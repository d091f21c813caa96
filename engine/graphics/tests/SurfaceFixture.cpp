/*
 * Implements the helpers the surface tests share: startAt brings up the screen and must run before
 * surface, which builds its wrappers on that screen, while paint and pixels go through them row by
 * row in the same order, so a result can be compared with a flat list.
 */
#include "SurfaceFixture.h"

void SurfaceWrapperTest::startAt(int Bits) {
    ScreenSetup setup;
    setup.BitsPerPixel = Bits;
    start(setup);
    // A fatal assertion in a helper leaves only the helper, so the test that called startAt still
    // runs on.
    ASSERT_TRUE(screen->Initialized());
}

TDirectDrawSurface* SurfaceWrapperTest::surface(int Width, int Height) {
    return new TDirectDrawSurface(screen, Width, Height);
}

void SurfaceWrapperTest::paint(TDirectDrawSurface* Surface,
                               const std::function<uint32_t(int, int)>& Value) {
    for (int y = 0; y < Surface->Height(); ++y)
        for (int x = 0; x < Surface->Width(); ++x) Surface->SetPixel(x, y, Value(x, y));
}

std::vector<uint32_t> SurfaceWrapperTest::pixels(TDirectDrawSurface* Surface) {
    std::vector<uint32_t> values;
    for (int y = 0; y < Surface->Height(); ++y)
        for (int x = 0; x < Surface->Width(); ++x) values.push_back(Surface->GetPixel(x, y));
    return values;
}

standin::ddraw::SurfaceInfo SurfaceWrapperTest::info(TDirectDrawSurface* Surface) {
    // The result is dereferenced at once, so the wrapper must hold a surface.
    return *standin::ddraw::surfaceInfo(Surface->Surface());
}

int callsOf(const std::string& Api) {
    int n = 0;
    for (const auto& call : standin::ddraw::calls()) n += call.api == Api;
    return n;
}

std::string raisedBy(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const standin::vcl::Exception& e) {
        return e.ClassName() + ": " + e.Message();
    }
    return "";
}
