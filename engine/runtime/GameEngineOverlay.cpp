// The debug overlay: status lines at the top right of the back buffer and the console at the
// bottom left, drawn every frame while debug mode is on.
#include "GameEngineUnit.h"
#include "SpriteEngine.h"

#include <heapuse.h>
#include <vcl/Conversions.h>

#include <memory>

using namespace standin::vcl;

namespace {

// A byte count in thousands, as the status lines show it.
std::string Kilobytes(double Bytes) {
    // Divides by 1000, not 1024, so 1536000 bytes read as 1536 Kb.
    return FloatToStr(Bytes / 1000.0) + " Kb";
}

} // namespace

// Frame calls this after the sprites are rendered and before the screenshot and the present, so
// the text lies over the sprites and shows in saved pictures.
void TGameEngine::drawOverlay() {
    TGameScreen* screen = GetGameScreen();
    TSpriteEngine* sprites = SpriteEngineInstance;
    const bool smart = sprites && sprites->SmartRefresh();
    TDirectDrawSurface* back = screen->BackBuffer();
    TDirectDrawSurfaceCanvas* canvas = back->Canvas();
    TCanvasRelease release(canvas);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(0);
    canvas->SetFont(FDebugFont.get());

    // Shared by the calls of statusLine: each line starts where the one before ended, so an item
    // that is switched off leaves no gap.
    int y = 0;
    const auto statusLine = [&](const std::string& Text) {
        const TSize size = canvas->TextExtent(Text);
        // Right-aligned by the measured width: on a screen 640 wide, text 100 wide starts at 540.
        const int left = FScreenWidth - size.cx;
        canvas->TextOut(left, y, Text);
        if (smart) sprites->AddDirtyRect(Bounds(left, y, size.cx, size.cy));
        y += size.cy;
    };
    if (FDebugOptions.Contains(doFPSCounter))
        statusLine(FloatToStrF(FFPS, TFloatFormat::ffFixed, 15, 1) + " Fps");
    if (FDebugOptions.Contains(doVideoMemStatus)) {
        statusLine("Free video memory : " + Kilobytes(screen->GetFreeVideoMemory()));
        statusLine("Total video memory : " + Kilobytes(screen->GetTotalVideoMemory()));
    }
    if (FDebugOptions.Contains(doRAMUsage))
        statusLine("RAM Used : " + Kilobytes(double(GetProcessHeapUse().bytes)));
    if (FDebugOptions.Contains(doSurfaceCount))
        statusLine("Surfaces : " + IntToStr(screen->GetVideoSurfaceCount()) + "\\" +
                   IntToStr(screen->SurfaceCount()));
    if (FDebugOptions.Contains(doSpriteCount) && sprites)
        statusLine("Sprites : " + IntToStr(sprites->GetVisibleSpriteCount()) + "\\" +
                   IntToStr(sprites->GetSpriteCount()));
    // SpriteDestroyed clears FMouseSprite when that sprite goes, so the pointer can still be
    // followed here, between mouse messages.
    if (FDebugOptions.Contains(doMouseTracking) && FMouseSprite)
        statusLine("Mouse on sprite #" + IntToStr(FMouseSprite->Index()));
    if (FDebugOptions.Contains(doCustom) && FOnCustomDebugMsg) {
        // The list lives for this one call; the handler fills it and its lines follow the built-in
        // ones in order.
        const auto lines = std::make_unique<TStringList>();
        FOnCustomDebugMsg(this, lines.get());
        for (int i = 0; i < lines->Count(); ++i) statusLine(lines->Strings(i));
    }

    if (FDebugOptions.Contains(doDebugConsole)) {
        // Room for MaxCount lines is kept even when fewer are stored: height 480 and 10 lines of
        // 13 give a top of 350, where the oldest line is drawn.
        const int top = back->Height() - FConsole->MaxCount() * FLineHeight;
        // The whole block: a line that scrolled up may be shorter than the one drawn there before.
        if (FConsoleChanged && smart)
            sprites->AddDirtyRect(
                Rect(0, top, FScreenWidth, top + FConsole->MaxCount() * FLineHeight));
        for (int i = 0; i < FConsole->Count(); ++i)
            canvas->TextOut(0, top + i * FLineHeight, FConsole->Strings(i));
        FConsoleChanged = false;
    }
}

// The overlay comes or goes as a whole, so the sprite engine's dirty rectangles are reset.
void TGameEngine::SetDebugMode(bool Value) {
    if (Value == FDebugMode) return;
    FDebugMode = Value;
    if (SpriteEngineInstance) SpriteEngineInstance->ResetDirtyRects();
}

void TGameEngine::SetDebugOptions(TDebugOptionsSet Value) {
    if (Value == FDebugOptions) return;
    FDebugOptions = Value;
    // In the designer the new set is only stored.
    if (!ComponentState().Contains(csDesigning) && SpriteEngineInstance)
        SpriteEngineInstance->ResetDirtyRects();
}
