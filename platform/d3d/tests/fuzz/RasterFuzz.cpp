// Draws arbitrary vertices (any bit patterns: NaN, infinities, huge values) and indices through
// arbitrary states, transforms and viewports into small buffers of every format: nothing may
// read or write outside them or misbehave.
#include <d3d/raster/Draw.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <vector>

using namespace standin::d3d::raster;

namespace {

// Casts a number from 0 to last, so the enumerators have to run from 0 without gaps for each
// result to name one. An enumerator placed after last is not reached until the call names it
// instead.
template <class E> E pick(FuzzedDataProvider& in, E last) {
    return E(in.ConsumeIntegralInRange<int>(0, int(last)));
}

float anyFloat(FuzzedDataProvider& in) {
    // Mostly ordinary coordinates, sometimes any bit pattern.
    if (in.ConsumeBool()) return float(in.ConsumeIntegralInRange<int>(-300, 300)) / 4;
    // All 32-bit patterns can come up here; those with every exponent bit set are the infinities
    // and NaNs.
    const uint32_t bits = in.ConsumeIntegral<uint32_t>();
    float f;
    // Copies the bits unchanged; a cast of the value would convert the number, and a cast of the
    // pointer would break the aliasing rules.
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

// Called by libFuzzer once per input. The bytes are consumed in a fixed order, so adding or moving
// a Consume call changes the case that a saved input replays. Once the bytes run out, ranges give
// their lower end and booleans false, so a short input still makes a complete draw.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange(1, 19), height = in.ConsumeIntegralInRange(1, 13);
    // Target and texture both choose from this list, independently, so any pairing can occur. The
    // upper bound 4 in both choices has to follow the length of the list.
    const standin::machine::PixelFormat formats[] = {standin::machine::PixelFormat::indexed(8),
                                            standin::machine::PixelFormat::rgb555(),
                                            standin::machine::PixelFormat::rgb565(),
                                            standin::machine::PixelFormat::bgr24(),
                                            {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
    const standin::machine::PixelFormat format = formats[in.ConsumeIntegralInRange(0, 4)];
    // Exact sizes, so that any access past the end is caught.
    std::vector<uint8_t> pixels(size_t(format.rowBytes(width)) * height);
    // A ramp whose channels rise at different rates: entry 1 is 0x010305, entry 2 is 0x02060A.
    std::array<uint32_t, 256> colours{};
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = uint32_t(i) * 0x010305;
    static const PaletteMatch palette(colours);

    DrawState s;
    // The pitch is the bare row size. A step past the last row therefore leaves the allocation,
    // while a step past an earlier row lands in the next one.
    s.target = {{pixels.data(), width, height, int(format.rowBytes(width)), format}, &palette};
    // 0 attaches no depth buffer, 1 a 16-bit one using all its bits, 2 a 32-bit one whose low 24
    // bits hold the depth. At 19 by 13 pixels, kind 2 takes 988 bytes.
    const int depthKind = in.ConsumeIntegralInRange(0, 2);
    std::vector<uint8_t> depths(size_t(width) * height * (depthKind == 2 ? 4 : 2));
    if (depthKind != 0)
        s.depth = DepthBuffer{depths.data(),
                              width,
                              height,
                              width * (depthKind == 2 ? 4 : 2),
                              depthKind == 2 ? 32 : 16,
                              depthKind == 2 ? 0x00FFFFFFu : 0xFFFFu};
    // The origin may be negative and the size may be 0 or exceed the target, so the viewport can
    // be empty or hang over any edge. Braces evaluate left to right, which keeps the order of
    // consumption fixed.
    s.viewport = {in.ConsumeIntegralInRange(-8, 8), in.ConsumeIntegralInRange(-8, 8),
                  in.ConsumeIntegralInRange(0, 40), in.ConsumeIntegralInRange(0, 40)};
    // The clip width may come out zero, negative or NaN.
    if (in.ConsumeBool()) {
        s.viewport.clipX = anyFloat(in);
        s.viewport.clipWidth = anyFloat(in);
        s.viewport.minZ = anyFloat(in);
    }

    RenderState& r = s.render;
    r.fill = pick(in, FillMode::Solid);
    r.cull = pick(in, CullMode::CounterClockwise);
    r.shade = pick(in, ShadeMode::Gouraud);
    // The depth states are drawn whether or not a depth buffer is attached, so that combination
    // runs too.
    r.zFunc = pick(in, CompareFunc::Always);
    r.zWrite = in.ConsumeBool();
    r.alphaBlend = in.ConsumeBool();
    r.sourceBlend = pick(in, Blend::InvDestColour);
    r.destBlend = pick(in, Blend::InvDestColour);
    r.specular = in.ConsumeBool();
    r.colourKey = in.ConsumeBool();
    r.stage.colourOp = pick(in, TextureOp::Add);
    r.stage.alphaOp = pick(in, TextureOp::Add);
    r.stage.filter = pick(in, TextureFilter::Bilinear);
    r.stage.address = pick(in, TextureAddress::Clamp);

    // Sizes such as 3 and 5 are not powers of two, and a 1 by 1 texture makes every neighbour of a
    // texel fall outside it.
    const int textureWidth = in.ConsumeIntegralInRange(1, 5),
              textureHeight = in.ConsumeIntegralInRange(1, 4);
    const standin::machine::PixelFormat textureFormat = formats[in.ConsumeIntegralInRange(0, 4)];
    std::vector<uint8_t> texels(size_t(textureFormat.rowBytes(textureWidth)) * textureHeight);
    for (uint8_t& t : texels) t = in.ConsumeIntegral<uint8_t>();
    // The first two entries are set and the other 254 are zero, alpha included.
    static const std::array<uint32_t, 256> texturePalette{0x80FF0000, 0xFF00FF00};
    if (in.ConsumeBool())
        s.texture = TextureView{{texels.data(), textureWidth, textureHeight,
                                 int(textureFormat.rowBytes(textureWidth)), textureFormat},
                                &texturePalette,
                                ColourKey{0, in.ConsumeIntegral<uint8_t>()}};

    // Each matrix is replaced or kept on its own, so wild values in one stage can meet ordinary
    // ones in the next.
    for (Matrix* m : {&s.transforms.world, &s.transforms.view, &s.transforms.projection})
        if (in.ConsumeBool())
            for (auto& row : m->m)
                for (float& e : row) e = anyFloat(in);
    s.lighting.material.diffuse = {anyFloat(in), 0.5f, 0.5f, 1};
    s.lighting.ambient = in.ConsumeIntegral<uint32_t>();
    if (in.ConsumeBool()) {
        Light l;
        l.type = pick(in, LightType::Directional);
        l.position = {anyFloat(in), anyFloat(in), anyFloat(in)};
        // Nothing normalises the direction, which may be zero, infinite or NaN.
        l.direction = {anyFloat(in), anyFloat(in), anyFloat(in)};
        l.range = anyFloat(in);
        l.attenuation0 = anyFloat(in);
        s.lighting.material.power = anyFloat(in);
        s.lighting.lights.push_back(l);
    }

    const PrimitiveType type = pick(in, PrimitiveType::TriangleFan);
    const bool transformed = in.ConsumeBool();
    // Indices go up to 12 but there are at most 10 vertices, so an index may point past the end:
    // with 4 vertices, anything from 4 up does.
    std::vector<uint16_t> indices;
    if (in.ConsumeBool())
        for (int i = in.ConsumeIntegralInRange(0, 12); i > 0; --i)
            indices.push_back(in.ConsumeIntegralInRange<uint16_t>(0, 12));
    // The count need not complete a primitive, and 0 passes an empty span.
    const int count = in.ConsumeIntegralInRange(0, 10);
    if (transformed) {
        std::vector<TLVertex> v(count);
        for (TLVertex& p : v) {
            // The comma operator evaluates left to right, so the fields take their bytes in a
            // fixed order.
            p.sx = anyFloat(in), p.sy = anyFloat(in), p.sz = anyFloat(in), p.rhw = anyFloat(in);
            p.diffuse = in.ConsumeIntegral<uint32_t>(), p.specular = in.ConsumeIntegral<uint32_t>();
            p.tu = anyFloat(in), p.tv = anyFloat(in);
        }
        // The element type of the span selects the vertex kind: these carry screen positions,
        // those of the other branch carry positions and normals.
        drawPrimitive(s, type, std::span<const TLVertex>(v), indices);
    } else {
        std::vector<Vertex> v(count);
        for (Vertex& p : v) {
            p.x = anyFloat(in), p.y = anyFloat(in), p.z = anyFloat(in);
            p.nx = anyFloat(in), p.ny = anyFloat(in), p.nz = anyFloat(in);
            p.tu = anyFloat(in), p.tv = anyFloat(in);
        }
        drawPrimitive(s, type, std::span<const Vertex>(v), indices);
    }
    // Nothing is compared here: a failure shows as a crash or a sanitizer report, not as a return
    // value.
    return 0;
}
