// Writes the benchmark's start picture: make_fenwater <file.jpg>. A baseline JPEG of the same
// bytes on every run.
#include "FenwaterPicture.h"

#include <cstdio>
#include <jpeglib.h>

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a file that could not be opened or closed properly.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fenwater <file.jpg>\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<uint8_t> pixels = fenwater::Pixels();

    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    // The error manager goes in before jpeg_create_compress, which already reports its own errors
    // through it.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    jpeg_stdio_dest(&compress, out);
    compress.image_width = fenwater::kWidth;
    compress.image_height = fenwater::kHeight;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that field is set first.
    jpeg_set_defaults(&compress);
    // TRUE limits the quantization tables to the 8-bit values baseline JPEG allows.
    jpeg_set_quality(&compress, 92, TRUE);
    jpeg_start_compress(&compress, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. Row 2 starts at byte 2 *
    // 640 * 3 = 3840.
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW row = &pixels[size_t(compress.next_scanline) * fenwater::kWidth * 3];
        jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    // Buffered bytes may reach the disk only here, so a full disk can first show as a failed
    // close.
    const bool written = std::fclose(out) == 0;
    if (!written) std::perror(argv[1]);
    return written ? 0 : 1;
}
