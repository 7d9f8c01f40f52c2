// The GDI helpers drawn into a memory device context and read back pixel by pixel: marker shapes
// and frames against the pixels they must set, bitmap resources and the corner bitmap with and
// without their transparent colour, and the imaging library bound from the system folder.
#include "engine/base/win32/yqgdi.h"

#include "engine/base/win32/gdi_raii.h"
#include "engine/base/win32/tests/window_test_support.h"
#include "engine/base/yqdynlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Draws with the GDI helpers onto canvases filled with this colour and reads the pixels back, so
// that whatever differs from it counts as drawn. It has to stay equal to the fill of TestCanvas.
// Shapes are compared as sets of pixels, by their bounds or at single points; bitmaps and text are
// checked at chosen points or by counting. The last tests look at the loaded imaging library and
// at the program's own import table.
constexpr COLORREF kBackground = RGB(0x12, 0x34, 0x56);
constexpr COLORREF kPen = RGB(0, 0, 255);
constexpr COLORREF kBrush = RGB(0, 255, 0);
constexpr int kSide = 40;

using PixelSet = std::set<std::pair<int, int>>;

// A canvas with a one-pixel blue pen and a green brush selected.
class ShapeCanvas {
public:
    // The pen and the brush differ from each other and from the background, so a pixel tells which
    // of them painted it.
    ShapeCanvas() : canvas(kSide, kSide), pen(CreatePen(PS_SOLID, 1, kPen)), brush(CreateSolidBrush(kBrush))
    {
        penSelected = std::make_unique<SelectedObject>(canvas.Dc(), pen.Get());
        brushSelected = std::make_unique<SelectedObject>(canvas.Dc(), brush.Get());
    }
    HDC Dc() const { return canvas.Dc(); }
    COLORREF At(int x, int y) const { return canvas.At(x, y); }
    // Every pixel that is no longer the background.
    PixelSet Drawn() const
    {
        PixelSet drawn;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (canvas.At(x, y) != kBackground)
                    drawn.insert({x, y});
        return drawn;
    }

private:
    TestCanvas canvas;
    GdiPen pen;
    GdiBrush brush;
    // The selections are declared after the canvas, pen and brush, and so are destroyed before
    // them.
    std::unique_ptr<SelectedObject> penSelected;
    std::unique_ptr<SelectedObject> brushSelected;
};

// All four edges are inclusive, unlike the right and bottom of a GDI rectangle. The corners are
// inserted twice, which the set absorbs, and equal edges give a single pixel.
PixelSet Perimeter(int left, int top, int right, int bottom)
{
    PixelSet set;
    for (int x = left; x <= right; ++x) {
        set.insert({x, top});
        set.insert({x, bottom});
    }
    for (int y = top; y <= bottom; ++y) {
        set.insert({left, y});
        set.insert({right, y});
    }
    return set;
}

TEST(YqGdi, LineShapesSetExactlyTheirPixelsWithBothEnds)
{
    PixelSet cross;
    PixelSet xcross;
    // A half size of 3 gives arms from 17 to 23, seven pixels each way and 13 in all, as the
    // centre is shared. GDI lines leave out their last pixel, so a helper that forgets the end
    // fails here.
    for (int k = -3; k <= 3; ++k) {
        cross.insert({20 + k, 20});
        cross.insert({20, 20 + k});
        xcross.insert({20 + k, 20 + k});
        xcross.insert({20 + k, 20 - k});
    }
    // The thick frame is three nested one-pixel rings: the rectangle itself, one a pixel outside
    // and one a pixel inside. The rectangle's right 30 and bottom 25 are themselves drawn.
    PixelSet frame3 = Perimeter(5, 6, 30, 25);
    frame3.merge(Perimeter(4, 5, 31, 26));
    frame3.merge(Perimeter(6, 7, 29, 24));
    const struct {
        const char* what;
        std::function<void(HDC)> draw;
        PixelSet expected;
    } cases[] = {
        {"cross", [](HDC dc) { yqDrawCross(3, dc, 20, 20); }, cross},
        {"x cross", [](HDC dc) { yqDrawXCross(3, dc, 20, 20); }, xcross},
        {"outlined square", [](HDC dc) { yqDrawSquare(3, dc, false, 20, 20); }, Perimeter(17, 17, 23, 23)},
        {"square of half size 0", [](HDC dc) { yqDrawSquare(0, dc, false, 20, 20); }, PixelSet{{20, 20}}},
        {"filled square of half size 0", [](HDC dc) { yqDrawSquare(0, dc, true, 20, 20); }, PixelSet{{20, 20}}},
        {"rectangle frame", [](HDC dc) { yqDrawRectFrame(RECT{5, 6, 30, 25}, dc); }, Perimeter(5, 6, 30, 25)},
        {"three-pixel frame", [](HDC dc) { yqDrawRectFrame3(RECT{5, 6, 30, 25}, dc); }, frame3},
    };
    for (const auto& c : cases) {
        ShapeCanvas canvas;
        c.draw(canvas.Dc());
        // Comparing whole sets catches surplus pixels as well as missing ones. It says nothing of
        // the colour, which the loop below checks.
        EXPECT_EQ(canvas.Drawn(), c.expected) << c.what;
        for (const auto& [x, y] : c.expected)
            EXPECT_EQ(canvas.At(x, y), kPen) << c.what << " at " << x << "," << y;
    }
}

