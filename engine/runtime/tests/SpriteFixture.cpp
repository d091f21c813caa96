/*
 * Implements the recording sprites and the engine fixture. Each probe writes a line to the shared
 * log and then calls its base class, so the engine's normal behaviour goes on and a container's
 * entry comes before those of its children. The dirty list is turned into text so that tests can
 * compare it in one line.
 */
#include "SpriteFixture.h"

using namespace standin::vcl;

TProbeSprite::TProbeSprite(TContainerSprite* AParent, std::string AName,
                           std::vector<std::string>& Log, const TRect& Bounds)
    : TCustomSprite(AParent), name(std::move(AName)), log_(Log) {
    // The fields are written directly, so the construction marks no dirty area.
    FX = Bounds.left;
    FY = Bounds.top;
    FWidth = RectWidth(Bounds);
    FHeight = RectHeight(Bounds);
}

void TProbeSprite::Draw(int DirtyIndex) {
    log_.push_back(name + " draw " + std::to_string(DirtyIndex));
    TCustomSprite::Draw(DirtyIndex);
}

void TProbeSprite::DoMove(uint32_t Time) {
    log_.push_back(name + " move " + std::to_string(Time));
    TCustomSprite::DoMove(Time);
}

void TProbeSprite::DoCollision(TCustomSprite* Sprite, bool& Stop) {
    // The cast holds only while each sprite that is hit is a TProbeSprite.
    log_.push_back(name + " hits " + static_cast<TProbeSprite*>(Sprite)->name);
    TCustomSprite::DoCollision(Sprite, Stop);
}

TProbeContainer::TProbeContainer(TContainerSprite* AParent, std::string AName,
                                 std::vector<std::string>& Log)
    : TContainerSprite(AParent), name(std::move(AName)), log_(Log) {}

void TProbeContainer::Draw(int DirtyIndex) {
    log_.push_back(name + " draw " + std::to_string(DirtyIndex));
    TContainerSprite::Draw(DirtyIndex);
}

void TProbeContainer::DoMove(uint32_t Time) {
    log_.push_back(name + " move " + std::to_string(Time));
    TContainerSprite::DoMove(Time);
}

void SpriteEngineTest::startWithEngine(const ScreenSetup& Setup) {
    start(Setup);
    // A failed assertion leaves this function but not the caller, and engine stays null.
    ASSERT_TRUE(screen->Initialized());
    engine = new TSpriteEngine(form);
    engine->Loaded();
}

std::string RectText(const TRect& R) {
    return std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) +
           "," + std::to_string(R.bottom);
}

std::string SpriteEngineTest::dirtyList() const {
    std::string text;
    for (const TDirtyRect& entry : engine->DirtyRects()) {
        // No separator before the first entry, so an empty list gives an empty text.
        if (!text.empty()) text += ' ';
        text += RectText(entry.Rect);
        text += '@';
        text += std::to_string(entry.Age);
    }
    return text;
}

void SpriteEngineTest::forgetDirty() {
    while (!engine->DirtyRects().empty()) engine->DeleteDirtyRect(0);
}
