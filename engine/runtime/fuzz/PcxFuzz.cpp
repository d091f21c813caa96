// Feeds arbitrary bytes to the PCX converter.
#include "PCX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs above 1 MiB are skipped, which bounds the time per run and keeps the size within int
    // for WriteBuffer.
    if (size > (1 << 20)) return 0;
    standin::vcl::TMemoryStream source, bmp;
    source.WriteBuffer(data, int(size));
    try {
        TPCX256 converter;
        converter.LoadFromStream(&source);
        converter.SaveToStream(&bmp);
    } catch (const standin::vcl::Exception&) {
    }
    return 0;
}