// The pixels drawn span exactly the square of the half size around the point.
TEST(YqGdi, EveryShapeFillsTheSquareOfItsHalfSize)
{
    // The fixed seed repeats the same sizes and places on each run, so a failure can be
    // reproduced.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> half(0, 9);
    // Centres from 10 to 29 with half sizes up to 9 reach from 1 to 38, inside the 40-pixel
    // canvas, so no shape is cut off.
    std::uniform_int_distribution<int> at(10, 29);
    const struct {
        const char* what;
        void (*draw)(int s, HDC dc, int x, int y);
    } shapes[] = {
        {"cross", [](int s, HDC dc, int x, int y) { yqDrawCross(s, dc, x, y); }},
        {"x cross", [](int s, HDC dc, int x, int y) { yqDrawXCross(s, dc, x, y); }},
        {"square", [](int s, HDC dc, int x, int y) { yqDrawSquare(s, dc, false, x, y); }},
        {"filled square", [](int s, HDC dc, int x, int y) { yqDrawSquare(s, dc, true, x, y); }},
        {"diamond", [](int s, HDC dc, int x, int y) { yqDrawDiamond(s, dc, false, x, y); }},
        {"filled diamond", [](int s, HDC dc, int x, int y) { yqDrawDiamond(s, dc, true, x, y); }},
        {"circle", [](int s, HDC dc, int x, int y) { yqDrawCircle(s, dc, x, y, false); }},
        {"filled circle", [](int s, HDC dc, int x, int y) { yqDrawCircle(s, dc, x, y, true); }},
    };
    for (int round = 0; round < 12; ++round) {
        // The first two rounds force the half sizes 1 and 2, the smallest for which all the shapes
        // are checked; the later ones are random and may be 0.
        const int s = round < 2 ? round + 1 : half(random);
        const int x = at(random);
        const int y = at(random);
        for (const auto& shape : shapes) {
            // At half size 0 only the two squares are checked, picked out by the word in their
            // names.
            if (s == 0 && std::string(shape.what).find("square") == std::string::npos)
                continue;
            ShapeCanvas canvas;
            shape.draw(s, canvas.Dc(), x, y);
            const PixelSet drawn = canvas.Drawn();
            ASSERT_FALSE(drawn.empty()) << shape.what << " s=" << s;
            // The bounds start inverted, so the first drawn pixel replaces all four.
            int left = kSide, top = kSide, right = -1, bottom = -1;
            for (const auto& [px, py] : drawn) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
            // Both ends are included: half size 2 around column 10 must span columns 8 to 12, five
            // pixels.
            EXPECT_EQ(left, x - s) << shape.what << " s=" << s;
            EXPECT_EQ(right, x + s) << shape.what << " s=" << s;
            EXPECT_EQ(top, y - s) << shape.what << " s=" << s;
            EXPECT_EQ(bottom, y + s) << shape.what << " s=" << s;
        }
    }
}

