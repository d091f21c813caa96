/*
 * Exercises bitmaps, pictures and JPEG images through their public interface, mostly by a round
 * trip: draw pixels, save to a memory stream or a temporary file, load and compare. TPicture picks
 * a graphic class by file extension, so TTestGraphic stands in as a format whose result cannot be
 * confused with a bitmap. The failure tests share one rule, that an unsuccessful load raises an
 * exception and leaves the earlier image in place. JPEG results also depend on the desktop's
 * colour depth, which resetWithDesktop sets before the picture is loaded.
 */
#include <testing/JpegTestImages.h>
#include <testing/TempDir.h>

#include <machine/Machine.h>
#include <kernel32/Paths.h>
#include <vcl/Exceptions.h>
#include <vcl/Graphics.h>
#include <vcl/Jpeg.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace standin::vcl;

namespace {

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { standin::machine::Machine::resetForTest(); }
    TempDir dir;
};

std::unique_ptr<TBitmap> bitmapOf(int w, int h, TPixelFormat format) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(format);
    b->SetSize(w, h);
    return b;
}

// Copies the bytes out, since the stream and its memory end with this function.
std::vector<uint8_t> bytesOf(TGraphic& graphic) {
    TMemoryStream stream;
    graphic.SaveToStream(&stream);
    return {stream.Memory(), stream.Memory() + stream.Size()};
}

struct TChangeCounter {
    int count = 0;
    void changed(TObject*) { ++count; }
};

// Compares the three low bytes one by one and ignores the top byte. The order of the channels does
// not matter as long as both values use the same one.
bool near(TColor a, TColor b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// A graphic of a format of its own: a file holding its width as one byte.
class TTestGraphic : public TGraphic {
public:
    bool Empty() const override { return width_ == 0; }
    int Width() const override { return width_; }
    int Height() const override { return 1; }
    void SetWidth(int Value) override { width_ = Value; }
    // The height is fixed at 1, so a new value is ignored.
    void SetHeight(int) override {}
    TGraphicClass GraphicClass() const override { return TGraphicClass::Of<TTestGraphic>(); }
    void LoadFromStream(TStream* Stream) override {
        uint8_t w = 0;
        Stream->ReadBuffer(&w, 1);
        width_ = w;
    }
    void SaveToStream(TStream* Stream) override {
        // The file has one byte for the width, so only widths up to 255 survive a round trip.
        const uint8_t w = uint8_t(width_);
        Stream->WriteBuffer(&w, 1);
    }

protected:
    void Draw(TCanvas*, const TRect&) override {}

private:
    int width_ = 0;
};

// A fresh machine whose desktop runs in mode, as the screen shows it.
void resetWithDesktop(const char* mode) {
    standin::machine::Machine& machine = standin::machine::Machine::resetForTest();
    machine.profile().set("desktop.mode", mode);
    // Setting the profile entry does not by itself change the running display, so the mode is
    // applied here as well.
    machine.display().setMode(machine.display().desktopMode());
}

} // namespace

TEST_F(GraphicsTest, BitmapSizesKeepPixelsAndRefuseTheImpossible) {
    auto b = bitmapOf(4, 3, pf24bit);
    EXPECT_FALSE(b->Empty());
    b->Canvas()->SetPixels(1, 1, clRed);
    b->Canvas()->SetPixels(3, 2, clBlue);
    // Shrinking to 2 x 2 keeps the pixel at (1, 1) and cuts off the one at (3, 2).
    b->SetSize(2, 2);
    EXPECT_EQ(b->Canvas()->Pixels(1, 1), clRed);
    b->SetWidth(5);
    EXPECT_EQ(b->Canvas()->Pixels(1, 1), clRed);
    // Column 4 did not exist before the bitmap was widened, and new pixels start out black.
    EXPECT_EQ(b->Canvas()->Pixels(4, 1), clBlack);
    // That would be ten thousand million pixels. The refusal must come before the bitmap is
    // touched, so the width is still 5 afterwards.
    EXPECT_THROW(b->SetSize(100000, 100000), EOutOfResources);
    EXPECT_EQ(b->Width(), 5);
    b->SetHeight(0);
    EXPECT_TRUE(b->Empty());
}

