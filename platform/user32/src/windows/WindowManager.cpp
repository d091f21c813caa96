/*
 * Keeps the window tree of each machine and works out from it what is visible on the screen.
 * Windows store their place relative to the parent's client area, and the screen positions and
 * visible regions are computed from the tree on demand. A layout change is bracketed by snapshot
 * before and exposeChanges after, which compares the two states and has the uncovered parts
 * repainted. Machine events such as a mode or focus change enter through onMachineEvent, and
 * window procedures are called through send.
 */
#include "WindowManager.h"

#include "NonClient.h"
#include "Paint.h"
#include "Start.h"
#include "UserInput.h"

#include <machine/PerMachine.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <strings.h>

namespace standin::user32 {
namespace {

// Never destroyed: windows of a retired machine stay for the objects of its run.
machine::PerMachine<std::optional<WindowManager>> g_managers;

} // namespace

WindowManager& WindowManager::get() {
    machine::Machine& machine = machine::Machine::current();
    std::optional<WindowManager>& manager = g_managers.of(machine);
    // The optional counts as filled only once the constructor has returned. Code called from the
    // constructor must therefore use the reference it is given, since get() there would begin a
    // second construction.
    if (!manager) manager.emplace(machine);
    return *manager;
}

// The desktop must be complete before start runs, as the layers receive a manager whose tree
// already has its root. Events and input are connected last, so neither arrives at a half-built
// manager.
WindowManager::WindowManager(machine::Machine& machine) : machine_(machine) {
    auto cls = std::make_unique<WindowClass>();
    cls->name = "#32769";
    cls->proc = DefWindowProcA;
    desktop_ = newWindow();
    // The raw pointer stays good after the move into classes_, because only the owning pointer
    // moves, not the class.
    desktop_->cls = cls.get();
    desktop_->isDesktop = true;
    desktop_->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    desktop_->proc = DefWindowProcA;
    const auto& mode = machine_.display().mode();
    desktop_->rect = {0, 0, mode.width, mode.height};
    desktop_->client = desktop_->rect;
    classes_.push_back(std::move(cls));
    paintDesktop(*this, sdk::Region(desktop_->rect));
    start(*this);
    machine_.addListener([this](machine::MachineEvent e) { onMachineEvent(e); });
    inputSink_ = makeInputSink(*this);
    machine_.input().setSink(inputSink_.get());
}

// A record may still be in the table after its window has died; such a handle gives null, just
// like an unknown one.
Window* WindowManager::find(HWND hwnd) const {
    const auto* w = windows_.find(hwnd);
    return w && (*w)->alive ? w->get() : nullptr;
}

Window* WindowManager::newWindow() {
    auto w = std::make_unique<Window>();
    Window* raw = w.get();
    raw->handle = windows_.add(std::move(w));
    return raw;
}

// The desktop is returned for itself, and null for null.
Window* WindowManager::topLevelOf(Window* w) {
    while (w && w->parent && w->parent != desktop_) w = w->parent;
    return w;
}

// A window is not its own ancestor.
bool WindowManager::isAncestor(const Window* ancestor, const Window* w) const {
    for (const Window* p = w ? w->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

std::vector<Window*> WindowManager::allWindows() {
    std::vector<Window*> out;
    std::vector<Window*> stack{desktop_};
    while (!stack.empty()) {
        Window* w = stack.back();
        stack.pop_back();
        out.push_back(w);
        // Pushed in reverse so that the first child is popped first. A desktop with children A and
        // B, where A holds C, gives desktop, A, C, B: parents come before their children.
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

WindowClass* WindowManager::findClass(LPCSTR name, HINSTANCE instance) {
    WindowClass* any = nullptr;
    for (auto& c : classes_) {
        if (c->unregistered) continue;
        const bool same = IS_INTRESOURCE(name) ? c->atom == ATOM(uintptr_t(name))
                                               : name && strcasecmp(c->name.c_str(), name) == 0;
        if (!same) continue;
        // A class of the asking instance wins at once. Other matches are only remembered, and the
        // last one found is used when the loop ends without an exact match.
        if (c->instance == instance) return c.get();
        // Classes of the system and global classes serve every instance.
        if (!c->instance || (c->style & CS_GLOBALCLASS) || !instance) any = c.get();
    }
    return any;
}

Frame WindowManager::frameOf(const Window* w) const {
    return nonClientFrame(*w, isTopLevel(w));
}

// Adds up two offsets per level: the window within its parent's client area and the client area
// within the window. A top-level window at left 100 with client left 4 starts its client area at
// 104; a child at 10 in it, with client left 2, at 116.
POINT WindowManager::clientOrigin(const Window* w) const {
    if (w->isDesktop) return {0, 0};
    const POINT p = clientOrigin(w->parent);
    return {p.x + w->rect.left + w->client.left, p.y + w->rect.top + w->client.top};
}

RECT WindowManager::screenRect(const Window* w) const {
    if (w->isDesktop) return w->rect;
    const POINT p = clientOrigin(w->parent);
    return sdk::offsetBy(w->rect, p.x, p.y);
}

RECT WindowManager::clientScreenRect(const Window* w) const {
    const POINT p = clientOrigin(w);
    return {p.x, p.y, p.x + (w->client.right - w->client.left),
            p.y + (w->client.bottom - w->client.top)};
}

// The window itself is tested along with its ancestors, so a minimized window has no visible
// region at all, not even for its frame.
bool WindowManager::shown(const Window* w) const {
    for (; w; w = w->parent)
        if (!w->alive || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) return false;
    return true;
}

sdk::Region WindowManager::visibleRegion(const Window* w, bool clientOnly) const {
    if (!shown(w)) return {};
    sdk::Region region(clientOnly ? clientScreenRect(w) : screenRect(w));
    // Climbs to the desktop, clipping to each ancestor's client area: a window from 50 to 150 in a
    // client area from 0 to 100 keeps 50 to 100. The children list runs from top to bottom, so
    // only siblings before c cover it and the loop stops at c.
    for (const Window* c = w; !c->isDesktop; c = c->parent) {
        const Window* p = c->parent;
        region.intersect(clientScreenRect(p));
        for (const Window* sibling : p->children) {
            if (sibling == c) break;
            if ((sibling->style & WS_VISIBLE) && !(sibling->style & WS_MINIMIZE))
                region.subtract(screenRect(sibling));
        }
    }
    // Children are cut out whether or not the window has WS_CLIPCHILDREN.
    for (const Window* child : w->children)
        if ((child->style & WS_VISIBLE) && !(child->style & WS_MINIMIZE))
            region.subtract(screenRect(child));
    return region;
}

void WindowManager::recalculateClient(Window* w) {
    if (w->isDesktop) return;
    RECT r = w->rect;
    send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    // Keeps the size from going negative when the frame is larger than the window. The result is
    // stored relative to the window's corner: window (100,100,300,200) with answer
    // (104,123,296,196) gives client (4,23,196,96).
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    w->client = sdk::offsetBy(r, -w->rect.left, -w->rect.top);
}

// Take it before changing the tree and hand it to exposeChanges afterwards. The regions and
// rectangles are in screen coordinates.
WindowManager::Snapshot WindowManager::snapshot() {
    Snapshot s;
    for (Window* w : allWindows()) {
        s.visible[w] = visibleRegion(w, false);
        s.rects[w] = screenRect(w);
        s.clients[w] = clientScreenRect(w);
    }
    return s;
}

void WindowManager::exposeChanges(const Snapshot& before, Window* reframed) {
    ++layoutVersion_;
    // Work out everything first: the windows answer their messages only once the whole screen
    // is known.
    std::vector<Window*> frames;
    std::vector<Window*> erases;
    for (Window* w : allWindows()) {
        const sdk::Region now = visibleRegion(w, false);
        const auto old = before.visible.find(w);
        const bool known = old != before.visible.end();
        const RECT rect = screenRect(w);
        const RECT client = clientScreenRect(w);
        const RECT oldRect = known ? before.rects.at(w) : RECT{};
        const RECT oldClient = known ? before.clients.at(w) : RECT{};
        const bool placed = !known || !sdk::sameRect(oldRect, rect);
        // A new, moved or resized window counts as exposed wherever it is visible; one that stayed
        // put only where it was covered before.
        sdk::Region exposed = now;
        if (known && !placed) exposed.subtract(old->second);
        if (w->isDesktop) {
            paintDesktop(*this, exposed);
            continue;
        }
        if (!(placed ? now : exposed).empty() || (w == reframed && !now.empty()))
            frames.push_back(w);

        const bool originMoved =
            !known || oldClient.left != client.left || oldClient.top != client.top;
        const bool widthChanged =
            known && oldClient.right - oldClient.left != client.right - client.left;
        const bool heightChanged =
            known && oldClient.bottom - oldClient.top != client.bottom - client.top;
        const UINT cs = w->cls ? w->cls->style : 0;
        bool invalidated = false;
        // A moved client area, or a size change the class asked to redraw for, invalidates the
        // whole client area. Otherwise only the exposed part is, shifted into client coordinates.
        if (originMoved || (widthChanged && (cs & CS_HREDRAW)) ||
            (heightChanged && (cs & CS_VREDRAW))) {
            // Hidden before and still hidden: nothing on the screen has changed.
            if (now.empty() && known && old->second.empty()) continue;
            invalidated = invalidateClient(*this, w, nullptr, true);
        } else {
            sdk::Region part = exposed;
            part.intersect(client);
            part.offset(-client.left, -client.top);
            invalidated = invalidateClient(*this, w, &part, true);
        }
        if (invalidated && !now.empty()) erases.push_back(w);
    }
    for (Window* w : frames) repaintFrame(w);
    // A handler run for an earlier window may have destroyed this one. The frame loop needs no
    // such test, as send ignores dead windows.
    for (Window* w : erases)
        if (w->alive) eraseNow(*this, w);
}

// A wParam of 1 stands for the whole frame instead of an update region.
void WindowManager::repaintFrame(Window* w) {
    if (!w->isDesktop) send(w, WM_NCPAINT, 1, 0);
}

void WindowManager::drawFrame(Window* w) {
    if (w->isDesktop) return;
    // Without the client area and whatever covers the window, the frame can be painted without
    // touching other pixels.
    sdk::Region frame = visibleRegion(w, false);
    frame.subtract(clientScreenRect(w));
    paintFrame(*this, w, frame);
}

void WindowManager::repaintEverything() {
    ++layoutVersion_;
    for (Window* w : allWindows()) {
        if (w->isDesktop) {
            paintDesktop(*this, visibleRegion(w, false));
            continue;
        }
        repaintFrame(w);
        invalidateClient(*this, w, nullptr, true);
    }
}

void WindowManager::onMachineEvent(machine::MachineEvent event) {
    switch (event) {
    case machine::MachineEvent::ModeChanged: {
        const auto& mode = machine_.display().mode();
        // The desktop takes its new size first, since the visible regions used in repainting are
        // clipped to it.
        desktop_->rect = {0, 0, mode.width, mode.height};
        desktop_->client = desktop_->rect;
        repaintEverything();
        // A copy, because a handler may create or destroy top-level windows while the loop runs.
        const auto windows = desktop_->children;
        for (Window* w : windows)
            send(w, WM_DISPLAYCHANGE, WPARAM(mode.bitsPerPixel),
                 LPARAM(MAKELONG(mode.width, mode.height)));
        break;
    }
    case machine::MachineEvent::FocusLost:
        deactivateApplication();
        break;
    case machine::MachineEvent::ExclusiveSuspended: {
        const auto& exclusive = machine_.display().exclusive();
        if (exclusive)
            if (Window* w = find(reinterpret_cast<HWND>(exclusive->window)))
                ShowWindow(w->handle, SW_SHOWMINNOACTIVE);
        break;
    }
    case machine::MachineEvent::FocusGained: {
        // The front of the history is the window to return to; a minimized one is restored, others
        // are activated directly.
        Window* w = activationHistory_.empty() ? nullptr : find(activationHistory_.front());
        if (w && (w->style & WS_MINIMIZE))
            ShowWindow(w->handle, SW_RESTORE);
        else if (w)
            activate(w, WA_ACTIVE);
        break;
    }
    case machine::MachineEvent::CloseRequested: {
        Window* w = find(active_);
        if (!w)
            for (Window* top : desktop_->children)
                if (top->style & WS_VISIBLE) {
                    w = top;
                    break;
                }
        if (w) post(w->handle, WM_CLOSE, 0, 0);
        break;
    }
    default:
        break;
    }
}

std::string WindowManager::describe(const Window* w) const {
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(w->handle));
    return std::string(handle) + " class=" + machine::quoted(w->cls ? w->cls->name : "") +
           " caption=" + machine::quoted(w->text);
}

// Calls the window procedure directly, so it may destroy windows before returning; callers that go
// on using one must check alive. A null or dead window answers 0, which mouse reads as HTNOWHERE
// after a hit test.
LRESULT WindowManager::send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w || !w->alive || !w->proc) return 0;
    return w->proc(w->handle, msg, wParam, lParam);
}

} // namespace standin::user32
