#include "MdaMonitor.h"
#include "mda.h"
#include "mda/MdaText.h"
#include "mda/Startup.h"

#include <machine/Machine.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kMappedBytes = 4096; // the cell area rounded up to a page

// Maps the display file shared, at the adapter's address when that is free. A file that cannot
// be had leaves the program memory of its own, with a clear message: it still runs, unseen.
uint16_t* mapTextMemory() {
    const std::string path = standin::machine::Machine::current().profile().text("mda.file");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 &&
        (st.st_size >= kMdaBytes || ftruncate(fd, kMdaBytes) == 0)) {
        void* wanted = reinterpret_cast<void*>(kMdaPhysicalAddress);
        void* p = mmap(wanted, kMappedBytes, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_FIXED_NOREPLACE, fd, 0);
        if (p == MAP_FAILED)
            p = mmap(nullptr, kMappedBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (p != MAP_FAILED) return static_cast<uint16_t*>(p);
    } else if (fd >= 0) {
        close(fd);
    }
    std::fprintf(
        stderr,
        "stand-in: cannot map the monochrome display file %s (%s); its output is not shown\n",
        path.c_str(), std::strerror(errno));
    static uint16_t unseen[kMdaCells];
    return unseen;
}

// dump mda <file.txt>: writes the display as 25 lines of text.
constexpr standin::machine::Step g_dumpMda("dump mda", [](standin::machine::Machine&,
                                                   const standin::machine::ScriptLine& line,
                                                   standin::machine::StepState&) {
    if (line.words.size() != 3) throw standin::machine::ScriptError("dump mda takes a file name");
    std::FILE* f = std::fopen(line.words[2].c_str(), "w");
    if (!f) throw standin::machine::ScriptError("cannot write " + line.words[2]);
    const std::string text = mdaCellsAsText(MdaTextMemory());
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written)
        throw standin::machine::ScriptError("cannot write " + line.words[2]);
    return standin::machine::StepResult::Done;
});

} // namespace

void standin::mda::start() {
    machine::registerSteps({g_dumpMda});
}

uint16_t* MdaTextMemory() {
    static uint16_t* const cells = [] {
        uint16_t* mapped = mapTextMemory();
        startMdaMonitor(mapped);
        return mapped;
    }();
    return cells;
}
