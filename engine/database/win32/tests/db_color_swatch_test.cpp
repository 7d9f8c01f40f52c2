// Colour swatches and marker pictures drawn into a memory device context and read back.
#include "engine/database/win32/db_color_swatch.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/database/db_color.h"
#include "engine/database/db_marker.h"
#include "engine/database/db_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the swatch and marker drawing by pixels: a test draws into a Canvas, a bitmap held in
// memory, and reads the result back with At and CountOther. The canvas starts out filled with this
// colour, so a pixel that differs from it counts as drawn. Expected positions are worked out from
// the item rectangle or the insertion point, which ties the tests to the exact layout.
constexpr COLORREF kBackground = RGB(0x12, 0x34, 0x56);

// A top-down 32-bit canvas, filled with the background.
class Canvas {
public:
    // Members are destroyed in reverse order of declaration: the selection goes first, then the
    // bitmap, then the device context. Keep that order, since GDI does not delete a bitmap that is
    // still selected.
    Canvas(int newWidth, int newHeight) : width(newWidth), memory(nullptr)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = newWidth;
        // A negative height makes row 0 the top row, matching the y axis of the device context.
        info.bmiHeader.biHeight = -newHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* raw = nullptr;
        bitmap = GdiBitmap(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &raw, nullptr, 0));
        // The bitmap must be selected before FillRect, which paints on whatever the device context
        // currently holds.
        selected = std::make_unique<SelectedObject>(memory.Get(), bitmap.Get());
        const RECT all{0, 0, newWidth, newHeight};
        const GdiBrush fill(CreateSolidBrush(kBackground));
        FillRect(memory.Get(), &all, fill.Get());
    }
    HDC Dc() const { return memory.Get(); }
    // Outside the bitmap GetPixel returns CLR_INVALID, which the mask turns into 0xFFFFFF, so such
    // a point reads as white.
    COLORREF At(int x, int y) const { return GetPixel(memory.Get(), x, y) & 0xFFFFFF; }
    // Right and bottom are exclusive: 0, 0, 40, 40 covers the whole of a 40 x 40 canvas.
    int CountOther(int left, int top, int right, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += At(x, y) != kBackground ? 1 : 0;
        return n;
    }

private:
    int width;
    MemoryDc memory;
    GdiBitmap bitmap;
    std::unique_ptr<SelectedObject> selected;
};

TEST(ColorSwatch, SquareShowsTheColourBesideAWhiteStripAndTheName)
{
    const uint32_t foreground = dbColorToRgb(kDbColorByLayer, nullptr);
    // The last four cases, palette index 7 among them, have no fixed colour of their own here and
    // must show the same foreground as by layer.
    const struct {
        const char* what;
        uint32_t color;
        COLORREF square;
    } cases[] = {
        {"RGB with red in the low byte", 0x000000FFu, RGB(255, 0, 0)},
        {"RGB", dbRgb(10, 200, 30), RGB(10, 200, 30)},
        {"palette index 5", kDbColorSpecial | 5u, dbState().palette[5] & kDbColorRgbMask},
        {"by layer", kDbColorByLayer, foreground},
        {"by block", kDbColorByBlock, foreground},
        {"palette index 7", kDbColorSpecial | 7u, foreground},
        {"background", kDbColorBackground, foreground},
    };
    for (const auto& c : cases) {
        Canvas canvas(120, 24);
        SetBkMode(canvas.Dc(), TRANSPARENT);
        yqDrawColorSwatch(c.color, canvas.Dc(), RECT{0, 2, 120, 22});
        // t = 2 + (20 - 9) / 2 = 7: the square spans x 2..11 and y 7..16.
        EXPECT_EQ(canvas.At(0, 2), RGB(255, 255, 255)) << c.what;
        // The rectangle's bottom, 22, is exclusive, so row 21 is the last one of the item.
        EXPECT_EQ(canvas.At(15, 21), RGB(255, 255, 255)) << c.what;
        EXPECT_EQ(canvas.At(2, 7), RGB(0, 0, 0)) << c.what;
        EXPECT_EQ(canvas.At(11, 16), RGB(0, 0, 0)) << c.what;
        EXPECT_EQ(canvas.At(7, 12), c.square) << c.what;
        EXPECT_EQ(canvas.At(12, 12), RGB(255, 255, 255)) << c.what;
        EXPECT_EQ(canvas.At(7, 1), kBackground) << c.what << ": nothing above the item";
        // Columns 16 and 17 must stay untouched over the full canvas height, as the gap between
        // the white strip and the name.
        EXPECT_EQ(canvas.CountOther(16, 0, 18, 24), 0) << c.what << ": the name starts at 18";
    }
    Canvas named(120, 24);
    yqDrawColorSwatch(dbRgb(1, 2, 3), named.Dc(), RECT{0, 2, 120, 22});
    EXPECT_GT(named.CountOther(18, 2, 120, 22), 0) << "the name is written";
}

