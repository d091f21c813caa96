/*
 * Implements the behaviour that the versioned surface interfaces share: attachments, locks, DCs,
 * palettes, descriptions and the recovery of lost memory. Pixels are reached through storage(),
 * which picks the block a chain member names at that moment, so lock and DC state follows the
 * memory and is common to duplicates. Calls such as getDC, setPalette and lock test for an
 * orphaned surface first, then for an injected fault, then the state of the memory. Ending a lock
 * or a DC on visible memory marks the display changed.
 */
#include "Surface.h"

#include "CallLog.h"
#include "Clipper.h"
#include "Descriptions.h"
#include "Palette.h"
#include <sdk/Rects.h>
#include "SurfaceFacets.h"
#include <gdi/SurfaceDC.h>
#include <user32/WindowRegion.h>

#include <typeinfo>

namespace standin::ddraw {

// The id comes from the machine's counter. The surface lists itself with both the machine and the
// owner, and the destructor takes it off both lists, skipping the owner if the surface was
// orphaned.
Surface::Surface(DirectDraw& owner, const DDSCAPS2& caps, const DDPIXELFORMAT& pixelFormat,
                 DWORD textureStage, std::shared_ptr<Storage> storage)
    : owner_(&owner), machine_(owner.machine()), id_(state(owner.machine()).nextId++), references_(1), caps_(caps),
      pixelFormat_(pixelFormat), textureStage_(textureStage), storage_(std::move(storage)),
      v1_(std::make_unique<SurfaceV1>(*this)), v2_(std::make_unique<SurfaceV2>(*this)),
      v4_(std::make_unique<SurfaceV4>(*this)) {
    state(machine_).surfaces.push_back(this);
    owner.adopt(this);
}

// pixelFormat_ reads the chain parameter before chain_ moves from it. That holds because
// pixelFormat_ is declared ahead of chain_, so keep the members in that order.
Surface::Surface(DirectDraw& owner, const DDSCAPS2& caps, std::shared_ptr<Chain> chain,
                 size_t index)
    : owner_(&owner), machine_(owner.machine()), id_(state(owner.machine()).nextId++),
      references_(index == 0 ? 1 : 0), caps_(caps),
      pixelFormat_(pixelFormatOf(chain->buffers[index]->format)), chain_(std::move(chain)),
      index_(index), v1_(std::make_unique<SurfaceV1>(*this)),
      v2_(std::make_unique<SurfaceV2>(*this)), v4_(std::make_unique<SurfaceV4>(*this)) {
    state(machine_).surfaces.push_back(this);
    owner.adopt(this);
}

Surface::~Surface() {
    // Extensions were made for this surface, so they go while it is still whole.
    extensions_.clear();
    if (palette_) {
        // Detach comes before Release, which may destroy the palette.
        palette_->detach(this);
        palette_->Release();
    }
    if (clipper_) clipper_->Release();
    if (zBuffer_) {
        // If someone else still holds the z-buffer, the cleared flag lets it be attached to
        // another target.
        zBuffer_->zAttached_ = false;
        zBuffer_->release();
    }
    if (owner_) owner_->disown(this);
    forget(state(machine_).surfaces, this);
    if (machine_.profile().flag("ddraw.log_surfaces")) {
        char text[64];
        std::snprintf(text, sizeof text, "release #%d caps=0x%X", id_, caps_.dwCaps);
        machine_.record("surface", text);
    }
}

// Both surfaces use one block, so a lock, a DC or a loss on either is seen by the other. Palette,
// clipper and z-buffer are not carried over.
Surface* Surface::duplicate() {
    auto* copy = new Surface(*owner_, caps_, pixelFormat_, textureStage_, storage_);
    copy->sourceKey_ = sourceKey_;
    return copy;
}

namespace {

// One of our facets (final classes) by its exact type: a pointer comparison of type identities,
// where a cast that fails compares type names.
template <class Facet> Surface* exactly(IUnknown* object, const std::type_info& type) {
    return &type == &typeid(Facet) ? &static_cast<Facet*>(object)->surface() : nullptr;
}

} // namespace

// Three cheap identity comparisons settle the common case; an unrelated object goes on through
// three dynamic_casts before null is returned.
Surface* Surface::from(IUnknown* object) {
    if (!object) return nullptr;
    // typeid on a dereferenced null pointer throws, so the null test must stay ahead of it.
    const std::type_info& type = typeid(*object);
    if (Surface* s = exactly<SurfaceV2>(object, type)) return s;
    if (Surface* s = exactly<SurfaceV1>(object, type)) return s;
    if (Surface* s = exactly<SurfaceV4>(object, type)) return s;
    // Type identities need not be unique in a process (a facet made in another module).
    if (auto* f = dynamic_cast<SurfaceV1*>(object)) return &f->surface();
    if (auto* f = dynamic_cast<SurfaceV2*>(object)) return &f->surface();
    if (auto* f = dynamic_cast<SurfaceV4*>(object)) return &f->surface();
    return nullptr;
}

IDirectDrawSurface* Surface::v1() {
    return v1_.get();
}
IDirectDrawSurface2* Surface::v2() {
    return v2_.get();
}
IDirectDrawSurface4* Surface::v4() {
    return v4_.get();
}

HRESULT Surface::queryInterface(REFIID iid, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    const std::string name = interfaceName(iid);
    // Faults are keyed by interface name, for example QueryInterface(IID_IDirectDrawSurface2). An
    // identifier without a name cannot be made to fail this way.
    if (!name.empty())
        if (auto code = machine_.takeFault("QueryInterface(IID_" + name + ")")) return *code;
    void* found = nullptr;
    // COM identity requires one address for IUnknown, so it is answered with the version 1
    // pointer.
    if (iid == IID_IUnknown || iid == IID_IDirectDrawSurface)
        found = v1();
    else if (iid == IID_IDirectDrawSurface2)
        found = v2();
    else if (iid == IID_IDirectDrawSurface4)
        found = v4();
    else
        found = extensionInterface(iid, &InterfaceHook::makeSurface, v4(), extensions_);
    if (!found) return E_NOINTERFACE;
    // The reference is taken on the surface even for an extension's pointer, because extensions_
    // owns the extension and lives as long as the surface.
    addRef();
    *out = found;
    return DD_OK;
}

ULONG Surface::release() {
    // Back buffers start with no references, so a surplus release must neither wrap the unsigned
    // count nor delete anything.
    if (references_ == 0) return 0;
    if (--references_ > 0) return references_;
    if (!chain_) {
        delete this;
        return 0;
    }
    // A chain goes as a whole, once none of its members is referenced.
    for (Surface* member : chain_->members)
        if (member->references_ > 0) return 0;
    // The local copy keeps the Chain alive: each deleted member drops its own chain_ pointer while
    // the loop still walks the member list.
    const std::shared_ptr<Chain> chain = chain_;
    for (Surface* member : chain->members) delete member;
    return 0;
}

namespace {

// Out of line, so that the check before every blit stays small.
[[gnu::cold, gnu::noinline]] HRESULT refusedAsBusy(machine::Machine& machine,
                                                   const std::string& api, int id, bool locked) {
    // For api "Lock" and id 3 the record reads "Lock on surface #3, which is locked".
    protocolWarning(machine, api + " on surface #" + std::to_string(id) +
                                 (locked ? ", which is locked" : ", whose DC is held"));
    return DDERR_SURFACEBUSY;
}

} // namespace

std::optional<HRESULT> Surface::unusable(const std::string& api) const {
    const Storage& s = storage();
    // Lost is tested before busy, so memory lost during a lock reports the loss and adds no
    // protocol warning.
    if (s.lost) return DDERR_SURFACELOST;
    if (s.busy()) return refusedAsBusy(machine_, api, id_, s.locked);
    return std::nullopt;
}

HRESULT Surface::getAttachedSurface(const std::string& api, const DDSCAPS2& caps, Surface** out) {
    *out = nullptr;
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (auto code = machine_.takeFault(api)) return *code;
    // The next chain member is tried before the z-buffer. The last member has no successor, so a
    // walk down a chain of three goes 0, 1, 2 and ends instead of wrapping to the front.
    Surface* candidates[] = {
        chain_ && index_ + 1 < chain_->members.size() ? chain_->members[index_ + 1] : nullptr,
        zBuffer_};
    for (Surface* c : candidates) {
        // All requested bits must be present and extra ones do not matter; a request with no bits
        // matches the first candidate that exists.
        if (!c || (c->caps_.dwCaps & caps.dwCaps) != caps.dwCaps ||
            (c->caps_.dwCaps2 & caps.dwCaps2) != caps.dwCaps2)
            continue;
        // The caller receives a reference of its own and has to release it.
        c->addRef();
        *out = c;
        return DD_OK;
    }
    return DDERR_NOTFOUND;
}

HRESULT Surface::addAttachedSurface(const std::string& api, Surface* attached) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (auto code = machine_.takeFault(api)) return *code;
    // The attached surface must be a z-buffer, the target must not be one, and both need the same
    // owner.
    if (!(attached->caps_.dwCaps & DDSCAPS_ZBUFFER) || (caps_.dwCaps & DDSCAPS_ZBUFFER) ||
        attached->owner_ != owner_)
        return DDERR_CANNOTATTACHSURFACE;
    // The pairing is one to one: a target holds one z-buffer, and a z-buffer serves one target.
    if (zBuffer_ || attached->zAttached_) return DDERR_SURFACEALREADYATTACHED;
    const Storage& mine = storage();
    const Storage& theirs = attached->storage();
    if (mine.width != theirs.width || mine.height != theirs.height) return DDERR_INVALIDPARAMS;
    // This reference keeps the z-buffer alive until the target's destructor gives it back.
    attached->addRef();
    attached->zAttached_ = true;
    zBuffer_ = attached;
    return DD_OK;
}

