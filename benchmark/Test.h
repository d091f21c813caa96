#pragma once
// The test form: never shown, it holds the scene whose tiled picture every measurement draws on
// the game screen.
#include <DxScene.h>
#include <SpriteWidget.h>
#include <vcl/Forms.h>

class TTestFrm : public standin::vcl::TForm {
public:
    explicit TTestFrm(standin::vcl::TComponent* AOwner);

    TDxScene* DxScene1 = nullptr;
    TDxSpriteWidget* MainImg = nullptr;
};

// The one test form of the program, made by the program block.
extern TTestFrm* TestFrm;
