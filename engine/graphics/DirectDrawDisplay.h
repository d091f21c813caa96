#pragma once
// A screen's requested display mode and the modes the display driver offers.
#include <vcl/Classes.h>

#include <ddraw.h>

class TGameScreen;

// One mode as the driver reported it.
class TDirectDrawDisplayMode : public standin::vcl::TCollectionItem {
public:
    using standin::vcl::TCollectionItem::TCollectionItem;

    int Width() const { return int(Description.dwWidth); }
    int Height() const { return int(Description.dwHeight); }
    int BitCount() const { return int(Description.ddpfPixelFormat.dwRGBBitCount); }

    DDSURFACEDESC Description{};
};

class TDirectDrawDisplay : public standin::vcl::TPersistent {
public:
    // 640 x 480 x 8 and no modes listed yet. Screen may be nil.
    explicit TDirectDrawDisplay(TGameScreen* Screen);
    ~TDirectDrawDisplay() override;

    // From another display: width, height and depth as they are, unchecked.
    void Assign(standin::vcl::TPersistent* Source) override;

    int BitsPerPixel() const { return FBitsPerPixel; }
    // 8, 16, 24 or 32; EDirectDrawError "Bit count must be 8, 16, 24 or 32." otherwise, with
    // the old value kept.
    void SetBitsPerPixel(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TGameScreen* Screen() const { return FScreen; }

    // The listed modes; an empty list is enumerated first.
    int Count();
    TDirectDrawDisplayMode* Mode(int Index);
    // The first listed mode of that size and depth, -1 when none (an empty list is enumerated
    // first).
    int IndexOf(int Width, int Height, int BitsPerPixel);
    // Lists the modes of the screen's DirectDraw object again.
    void EnumModes();
    // Empties the list; the next use enumerates again.
    void ClearModes();
    // Switches the display; the three values are kept only when the driver agreed.
    bool SetMode(int Width, int Height, int BitsPerPixel);

private:
    int FBitsPerPixel = 8;
    TGameScreen* FScreen;
    int FHeight = 480;
    standin::vcl::TCollection FModes;
    int FWidth = 640;
};