HRESULT Surface::getClipper(IDirectDrawClipper** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (!clipper_) return DDERR_NOCLIPPERATTACHED;
    clipper_->AddRef();
    *out = clipper_;
    return DD_OK;
}

HRESULT Surface::setClipper(IDirectDrawClipper* clipper) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    Clipper* c = Clipper::from(clipper);
    if (clipper && !c) return DDERR_INVALIDPARAMS;
    // AddRef comes before Release, so setting the clipper that is already attached cannot drop its
    // count to zero in between. Null just detaches the old one.
    if (c) c->AddRef();
    if (clipper_) clipper_->Release();
    clipper_ = c;
    return DD_OK;
}

HRESULT Surface::getColorKey(DWORD flags, DDCOLORKEY* key) {
    // The flags must equal DDCKEY_SRCBLT exactly; added bits are refused.
    if (!key || flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (!sourceKey_) return DDERR_NOCOLORKEY;
    key->dwColorSpaceLowValue = key->dwColorSpaceHighValue = *sourceKey_;
    return DD_OK;
}

HRESULT Surface::setColorKey(DWORD flags, const DDCOLORKEY* key) {
    if ((flags & ~DWORD(DDCKEY_SRCBLT | DDCKEY_COLORSPACE)) || !(flags & DDCKEY_SRCBLT))
        return DDERR_INVALIDPARAMS;
    if (!owner_) return DDERR_INVALIDOBJECT;
    // A null key removes the current one, after which getColorKey answers DDERR_NOCOLORKEY.
    if (!key) {
        sourceKey_.reset();
        return DD_OK;
    }
    // The blitters key on one value; a range of values is not offered.
    if ((flags & DDCKEY_COLORSPACE) && key->dwColorSpaceLowValue != key->dwColorSpaceHighValue)
        return DDERR_UNSUPPORTED;
    // Without DDCKEY_COLORSPACE the high value is ignored: low 5 and high 9 store 5, while the
    // same pair with that flag is refused above.
    sourceKey_ = key->dwColorSpaceLowValue;
    return DD_OK;
}

HRESULT Surface::getDC(const std::string& api, HDC* out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (auto code = machine_.takeFault(api)) return *code;
    Storage& s = storage();
    if (s.lost) return DDERR_SURFACELOST;
    // A held DC has its own error. Left to unusable, it would be reported as busy and counted as a
    // protocol warning.
    if (s.dc) return DDERR_DCALREADYCREATED;
    if (auto refused = unusable(api)) return *refused;
    if (caps_.dwCaps & DDSCAPS_ZBUFFER) return DDERR_CANTCREATEDC;
    std::vector<uint32_t> colours;
    // An 8-bit DC takes its colours from the attached palette, or else from the display if the
    // surface is a chain member or the framebuffer. In other cases the list passed on is empty.
    if (s.format.bitsPerPixel == 8) {
        if (palette_)
            colours = palette_->colours();
        else if (chain_ || s.kind == MemoryKind::Framebuffer)
            colours.assign(machine_.display().palette().begin(),
                           machine_.display().palette().end());
    }
    HDC dc = gdi::createSurfaceDC(s.pixels(), colours);
    if (!dc) return DDERR_CANTCREATEDC;
    // From here until releaseDC the block counts as busy, for duplicates too.
    s.dc = dc;
    s.dcEnded = false;
    *out = dc;
    return DD_OK;
}

HRESULT Surface::releaseDC(HDC dc) {
    // Neither the owner nor the lost flag is tested, so a DC obtained earlier can still be given
    // back after either has changed.
    Storage& s = storage();
    if (!dc || dc != s.dc) return DDERR_INVALIDPARAMS;
    // After a mode change the context has already been released, and only the bookkeeping is left
    // to clear.
    if (!s.dcEnded) gdi::releaseSurfaceDC(dc);
    s.dc = nullptr;
    s.dcEnded = false;
    if (s.onScreen()) machine_.display().markChanged();
    return DD_OK;
}

HRESULT Surface::getPalette(IDirectDrawPalette** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (!palette_) return DDERR_NOPALETTEATTACHED;
    palette_->AddRef();
    *out = palette_;
    return DD_OK;
}

HRESULT Surface::setPalette(const std::string& api, IDirectDrawPalette* palette) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (auto code = machine_.takeFault(api)) return *code;
    Palette* p = Palette::from(palette);
    if (palette && !p) return DDERR_INVALIDPARAMS;
    if (storage().lost) return DDERR_SURFACELOST;
    if (p && !storage().format.palettised()) return DDERR_NOTPALETTIZED;
    // Setting the same palette again adds no reference and no second attachment, but still reloads
    // the hardware palette below.
    if (p != palette_) {
        if (p) {
            p->AddRef();
            p->attach(this);
        }
        if (palette_) {
            palette_->detach(this);
            palette_->Release();
        }
        palette_ = p;
    }
    // Detaching with null leaves the hardware colours as they were.
    if (palette_ && drivesHardwarePalette()) loadHardwarePalette();
    return DD_OK;
}

