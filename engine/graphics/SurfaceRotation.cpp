// Drawing a cell of a surface turned about a point.
#include "RawPixels.h"
#include "SurfaceEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace vcl;

namespace {

bool effectDepth(unsigned Bits) {
    return Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

// Sine and cosine of a whole number of degrees; exact at the quarter turns.
void turn(int Degrees, double& Sin, double& Cos) {
    int d = ((Degrees % 360) + 360) % 360;
    switch (d) {
    case 0: Sin = 0, Cos = 1; return;
    case 90: Sin = 1, Cos = 0; return;
    case 180: Sin = 0, Cos = -1; return;
    case 270: Sin = -1, Cos = 0; return;
    default: {
        double radians = d * std::numbers::pi / 180;
        Sin = std::sin(radians);
        Cos = std::cos(radians);
    }
    }
}

} // namespace

// The cell is laid over the Width x Height box at (X, Y) of Dest and turned clockwise (on the
// screen, where y grows downwards) about the box's point (CenterX x Width, CenterY x Height).
// Every Dest pixel whose centre falls on a pixel of the turned cell takes that pixel, so the
// turned picture has no holes at any angle.
bool TDirectDrawSurface::DrawRotated(int X, int Y, int Width, int Height, const TRect& CellRect,
                                     TDirectDrawSurface* Dest, double CenterX, double CenterY,
                                     bool Transparent, int Angle) {
    if (!Dest || this->Width() == 0 || this->Height() == 0 || Dest->Width() == 0 ||
        Dest->Height() == 0 || Width <= 0 || Height <= 0)
        return false;
    const unsigned bits = FDescription.ddpfPixelFormat.dwRGBBitCount;
    if (bits != Dest->FDescription.ddpfPixelFormat.dwRGBBitCount || !effectDepth(bits)) return false;
    const int cellWidth = RectWidth(CellRect), cellHeight = RectHeight(CellRect);
    if (cellWidth <= 0 || cellHeight <= 0) return false;
    // Only the part of the cell inside this surface is read.
    TRect readable, client = ClientRect();
    if (!IntersectRect(&readable, &CellRect, &client)) return false;
    FBlitBytes = 0;
    std::optional<uint32_t> key = Transparent ? SourceColorKey(*this, bits) : std::nullopt;

    double sin, cos;
    turn(Angle, sin, cos);
    const double pivotX = X + CenterX * Width, pivotY = Y + CenterY * Height;
    // Cell pixels per box pixel.
    const double scaleX = double(cellWidth) / Width, scaleY = double(cellHeight) / Height;

    // The turned box's bounds on Dest.
    double left = pivotX, right = pivotX, top = pivotY, bottom = pivotY;
    for (double bx : {double(X), double(X) + Width})
        for (double by : {double(Y), double(Y) + Height}) {
            double dx = bx - pivotX, dy = by - pivotY;
            double px = pivotX + dx * cos - dy * sin, py = pivotY + dx * sin + dy * cos;
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
    const int fromX = std::max(0, int(std::floor(left))), toX = std::min(Dest->Width(), int(std::ceil(right)));
    const int fromY = std::max(0, int(std::floor(top))), toY = std::min(Dest->Height(), int(std::ceil(bottom)));

    TEffectLocks locks(Dest, this);
    if (!locks.Locked()) return false;
    const TSurfaceLock& from = locks.Source();
    const DDSURFACEDESC& destDesc = locks.Dest().Desc();
    for (int y = fromY; y < toY; ++y) {
        // Turning back the centre of Dest pixel (x, y) gives the box point it shows; along the
        // row it moves by (cos, -sin) a pixel.
        double dx = fromX + 0.5 - pivotX, dy = y + 0.5 - pivotY;
        double boxX = dx * cos + dy * sin + CenterX * Width;
        double boxY = -dx * sin + dy * cos + CenterY * Height;
        for (int x = fromX; x < toX; ++x, boxX += cos, boxY -= sin) {
            double u = std::floor(boxX * scaleX), v = std::floor(boxY * scaleY);
            if (u < 0 || u >= cellWidth || v < 0 || v >= cellHeight) continue;
            int sx = CellRect.left + int(u), sy = CellRect.top + int(v);
            if (sx < readable.left || sx >= readable.right || sy < readable.top || sy >= readable.bottom)
                continue;
            uint32_t value = ReadRawPixel(from.Row(sy), sx, bits);
            if (key && value == *key) continue;
            SetRawPixel(destDesc, x, y, value);
        }
    }
    return true;
}
