// The GDI canvas on a 32-bit bitmap: the pixels each primitive covers.
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/window/win32/wnd_canvas_gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws single primitives through WndGdiCanvas on a small bitmap and reads the pixels back from
// the TestCanvas whose context it was given. The checks settle which edges are covered: a
// rectangle stops short of its right and bottom, while a line includes both ends. Inverted frames
// are compared over the whole bitmap, so a stray pixel counts as well.
constexpr COLORREF kCanvasGdiBack = 0x00563412; // what TestCanvas starts with, as a colour reference
constexpr COLORREF kCanvasGdiInk = 0x0000FF00;

// Row by row from the top left, so two results compare pixel for pixel only if taken with the same
// width and height.
std::vector<COLORREF> CanvasGdiPixels(const TestCanvas& canvas, int width, int height)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

} // namespace

TEST(WndCanvasGdi, FillsCoverTheRectangleWithoutItsRightAndBottomEdges)
{
    TestCanvas target(40, 30);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), 40, 30);
    EXPECT_EQ(canvas.NativeDc(), target.Dc());
    canvas.FillRect({5, 6, 15, 16}, kCanvasGdiInk);
    // Columns 5 to 14 and rows 6 to 15 make 10 by 10 pixels. The same count over the whole bitmap
    // and inside the rectangle shows that nothing spilled out.
    EXPECT_EQ(target.Count(kCanvasGdiInk, 0, 0, 40, 30), 100);
    EXPECT_EQ(target.Count(kCanvasGdiInk, 5, 6, 15, 16), 100);
}

TEST(WndCanvasGdi, ThinAndWideLinesReachBothEnds)
{
    struct Case {
        const char* what;
        WndPixel a;
        WndPixel b;
        int32_t width;
    };
    const Case cases[] = {
        {"across", {2, 10}, {30, 10}, 1},  {"upright", {12, 2}, {12, 25}, 1}, {"slanted", {3, 3}, {20, 20}, 1},
        {"backwards", {30, 20}, {4, 5}, 1}, {"one pixel", {7, 7}, {7, 7}, 1},  {"wide", {5, 15}, {30, 15}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCanvas target(40, 30);
        ASSERT_TRUE(target.Ok());
        WndGdiCanvas canvas(target.Dc(), 40, 30);
        // GDI's LineTo leaves out the end point, so a bare call would miss the far end and draw
        // nothing in the "one pixel" case.
        canvas.Line(c.a, c.b, kCanvasGdiInk, c.width);
        EXPECT_EQ(target.At(c.a.x, c.a.y), kCanvasGdiInk);
        EXPECT_EQ(target.At(c.b.x, c.b.y), kCanvasGdiInk);
        EXPECT_EQ(target.At(39, 0), kCanvasGdiBack);
    }
}

TEST(WndCanvasGdi, AnInvertedFrameDrawnTwiceLeavesThePixelsAsTheyWere)
{
    TestCanvas target(40, 30);
    ASSERT_TRUE(target.Ok());
    WndGdiCanvas canvas(target.Dc(), 40, 30);
    canvas.FillRect({0, 0, 20, 30}, kCanvasGdiInk);
    const std::vector<COLORREF> before = CanvasGdiPixels(target, 40, 30);

    // A black pen under NOT-XOR inverts what it crosses.
    canvas.FrameRect({4, 4, 30, 25}, 0, true);
    // Inverting flips all 24 colour bits: 0x00FF00 becomes 0xFF00FF. The frame's last pixel is 29,
    // 24 because right and bottom are excluded.
    EXPECT_EQ(target.At(4, 4), kCanvasGdiInk ^ 0xFFFFFFu);
    EXPECT_EQ(target.At(29, 24), kCanvasGdiBack ^ 0xFFFFFFu);
    // The inside is left alone.
    EXPECT_EQ(target.At(10, 10), kCanvasGdiInk);
    canvas.FrameRect({4, 4, 30, 25}, 0, true);
    EXPECT_EQ(CanvasGdiPixels(target, 40, 30), before);

    canvas.FrameRect({4, 4, 30, 25}, 0x0000FF, false);
    EXPECT_EQ(target.At(4, 4), 0x0000FFu);
    EXPECT_EQ(target.At(29, 24), 0x0000FFu);
    EXPECT_EQ(target.At(30, 25), kCanvasGdiBack);
}
