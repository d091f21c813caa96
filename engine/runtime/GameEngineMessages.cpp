// The application's message hook: Print Screen, cheat codes and the mouse.
#include "CheatCodes.h"
#include "GameEngineUnit.h"
#include "PictureSprite.h"
#include "SpriteEngine.h"

#include <cstdint>

using namespace standin::vcl;

namespace {

// The topmost visible, hit-testable sprite at (X, Y) in S's subtree, by ascending Z and depth
// first: a later sprite replaces Hit unless its absolute depth is below Hit's. Rectangles are
// half-open and start at the truncated absolute position, without the hot spot.
void HitTestSprite(int X, int Y, TCustomSprite* S, TCustomSprite*& Hit) {
    const int64_t left = TruncPixel(S->GetAbsoluteX()), top = TruncPixel(S->GetAbsoluteY());
    if (X < left || X >= left + S->Width() || Y < top || Y >= top + S->Height() || !S->Visible())
        return;
    if (Hit && S->GetAbsoluteZ() < Hit->GetAbsoluteZ()) return;
    if (S->HitTestable()) Hit = S;
    if (auto* container = dynamic_cast<TContainerSprite*>(S))
        for (int i = 0; i < container->GetChildCount(); ++i)
            HitTestSprite(X, Y, container->GetZChild(i), Hit);
}

} // namespace

void TGameEngine::ApplicationMessage(MSG& Msg, bool&) {
    if (Msg.message == WM_KEYUP) {
        if (LOWORD(Msg.wParam) == VK_SNAPSHOT && FAutoScreenshot) FScreenshotPending = true;
    } else if (Msg.message == WM_CHAR) {
        cheatCharacter(char(Msg.wParam & 0xFF));
    } else if (Msg.message >= WM_MOUSEMOVE && Msg.message <= WM_MOUSEWHEEL &&
               SpriteEngineInstance) {
        mouseMessage(Msg);
    }
}

void TGameEngine::cheatCharacter(char C) {
    if (!AddCheatChar(FCheatBuffer, C) || !FOnCheatCode) return;
    // By index, and the event read each time: a handler may change the list or the event.
    for (int i = 0; i < FCheatCodes->Count(); ++i) {
        const std::string code = FCheatCodes->Strings(i);
        if (CheatCodeMatches(FCheatBuffer, code) && FOnCheatCode) FOnCheatCode(this, code);
    }
}

void TGameEngine::mouseMessage(const MSG& Msg) {
    const int x = int16_t(LOWORD(Msg.lParam)), y = int16_t(HIWORD(Msg.lParam));
    if (Msg.message == WM_MOUSEMOVE && FCursorSprite) {
        FCursorSprite->SetX(x);
        FCursorSprite->SetY(y);
    }
    TContainerSprite* root = SpriteEngineInstance->Root();
    TCustomSprite* hit = nullptr;
    for (int i = 0; i < root->GetChildCount(); ++i) HitTestSprite(x, y, root->GetZChild(i), hit);
    FMouseSprite = hit;
    if (!hit) return;
    const int hx = int(x - int64_t(TruncPixel(hit->GetAbsoluteX())));
    const int hy = int(y - int64_t(TruncPixel(hit->GetAbsoluteY())));
    const TShiftState none;
    switch (Msg.message) {
    case WM_MOUSEMOVE:
        hit->MouseMove(none, hx, hy);
        break;
    case WM_LBUTTONDOWN:
        hit->MouseDown(TMouseButton::mbLeft, none, hx, hy);
        break;
    case WM_LBUTTONUP:
        hit->MouseUp(TMouseButton::mbLeft, none, hx, hy);
        break;
    case WM_RBUTTONDOWN:
        hit->MouseDown(TMouseButton::mbRight, none, hx, hy);
        break;
    case WM_RBUTTONUP:
        hit->MouseUp(TMouseButton::mbRight, none, hx, hy);
        break;
    case WM_MBUTTONDOWN:
        hit->MouseDown(TMouseButton::mbMiddle, none, hx, hy);
        break;
    case WM_MBUTTONUP:
        hit->MouseUp(TMouseButton::mbMiddle, none, hx, hy);
        break;
    default:
        break; // double clicks and the wheel call nothing
    }
}
