/*
 * Checks the lifetime and the drawing limits of memory, surface and display contexts. Memory
 * contexts are made and deleted through the GDI calls, with selection deciding when an object may
 * be deleted. Surface and display contexts draw into a buffer supplied by the test and go back
 * through their own release functions. GuardedPixels surrounds such a buffer with marker bytes, so
 * drawing that strays into them is noticed.
 */
#include "GdiFixture.h"

#include <gdi/DisplayDC.h>
#include <gdi/GdiObjects.h>
#include <gdi/SurfaceDC.h>

using namespace gditest;
using standin::machine::PixelFormat;

class DeviceContexts : public GdiTest {};

TEST_F(DeviceContexts, AMemoryContextStartsWithAOnePixelMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mine = CreateBitmap(4, 4, 1, 24, nullptr);
    // The starting bitmap can only be reached as the return value of the first selection. It is
    // selected again below so that the test's own bitmap is free to be deleted.
    HGDIOBJ first = SelectObject(dc, mine);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(first, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(dc, first), mine); // the previous object comes back
    EXPECT_TRUE(DeleteObject(mine));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(DeviceContexts, ABitmapIsInOneContextAtATimeAndStaysWhileSelected) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 8, nullptr);
    HGDIOBJ old = SelectObject(a, bitmap);
    // The refusal leaves b with the bitmap it had, which is why the later selection into b returns
    // a non-null previous object.
    EXPECT_EQ(SelectObject(b, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bitmap), nullptr);
    DeleteDC(b); // deleting the context lets go of its bitmap
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    DeleteDC(a);
}

TEST_F(DeviceContexts, ObjectsAndContextsAreCountedUntilDeleted) {
    // Counts are compared with these starting values, so objects that already exist do not matter.
    // The brush and the pen add 2; the new context adds nothing to the object count, only to its
    // own.
    const size_t objects = standin::gdi::liveGdiObjects(), contexts = standin::gdi::liveDeviceContexts();
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_DASH, 1, 0);
    SelectObject(dc, brush);
    EXPECT_EQ(standin::gdi::liveGdiObjects(), objects + 2);
    EXPECT_EQ(standin::gdi::liveDeviceContexts(), contexts + 1);
    EXPECT_FALSE(DeleteObject(brush)); // still selected
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    // Deleting a stock object reports success but has no effect, as the next line shows by still
    // getting a size for the pen.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))); // stock objects stay
    EXPECT_NE(GetObjectA(GetStockObject(BLACK_PEN), sizeof(LOGPEN), nullptr), 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(standin::gdi::liveGdiObjects(), objects);
    EXPECT_EQ(standin::gdi::liveDeviceContexts(), contexts);
}

TEST_F(DeviceContexts, ASurfaceContextTouchesOnlyItsBuffer) {
    GuardedPixels pixels(5, 3, PixelFormat::rgb565());
    HDC dc = standin::gdi::createSurfaceDC(pixels.buffer());
    ASSERT_NE(dc, nullptr);
    // The shapes here start or end far outside the 5 x 3 buffer, so each call relies on clipping.
    // SetPixel at x = 5 is one past the last column and has to fail, not wrap into the next row.
    const RECT huge{-1000, -1000, 1000, 1000};
    EXPECT_TRUE(FillRect(dc, &huge, HBRUSH(GetStockObject(WHITE_BRUSH))));
    EXPECT_EQ(SetPixel(dc, 5, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 0, 3), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(255, 255, 255));
    MoveToEx(dc, -50, 1, nullptr);
    LineTo(dc, 50, 1);
    TextOutA(dc, -3, -4, "Wide text", 9);
    EXPECT_TRUE(pixels.guardsIntact());
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 5);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    // Only the matching release function ends a surface context; DeleteDC and the display variant
    // refuse it and leave it alive. A second release fails because the handle is gone.
    EXPECT_FALSE(DeleteDC(dc)); // its owner releases it
    EXPECT_FALSE(standin::gdi::releaseDisplayDC(dc));
    EXPECT_TRUE(standin::gdi::releaseSurfaceDC(dc));
    EXPECT_FALSE(standin::gdi::releaseSurfaceDC(dc));
}

TEST_F(DeviceContexts, ABufferTheContextCannotDrawOnIsRefused) {
    GuardedPixels pixels(4, 4, PixelFormat::bgr24());
    standin::machine::PixelBuffer shortRows = pixels.buffer();
    // Four pixels of 3 bytes need 12 bytes a row, so a pitch of 8 would make rows overlap. The
    // changes are made on copies of the buffer description.
    shortRows.pitch = 8;
    standin::machine::PixelBuffer oddDepth = pixels.buffer();
    oddDepth.format.bitsPerPixel = 12;
    EXPECT_EQ(standin::gdi::createSurfaceDC(shortRows), nullptr);
    EXPECT_EQ(standin::gdi::createSurfaceDC(oddDepth), nullptr);
    EXPECT_EQ(standin::gdi::createSurfaceDC({}), nullptr);
}

TEST_F(DeviceContexts, AWindowContextDrawsOnlyInsideItsVisibleRectangles) {
    // A 12 x 6 screen; the window's client area starts at (2, 1) and two overlapping pieces of
    // it are visible.
    GuardedPixels screen(12, 6, PixelFormat::indexed(8));
    const std::vector<RECT> visible = {{2, 1, 7, 4}, {5, 2, 10, 5}};
    // The visible rectangles are in screen coordinates, while drawing is relative to the origin
    // (2, 1). SetPixel at (0, 0) therefore lands on screen pixel (2, 1), the 'r' in the picture.
    HDC dc = standin::gdi::createDisplayDC(screen.buffer(), {}, visible, {2, 1});
    ASSERT_NE(dc, nullptr);
    const RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    std::string picture;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint8_t v = screen.buffer().row(y)[x];
            picture += v == 0 ? '.' : v == 255 ? '#' : 'r';
        }
        picture += '\n';
    }
    EXPECT_EQ(picture, "............\n"
                       "..r####.....\n"
                       "..########..\n"
                       "..########..\n"
                       ".....#####..\n"
                       "............\n");
    RECT box;
    // The box is reported relative to the origin: the two pieces span (2, 1) to (10, 5) on screen,
    // which becomes (0, 0) to (8, 4). The region is complex because together they do not form a
    // rectangle.
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 4);
    EXPECT_EQ(GetPixel(dc, 8, 0), CLR_INVALID); // on screen, but not visible
    EXPECT_TRUE(screen.guardsIntact());
    standin::gdi::releaseDisplayDC(dc);
}

TEST_F(DeviceContexts, AnInjectedFailureRefusesTheContext) {
    // The failure is used up by one call, so the second attempt succeeds.
    standin::machine::Machine::current().faults().failNext("CreateCompatibleDC", 0);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(dc, nullptr);
    DeleteDC(dc);
}
