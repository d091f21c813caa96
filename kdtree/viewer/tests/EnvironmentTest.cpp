// The error table, the statistics text and the nesting of pauses.
#include "Camera.h"
#include "Environment.h"
#include "ErrorMessages.h"
#include "Statistics.h"
#include "ViewerState.h"

#include <EnumMachine.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Takes the word after " flags=", whose length is the 7 added. If no space follows, the rest of
// the entry is taken. At least one box must have been logged.
std::string lastBoxFlags() {
    const auto boxes = standin::machine::Machine::current().log().recordsOf("box");
    const std::string& r = boxes.back().text;
    const size_t at = r.find(" flags=") + 7;
    return r.substr(at, r.find(' ', at) - at);
}

TEST(ErrorMessages, EveryRowWithItsSuffixAndIcon) {
    // Boxes are answered by default, so that the many calls below do not wait for input.
    StartMachine({{"automation.unanswered", "default"}});
    const std::string generic =
        "Generic app error.  Enable debug output for detailed\ninformation.";
    const struct {
        HRESULT code;
        std::string text;
    } rows[] = {
        {E_OUTOFMEMORY, "Not enough memory!"},
        {HRESULT(0x81000001),
         "Enumeration failed.  Your system may be in an\nunstable state and need to be rebooted"},
        {HRESULT(0x81000002), "Could not find any compatible devices.\n\nTry enabling the "
                              "reference rasterizer using\nEnableRefRast.reg."},
        {HRESULT(0x81000003), "Could not find any compatible Direct3D devices"},
        {HRESULT(0x81000004), generic},
        {HRESULT(0x81000005), generic},
        {HRESULT(0x82000000),
         "Generic initialization error.\n\nEnabledebug output for detailed information."},
        {HRESULT(0x82000001), "No DirectDraw"},
        {HRESULT(0x82000002), "Could not set Cooperative Level"},
        {HRESULT(0x82000003), "No Direct3D"},
        {HRESULT(0x82000004), "No 3D Device"},
        {HRESULT(0x82000005), "No ZBuffer"},
        {HRESULT(0x82000006), "No Viewport"},
        {HRESULT(0x82000007), "No primary"},
        {HRESULT(0x82000008), "No Clipper"},
        {HRESULT(0x82000009), "Bad display mode"},
        {HRESULT(0x8200000A), "No backbuffer"},
        {HRESULT(0x8200000B), "Nonzerorefcount"},
        {HRESULT(0x8200000C), "No render target"},
        {HRESULT(0x8200000D), "This sample requires a 16-bit (or higher) display mode\nto run "
                              "in a window.  Please switch your desktop settings\naccordingly."},
        {HRESULT(0x8200000E), generic},
        {HRESULT(0x8200000F), generic},
        {HRESULT(0x82000010), generic},
        {HRESULT(0x8876017C), "There was insufficient video memory to use the\nhardware device."},
        {E_FAIL, generic},
    };
    // Kind 1 adds the exit notice and the error icon, 0x10. Kind 2 adds the switch to software and
    // the warning icon, 0x30. Other values, here 0 and 3, give the warning icon and no suffix.
    const struct {
        int kind;
        std::string suffix;
        std::string flags;
    } kinds[] = {{1, "\n\nThis sample will now exit.", "0x10"},
                 {2, "\n\nSwitching to software rasterizer.", "0x30"},
                 {0, "", "0x30"},
                 {3, "", "0x30"}};
    // Text and suffix are independent, so each code is tried with each kind. Codes without a text
    // of their own, such as E_FAIL, must give the generic one.
    for (const auto& row : rows)
        for (const auto& kind : kinds) {
            SCOPED_TRACE(testing::Message() << std::hex << row.code << " kind " << kind.kind);
            ShowErrorMessage(row.code, kind.kind);
            EXPECT_EQ(BoxTexts().back(), row.text + kind.suffix);
            EXPECT_EQ(lastBoxFlags(), kind.flags);
        }
    for (const auto& r : standin::machine::Machine::current().log().recordsOf("box"))
        EXPECT_TRUE(r.text.starts_with("owner=(nil) caption=\"Error\" ")) << r.text;
}

