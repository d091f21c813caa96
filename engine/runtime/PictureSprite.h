#pragma once
// The picture sprite: one cell of a game picture, chosen by a frame counter that an animated
// picture advances with the clock, drawn into the engine's target plainly, clipped to the
// sprite's bounds, stretched or tiled over them, turned or translucent. It follows its picture's
// changes, marks what it draws as dirty, and can test collisions pixel by pixel.
#include "SpriteTree.h"

#include <vcl/Types.h>

#include <cstdint>

class TDirectDrawSurface;
enum class TPictureChange : uint8_t;

class TSprite : public TCustomSprite {
public:
    // The sprite of Parent with Picture (may be nil), opaque and drawn plainly.
    TSprite(TContainerSprite* AParent, TGamePicture* APicture);
    // Stops following the picture, then leaves the tree.
    ~TSprite() override;

    // Draws the cell for dirty rectangle DirtyIndex in the first mode that applies: plain,
    // stretched, tiled, turned, translucent. A pmSystem picture on a target without clipper is
    // clipped to that dirty rectangle by a clipper made for the draw; otherwise the rectangle
    // grows over what was drawn. EDirectDrawClipperError when that clipper cannot be made.
    void Draw(int DirtyIndex) override;
    // Advances Frame of an animated picture by the time since the last move.
    void DoMove(uint32_t Time) override;
    // With PixelCheck against another picture sprite: PixelCollision; else True.
    bool CollidesWith(TCustomSprite* Sprite) override;
    // Marks what the sprite draws: the bounds with Clip or Stretch, whole tiles with Tile, the
    // picture's rectangle otherwise (nothing without a picture).
    void Invalidate(bool Force) override;
    // Draws once for the first overlapping dirty rectangle, or once for every overlapping one
    // when the draw is clipped to dirty rectangles.
    void Render() override;

    // The sprite's change handler on its picture.
    void PictureChanged(TGamePicture* APicture, TPictureChange Change);
    // Whether the two sprites' cells, placed where they are drawn, share a pixel that is not
    // the colour key in either; True for surfaces of different depths, False when a lock fails.
    bool PixelCollision(TSprite* Sprite);
    // F moved into [0, N) by whole turns of N; F itself for N = 0.
    static double WrapFrame(int N, double F);
    // A := A cut to B; whether anything is left.
    static bool IntersectRects(standin::vcl::TRect& A, const standin::vcl::TRect& B);

    // (Trunc(absolute X), Trunc(absolute Y)) with the sprite's size, moved to centre the picture
    // when Center is set.
    standin::vcl::TRect GetDrawRect() const;
    // Trunc(Frame).
    int GetFrameIndex() const;

    // Writes compare first; each change marks the sprite dirty as far as it changes what it
    // draws (Angle redraws the whole target).
    int Angle() const { return FAngle; }
    void SetAngle(int Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Clip() const { return FClip; }
    void SetClip(bool Value);
    double Frame() const { return FFrame; }
    void SetFrame(double Value);
    int Opacity() const { return FOpacity; }
    void SetOpacity(int Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Tile() const { return FTile; }
    void SetTile(bool Value);
    TGamePicture* Picture() const { return FPicture; }
    // Takes the picture's size, animation mode and time per frame, and follows its changes.
    void SetPicture(TGamePicture* Value);

    // Plain fields.
    double TimePerFrame() const { return FTimePerFrame; }
    void SetTimePerFrame(double Value) { FTimePerFrame = Value; }
    bool PixelCheck() const { return FPixelCheck; }
    void SetPixelCheck(bool Value) { FPixelCheck = Value; }

    bool Animated() const { return FAnimated; }
    bool HasMoved() const { return FHasMoved; }
    // Angle 0, Opacity 255 and none of Center, Clip, Stretch and Tile.
    bool SimpleDraw() const { return FSimpleDraw; }

private:
    void updateSimpleDraw();
    // The area a draw covers, before it is cut to the target.
    standin::vcl::TRect drawnRect() const;
    // Whether a draw now is clipped to its dirty rectangle by a clipper of its own.
    bool clipsToDirtyRect() const;
    void drawTiles(TDirectDrawSurface* Target, int Left, int Top, int Cell);

    bool FAnimated = false;
    int FAngle = 0;
    bool FCenter = false;
    bool FClip = false;
    double FFrame = 0;
    double FTimePerFrame = 0;
    TGamePicture* FPicture = nullptr;
    bool FHasMoved = false;
    int FOpacity = 255;
    bool FPixelCheck = false;
    bool FSimpleDraw = true;
    bool FStretch = false;
    bool FTile = false;
};
