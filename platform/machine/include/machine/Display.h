#pragma once
#include "machine/PixelFormat.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

class Machine;

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;

    bool operator==(const DisplayMode&) const = default;
};

// "640x480x8"; none when the text is no mode.
std::optional<DisplayMode> parseMode(std::string_view text);
std::string modeText(const DisplayMode& mode);

// Colours as 0x00RRGGBB.
using Palette = std::array<uint32_t, 256>;

// The index of the entry nearest to rgb (squared distance over the three channels; ties go to
// the lowest index); -1 for no entries.
int nearestIndex(const uint32_t* colours, int count, uint32_t rgb);

// The display adapter: the modes it offers, the current mode and its framebuffer, the hardware
// palette of 8-bit modes, the video-memory account, the vertical blank, and who owns the display.
class Display {
public:
    explicit Display(Machine& machine);

    // The modes on offer, in profile order (display.modes); edits take effect at once.
    std::vector<DisplayMode> modes() const;
    void setModes(const std::vector<DisplayMode>& modes);
    bool offers(const DisplayMode& mode) const;
    // The mode the desktop runs in while no program holds the display (desktop.mode).
    DisplayMode desktopMode() const;

    // The pixel format of a depth: 8 palettised, 16 as 5-6-5 or 5-5-5 (display.rgb16), 24 B,G,R,
    // 32 B,G,R,unused.
    PixelFormat formatOf(int bitsPerPixel) const;
    // Row bytes of a surface of this width and depth: rounded up to display.pitch_align, plus
    // display.pitch_extra.
    int pitchOf(int width, int bitsPerPixel) const;
    static bool validDepth(int bitsPerPixel) {
        return bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    }

    const DisplayMode& mode() const { return mode_; }
    // Switches the display: a new, cleared framebuffer (the GDI surface), the hardware palette
    // from the system palette in 8-bit modes, a "mode" record, then MachineEvent::ModeChanged.
    // False (nothing changes) for a depth the adapter has no format for or an empty size.
    bool setMode(const DisplayMode& mode);

    // What windows and GDI draw into: the framebuffer made by the last mode change.
    PixelBuffer gdiSurface();
    // What the screen shows: the GDI surface, or the memory a flip made visible.
    PixelBuffer visibleSurface();
    // The first byte of visibleSurface(), without building its description.
    const uint8_t* visibleBits() const { return visibleBits_ ? visibleBits_ : memory_.data(); }
    // The framebuffer memory itself, for the surface that stands for it.
    uint8_t* framebufferBits() { return memory_.data(); }
    // Shows other memory of the current mode's size and pitch (a flip); null shows the GDI surface.
    void setVisibleBits(uint8_t* bits);

    // The hardware palette (8-bit modes) and the system palette it starts from.
    const Palette& palette() const { return palette_; }
    void setPaletteEntries(int start, const uint32_t* colours, int count);
    const Palette& systemPalette() const { return systemPalette_; }
    // The raw value nearest to rgb in the current mode (an index of the hardware palette at
    // 8 bits per pixel).
    uint32_t rawColour(uint32_t rgb) const;
    // The colour a raw value of the visible surface shows.
    uint32_t rgbOf(uint32_t raw) const;

    // Video memory. The budget is display.memory; the visible framebuffer is always charged.
    int64_t budget() const;
    int64_t framebufferBytes() const;
    // Budget less the visible framebuffer (never below 0).
    int64_t totalVideoMemory() const;
    int64_t chargedVideoMemory() const { return charged_; }
    int64_t freeVideoMemory() const;
    // Charges bytes for a surface (what names it for the record); none when it does not fit
    // (DDERR_OUTOFVIDEOMEMORY) or when the fault "VideoMemory" is injected. Nothing is charged
    // then.
    std::optional<int> reserveVideoMemory(int64_t bytes, std::string_view what);
    void releaseVideoMemory(int reservation);
    // What the driver reports as its total (display.vidmem_reported: auto, a number or fail).
    std::optional<int64_t> reportedVideoMemory() const;
    static constexpr int32_t kOutOfVideoMemory = int32_t(0x8876017C);

    // Refresh and vertical blank: a blank begins every 1000/display.refresh ms from clock 0 and
    // lasts a twentieth of the period.
    int refreshHz() const;
    // display.refresh_reported: auto (the refresh), a number, or fail (none).
    std::optional<int> reportedRefreshHz() const;
    uint64_t vblankPeriodUs() const;
    // The start of the next blank strictly after now.
    uint64_t nextVerticalBlankUs() const;
    bool inVerticalBlank() const;
    void waitForVerticalBlank();

    // Exclusive ownership by one DirectDraw object (owner) for its cooperative window.
    struct Exclusive {
        const void* owner = nullptr;
        uintptr_t window = 0;
        uint32_t flags = 0;
    };
    // False while another owner holds it or another application has taken the display.
    bool acquireExclusive(const void* owner, uintptr_t window, uint32_t flags);
    // Ends exclusive mode of owner: the desktop mode comes back when it is not in force.
    void releaseExclusive(const void* owner);
    const std::optional<Exclusive>& exclusive() const { return exclusive_; }
    // While focus is lost the exclusive owner's mode is suspended (desktop mode in force).
    bool exclusiveSuspended() const { return suspendedMode_.has_value(); }
    // Another application holds the display exclusively.
    bool takenByOther() const { return takenByOther_; }
    void takeDisplay();
    void giveDisplay();
    // Application focus, as the host or the script sees it. Losing it while exclusive brings
    // back the desktop mode after the program heard of the loss (surfaces lost with the mode
    // change); regaining it restores the mode.
    bool focused() const { return focused_; }
    void loseFocus();
    void gainFocus();

    // A frame reached the screen: "present" record (how: "flip" or "blt", flags), counted.
    void presented(std::string_view how, uint32_t flags);
    uint64_t presentCount() const { return presents_; }
    // The presents that were flips.
    uint64_t flipCount() const { return flips_; }
    // Changes of what the screen shows that the host should pick up (presents, palette and mode
    // changes, and drawing reported by markChanged).
    uint64_t changeCount() const { return changes_; }
    void markChanged() { ++changes_; }

private:
    void applyMode(const DisplayMode& mode);

    Machine& machine_;
    DisplayMode mode_;
    std::vector<uint8_t> memory_;
    uint8_t* visibleBits_ = nullptr;
    Palette palette_{};
    Palette systemPalette_{};
    int64_t charged_ = 0;
    std::map<int, int64_t> reservations_;
    int nextReservation_ = 1;
    std::optional<Exclusive> exclusive_;
    std::optional<DisplayMode> suspendedMode_;
    bool takenByOther_ = false;
    bool focused_ = true;
    uint64_t presents_ = 0;
    uint64_t flips_ = 0;
    uint64_t changes_ = 0;
};

} // namespace standin::machine