TEST(YqGdi, FilledShapesTakeTheBrushInsideAndOutlinesLeaveItFree)
{
    const struct {
        const char* what;
        void (*draw)(HDC dc, bool filled);
    } shapes[] = {
        {"square", [](HDC dc, bool filled) { yqDrawSquare(6, dc, filled, 20, 20); }},
        {"diamond", [](HDC dc, bool filled) { yqDrawDiamond(6, dc, filled, 20, 20); }},
        {"circle", [](HDC dc, bool filled) { yqDrawCircle(6, dc, 20, 20, filled); }},
    };
    for (const auto& shape : shapes) {
        for (const bool filled : {false, true}) {
            ShapeCanvas canvas;
            shape.draw(canvas.Dc(), filled);
            // A brush is selected in both cases, so an outline has to keep it from filling the
            // inside.
            EXPECT_EQ(canvas.At(20, 20), filled ? kBrush : kBackground) << shape.what;
            // The half size is 6, so the middle row ends at 20 + 6 = 26 and the middle column
            // starts at 20 - 6 = 14. Both points belong to the pen, even when the shape is filled.
            EXPECT_EQ(canvas.At(26, 20), kPen) << shape.what << ": the right end of the middle row";
            EXPECT_EQ(canvas.At(20, 14), kPen) << shape.what << ": the top of the middle column";
        }
    }
}

TEST(YqGdi, TextIsWrittenWholeAtItsPoint)
{
    TestCanvas canvas(120, 40);
    // Without this the text would also paint its background box, and those pixels would count as
    // written.
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), RGB(255, 255, 255));
    ASSERT_TRUE(yqTextOut(u"WWW", canvas.Dc(), 10, 5));
    EXPECT_EQ(canvas.CountOther(kBackground, 0, 0, 10, 40), 0) << "nothing left of the point";
    const int first = canvas.CountOther(kBackground, 10, 0, 120, 40);
    EXPECT_GT(first, 0);
    TestCanvas wider(120, 40);
    SetBkMode(wider.Dc(), TRANSPARENT);
    // This text keeps the default black; only the number of changed pixels matters, and it must
    // grow with the number of characters.
    ASSERT_TRUE(yqTextOut(u"WWWWWW", wider.Dc(), 10, 5));
    EXPECT_GT(wider.CountOther(kBackground, 10, 0, 120, 40), first) << "every character is written";
}

// The test program's bitmap 201: 16 x 16, grey on the left half and red on the right.
constexpr int kGreyRedBitmap = 201;

TEST(YqGdi, BitmapResourcesAreDrawnWithOrWithoutTheirTransparentColour)
{
    const struct {
        int32_t transparent;
        // The colour expected on the right half: red when no colour is left out, the background
        // when red itself is.
        COLORREF right;
    } cases[] = {{kNoTransparentColor, RGB(255, 0, 0)}, {static_cast<int32_t>(RGB(255, 0, 0)), kBackground}};
    for (const auto& c : cases) {
        TestCanvas canvas(kSide, kSide);
        ASSERT_TRUE(yqDrawBitmapRes(canvas.Dc(), GetModuleHandleW(nullptr), kGreyRedBitmap, 10, 12, 16, 16,
                                    c.transparent));
        EXPECT_EQ(canvas.At(10, 12), RGB(192, 192, 192));
        // The bitmap starts at (10, 12) and is 16 pixels each way, so (25, 27) is its last pixel
        // and column 26 is the first one outside.
        EXPECT_EQ(canvas.At(25, 27), c.right);
        EXPECT_EQ(canvas.At(26, 20), kBackground) << "drawn in its own size";
        EXPECT_EQ(canvas.At(9, 12), kBackground);
    }
    TestCanvas canvas(kSide, kSide);
    // An id without a resource and a negative id are both refused, and the count below shows that
    // the canvas stayed untouched.
    EXPECT_FALSE(yqDrawBitmapRes(canvas.Dc(), GetModuleHandleW(nullptr), 9999, 0, 0, 16, 16, kNoTransparentColor));
    EXPECT_FALSE(yqDrawBitmapRes(canvas.Dc(), GetModuleHandleW(nullptr), -1, 0, 0, 16, 16, kNoTransparentColor));
    EXPECT_EQ(canvas.CountOther(kBackground, 0, 0, kSide, kSide), 0);
}

