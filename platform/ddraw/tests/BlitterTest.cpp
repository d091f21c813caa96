/*
 * Runs each fast blitter and the reference blitter on equal copies of a scribbled surface and
 * compares the whole memory, padding included, and for blits the reported byte count. The
 * parametrized tests repeat this for every blitter, four pixel formats and two row layouts, over
 * tables of rectangles, effects and clips. Agreement alone would not reveal a mistake both sides
 * share, so the plain tests at the end check sampling, overlap, keys, fills and byte counts
 * against values written out by hand.
 */
#include <ddraw/blit/Blitter.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using standin::ddraw::blit::Blitter;
using standin::ddraw::blit::Effects;
using standin::machine::PixelBuffer;
using standin::machine::PixelFormat;

namespace {

// Pixel memory with a choice of layout: tight rows (pitch = row bytes, one contiguous block) or
// padded rows starting one byte off alignment, with padding that no blit may touch.
struct Surface {
    std::vector<uint8_t> memory;
    PixelBuffer buffer;

    Surface(PixelFormat format, int width, int height, bool padded) {
        const int rowBytes = int(format.rowBytes(width));
        // In the padded layout a row of 70 bytes gets a pitch of 73, and 23 such rows take 1 +
        // 1679 + 1 = 1681 bytes. The extra byte at each end catches writes just before the first
        // row or just after the last.
        const int pitch = padded ? rowBytes + 3 : rowBytes;
        const int start = padded ? 1 : 0;
        memory.resize(start + size_t(pitch) * height + start);
        buffer = {memory.data() + start, width, height, pitch, format};
    }
    // The copy needs its own pixel pointer at the same offset; otherwise blits into expected and
    // actual would both land in the surface they were copied from.
    Surface(const Surface& other) : memory(other.memory), buffer(other.buffer) {
        buffer.bits = memory.data() + (other.buffer.bits - other.memory.data());
    }
};

uint32_t pixelMask(const PixelFormat& f) {
    // Shifting a 32-bit value by 32 is undefined, so the full width is a case of its own. At 16
    // bits the result is 0xFFFF.
    return f.bitsPerPixel == 32 ? 0xFFFFFFFFu : (1u << f.bitsPerPixel) - 1;
}

// A key whose bytes all differ, so that a near miss in any one byte shows.
uint32_t keyOf(const PixelFormat& f) {
    // Gives 0xE1 at 8 bits, 0xC3E1 at 16 and 0xA5C3E1 at 24.
    return 0x5AA5C3E1u & pixelMask(f);
}

// Random bytes, then pixels of which a third are the key and a sixth miss it in one byte.
void scribble(Surface& s, uint32_t seed) {
    std::mt19937 random(seed);
    // Padding and edge bytes get random values too, so that a write there is likely to change
    // something.
    for (uint8_t& b : s.memory) b = uint8_t(random());
    const PixelFormat& f = s.buffer.format;
    const uint32_t key = keyOf(f);
    for (int y = 0; y < s.buffer.height; ++y) {
        for (int x = 0; x < s.buffer.width; ++x) {
            const uint32_t pick = random() % 6;
            uint32_t v = uint32_t(random()) & pixelMask(f);
            if (pick < 2) v = key;
            // Flips the top bit of one randomly chosen byte. At 16 bits the key 0xC3E1 turns into
            // 0xC361 or 0x43E1, which a compare that skips a byte would take for the key.
            if (pick == 2) v = key ^ (0x80u << (8 * (random() % f.bytesPerPixel())));
            standin::machine::writePixel(f, s.buffer.row(y), x, v);
        }
    }
}

enum : unsigned { kPlain = 0, kKeyed = 1, kMirrorLeftRight = 2, kMirrorUpDown = 4 };

// At 8 bits the key becomes 0xFFFFFFE1, which matches pixel 0xE1 only if the blitter masks it
// first. The key is filled in even when keying is off, so a blitter that ignores keySource leaves
// holes and fails.
Effects effectsOf(unsigned flags, const PixelFormat& f) {
    Effects e;
    e.keySource = flags & kKeyed;
    // Bits above the pixel's width must not take part in the compare.
    e.key = keyOf(f) | ~pixelMask(f);
    e.mirrorLeftRight = flags & kMirrorLeftRight;
    e.mirrorUpDown = flags & kMirrorUpDown;
    return e;
}

// One row of the table for blits between two surfaces. The clip is in destination coordinates; the
// effects are the flags above, or-ed together.
struct Geometry {
    const char* what;
    RECT dest;
    RECT source;
    unsigned effects;
    RECT clip;
};
// Reaches past every surface used here on all sides, so it cuts nothing off.
constexpr RECT kNoClip{-1000, -1000, 1000, 1000};

// Source surfaces are 70 x 23, destinations 83 x 29.
const Geometry kGeometries[] = {
    {"1x1", {5, 6, 6, 7}, {3, 2, 4, 3}, kPlain, kNoClip},
    {"1x1 keyed", {5, 6, 6, 7}, {3, 2, 4, 3}, kKeyed, kNoClip},
    {"odd width", {1, 2, 18, 9}, {4, 3, 21, 10}, kPlain, kNoClip},
    {"long rows", {3, 1, 70, 20}, {2, 2, 69, 21}, kPlain, kNoClip},
    {"whole source", {0, 0, 70, 23}, {0, 0, 70, 23}, kPlain, kNoClip},
    {"whole source keyed", {13, 6, 83, 29}, {0, 0, 70, 23}, kKeyed, kNoClip},
    {"keyed odd width", {1, 2, 18, 9}, {4, 3, 21, 10}, kKeyed, kNoClip},
    {"keyed long rows", {3, 1, 70, 20}, {2, 2, 69, 21}, kKeyed, kNoClip},
    {"mirror left-right", {3, 1, 70, 20}, {2, 2, 69, 21}, kMirrorLeftRight, kNoClip},
    {"mirror up-down", {1, 2, 18, 9}, {4, 3, 21, 10}, kMirrorUpDown, kNoClip},
    {"mirror both keyed",
     {3, 1, 70, 20},
     {2, 2, 69, 21},
     kKeyed | kMirrorLeftRight | kMirrorUpDown,
     kNoClip},
    {"stretch up", {3, 4, 20, 15}, {2, 1, 5, 6}, kPlain, kNoClip},
    {"stretch down", {1, 1, 8, 6}, {0, 0, 33, 17}, kPlain, kNoClip},
    {"stretch wide and short", {0, 0, 83, 5}, {1, 2, 10, 21}, kPlain, kNoClip},
    {"stretch keyed", {0, 3, 77, 29}, {5, 1, 66, 20}, kKeyed, kNoClip},
    {"stretch mirrored keyed",
     {2, 0, 9, 29},
     {0, 3, 70, 8},
     kKeyed | kMirrorLeftRight | kMirrorUpDown,
     kNoClip},
    {"stretch to twice the size", {1, 0, 71, 22}, {2, 1, 37, 12}, kPlain, kNoClip},
    {"clipped stretch to twice the size, from the second of a pair",
     {3, 4, 73, 26},
     {0, 0, 35, 11},
     kPlain,
     {6, 5, 70, 25}},
    {"stretch to 1x1", {4, 4, 5, 5}, {0, 0, 70, 23}, kPlain, kNoClip},
    {"1x1 stretched over the surface", {0, 0, 83, 29}, {6, 7, 7, 8}, kPlain, kNoClip},
    {"clipped", {1, 2, 18, 9}, {4, 3, 21, 10}, kKeyed, {5, 0, 11, 8}},
    {"clipped stretch", {3, 4, 40, 25}, {2, 1, 15, 9}, kPlain, {10, 7, 31, 12}},
    {"clipped mirrored stretch",
     {3, 4, 40, 25},
     {2, 1, 15, 9},
     kKeyed | kMirrorLeftRight | kMirrorUpDown,
     {10, 7, 31, 12}},
    {"clip outside", {3, 4, 40, 25}, {2, 1, 15, 9}, kPlain, {50, 0, 60, 10}},
};

struct Setup {
    const Blitter* blitter;
    PixelFormat format;
    bool padded;
};

// GoogleTest finds this through the namespace of Setup and prints it for a failing parameter
// instead of the raw bytes of the struct.
void PrintTo(const Setup& s, std::ostream* os) {
    *os << s.blitter->name() << " at " << s.format.bitsPerPixel << " bpp, "
        << (s.padded ? "padded" : "tight") << " rows";
}

// Gives eight setups for each blitter: four formats, each with tight and with padded rows. A
// blitter added to fastBlitters() is covered with no change here.
std::vector<Setup> everySetup() {
    std::vector<Setup> setups;
    for (const Blitter* b : standin::ddraw::blit::fastBlitters())
        for (const PixelFormat& f : {PixelFormat::indexed(8), PixelFormat::rgb565(),
                                     PixelFormat::bgr24(), PixelFormat::xrgb32()})
            for (bool padded : {false, true}) setups.push_back({b, f, padded});
    return setups;
}

// GoogleTest wants unique test names made of letters, digits and underscores, so a blitter's
// name() has to keep to those as well.
std::string nameOf(const testing::TestParamInfo<Setup>& info) {
    return std::string(info.param.blitter->name()) + "_" +
           std::to_string(info.param.format.bitsPerPixel) + "bpp_" +
           (info.param.padded ? "padded" : "tight");
}

class FastBlitterMatchesReference : public testing::TestWithParam<Setup> {
protected:
    const Blitter& fast() const { return *GetParam().blitter; }
    // The same size and seed give the same bytes within one setup, so a failure repeats. Should
    // the return copy the object, the copy constructor keeps the pixel pointer right.
    Surface surface(int width, int height, uint32_t seed) const {
        Surface s(GetParam().format, width, height, GetParam().padded);
        scribble(s, seed);
        return s;
    }
};

TEST_P(FastBlitterMatchesReference, BetweenTwoSurfaces) {
    const Surface source = surface(70, 23, 1);
    const Surface before = surface(83, 29, 2);
    for (const Geometry& g : kGeometries) {
        SCOPED_TRACE(g.what);
        const Effects effects = effectsOf(g.effects, GetParam().format);
        // Fresh copies for every geometry keep the cases independent: a failure in one doesn't
        // spread to the next.
        Surface expected = before, actual = before;
        const int64_t expectedBytes = standin::ddraw::blit::referenceBlitter().blit(
            expected.buffer, g.dest, source.buffer, g.source, effects, g.clip);
        const int64_t actualBytes =
            fast().blit(actual.buffer, g.dest, source.buffer, g.source, effects, g.clip);
        EXPECT_EQ(actual.memory, expected.memory);
        EXPECT_EQ(actualBytes, expectedBytes);
    }
}

// Source and destination are the same buffer, so a blitter has to choose its copy direction or
// save the source first. Each side reads from its own copy; reading from the untouched surface
// would make the overlap vanish.
TEST_P(FastBlitterMatchesReference, WithinOneSurface) {
    struct Overlap {
        const char* what;
        RECT dest;
        RECT source;
        unsigned effects;
    };
    // Source and destination overlap in every direction, and side by side on the same rows.
    const Overlap overlaps[] = {
        {"right", {4, 3, 40, 20}, {1, 3, 37, 20}, kPlain},
        {"left", {1, 3, 37, 20}, {4, 3, 40, 20}, kPlain},
        {"down", {2, 5, 30, 22}, {2, 2, 30, 19}, kPlain},
        {"up", {2, 2, 30, 19}, {2, 5, 30, 22}, kPlain},
        {"down right", {3, 4, 50, 23}, {1, 1, 48, 20}, kPlain},
        {"up left", {1, 1, 48, 20}, {3, 4, 50, 23}, kPlain},
        {"side by side", {35, 0, 70, 23}, {0, 0, 35, 23}, kPlain},
        {"whole rows down", {0, 3, 70, 23}, {0, 0, 70, 20}, kPlain},
        {"whole rows up", {0, 0, 70, 20}, {0, 3, 70, 23}, kPlain},
        {"keyed right", {4, 3, 40, 20}, {1, 3, 37, 20}, kKeyed},
        {"keyed up left", {1, 1, 48, 20}, {3, 4, 50, 23}, kKeyed},
        {"mirrored left-right in place", {5, 2, 60, 20}, {5, 2, 60, 20}, kMirrorLeftRight},
        {"mirrored up-down in place", {5, 2, 60, 20}, {5, 2, 60, 20}, kMirrorUpDown},
        {"mirrored down", {2, 5, 30, 22}, {2, 2, 30, 19}, kMirrorLeftRight | kMirrorUpDown},
        {"stretched up over itself", {0, 0, 70, 23}, {10, 5, 45, 17}, kPlain},
        {"stretched down over itself", {20, 8, 45, 17}, {0, 0, 70, 23}, kKeyed},
    };
    const Surface before = surface(70, 23, 3);
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE(o.what);
        const Effects effects = effectsOf(o.effects, GetParam().format);
        Surface expected = before, actual = before;
        const int64_t expectedBytes = standin::ddraw::blit::referenceBlitter().blit(
            expected.buffer, o.dest, expected.buffer, o.source, effects);
        const int64_t actualBytes =
            fast().blit(actual.buffer, o.dest, actual.buffer, o.source, effects);
        EXPECT_EQ(actual.memory, expected.memory);
        EXPECT_EQ(actualBytes, expectedBytes);
    }
}

