#pragma once
// The sprite tree: the abstract sprite — a position relative to its parent, a depth, a size, a hot
// spot, flags and events, and the protocol by which it marks screen areas dirty, is drawn into a
// dirty rectangle, moves with the clock and tests collisions — and the container sprite, which
// owns children kept in insertion order and in ascending depth.
#include <vcl/Controls.h>
#include <vcl/Events.h>
#include <vcl/Object.h>
#include <vcl/Types.h>

#include <cstdint>
#include <vector>

class TSpriteEngine;
class TContainerSprite;
class TSprite;
class TGamePicture;

// True when A and B share at least one pixel: rectangles that only touch along an edge or at a
// corner do not overlap.
constexpr bool RectsOverlap(const standin::vcl::TRect& A, const standin::vcl::TRect& B) {
    return A.left < B.right && A.right > B.left && A.top < B.bottom && A.bottom > B.top;
}

// A position truncated towards zero to a whole pixel; saturated at the ends of the int range,
// NaN gives 0, so that no double converts out of range.
int TruncPixel(double Value);

class TCustomSprite : public standin::vcl::TObject {
public:
    // Joins Parent's children (and its engine's sprite list) when Parent is given; adds nothing
    // to the dirty list.
    explicit TCustomSprite(TContainerSprite* AParent);
    // Leaves the engine's sprite list and the parent, tells the engine it goes (so that nothing
    // keeps a reference to it), then fires OnDestroy. Adds nothing to the dirty list.
    ~TCustomSprite() override;

    // Tests Sprite, whose area is SpriteRect, against this sprite; counts a hit in Hits.
    virtual void CheckCollision(TCustomSprite* Sprite, standin::vcl::TRect SpriteRect, int& Hits,
                                bool& Stop);
    // Called on the tested sprite for every sprite it hits; may set Stop. The base does nothing.
    virtual void DoCollision(TCustomSprite* Sprite, bool& Stop);
    // Draws into the engine's target for dirty rectangle DirtyIndex and clears Invalidated; the
    // base draws no pixels but grows that dirty rectangle over its bounds.
    virtual void Draw(int DirtyIndex);
    // Advances the sprite's own state to Time; the base keeps Time as LastMoveTime.
    virtual void DoMove(uint32_t Time);
    // (Trunc(absolute X) - HotSpotX, Trunc(absolute Y) - HotSpotY) with the sprite's size.
    virtual standin::vcl::TRect GetBoundsRect() const;
    // The fine test after the rectangles overlapped; the base answers True.
    virtual bool CollidesWith(TCustomSprite* Sprite);
    // Adds the sprite's area to the dirty list, unless it is there since the last draw and
    // Force is False.
    virtual void Invalidate(bool Force);
    // Draws the sprite for the first dirty rectangle it overlaps (every one without SmartRefresh:
    // index 0), when it is visible on the target.
    virtual void Render();
    // DoMove unless Frozen.
    virtual void Move(uint32_t Time);
    virtual void MouseDown(standin::vcl::TMouseButton Button, standin::vcl::TShiftState Shift,
                           int AX, int AY);
    virtual void MouseMove(standin::vcl::TShiftState Shift, int AX, int AY);
    virtual void MouseUp(standin::vcl::TMouseButton Button, standin::vcl::TShiftState Shift,
                         int AX, int AY);

    double GetAbsoluteX() const;
    double GetAbsoluteY() const;
    int GetAbsoluteZ() const;
    // Z := the index of Control among its parent control's controls; nothing without a parent
    // or when it is not found there.
    void SetZFromControl(standin::vcl::TControl* Control);