TEST_F(GraphicsTest, BitmapsSaveAndLoadEachPixelFormat) {
    struct Case {
        TPixelFormat format;
        int fileBits;
    };
    for (const Case c : {Case{pf8bit, 8}, Case{pf15bit, 16}, Case{pf16bit, 16}, Case{pf24bit, 24},
                         Case{pf32bit, 32}}) {
        auto b = bitmapOf(3, 2, c.format);
        b->Canvas()->SetPixels(0, 0, clWhite);
        b->Canvas()->SetPixels(2, 1, clRed);
        const auto file = bytesOf(*b);
        // A bitmap file starts with a 14-byte file header and a 40-byte info header, 54 bytes
        // together. The bit count lies 14 bytes into the second one, hence index 28 in the next
        // check.
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file[28], c.fileBits) << int(c.format);
        TBitmap loaded;
        TMemoryStream stream;
        stream.WriteBuffer(file.data(), int(file.size()));
        // Writing leaves the position at the end, so it must go back to the start before loading.
        stream.SetPosition(0);
        loaded.LoadFromStream(&stream);
        // The 15-bit and 16-bit formats both store 16 bits a pixel, so the bit count alone is not
        // enough to restore the right one.
        EXPECT_EQ(loaded.PixelFormat(), c.format);
        EXPECT_EQ(loaded.Width(), 3);
        EXPECT_EQ(loaded.Canvas()->Pixels(0, 0), clWhite) << int(c.format);
        EXPECT_EQ(loaded.Canvas()->Pixels(2, 1), clRed) << int(c.format);
        EXPECT_EQ(loaded.Canvas()->Pixels(1, 0), clBlack) << int(c.format);
    }
}

TEST_F(GraphicsTest, ABadBitmapFileLeavesTheBitmapAsItWas) {
    auto b = bitmapOf(2, 2, pf24bit);
    b->Canvas()->SetPixels(0, 0, clRed);
    auto file = bytesOf(*b);
    // The cuts give an empty file, one that ends inside the first header, and one that lacks just
    // the last byte of its pixels.
    for (auto cut : {size_t(0), size_t(10), file.size() - 1}) {
        TMemoryStream stream;
        stream.WriteBuffer(file.data(), int(cut));
        stream.SetPosition(0);
        EXPECT_THROW(b->LoadFromStream(&stream), EInvalidGraphic) << cut;
        EXPECT_EQ(b->Width(), 2);
        EXPECT_EQ(b->Canvas()->Pixels(0, 0), clRed);
    }
}

TEST_F(GraphicsTest, BitmapAssignCopiesPixelsAndRefusesOtherKinds) {
    auto a = bitmapOf(2, 1, pf8bit);
    a->Canvas()->SetPixels(1, 0, clYellow);
    TBitmap copy;
    copy.Assign(a.get());
    // The source is changed after the copy, so the yellow pixel below proves that the two no
    // longer share pixels.
    a->Canvas()->SetPixels(1, 0, clBlack);
    EXPECT_EQ(copy.PixelFormat(), pf8bit);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 0), clYellow);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    TFont font;
    EXPECT_THROW(copy.Assign(&font), EConvertError);
}