TEST_P(FastBlitterMatchesReference, Fill) {
    // 0xF1E2D3C4 has four different bytes. 0xA55A5A5A is cut to 0x5A5A5A at 24 bits, one byte
    // repeated, but at 32 bits it isn't, so a blitter that decides on a byte fill must look at the
    // pixel's own bits. The last rectangle has no width and must leave the memory as it was.
    const Surface before = surface(70, 23, 4);
    // Bits above the pixel's width are cut off; a value of one byte repeated is a case of its own.
    for (const uint32_t raw : {0xF1E2D3C4u, 0xA55A5A5Au})
        for (const RECT& r :
             {RECT{0, 0, 70, 23}, RECT{3, 2, 4, 3}, RECT{1, 3, 68, 22}, RECT{5, 5, 5, 9}}) {
            SCOPED_TRACE(testing::Message() << std::hex << raw << std::dec << " in " << r.left
                                            << "," << r.top << "," << r.right << "," << r.bottom);
            Surface expected = before, actual = before;
            standin::ddraw::blit::referenceBlitter().fill(expected.buffer, r, raw);
            fast().fill(actual.buffer, r, raw);
            EXPECT_EQ(actual.memory, expected.memory);
        }
}

// Any partition of the destination into clip rectangles gives the unclipped picture.
TEST_P(FastBlitterMatchesReference, ClippedPiecesJoinWithoutSeams) {
    const Surface source = surface(70, 23, 5);
    const Surface before = surface(83, 29, 6);
    // 37 columns stretch to 79 and 19 rows to 27, so neither ratio is whole. A blitter that began
    // sampling at the clip's edge instead of the destination's would pick other source pixels
    // there and show a seam.
    const RECT dest{2, 1, 81, 28}, from{3, 2, 40, 21};
    const Effects effects = effectsOf(kKeyed | kMirrorLeftRight | kMirrorUpDown, GetParam().format);
    Surface whole = before, pieces = before;
    // The whole picture comes from the same fast blitter, not the reference: this test is about
    // the blitter agreeing with itself under clipping.
    fast().blit(whole.buffer, dest, source.buffer, from, effects);
    // The four rectangles meet at different columns above and below row 11 and cover the 83 x 29
    // surface without overlap.
    for (const RECT& clip :
         {RECT{0, 0, 17, 11}, RECT{17, 0, 83, 11}, RECT{0, 11, 50, 29}, RECT{50, 11, 83, 29}})
        fast().blit(pieces.buffer, dest, source.buffer, from, effects, clip);
    EXPECT_EQ(pieces.memory, whole.memory);
}

