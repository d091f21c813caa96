// The process heap over the C library's allocator. Each block carries a small header with its
// size, so that HeapSize answers and the heap can say how much it has handed out.
#include <heapuse.h>
#include <machine/Machine.h>
#include <machine/PerMachine.h>
#include <winbase.h>

#include <cstddef>
#include <cstdlib>
#include <string>

namespace {

struct alignas(std::max_align_t) BlockHeader {
    SIZE_T size;
    HEAPUSE* use; // of the machine the block was taken on
};

int g_processHeap; // its address is the heap's handle
// What each machine's program took from the heap.
standin::machine::PerMachine<HEAPUSE> g_use;

BlockHeader* headerOf(LPCVOID block) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block))) - 1;
}

} // namespace

HANDLE WINAPI GetProcessHeap() {
    return &g_processHeap;
}

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD, SIZE_T dwBytes) {
    if (hHeap != &g_processHeap) return nullptr;
    if (standin::machine::Machine::current().takeFault("alloc", "bytes=" + std::to_string(dwBytes)))
        return nullptr;
    if (dwBytes > SIZE_T(-1) - sizeof(BlockHeader)) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + dwBytes));
    if (!header) return nullptr;
    header->size = dwBytes;
    header->use = &g_use.get();
    ++header->use->blocks;
    header->use->bytes += dwBytes;
    return header + 1;
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD, LPVOID lpMem) {
    if (hHeap != &g_processHeap) return FALSE;
    if (!lpMem) return TRUE;
    BlockHeader* header = headerOf(lpMem);
    --header->use->blocks;
    header->use->bytes -= header->size;
    std::free(header);
    return TRUE;
}

SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD, LPCVOID lpMem) {
    if (hHeap != &g_processHeap || !lpMem) return SIZE_T(-1);
    return headerOf(lpMem)->size;
}

HEAPUSE WINAPI GetProcessHeapUse() {
    return g_use.get();
}
