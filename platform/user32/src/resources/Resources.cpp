// The registry of the programs' resources. Resources belong to the program file, not to the
// machine: they stay registered across machine resets.
#include <user32/Resources.h>

#include <cctype>
#include <map>
#include <tuple>

namespace standin::user32 {
namespace {

using Key = std::tuple<HINSTANCE, std::string>;

// Numbers as "#n", names in upper case.
Key keyOf(HINSTANCE module, LPCSTR name) {
    std::string text = resourceName(name);
    for (char& c : text) c = char(std::toupper((unsigned char)c));
    return {module, text};
}

// What the program registers once at start-up, for every machine it runs on; never freed, as
// resources are loaded while the program's statics are torn down.
template <typename T> std::map<Key, T>& table() {
    static auto* resources = new std::map<Key, T>;
    return *resources;
}

template <typename T> void put(HINSTANCE module, LPCSTR name, T value) {
    table<T>().insert_or_assign(keyOf(module, name), std::move(value));
}

template <typename T> const T* get(HINSTANCE module, LPCSTR name) {
    if (!name) return nullptr;
    const auto& resources = table<T>();
    const auto it = resources.find(keyOf(module, name));
    return it == resources.end() ? nullptr : &it->second;
}

} // namespace

std::string resourceName(LPCSTR name) {
    if (!name) return "";
    if (!IS_INTRESOURCE(name)) return name;
    std::string number = std::to_string(uintptr_t(name));
    number.insert(number.begin(), '#');
    return number;
}

void registerMenu(HINSTANCE module, LPCSTR name, MenuTemplate menu) {
    put(module, name, std::move(menu));
}

void registerAccelerators(HINSTANCE module, LPCSTR name, std::vector<ACCEL> table) {
    put(module, name, std::move(table));
}

void registerDialog(HINSTANCE module, LPCSTR name, DialogTemplate dialog) {
    put(module, name, std::move(dialog));
}

void registerIcon(HINSTANCE module, LPCSTR name, machine::Image image) {
    put(module, name, std::move(image));
}

const MenuTemplate* findMenu(HINSTANCE module, LPCSTR name) {
    return get<MenuTemplate>(module, name);
}

const std::vector<ACCEL>* findAccelerators(HINSTANCE module, LPCSTR name) {
    return get<std::vector<ACCEL>>(module, name);
}

const DialogTemplate* findDialog(HINSTANCE module, LPCSTR name) {
    return get<DialogTemplate>(module, name);
}

const machine::Image* findIcon(HINSTANCE module, LPCSTR name) {
    return get<machine::Image>(module, name);
}

} // namespace standin::user32
