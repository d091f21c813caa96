// Feeds arbitrary bytes to the BMP reader. A file it accepts must survive being written at its
// own depth and read again with every pixel's colour unchanged.
#include <gdi/BmpCodec.h>
#include <gdi/Colors.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::machine::Image image;
    std::string error;
    if (!standin::gdi::decodeBmp({data, size}, image, error)) return 0;
    const int bits = image.format.bitsPerPixel;
    // A few bytes of run-length data may claim a large picture; writing that back and comparing
    // it pixel by pixel would take seconds, and shows nothing a small one does not.
    if (bits < 8 || int64_t(image.width) * image.height > 1 << 16) return 0;
    std::vector<uint8_t> file;
    if (!standin::gdi::encodeBmp(image.view(), image.palette, bits, file, error)) std::abort();
    standin::machine::Image back;
    if (!standin::gdi::decodeBmp(file, back, error)) std::abort();
    if (back.width != image.width || back.height != image.height) std::abort();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t a = standin::gdi::rgbOfPixel(
                image.format, image.palette, standin::machine::readPixel(image.format, image.row(y), x));
            const uint32_t b = standin::gdi::rgbOfPixel(back.format, back.palette,
                                                   standin::machine::readPixel(back.format, back.row(y), x));
            if (a != b) std::abort();
        }
    return 0;
}
