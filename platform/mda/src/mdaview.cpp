// mdaview [--dump] [file]: shows the monochrome display live in a terminal, as a second monitor,
// until a key is pressed. --dump prints the 25 rows once. The file defaults to the machine's
// display file (STANDIN_MDA or the profile's mda.file).
#include "mda.h"
#include "mda/MdaText.h"

#include <conio.h>
#include <machine/Machine.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_stop = 0;

void stop(int) {
    g_stop = 1;
}

const uint16_t* mapForReading(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size < kMdaBytes) {
        close(fd);
        return nullptr;
    }
    void* p = mmap(nullptr, kMdaBytes, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<const uint16_t*>(p);
}

int view(const uint16_t* cells, const std::string& path) {
    std::fputs("\x1b[?1049h\x1b[?25l\x1b[2J", stdout); // a screen of its own, no cursor
    std::array<uint16_t, kMdaCells> shown{};
    bool first = true;
    while (!g_stop && !_kbhit()) {
        for (int row = 0; row < kMdaRows; ++row) {
            const uint16_t* line = cells + row * kMdaColumns;
            if (!first && std::memcmp(line, shown.data() + row * kMdaColumns, kMdaColumns * 2) == 0)
                continue;
            std::memcpy(shown.data() + row * kMdaColumns, line, kMdaColumns * 2);
            std::printf("\x1b[%d;1H%s", row + 1, mdaRowAsTerminalText(cells, row).c_str());
        }
        if (first)
            std::printf("\x1b[%d;1H\x1b[2m%s - any key ends the view\x1b[0m", kMdaRows + 2,
                        path.c_str());
        first = false;
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fputs("\x1b[0m\x1b[?25h\x1b[?1049l", stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool dump = false;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dump") == 0)
            dump = true;
        else if (argv[i][0] == '-' || !path.empty()) {
            std::fprintf(stderr, "usage: mdaview [--dump] [file]\n");
            return 2;
        } else
            path = argv[i];
    }
    if (path.empty()) path = standin::machine::Machine::current().profile().text("mda.file");

    const uint16_t* cells = mapForReading(path);
    if (!cells) {
        std::fprintf(stderr, "mdaview: %s is not a monochrome display file (%d bytes or more)\n",
                     path.c_str(), kMdaBytes);
        return 1;
    }
    if (dump || !isatty(STDOUT_FILENO)) {
        std::fputs(mdaCellsAsText(cells).c_str(), stdout);
        return 0;
    }
    // The first key test sets the terminal up (and restores it at exit); the handlers installed
    // after it end the view cleanly, leaving its screen.
    _kbhit();
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
    return view(cells, path);
}