bool Surface::drivesHardwarePalette() const {
    const Storage& s = storage();
    // Both the surface and the display must be at 8 bits; an 8-bit surface does not qualify in a
    // 16-bit mode.
    if (!owner_ || s.lost || s.format.bitsPerPixel != 8 ||
        machine_.display().mode().bitsPerPixel != 8)
        return false;
    // A chain member qualifies whichever buffer it names, back buffers included, but only while
    // the owner is exclusive.
    return chain_ ? owner_->exclusive() : s.kind == MemoryKind::Framebuffer;
}

void Surface::loadHardwarePalette() {
    const std::vector<uint32_t> colours = palette_->colours();
    machine_.display().setPaletteEntries(0, colours.data(), int(colours.size()));
    // A surface outside a chain can drive the palette without exclusive mode, so the change is
    // broadcast in that case.
    if (!chain_) user32::broadcastPaletteChanged(owner_->window());
}

HRESULT Surface::getSurfaceDesc(DDSURFACEDESC2& desc) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    const Storage& s = storage();
    // Clearing everything first leaves the optional fields at zero when their flags are not set.
    desc = DDSURFACEDESC2{};
    desc.dwSize = DDSURFACEDESC2_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.dwWidth = DWORD(s.width);
    desc.dwHeight = DWORD(s.height);
    desc.lPitch = s.pitch;
    desc.ddpfPixelFormat = pixelFormat_;
    desc.ddsCaps = caps_;
    if (sourceKey_) {
        desc.dwFlags |= DDSD_CKSRCBLT;
        desc.ddckCKSrcBlt = {*sourceKey_, *sourceKey_};
    }
    if (isFront()) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        // The front is not counted: a chain of three reports two back buffers.
        desc.dwBackBufferCount = DWORD(chain_->members.size() - 1);
    }
    if (caps_.dwCaps & DDSCAPS_TEXTURE) {
        desc.dwFlags |= DDSD_TEXTURESTAGE;
        desc.dwTextureStage = textureStage_;
    }
    return DD_OK;
}

