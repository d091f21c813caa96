#pragma once
// A small texture cache: each texture is known by a file or resource name; its bitmap is loaded
// once and kept, while the texture surface made from it is rebuilt whenever the 3D device changes.
#include <d3d.h>
#include <windows.h>

// Texture flags.
inline constexpr DWORD TEXFLAG_WHITEKEY = 0x1; // white pixels are transparent
inline constexpr DWORD TEXFLAG_BLACKKEY = 0x2; // black pixels are transparent
inline constexpr DWORD TEXFLAG_32BIT = 0x4;    // a 32-bit texture format instead of a 16-bit one

// One cached texture. Deleting an entry deletes the entries after it too.
struct TextureEntry {
    HBITMAP bitmap; // a DIB section, owned
    LPDIRECTDRAWSURFACE4 surface;
    LPDIRECT3DTEXTURE2 texture; // of surface
    DWORD stage;
    char name[80]; // compared without regard to case
    DWORD flags;
    TextureEntry* prev;
    TextureEntry* next;

    ~TextureEntry();
};

// The newest entry first. The list is deleted when the program ends.
extern TextureEntry* g_TextureList;

// 0 also when the name is known already (nothing changes); E_OUTOFMEMORY; E_FAIL when the name
// is 80 characters or more or the bitmap cannot be loaded.
HRESULT Texture_Create(const char* name, DWORD stage, DWORD flags);
TextureEntry* Texture_Find(const char* name);
// What the device's SetTexture takes; null for an unknown name or before a restore.
LPDIRECT3DTEXTURE2 Texture_GetTexture(const char* name);
// The bitmap from the program's resources or a media folder: 0, E_NOTIMPL, DDERR_NOTFOUND.
HRESULT Texture_LoadBitmap(TextureEntry* entry);
// Writes the path of an existing file named name (of at most pathSize bytes with its end) into
// path: the name itself, beside D3DPATH, or in the samples folder the registry names.
HRESULT Texture_FindMediaFile(const char* name, const char* subfolder, char* path,
                              DWORD pathSize);
// A new texture surface for the device: E_INVALIDARG without a device, DDERR_NOTFOUND for an
// unknown name.
HRESULT Texture_Restore(const char* name, LPDIRECT3DDEVICE3 device);
HRESULT Texture_RestoreEntry(TextureEntry* entry, LPDIRECT3DDEVICE3 device);
// Always 0: a texture whose copy cannot be made keeps what its surface held.
HRESULT Texture_CopyBitmapToSurface(LPDIRECTDRAWSURFACE4 surface, HBITMAP bitmap, DWORD flags);
HRESULT Texture_RestoreAll(LPDIRECT3DDEVICE3 device);
// Releases every texture surface (the bitmaps stay); before the device goes.
HRESULT Texture_InvalidateAll();