    // Writes compare first; a changed position or size marks the old area (when it was drawn
    // since it was last marked) and the new one.
    double X() const { return FX; }
    void SetX(double Value);
    double Y() const { return FY; }
    void SetY(double Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    // Marks the current area.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Re-sorts the sprite among its siblings and marks its area when it was drawn.
    int Z() const { return FZ; }
    void SetZ(int Value);

    // Plain fields.
    bool Collidable() const { return FCollidable; }
    void SetCollidable(bool Value) { FCollidable = Value; }
    bool HitTestable() const { return FHitTestable; }
    void SetHitTestable(bool Value) { FHitTestable = Value; }
    bool Frozen() const { return FFrozen; }
    void SetFrozen(bool Value) { FFrozen = Value; }
    bool StopOnHit() const { return FStopOnHit; }
    void SetStopOnHit(bool Value) { FStopOnHit = Value; }
    int HotSpotX() const { return FHotSpotX; }
    void SetHotSpotX(int Value) { FHotSpotX = Value; }
    int HotSpotY() const { return FHotSpotY; }
    void SetHotSpotY(int Value) { FHotSpotY = Value; }

    bool Invalidated() const { return FInvalidated; }
    TSpriteEngine* Engine() const { return FEngine; }
    TContainerSprite* Parent() const { return FParent; }
    // The position the sprite took in its engine's sprite list when it joined; never renumbered.
    int Index() const { return FIndex; }
    uint32_t LastMoveTime() const { return FLastMoveTime; }

    standin::vcl::TNotifyEvent OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(standin::vcl::TNotifyEvent Value) { FOnDestroy = Value; }
    standin::vcl::TMouseEvent OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(standin::vcl::TMouseEvent Value) { FOnMouseDown = Value; }
    standin::vcl::TMouseMoveEvent OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(standin::vcl::TMouseMoveEvent Value) { FOnMouseMove = Value; }
    standin::vcl::TMouseEvent OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(standin::vcl::TMouseEvent Value) { FOnMouseUp = Value; }

protected:
    // Draw for the first dirty rectangle that Area overlaps, or for every one, while the sprite
    // is visible and Area lies on the target; without SmartRefresh Draw(0).
    void RenderDirty(const standin::vcl::TRect& Area, bool EveryRect);
    // A write that changes where or how much is drawn: compared first, then the old area (when
    // it was drawn since it was last marked), the new value, the new area.
    template <class T> void SetMarked(T& Field, T Value) {
        if (Value == Field) return;
        Invalidate(false);
        Field = Value;
        Invalidate(true);
    }

    bool FCollidable = true;
    bool FHitTestable = true;
    bool FInvalidated = false;
    TSpriteEngine* FEngine = nullptr;
    int FHeight = 0;
    int FHotSpotX = 0;
    int FHotSpotY = 0;
    bool FStopOnHit = false;
    int FIndex = 0;
    uint32_t FLastMoveTime = 0;
    standin::vcl::TNotifyEvent FOnDestroy;
    standin::vcl::TMouseEvent FOnMouseDown;
    standin::vcl::TMouseMoveEvent FOnMouseMove;
    standin::vcl::TMouseEvent FOnMouseUp;
    TContainerSprite* FParent = nullptr;
    bool FFrozen = false;
    int FWidth = 0;
    bool FVisible = true;
    double FX = 0;
    double FY = 0;
    int FZ = 0;

private:
    friend class TSpriteEngine; // gives the root its engine and its size
};

class TContainerSprite : public TCustomSprite {
public:
    explicit TContainerSprite(TContainerSprite* AParent);
    // Destroys the children, the last added first, then leaves the tree.
    ~TContainerSprite() override;

    // A container never counts itself: it passes the test on to its children while it is
    // Collidable and Stop is not set on arrival.
    void CheckCollision(TCustomSprite* Sprite, standin::vcl::TRect SpriteRect, int& Hits,
                        bool& Stop) override;
    // With EraseBackground, fills dirty rectangle DirtyIndex of the target with colour 0 (the
    // whole target without SmartRefresh); clears Invalidated.
    void Draw(int DirtyIndex) override;
    // Itself (an erasing container for every dirty rectangle it overlaps), then, while visible,
    // its children in ascending Z.
    void Render() override;
    // Itself, then, unless frozen, its children in insertion order.
    void Move(uint32_t Time) override;

    // Appends to the children and inserts by Z; the sprite constructor calls it.
    void AddChild(TCustomSprite* Sprite);
    // Bisection on the children's own Z: a new child goes before every child of equal Z.
    void InsertByZ(TCustomSprite* Sprite);
    void RemoveChild(TCustomSprite* Sprite);
    // A picture sprite with this container as parent.
    TSprite* CreateSprite(TGamePicture* Picture);
    // Destroys the children, the last added first.
    void Clear();
    // Nil while there are no children; EListError for an index outside a non-empty list.
    TCustomSprite* GetChild(int Index) const;
    int GetChildCount() const { return int(FChildren.size()); }
    TCustomSprite* GetZChild(int Index) const;

    bool EraseBackground() const { return FEraseBackground; }
    void SetEraseBackground(bool Value) { FEraseBackground = Value; }

private:
    friend class TCustomSprite; // re-sorts itself when its Z changes
    void removeByZ(TCustomSprite* Sprite);

    std::vector<TCustomSprite*> FChildren;
    bool FEraseBackground = false;
    std::vector<TCustomSprite*> FChildrenByZ;
};