HRESULT Surface::isLost() {
    return !owner_ || storage().lost ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::restore(const std::string& api) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (auto code = machine_.takeFault(api)) return *code;
    machine::Display& display = machine_.display();
    // Whichever member is asked, the whole chain is restored. The tests run over all blocks before
    // any is changed, so a refusal leaves the chain as it was.
    std::vector<Storage*> blocks;
    if (chain_)
        for (const auto& b : chain_->buffers) blocks.push_back(b.get());
    else
        blocks.push_back(storage_.get());
    // With nothing lost the call succeeds, even while exclusive mode is unavailable.
    if (std::none_of(blocks.begin(), blocks.end(), [](Storage* b) { return b->lost; }))
        return DD_OK;
    if (display.takenByOther() || (owner_->exclusive() && display.exclusiveSuspended()))
        return DDERR_NOEXCLUSIVEMODE;
    // A framebuffer block belongs to the mode it was made in: one from 640x480 at 8 bits cannot
    // return while the display runs 800x600 at 16.
    for (Storage* b : blocks)
        if (b->kind == MemoryKind::Framebuffer && !(b->mode == display.mode()))
            return DDERR_WRONGMODE;
    for (Storage* b : blocks)
        if (b->lost) b->restore();
    if (chain_) {
        // The chain starts again from its first buffer, the one GDI draws on.
        chain_->rotation = 0;
        // With rotation at zero the front names block 0 again, so the address of a buffer flipped
        // in earlier must not remain the visible one.
        display.setVisibleBits(nullptr);
        for (Surface* member : chain_->members)
            if (member->palette_ && member->drivesHardwarePalette()) member->loadHardwarePalette();
    } else if (palette_ && drivesHardwarePalette()) {
        loadHardwarePalette();
    }
    return DD_OK;
}

