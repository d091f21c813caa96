// mdaview [--dump] [file]: shows the monochrome display live in a terminal, as a second monitor,
// until a key is pressed. --dump prints the 25 rows once. The file defaults to the machine's
// display file (STANDIN_MDA or the profile's mda.file).
#include "mda.h"
#include "mda/MdaTerminalView.h"
#include "mda/MdaText.h"

#include <conio.h>
#include <machine/Machine.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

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
    MdaTerminalView view(path + " - any key ends the view");
    while (!_kbhit()) {
        view.update(cells);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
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
    return view(cells, path);
}
