#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>

namespace standin::vcl {
namespace {

// libjpeg reports errors through this manager: the message is kept and control returns to the
// decoder's set-up point. Warnings (corrupt data that libjpeg would paper over, a premature end
// of the file) count as errors, so no picture is made of guessed pixels.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf resume;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failDecoding(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    errors->base.format_message(cinfo, errors->message);
    std::longjmp(errors->resume, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level < 0) failDecoding(cinfo);
}

[[noreturn]] void abandon(j_common_ptr cinfo, const char* reason) {
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "%s", reason);
    std::longjmp(errors->resume, 1);
}

// Legal encoders write about ten scans; a file of hundreds, each touching every block, would
// keep the decoder busy for a minute. The work is bounded by the scans and by pixels x scans:
// a picture of the largest size may have ten.
constexpr int kMaxScans = 100;
constexpr int64_t kMaxPixelScans = kJpegMaxPixels * 10;

// libjpeg calls this between rows of every scan it reads.
void limitWork(j_common_ptr cinfo) {
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int scans = d->input_scan_number;
    if (scans > kMaxScans) abandon(cinfo, "the picture has more than 100 scans");
    if (int64_t(d->image_width) * d->image_height * scans > kMaxPixelScans)
        abandon(cinfo, "the picture has too many scans for its size");
}

// Everything past this point runs between setjmp and libjpeg's calls, so it holds no object
// with a destructor: a longjmp out of libjpeg skips nothing that needs cleaning up.
bool decodeInto(jpeg_decompress_struct& cinfo, ErrorManager& errors, const uint8_t* data,
                size_t size, JpegOutput output, machine::Image& decoded, std::string& error) {
    if (setjmp(errors.resume)) {
        error = errors.message;
        return false;
    }
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > unsigned(kJpegMaxSide) || cinfo.image_height > unsigned(kJpegMaxSide) ||
        int64_t(cinfo.image_width) * cinfo.image_height > kJpegMaxPixels) {
        error = "the picture is too large (" + std::to_string(cinfo.image_width) + " x " +
                std::to_string(cinfo.image_height) + " pixels)";
        return false;
    }
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        error = "CMYK pictures are not supported";
        return false;
    }
    // Grey pictures keep their grey levels: at 8 bits as indices into a palette of greys.
    const bool greyIndices =
        output == JpegOutput::Palette256 && cinfo.jpeg_color_space == JCS_GRAYSCALE;
    cinfo.out_color_space = greyIndices ? JCS_GRAYSCALE : JCS_RGB;
    if (output == JpegOutput::Palette256 && !greyIndices) {
        cinfo.quantize_colors = TRUE;
        cinfo.desired_number_of_colors = 256;
        cinfo.two_pass_quantize = TRUE;
    }
    jpeg_start_decompress(&cinfo);

    const int width = int(cinfo.output_width);
    const int height = int(cinfo.output_height);
    if (output == JpegOutput::Palette256) {
        decoded.allocate(machine::PixelFormat::indexed(8), width, height);
        if (greyIndices) {
            decoded.palette.resize(256);
            for (uint32_t i = 0; i < 256; ++i) decoded.palette[i] = i * 0x010101;
        } else {
            decoded.palette.resize(size_t(cinfo.actual_number_of_colors));
            for (int i = 0; i < cinfo.actual_number_of_colors; ++i)
                decoded.palette[size_t(i)] = uint32_t(cinfo.colormap[0][i]) << 16 |
                                             uint32_t(cinfo.colormap[1][i]) << 8 |
                                             cinfo.colormap[2][i];
        }
    } else {
        decoded.allocate(machine::PixelFormat::bgr24(), width, height);
    }

    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = decoded.row(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);

    if (output == JpegOutput::Rgb24) {
        // libjpeg gives R, G, B; device-independent pixels are B, G, R.
        for (int y = 0; y < height; ++y) {
            uint8_t* p = decoded.row(y);
            for (int x = 0; x < width; ++x, p += 3) std::swap(p[0], p[2]);
        }
    }
    return true;
}

} // namespace

bool decodeJpeg(const uint8_t* data, size_t size, JpegOutput output, machine::Image& image,
                std::string& error) {
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failDecoding;
    errors.base.emit_message = onMessage;
    jpeg_create_decompress(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitWork;
    cinfo.progress = &progress;
    // Memory libjpeg may take for its own work (progressive coefficients, quantizer tables).
    cinfo.mem->max_memory_to_use = 512L << 20;

    machine::Image decoded;
    const bool ok = decodeInto(cinfo, errors, data, size, output, decoded, error);
    jpeg_destroy_decompress(&cinfo);
    if (ok) image = std::move(decoded);
    return ok;
}

} // namespace standin::vcl
