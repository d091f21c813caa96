// The game screen at run time: listeners, presenting a frame, lost surfaces and their restore,
// painting the control.
#include "GameScreen.h"

#include "GraphicsEngine.h"

#include <mmsystem.h>
#include <vcl/Format.h>

#include <algorithm>

using namespace standin::vcl;

// Unregistering first keeps a listener in the list once. Registering it again moves it to the end,
// so it becomes the first one called, and on an initialized screen it receives snFinalize before
// the two calls below.
void TGameScreen::RegisterListener(TScreenNotifyEvent Listener) {
    UnregisterListener(Listener);
    FListeners.push_back(Listener);
    // A listener that joins after initialization is brought up to date here with the same
    // notifications it would otherwise have missed.
    if (FInitialized) {
        Listener(this, snInitialize);
        Listener(this, snRestore);
    }
}

// An unknown listener is ignored without a call. A known one is erased before it hears snFinalize,
// so a notification sent from inside that call no longer reaches it.
void TGameScreen::UnregisterListener(TScreenNotifyEvent Listener) {
    auto found = std::find(FListeners.begin(), FListeners.end(), Listener);
    if (found == FListeners.end()) return;
    FListeners.erase(found);
    if (FInitialized) Listener(this, snFinalize);
}

// With no place to keep a failure, a listener's exception goes straight to the caller and the
// remaining, older listeners are not called.
void TGameScreen::NotifyListeners(TScreenNotification Notification) {
    notify(Notification, nullptr);
}

// Newest first, over the listeners registered when the pass began; one that left meanwhile is
// skipped. With FirstFailure every listener is called and the first exception is kept there;
// without, an exception ends the pass.
void TGameScreen::notify(TScreenNotification Notification, std::exception_ptr* FirstFailure) {
    // The pass walks a copy because a listener may register or unregister during its call, which
    // would invalidate iterators into FListeners. One added during the pass is not called in it.
    const std::vector<TScreenNotifyEvent> registered = FListeners;
    for (auto listener = registered.rbegin(); listener != registered.rend(); ++listener) {
        // Membership is tested against the live list just before each call, so a listener removed
        // by a newer one is not called after its snFinalize.
        if (std::find(FListeners.begin(), FListeners.end(), *listener) == FListeners.end())
            continue;
        if (!FirstFailure) {
            (*listener)(this, Notification);
            continue;
        }
        try {
            (*listener)(this, Notification);
        } catch (...) {
            // Later exceptions are dropped, and an exception the caller already stored here is
            // kept too.
            if (!*FirstFailure) *FirstFailure = std::current_exception();
        }
    }
}

bool TGameScreen::Present() {
    // With a single buffer there is nothing to flip or copy, so the frame counts as shown at once,
    // without the readiness checks below.
    if (FSingleBuffer) {
        FLastPresentTime = timeGetTime();
        return true;
    }
    // The order matters: CheckLostSurfaces comes last because it may restore surfaces and call
    // listeners.
    if (!FInitialized || FBusy || !CheckLostSurfaces()) return false;
    return FFullScreen ? presentFullScreen() : presentWindowed();
}

bool TGameScreen::presentFullScreen() {
    // No flip is made while the form is inactive. The error code is reset so that the false result
    // is not read together with an older failure.
    if (!FParentForm || !FParentForm->Active()) {
        FPrimarySurface->FErrorCode = DD_OK;
        return false;
    }
    const DWORD flags = FEffectiveOptions.Contains(soWaitVBlank) ? DDFLIP_WAIT : DDFLIP_NOVSYNC;
    const HRESULT result = FPrimarySurface->Surface()->Flip(nullptr, flags);
    FPrimarySurface->FErrorCode = result;
    if (FAILED(result)) return false;
    FLastPresentTime = timeGetTime();
    // After the flip the back buffer stands for the memory that was on screen before, so it is
    // blanked for as many frames as FClearCount still asks. RestoreSurfaces sets it to 1.
    if (FClearCount > 0) {
        FBackBuffer->Fill(0);
        --FClearCount;
    }
    return true;
}

