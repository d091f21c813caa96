#pragma once
// Objects by handle, as the platform's libraries hand them out: each new object gets the next
// value of its table (first, first + step, ...), and no value is given twice until the table is
// cleared with its machine.
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>

namespace standin::machine {

template <class Handle, class T> class HandleTable {
public:
    HandleTable(uintptr_t first, uintptr_t step) : first_(first), next_(first), step_(step) {}

    Handle add(T object) {
        const Handle handle = handleOf(next_);
        next_ += step_;
        objects_.emplace(handle, std::move(object));
        return handle;
    }
    T* find(Handle handle) {
        const auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : &it->second;
    }
    const T* find(Handle handle) const {
        const auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : &it->second;
    }
    bool remove(Handle handle) { return objects_.erase(handle) > 0; }
    // Forgets every object and hands out the first value again.
    void clear() {
        objects_.clear();
        next_ = first_;
    }
    std::size_t size() const { return objects_.size(); }
    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }

private:
    static Handle handleOf(uintptr_t value) {
        if constexpr (std::is_pointer_v<Handle>)
            return reinterpret_cast<Handle>(value);
        else
            return Handle(value);
    }

    std::map<Handle, T> objects_;
    uintptr_t first_, next_, step_;
};

} // namespace standin::machine
