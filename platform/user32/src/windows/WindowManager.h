#pragma once
// The window manager's state: classes, the window tree on the virtual desktop, activation,
// focus and capture, the message queue and the timers. One per machine; a machine reset drops it.
#include <machine/HandleTable.h>
#include <sdk/Region.h>

#include <machine/Machine.h>
#include <winbase.h>
#include <winuser.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin::user32 {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtraBytes = 0;
    int windowExtraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr; // a resource number, or menuNameText
    std::string menuNameText;
    std::vector<uint8_t> extra;
    bool unregistered = false;
};

// Non-client sizes of a window (ours).
struct Frame {
    int border = 0;  // each side
    int caption = 0; // caption bar height
    int menu = 0;    // menu bar height
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    Window* parent = nullptr; // the desktop for top-level windows
    Window* owner = nullptr;
    std::vector<Window*> children; // front (top of the z-order) first
    RECT rect{};                   // window rectangle in the parent's client coordinates
    RECT client{};                 // client rectangle in window coordinates
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    UINT_PTR menuOrId = 0; // top-level: the menu; child: the control id
    std::vector<uint8_t> extra;
    RECT normalRect{}; // where a minimised or maximised window goes back to (parent coordinates)
    bool restoreToMaximized = false;
    sdk::Region update; // client coordinates
    bool erasePending = false;
    bool captionActive = false; // the caption shows the active colour (WM_NCACTIVATE)
    bool sizePending = false;   // created hidden: its first show reports size and place again
    bool alive = true;
    bool destroying = false;
    bool isDesktop = false;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    uint32_t periodMs = 0;
    uint64_t dueUs = 0;
    TIMERPROC proc = nullptr;
};

struct ClickMemory {
    HWND hwnd = nullptr;
    uint32_t ms = 0;
    POINT at{};
    bool armed = false;
};

class WindowManager {
public:
    // The window manager of the current machine (made on first use).
    static WindowManager& get();

    explicit WindowManager(machine::Machine& machine);
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    machine::Machine& machine() { return machine_; }

    // Windows.
    Window* find(HWND hwnd) const; // live windows (the desktop included), else null
    Window* desktop() { return desktop_; }
    Window* newWindow();
    bool isTopLevel(const Window* w) const { return w->parent == desktop_; }
    Window* topLevelOf(Window* w);
    bool isAncestor(const Window* ancestor, const Window* w) const;
    // Top-level windows of the program in z-order, front first.
    const std::vector<Window*>& topLevelWindows() const { return desktop_->children; }
    // Every live window, parents before children, front before back.
    std::vector<Window*> allWindows();

    // Classes.
    WindowClass* findClass(LPCSTR name, HINSTANCE instance);
    std::vector<std::unique_ptr<WindowClass>>& classes() { return classes_; }

    // Geometry.
    Frame frameOf(const Window* w) const;
    POINT clientOrigin(const Window* w) const; // screen coordinates
    RECT screenRect(const Window* w) const;    // window rectangle on the screen
    RECT clientScreenRect(const Window* w) const;
    // Shown: the window and every ancestor is visible and none is minimised.
    bool shown(const Window* w) const;
    sdk::Region visibleRegion(const Window* w, bool clientOnly) const;
    // Sends WM_NCCALCSIZE for the window's rectangle and stores the client rectangle.
    void recalculateClient(Window* w);
    uint64_t layoutVersion() const { return layoutVersion_; }

    // What every window shows now, to find what a change exposed.
    struct Snapshot {
        std::map<Window*, sdk::Region> visible;
        std::map<Window*, RECT> rects;
        std::map<Window*, RECT> clients;
    };
    Snapshot snapshot();
    // Repaints what a change uncovered: the desktop at once; each uncovered window gets
    // WM_NCPAINT and has its uncovered client area invalidated and erased (WM_ERASEBKGND) at once.
    // reframed (SWP_FRAMECHANGED) gets WM_NCPAINT whatever was uncovered.
    void exposeChanges(const Snapshot& before, Window* reframed = nullptr);
    // Asks the window to paint its frame (WM_NCPAINT).
    void repaintFrame(Window* w);
    // Draws the visible frame of the window now, the caption in the colour WM_NCACTIVATE set.
    void drawFrame(Window* w);
    void repaintEverything();

    // Activation and focus.
    HWND active() const { return active_; }
    HWND focus() const { return focus_; }
    bool applicationActive() const { return appActive_; }
    void activate(Window* w, int how);
    // Activation leaves w (hidden, minimised or being destroyed): to its owner, else to the
    // window active before it, else the program is no longer active.
    void activateAnother(Window* w);
    void deactivateApplication();
    HWND setFocus(Window* w);

    // Capture.
    HWND capture() const { return capture_; }
    HWND setCapture(Window* w);
    void releaseCapture();

    // Messages.
    LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
    void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A message ready for the filter: posted and input FIFO, WM_QUIT, WM_PAINT, WM_TIMER.
    bool takeMessage(MSG* msg, HWND filter, UINT low, UINT high, bool remove);
    // The time of the next timer (0: none).
    uint64_t nextTimerDueUs() const;
    std::deque<MSG>& posted() { return posted_; }
    std::vector<Timer>& timers() { return timers_; }
    void postQuit(int code) {
        quitPosted_ = true;
        quitCode_ = code;
    }
    // Nothing waits: no message, no paint, no due timer.
    bool idle();

    // Keyboard state as of the last input message taken from the queue.
    uint8_t keyState(int vk) const { return keyState_[vk & 0xFF]; }
    void noteInputTaken(const MSG& msg);

    // Per-button double-click memory.
    ClickMemory clicks[3];
    // Pointer shape and show count.
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
    void showCursorShape();

    // State of DefWindowProc's move and size loops: the part of the frame a drag holds and
    // where the button went down.
    int dragPart = 0;
    POINT dragStart{};
    // Default window places cascade.
    int cascade = 0;
    // The atom the next class registered gets.
    ATOM nextAtom = 0xC000;
    // Alt (or F10) went down with no other key since (DefWindowProc): its release opens the
    // menu bar.
    bool altAlone = false;

    void record(const std::string& text) { machine_.record("window", text); }
    std::string describe(const Window* w) const;

private:
    void onMachineEvent(machine::MachineEvent event);

    machine::Machine& machine_;
    machine::HandleTable<HWND, std::unique_ptr<Window>> windows_{0x10000, 2};
    Window* desktop_ = nullptr;
    std::vector<std::unique_ptr<WindowClass>> classes_;
    HWND active_ = nullptr;
    HWND focus_ = nullptr;
    HWND capture_ = nullptr;
    bool appActive_ = false;
    std::vector<HWND> activationHistory_; // most recent first
    std::deque<MSG> posted_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    std::vector<Timer> timers_;
    uint8_t keyState_[256] = {};
    uint64_t layoutVersion_ = 0;
    std::unique_ptr<machine::InputSink> inputSink_;
};

// Client coordinates packed as signed 16-bit values.
inline LPARAM pointParam(int x, int y) {
    return LPARAM(DWORD(WORD(SHORT(x))) | DWORD(WORD(SHORT(y))) << 16);
}

} // namespace standin::user32
