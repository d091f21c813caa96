// A second monitor's window: the picture it is given, scaled to fit with sharp pixels, and the
// keys typed into it as console keys.
#include "SdlEvents.h"

#include "host/Host.h"
#include "host/TextInput.h"

#include <SDL.h>

#include <iostream>
#include <utility>

namespace standin::host {
namespace {

// Enter, Escape, Backspace and Tab arrive as key presses and not as SDL_TEXTINPUT, so handle looks
// them up here.
constexpr std::pair<SDL_Keycode, char> kConsoleCharacters[] = {
    {SDLK_RETURN, '\r'}, {SDLK_ESCAPE, '\x1b'}, {SDLK_BACKSPACE, '\b'}, {SDLK_TAB, '\t'}};

// The event handler registered in open keeps a pointer to this object, so it must stay at one
// address until the destructor unregisters it.
class SdlMonitorWindow final : public MonitorWindow {
public:
    SdlMonitorWindow(machine::Machine& machine, int width, int height)
        : machine_(machine), width_(width), height_(height) {}

    // Undoes open in reverse and also copes with an open that stopped halfway, as each step is
    // undone only if it happened.
    ~SdlMonitorWindow() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) {
            // The window's ID can be asked for only while the window exists, so the handler goes
            // first.
            stopTakingSdlEvents(SDL_GetWindowID(window_));
            SDL_DestroyWindow(window_);
        }
        // SDL counts the users of a subsystem, so this gives back exactly the one init that open
        // made.
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(const std::string& title) {
        // SDL reads this hint when a texture is created, so it must be set before
        // SDL_CreateTexture below.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoUp_ = true;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width_, height_, SDL_WINDOW_RESIZABLE);
        if (!window_) return false;
        takeSdlEvents(SDL_GetWindowID(window_), [this](const SDL_Event& e) { handle(e); });
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) return false;
        // Drawing stays in picture coordinates: SDL scales to the resized window and keeps the
        // proportions, leaving bars at the sides.
        SDL_RenderSetLogicalSize(renderer_, width_, height_);
        // This format takes four bytes a pixel, matching the pitch in show: a picture 72 wide has
        // rows of 288 bytes.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width_, height_);
        if (!texture_) return false;
        SDL_StartTextInput();
        return true;
    }

    // The caller passes width_ * height_ pixels without gaps between rows. They are copied into
    // the texture, so a later repaint does not need the caller's buffer.
    void show(const uint32_t* pixels) override {
        SDL_UpdateTexture(texture_, nullptr, pixels, width_ * 4);
        repaint();
    }

    void pump() override { pollSdlEvents(); }

private:
    void repaint() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_WINDOWEVENT:
            // Closing only hides the window; the object and its texture live on, so show and pump
            // may still be called.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) SDL_HideWindow(window_);
            // The last picture is still in the texture, so it can be drawn again without a new
            // show.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) repaint();
            break;
        case SDL_TEXTINPUT:
            // One event may bring several characters or none: e-acute comes as C3 A9 and is queued
            // as the single byte E9.
            for (char c : utf8ToWindows1252(e.text.text))
                machine_.automation().consoleKeys().push_back(c);
            break;
        case SDL_KEYDOWN:
            // Keys that type no text but a console character.
            for (const auto& [key, character] : kConsoleCharacters)
                if (e.key.keysym.sym == key)
                    machine_.automation().consoleKeys().push_back(character);
            break;
        default:
            break;
        }
    }

    machine::Machine& machine_;
    const int width_;
    const int height_;
    bool videoUp_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

} // namespace

std::unique_ptr<MonitorWindow>
makeSdlMonitorWindow(machine::Machine& machine, const std::string& title, int width, int height) {
    auto window = std::make_unique<SdlMonitorWindow>(machine, width, height);
    // On failure the message is read before the half-open window is destroyed on return, so the
    // clean-up cannot replace SDL's error text.
    if (!window->open(title)) {
        std::cerr << "stand-in: SDL: " << SDL_GetError() << "\n";
        return nullptr;
    }
    return window;
}

} // namespace standin::host
