#include "SurfaceCanvas.h"

#include "DirectDrawSurface.h"

TDirectDrawSurfaceCanvas::TDirectDrawSurfaceCanvas(TDirectDrawSurface* Surface)
    : FSurface(Surface) {}

TDirectDrawSurfaceCanvas::~TDirectDrawSurfaceCanvas() {
    Release();
    FSurface->FCanvas = nullptr;
}

void TDirectDrawSurfaceCanvas::CreateHandle() {
    IDirectDrawSurface2* surface = FSurface->Surface();
    if (!surface) return;
    HDC dc = nullptr;
    FSurface->SetErrorCode(surface->GetDC(&dc));
    if (FSurface->ErrorCode() != DD_OK) return;
    FDC = dc;
    SetHandle(dc);
}

void TDirectDrawSurfaceCanvas::Release() {
    if (!FDC) return;
    SetHandle(nullptr);
    // The surface gives its context back before it lets go of the surface that issued it.
    if (IDirectDrawSurface2* surface = FSurface->Surface()) surface->ReleaseDC(FDC);
    FDC = nullptr;
}
