// Feeds arbitrary bytes to the JPEG decoder, both output kinds.
#include "../src/graphics/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    machine::Image image;
    std::string error;
    vcl::decodeJpeg(data, size, (size & 1) ? vcl::JpegOutput::Palette256 : vcl::JpegOutput::Rgb24,
                    image, error);
    return 0;
}
