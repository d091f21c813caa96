/*
 * Measures the frame rate and draws text and the software cursor over the rendered frame.
 * DrawStatistics is called once a frame: it counts the frame, formats the text from the camera and
 * the target's description, and passes it to DrawOverlayText, which draws with GDI and also serves
 * other text.
 */
#include "Statistics.h"

#include "Camera.h"
#include "Environment.h"
#include "Steering.h"

#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr DWORD kRateIntervalMs = 1000;

int g_FrameCount = 0;
DWORD g_LastRateUpdateMs = 0;
float g_FramesPerSecond = 0.0f;

// Truncated toward zero and clamped into the 32-bit range; 0 when not finite.
int truncated(float value) {
    if (!std::isfinite(value)) return 0;
    // Tested before the cast, because converting a float outside the int range is undefined. As a
    // float this constant rounds to 2147483648.
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return int(value);
}

void updateRate() {
    const DWORD now = timeGetTime();
    ++g_FrameCount;
    // Unsigned subtraction stays right when the millisecond clock wraps around to 0.
    const DWORD elapsed = now - g_LastRateUpdateMs;
    if (elapsed <= kRateIntervalMs) return;
    // For example, 51 frames in 1020 ms give 50 frames per second.
    g_FramesPerSecond = float(g_FrameCount) / (float(elapsed) * 0.001f);
    g_LastRateUpdateMs = now;
    g_FrameCount = 0;
}

} // namespace

int Degrees(float radians) {
    return truncated(radians * kDegreesPerRadian);
}

int ShownYawDegrees(float yaw) {
    const float d = -(yaw * kDegreesPerRadian);
    if (!std::isfinite(d)) return 0;
    const double n = std::trunc(double(d));
    double shown = std::fmod(n, 360.0);
    // A yaw of 0.5 is -28.6 degrees after the sign change, -28 truncated and 332 as shown.
    if (shown < 0) shown += 360.0;
    return int(shown);
}

void FormatStatistics(char* text, size_t size, float fps, const DDSURFACEDESC2& target) {
    const Camera& c = *g_Camera;
    std::snprintf(text, size,
                  "%7.02f fps (%dx%dx%d)\n"
                  "camera position:\n"
                  "\tx\t= %f\n\ty\t= %f\n\tz\t= %f\n"
                  "camera orientation:\n"
                  "\tpitch\t= %d\260\n\tyaw\t= %d\260\n\troll\t= %d\260\n",
                  double(fps), int(target.dwWidth), int(target.dwHeight),
                  int(target.ddpfPixelFormat.dwRGBBitCount), double(c.position.x),
                  double(c.position.y), double(c.position.z), Degrees(c.pitch),
                  ShownYawDegrees(c.yaw), Degrees(c.roll));
}

void DrawStatistics(HWND window) {
    updateRate();
    DDSURFACEDESC2 desc{};
    // DirectDraw requires the size to be filled in before the call.
    desc.dwSize = DDSURFACEDESC2_SIZE;
    g_Framework->renderTarget->GetSurfaceDesc(&desc);
    char text[512];
    FormatStatistics(text, sizeof text, g_FramesPerSecond, desc);
    DrawOverlayText(window, g_Framework->device, text);
}

void DrawOverlayText(HWND window, LPDIRECT3DDEVICE3 device, const char* text) {
    // GetRenderTarget adds a reference, which the Release at the end gives back.
    LPDIRECTDRAWSURFACE4 target = nullptr;
    if (FAILED(device->GetRenderTarget(&target))) return;
    HDC dc = nullptr;
    if (SUCCEEDED(target->GetDC(&dc))) {
        SetTextColor(dc, RGB(255, 255, 0));
        SetBkMode(dc, TRANSPARENT);
        RECT client;
        GetClientRect(window, &client);
        // DrawTextExA takes a writable buffer; text beyond 511 characters is cut off.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%s", text);
        DrawTextExA(dc, buffer, -1, &client, DT_EXPANDTABS | DT_EDITCONTROL, nullptr);
        if (g_ShowCursor)
            DrawIcon(dc, g_CursorX - g_CursorHotspotX, g_CursorY - g_CursorHotspotY, g_CursorIcon);
        target->ReleaseDC(dc);
    }
    target->Release();
}
