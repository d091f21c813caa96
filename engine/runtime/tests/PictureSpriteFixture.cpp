/*
 * Makes pictures and sprites for the drawing tests and reads back what was drawn. A picture
 * belongs to the fixture and stays valid until TearDown, while sprites come from the engine.
 * Pixels and colours are both given in the back buffer's own format, so they compare directly.
 */
#include "PictureSpriteFixture.h"

#include <ddraw/DirectDraw.h>

#include <algorithm>

using namespace standin::vcl;

void PictureSpriteTest::TearDown() {
    // The pictures go first, while the screen their surfaces were made on still exists.
    pictures_.clear();
    SpriteEngineTest::TearDown();
}

TGamePicture* PictureSpriteTest::picture(const TBitmap& Image, TPicMemoryTypes Memory) {
    auto made = std::make_unique<TGamePicture>();
    made->SetMemoryType(Memory);
    made->Picture()->SetGraphic(const_cast<TBitmap*>(&Image));
    pictures_.push_back(std::move(made));
    return pictures_.back().get();
}

TSprite* PictureSpriteTest::sprite(TGamePicture* Picture, double X, double Y) {
    TSprite* made = engine->CreateSprite(Picture);
    made->SetX(X);
    made->SetY(Y);
    return made;
}

uint32_t PictureSpriteTest::at(int X, int Y) const {
    return screen->BackBuffer()->GetPixel(X, Y);
}

uint32_t PictureSpriteTest::raw(TColor Colour) const {
    return screen->BackBuffer()->ColorMatch(Colour);
}

int PictureSpriteTest::callsOf(const std::string& Api) {
    const auto& calls = standin::ddraw::calls();
    return int(std::count_if(calls.begin(), calls.end(),
                             [&](const standin::ddraw::Call& Call) { return Call.api == Api; }));
}

std::unique_ptr<TBitmap> Quadrants() {
    return makeBitmap(8, 8, [](int x, int y) {
        if (y < 4) return x < 4 ? clRed : clLime;
        return x < 4 ? clBlue : clWhite;
    });
}