TEST(YqGdi, CornerBitmapLeavesItsWhiteTransparentAndIsNothingWhenCleared)
{
    // 18 x 18, white, with a black top-left and a red bottom-right pixel.
    std::vector<uint32_t> pixels(kCornerBitmapSize * kCornerBitmapSize, 0x00FFFFFF);
    pixels.front() = 0;
    // The pixels are stored as 0x00RRGGBB, so this is red, whereas a COLORREF keeps red in the low
    // byte.
    pixels.back() = 0x00FF0000;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kCornerBitmapSize;
    // Top-down rows make the first element of the vector the top left pixel and the last one the
    // bottom right.
    info.bmiHeader.biHeight = -kCornerBitmapSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const GdiBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bitmap);
    // Rows of 32-bit pixels need no padding, so a single copy fills the whole bitmap.
    std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));

    // The corner bitmap is a setting that outlasts this test. The earlier handle is kept and put
    // back at the end, before the local bitmap is destroyed.
    const HBITMAP before = yqSetCornerBitmap(bitmap.Get());
    TestCanvas canvas(kSide, kSide);
    EXPECT_TRUE(yqDrawCornerBitmap(canvas.Dc()));
    // The bitmap is drawn one pixel in from the corner and covers 1 to 18 both ways, so its first
    // pixel lands on (1, 1) and its last on (18, 18), while 0 and 19 stay free.
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(18, 18), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(9, 9), kBackground) << "white is transparent";
    EXPECT_EQ(canvas.At(0, 0), kBackground);
    EXPECT_EQ(canvas.At(19, 19), kBackground);

    // With the setting cleared, drawing must answer false and change nothing.
    yqSetCornerBitmap(nullptr);
    TestCanvas empty(kSide, kSide);
    EXPECT_FALSE(yqDrawCornerBitmap(empty.Dc()));
    EXPECT_EQ(empty.CountOther(kBackground, 0, 0, kSide, kSide), 0);
    yqSetCornerBitmap(before);
}

TEST(YqGdi, TransparentCopiesComeFromTheSystemFoldersLibrary)
{
    TestCanvas source(8, 8);
    // The right edge is exclusive, so columns 0 to 3 turn red and columns 4 to 7 keep the canvas
    // fill.
    const RECT half{0, 0, 4, 8};
    const GdiBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    FillRect(source.Dc(), &half, red.Get());
    TestCanvas target(8, 8);
    const RECT all{0, 0, 8, 8};
    // White sets the target apart from both source colours, so it shows where the copy left a
    // pixel out.
    FillRect(target.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_NE(yqTransparentBlt(target.Dc(), 0, 0, 8, 8, source.Dc(), 8, 8, RGB(255, 0, 0)), 0);
    EXPECT_EQ(target.At(1, 1), RGB(255, 255, 255)) << "the transparent colour lets the target show";
    EXPECT_EQ(target.At(6, 1), kBackground);

    // This call only finds a library that is already loaded and does not load one, so it has to
    // come after the copy.
    const HMODULE loaded = GetModuleHandleW(L"msimg32.dll");
    ASSERT_NE(loaded, nullptr);
    std::array<wchar_t, MAX_PATH> path{};
    ASSERT_GT(GetModuleFileNameW(loaded, path.data(), MAX_PATH), 0u);
    const std::u16string expected = yqSystemLibraryPath(u"msimg32.dll");
    // Compared without regard to case, since Windows paths may differ in it; -1 means that the
    // text ends at its terminator.
    EXPECT_EQ(CompareStringOrdinal(path.data(), -1, reinterpret_cast<const wchar_t*>(expected.c_str()), -1, TRUE),
              CSTR_EQUAL);
}

// The names of the libraries the module imports, from its own import table.
std::vector<std::string> ImportedLibraries(HMODULE module)
{
    // A module handle is the address where the image is mapped, and the addresses in its headers
    // are offsets from there.
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<std::string> names;
    // A zero address means that the module has no import table.
    if (directory.VirtualAddress == 0)
        return names;
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        std::string name(reinterpret_cast<const char*>(base + entry->Name));
        // Import names may be recorded in either case, so they are lowered for the plain
        // comparisons in the test.
        for (char& c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        names.push_back(name);
    }
    return names;
}

TEST(YqGdi, TheImagingLibraryIsNeverBoundByItsBareName)
{
    // An imported library is looked for in the program's folder first, where a planted copy wins.
    const std::vector<std::string> imports = ImportedLibraries(GetModuleHandleW(nullptr));
    ASSERT_FALSE(imports.empty());
    // Finding a library that is surely imported shows that the table was read properly; without
    // it, the absence checked next would prove little.
    EXPECT_NE(std::find(imports.begin(), imports.end(), "gdi32.dll"), imports.end());
    EXPECT_EQ(std::find(imports.begin(), imports.end(), "msimg32.dll"), imports.end());
}

} // namespace
