/*
 * Gives each texture test a temporary folder, a started framework and bitmaps made on the fly.
 * SetUp makes the folder, StartOn starts the machine and makes the folder its current directory,
 * and createQuadrantTexture goes from an image through a file to a texture entry. TearDown
 * releases surfaces before the device and deletes the folder last.
 */
#include "TextureFixture.h"

#include <gdi/BmpCodec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

void TextureTest::SetUp() {
    char pattern[] = "/tmp/textureXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
}

void TextureTest::TearDown() {
    // The base class's Stop is called by name below because this class's own Stop would invalidate
    // the textures regardless of the flag.
    if (invalidateAtEnd) Texture_InvalidateAll();
    FrameworkTest::Stop();
    std::filesystem::remove_all(folder_);
}

void TextureTest::StartOn(const GUID& kind, const ProfileKeys& keys) {
    Start(keys);
    ASSERT_EQ(Initialize(&kind, FW_BACKBUFFER | FW_ZBUFFER), S_OK);
    // Texture names are bare file names, so the current directory decides where they are found.
    ASSERT_TRUE(SetCurrentDirectoryA(windowsPath(hostFolder()).c_str()));
}

void TextureTest::Stop() {
    Texture_InvalidateAll();
    FrameworkTest::Stop();
}

std::string TextureTest::createQuadrantTexture(const std::string& stem, int width, int height,
                                               const uint32_t (&rgb)[4], int bits, DWORD flags) {
    standin::machine::Image image = quadrants(width, height, rgb, bits);
    const std::string name = uniqueName(stem);
    writeBmp(hostFolder() + "/" + name, image, bits);
    // EXPECT is used because ASSERT returns without a value and cannot compile in a function that
    // returns a string.
    EXPECT_EQ(Texture_Create(name.c_str(), 0, flags), S_OK);
    return name;
}

std::string TextureTest::hostFolder(const std::string& sub) const {
    const std::string path = sub.empty() ? folder_ : folder_ + "/" + sub;
    std::filesystem::create_directories(path);
    return path;
}

std::string TextureTest::windowsPath(const std::string& hostPath) {
    std::string path = "C:" + hostPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

void TextureTest::writeBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(hostPath.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void TextureTest::writeBmp(const std::string& hostPath, standin::machine::Image& image, int bits) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(standin::gdi::encodeBmp(image.view(), image.palette, bits, bytes, error)) << error;
    writeBytes(hostPath, bytes);
}

standin::machine::Image TextureTest::quadrants(int width, int height, const uint32_t (&rgb)[4], int bits) {
    standin::machine::Image image;
    const bool indexed = bits <= 8;
    image.allocate(indexed ? standin::machine::PixelFormat::indexed(8) : standin::machine::PixelFormat::xrgb32(),
                   width, height);
    if (indexed) image.palette.assign(std::begin(rgb), std::end(rgb));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Right half adds 1 and lower half adds 2: in an 8x8 image, pixel (5, 2) is quadrant 1
            // and (5, 6) is quadrant 3.
            const int quadrant = (y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0);
            standin::machine::writePixel(image.format, image.row(y), x,
                                indexed ? uint32_t(quadrant) : rgb[quadrant]);
        }
    return image;
}

std::vector<uint8_t> TextureTest::lowDepthBmp(const standin::machine::Image& image) {
    const int bits = image.format.bitsPerPixel;
    const uint32_t colours = uint32_t(image.palette.size());
    // BMP rows are padded to whole 32-bit words: 8 pixels of 1 bit are 8 bits, (8 + 31) / 32 = 1
    // word, so 4 bytes.
    const uint32_t rowBytes = ((uint32_t(image.width) * uint32_t(bits) + 31) / 32) * 4;
    // The pixels follow the 14-byte file header, the 40-byte info header and the table; two
    // colours give 62.
    const uint32_t offset = 14 + 40 + 4 * colours;
    // The vector starts zeroed, so header fields not put below, compression among them, and the
    // row padding stay 0.
    std::vector<uint8_t> file(offset + rowBytes * uint32_t(image.height));
    const auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, uint32_t(file.size()), 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, uint32_t(image.width), 4);
    put(22, uint32_t(image.height), 4);
    put(26, 1, 2);
    put(28, uint32_t(bits), 2);
    // A count of 0 would mean a full table for the depth, 16 colours at 4 bits, so the short table
    // has to be declared.
    put(46, colours, 4);
    // Written low byte first, 0x00RRGGBB becomes blue, green, red, 0, the order of a BMP table.
    for (uint32_t i = 0; i < colours; ++i) put(54 + 4 * i, image.palette[i], 4);
    for (int y = 0; y < image.height; ++y) // bottom-up rows, as the image's rows pack them
        std::memcpy(&file[offset + rowBytes * uint32_t(image.height - 1 - y)], image.row(y),
                    size_t(image.format.rowBytes(image.width)));
    return file;
}

std::string TextureTest::uniqueName(const std::string& stem, const std::string& extension) {
    // Shared by all tests of the process, so a stem used twice still gives two names.
    static int counter = 0;
    return stem + std::to_string(++counter) + extension;
}

DDSURFACEDESC2 TextureTest::surfaceDescOf(const char* name) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = DDSURFACEDESC2_SIZE;
    const TextureEntry* entry = Texture_Find(name);
    EXPECT_TRUE(entry && entry->surface);
    if (entry && entry->surface) {
        EXPECT_EQ(entry->surface->GetSurfaceDesc(&desc), DD_OK);
    }
    return desc;
}