TEST_F(GraphicsTest, PicturesLoadByExtensionThroughTheRegisteredFormats) {
    auto b = bitmapOf(3, 1, pf24bit);
    b->SaveToFile(dir.file("one.bmp"));
    b->SaveToFile(dir.file("UP.BMP"));
    dir.write("one.tst", {7});

    TPicture picture;
    picture.LoadFromFile(dir.file("UP.BMP"));
    EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 3);

    try {
        picture.LoadFromFile(dir.file("one.tst"));
        FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
        // The extension is unknown until it is registered further down. The width of 3 checked
        // next shows that the picture kept its bitmap.
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.tst)");
    }
    EXPECT_EQ(picture.Width(), 3);

    TPicture::RegisterFileFormat("tst", "Test", TGraphicClass::Of<TTestGraphic>());
    picture.LoadFromFile(dir.file("one.tst"));
    EXPECT_NE(dynamic_cast<TTestGraphic*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 7);
    // A later registration of an extension wins.
    TPicture::RegisterFileFormat(".BMP", "Test", TGraphicClass::Of<TTestGraphic>());
    // One byte is no valid bitmap file, so a width of 9 can only come from the test class. Its
    // registration used a dot and capitals, unlike "tst" above, and both spellings work.
    dir.write("two.bmp", {9});
    picture.LoadFromFile(dir.file("two.bmp"));
    EXPECT_EQ(picture.Width(), 9);
    // Removes both registrations of the class, after which .bmp goes to TBitmap again.
    // Registrations do not belong to one picture, so a leftover could affect other tests.
    TPicture::UnregisterGraphicClass(TGraphicClass::Of<TTestGraphic>());
    EXPECT_THROW(picture.LoadFromFile(dir.file("one.tst")), EInvalidGraphic);
    picture.LoadFromFile(dir.file("one.bmp"));
    EXPECT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);

    EXPECT_THROW(picture.LoadFromFile(dir.file("missing.bmp")), EFOpenError);
    EXPECT_EQ(picture.Width(), 3);
}

TEST_F(GraphicsTest, PictureChangesFireOnceEachIncludingTheGraphicsOwn) {
    TPicture picture;
    TChangeCounter changes;
    picture.SetOnChange(Bind<&TChangeCounter::changed>(&changes));
    auto b = bitmapOf(2, 2, pf24bit);

    // SetGraphic stores a copy, so the caller still owns the bitmap and later changes to it do not
    // reach the picture.
    picture.SetGraphic(b.get());
    EXPECT_EQ(changes.count, 1);
    EXPECT_NE(picture.Graphic(), b.get());
    b->Canvas()->SetPixels(0, 0, clRed); // the original is not the picture's
    EXPECT_EQ(changes.count, 1);

    picture.Bitmap()->Canvas()->SetPixels(0, 0, clRed);
    EXPECT_EQ(changes.count, 2);

    // TakeGraphic keeps this very object and takes over its ownership, so the test does not delete
    // it. The picture still hears of its later changes.
    auto* taken = new TBitmap;
    picture.TakeGraphic(taken);
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(picture.Graphic(), taken);
    taken->SetSize(4, 4);
    EXPECT_EQ(changes.count, 4);

    TPicture other;
    other.Assign(&picture);
    EXPECT_EQ(other.Width(), 4);
    picture.Assign(nullptr);
    EXPECT_EQ(changes.count, 5);
    EXPECT_EQ(picture.Graphic(), nullptr);
}

namespace {

// The comparisons act as 0 or 1 and form an index. For (12, 2) it is 0 * 2 + 1 = 1, green, and for
// (2, 12) it is 1 * 2 + 0 = 2, blue.
uint32_t quadrants(int x, int y) {
    static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    return colours[(y >= 8) * 2 + (x >= 8)];
}

} // namespace

