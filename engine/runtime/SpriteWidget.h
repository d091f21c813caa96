#pragma once
// A sprite widget: a widget in a scene that stands for one picture sprite in the scene's
// container, with its own picture. Moves, resizes, visibility, settings and the picture's changes
// are carried over to the sprite.
#include "DxWidget.h"

#include <memory>

class TGamePicture;
class TSprite;

class TDxSpriteWidget : public TDxWidget {
public:
    // With a picture of its own, opaque; no sprite until the first initialization.
    explicit TDxSpriteWidget(standin::vcl::TComponent* AOwner);
    // Frees the picture, so that the sprite, which stays in the tree, draws nothing more.
    ~TDxSpriteWidget() override;

    // The picture's changes update the sprite.
    void Loaded() override;
    // Makes the sprite in the scene's container once, then updates it and fires OnInitialize.
    void DoInitialize() override;
    // Brings the control's size (with AutoSize) and the sprite up to date with the widget.
    void UpdateSprite(standin::vcl::TObject* Sender);

    void Dispatch(standin::vcl::TMessage& Message) override;

    int Angle() const { return FAngle; }
    void SetAngle(int Value);
    bool AutoSize() const { return FAutoSize; }
    // Set: the widget takes the picture's size when the picture has an image.
    void SetAutoSize(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    // Reaches the sprite at the next update.
    bool Clip() const { return FClip; }
    void SetClip(bool Value) { FClip = Value; }
    int Opacity() const { return FOpacity; }
    void SetOpacity(int Value);
    TGamePicture* Picture() const { return FPicture.get(); }
    // Copies Value into the widget's own picture.
    void SetPicture(TGamePicture* Value);
    TSprite* Sprite() const { return FSprite; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Tile() const { return FTile; }
    void SetTile(bool Value);

protected:
    // While designing: the picture as it will be drawn, then the frame.
    void Paint() override;

private:
    void takePictureSize();
    // A drawing setting changed: stored, given to the sprite, the control repainted.
    void setDrawing(bool& Field, bool Value, void (TSprite::*Setter)(bool));
    // The sprite is going: the widget forgets it.
    void spriteDestroyed(standin::vcl::TObject* Sender);

    int FAngle = 0;
    bool FAutoSize = false;
    bool FCenter = false;
    bool FClip = false;
    int FOpacity = 255;
    std::unique_ptr<TGamePicture> FPicture;
    TSprite* FSprite = nullptr;
    bool FStretch = false;
    bool FTile = false;
};
