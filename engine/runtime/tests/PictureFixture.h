#pragma once
// Pictures on a game form of a fresh machine: images of known pixels, and a record of what a
// picture tells its events and change handlers.
#include "GamePicture.h"
#include "ScreenFormFixture.h"

#include <vcl/Graphics.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A 24-bit bitmap whose pixel (x, y) is Colour(x, y).
inline std::unique_ptr<standin::vcl::TBitmap>
makeBitmap(int Width, int Height, const std::function<standin::vcl::TColor(int, int)>& Colour) {
    auto bitmap = std::make_unique<standin::vcl::TBitmap>();
    bitmap->SetPixelFormat(standin::vcl::pf24bit);
    bitmap->SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) bitmap->Canvas()->SetPixels(x, y, Colour(x, y));
    return bitmap;
}

inline std::unique_ptr<standin::vcl::TBitmap> solidBitmap(int Width, int Height,
                                                          standin::vcl::TColor Colour) {
    return makeBitmap(Width, Height, [=](int, int) { return Colour; });
}

// The BMP file of a bitmap.
inline std::vector<uint8_t> bmpFile(standin::vcl::TBitmap& Bitmap) {
    standin::vcl::TMemoryStream stream;
    Bitmap.SaveToStream(&stream);
    return {stream.Memory(), stream.Memory() + stream.Size()};
}

// Counts a picture's events and lists what its change handler hears, as "pcChange" ...
class PictureEvents : public standin::vcl::TObject {
public:
    explicit PictureEvents(TGamePicture* Picture) {
        Picture->SetOnChange(standin::vcl::Bind<&PictureEvents::Changed>(this));
        Picture->SetOnInitialized(standin::vcl::Bind<&PictureEvents::Initialized>(this));
    }
    void Changed(standin::vcl::TObject*) { ++onChange; }
    void Initialized(standin::vcl::TObject*) { ++onInitialized; }
    void Handle(TGamePicture* Picture, TPictureChange Change) {
        static const char* const names[] = {"pcChange", "pcDestroy", "pcMasterChange",
                                            "pcInitialize"};
        changes.push_back(names[int(Change)]);
        pictures.push_back(Picture);
    }
    TPictureChangeHandler Handler() { return standin::vcl::Bind<&PictureEvents::Handle>(this); }
    int count(const std::string& Change) const {
        return int(std::count(changes.begin(), changes.end(), Change));
    }
    void clear() {
        onChange = onInitialized = 0;
        changes.clear();
        pictures.clear();
    }

    int onChange = 0;
    int onInitialized = 0;
    std::vector<std::string> changes;
    std::vector<TGamePicture*> pictures;
};

class GamePictureTest : public GameScreenTest {
protected:
    // A 16-bit full screen, shown, so initialized.
    TGameScreen* startScreen() { return start(ScreenSetup().Depth(16)); }
    std::unique_ptr<TGamePicture> picture() { return std::make_unique<TGamePicture>(); }
    // A record of Picture's events that outlives the pictures of the test.
    PictureEvents& watch(TGamePicture* Picture) {
        events_.push_back(std::make_unique<PictureEvents>(Picture));
        return *events_.back();
    }
    // The raw value of Colour on Surface.
    static uint32_t raw(TDirectDrawSurface* Surface, standin::vcl::TColor Colour) {
        return Surface->ColorMatch(Colour);
    }
    // The source colour key the surface blits with.
    static uint32_t sourceKey(TDirectDrawSurface* Surface) {
        DDCOLORKEY key{};
        Surface->Surface()->GetColorKey(DDCKEY_SRCBLT, &key);
        return key.dwColorSpaceLowValue;
    }

private:
    std::vector<std::unique_ptr<PictureEvents>> events_;
};
