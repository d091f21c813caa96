/*
 * Checks what becomes of a pixel once a triangle covers it: texture lookup, colour key, specular,
 * depth test, blending and conversion to the target's format. Most tests clear a small Canvas,
 * change its state, draw a square over it and read single pixels or raw words back; the decoding
 * and filtering tests ask a TextureSampler directly. State, colours and depths stay on a canvas
 * between draws, so the order of steps within a test matters, and table cases that draw build a
 * new canvas each time.
 */
#include "Canvas.h"
#include <d3d/raster/Texture.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace standin::d3d::raster;

namespace {

// Two triangles sharing the diagonal from (8, 0) to (0, 8), both clockwise on the screen, so
// culling treats them alike. Pixel centres lie at whole numbers and the top-left rule applies, so
// the edges at 0 are in and those at 8 are out: the square covers x and y from 0 to 7, exactly an
// 8 x 8 canvas.
const std::vector<TLVertex> square(uint32_t argb, float z, float u0 = 0, float u1 = 1) {
    std::vector<TLVertex> v = {at(0, 0, argb, z), at(8, 0, argb, z), at(0, 8, argb, z),
                               at(8, 0, argb, z), at(8, 8, argb, z), at(0, 8, argb, z)};
    for (TLVertex& p : v) {
        // u reaches u1 at x = 8, one past the last pixel. With the defaults, pixel x therefore
        // samples u = x / 8: pixel 1 gets 0.125 and pixel 6 gets 0.75.
        p.tu = p.sx == 0 ? u0 : u1;
        p.tv = p.sy == 0 ? 0 : 1;
    }
    return v;
}

// Draws with whatever c.state holds at the moment of the call, so clears and settings must come
// first, and they still apply to the next draw on the same canvas.
void draw(Canvas& c, const std::vector<TLVertex>& v) {
    drawPrimitive(c.state, PrimitiveType::TriangleList, std::span<const TLVertex>(v));
}

} // namespace

// A square at depth z over a depth buffer cleared to 0.5: which compare functions let it through
// and whether it leaves its depth behind.
TEST(Pixels, DepthTestComparesAndWritesByTheState) {
    // The three flags say whether a square at 0.25, 0.5 and 0.75 passes against the stored 0.5.
    struct Case {
        CompareFunc func;
        bool nearer, equal, farther;
    };
    const Case cases[] = {
        {CompareFunc::Never, false, false, false},      {CompareFunc::Less, true, false, false},
        {CompareFunc::Equal, false, true, false},       {CompareFunc::LessEqual, true, true, false},
        {CompareFunc::Greater, false, false, true},     {CompareFunc::NotEqual, true, false, true},
        {CompareFunc::GreaterEqual, false, true, true}, {CompareFunc::Always, true, true, true},
    };
    for (const Case& c : cases)
        for (float z : {0.25f, 0.5f, 0.75f}) {
            // A new canvas for each depth, because a square that passes replaces both the colour
            // and the depth that the next comparison relies on.
            Canvas canvas(8, 8);
            canvas.clear(0, 0.5f);
            canvas.state.render.zFunc = c.func;
            draw(canvas, square(0xFFFFFFFF, z));
            // The three depths are exact in binary, so comparing floats with == is reliable here.
            const bool want = z < 0.5f ? c.nearer : z == 0.5f ? c.equal : c.farther;
            EXPECT_EQ(canvas.rgb(3, 3), want ? 0xFFFFFFu : 0u) << int(c.func) << " at " << z;
            // A rejected square must leave the cleared word: 0.5 x 65535 = 32767.5, stored as
            // 0x8000. A passing one is compared with depthValue, which converts z for this
            // buffer's format.
            EXPECT_EQ(canvas.depthWord(3, 3), want ? depthValue(*canvas.state.depth, z) : 0x8000u)
                << int(c.func) << " at " << z;
        }

    Canvas canvas(8, 8);
    canvas.clear(0, 0.5f);
    // At 0.25 the square is nearer than the stored 0.5, so its colour shows, yet the depth word
    // must stay at 0x8000.
    canvas.state.render.zWrite = false;
    draw(canvas, square(0xFFFFFFFF, 0.25f));
    EXPECT_EQ(canvas.rgb(3, 3), 0xFFFFFFu);
    EXPECT_EQ(canvas.depthWord(3, 3), 0x8000u);
    canvas.state.render.zEnable = false; // neither tests nor writes
    // At 0.75 the square lies behind the stored 0.5, so red can only appear if the depth
    // comparison is skipped.
    draw(canvas, square(0xFFFF0000, 0.75f));
    EXPECT_EQ(canvas.rgb(3, 3), 0xFF0000u);
    EXPECT_EQ(canvas.depthWord(3, 3), 0x8000u);
}

