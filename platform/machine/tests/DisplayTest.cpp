// The display adapter: modes and formats, the framebuffer and palette, video memory, the
// vertical blank, exclusive ownership and focus.
#include "machine/Machine.h"

#include <gtest/gtest.h>

using namespace standin::machine;

// A mode change must announce itself once, clear the pixels and be logged with its refresh rate; a
// refused change leaves the current mode in place.
TEST(Display, StartsInTheDesktopModeAndSwitchesToACleanFramebuffer) {
    Machine& m = Machine::resetForTest();
    Display& d = m.display();
    EXPECT_EQ(d.mode(), (DisplayMode{1024, 768, 16}));
    EXPECT_EQ(d.gdiSurface().format, PixelFormat::rgb565());
    int changes = 0;
    m.addListener([&](MachineEvent e) { changes += e == MachineEvent::ModeChanged; });
    // Dirties the first byte so that the later check for zero proves the clearing.
    d.gdiSurface().bits[0] = 0xAB;
    ASSERT_TRUE(d.setMode({640, 480, 8}));
    EXPECT_EQ(changes, 1);
    // Fetched anew, as size, pitch and format belong to the mode just set.
    const PixelBuffer fb = d.gdiSurface();
    EXPECT_EQ(fb.width, 640);
    EXPECT_EQ(fb.pitch, 640);
    EXPECT_EQ(fb.bits[0], 0) << "cleared";
    EXPECT_EQ(d.palette(), d.systemPalette()) << "8-bit modes start from the system palette";
    EXPECT_EQ(m.log().recordsOf("mode").back().text, "640x480x8 60");
    EXPECT_FALSE(d.setMode({640, 480, 15}));
    EXPECT_EQ(d.mode().bitsPerPixel, 8);
}

TEST(Display, FormatsAndPitchFollowTheProfile) {
    Machine& m = Machine::resetForTest();
    Display& d = m.display();
    EXPECT_EQ(d.formatOf(24), PixelFormat::bgr24());
    EXPECT_EQ(d.formatOf(32), PixelFormat::xrgb32());
    m.profile().set("display.rgb16", "555");
    EXPECT_EQ(d.formatOf(16), PixelFormat::rgb555());
    struct Case {
        int width, bpp, align, extra, pitch;
    };
    // The row's bytes are rounded up to the alignment: 641 pixels of 3 bytes are 1923, rounded to
    // 1928, and 100 of 2 bytes are 200, rounded to 256. The 32 extra bytes turn 640 into 672.
    const Case cases[] = {{640, 8, 8, 0, 640},   {641, 8, 8, 0, 648},  {641, 24, 8, 0, 1928},
                          {100, 16, 64, 0, 256}, {640, 8, 8, 32, 672}, {3, 32, 1, 0, 12}};
    for (const Case& c : cases) {
        m.profile().set("display.pitch_align", std::to_string(c.align));
        m.profile().set("display.pitch_extra", std::to_string(c.extra));
        EXPECT_EQ(d.pitchOf(c.width, c.bpp), c.pitch) << c.width << "x" << c.bpp;
    }
}

TEST(Display, ModeListIsTheProfilesAndEditable) {
    Machine& m = Machine::resetForTest();
    Display& d = m.display();
    auto modes = d.modes();
    ASSERT_EQ(modes.size(), 16u);
    EXPECT_EQ(modes.front(), (DisplayMode{320, 200, 8}));
    EXPECT_TRUE(d.offers({640, 480, 8}));
    // Index 2 is 640x480x8, which must then no longer be offered; the swap puts 320x240x8 first.
    modes.erase(modes.begin() + 2);
    std::swap(modes[0], modes[1]);
    d.setModes(modes);
    EXPECT_FALSE(d.offers({640, 480, 8}));
    EXPECT_EQ(d.modes().front(), (DisplayMode{320, 240, 8}));
    // Changing the setting takes the place of the edited list. The bad entry is reported when the
    // modes are read, not when the value is set.
    m.profile().set("display.modes", "640x480x8,bogus");
    EXPECT_THROW(d.modes(), std::runtime_error);
}

