// Finding a media file: the name itself, the folder D3DPATH names, then the samples folder the
// registry names. Every candidate is made within the path buffer; one that does not fit is
// passed over.
#include "D3DTexture.h"

#include <kernel32/Files.h>

#include <cstdarg>
#include <cstdio>

namespace {

// Formats a candidate into path and tells whether it fits and names a file that can be read.
bool IsReadable(char* path, DWORD pathSize, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(path, pathSize, format, arguments);
    va_end(arguments);
    if (length < 0 || DWORD(length) >= pathSize) return false;
    FILE* file = standin::kernel32::fopen(path, "rb");
    return file && std::fclose(file) == 0;
}

// The samples folder from the registry, terminated; false when there is none.
bool SamplesFolder(char (&folder)[513]) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\DirectX", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = sizeof folder - 1;
    const LONG read = RegQueryValueExA(key, "DX6SDK Samples Path", nullptr, &type,
                                       reinterpret_cast<LPBYTE>(folder), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ) return false;
    folder[size] = '\0'; // a value read whole is at most the buffer given
    return true;
}

} // namespace

HRESULT Texture_FindMediaFile(const char* name, const char* subfolder, char* path,
                              DWORD pathSize) {
    if (IsReadable(path, pathSize, "%s", name)) return S_OK;

    char mediaPath[1024];
    const DWORD length = GetEnvironmentVariableA("D3DPATH", mediaPath, sizeof mediaPath);
    if (length > 0 && length < sizeof mediaPath &&
        IsReadable(path, pathSize, "%s\\%s", mediaPath, name))
        return S_OK;

    char folder[513];
    if (!SamplesFolder(folder)) return DDERR_NOTFOUND;
    if (IsReadable(path, pathSize, "%s\\D3DIM\\Media\\%s", folder, name)) return S_OK;
    if (IsReadable(path, pathSize, "%s\\%s%s", folder, subfolder, name)) return S_OK;
    return DDERR_NOTFOUND;
}
