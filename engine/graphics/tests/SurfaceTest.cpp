// The surface wrapper: making and replacing surfaces, memory placement, assigning and loading.
#include "SurfaceFixture.h"

#include <climits>

using namespace standin::vcl;
using standin::ddraw::MemoryKind;

namespace {

// A wrapper without a surface counts as 0 x 0 and still takes its place in the screen's list until
// it is deleted.
TEST_F(SurfaceWrapperTest, AWrapperWithoutSurfaceIsListedAndDrawsNothing) {
    startAt(16);
    const int listed = screen->SurfaceCount();
    TDirectDrawSurface* empty = surface(0, 0);
    EXPECT_EQ(screen->SurfaceCount(), listed + 1);
    EXPECT_EQ(empty->Surface(), nullptr);
    EXPECT_EQ(SurfaceOf(empty), nullptr);
    EXPECT_EQ(SurfaceOf(nullptr), nullptr);
    EXPECT_EQ(empty->Width(), 0);
    TDirectDrawSurface* picture = surface(8, 8);
    const TRect all = picture->ClientRect();
    // With a width of 0, x = 1 lies beyond the right edge and is refused, while x = 0 is the edge
    // itself and answers the last result.
    EXPECT_FALSE(empty->Draw(1, 0, all, picture, {}, false));
    EXPECT_TRUE(empty->Draw(0, 0, all, picture, {}, false));
    // An empty source is no error: the draw answers true and counts no bytes.
    EXPECT_TRUE(picture->Draw(0, 0, all, empty, {}, false));
    EXPECT_EQ(picture->BlitBytes(), 0);
    delete empty;
    // One more than at the start remains, because picture is still listed.
    EXPECT_EQ(screen->SurfaceCount(), listed + 1);
}

TEST_F(SurfaceWrapperTest, ANewSurfaceIsBlankAndASizeBelowOneReleasesIt) {
    startAt(16);
    TDirectDrawSurface* s = surface(5, 3);
    EXPECT_EQ(pixels(s), std::vector<uint32_t>(15, 0));
    EXPECT_EQ(info(s).memory, MemoryKind::Video);
    // Either side below one is enough to release the surface. The size is set back to 5 x 3 first,
    // so each round has a surface to lose.
    for (auto [w, h] : {std::pair{-1, 50}, std::pair{50, 0}}) {
        s->SetSize(5, 3);
        s->SetSize(w, h);
        EXPECT_EQ(s->Surface(), nullptr);
        EXPECT_EQ(s->Height(), 0);
    }
}

TEST_F(SurfaceWrapperTest, FullVideoMemoryFallsBackToSystemMemoryOnce) {
    startAt(16);
    // Only the first attempt fails. The wrapper tries again in system memory and keeps
    // SystemMemory set to record where the surface went.
    machine->faults().failNext("IDirectDraw2::CreateSurface", DDERR_OUTOFVIDEOMEMORY);
    TDirectDrawSurface* s = surface(8, 8);
    EXPECT_TRUE(s->SystemMemory());
    EXPECT_EQ(info(s).memory, MemoryKind::System);

    // The surface is now bound to system memory, so there is nothing left to fall back to: one
    // failure raises after a single call.
    standin::ddraw::recordCalls(true);
    machine->faults().failNext("IDirectDraw2::CreateSurface", DDERR_OUTOFMEMORY);
    EXPECT_EQ(raisedBy([&] { s->SetSize(4, 4); }),
              "ECannotCreateError: Unable to create Surface object.");
    EXPECT_EQ(callsOf("IDirectDraw2::CreateSurface"), 1) << "no second attempt";
    // The code is kept both on the wrapper and on the screen, since the exception's message
    // doesn't carry it.
    EXPECT_EQ(s->ErrorCode(), DDERR_OUTOFMEMORY);
    EXPECT_EQ(screen->LastResult(), DDERR_OUTOFMEMORY);
}

TEST_F(SurfaceWrapperTest, AConstructorThatCannotMakeItsSurfaceLeavesTheListAgain) {
    startAt(16);
    const int listed = screen->SurfaceCount();
    // Two failures in a row use up the attempt in video memory and the fallback, so the
    // constructor raises. The half-made wrapper must not stay in the screen's list, where it would
    // be a dangling entry.
    machine->faults().failNext("IDirectDraw2::CreateSurface", DDERR_OUTOFVIDEOMEMORY, 2);
    EXPECT_THROW(surface(8, 8), ECannotCreateError);
    EXPECT_EQ(screen->SurfaceCount(), listed);
    EXPECT_THROW(surface(100000, 100000), ECannotCreateError) << "too large for any memory";
    EXPECT_EQ(screen->SurfaceCount(), listed);
}

TEST_F(SurfaceWrapperTest, AScreenNeverInitializedMakesNoSurface) {
    make(); // not shown: nothing initializes it
    EXPECT_EQ(raisedBy([&] { surface(10, 10); }),
              "ECannotCreateError: Unable to create Surface object.");
    EXPECT_EQ(screen->SurfaceCount(), 0);
    EXPECT_EQ(screen->LastResult(), DDERR_NOTINITIALIZED);
}

// Counts the recreate events, so a test can tell a surface that really moved from a call that
// changed nothing.
struct TRecreateCounter : TObject {
    int count = 0;
    void Recreated(TObject*) { ++count; }
};

TEST_F(SurfaceWrapperTest, MemoryTypeMovesTheSurfaceAndTellsItsOwnerOnce) {
    startAt(16);
    TRecreateCounter counter;
    TDirectDrawSurface* s = surface(8, 8);
    s->SetOnRecreate(Bind<&TRecreateCounter::Recreated>(&counter));
    // The new surface already suits pmAuto, so nothing is recreated and the owner hears nothing.
    // Asking for pmSystem a second time below is likewise without effect.
    s->SetMemoryType(pmAuto);
    EXPECT_EQ(counter.count, 0);
    s->SetMemoryType(pmSystem);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(info(s).memory, MemoryKind::System);
    s->SetMemoryType(pmSystem);
    EXPECT_EQ(counter.count, 1);
    s->SetMemoryType(pmVideo);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(info(s).memory, MemoryKind::Video);

    TDirectDrawSurface* empty = surface(0, 0);
    empty->SetOnRecreate(Bind<&TRecreateCounter::Recreated>(&counter));
    // There is no surface to move, so no event follows, but the setting is kept and applied by the
    // later SetSize.
    empty->SetSystemMemory(true);
    EXPECT_EQ(counter.count, 2);
    empty->SetSize(4, 4);
    EXPECT_EQ(info(empty).memory, MemoryKind::System) << "the flag holds for the next size";
}

TEST_F(SurfaceWrapperTest, AssignDuplicatesASurfaceSharingItsMemory) {
    startAt(16);
    TDirectDrawSurface* original = surface(4, 4);
    TDirectDrawSurface* copy = surface(0, 0);
    copy->Assign(original);
    ASSERT_NE(copy->Surface(), nullptr);
    EXPECT_EQ(copy->Width(), 4);
    // The write comes after the assignment, so seeing it through the copy proves shared memory and
    // not a copy of the pixels.
    original->SetPixel(1, 2, 0x1234);
    EXPECT_EQ(copy->GetPixel(1, 2), 0x1234u);
    // Assigning a wrapper without a surface empties the target instead of failing.
    copy->Assign(surface(0, 0));
    EXPECT_EQ(copy->Surface(), nullptr);
    TStringList strings;
    // A string list is neither a surface nor a graphic, so the assignment raises a conversion
    // error.
    EXPECT_THROW(copy->Assign(&strings), EConvertError);
}

TEST_F(SurfaceWrapperTest, AGraphicLoadsAtItsOwnSizeOrStretched) {
    startAt(16);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(4, 2);
    bitmap.Canvas()->Brush()->SetColor(clRed);
    // Only the left two of four columns are painted, so the result shows which columns were read.
    // Red becomes 0xF800 at 16 bits.
    bitmap.Canvas()->FillRect(Rect(0, 0, 2, 2));
    TDirectDrawSurface* s = surface(0, 0);
    s->Assign(&bitmap);
    EXPECT_EQ(s->Width(), 4);
    EXPECT_EQ(pixels(s), (std::vector<uint32_t>{0xF800, 0xF800, 0, 0, 0xF800, 0xF800, 0, 0}));
    // The part read is columns 1 and 2, one red and one black. Stretched to 4 x 4, each becomes
    // two columns wide.
    s->LoadFromGraphicRect(&bitmap, 4, 4, Rect(1, 0, 3, 2));
    EXPECT_EQ(pixels(s), (std::vector<uint32_t>{0xF800, 0xF800, 0, 0, 0xF800, 0xF800, 0, 0, 0xF800,
                                                0xF800, 0, 0, 0xF800, 0xF800, 0, 0}));
}

// A graphic whose drawing fails.
struct TBrokenGraphic : TGraphic {
    bool Empty() const override { return false; }
    int Width() const override { return 4; }
    int Height() const override { return 4; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    TGraphicClass GraphicClass() const override { return TGraphicClass::Of<TBitmap>(); }
    void LoadFromStream(TStream*) override {}
    void SaveToStream(TStream*) override {}
    void Draw(TCanvas* Canvas, const TRect&) override {
        // Asking for the handle first makes the canvas hold a device context when the exception
        // leaves, which is the state the loader has to clean up.
        Canvas->Handle();
        throw EInvalidGraphic("broken");
    }
};

TEST_F(SurfaceWrapperTest, AGraphicThatRaisesWhileDrawnLeavesTheSurfaceLockable) {
    startAt(16);
    TBrokenGraphic broken;
    TDirectDrawSurface* s = surface(0, 0);
    // Covers a load with no size given as well as one with a size of its own.
    for (int size : {0, 8}) {
        EXPECT_THROW(s->LoadFromGraphicRect(&broken, size, size, Rect(0, 0, 4, 4)),
                     EInvalidGraphic);
        EXPECT_FALSE(info(s).dcHeld);
        DDSURFACEDESC desc{};
        desc.dwSize = DDSURFACEDESC_SIZE;
        // DirectDraw refuses to lock a surface while its device context is out, so a successful
        // lock confirms that the context went back.
        ASSERT_TRUE(s->Lock(nullptr, desc));
        s->Unlock(desc.lpSurface);
    }
}

TEST_F(SurfaceWrapperTest, ReplacingASurfaceGivesTheHeldContextBackToTheOldOne) {
    startAt(16);
    TDirectDrawSurface* s = surface(4, 4);
    s->Canvas()->Handle();
    // A second reference keeps the old surface alive past SetSize, so its state can still be
    // inspected afterwards.
    TInterfaceRef<IDirectDrawSurface2> old =
        TInterfaceRef<IDirectDrawSurface2>::Share(s->Surface());
    ASSERT_TRUE(standin::ddraw::surfaceInfo(old.Get())->dcHeld);
    // The same size still makes a new surface. The context has to be released on the old one,
    // which the wrapper no longer reaches once it is replaced.
    s->SetSize(4, 4);
    EXPECT_FALSE(standin::ddraw::surfaceInfo(old.Get())->dcHeld);
    EXPECT_EQ(s->Canvas()->DC(), nullptr);
    // The canvas must stay usable and fetch a context from the new surface when next drawn on.
    s->Canvas()->Brush()->SetColor(clWhite);
    s->Canvas()->FillRect(Rect(0, 0, 1, 1));
    // The context is given back before the pixel is read, since a held one would bar access to the
    // surface memory.
    s->Canvas()->Release();
    EXPECT_EQ(s->GetPixel(0, 0), 0xFFFFu);
}

} // namespace
