#pragma once
// A started full-screen game screen with a sprite engine loaded on its form, and sprites that
// record what the engine asks of them.
#include "ScreenFormFixture.h"
#include "SpriteEngine.h"

#include <string>
#include <vector>

// A sprite that draws no pixels and writes every draw, move and collision into a log.
class TProbeSprite : public TCustomSprite {
public:
    TProbeSprite(TContainerSprite* AParent, std::string AName, std::vector<std::string>& Log,
                 const standin::vcl::TRect& Bounds = standin::vcl::Rect(0, 0, 10, 10));
    void Draw(int DirtyIndex) override;
    void DoMove(uint32_t Time) override;
    void DoCollision(TCustomSprite* Sprite, bool& Stop) override;
    const std::string name;

private:
    std::vector<std::string>& log_;
};

// A container that writes its draws and moves into the log.
class TProbeContainer : public TContainerSprite {
public:
    TProbeContainer(TContainerSprite* AParent, std::string AName, std::vector<std::string>& Log);
    void Draw(int DirtyIndex) override;
    void DoMove(uint32_t Time) override;
    const std::string name;

private:
    std::vector<std::string>& log_;
};

class SpriteEngineTest : public GameScreenTest {
protected:
    // The screen started (640 x 480 x 16 full screen by default), with a loaded sprite engine
    // owned by the form.
    void startWithEngine(const ScreenSetup& Setup = ScreenSetup().Depth(16));
    // The dirty list as "left,top,right,bottom@age" entries, separated by spaces.
    std::string dirtyList() const;
    // Empties the dirty list.
    void forgetDirty();
    TContainerSprite* root() const { return engine->Root(); }

    TSpriteEngine* engine = nullptr;
    std::vector<std::string> log;
};

std::string RectText(const standin::vcl::TRect& R);
