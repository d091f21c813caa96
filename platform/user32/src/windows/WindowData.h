#pragma once
// What a window class keeps for each of its windows. The state is made when the window is
// created and dropped at WM_NCDESTROY; each machine has its own windows. A handler holds it
// while it runs, so a window destroyed from inside a notification leaves nothing dangling.
#include <machine/PerMachine.h>
#include <windef.h>

#include <map>
#include <memory>

namespace standin::user32 {

template <typename T> class WindowData {
public:
    std::shared_ptr<T> find(HWND hwnd) {
        auto& items = all();
        const auto it = items.find(hwnd);
        return it == items.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> make(HWND hwnd) {
        auto state = std::make_shared<T>();
        all()[hwnd] = state;
        return state;
    }
    void drop(HWND hwnd) { all().erase(hwnd); }
    // Every window's state (tests and script steps look at it).
    const std::map<HWND, std::shared_ptr<T>>& windows() { return all(); }

private:
    std::map<HWND, std::shared_ptr<T>>& all() { return items_.get(); }

    machine::PerMachine<std::map<HWND, std::shared_ptr<T>>> items_;
};

} // namespace standin::user32
