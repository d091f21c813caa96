#pragma once
// The sprite engine: the component that owns the sprite tree and draws it into the game screen's
// back buffer. With SmartRefresh only sprites overlapping a dirty rectangle are drawn, and each
// dirty rectangle stays in the list for as many renders as the flip chain has buffers.
#include "PictureSprite.h"
#include "SpriteTree.h"

#include "GraphicsEngine.h"

#include <vcl/Component.h>
#include <vcl/Events.h>
#include <vcl/Types.h>

#include <cstdint>
#include <vector>

// One area still to be redrawn, for Age more renders.
struct TDirtyRect {
    standin::vcl::TRect Rect;
    int Age;
};

// Told of every sprite of the engine's tree that is being destroyed, so that references to it
// can be cleared.
using TSpriteDestroyHandler = standin::vcl::TMethodEvent<void(TCustomSprite* Sprite)>;

class TSpriteEngine : public standin::vcl::TComponent {
public:
    // Makes the root container and the sprite list; SmartRefresh on; names itself in
    // SpriteEngineInstance.
    explicit TSpriteEngine(standin::vcl::TComponent* AOwner);
    // Leaves the screen it registered with, destroys the tree, and clears SpriteEngineInstance
    // when it names this engine.
    ~TSpriteEngine() override;

    // At run time: FullAge from the screen's buffering, and the engine's listener registered.
    void Loaded() override;
    // snInitialize: FullAge again and the back buffer as target; snFinalize: no target;
    // snRestore: everything redrawn; snDestroy: the screen is forgotten.
    virtual void ScreenNotify(TGameScreen* Screen, TScreenNotification Notification);

    // Nil only drops the target; a surface also sizes the root and resets the dirty list.
    void SetTarget(TDirectDrawSurface* Surface);
    // Cut to the target, merged once with the overlapping entries of full age, appended.
    void AddDirtyRect(const standin::vcl::TRect& Rect);
    // EListError for an index outside the list.
    void DeleteDirtyRect(int Index);
    // One entry: the whole target at full age.
    void ResetDirtyRects();
    // Rect, cut to the target when there is one, united into entry Index; nothing for an index
    // outside the list. Sprites grow the entry they are drawn for over what they draw.
    void GrowDirtyRect(int Index, standin::vcl::TRect Rect);

    void Move(uint32_t Time);
    // Moves the tree again with Time (0: the clock), draws it, then ages the dirty list.
    void Render(uint32_t Time);
    TSprite* CreateSprite(TGamePicture* Picture);

    int GetSpriteCount() const { return int(FSprites.size()); }
    TCustomSprite* GetSprite(int Index) const;
    // Sprites whose own Visible is set.
    int GetVisibleSpriteCount() const;

    void AddDestroyHandler(TSpriteDestroyHandler Handler);
    void RemoveDestroyHandler(TSpriteDestroyHandler Handler);

    const std::vector<TDirtyRect>& DirtyRects() const { return FDirtyRects; }
    int FullAge() const { return FFullAge; }
    TContainerSprite* Root() const { return FRoot; }
    bool SmartRefresh() const { return FSmartRefresh; }
    // A change redraws everything.
    void SetSmartRefresh(bool Value);
    TDirectDrawSurface* Target() const { return FTarget; }
    const standin::vcl::TRect& TargetRect() const { return FTargetRect; }

private:
    friend class TCustomSprite; // joins and leaves Sprites, and gives notice of its end
    int joinSprites(TCustomSprite* Sprite);
    void leaveSprites(TCustomSprite* Sprite);
    void spriteDestroyed(TCustomSprite* Sprite);

    std::vector<TDirtyRect> FDirtyRects;
    int FFullAge = 0;
    std::vector<TCustomSprite*> FSprites;
    TContainerSprite* FRoot = nullptr;
    bool FSmartRefresh = true;
    TDirectDrawSurface* FTarget = nullptr;
    standin::vcl::TRect FTargetRect{};
    TGameScreen* FScreen = nullptr;
    std::vector<TSpriteDestroyHandler> FDestroyHandlers;
};

// The most recently made sprite engine; nil once it is destroyed.
extern TSpriteEngine* SpriteEngineInstance;
