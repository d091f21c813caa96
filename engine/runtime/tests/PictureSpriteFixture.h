#pragma once
// Picture sprites on a started screen: pictures made from bitmaps of known pixels, kept until the
// test ends, and the back buffer's pixels.
#include "GamePicture.h"
#include "PictureFixture.h"
#include "SpriteFixture.h"

#include <memory>
#include <vector>

class PictureSpriteTest : public SpriteEngineTest {
protected:
    void TearDown() override;
    // A picture in that memory holding Image, its surface made on the started screen.
    TGamePicture* picture(const standin::vcl::TBitmap& Image, TPicMemoryTypes Memory = pmVideo);
    TSprite* sprite(TGamePicture* Picture, double X = 0, double Y = 0);
    // The back buffer's pixel, and the raw value of a colour there.
    uint32_t at(int X, int Y) const;
    uint32_t raw(standin::vcl::TColor Colour) const;
    // How often Api was called since the call log was last cleared.
    static int callsOf(const std::string& Api);

private:
    std::vector<std::unique_ptr<TGamePicture>> pictures_;
};

// 8 x 8 in quadrants: red top left, green top right, blue bottom left (the automatic key), white
// bottom right.
std::unique_ptr<standin::vcl::TBitmap> Quadrants();
