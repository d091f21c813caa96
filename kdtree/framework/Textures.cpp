// The texture list and the loading of bitmaps.
#include "D3DTexture.h"

#include "ReleaseAndClear.h"

#include <cstring>
#include <new>
#include <strings.h>

// Head of a doubly linked list, newest entry first. The list owns its entries.
TextureEntry* g_TextureList = nullptr;

namespace {

constexpr DWORD kPathSize = 256;

// Deletes the list when the program ends.
struct TextureListGuard {
    TextureListGuard() = default;
    ~TextureListGuard() { delete g_TextureList; }
} g_TextureListGuard;

} // namespace

// Deleting an entry deletes all that follow it, so deleting the head frees the whole list, and an
// entry to be deleted alone must have no next.
TextureEntry::~TextureEntry() {
    delete next;
    ReleaseAndClear(texture);
    ReleaseAndClear(surface);
    if (bitmap) DeleteObject(bitmap);
}

// Names match regardless of case.
TextureEntry* Texture_Find(const char* name) {
    for (TextureEntry* entry = g_TextureList; entry; entry = entry->next)
        if (strcasecmp(entry->name, name) == 0) return entry;
    return nullptr;
}

LPDIRECT3DTEXTURE2 Texture_GetTexture(const char* name) {
    const TextureEntry* entry = Texture_Find(name);
    return entry ? entry->texture : nullptr;
}

HRESULT Texture_Create(const char* name, DWORD stage, DWORD flags) {
    if (std::strlen(name) >= sizeof TextureEntry::name) return E_FAIL;
    // A name already listed counts as success and keeps its first stage and flags.
    if (Texture_Find(name)) return S_OK;
    auto* entry = new (std::nothrow) TextureEntry();
    if (!entry) return E_OUTOFMEMORY;
    std::strcpy(entry->name, name);
    entry->stage = stage;
    entry->flags = flags;
    if (FAILED(Texture_LoadBitmap(entry))) {
        // The entry is not linked yet, so deleting it leaves the list untouched.
        delete entry;
        return E_FAIL;
    }
    entry->next = g_TextureList;
    if (g_TextureList) g_TextureList->prev = entry;
    g_TextureList = entry;
    return S_OK;
}

// Tries a bitmap resource of the program's module first, then a file found by the media search.
// The name needs an extension even for a resource, and a file must be a .bmp.
HRESULT Texture_LoadBitmap(TextureEntry* entry) {
    const char* extension = std::strrchr(entry->name, '.');
    if (!extension) return E_NOTIMPL;
    // A DIB section keeps the bitmap's own depth and colour table, which the surface code reads
    // later.
    entry->bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), entry->name,
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (entry->bitmap) return S_OK;

    char path[kPathSize];
    if (FAILED(Texture_FindMediaFile(entry->name, "MEDIA\\", path, sizeof path)))
        return DDERR_NOTFOUND;
    if (strcasecmp(extension, ".bmp") != 0) return E_NOTIMPL;
    entry->bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    return entry->bitmap ? S_OK : DDERR_NOTFOUND;
}

HRESULT Texture_Restore(const char* name, LPDIRECT3DDEVICE3 device) {
    if (!device) return E_INVALIDARG;
    TextureEntry* entry = Texture_Find(name);
    if (!entry) return DDERR_NOTFOUND;
    // The bitmap is kept, as the new surface is filled from it.
    ReleaseAndClear(entry->texture);
    ReleaseAndClear(entry->surface);
    return Texture_RestoreEntry(entry, device);
}

// One entry's failure does not stop the others and is not reported.
HRESULT Texture_RestoreAll(LPDIRECT3DDEVICE3 device) {
    for (TextureEntry* entry = g_TextureList; entry; entry = entry->next)
        Texture_Restore(entry->name, device);
    return S_OK;
}

// Drops what depends on the device but keeps entries and bitmaps, so Texture_RestoreAll can
// rebuild them.
HRESULT Texture_InvalidateAll() {
    for (TextureEntry* entry = g_TextureList; entry; entry = entry->next) {
        ReleaseAndClear(entry->texture);
        ReleaseAndClear(entry->surface);
    }
    return S_OK;
}
