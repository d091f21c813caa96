/*
 * Models the screen and its video memory: a framebuffer in the current mode, a palette, a budget
 * of reservable bytes, a vertical blank derived from the clock, and ownership of the display. Most
 * settings are read from the profile at each call, so a changed setting counts from the next use.
 * Mode changes go through applyMode, which replaces the framebuffer; setMode then logs and
 * notifies. Exclusive use and focus build on that, putting the desktop mode back when an owner
 * releases or loses the display. A change counter moves with what can alter the picture.
 */
#include "machine/Display.h"

#include "machine/Machine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace standin::machine {
namespace {

// Dark and light primaries, greys and two tints: the colours every palette keeps.
constexpr uint32_t kStaticLow[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                     0x800080, 0x008080, 0xC0C0C0, 0xC8DCC8, 0xA8C8F0};
constexpr uint32_t kStaticHigh[10] = {0xFFF8F0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                      0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The 256 colours of the system palette, no two alike: the static colours at 0-9 and 246-255,
// then a 6 x 6 x 6 colour cube without its corners (static colours already) and a ramp of 28
// greys. system.palette (comma-separated 0xRRGGBB values from index 0) replaces leading entries.
Palette makeSystemPalette(const Profile& profile) {
    Palette p{};
    for (int i = 0; i < 10; ++i) {
        p[i] = kStaticLow[i];
        p[246 + i] = kStaticHigh[i];
    }
    int next = 10;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                // A corner has every channel at 0 or 5, that is 0 or 255. Leaving out these 8 of
                // 216 colours fills indices 10 to 217.
                const bool corner = (r % 5 == 0) && (g % 5 == 0) && (b % 5 == 0);
                if (!corner)
                    p[next++] = uint32_t(r * 51) << 16 | uint32_t(g * 51) << 8 | uint32_t(b * 51);
            }
    // Fills the 28 places from 218 to 245 with greys from 9 to 246, so black and white are not
    // repeated.
    for (int k = 1; next < 246; ++k) {
        const uint32_t v = uint32_t((255 * k + 14) / 29);
        p[next++] = v << 16 | v << 8 | v;
    }
    const std::string custom = profile.text("system.palette");
    size_t pos = 0;
    for (int i = 0; i < 256 && pos < custom.size(); ++i) {
        const size_t end = std::min(custom.find(',', pos), custom.size());
        const std::string item = custom.substr(pos, end - pos);
        char* stop = nullptr;
        const unsigned long v = std::strtoul(item.c_str(), &stop, 0);
        // An empty item needs its own test, since strtoul stops at its end and would pass it as 0.
        // A comma at the very end is accepted, and entries past the 256th are not read.
        if (item.empty() || *stop != '\0' || v > 0xFFFFFF)
            throw std::runtime_error("system.palette entry '" + item + "' is no 0xRRGGBB colour");
        p[i] = uint32_t(v);
        pos = end + 1;
    }
    return p;
}

int64_t roundUp(int64_t value, int64_t align) {
    // An alignment of 1 or less leaves the value alone, which also avoids a division by zero.
    return align > 1 ? (value + align - 1) / align * align : value;
}

} // namespace

std::optional<DisplayMode> parseMode(std::string_view text) {
    DisplayMode m;
    char tail = 0;
    const std::string s(text);
    // The extra %c catches trailing text: "640x480x8" converts three items and is accepted,
    // "640x480x8x" converts four and is refused.
    if (std::sscanf(s.c_str(), "%dx%dx%d%c", &m.width, &m.height, &m.bitsPerPixel, &tail) != 3)
        return std::nullopt;
    if (m.width <= 0 || m.height <= 0 || m.bitsPerPixel <= 0) return std::nullopt;
    return m;
}

std::string modeText(const DisplayMode& mode) {
    return std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
           std::to_string(mode.bitsPerPixel);
}