// 32-bit depth words: the whole word, or 24 bits with the other 8 (stencil) kept; depths
// clamp to 0..1.
TEST(Pixels, DepthBufferFormatsKeepTheBitsOutsideTheirMask) {
    struct Case {
        uint32_t mask;
        float z;
        uint32_t want;
    };
    // The depth is scaled to the width of the mask and shifted to its position. For 24 bits, 0.25
    // x 0xFFFFFF rounds to 0x400000, which with the kept top byte gives 0xAB400000; under
    // 0xFFFFFF00 the depth 0.5 becomes 0x800000 in the upper bits, above the kept 0xAB.
    const Case cases[] = {{0xFFFFFFFF, 0.25f, 0x40000000},
                          {0x00FFFFFF, 0.25f, 0xAB400000},
                          {0xFFFFFF00, 0.5f, 0x800000AB},
                          {0x00FFFFFF, -3.0f, 0xAB000000},
                          {0x00FFFFFF, 7.0f, 0xABFFFFFF}};
    for (const Case& c : cases) {
        Canvas canvas(8, 8, standin::machine::PixelFormat::rgb565(), 32, c.mask);
        canvas.clear(0, 1);
        // Stencil bits 0xAB everywhere, under the full depth.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Bits outside the mask become 0xAB and bits inside it become ones, the farthest
                // depth. For mask 0x00FFFFFF the word is 0xABFFFFFF. This must follow the clear
                // and precede the draw, or the pattern would be overwritten or come too late.
                uint32_t word = (0xABABABABu & ~c.mask) | c.mask;
                std::memcpy(canvas.state.depth->row(y) + 4 * x, &word, 4);
            }
        draw(canvas, square(0xFFFFFFFF, c.z));
        EXPECT_EQ(canvas.depthWord(2, 5), c.want) << std::hex << c.mask << " " << c.z;
    }
}

// Each channel becomes source x source factor + destination x destination factor, clamped to 0xFF.
// In the first case red is 255 x 128/255 = 0x80 and blue is 255 x 127/255 = 0x7F. Red and blue
// share no channel, so multiplying one by the other gives black.
TEST(Pixels, AlphaBlendingMixesSourceAndDestination) {
    struct Case {
        Blend source, dest;
        uint32_t want;
    };
    // Red at alpha 0x80 over blue 0x0000FF.
    const Case cases[] = {{Blend::SourceAlpha, Blend::InvSourceAlpha, 0x80007F},
                          {Blend::One, Blend::One, 0xFF00FF},
                          {Blend::Zero, Blend::SourceColour, 0x000000},
                          {Blend::DestColour, Blend::Zero, 0x000000},
                          {Blend::InvDestColour, Blend::One, 0xFF00FF}};
    for (const Case& c : cases) {
        Canvas canvas(8, 8, standin::machine::PixelFormat::xrgb32(), 0);
        canvas.clear(0x0000FF);
        canvas.state.render.alphaBlend = true;
        canvas.state.render.sourceBlend = c.source;
        canvas.state.render.destBlend = c.dest;
        draw(canvas, square(0x80FF0000, 0.5f));
        EXPECT_EQ(canvas.rgb(4, 4), c.want) << int(c.source) << " " << int(c.dest);
    }
}

