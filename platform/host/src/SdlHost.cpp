// The SDL host: one window showing the visible display, scaled to fit with sharp pixels, and the
// person's keyboard and mouse as machine input.
#include "SdlEvents.h"
#include "SdlKeys.h"

#include "host/Convert.h"
#include "host/Host.h"
#include "host/TextInput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

namespace standin::host {
namespace {

using Clock = std::chrono::steady_clock;

// The least time between two looks at the event queue from pump, which may be called far more
// often.
constexpr auto kPumpInterval = std::chrono::milliseconds(1);

// Shapes without a case of their own get the arrow. Hidden never arrives here, as follow turns the
// pointer off instead.
SDL_SystemCursor systemCursorOf(machine::CursorShape shape) {
    switch (shape) {
    case machine::CursorShape::Cross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case machine::CursorShape::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case machine::CursorShape::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case machine::CursorShape::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case machine::CursorShape::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case machine::CursorShape::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case machine::CursorShape::Hand:
        return SDL_SYSTEM_CURSOR_HAND;
    case machine::CursorShape::No:
        return SDL_SYSTEM_CURSOR_NO;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// The machine enters through pump and wait, which hand out SDL events to handle, bring the window
// in line through follow and draw through present. The shown fields hold what the window last
// showed, so work is done only when the machine has moved on. Nothing here may be used before open
// has succeeded, because the window and renderer are used unchecked.
class SdlHost final : public machine::HostPort {
public:
    // Only keeps the reference, so the machine has to outlive the host.
    explicit SdlHost(machine::Machine& machine) : machine_(machine) {}

    // The event takers hold this object and go first, while the window can still tell its id.
    // Texture, renderer and window then go in the reverse order of their creation. Each is tested
    // because open may have stopped halfway.
    ~SdlHost() override {
        if (window_) {
            stopTakingSdlEvents(SDL_GetWindowID(window_));
            stopTakingSdlEvents(0);
        }
        for (SDL_Cursor* c : cursors_)
            if (c) SDL_FreeCursor(c);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open() {
        // SDL reads this hint when a texture is created, so it has to be set before the first
        // present.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        const auto& mode = machine_.display().mode();
        window_ = SDL_CreateWindow(title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   mode.width, mode.height, SDL_WINDOW_RESIZABLE);
        if (!window_) return false;
        takeSdlEvents(SDL_GetWindowID(window_), [this](const SDL_Event& e) { handle(e); });
        // Events that name no window, such as quit, are registered under 0 and need a taker of
        // their own.
        takeSdlEvents(0, [this](const SDL_Event& e) { handle(e); });
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) return false;
        // Only a value beginning with 1 counts; the picture then grows by whole factors only.
        if (const char* integer = std::getenv("STANDIN_INTEGER_SCALE"); integer && *integer == '1')
            SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        // Characters come from SDL's text events, which follow the keyboard layout, while key
        // events are passed on by physical key.
        SDL_StartTextInput();
        machine_.input().setCharactersFromText(true);
        // There is no texture yet, so this first call also creates it and sets the logical size.
        present();
        return true;
    }

    // A flip reaches the window at once. Blits onto the primary, which a single-buffered program
    // makes thousands of times a second, reach it once a host frame, and so do other changes
    // (GDI drawing). Host events are looked at once a millisecond.
    void pump() override {
        const machine::Display& display = machine_.display();
        const auto now = Clock::now();
        if (display.flipCount() != shownFlips_ ||
            (display.presentCount() != shownPresents_ && now - lastFrame_ >= frameInterval()))
            present();
        if (now - lastPump_ < kPumpInterval) return;
        lastPump_ = now;
        pollSdlEvents();
        // While minimised nobody sees the frames: do not spin.
        if (minimized_) waitSdlEvents(10);
        follow();
        // Besides counted changes, the picture is refreshed every four intervals, so pixels
        // changed without being counted still appear. If a frame was presented earlier in this
        // call, lastFrame_ is later than now and the difference is negative, which prevents a
        // second one.
        if (now - lastFrame_ >= frameInterval() &&
            (display.changeCount() != shownChanges_ || now - lastFrame_ >= frameInterval() * 4))
            present();
    }

    // An untilUs of 0 means no deadline. The real wait lasts at most 100 ms either way, so a
    // return does not mean that the deadline has come.
    void wait(uint64_t untilUs) override {
        int timeoutMs = 100;
        // A frame not shown yet is shown when its host frame comes.
        if (machine_.display().changeCount() != shownChanges_) {
            // Rounded up so as not to wake just before the frame is due: 3.2 ms left becomes 4. An
            // overdue frame gives a negative time, clamped to 0.
            const auto due = lastFrame_ + frameInterval() - Clock::now();
            timeoutMs = int(std::clamp<int64_t>(
                std::chrono::ceil<std::chrono::milliseconds>(due).count(), 0, timeoutMs));
        }
        if (untilUs != 0) {
            const uint64_t now = machine_.clock().nowUs();
            // A virtual clock is sent to the deadline itself, so no real time is spent waiting.
            if (machine_.clock().isVirtual()) {
                machine_.clock().waitUntilUs(untilUs);
                timeoutMs = 0;
            } else {
                // Rounds up to whole milliseconds, so 1500 us left waits 2 ms. The comparison
                // comes first because the subtraction is unsigned and would wrap for a deadline
                // already passed.
                timeoutMs = int(std::min<uint64_t>(untilUs > now ? (untilUs - now + 999) / 1000 : 0,
                                                   uint64_t(timeoutMs)));
            }
        }
        waitSdlEvents(timeoutMs);
        // Clears the time of the last look so that pump does not return early and skip follow.
        lastPump_ = {};
        pump();
    }

    SDL_Window* window() const { return window_; }

    // Converts the visible surface into the window now.
    void present() {
        // The whole call is timed, conversion included, because frameInterval spaces frames by
        // what they cost.
        const auto started = Clock::now();
        machine::Display& display = machine_.display();
        const machine::PixelBuffer frame = display.visibleSurface();
        // A mode change shows up here as a different surface size.
        if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height)
            resize(frame.width, frame.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (texture_ && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
            convertFrame(frame, display.palette(), static_cast<uint8_t*>(pixels), pitch);
            SDL_UnlockTexture(texture_);
        }
        // The clear covers the whole window, which paints the bars around a letterboxed picture
        // black.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        const auto shown = Clock::now();
        presentTime_ = shown - started;
        lastFrame_ = shown;
        // All three counters are taken whatever caused the call, so a flip also settles waiting
        // blits and other changes.
        shownPresents_ = display.presentCount();
        shownFlips_ = display.flipCount();
        shownChanges_ = display.changeCount();
    }

private:
    // The host frame: one period of the display's refresh, or longer where showing a frame takes
    // the window system so long that the program would lose more than a twentieth of its time.
    Clock::duration frameInterval() const {
        // A present of 2 ms asks for a gap of 38 ms, so showing takes 2 of every 40 ms, one
        // twentieth. One of 0.5 ms asks for only 9.5 ms, and a refresh period of 16.7 ms wins.
        return std::max<Clock::duration>(
            std::chrono::microseconds(machine_.display().vblankPeriodUs()), presentTime_ * 19);
    }

    // A program named Demo with the caption Score gives "Demo - Score - " and the mode. Empty
    // parts leave no stray dash.
    std::string title() const {
        std::string t = machine_.programName().empty() ? "stand-in" : machine_.programName();
        if (!machine_.activeCaption().empty()) t += " - " + machine_.activeCaption();
        return t + " - " + machine::modeText(machine_.display().mode());
    }

    void resize(int width, int height) {
        if (texture_) SDL_DestroyTexture(texture_);
        // This format keeps blue in the lowest byte and leaves the top one unused, which is the
        // layout convertFrame writes. Streaming access is what allows present to lock it.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
        textureWidth_ = width;
        textureHeight_ = height;
        // From here on SDL scales the picture to the window and reports mouse positions in display
        // pixels, which handle relies on.
        SDL_RenderSetLogicalSize(renderer_, width, height);
        // The window takes the new mode's size when it fits on the screen; else letterboxed.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) == 0 &&
            width <= usable.w && height <= usable.h)
            SDL_SetWindowSize(window_, width, height);
    }

    // Keeps the window in step with the machine: title, pointer grab, pointer shape, warps.
    void follow() {
        const std::string t = title();
        // Compared first, since this runs about once a millisecond and the window system need not
        // hear of an unchanged title.
        if (t != shownTitle_) {
            SDL_SetWindowTitle(window_, t.c_str());
            shownTitle_ = t;
        }
        machine::Input& input = machine_.input();
        // A release by the person lasts only as long as the program's exclusive use; the next time
        // it asks, the pointer is grabbed again.
        if (!input.mouseExclusive()) grabReleased_ = false;
        const bool grab = input.mouseExclusive() && !grabReleased_ && machine_.display().focused();
        if (grab != grabbed_) {
            SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE);
            grabbed_ = grab;
        }
        if (input.cursor() != shownCursor_) {
            shownCursor_ = input.cursor();
            if (shownCursor_ == machine::CursorShape::Hidden) {
                SDL_ShowCursor(SDL_DISABLE);
            } else {
                // Created at first use and kept until the destructor. The shape's value is the
                // index, so it must stay below the array's size.
                SDL_Cursor*& c = cursors_[int(shownCursor_)];
                if (!c) c = SDL_CreateSystemCursor(systemCursorOf(shownCursor_));
                SDL_SetCursor(c);
                SDL_ShowCursor(SDL_ENABLE);
            }
        }
        // The program has placed the pointer itself. The count is noted even while grabbed, so an
        // old placement is not carried out after the grab ends.
        if (input.placements() != shownPlacements_) {
            shownPlacements_ = input.placements();
            if (!grabbed_) {
                int x = 0, y = 0;
                SDL_RenderLogicalToWindow(renderer_, float(input.x()), float(input.y()), &x, &y);
                SDL_WarpMouseInWindow(window_, x, y);
                // The warp comes back as a motion event, which would feed the rounded position to
                // the machine as if the person had moved.
                ignoreNextMotion_ = true;
            }
        }
    }

    void handle(const SDL_Event& e) {
        machine::Input& input = machine_.input();
        switch (e.type) {
        case SDL_QUIT:
            machine_.notify(machine::MachineEvent::CloseRequested);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                machine_.notify(machine::MachineEvent::CloseRequested);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The grab itself ends at the next follow, which sees this flag.
                grabReleased_ = true;
                machine_.display().loseFocus();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                grabReleased_ = false;
                machine_.display().gainFocus();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_EXPOSED:
                minimized_ = false;
                // The window's contents may be lost while it is covered or minimised, so it is
                // drawn again without waiting for a change.
                present();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key);
            break;
        case SDL_TEXTINPUT:
            // One event may carry several characters. The cast keeps bytes from 0x80 up positive
            // where char is signed.
            for (char c : utf8ToWindows1252(e.text.text)) input.character(uint8_t(c));
            break;
        case SDL_MOUSEMOTION:
            if (ignoreNextMotion_) {
                ignoreNextMotion_ = false;
                break;
            }
            // A grabbed pointer has no meaningful position, only movement.
            if (grabbed_)
                input.moveBy(e.motion.xrel, e.motion.yrel);
            else
                input.moveTo(e.motion.x, e.motion.y); // the renderer gives logical coordinates
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) input.button(machine::MouseButton::Left, down);
            if (e.button.button == SDL_BUTTON_RIGHT)
                input.button(machine::MouseButton::Right, down);
            if (e.button.button == SDL_BUTTON_MIDDLE)
                input.button(machine::MouseButton::Middle, down);
            break;
        }
        case SDL_MOUSEWHEEL:
            // Windows counts 120 for one notch: two notches towards the person give -240.
            input.wheel(e.wheel.y * 120);
            break;
        default:
            break;
        }
    }

    void key(const SDL_KeyboardEvent& k) {
        machine::Input& input = machine_.input();
        const bool down = k.type == SDL_KEYDOWN;
        const bool ctrlAlt = (k.keysym.mod & KMOD_CTRL) && (k.keysym.mod & KMOD_ALT);
        // Host hot keys: Ctrl+Alt+P is Print Screen (desktops take that key), Ctrl+Alt+G lets
        // the pointer go.
        if (down && ctrlAlt && k.keysym.scancode == SDL_SCANCODE_P) {
            // The machine has already seen these keys go down. They are let go first so that Print
            // Screen arrives alone and not as a combination.
            for (uint8_t modifier : {machine::dik::LControl, machine::dik::RControl,
                                     machine::dik::LMenu, machine::dik::RMenu})
                if (input.isDown(modifier)) input.key(modifier, false);
            input.key(machine::dik::SysRq, true);
            input.key(machine::dik::SysRq, false);
            return;
        }
        if (down && ctrlAlt && k.keysym.scancode == SDL_SCANCODE_G) {
            // Holds until the window regains focus or the program gives up exclusive use.
            grabReleased_ = true;
            return;
        }
        // Zero stands for a key without a counterpart, which is dropped.
        if (const uint8_t dik = dikOfScancode(k.keysym.scancode)) input.key(dik, down);
    }

    machine::Machine& machine_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    Clock::time_point lastPump_{};
    Clock::time_point lastFrame_{};
    Clock::duration presentTime_{}; // what showing the last frame took
    // Display counters as of the last present; a difference means that something is waiting to be
    // shown.
    uint64_t shownPresents_ = 0;
    uint64_t shownFlips_ = 0;
    uint64_t shownChanges_ = 0;
    std::string shownTitle_;
    bool minimized_ = false;
    bool grabbed_ = false;
    // Keeps the pointer free although the program wants it exclusively.
    bool grabReleased_ = false;
    bool ignoreNextMotion_ = false;
    uint64_t shownPlacements_ = 0;
    machine::CursorShape shownCursor_ = machine::CursorShape::Arrow;
    SDL_Cursor* cursors_[10] = {};
};

} // namespace

bool sdlBuilt() {
    return true;
}

std::unique_ptr<machine::HostPort> makeSdlHost(machine::Machine& machine) {
    auto host = std::make_unique<SdlHost>(machine);
    if (!host->open()) {
        // The message is read before the return destroys the half-open host, whose own SDL calls
        // could replace it.
        std::cerr << "stand-in: SDL: " << SDL_GetError() << "\n";
        return nullptr;
    }
    return host;
}

} // namespace standin::host