// Compares squared distances over the three channels. Among equally near entries the lowest index
// wins, and an empty table gives -1.
int nearestIndex(const uint32_t* colours, int count, uint32_t rgb) {
    if (count <= 0) return -1;
    const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < count; ++i) {
        const int dr = int(colours[i] >> 16 & 0xFF) - r;
        const int dg = int(colours[i] >> 8 & 0xFF) - g;
        const int db = int(colours[i] & 0xFF) - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

Display::Display(Machine& machine)
    : machine_(machine), systemPalette_(makeSystemPalette(machine.profile())) {
    const auto desktop = desktopMode();
    if (!validDepth(desktop.bitsPerPixel))
        throw std::runtime_error("desktop.mode " + modeText(desktop) + " has no pixel format");
    // Uses applyMode, not setMode: the display is built before the machine's listeners, so nothing
    // may be notified yet.
    applyMode(desktop);
}

std::vector<DisplayMode> Display::modes() const {
    std::vector<DisplayMode> out;
    for (const std::string& item : machine_.profile().list("display.modes", ',')) {
        const auto mode = parseMode(item);
        if (!mode) throw std::runtime_error("display.modes entry '" + item + "' is no mode");
        out.push_back(*mode);
    }
    return out;
}

void Display::setModes(const std::vector<DisplayMode>& modes) {
    std::string list;
    for (const auto& m : modes) {
        if (!list.empty()) list += ',';
        list += modeText(m);
    }
    // The list goes back into the profile, where modes() reads it, so there is no second copy to
    // keep in step.
    machine_.profile().set("display.modes", list);
}

bool Display::offers(const DisplayMode& mode) const {
    const auto all = modes();
    return std::find(all.begin(), all.end(), mode) != all.end();
}

DisplayMode Display::desktopMode() const {
    const std::string text = machine_.profile().text("desktop.mode");
    const auto mode = parseMode(text);
    if (!mode) throw std::runtime_error("desktop.mode '" + text + "' is no mode");
    return *mode;
}

PixelFormat Display::formatOf(int bitsPerPixel) const {
    switch (bitsPerPixel) {
    case 8:
        return PixelFormat::indexed(8);
    case 16:
        // Any value but "555" selects 565.
        return machine_.profile().text("display.rgb16") == "555" ? PixelFormat::rgb555()
                                                                 : PixelFormat::rgb565();
    case 24:
        return PixelFormat::bgr24();
    case 32:
        return PixelFormat::xrgb32();
    default:
        return PixelFormat{};
    }
}

int Display::pitchOf(int width, int bitsPerPixel) const {
    const int64_t bytes = formatOf(bitsPerPixel).rowBytes(width);
    // The extra bytes are added after rounding: 1284 bytes with an alignment of 8 and an extra of
    // 16 give 1288 + 16 = 1304. The pitch therefore need not be a multiple of the alignment.
    return int(roundUp(bytes, machine_.profile().number("display.pitch_align", 1)) +
               machine_.profile().number("display.pitch_extra"));
}

// A refused mode changes nothing. The list of offered modes is not consulted here; offers()
// answers that. Listeners run after the switch and see the new framebuffer.
bool Display::setMode(const DisplayMode& mode) {
    if (!validDepth(mode.bitsPerPixel) || mode.width <= 0 || mode.height <= 0) return false;
    applyMode(mode);
    machine_.record("mode", modeText(mode) + " " + std::to_string(refreshHz()));
    machine_.notify(MachineEvent::ModeChanged);
    return true;
}

void Display::applyMode(const DisplayMode& mode) {
    mode_ = mode;
    // May move the memory, so views taken from gdiSurface before a mode change must not be used
    // after it. The visible pointer is dropped for the same reason: the picture comes from the new
    // framebuffer again.
    memory_.assign(size_t(pitchOf(mode.width, mode.bitsPerPixel)) * size_t(mode.height), 0);
    visibleBits_ = nullptr;
    // Entering an 8-bit mode discards the palette entries the program had set.
    if (mode.bitsPerPixel == 8) palette_ = systemPalette_;
    ++changes_;
}

PixelBuffer Display::gdiSurface() {
    return {memory_.data(), mode_.width, mode_.height, pitchOf(mode_.width, mode_.bitsPerPixel),
            formatOf(mode_.bitsPerPixel)};
}

PixelBuffer Display::visibleSurface() {
    PixelBuffer b = gdiSurface();
    // Only the address differs: memory made visible must have the framebuffer's size, pitch and
    // format.
    if (visibleBits_) b.bits = visibleBits_;
    return b;
}

void Display::setVisibleBits(uint8_t* bits) {
    // Null stands for the framebuffer itself, so passing its address or null shows it again.
    visibleBits_ = bits == memory_.data() ? nullptr : bits;
    ++changes_;
}

void Display::setPaletteEntries(int start, const uint32_t* colours, int count) {
    if (start < 0 || count < 0 || start + count > 256)
        throw std::out_of_range("palette entries outside 0..255");
    std::copy(colours, colours + count, palette_.begin() + start);
    ++changes_;
}

uint32_t Display::rawColour(uint32_t rgb) const {
    // In 8-bit modes the raw value is the nearest index in the current palette, so the same colour
    // can give another value after the palette changes.
    if (mode_.bitsPerPixel == 8) return uint32_t(nearestIndex(palette_.data(), 256, rgb));
    return rgbToRaw(formatOf(mode_.bitsPerPixel), rgb);
}

uint32_t Display::rgbOf(uint32_t raw) const {
    if (mode_.bitsPerPixel == 8) return palette_[raw & 0xFF];
    return rawToRgb(formatOf(mode_.bitsPerPixel), raw);
}

int64_t Display::budget() const {
    return std::max<int64_t>(0, machine_.profile().number("display.memory"));
}

int64_t Display::framebufferBytes() const {
    return int64_t(memory_.size());
}

int64_t Display::totalVideoMemory() const {
    // The framebuffer comes out of the same budget: 4,194,304 bytes less 614,400 for 640x480x16
    // without padding leaves 3,579,904.
    return std::max<int64_t>(0, budget() - framebufferBytes());
}

int64_t Display::freeVideoMemory() const {
    // A larger mode can shrink the total below what is already reserved; the free amount is then
    // 0, not negative.
    return std::max<int64_t>(0, totalVideoMemory() - charged_);
}

// Keeps accounts only and allocates nothing. An injected fault is taken before the size is looked
// at, so it is used up even by a request that would not fit.
std::optional<int> Display::reserveVideoMemory(int64_t bytes, std::string_view what) {
    const std::string args = std::string(what) + " " + std::to_string(bytes);
    if (machine_.takeFault("VideoMemory", args)) return std::nullopt;
    if (bytes < 0 || bytes > freeVideoMemory()) return std::nullopt;
    const int id = nextReservation_++;
    reservations_[id] = bytes;
    charged_ += bytes;
    return id;
}

void Display::releaseVideoMemory(int reservation) {
    auto it = reservations_.find(reservation);
    // An unknown or already released number is ignored, so a second release cannot credit the
    // bytes twice.
    if (it == reservations_.end()) return;
    charged_ -= it->second;
    reservations_.erase(it);
}

// What a program is told, which may differ from the real total; reservations still go by the
// budget.
std::optional<int64_t> Display::reportedVideoMemory() const {
    const std::string v = machine_.profile().text("display.vidmem_reported", "auto");
    if (v == "fail") return std::nullopt;
    if (v == "auto") return totalVideoMemory();
    return machine_.profile().number("display.vidmem_reported");
}

int Display::refreshHz() const {
    // The lower bound of 1 keeps the period's division valid.
    return int(std::clamp<int64_t>(machine_.profile().number("display.refresh", 60), 1, 1000));
}

std::optional<int> Display::reportedRefreshHz() const {
    const std::string v = machine_.profile().text("display.refresh_reported", "auto");
    if (v == "fail") return std::nullopt;
    if (v == "auto") return refreshHz();
    return int(machine_.profile().number("display.refresh_reported"));
}

uint64_t Display::vblankPeriodUs() const {
    return 1'000'000 / uint64_t(refreshHz());
}

uint64_t Display::nextVerticalBlankUs() const {
    const uint64_t period = vblankPeriodUs();
    // Blanks begin at multiples of the period on the machine clock. At 60 Hz the period is 16,666
    // us, and a call at exactly 16,666 gives 33,332: the result is always later than now.
    return (machine_.clock().nowUs() / period + 1) * period;
}

bool Display::inVerticalBlank() const {
    const uint64_t period = vblankPeriodUs();
    // The blank lasts the first twentieth of a period, 833 us at 60 Hz.
    return machine_.clock().nowUs() % period < period / 20;
}

void Display::waitForVerticalBlank() {
    machine_.clock().waitUntilUs(nextVerticalBlankUs());
}

bool Display::acquireExclusive(const void* owner, uintptr_t window, uint32_t flags) {
    // The present owner may call again, which replaces its window and flags. While another
    // application has the display, even that owner is refused.
    if (takenByOther_ || (exclusive_ && exclusive_->owner != owner)) return false;
    exclusive_ = Exclusive{owner, window, flags};
    return true;
}

void Display::releaseExclusive(const void* owner) {
    if (!exclusive_ || exclusive_->owner != owner) return;
    // Ownership is cleared before the mode changes, so listeners already find the display free.
    // Dropping the suspended mode stops a later gainFocus from restoring the mode of an owner that
    // has gone.
    exclusive_.reset();
    suspendedMode_.reset();
    if (!(mode_ == desktopMode())) setMode(desktopMode());
}

void Display::takeDisplay() {
    if (takenByOther_) return;
    // The exclusive owner stays recorded; the flag just blocks new acquisitions until giveDisplay.
    // Repeated calls send no second event.
    takenByOther_ = true;
    machine_.notify(MachineEvent::DisplayTaken);
}

void Display::giveDisplay() {
    if (!takenByOther_) return;
    takenByOther_ = false;
    machine_.notify(MachineEvent::DisplayGiven);
}

void Display::loseFocus() {
    if (!focused_) return;
    focused_ = false;
    // The program hears of the loss first; then an exclusive owner gives way to the desktop.
    machine_.notify(MachineEvent::FocusLost);
    // Tested after the notification because a listener may have released the display in answer to
    // it.
    if (!exclusive_) return;
    if (!(mode_ == desktopMode())) {
        // Kept for gainFocus. An owner already in the desktop mode leaves nothing to restore, and
        // no mode change is sent.
        suspendedMode_ = mode_;
        setMode(desktopMode());
    }
    machine_.notify(MachineEvent::ExclusiveSuspended);
}

void Display::gainFocus() {
    if (focused_) return;
    focused_ = true;
    if (suspendedMode_) {
        // Copied and cleared before setMode, whose listeners may call back into the display. The
        // mode returns before FocusGained is sent, with a cleared framebuffer, not the old
        // picture.
        const DisplayMode mode = *suspendedMode_;
        suspendedMode_.reset();
        setMode(mode);
    }
    machine_.notify(MachineEvent::FocusGained);
}

void Display::presented(std::string_view how, uint32_t flags) {
    ++presents_;
    if (how == "flip") ++flips_;
    ++changes_;
    // Without a formatter: a program may present thousands of times a second.
    char digits[8];
    // Eight digits hold any 32-bit value, and to_chars writes no terminator, so the end pointer
    // bounds the text. Flags of 0x1A on a flip are logged as "flip 0x1A".
    char* const end = std::to_chars(digits, digits + sizeof digits, flags, 16).ptr;
    std::transform(digits, end, digits, [](char c) { return char(std::toupper(uint8_t(c))); });
    std::string text(how);
    text += " 0x";
    text.append(digits, end);
    machine_.record("present", text);
}

} // namespace standin::machine