TEST_F(GraphicsTest, JpegPicturesDecodeToTheDesktopsDepth) {
    JpegTestImage source;
    source.colour = quadrants;
    dir.write("Fenwater.jpg", encodeJpeg(source));
    // The program names its files in Windows paths, in any case.
    const std::string name = standin::kernel32::windowsPath(dir.path()) + "\\fenwater.JPG";
    struct Case {
        const char* desktop;
        TJPEGPixelFormat format;
        TPixelFormat bitmapFormat;
        int tolerance;
    };
    for (const Case c :
         {Case{"1024x768x16", jf24Bit, pf24bit, 3}, Case{"640x480x8", jf8Bit, pf8bit, 24}}) {
        // The reset replaces the machine but not the temporary directory, so the file written
        // above can be read in both rounds.
        resetWithDesktop(c.desktop);
        TPicture picture;
        picture.LoadFromFile(name);
        auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
        ASSERT_NE(jpeg, nullptr);
        EXPECT_EQ(jpeg->PixelFormat(), c.format);
        EXPECT_EQ(picture.Width(), 16);
        TBitmap bitmap;
        bitmap.Assign(jpeg);
        EXPECT_EQ(bitmap.PixelFormat(), c.bitmapFormat);
        // TColor is 0x00BBGGRR; the picture's colours are 0x00RRGGBB.
        EXPECT_TRUE(near(bitmap.Canvas()->Pixels(2, 2), clRed, c.tolerance)) << c.desktop;
        EXPECT_TRUE(near(bitmap.Canvas()->Pixels(12, 2), clLime, c.tolerance)) << c.desktop;
        EXPECT_TRUE(near(bitmap.Canvas()->Pixels(2, 12), clBlue, c.tolerance)) << c.desktop;
        auto canvas = bitmapOf(16, 16, pf16bit);
        canvas->Canvas()->Draw(0, 0, jpeg);
        // A 16-bit canvas has 5 bits for red and blue, which gives steps of about 8 levels, so the
        // tolerance grows by 8.
        EXPECT_TRUE(near(canvas->Canvas()->Pixels(12, 12), clWhite, c.tolerance + 8));
        // The picture saves the data it read.
        EXPECT_EQ(bytesOf(*jpeg), dir.read("Fenwater.jpg"));
    }
}

TEST_F(GraphicsTest, AGreyJpegOnAnEightBitDesktopStaysGrey) {
    resetWithDesktop("640x480x8");
    JpegTestImage source;
    source.grayscale = true;
    // Gives each of the 256 pixels its own grey level: (3, 5) becomes 3 * 16 + 5 = 53, and the
    // last pixel reaches 255.
    source.colour = [](int x, int y) { return uint32_t(x * 16 + y); };
    TPicture picture;
    picture.LoadFromFile(dir.write("grey.jpg", encodeJpeg(source)));
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->PixelFormat(), jf8Bit);
    TBitmap bitmap;
    bitmap.Assign(jpeg);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const TColor c = bitmap.Canvas()->Pixels(x, y);
            // Multiplying the low byte by 0x010101 repeats it in the three channels, so equality
            // means a pure grey. The next check allows for the loss in JPEG coding.
            ASSERT_EQ(c, (c & 0xFF) * 0x010101) << x << "," << y;
            ASSERT_TRUE(near(c, (x * 16 + y) * 0x010101, 2)) << x << "," << y;
        }
}

TEST_F(GraphicsTest, ACorruptJpegRaisesAndKeepsTheOldImage) {
    JpegTestImage source;
    const auto good = encodeJpeg(source);
    TPicture picture;
    picture.LoadFromFile(dir.write("good.jpeg", good));
    JpegTestImage manyScans;
    manyScans.grayscale = true;
    // One scan more than the decoder reads, which makes a complete file that must still be
    // refused.
    manyScans.greyScans = 101;
    std::vector<std::vector<uint8_t>> bads;
    for (size_t cut : {size_t(0), size_t(2), good.size() / 2})
        bads.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(cut));
    bads.push_back(encodeJpeg(manyScans));
    for (const std::vector<uint8_t>& bad : bads) {
        const size_t cut = bad.size();
        try {
            picture.LoadFromFile(dir.write("bad.jpg", bad));
            FAIL() << cut;
        } catch (const EInvalidGraphic& e) {
            // A search from the end that starts at position 0 can only match there, so this tests
            // for the prefix and leaves the rest of the message open.
            EXPECT_EQ(std::string(e.what()).rfind("JPEG error: ", 0), 0u) << e.what();
        }
        EXPECT_EQ(picture.Width(), 16);
    }
    TJPEGImage* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
    ASSERT_NE(jpeg, nullptr);
    // The size of a JPEG image comes from its data and cannot be set.
    EXPECT_THROW(jpeg->SetWidth(3), EInvalidGraphic);
}
