#pragma once
// What tests and the layers above DirectDraw see of it: the live objects with their reference
// counts, the surface table, the last clip lists, the call log, protocol warnings, and the hook
// through which another layer (Direct3D) adds interfaces to DirectDraw objects and surfaces.
#include <ddraw.h>
#include <machine/PixelFormat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::ddraw {

// Where a surface's memory lies: the display's framebuffer (primaries, the front of a flip
// chain as made), video memory charged to the adapter's budget, or system memory.
enum class MemoryKind { Framebuffer, Video, System };

struct SurfaceInfo {
    int id = 0;
    DDSCAPS2 caps{};
    int width = 0;
    int height = 0;
    int pitch = 0;
    machine::PixelFormat format;
    MemoryKind memory = MemoryKind::System;
    // Bytes of the video-memory budget this surface's memory holds (0 outside video memory).
    int64_t chargedBytes = 0;
    bool lost = false;
    bool locked = false;
    bool dcHeld = false;
    int lockCount = 0;
    int restoreCount = 0;
    std::optional<uint32_t> sourceKey;
    // Ids of the attached objects, 0 for none.
    int clipper = 0;
    int palette = 0;
    int zBuffer = 0;
    ULONG references = 0;
    // The memory the surface names now (after flips: the buffer to draw next).
    machine::PixelBuffer pixels;
};

// Every surface not yet destroyed, oldest first.
std::vector<SurfaceInfo> surfaces();
// The surface behind any of its interfaces; none for anything else.
std::optional<SurfaceInfo> surfaceInfo(IUnknown* surface);

// The profile name of the driver a DirectDraw object was made for ("display" for the primary);
// empty for anything else.
std::string driverName(IUnknown* directDraw);

struct LiveObject {
    std::string kind; // "DirectDraw", "Surface", "Palette", "Clipper"
    int id = 0;
    ULONG references = 0;
};
// Every DirectDraw object, surface, palette and clipper of the current machine not yet destroyed.
std::vector<LiveObject> liveObjects();

// The bytes of the clip list last given to SetClipList (empty after SetHWnd or none).
std::vector<uint8_t> lastClipList(IDirectDrawClipper* clipper);

// The call log: every call through a DirectDraw interface with its arguments and result, while
// recording is on (off after every machine reset).
struct Call {
    std::string api; // "IDirectDrawSurface2::Blt"
    std::string arguments;
    HRESULT result = DD_OK;
};
void recordCalls(bool on);
const std::vector<Call>& calls();
void clearCalls();

// Calls refused because the program broke the protocol (a blit, flip or lock of a surface that
// is locked or whose DC is held). Each is also a "warning" record of the event log.
uint64_t protocolWarnings();

// Another layer's interface on a DirectDraw object or a surface, made on the first query for
// its identifier and kept until the object goes. It shares the object's reference count: its
// AddRef and Release call those of the object it was made for (the last Release destroys the
// extension with the object, so Release must not touch the extension after forwarding).
class Extension {
public:
    virtual ~Extension() = default;
    virtual void* interfacePointer() = 0;
};
// Makes the extension for the object; null when this object does not offer the interface (a
// texture interface of a surface that is no texture). name is the interface's name as fault
// injection knows it ("IDirect3D3" for the fault "QueryInterface(IID_IDirect3D3)"). The layer
// that offers the interface registers it from its start-up.
using ObjectExtensionMaker = std::function<std::unique_ptr<Extension>(IDirectDraw4* object)>;
using SurfaceExtensionMaker =
    std::function<std::unique_ptr<Extension>(IDirectDrawSurface4* surface)>;
void registerObjectInterface(const IID& iid, std::string_view name, ObjectExtensionMaker make);
void registerSurfaceInterface(const IID& iid, std::string_view name, SurfaceExtensionMaker make);

} // namespace standin::ddraw
