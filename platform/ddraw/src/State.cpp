/*
 * Keeps one State per machine and a process-wide list of interface hooks, and carries machine
 * events to surface memory. Each Storage enters its machine's list when constructed, so a display
 * event can mark blocks lost without going through surfaces. Interface names are looked up among
 * the built-in ones first, then among the hooks in order of registration.
 */
#include "State.h"

#include "Storage.h"
#include <gdi/SurfaceDC.h>
#include <machine/PerMachine.h>

namespace standin::ddraw {
namespace {

void loseSurfaces(machine::Machine& machine, machine::MachineEvent event) {
    using machine::MachineEvent;
    const bool all = event == MachineEvent::AllSurfacesLost;
    if (!all && event != MachineEvent::ModeChanged && event != MachineEvent::VideoSurfacesLost &&
        event != MachineEvent::DisplayTaken)
        return;
    // System memory is spared by everything but AllSurfacesLost. A block marked here stays lost
    // until Storage::restore.
    for (Storage* s : state(machine).storages) {
        if (!all && s->kind == MemoryKind::System) continue;
        s->lost = true;
        // The framebuffer of the old mode is gone: a DC on it must not draw there any more.
        if (event == MachineEvent::ModeChanged && s->kind == MemoryKind::Framebuffer && s->dc &&
            !s->dcEnded) {
            // The handle stays in s->dc so that releaseDC still accepts it; dcEnded prevents a
            // second release of the context.
            gdi::releaseSurfaceDC(s->dc);
            s->dcEnded = true;
        }
    }
}

machine::PerMachine<State> g_state;

} // namespace

State& state(const machine::Machine& machine) {
    return g_state.of(machine);
}

State& state() {
    return g_state.get();
}

std::vector<InterfaceHook>& interfaceHooks() {
    // Never freed, so the hooks outlive the destruction of other statics at exit.
    static auto* hooks = new std::vector<InterfaceHook>;
    return *hooks;
}

void watchMachine(machine::Machine& machine) {
    State& machineState = state(machine);
    // Repeated calls must not add a second listener.
    if (machineState.watched) return;
    machineState.watched = true;
    machine.addListener([&machine](machine::MachineEvent event) { loseSurfaces(machine, event); });
}

void protocolWarning(machine::Machine& machine, std::string_view what) {
    ++state().warnings;
    machine.record("warning", what);
}

std::string interfaceName(REFIID iid) {
    static const std::pair<const IID*, const char*> known[] = {
        {&IID_IUnknown, "IUnknown"},
        {&IID_IDirectDraw, "IDirectDraw"},
        {&IID_IDirectDraw2, "IDirectDraw2"},
        {&IID_IDirectDraw4, "IDirectDraw4"},
        {&IID_IDirectDrawSurface, "IDirectDrawSurface"},
        {&IID_IDirectDrawSurface2, "IDirectDrawSurface2"},
        {&IID_IDirectDrawSurface4, "IDirectDrawSurface4"},
        {&IID_IDirectDrawPalette, "IDirectDrawPalette"},
        {&IID_IDirectDrawClipper, "IDirectDrawClipper"}};
    for (const auto& [id, name] : known)
        if (*id == iid) return name;
    for (const InterfaceHook& hook : interfaceHooks())
        if (hook.iid == iid) return hook.name;
    return "";
}

// Leaves the surface maker empty; extensionInterface skips such hooks when a surface is asked.
void registerObjectInterface(const IID& iid, std::string_view name, ObjectExtensionMaker make) {
    interfaceHooks().push_back({iid, std::string(name), std::move(make), nullptr});
}

void registerSurfaceInterface(const IID& iid, std::string_view name, SurfaceExtensionMaker make) {
    interfaceHooks().push_back({iid, std::string(name), nullptr, std::move(make)});
}

} // namespace standin::ddraw
