/*
 * Connects canvases to device contexts for controls that draw themselves. TCustomControl paints on
 * its own window's context, while TGraphicControl paints on the one its parent passes in WM_PAINT.
 * In both, the canvas holds that context only while Paint runs, even if Paint throws.
 */
#include "ControlsInternal.h"

namespace standin::vcl {

void TControlCanvas::CreateHandle() {
    auto* windowed = dynamic_cast<TWinControl*>(FControl);
    // A windowless control gets no context here, so its canvas has one only during WM_PAINT.
    if (!windowed || !windowed->HandleAllocated()) return;
    if (!FDeviceContext) {
        FWindow = windowed->Handle();
        FDeviceContext = GetDC(FWindow);
    }
    if (FDeviceContext) SetHandle(FDeviceContext);
}

void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    SetHandle(nullptr);
    ReleaseDC(FWindow, FDeviceContext);
    FDeviceContext = nullptr;
    FWindow = nullptr;
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() {
    // The window goes while the canvas can still give back a context it took from it.
    DestroyHandle();
}

void TCustomControl::PaintWindow(HDC DC) {
    // Returns a context borrowed by CreateHandle before the paint context replaces it.
    FCanvas->FreeHandle();
    FCanvas->SetHandle(DC);
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        throw;
    }
    FCanvas->SetHandle(nullptr);
}

void TCustomControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT:
        PaintHandler(Message);
        return;
    case WM_NCDESTROY:
        // The context must go back while its window still exists.
        FCanvas->FreeHandle();
        TWinControl::Dispatch(Message);
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& Message) {
    if (Message.Msg != WM_PAINT || !Message.WParam) return TControl::Dispatch(Message);
    FCanvas->SetHandle(HDC(Message.WParam));
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        throw;
    }
    FCanvas->SetHandle(nullptr);
}

} // namespace standin::vcl
