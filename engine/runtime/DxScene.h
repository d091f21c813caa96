#pragma once
// A scene: a windowed control that stands for one container sprite under the sprite engine's
// root, holding the sprites of the widgets placed on it. The container is made when the game
// screen first initializes and brought up to date at every initialization after.
#include "GraphicsEngine.h"

#include <vcl/Controls.h>

class TContainerSprite;

class TDxScene : public standin::vcl::TWinControl {
public:
    // 100 x 100 pixels, black, Z order 0; takes child controls.
    explicit TDxScene(standin::vcl::TComponent* AOwner);
    // Leaves the screen it registered with; the container stays in the tree.
    ~TDxScene() override;

    // At run time: registers with the game screen.
    void Loaded() override;
    // snInitialize: Initialize.
    void ScreenNotify(TGameScreen* Screen, TScreenNotification Notification);
    // Makes the container once under the sprite engine's root, sets it from the scene and
    // initializes the widgets in the order of Controls; nothing without a sprite engine.
    void Initialize();

    void Dispatch(standin::vcl::TMessage& Message) override;

    bool EraseBackground() const { return FEraseBackground; }
    // Stored, and copied into the container (no redraw).
    void SetEraseBackground(bool Value);
    TContainerSprite* Sprite() const { return FSprite; }
    int ZOrder() const { return FZOrder; }
    void SetZOrder(int Value);

private:
    // The container takes the scene's place and size.
    void placeSprite();
    // The container is going: the scene forgets it.
    void spriteDestroyed(standin::vcl::TObject* Sender);

    bool FEraseBackground = false;
    TContainerSprite* FSprite = nullptr;
    int FZOrder = 0;
    // The screen this scene listens to, until it tells snDestroy.
    TGameScreen* FScreen = nullptr;
};
