#pragma once
// The 3D interfaces as parts of DirectDraw's objects. The 3D layer adds IDirect3D3 to DirectDraw
// objects and IDirect3DTexture2 to texture surfaces through DirectDraw's interface hooks, as parts
// made with createDirect3D and createTexture that share the count of the object they belong to;
// DirectDraw takes the injected fault of each query first.
#include <ddraw/SurfaceAccess.h>

namespace standin::d3d {

using ddraw::D3DSurfaceAccess;

// The surface's access object through its query, with a reference on the surface; null when the
// surface does not answer.
D3DSurfaceAccess* surfaceAccess(IDirectDrawSurface4* surface);

// A new IDirect3D3 for a DirectDraw object, holding a reference on it; its devices are those of
// the profile for the named driver ("display" for the primary).
HRESULT createDirect3D(IDirectDraw4* directDraw, const char* driverName, IDirect3D3** out);

// A new IDirect3DTexture2 for a texture surface, holding a reference on the surface.
HRESULT createTexture(IDirectDrawSurface4* surface, IDirect3DTexture2** out);

} // namespace standin::d3d