INSTANTIATE_TEST_SUITE_P(Every, FastBlitterMatchesReference, testing::ValuesIn(everySetup()),
                         nameOf);

// The reference itself, on pictures small enough to write out.
std::vector<uint32_t> rowOf(const PixelBuffer& b, int y) {
    std::vector<uint32_t> row;
    for (int x = 0; x < b.width; ++x)
        row.push_back(standin::machine::readPixel(b.format, b.row(y), x));
    return row;
}

// A destination pixel i takes the source pixel under its centre, (2i + 1) * source / (2 * dest)
// rounded down.
TEST(Blit, StretchSamplesUnderPixelCentres) {
    struct Case {
        int destSize, sourceSize;
        std::vector<int> samples;
    };
    // From 2 to 5, pixel 1 gives 3 * 2 / 10 = 0 and pixel 2 gives 5 * 2 / 10 = 1: a centre right
    // on the border between two source pixels takes the later one. From 5 to 2 the results are 5 /
    // 4 = 1 and 15 / 4 = 3.
    const Case cases[] = {{5, 2, {0, 0, 1, 1, 1}}, {2, 5, {1, 3}}, {3, 3, {0, 1, 2}},
                          {4, 2, {0, 0, 1, 1}},    {1, 4, {2}},    {6, 4, {0, 1, 1, 2, 3, 3}}};
    for (const Case& c : cases) {
        std::vector<int> samples;
        for (int i = 0; i < c.destSize; ++i)
            samples.push_back(standin::ddraw::blit::sampleOf(i, c.destSize, c.sourceSize));
        EXPECT_EQ(samples, c.samples) << c.sourceSize << " to " << c.destSize;
    }

    // A mirrored stretch is the stretch of the mirrored source.
    uint8_t sourceBits[2] = {0xA, 0xB}, destBits[5] = {};
    const PixelBuffer source{sourceBits, 2, 1, 2, PixelFormat::indexed(8)};
    const PixelBuffer dest{destBits, 5, 1, 5, PixelFormat::indexed(8)};
    for (const Blitter* b :
         {&standin::ddraw::blit::referenceBlitter(), &standin::ddraw::blit::fastBlitter()}) {
        b->blit(dest, {0, 0, 5, 1}, source, {0, 0, 2, 1});
        EXPECT_EQ(rowOf(dest, 0), (std::vector<uint32_t>{0xA, 0xA, 0xB, 0xB, 0xB})) << b->name();
        // The result is not the plain stretch read backwards, which would be B B B A A. The middle
        // pixel still samples index 1, and in the mirrored source that is A. Mirroring the
        // destination index instead would fail here.
        Effects mirror;
        mirror.mirrorLeftRight = true;
        b->blit(dest, {0, 0, 5, 1}, source, {0, 0, 2, 1}, mirror);
        EXPECT_EQ(rowOf(dest, 0), (std::vector<uint32_t>{0xB, 0xB, 0xA, 0xA, 0xA})) << b->name();
    }
}

