/*
 * Read-only views of the live DirectDraw state, returned by value. They either walk the lists in
 * state() or turn an interface pointer back into its object with from; when that yields null, the
 * answer is an empty value instead of an error.
 */
#include "Clipper.h"
#include "DirectDraw.h"
#include "Palette.h"
#include "Surface.h"

namespace standin::ddraw {

std::vector<SurfaceInfo> surfaces() {
    std::vector<SurfaceInfo> out;
    for (const Surface* s : state().surfaces) out.push_back(s->info());
    return out;
}

std::optional<SurfaceInfo> surfaceInfo(IUnknown* surface) {
    const Surface* s = Surface::from(surface);
    if (!s) return std::nullopt;
    return s->info();
}

std::string driverName(IUnknown* directDraw) {
    const DirectDraw* d = DirectDraw::from(directDraw);
    return d ? d->driverName() : std::string();
}

// Grouped by kind, in list order within each. A palette enters its list when constructed and
// leaves it when destroyed, so it is reported even after its DirectDraw has gone.
std::vector<LiveObject> liveObjects() {
    std::vector<LiveObject> out;
    const State& st = state();
    for (const DirectDraw* d : st.objects) out.push_back({"DirectDraw", d->id(), d->references()});
    for (const Surface* s : st.surfaces) out.push_back({"Surface", s->id(), s->references()});
    for (const Palette* p : st.palettes) out.push_back({"Palette", p->id(), p->references()});
    for (const Clipper* c : st.clippers) out.push_back({"Clipper", c->id(), c->references()});
    return out;
}

std::vector<uint8_t> lastClipList(IDirectDrawClipper* clipper) {
    const Clipper* c = Clipper::from(clipper);
    return c ? c->lastList() : std::vector<uint8_t>{};
}

} // namespace standin::ddraw
