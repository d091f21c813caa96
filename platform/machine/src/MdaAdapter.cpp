/*
 * Maps the file named by mda.file into memory on first use and hands out its character cells, so
 * that what the program writes there can be seen by others who map the file. If the mapping fails,
 * a private buffer takes its place and the program runs on.
 */
#include "machine/MdaAdapter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin::machine {
namespace {

constexpr size_t kMappedBytes = 4096; // the cell area rounded up to a page

} // namespace

uint16_t* MdaAdapter::cells() {
    // The result is kept, fallback included: the warning appears once, and a later change of
    // mda.file has no effect.
    if (!cells_) cells_ = map();
    return cells_;
}

uint16_t* MdaAdapter::map() {
    const std::string path = profile_.text("mda.file");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 &&
        (size_t(st.st_size) >= kBytes || ftruncate(fd, kBytes) == 0)) {
        // Tries the fixed address first without displacing an existing mapping, then takes any
        // free address.
        void* p = mmap(reinterpret_cast<void*>(kAddress), kMappedBytes, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_FIXED_NOREPLACE, fd, 0);
        if (p == MAP_FAILED)
            p = mmap(nullptr, kMappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        // A mapping outlives its descriptor.
        close(fd);
        if (p != MAP_FAILED) return static_cast<uint16_t*>(p);
    } else if (fd >= 0) {
        close(fd);
    }
    std::fprintf(
        stderr,
        "stand-in: cannot map the monochrome display file %s (%s); its output is not shown\n",
        path.c_str(), std::strerror(errno));
    return unseen_.data();
}

} // namespace standin::machine
