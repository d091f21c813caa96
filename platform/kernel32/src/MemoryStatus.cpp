// Physical memory as the profile gives it (memory.physical: "host" or a byte count). Paging and
// virtual figures are ours: twice the physical memory, all of it free but what is in use.
#include <machine/Machine.h>
#include <winbase.h>

#include <algorithm>
#include <unistd.h>

namespace {

// Gives 0 when the host cannot tell its size; callers must allow for a total of 0.
uint64_t physicalMemory() {
    const standin::machine::Profile& profile = standin::machine::Machine::current().profile();
    if (profile.text("memory.physical", "host") == "host") {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long size = sysconf(_SC_PAGESIZE);
        return pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : 0;
    }
    // A negative count in the profile becomes 0 and does not wrap to a huge value.
    return uint64_t(std::max<int64_t>(0, profile.number("memory.physical")));
}

uint64_t availableMemory(uint64_t total) {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    const uint64_t host = pages > 0 && size > 0 ? uint64_t(pages) * uint64_t(size) : total;
    // The cap keeps the profile's figure credible: with 64 MB configured and 8 GB free on the
    // host, 64 MB are available. It also keeps the subtraction in GlobalMemoryStatusEx from going
    // below zero.
    return std::min(host, total);
}

// Saturates where a plain cast would wrap: 4 GB would turn into 0.
DWORD clamped(uint64_t value) {
    return DWORD(std::min<uint64_t>(value, 0xFFFFFFFFu));
}

} // namespace

BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer) {
    // The caller must fill in dwLength beforehand; it shows which structure was passed.
    if (!lpBuffer || lpBuffer->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t total = physicalMemory();
    const uint64_t available = availableMemory(total);
    // With 1000 bytes in all and 250 available, the load is 75.
    lpBuffer->dwMemoryLoad = total ? DWORD((total - available) * 100 / total) : 0;
    lpBuffer->ullTotalPhys = total;
    lpBuffer->ullAvailPhys = available;
    lpBuffer->ullTotalPageFile = total * 2;
    // The amount in use is the same as for physical memory: twice the total, less total minus
    // available.
    lpBuffer->ullAvailPageFile = available + total;
    lpBuffer->ullTotalVirtual = 0x7FFE0000u;
    lpBuffer->ullAvailVirtual = 0x7FFE0000u;
    lpBuffer->ullAvailExtendedVirtual = 0;
    return TRUE;
}

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer) {
    if (!lpBuffer) return;
    MEMORYSTATUSEX wide{};
    // GlobalMemoryStatusEx would refuse the structure without this, and the figures would stay
    // zero.
    wide.dwLength = sizeof wide;
    GlobalMemoryStatusEx(&wide);
    lpBuffer->dwLength = sizeof(MEMORYSTATUS);
    lpBuffer->dwMemoryLoad = wide.dwMemoryLoad;
    lpBuffer->dwTotalPhys = clamped(wide.ullTotalPhys);
    lpBuffer->dwAvailPhys = clamped(wide.ullAvailPhys);
    lpBuffer->dwTotalPageFile = clamped(wide.ullTotalPageFile);
    lpBuffer->dwAvailPageFile = clamped(wide.ullAvailPageFile);
    lpBuffer->dwTotalVirtual = clamped(wide.ullTotalVirtual);
    lpBuffer->dwAvailVirtual = clamped(wide.ullAvailVirtual);
}