HRESULT Surface::lock(const std::string& api, const RECT* rect, DDSURFACEDESC2& desc, DWORD flags) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    // Asking pending first avoids building the text for the rectangle when no fault waits for this
    // call.
    if (machine_.faults().pending(api))
        if (auto code = machine_.takeFault(api, describe(rect))) return *code;
    if (flags & ~DWORD(DDLOCK_WAIT)) return DDERR_INVALIDPARAMS;
    if (auto refused = unusable(api)) return *refused;
    Storage& s = storage();
    const RECT r = rect ? *rect : sdk::wholeOf(s.width, s.height);
    // An empty rectangle or one reaching past an edge is refused, not clipped: on a surface 640
    // wide, right may be 640 but not 641.
    if (sdk::isEmpty(r) || !sdk::inside(r, sdk::wholeOf(s.width, s.height))) return DDERR_INVALIDRECT;
    const machine::PixelBuffer pixels = s.pixels();
    // A framebuffer block has no bits while the display is in a different mode, whatever its lost
    // flag says.
    if (!pixels.bits) return DDERR_SURFACELOST;
    // This call resets the description, so the pointer and its flag have to be added afterwards.
    getSurfaceDesc(desc);
    s.locked = true;
    s.lockedRect = r;
    // The bit offset is multiplied out before dividing: left 10 at 16 bits per pixel gives 160
    // bits, 20 bytes into the row.
    s.lockedAt = pixels.row(r.top) + int64_t(r.left) * s.format.bitsPerPixel / 8;
    ++s.lockCount;
    desc.dwFlags |= DDSD_LPSURFACE;
    desc.lpSurface = s.lockedAt;
    return DD_OK;
}

HRESULT Surface::unlock(const void* pointer, const RECT* rect) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    Storage& s = storage();
    if (!s.locked) return DDERR_NOTLOCKED;
    // A wrong pointer or rectangle leaves the lock in place, so the caller can try again.
    if (pointer && pointer != s.lockedAt) return DDERR_INVALIDPARAMS;
    // A lock without a rectangle recorded the full surface, so at 640x480 the rectangle 0, 0, 640,
    // 480 matches it.
    if (rect && !sdk::sameRect(*rect, s.lockedRect)) return DDERR_INVALIDRECT;
    s.locked = false;
    s.lockedAt = nullptr;
    // Writes through the pointer go unnoticed while the lock lasts, so visible memory is marked
    // changed when it ends.
    if (s.onScreen()) machine_.display().markChanged();
    return DD_OK;
}

HRESULT Surface::getDDInterface(CreatorInterface kind, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!owner_) return DDERR_INVALIDOBJECT;
    // The new reference is on the owner and belongs to the caller. Any kind other than
    // IDirectDraw4 gets the version 1 interface.
    owner_->addRef();
    *out = kind == CreatorInterface::IDirectDraw4 ? static_cast<void*>(owner_->v4())
                                                  : static_cast<void*>(owner_->v1());
    return DD_OK;
}

// Takes a snapshot without adding references, and works for orphaned or lost surfaces too.
SurfaceInfo Surface::info() const {
    const Storage& s = storage();
    SurfaceInfo i;
    i.id = id_;
    i.caps = caps_;
    i.width = s.width;
    i.height = s.height;
    i.pitch = s.pitch;
    i.format = s.format;
    i.memory = s.kind;
    i.chargedBytes = s.chargedBytes();
    i.lost = s.lost;
    i.locked = s.locked;
    i.dcHeld = s.dc != nullptr;
    i.lockCount = s.lockCount;
    i.restoreCount = s.restoreCount;
    i.sourceKey = sourceKey_;
    i.clipper = clipper_ ? clipper_->id() : 0;
    i.palette = palette_ ? palette_->id() : 0;
    // Zero stands for no z-buffer, which is unambiguous because the id counter starts at 1.
    i.zBuffer = zBuffer_ ? zBuffer_->id_ : 0;
    i.references = references_;
    i.pixels = s.pixels();
    return i;
}

} // namespace standin::ddraw
