// Feeds arbitrary bytes to the JPEG decoder, both output kinds.
#include "graphics/JpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    standin::machine::Image image;
    std::string error;
    standin::vcl::decodeJpeg(data, size, (size & 1) ? standin::vcl::JpegOutput::Palette256 : standin::vcl::JpegOutput::Rgb24,
                    image, error);
    return 0;
}