bool TGameScreen::presentWindowed() {
    // The primary surface covers the desktop, so the target is in screen coordinates. A client
    // origin at (100, 50) and a 640 x 480 back buffer give 100, 50, 740, 530, the same size as the
    // source, so nothing is stretched.
    const TPoint origin = ClientToScreen(TPoint{0, 0});
    RECT destination{origin.x, origin.y, origin.x + FBackBuffer->Width(),
                     origin.y + FBackBuffer->Height()};
    RECT source = FBackBuffer->ClientRect();
    // A failed wait is only recorded in FLastResult; the frame is still copied.
    if (FEffectiveOptions.Contains(soWaitVBlank))
        FLastResult = FDirectDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    DDBLTFX effects{};
    effects.dwSize = DDBLTFX_SIZE;
    if (!FPrimarySurface->Blt(&destination, &source, DDBLT_WAIT, &effects, FBackBuffer))
        return false;
    FLastPresentTime = timeGetTime();
    return true;
}

// More than a query: when the primary surface is lost, this call tries to restore it, with the
// listener calls that brings.
bool TGameScreen::IsReady() {
    return FInitialized && !FBusy && FBackBuffer && FBackBuffer->Surface() && CheckLostSurfaces();
}

bool TGameScreen::CheckLostSurfaces() {
    if (!FInitialized || FBusy || !FPrimarySurface || !FPrimarySurface->Surface()) return false;
    // Only DDERR_SURFACELOST starts a restore; any other answer passes as usable. After a restore
    // the test is stricter and accepts DD_OK alone, and the surface pointer is read again because
    // listeners have run in between.
    if (FPrimarySurface->Surface()->IsLost() != DDERR_SURFACELOST) return true;
    RestoreSurfaces();
    return FPrimarySurface->Surface() && FPrimarySurface->Surface()->IsLost() == DD_OK;
}

void TGameScreen::RestoreSurfaces() {
    if (!FInitialized || FBusy) return;
    // Present, IsReady and a nested restore turn back while FBusy is set, so listeners called
    // below cannot start a second restore.
    BusyScope busy(FBusy);
    // If either surface cannot be restored, the listeners are not told, and a later check can try
    // again.
    if (!FPrimarySurface->Restore() || !FBackBuffer->Restore()) return;
    // DirectDraw gives back the memory of a restored surface but not its picture, so both are
    // blanked before listeners redraw their content.
    FPrimarySurface->Fill(0);
    FBackBuffer->Fill(0);
    FClearCount = 1;
    FPrimarySurface->SetPalette(FPalette);
    FBackBuffer->SetPalette(FPalette);
    LoadPalette(FPaletteColors);
    // Sent after the palettes are back, so listeners reload into surfaces ready for use. An
    // exception from one of them skips DoRestoreSurface.
    NotifyListeners(snRestore);
    DoRestoreSurface();
}

void TGameScreen::FlipToGDISurface() {
    if (FDirectDraw && FInitialized && FFullScreen) FDirectDraw->FlipToGDISurface();
}

// True means the change was taken up, not that the restore succeeded: RestoreSurfaces reports no
// result.
bool TGameScreen::PaletteChanged(bool Foreground) {
    if (!Foreground) return false;
    RestoreSurfaces();
    return true;
}

void TGameScreen::Paint() {
    if (ComponentState().Contains(csDesigning)) {
        paintDesignFrame();
        return;
    }
    const TScreenOptions saved = FEffectiveOptions;
    // A repaint should not hold up the message loop until the next vertical blank, so the option
    // is off for this one Present and put back on both the normal and the exception path.
    FEffectiveOptions.Exclude(soWaitVBlank);
    try {
        Present();
    } catch (...) {
        FEffectiveOptions = saved;
        throw;
    }
    FEffectiveOptions = saved;
    if (Parent() && FInitialized && FBackBuffer &&
        (FBackBuffer->Description().ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY))
        Parent()->Invalidate();
}

// A dashed frame over white, hatched, with the class name in the middle.
void TGameScreen::paintDesignFrame() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psDash);
    canvas->Rectangle(0, 0, Width(), Height());
    canvas->Brush()->SetStyle(bsDiagCross);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psDash);
    canvas->Rectangle(0, 0, Width(), Height());
    const std::string name = Format("(%s)", {ClassName()});
    canvas->Brush()->SetStyle(bsClear);
    canvas->Brush()->SetColor(clWhite);
    // Half the text size is taken from half the control size: a width of 200 and a text of 60
    // start at 100 - 30 = 70.
    canvas->TextOut(Width() / 2 - canvas->TextWidth(name) / 2,
                    Height() / 2 - canvas->TextHeight(name) / 2, name);
}
