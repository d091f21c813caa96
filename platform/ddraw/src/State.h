#pragma once
// What the DirectDraw layer keeps for each machine: its live objects, their ids, the call log
// and the protocol-warning count; and for the whole process the interfaces other layers
// registered.
#include <ddraw/DirectDraw.h>

#include <machine/Machine.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin::ddraw {

class DirectDraw;
class Surface;
class Palette;
class Clipper;
struct Storage;

struct InterfaceHook {
    IID iid;
    std::string name;
    ObjectExtensionMaker makeObject;
    SurfaceExtensionMaker makeSurface;
};

struct State {
    std::vector<DirectDraw*> objects;
    std::vector<Surface*> surfaces;
    std::vector<Palette*> palettes;
    std::vector<Clipper*> clippers;
    std::vector<Storage*> storages;
    int nextId = 1;
    bool recording = false;
    std::vector<Call> calls;
    // The wrong record size the call being made was refused for, for its record in the log.
    std::string wrongSize;
    uint64_t warnings = 0;
    bool watched = false; // the machine's events reach its surfaces (watchMachine)
};

// The state of machine, and of the current machine.
State& state(const machine::Machine& machine);
State& state();
// Interfaces added by other layers; they survive machine resets.
std::vector<InterfaceHook>& interfaceHooks();
// The interface of the extension that a hook (its maker member: makeObject or makeSurface) adds
// for iid to one object, made on first use and kept in extensions; null when no hook answers iid
// or its maker refuses.
template <class Maker, class Host>
void* extensionInterface(REFIID iid, Maker InterfaceHook::*maker, Host* host,
                         std::map<std::string, std::unique_ptr<Extension>>& extensions) {
    for (const InterfaceHook& hook : interfaceHooks()) {
        if (!(hook.*maker) || !(hook.iid == iid)) continue;
        auto it = extensions.find(hook.name);
        if (it == extensions.end()) {
            auto made = (hook.*maker)(host);
            if (!made) return nullptr;
            it = extensions.emplace(hook.name, std::move(made)).first;
        }
        return it->second->interfacePointer();
    }
    return nullptr;
}

// The machine's surfaces lose their memory when its display changes mode, is taken by another
// program, or an injection says so; called for every DirectDraw object made.
void watchMachine(machine::Machine& machine);

template <class T> void forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A protocol warning: counted, and a "warning" record.
void protocolWarning(machine::Machine& machine, std::string_view what);

// The name faults and the call log know an interface identifier by ("IDirectDraw2"), or "".
std::string interfaceName(REFIID iid);

} // namespace standin::ddraw
