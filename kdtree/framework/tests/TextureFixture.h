#pragma once
// The framework started on a device, a temporary folder for bitmaps and helpers to write them.
#include "D3DTexture.h"
#include "FrameworkFixture.h"

#include <machine/Image.h>

#include <string>
#include <vector>

class TextureTest : public FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The machine, windowed on the device with back and z-buffer, in the test's folder.
    void StartOn(const GUID& kind, const ProfileKeys& keys = {});
    // Releases the textures, then the framework.
    void Stop() override;

    // A new texture of a bitmap file in the test's folder whose quadrants have these colours.
    std::string createQuadrantTexture(const std::string& stem, int width, int height,
                                      const uint32_t (&rgb)[4], int bits, DWORD flags = 0);

    // A folder of this test on the host, and the same as the programs see it.
    std::string hostFolder(const std::string& sub = "") const;
    static std::string windowsPath(const std::string& hostPath);

    // Writes a BMP of the pixels (colours: of the indices) into the test's folder.
    void writeBmp(const std::string& hostPath, standin::machine::Image& image, int bits);
    void writeBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes);

    // An image whose four quadrants have these colours (0x00RRGGBB), indexed when colours are
    // given for an 8-bit table.
    static standin::machine::Image quadrants(int width, int height, const uint32_t (&rgb)[4], int bits);

    // A BMP file of a 1- or 4-bit image, with a colour table of just the image's colours.
    static std::vector<uint8_t> lowDepthBmp(const standin::machine::Image& image);

    // A name no test used before: entries live as long as the process.
    std::string uniqueName(const std::string& stem, const std::string& extension = ".bmp");

    DDSURFACEDESC2 surfaceDescOf(const char* name);

    // The texture surfaces are released at the end of the test, before the device.
    bool invalidateAtEnd = true;

private:
    std::string folder_;
};
