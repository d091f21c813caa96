#pragma once
// A class-library canvas that draws on a surface through the surface's GDI device context.
#include <vcl/Graphics.h>

class TDirectDrawSurface;

class TDirectDrawSurfaceCanvas : public standin::vcl::TCanvas {
public:
    // Made by the surface's Canvas read; the surface owns it.
    explicit TDirectDrawSurfaceCanvas(TDirectDrawSurface* Surface);
    // Gives the context back, and the surface forgets its canvas.
    ~TDirectDrawSurfaceCanvas() override;

    // Gives the device context back to the surface, which is then unlocked; the next drawing
    // call takes a new one.
    void Release();

    HDC DC() const { return FDC; }
    TDirectDrawSurface* Surface() const { return FSurface; }

protected:
    // Takes the surface's device context; nothing without surface.
    void CreateHandle() override;

private:
    HDC FDC = nullptr;
    TDirectDrawSurface* FSurface;
};

// Gives a canvas's device context back however the drawing on it ends.
class TCanvasRelease {
public:
    explicit TCanvasRelease(TDirectDrawSurfaceCanvas* Canvas) : FCanvas(Canvas) {}
    ~TCanvasRelease() { FCanvas->Release(); }
    TCanvasRelease(const TCanvasRelease&) = delete;
    TCanvasRelease& operator=(const TCanvasRelease&) = delete;

private:
    TDirectDrawSurfaceCanvas* FCanvas;
};