// Each blit works on what the one before left, so their order is part of the expected values. The
// array is set up anew for each blitter.
TEST(Blit, OverlappingCopyMovesLikeMemmove) {
    using Row = std::vector<uint32_t>;
    for (const Blitter* b :
         {&standin::ddraw::blit::referenceBlitter(), &standin::ddraw::blit::fastBlitter()}) {
        uint8_t bits[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        const PixelBuffer buffer{&bits[0][0], 3, 3, 3, PixelFormat::indexed(8)};
        // One down and right: a forward copy would repeat pixel 1 at the bottom right.
        b->blit(buffer, {1, 1, 3, 3}, buffer, {0, 0, 2, 2});
        EXPECT_EQ(rowOf(buffer, 1), (Row{4, 1, 2})) << b->name();
        EXPECT_EQ(rowOf(buffer, 2), (Row{7, 4, 5})) << b->name();
        // Within one row, each way.
        b->blit(buffer, {0, 0, 2, 1}, buffer, {1, 0, 3, 1});
        EXPECT_EQ(rowOf(buffer, 0), (Row{2, 3, 3})) << b->name();
        // Row 2 is 7 4 5 by now. Copying its first two pixels one to the right from the left end
        // would read the 7 just written and give 7 7 7.
        b->blit(buffer, {1, 2, 3, 3}, buffer, {0, 2, 2, 3});
        EXPECT_EQ(rowOf(buffer, 2), (Row{7, 7, 4})) << b->name();
    }
}

TEST(Blit, KeyAndFillUseOnlyThePixelsOwnBits) {
    for (const Blitter* b :
         {&standin::ddraw::blit::referenceBlitter(), &standin::ddraw::blit::fastBlitter()}) {
        // Pixels are stored low byte first, so these are 0x123456 and 0x123457, which differ only
        // in the lowest bit.
        uint8_t source[6] = {0x56, 0x34, 0x12, 0x57, 0x34, 0x12}, dest[9] = {};
        const PixelFormat f = PixelFormat::bgr24();
        const PixelBuffer s{source, 2, 1, 6, f}, d{dest, 3, 1, 9, f};
        Effects keyed;
        keyed.keySource = true;
        // Cut to 24 bits this is the first pixel, which is skipped and leaves the 0 in place; the
        // second is copied. Comparing all 32 bits would match neither.
        keyed.key = 0xFF123456;
        b->blit(d, {0, 0, 2, 1}, s, {0, 0, 2, 1}, keyed);
        EXPECT_EQ(rowOf(d, 0), (std::vector<uint32_t>{0, 0x123457, 0})) << b->name();
        // Pixel 0 lies outside the rectangle and stays 0, while the keyed blit's 0x123457 is
        // overwritten. The top byte 0xAB must not spill into a neighbouring pixel.
        b->fill(d, {1, 0, 3, 1}, 0xAB0000FF);
        EXPECT_EQ(rowOf(d, 0), (std::vector<uint32_t>{0, 0x0000FF, 0x0000FF})) << b->name();
    }
}

// The count is of distinct source pixels sampled inside the clip, times the bytes per pixel. In
// the clipped stretch from 4 x 5 to 16 x 10, columns 0 to 7 sample source columns 0 and 1, and
// rows 0 to 3 sample rows 0 and 1, which makes 2 * 2 pixels or 8 bytes.
TEST(Blit, ReportsTheSourceBytesRead) {
    struct Case {
        const char* what;
        RECT dest, source, clip;
        int64_t bytes;
    };
    // 16 bpp: two bytes a pixel.
    const Case cases[] = {
        {"copy", {0, 0, 7, 5}, {1, 1, 8, 6}, kNoClip, 7 * 5 * 2},
        {"clipped copy", {0, 0, 7, 5}, {1, 1, 8, 6}, {2, 0, 4, 5}, 2 * 5 * 2},
        {"stretch up reads each source pixel once",
         {0, 0, 17, 11},
         {0, 0, 3, 5},
         kNoClip,
         3 * 5 * 2},
        {"stretch down reads the sampled pixels", {0, 0, 7, 5}, {0, 0, 33, 17}, kNoClip, 7 * 5 * 2},
        {"clipped stretch up", {0, 0, 16, 10}, {0, 0, 4, 5}, {0, 0, 8, 4}, 2 * 2 * 2},
        {"nothing in the clip", {0, 0, 7, 5}, {1, 1, 8, 6}, {7, 0, 9, 5}, 0},
    };
    // Only the returned count is checked, so the surfaces stay unscribbled and one destination
    // serves all cases.
    Surface source(PixelFormat::rgb565(), 40, 20, false),
        dest(PixelFormat::rgb565(), 40, 20, false);
    for (const Case& c : cases)
        EXPECT_EQ(standin::ddraw::blit::fastBlitter().blit(dest.buffer, c.dest, source.buffer,
                                                           c.source, {}, c.clip),
                  c.bytes)
            << c.what;
}

} // namespace
