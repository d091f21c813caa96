/*
 * Checks the Desc_Init functions by filling a record with junk, initialising it and comparing it
 * byte for byte with one built by hand. A field the function forgot to clear would keep its junk
 * and fail the comparison.
 */
#include "Descriptions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A record full of leftovers, as a description on the stack would be.
template <typename Record> Record dirty() {
    Record r;
    std::memset(&r, 0xAB, sizeof r);
    return r;
}

template <typename Record> void expectSameBytes(const Record& actual, const Record& expected) {
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
}

} // namespace

TEST(Descriptions, SurfaceIsZeroedThenGivenItsSizesFlagsAndCaps) {
    DDSURFACEDESC2 desc = dirty<DDSURFACEDESC2>();
    Desc_InitSurface(desc, DDSD_CAPS | DDSD_WIDTH, DDSCAPS_TEXTURE);

    DDSURFACEDESC2 expected;
    std::memset(&expected, 0, sizeof expected);
    expected.dwSize = 124;
    // DDSD_CAPS is 0x1 and DDSD_WIDTH is 0x4; the literals check the values themselves, not just
    // the names.
    expected.dwFlags = 0x5;
    expected.ddsCaps.dwCaps = 0x1000;
    expected.ddpfPixelFormat.dwSize = 32;
    expectSameBytes(desc, expected);
}

TEST(Descriptions, ViewportCoversTheTargetWithYUpwards) {
    D3DVIEWPORT2 viewport = dirty<D3DVIEWPORT2>();
    Desc_InitViewport(viewport, 640, 480);
    // The clip volume starts at x = -1 and y = 1 and is 2 wide and 2 high, so both axes run from
    // -1 to 1.
    const D3DVIEWPORT2 expected = {44, 0, 0, 640, 480, -1.0f, 1.0f, 2.0f, 2.0f, 0.0f, 1.0f};
    expectSameBytes(viewport, expected);
}

TEST(Descriptions, MaterialIsDiffuseAndAmbientWithoutAlpha) {
    D3DMATERIAL material = dirty<D3DMATERIAL>();
    Desc_InitMaterial(material, 1.0f, 0.5f, 0.25f);
    D3DMATERIAL expected;
    std::memset(&expected, 0, sizeof expected);
    expected.dwSize = 80;
    expected.diffuse = {1.0f, 0.5f, 0.25f, 0.0f};
    expected.ambient = {1.0f, 0.5f, 0.25f, 0.0f};
    expected.dwRampSize = 16;
    expectSameBytes(material, expected);
}