// Each texture format decodes to 0xAARRGGBB with full channels staying full; formats without
// alpha are opaque, 8-bit texels read the palette with its alpha.
TEST(Pixels, TextureFormatsDecodeToColourAndAlpha) {
    std::array<uint32_t, 256> palette{};
    palette[7] = 0x00123456; // a transparent entry of an alpha palette
    palette[8] = 0xFF654321;
    struct Case {
        const char* name;
        standin::machine::PixelFormat format;
        uint32_t raw, want;
    };
    // Narrow channels widen to the full 0..255 range: in 0x8410 red is 16 of 31, giving 0x84,
    // while green is 32 of 63, giving 0x82. Four-bit channels repeat their digit, so 0x8F3C
    // becomes 0x88FF33CC.
    const Case cases[] = {
        {"RGB565", standin::machine::PixelFormat::rgb565(), 0xF81F, 0xFFFF00FF},
        {"RGB565 mid", standin::machine::PixelFormat::rgb565(), 0x8410, 0xFF848284},
        {"ARGB1555 opaque", {16, 0x7C00, 0x03E0, 0x001F, 0x8000}, 0xFC00, 0xFFFF0000},
        {"ARGB1555 clear", {16, 0x7C00, 0x03E0, 0x001F, 0x8000}, 0x7C00, 0x00FF0000},
        {"ARGB4444", {16, 0x0F00, 0x00F0, 0x000F, 0xF000}, 0x8F3C, 0x88FF33CC},
        {"XRGB8888", standin::machine::PixelFormat::xrgb32(), 0x00123456, 0xFF123456},
        {"ARGB8888", {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0x40123456, 0x40123456},
        {"PAL8 clear", standin::machine::PixelFormat::indexed(8), 7, 0x00123456},
        {"PAL8", standin::machine::PixelFormat::indexed(8), 8, 0xFF654321},
    };
    for (const Case& c : cases) {
        uint32_t texel = 0;
        TextureView view{{reinterpret_cast<uint8_t*>(&texel), 1, 1, 4, c.format}, &palette, {}};
        // The view points at the local texel, so writing through it supplies the data that the
        // sampler below reads. The raw value goes in by the format's own layout, whatever its
        // width.
        standin::machine::writePixel(c.format, view.texels.bits, 0, c.raw);
        ASSERT_TRUE(view.usable()) << c.name;
        const TextureSampler sampler(view, TextureFilter::Point, TextureAddress::Wrap, false);
        EXPECT_EQ(sampler.sample(0.5f, 0.5f).argb, c.want) << c.name;
    }
    // The texel memory is valid here, so the null palette is the only reason for an indexed view
    // to be unusable.
    TextureView noPalette{
        {reinterpret_cast<uint8_t*>(palette.data()), 1, 1, 4, standin::machine::PixelFormat::indexed(8)},
        nullptr,
        {}};
    EXPECT_FALSE(noPalette.usable());
}

// Texel i covers u from i/size to (i+1)/size. Bilinear filtering blends the texels whose centres
// surround the sample; at the edge, wrapping blends with the far side, clamping does not.
TEST(Pixels, TextureSamplingPointAndBilinearWithWrapAndClamp) {
    uint32_t texels[4] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF0000FF}; // 4 x 1
    const TextureView view{
        {reinterpret_cast<uint8_t*>(texels), 4, 1, 16, {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
        nullptr,
        {}};
    struct Case {
        TextureFilter filter;
        TextureAddress address;
        float u;
        uint32_t want;
    };
    // Point filtering takes the floor of u x 4: 0.49 gives 1.96, texel 1, while -0.1 wraps to 0.9,
    // giving 3.6, texel 3. Bilinear filtering measures from texel centres: u = 0.25 gives 1.0 -
    // 0.5 = 0.5, halfway between texels 0 and 1, hence 0x80 in each colour channel.
    const Case cases[] = {
        {TextureFilter::Point, TextureAddress::Wrap, 0.49f, 0xFFFFFFFF},
        {TextureFilter::Point, TextureAddress::Wrap, 1.30f, 0xFFFFFFFF},
        {TextureFilter::Point, TextureAddress::Wrap, -0.1f, 0xFF0000FF},
        {TextureFilter::Point, TextureAddress::Clamp, -0.1f, 0xFF000000},
        {TextureFilter::Point, TextureAddress::Clamp, 7.0f, 0xFF0000FF},
        {TextureFilter::Bilinear, TextureAddress::Wrap, 0.375f, 0xFFFFFFFF}, // texel 1's centre
        {TextureFilter::Bilinear, TextureAddress::Wrap, 0.25f, 0xFF808080},  // between 0 and 1
        {TextureFilter::Bilinear, TextureAddress::Wrap, 0.0f, 0xFF000080},   // between 3 and 0
        {TextureFilter::Bilinear, TextureAddress::Clamp, 0.0f, 0xFF000000},
    };
    for (const Case& c : cases) {
        const TextureSampler sampler(view, c.filter, c.address, false);
        EXPECT_EQ(sampler.sample(c.u, 0.5f).argb, c.want)
            << int(c.filter) << " " << int(c.address) << " u " << c.u;
    }
}

// The default stage multiplies texel and diffuse colour; with colour keying on, texels in the key
// range leave the pixel and its depth as they were.
TEST(Pixels, TexturesModulateAndColourKeysLeavePixelsOut) {
    // Across the 8-pixel square each texel covers four columns: x = 0..3 shows the first and x =
    // 4..7 the second.
    uint16_t texels[2] = {0xFC10, 0x001F}; // orange-ish, blue (RGB565) side by side
    TextureView texture{
        {reinterpret_cast<uint8_t*>(texels), 2, 1, 4, standin::machine::PixelFormat::rgb565()},
        nullptr,
        ColourKey{0x001F, 0x001F}};
    Canvas canvas(8, 8, standin::machine::PixelFormat::xrgb32());
    canvas.state.texture = texture;
    canvas.clear(0x00FF00, 1);
    // The texture already carries its key, but colourKey is not yet switched on, so the blue
    // texels are still drawn.
    draw(canvas, square(0xFF808080, 0.5f));
    const uint32_t orange = standin::machine::rawToRgb(standin::machine::PixelFormat::rgb565(), 0xFC10);
    auto half = [](uint32_t rgb) {
        uint32_t out = 0;
        // Multiplies each 8-bit channel by 0x80 / 255; adding 127 before the division rounds to
        // the nearest value. For 0xFF this is (32640 + 127) / 255 = 128.
        for (int s = 0; s < 24; s += 8) out |= ((((rgb >> s) & 0xFF) * 0x80 + 127) / 255) << s;
        return out;
    };
    EXPECT_EQ(canvas.rgb(1, 1), half(orange));
    EXPECT_EQ(canvas.rgb(6, 1), half(0x0000FF));

    canvas.state.render.colourKey = true;
    // Clears again, because the first draw covered the blue half and wrote its depth. Only then do
    // green and 0xFFFF at (6, 6) show that the keyed pixel was skipped.
    canvas.clear(0x00FF00, 1);
    draw(canvas, square(0xFF808080, 0.5f));
    EXPECT_EQ(canvas.rgb(1, 1), half(orange));
    EXPECT_EQ(canvas.rgb(6, 6), 0x00FF00u);
    EXPECT_EQ(canvas.depthWord(6, 6), 0xFFFFu);
    EXPECT_NE(canvas.depthWord(1, 6), 0xFFFFu);
}

// Specular is added channel by channel after the diffuse colour: red 0x40 + 0xD0 = 0x110 stops at
// 0xFF instead of carrying over, green is 0x20 + 0x20 = 0x40 and blue is 0x10 + 0x10 = 0x20. With
// the switch off, the vertices' specular colour is ignored.
TEST(Pixels, SpecularIsAddedWhenEnabledAndSaturates) {
    Canvas canvas(8, 8, standin::machine::PixelFormat::xrgb32(), 0);
    std::vector<TLVertex> v = square(0xFF402010, 0.5f);
    for (TLVertex& p : v) p.specular = 0x00D02010;
    draw(canvas, v);
    EXPECT_EQ(canvas.rgb(4, 4), 0x402010u);
    canvas.state.render.specular = true;
    draw(canvas, v);
    EXPECT_EQ(canvas.rgb(4, 4), 0xFF4020u);
}

// 8-bit targets take the nearest palette colour, for drawing and for clearing alike.
TEST(Pixels, PalettisedTargetsTakeTheNearestColour) {
    std::array<uint32_t, 256> colours{};
    colours.fill(0x000000);
    colours[1] = 0xFF0000;
    colours[2] = 0x800000;
    colours[3] = 0x0000FF;
    colours[4] = 0x808080;
    const PaletteMatch palette(colours);
    Canvas canvas(8, 8, standin::machine::PixelFormat::indexed(8), 0);
    // The target keeps only a pointer, so the palette must outlive every clear and draw on this
    // canvas.
    canvas.state.target.palette = &palette;
    canvas.clear(0x1010E0);
    EXPECT_EQ(standin::machine::readPixel(canvas.pixels().format, canvas.pixels().row(0), 0), 3u);
    draw(canvas, square(0xFF700808, 0.5f));
    EXPECT_EQ(standin::machine::readPixel(canvas.pixels().format, canvas.pixels().row(4), 4), 2u);
    canvas.state.render.alphaBlend = true;
    canvas.state.render.sourceBlend = Blend::One;
    canvas.state.render.destBlend = Blend::One; // dark red + dark red: red
    // The blend works on colours, not on indices: the stored index 2 stands for 0x800000, and the
    // sum saturates to 0xFF0000, entry 1. Adding the indices would give 4, the grey entry.
    draw(canvas, square(0xFF800000, 0.5f));
    EXPECT_EQ(canvas.rgb(4, 4), 0xFF0000u);
}

TEST(Pixels, ClearsStayInsideTheirRectangleAndTheBuffer) {
    Canvas canvas(8, 6, standin::machine::PixelFormat::rgb555(), 16);
    canvas.clear(0x000000, 0);
    // Rectangles are left, top, right, bottom, with right and bottom left out. Clipped to 8 x 6,
    // this one covers columns 5..7 of rows 0..1, the six pixels counted below; the depth rectangle
    // covers columns 0..2 of rows 4..5.
    clearTarget(canvas.state.target, {5, -3, 20, 2}, 0xFFFFFF);
    clearDepth(*canvas.state.depth, {-1, 4, 3, 100}, 1);
    EXPECT_EQ(canvas.countOtherThan(0), 6);
    EXPECT_EQ(canvas.rgb(5, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(7, 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.rgb(4, 1), 0u);
    EXPECT_EQ(canvas.depthWord(2, 5), 0xFFFFu);
    EXPECT_EQ(canvas.depthWord(3, 5), 0u);
    EXPECT_EQ(canvas.depthWord(2, 3), 0u);
}

// Every direct-colour target stores what the machine's own conversion makes of the colour.
TEST(Pixels, TargetFormatsStoreColoursAsTheMachineConvertsThem) {
    const standin::machine::PixelFormat formats[] = {standin::machine::PixelFormat::rgb555(),
                                            standin::machine::PixelFormat::rgb565(),
                                            standin::machine::PixelFormat::bgr24(),
                                            standin::machine::PixelFormat::xrgb32(),
                                            {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
    for (const standin::machine::PixelFormat& f : formats) {
        Canvas canvas(8, 8, f, 0);
        canvas.clear(0);
        draw(canvas, square(0x80C47B35, 0.5f));
        const uint32_t raw = standin::machine::readPixel(f, canvas.pixels().row(4), 4);
        // Colour and alpha bits are compared separately. A format with an alpha mask must store
        // the source alpha 0x80 in it; for a mask of 0 the first check covers the whole raw value.
        EXPECT_EQ(raw & ~f.alphaMask, standin::machine::rgbToRaw(f, 0xC47B35)) << f.bitsPerPixel;
        EXPECT_EQ(raw & f.alphaMask, f.alphaMask ? 0x80000000u : 0u) << f.bitsPerPixel;
    }
}