TEST(ColorSwatch, ItemRecordShowsItsOwnForegroundForIndexSevenOnly)
{
    const uint32_t defaultForeground = dbColorToRgb(kDbColorByLayer, nullptr);
    const struct {
        uint32_t color;
        COLORREF square;
    } cases[] = {
        {kDbColorSpecial | 7u, RGB(1, 99, 200)},
        {kDbColorByLayer, defaultForeground},
        {dbRgb(40, 50, 60), RGB(40, 50, 60)},
    };
    for (const auto& c : cases) {
        Canvas canvas(120, 24);
        // The third value is the item's own foreground. Index 7 must show it, while by layer keeps
        // the default and an RGB colour stays itself.
        yqDrawColorSwatchEx(YqColorItem{c.color, 0, dbRgb(1, 99, 200)}, canvas.Dc(), RECT{0, 2, 120, 22});
        EXPECT_EQ(canvas.At(7, 12), c.square) << std::hex << c.color;
    }
}

TEST(MarkTypeDraw, PictureSitsWithItsBottomLeftCornerAtThePointPlusTheOffsets)
{
    // The last two arguments are the offsets. With the point (10, 20) they give x = 10 + 3 = 13
    // and y = 20 - 4 = 16, so a positive second offset moves the picture up.
    ZvMarkType type(u"Pin", 1, u"", u"", 3, 4);
    Canvas canvas(40, 40);
    type.Draw(canvas.Dc(), 10, 20);
    EXPECT_EQ(canvas.CountOther(0, 0, 40, 40), 0) << "no picture, nothing drawn";

    // 4 x 3, red with a blue bottom-left pixel.
    ASSERT_TRUE(type.image.Create(3, 4, 24, {}, false));
    // Create took rows before columns, but SetPixelRgb takes the column first.
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            type.image.SetPixelRgb(c, r, 255, 0, 0);
    type.image.SetPixelRgb(0, 0, 0, 0, 255); // memory row 0 is the bottom of a bottom-up picture
    type.Draw(canvas.Dc(), 10, 20);
    // Bottom-left corner at (13, 16): columns 13..16, rows 13..15.
    EXPECT_EQ(canvas.At(13, 15), RGB(0, 0, 255));
    // The top right pixel: together with the blue one at the bottom left it shows that the picture
    // is not flipped.
    EXPECT_EQ(canvas.At(16, 13), RGB(255, 0, 0));
    // 4 columns by 3 rows make 12 pixels; scaling would change the count.
    EXPECT_EQ(canvas.CountOther(0, 0, 40, 40), 12) << "drawn at its own size";
    EXPECT_EQ(canvas.At(13, 16), kBackground);

    // Both coordinates come to 2147483647 + 2147483647 = 4294967294, which does not fit in 32
    // bits.
    ZvMarkType distant(u"Far", 2, u"", u"", 2147483647, -2147483647);
    ASSERT_TRUE(distant.image.Create(3, 4, 24, {}, false));
    Canvas untouched(40, 40);
    distant.Draw(untouched.Dc(), 2147483647, 2147483647);
    EXPECT_EQ(untouched.CountOther(0, 0, 40, 40), 0) << "offsets beyond the device's range draw nowhere near";
}

} // namespace