TEST(Display, VideoMemoryIsChargedExactlyAndAFailedReservationChargesNothing) {
    Machine& m = Machine::resetForTest();
    Display& d = m.display();
    m.profile().set("display.memory", "4194304");
    d.setMode({640, 480, 8});
    // 4,194,304 bytes less the 640 x 480 = 307,200 of the framebuffer.
    EXPECT_EQ(d.totalVideoMemory(), 3'887'104);
    EXPECT_EQ(d.reportedVideoMemory(), 3'887'104);
    const auto a = d.reserveVideoMemory(307'200, "back buffer");
    ASSERT_TRUE(a);
    EXPECT_EQ(d.freeVideoMemory(), 3'887'104 - 307'200);
    // Only 3,579,904 bytes are free, so this fails and the charge stays at the first reservation.
    EXPECT_FALSE(d.reserveVideoMemory(4'000'000, "too big"));
    EXPECT_EQ(d.chargedVideoMemory(), 307'200);
    // The filter is matched against the reservation's label. With a count of 1, the first
    // "texture" fails although there is room, and the second succeeds.
    m.faults().failNext("VideoMemory", Display::kOutOfVideoMemory, 1, "texture");
    EXPECT_FALSE(d.reserveVideoMemory(10, "texture"));
    EXPECT_TRUE(d.reserveVideoMemory(10, "texture"));
    d.releaseVideoMemory(*a);
    // Releasing the back buffer leaves just the 10 bytes of the second texture.
    EXPECT_EQ(d.chargedVideoMemory(), 10);
    // A budget smaller than the framebuffer leaves nothing, and the reports can be forced.
    m.profile().set("display.memory", "0");
    EXPECT_EQ(d.totalVideoMemory(), 0);
    m.profile().set("display.vidmem_reported", "fail");
    EXPECT_FALSE(d.reportedVideoMemory());
    m.profile().set("display.refresh_reported", "0");
    EXPECT_EQ(d.reportedRefreshHz(), 0);
}

TEST(Display, VerticalBlankBeginsOnThePeriodFromClockZero) {
    Machine& m = Machine::resetForTest();
    Display& d = m.display();
    m.profile().set("display.refresh", "50");
    // 1,000,000 us divided by 50 Hz.
    EXPECT_EQ(d.vblankPeriodUs(), 20'000u);
    EXPECT_TRUE(d.inVerticalBlank());
    // A blank has just begun at 0, yet the next one is a full period away, so a wait started now
    // cannot end at once.
    EXPECT_EQ(d.nextVerticalBlankUs(), 20'000u) << "strictly after now";
    m.clock().advanceUs(20'000);
    EXPECT_EQ(d.nextVerticalBlankUs(), 40'000u);
    m.clock().advanceUs(5'000);
    EXPECT_FALSE(d.inVerticalBlank());
    // From 25,000 us the wait moves the virtual clock to the next multiple of 20,000.
    d.waitForVerticalBlank();
    EXPECT_EQ(m.clock().nowUs(), 40'000u);
}

TEST(Display, OneExclusiveOwnerAndAnotherApplicationCanTakeTheDisplay) {
    Machine& m = Machine::resetForTest();
    Display& d = m.display();
    // Only the addresses matter: they identify the owners.
    int a = 0, b = 0;
    EXPECT_TRUE(d.acquireExclusive(&a, 0x10, 0x51));
    EXPECT_FALSE(d.acquireExclusive(&b, 0x20, 0x51));
    d.setMode({800, 600, 16});
    // A release by someone other than the owner must not restore the desktop mode; the owner's
    // release does.
    d.releaseExclusive(&b);
    EXPECT_EQ(d.mode(), (DisplayMode{800, 600, 16})) << "not the owner";
    d.releaseExclusive(&a);
    EXPECT_EQ(d.mode(), d.desktopMode());
    std::vector<MachineEvent> events;
    // Added after the mode changes above, so the exact comparison at the end sees only the taking
    // and giving.
    m.addListener([&](MachineEvent e) { events.push_back(e); });
    m.automation().script().loadText("take-display\n");
    m.poll();
    EXPECT_TRUE(d.takenByOther());
    // Nobody owns the display exclusively now, but another application holds it, and that alone
    // refuses the request.
    EXPECT_FALSE(d.acquireExclusive(&a, 0x10, 0x51));
    d.giveDisplay();
    EXPECT_EQ(events,
              (std::vector<MachineEvent>{MachineEvent::DisplayTaken, MachineEvent::DisplayGiven}));
}

TEST(Display, PresentsAreCountedForTheScript) {
    Machine& m = Machine::resetForTest();
    // The first poll only notes the starting count. After one present the step still waits; after
    // the second it is done, and the same poll goes on to the console key.
    m.automation().script().loadText("wait frames 2\nconsole-key\n");
    m.poll();
    m.display().presented("flip", 1);
    m.poll();
    EXPECT_TRUE(m.automation().consoleKeys().empty());
    m.display().presented("blt", 0x1000000);
    m.poll();
    EXPECT_EQ(m.automation().consoleKeys().size(), 1u);
    // The second argument is logged in hexadecimal.
    EXPECT_EQ(m.log().recordsOf("present").back().text, "blt 0x1000000");
}
