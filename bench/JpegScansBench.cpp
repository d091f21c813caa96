#include <machine/Machine.h>
#include <vcl/Exceptions.h>
#include <vcl/Jpeg.h>
#include <vcl/Stream.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

// A legal progressive JPEG of the largest size with 883 scans, each touching every block: the
// time until the picture refuses it (goal: under a second).
static void BM_JpegManyScansRefused(benchmark::State& state) {
    standin::machine::Machine::reset(standin::machine::Profile::defaults());
    std::ifstream file(JPEG_TEST_DATA "/progressive-883-scans.jpg", std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    standin::vcl::TMemoryStream stream;
    stream.Write(bytes.data(), int(bytes.size()));
    for (auto _ : state) {
        stream.SetPosition(0);
        standin::vcl::TJPEGImage jpeg;
        try {
            jpeg.LoadFromStream(&stream);
            state.SkipWithError("the file was accepted");
        } catch (const standin::vcl::EInvalidGraphic&) {
        }
    }
}
BENCHMARK(BM_JpegManyScansRefused)->Unit(benchmark::kMillisecond);
