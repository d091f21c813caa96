// Drawing a cell of a surface turned about a point.
#include "SurfaceEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace standin::vcl;

namespace {

bool effectDepth(unsigned Bits) {
    return Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

// Sine and cosine of a whole number of degrees; exact at the quarter turns.
void turn(int Degrees, double& Sin, double& Cos) {
    switch (((Degrees % 360) + 360) % 360) {
    case 0:
        Sin = 0, Cos = 1;
        return;
    case 90:
        Sin = 1, Cos = 0;
        return;
    case 180:
        Sin = 0, Cos = -1;
        return;
    case 270:
        Sin = -1, Cos = 0;
        return;
    default: {
        const double radians = Degrees * std::numbers::pi / 180;
        Sin = std::sin(radians);
        Cos = std::cos(radians);
    }
    }
}

// The steps t >= 0 at which Start + t x Step lies in [Low, High): [First, Last).
void stepsInside(double Start, double Step, double Low, double High, double& First, double& Last) {
    if (Step == 0) {
        if (Start < Low || Start >= High) First = Last = 0;
        return;
    }
    double a = (Low - Start) / Step, b = (High - Start) / Step;
    if (Step < 0) std::swap(a, b);
    First = std::max(First, std::ceil(a));
    Last = std::min(Last, std::ceil(b));
}

// Where the turned cell lands: a Dest pixel centre (x + 0.5, y + 0.5) turned back about the
// pivot gives the point of the box it shows, in cell pixels.
struct TTurn {
    double sin, cos;
    double pivotX, pivotY;      // on Dest
    double centreX, centreY;    // the pivot in the box
    double scaleX, scaleY;      // cell pixels per box pixel
    TRect readable;             // cell pixels inside the source, relative to the cell
    int fromX, toX, fromY, toY; // the turned box's bounds on Dest
};

template <int Bytes>
void drawTurned(const TTurn& T, const TRect& CellRect, const TSurfaceLock& From,
                const TSurfaceLock& To, bool keyed, uint32_t key) {
    // Along a Dest row the box point moves by (cos, -sin) a pixel; in cell pixels:
    const double stepU = T.cos * T.scaleX, stepV = -T.sin * T.scaleY;
    for (int y = T.fromY; y < T.toY; ++y) {
        const double dx = T.fromX + 0.5 - T.pivotX, dy = y + 0.5 - T.pivotY;
        const double u0 = (dx * T.cos + dy * T.sin + T.centreX) * T.scaleX;
        const double v0 = (-dx * T.sin + dy * T.cos + T.centreY) * T.scaleY;
        double first = 0, last = T.toX - T.fromX;
        stepsInside(u0, stepU, T.readable.left, T.readable.right, first, last);
        stepsInside(v0, stepV, T.readable.top, T.readable.bottom, first, last);
        uint8_t* row = To.Row(y) + intptr_t(T.fromX) * Bytes;
        for (int t = int(first); t < int(last); ++t) {
            // Rounding at the cell's edges stays on its pixels.
            const int u =
                std::clamp(int(u0 + t * stepU), int(T.readable.left), int(T.readable.right) - 1);
            const int v =
                std::clamp(int(v0 + t * stepV), int(T.readable.top), int(T.readable.bottom) - 1);
            const uint32_t value =
                LoadPixel<Bytes>(From.Row(CellRect.top + v) + intptr_t(CellRect.left + u) * Bytes);
            if (keyed && value == key) continue;
            StorePixel<Bytes>(row + intptr_t(t) * Bytes, value);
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
    if (bits != Dest->FDescription.ddpfPixelFormat.dwRGBBitCount || !effectDepth(bits))
        return false;
    const int cellWidth = RectWidth(CellRect), cellHeight = RectHeight(CellRect);
    // Only the part of the cell inside this surface is read.
    TRect readable, client = ClientRect();
    if (cellWidth <= 0 || cellHeight <= 0 || !IntersectRect(&readable, &CellRect, &client))
        return false;
    OffsetRect(&readable, -CellRect.left, -CellRect.top);
    FBlitBytes = 0;

    TTurn t{};
    turn(Angle, t.sin, t.cos);
    t.centreX = CenterX * Width;
    t.centreY = CenterY * Height;
    t.pivotX = X + t.centreX;
    t.pivotY = Y + t.centreY;
    t.scaleX = double(cellWidth) / Width;
    t.scaleY = double(cellHeight) / Height;
    t.readable = readable;
    double left = t.pivotX, right = t.pivotX, top = t.pivotY, bottom = t.pivotY;
    for (double bx : {-t.centreX, Width - t.centreX})
        for (double by : {-t.centreY, Height - t.centreY}) {
            const double px = t.pivotX + bx * t.cos - by * t.sin;
            const double py = t.pivotY + bx * t.sin + by * t.cos;
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
    t.fromX = int(std::clamp(std::floor(left), 0.0, double(Dest->Width())));
    t.toX = int(std::clamp(std::ceil(right), 0.0, double(Dest->Width())));
    t.fromY = int(std::clamp(std::floor(top), 0.0, double(Dest->Height())));
    t.toY = int(std::clamp(std::ceil(bottom), 0.0, double(Dest->Height())));

    const std::optional<uint32_t> key = Transparent ? SourceColorKey(*this, bits) : std::nullopt;
    const bool keyed = key.has_value();
    const uint32_t keyValue = keyed ? *key : 0;
    TLockedPair locks(this, Dest);
    if (!locks.Locked()) return false;
    switch (bits) {
    case 8:
        drawTurned<1>(t, CellRect, locks.First(), locks.Second(), keyed, keyValue);
        break;
    case 16:
        drawTurned<2>(t, CellRect, locks.First(), locks.Second(), keyed, keyValue);
        break;
    case 24:
        drawTurned<3>(t, CellRect, locks.First(), locks.Second(), keyed, keyValue);
        break;
    default:
        drawTurned<4>(t, CellRect, locks.First(), locks.Second(), keyed, keyValue);
        break;
    }
    return true;
}
