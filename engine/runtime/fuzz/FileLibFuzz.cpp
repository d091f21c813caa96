// Feeds arbitrary bytes as a library file: the table is read, every entry is opened and read
// through its window, with seeks around and past its ends.
#include "FileLib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The name is made once per process, and each input then overwrites the same file.
    static const std::string path = [] {
        char name[] = "/tmp/filelib-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        ::close(fd);
        return std::string(name);
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    try {
        TFileLibrary library(nullptr);
        library.SetFilename(path);
        library.Open();
        // The cap bounds the time one input with a huge table can take.
        const int entries = std::min(library.TOC()->Count(), 64);
        for (int i = 0; i < entries; ++i) {
            TFileLibStream stream;
            try {
                library.OpenEntry(library.TOC()->Strings(i), &stream);
            } catch (const std::exception&) {
                // An entry that cannot be opened does not keep the later ones from being tried.
                continue;
            }
            uint8_t buffer[4096];
            const int64_t length = stream.Size();
            while (stream.Read(buffer, int(sizeof buffer)) > 0) {
            }
            // For length 100 these are -1, 50, 101 and a value beyond 32 bits, each tried with all
            // three origins.
            for (int64_t offset : {int64_t(-1), length / 2, length + 1, int64_t(1) << 40})
                for (uint16_t origin : {0, 1, 2}) {
                    const int64_t at = stream.Seek(offset, origin);
                    // Seek must end within 0 to length whatever it is asked; abort makes the
                    // fuzzer record a violation as a crash.
                    if (at < 0 || at > length) std::abort();
                    stream.Read(buffer, 16);
                }
        }
    } catch (const std::exception&) {
    }
    return 0;
}
