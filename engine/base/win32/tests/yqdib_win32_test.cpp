// CYqDib on Windows: drawing into a memory device context and reading the pixels back, the
// device-dependent bitmap and the clipboard block.
#include "engine/base/yqdib.h"

#include "engine/base/win32/gdi_raii.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A 24-bit off-screen target of 40 x 40 pixels, white.
class Target {
public:
    Target() : memory(nullptr)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 40;
        // A negative height makes the rows run top-down.
        info.bmiHeader.biHeight = -40;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        bitmap = GdiBitmap(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        // Selected only now, because the bitmap has to exist first; this is why the member is a
        // pointer and not built in the initializer list.
        selected = std::make_unique<SelectedObject>(memory.Get(), bitmap.Get());
        const RECT all{0, 0, 40, 40};
        // White is the untouched state that the tests look for where nothing may be drawn.
        FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    HDC Dc() const { return memory.Get(); }
    COLORREF At(int x, int y) const { return GetPixel(memory.Get(), x, y) & 0xFFFFFF; }

private:
    MemoryDc memory;
    GdiBitmap bitmap;
    // Declared last and so destroyed first, while the bitmap and the device context still exist.
    std::unique_ptr<SelectedObject> selected;
};

// A 24-bit bottom-up 4 x 3 image: red at the top left, blue at the bottom right, green elsewhere.
void Image(CYqDib& dib)
{
    // Create takes the rows before the columns, while SetPixelRgb takes the column before the row.
    ASSERT_TRUE(dib.Create(3, 4, 24, {}, false));
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            dib.SetPixelRgb(c, r, 0, 255, 0);
    dib.SetPixelRgb(0, 2, 255, 0, 0); // memory row 2 is the top of a bottom-up picture
    dib.SetPixelRgb(3, 0, 0, 0, 255);
}

TEST(YqDibWin32, DrawPutsTheImageWhereThePlacementSays)
{
    Target target;
    CYqDib dib;
    Image(dib);
    YqDibPlace place;
    place.dc = target.Dc();
    place.x = 2;
    place.y = 10;
    place.corner = 1;
    ASSERT_TRUE(dib.Draw(place));
    // With this corner the picture stands on top of y: three rows above 10 are rows 7 to 9, and
    // four columns from 2 are columns 2 to 5. Red is therefore at (2, 7) and blue at (5, 9).
    EXPECT_EQ(target.At(2, 7), RGB(255, 0, 0));
    EXPECT_EQ(target.At(5, 9), RGB(0, 0, 255));
    EXPECT_EQ(target.At(3, 8), RGB(0, 255, 0));
    EXPECT_EQ(target.At(2, 10), RGB(255, 255, 255)) << "the row of y stays free";

    // Clipped to its right half: the left half stays white.
    Target clipped;
    place.dc = clipped.Dc();
    place.clip = 1;
    // The picture covers columns 2 to 5, so clipping from column 4 keeps the last two.
    place.clipLeft = 4;
    place.clipRight = 30;
    place.clipTop = 0;
    place.clipBottom = 30;
    ASSERT_TRUE(dib.Draw(place));
    EXPECT_EQ(clipped.At(2, 7), RGB(255, 255, 255));
    EXPECT_EQ(clipped.At(5, 9), RGB(0, 0, 255));
    // Column 20 lies beyond the picture's last column 5, so nothing is left to draw and Draw
    // answers false.
    place.clipLeft = 20;
    EXPECT_FALSE(dib.Draw(place)) << "wholly outside the clip rectangle";
}

TEST(YqDibWin32, TransparentModeLeavesItsColourOut)
{
    Target target;
    CYqDib dib;
    Image(dib);
    dib.drawMode = kDibDrawTransparent;
    dib.transparentColor = RGB(0, 255, 0);
    YqDibPlace place;
    place.dc = target.Dc();
    place.x = 2;
    place.y = 10;
    place.corner = 1;
    ASSERT_TRUE(dib.Draw(place));
    EXPECT_EQ(target.At(2, 7), RGB(255, 0, 0));
    EXPECT_EQ(target.At(3, 8), RGB(255, 255, 255)) << "green is left out";
}

TEST(YqDibWin32, StretchToAndDeviceBitmap)
{
    Target target;
    CYqDib dib;
    Image(dib);
    // 8 x 6 doubles the 4 x 3 picture, so each source pixel becomes a 2 x 2 block and the corners
    // keep their colours.
    ASSERT_TRUE(dib.StretchTo(target.Dc(), 8, 6));
    EXPECT_EQ(target.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(target.At(7, 5), RGB(0, 0, 255));
    HBITMAP bitmap = static_cast<HBITMAP>(dib.MakeBitmap(target.Dc()));
    ASSERT_NE(bitmap, nullptr);
    SIZE size{};
    // This reads the dimensions stored with SetBitmapDimensionEx, which are zero until someone
    // sets them; MakeBitmap has to store them itself.
    EXPECT_TRUE(GetBitmapDimensionEx(bitmap, &size));
    EXPECT_EQ(size.cx, 4);
    EXPECT_EQ(size.cy, 3);
    // The bitmap belongs to the caller, who deletes it.
    DeleteObject(bitmap);
    CYqDib empty;
    EXPECT_EQ(empty.MakeBitmap(target.Dc()), nullptr);
    EXPECT_FALSE(empty.StretchTo(target.Dc(), 8, 6));
}

TEST(YqDibWin32, ClipboardBlockLoadsThroughGlobalMemory)
{
    CYqDib dib;
    Image(dib);
    // The first call has no room to write and only gives the size; the second fills the buffer.
    std::vector<uint8_t> bytes(dib.SaveToMemory({}, false));
    dib.SaveToMemory(bytes, false);
    // The block starts at the info header, so the 14 bytes of the BMP file header are left off.
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes.size() - 14);
    ASSERT_NE(global, nullptr);
    std::memcpy(GlobalLock(global), bytes.data() + 14, bytes.size() - 14);
    GlobalUnlock(global);
    CYqDib read;
    ASSERT_TRUE(read.LoadFromGlobal(global));
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(read.GetPixelRgb(3, 0, r, g, b));
    EXPECT_EQ(b, 255);
    // Loading does not take the block over; the test still frees it.
    GlobalFree(global);
    EXPECT_FALSE(read.LoadFromGlobal(nullptr));
}

} // namespace
