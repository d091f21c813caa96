#pragma once
// The demonstration program's forms, run inside a test: a full-screen game form (640 x 480 x 16)
// with its screen, sprite engine and game engine, and a form that is never shown holding a scene
// of a full-screen background widget under two sprite widgets, with smart refresh. While Right is
// held the first sprite widget moves 4 pixels a frame. The pictures are made in code; the two
// sprites' take their bottom-left pixel as colour key, the background is opaque.
#include "DxScene.h"
#include "GameEngineUnit.h"
#include "SpriteEngine.h"
#include "SpriteWidget.h"

#include <vcl/FormResources.h>
#include <vcl/Graphics.h>

#include <memory>
#include <string>

// A bitmap of W x H in blocks of Block x Block pixels, each a colour of its own made from Seed.
std::unique_ptr<standin::vcl::TBitmap> BlockBitmap(int W, int H, int Block, uint32_t Seed);
// The picture takes a copy of Image.
void GiveImage(TGamePicture* Picture, standin::vcl::TGraphic* Image);

class TDemoForm : public TGameForm {
public:
    explicit TDemoForm(standin::vcl::TComponent* AOwner);

    TGameScreen* GameScreen1 = nullptr;
    TSpriteEngine* SpriteEngine1 = nullptr;
    TGameEngine* GameEngine1 = nullptr;
    // What Right moves; none until the scene form is there.
    TDxSpriteWidget* Mover = nullptr;

private:
    void GameEngine1Update(standin::vcl::TObject* Sender);
};

class TDemoSceneForm : public standin::vcl::TForm {
public:
    explicit TDemoSceneForm(standin::vcl::TComponent* AOwner);

    TDxScene* DxScene1 = nullptr;
    TDxSpriteWidget* Background = nullptr;
    TDxSpriteWidget* Ball1 = nullptr;
    TDxSpriteWidget* Ball2 = nullptr;
    // The images the widgets' pictures were given.
    std::unique_ptr<standin::vcl::TBitmap> BackgroundImage;
    std::unique_ptr<standin::vcl::TBitmap> Ball1Image;
    std::unique_ptr<standin::vcl::TBitmap> Ball2Image;
};

// Both forms made, the main form first, as a program block makes them; Script loaded; the
// application run until its main form closes. The forms stay for the test to read and free.
struct DemoRun {
    TDemoForm* Main = nullptr;
    TDemoSceneForm* Scene = nullptr;
};
DemoRun RunDemo(const std::string& Script);
