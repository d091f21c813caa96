/*
 * Encodes a picture into JPEG bytes in memory, asking the image's colour function for each pixel.
 * The settings build on each other: colour space, then defaults, then quality, sampling and scans,
 * all before compression starts.
 */
#include <testing/JpegTestImages.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

std::vector<uint8_t> encodeJpeg(const JpegTestImage& image) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and updates buffer and size; the caller frees it, as
    // happens after the copy below.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = image.cmyk ? 4 : image.grayscale ? 1 : 3;
    cinfo.in_color_space = image.cmyk ? JCS_CMYK : image.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, image.quality, TRUE);
    // Full-resolution colour, so that flat blocks keep their colours.
    cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    if (image.progressive) jpeg_simple_progression(&cinfo);
    // Declared outside the condition because cinfo keeps a pointer into it until compression
    // finishes.
    std::vector<jpeg_scan_info> scans;
    if (image.greyScans > 0) {
        scans.push_back({1, {0}, 0, 0, 0, 0});
        // The first pass sends bits above the lowest (0, 1), the second refines with the lowest
        // (1, 0). With the DC scan that makes 1 + 63 + 63 = 127; a greyScans of 64 stops after the
        // first pass.
        for (int refining = 0; refining < 2; ++refining)
            for (int k = 1; k < 64; ++k) scans.push_back({1, {0}, k, k, refining, 1 - refining});
        scans.resize(size_t(image.greyScans));
        cinfo.scan_info = scans.data();
        cinfo.num_scans = image.greyScans;
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(image.width) * size_t(cinfo.input_components));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.colour(x, y);
            uint8_t* p = row.data() + size_t(x) * size_t(cinfo.input_components);
            if (image.grayscale) {
                // Grey is the low byte: 0x336699 gives 0x99.
                p[0] = uint8_t(c);
            } else {
                p[0] = uint8_t(c >> 16);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c);
                if (image.cmyk) p[3] = 0;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}