TEST(Statistics, DegreesAreTruncatedAndYawIsShownNegatedAndWrapped) {
    // -0.5 radians are -28.6 degrees, truncated to -28 and negated to 28. For 0.5 the negated
    // value is -28, and adding 360 gives 332.
    EXPECT_EQ(ShownYawDegrees(-0.5f), 28);
    EXPECT_EQ(ShownYawDegrees(0.5f), 332);
    EXPECT_EQ(ShownYawDegrees(0.0f), 0);
    EXPECT_EQ(ShownYawDegrees(-7.0f), 41) << "401 wraps to 41";
    EXPECT_EQ(ShownYawDegrees(2 * 3.1415927f), 0) << "-360.0000 truncates to -360";
    EXPECT_EQ(Degrees(-0.5f), -28);
    EXPECT_EQ(Degrees(0.9f), 51);
    // Converting NaN or an out-of-range float to int is undefined in C++, so these inputs need
    // defined results: 0 if the product is not finite, otherwise the nearest int limit. 1e30 stays
    // finite after scaling and 3e38 does not.
    EXPECT_EQ(Degrees(NAN), 0);
    EXPECT_EQ(Degrees(INFINITY), 0);
    EXPECT_EQ(Degrees(3e38f), 0) << "the product overflows";
    EXPECT_EQ(Degrees(1e30f), INT32_MAX);
    EXPECT_EQ(Degrees(-1e30f), INT32_MIN);
    // Only the range is checked: whatever the conversion yields, the shown yaw must stay within 0
    // to 359.
    const int huge = ShownYawDegrees(3e38f);
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, 360);
}

TEST(Statistics, TheTextOfTheCameraAtRest) {
    Camera camera{};
    Camera_Reset(camera);
    camera.pitch = -0.5f;
    g_Camera = &camera;
    DDSURFACEDESC2 target{};
    target.dwWidth = 640;
    target.dwHeight = 480;
    target.ddpfPixelFormat.dwRGBBitCount = 16;
    char text[512];
    FormatStatistics(text, sizeof text, 0.0f, target);
    // Pitch keeps its sign, -28 for -0.5, whereas yaw would be shown negated. \xB0 is the degree
    // sign in the Windows code page 1252.
    EXPECT_STREQ(text, "   0.00 fps (640x480x16)\ncamera position:\n\tx\t= 0.000000\n"
                       "\ty\t= 0.000000\n\tz\t= 0.000000\ncamera orientation:\n"
                       "\tpitch\t= -28\xB0\n\tyaw\t= 0\xB0\n\troll\t= 0\xB0\n");
    // Near the largest float, %f writes 39 digits, a point and six decimals, 46 characters per
    // coordinate. The text must still end within the buffer.
    camera.position = {3e38f, -3e38f, 3e38f};
    FormatStatistics(text, sizeof text, 123456.0f, target);
    EXPECT_LT(std::strlen(text), sizeof text);
    g_Camera = nullptr;
}

TEST(ViewerEnvironment, PausesNestAndOnlyTheOuterResumeMakesRenderingReady) {
    // Pausing is tested without a framework, so only the counter and the flags are involved.
    ASSERT_EQ(g_Framework, nullptr);
    g_Ready = 1;
    Env_Pause(TRUE);
    Env_Pause(TRUE);
    EXPECT_EQ(g_Ready, 0);
    // The count goes 1, 2, 1, 0, and g_Ready returns only at 0. If the first resume set it,
    // rendering would start while the outer pause still holds.
    Env_Pause(FALSE);
    EXPECT_EQ(g_Ready, 0);
    Env_Pause(FALSE);
    EXPECT_EQ(g_Ready, 1);
    EXPECT_EQ(g_PauseCount, 0);

    // g_Active is set first so that the cleanup has something to clear; g_Ready is still 1 from
    // the last resume.
    g_Active = 1;
    Env_Cleanup(nullptr);
    EXPECT_EQ(g_Active, 0);
    EXPECT_EQ(g_Ready, 0);
    EXPECT_EQ(Env_RenderFrame(nullptr), 0) << "nothing to render without a framework";
}

} // namespace
