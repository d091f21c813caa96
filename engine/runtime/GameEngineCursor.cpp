// The mouse cursor: a picture of Cursors shown on the engine's cursor sprite.
#include "GameEngineUnit.h"
#include "GamePictureCollection.h"
#include "PictureSprite.h"
#include "SpriteEngine.h"

using namespace standin::vcl;

void TGameEngine::SetCursor(int Index) {
    if (Index == FCursorIndex || !SpriteEngineInstance || !FCursorSprite) return;
    if (Index > FCursors->Count() - 1 || Index == -2) {
        FCursorSprite->SetVisible(false);
        FCursorSprite->SetPicture(nullptr);
        FCursorIndex = -2;
    } else if (Index != -1) {
        GetGameScreen()->SetCursor(crNone);
        FCursorSprite->SetVisible(true);
        FCursorSprite->SetPicture(FCursors->GetPicture(Index));
        FCursorIndex = Index;
    }
}
