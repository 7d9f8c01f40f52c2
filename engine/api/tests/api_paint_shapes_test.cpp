// The paint exports of scratch geometry, texts, fonts and paint images: refused outside the
// window's paint, drawing inside it on a recording canvas, a closed font leaving no window with
// it, and paint images made, turned, greyed and read back pixel by pixel.
#include "engine/api/api_ptbuf.h"
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/runtime/api_state.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_paint_objects.h"
#include "engine/window/wnd_state.h"
#include "include/zorvik.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Written to the error code before each call and expected there afterwards, so a call that sets or
// clears the code is noticed.
constexpr int32_t kPaintShapesErrorMark = 4712;

// The result points into the string and is valid only as long as the string is. A temporary built
// in the argument list lives until the call has returned.
const ZVCHAR* PaintShapesZ(const std::u16string& s)
{
    return reinterpret_cast<const ZVCHAR*>(s.c_str());
}

// A vector font of boxes: every digit and letter a 60 x 100 box in a cell 100 wide.
std::vector<uint8_t> PaintShapesFontBytes()
{
    fontbuilder::Font font;
    font.name = "boxes";
    const std::vector<fontbuilder::Point> box{{0, 0, 1}, {60, 0, 1}, {60, 100, 1}, {0, 100, 1}, {0, 0, 1}};
    // The space has no outline but the same advance as the boxes, so it moves the text on without
    // drawing.
    font.glyphs.push_back({u' ', 60, 100, "space", {}});
    for (char16_t c = u'0'; c <= u'9'; ++c)
        font.glyphs.push_back({c, 60, 100, std::string(1, static_cast<char>(c)), {box}});
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        font.glyphs.push_back({c, 60, 100, std::string(1, static_cast<char>(c)), {box}});
    return fontbuilder::Build(font);
}

// The window itself is never painted here. A test opens a WndHostPaintScope over the recording
// canvas, calls the exports while the scope lives, and then examines the recorded operations.
// Geometry, font and view are made once in the constructor and shared by the calls of a test.
class ApiPaintShapes : public WindowFixture {
protected:
    ApiPaintShapes() : window(MakeWindow())
    {
        // 100 x 100 drawing units at 0.25 units per pixel.
        wndTestEditView(*window, [&](WndViewState& v) {
            // The view is set directly, so pixels follow by plain arithmetic: x / 0.25 across and
            // (100 - y) / 0.25 down. The point (10, 20) falls on pixel (40, 320).
            v.pixelSize = 0.25;
            v.left = 0.0;
            v.top = 100.0;
            v.visible = CGeRect{0.0, 0.0, 100.0, 100.0};
        });
        hWnd = window->Handle();
        buffer = zvPaint_CreatePtbuf();
        mpgon = zvPaint_CreateMpgon();
        zvPaint_PtbufAddRect2(buffer, 10, 10, 30, 20, 0, 0);
        zvPaint_MpgonAddPgon(mpgon, buffer);
        // A font of the interface's list holding the fixture font.
        hFont = zvPaint_FontOpenZV(PaintShapesZ(u"no such font"));
        fontBytes = PaintShapesFontBytes();
        // The name matches no font, yet a handle comes back; the boxes are loaded into the object
        // behind it, so the tests depend on no installed font.
        CYqFont* font = apiHandleGet<CYqFont>(hFont);
        if (font)
            font->LoadMemory(fontBytes);
    }
    ~ApiPaintShapes() override
    {
        zvPaint_FontClose(hFont);
        zvPaint_DeletePtbuf(buffer);
        zvPaint_DeleteMpgon(mpgon);
        // These settings are put with handle 0 and belong to no window, so a value left by one
        // test would change how the next one draws.
        zvPropPutBool(0, CAD_PROP_G_PTBUFCLR, 0);
        zvPropPutBool(0, CAD_PROP_G_MPGONCLR, 0);
        zvPropPutInt(0, CAD_PROP_G_TEXT_ALIGN, 0);
        zvPropPutFloat(0, CAD_PROP_G_TEXT_H, 3.0);
        // Paint images are kept in a list outside the fixture. It must be empty for the image
        // test, which expects its own first image at the head.
        wndPaintImagesFree();
    }

    // The extents, in drawing units, of every point the canvas drew after op number from.
    CGeRect DrawnBox(size_t from) const
    {
        // The box starts inside out, so the first point sets all four sides. If nothing was drawn
        // it stays that way, and a comparison with real extents fails.
        CGeRect box{1e300, 1e300, -1e300, -1e300};
        for (size_t i = from; i < canvas.ops.size(); ++i) {
            for (const WndPixel& p : canvas.ops[i].points) {
                // The reverse of the view's mapping: pixel (40, 320) gives (10, 20) again. Pixels
                // are whole, so a coordinate can be off by up to a quarter of a unit, which is why
                // the tests allow 0.3.
                const CGePoint d{window->View().left + p.x * window->View().pixelSize,
                                 window->View().top - p.y * window->View().pixelSize};
                box.left = std::min(box.left, d.x);
                box.right = std::max(box.right, d.x);
                box.bottom = std::min(box.bottom, d.y);
                box.top = std::max(box.top, d.y);
            }
        }
        return box;
    }

    std::unique_ptr<ZvWindow> window;
    ZVHANDLE hWnd = 0;
    ZVHANDLE buffer = 0;
    ZVHANDLE mpgon = 0;
    ZVHANDLE hFont = 0;
    std::vector<uint8_t> fontBytes;
    // 400 pixels at 0.25 units each cover exactly the 100 units of the view.
    WndRecordingCanvas canvas{400, 400};
};

} // namespace

TEST_F(ApiPaintShapes, EveryMemberIsRefusedOutsideThePaintAndDrawsInIt)
{
    // The hatch lines go into a handle of their own, so DrawMpgon and DrawHatch are each tried
    // with separate geometry.
    const ZVHANDLE hatch = zvPaint_CreateMpgon();
    ASSERT_EQ(zvPaint_HatchGen(mpgon, hatch, 2.0, 0.5, 0.0), 1);
    const std::u16string text = u"AB1";
    struct Call {
        const char* name;
        std::function<int32_t(ZVHANDLE)> call;
    };
    // Each entry leaves only the window open, so the same drawing can be tried with the right
    // handle, with none and with one of another kind. The lambdas hold references to the locals
    // above, which must outlive the loop.
    const std::vector<Call> calls{
        {"DrawPtbuf", [&](ZVHANDLE w) { return zvPaint_DrawPtbuf(w, buffer, 1); }},
        {"DrawMpgon", [&](ZVHANDLE w) { return zvPaint_DrawMpgon(w, mpgon, 1, 1); }},
        {"DrawHatch", [&](ZVHANDLE w) { return zvPaint_DrawHatch(w, hatch); }},
        {"DrawText", [&](ZVHANDLE w) { return zvPaint_DrawText(w, 20, 50, PaintShapesZ(text)); }},
        {"DrawText2", [&](ZVHANDLE w) { return zvPaint_DrawText2(w, 10, 60, 60, 60, CAD_TA_FIT, PaintShapesZ(text)); }},
        {"DrawArcText",
         [&](ZVHANDLE w) { return zvPaint_DrawArcText(w, PaintShapesZ(text), 50, 50, 20, 1.0, 1, 5, 1, 0); }},
        {"DrawCPrompt", [&](ZVHANDLE w) { return zvPaint_DrawCPrompt(w, 10, 10, 0, PaintShapesZ(text)); }},
    };
    ASSERT_EQ(zvPaint_FontSelect(hWnd, hFont), 0) << "outside the paint";
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        apiState().errorCode = kPaintShapesErrorMark;
        const size_t before = canvas.ops.size();
        // The handle is valid here; the call is refused only because no paint is under way.
        EXPECT_EQ(c.call(hWnd), 0);
        {
            // The window counts as painting for as long as this object lives, so the inner braces
            // mark the start and end of the paint.
            const WndHostPaintScope scope(*window, canvas);
            EXPECT_EQ(c.call(0), 0);
            // The handle of a point buffer is a live handle but not a window, and it is refused
            // like 0, with nothing recorded.
            EXPECT_EQ(c.call(buffer), 0);
            EXPECT_EQ(canvas.ops.size(), before);
            // A font can be selected only during the paint, so this cannot be done once before the
            // loop.
            ASSERT_EQ(zvPaint_FontSelect(hWnd, hFont), 1);
            EXPECT_EQ(c.call(hWnd), 1);
            // The result 1 alone would not show that anything was drawn; the canvas must have
            // grown too.
            EXPECT_GT(canvas.ops.size(), before);
        }
        // Neither the refusals nor the successful call touched the error code.
        EXPECT_EQ(apiState().errorCode, kPaintShapesErrorMark);
    }
    // Texts fitted between points take only the aligned and fitted alignments, and points apart.
    const WndHostPaintScope scope(*window, canvas);
    EXPECT_EQ(zvPaint_DrawText2(hWnd, 10, 60, 60, 60, CAD_TA_CENCEN, PaintShapesZ(text)), 0);
    EXPECT_EQ(zvPaint_DrawText2(hWnd, 10, 60, 10, 60, CAD_TA_FIT, PaintShapesZ(text)), 0);
    EXPECT_EQ(zvPaint_DrawTextBC(hWnd, 0, 0.2, -1.0, 0, PaintShapesZ(text)), 0);
    EXPECT_EQ(zvPaint_DrawTextBC(hWnd, 0, 0.2, 3.0, 3, PaintShapesZ(text)), 0);
    // A zero handle for the object to draw is refused even though the window is painting.
    EXPECT_EQ(zvPaint_DrawTIN(hWnd, 0), 0);
    zvPaint_DeleteMpgon(hatch);
}

TEST_F(ApiPaintShapes, ShapesAreSkippedOffTheViewAndEmptiedWhenAsked)
{
    const WndHostPaintScope scope(*window, canvas);
    // Off the view: nothing drawn, still 1.
    const ZVHANDLE far = zvPaint_CreatePtbuf();
    // The line runs from (200, 200) to (300, 300), wholly beyond the visible square of 0 to 100.
    zvPaint_PtbufAddLine(far, 200, 200, 300, 300);
    size_t before = canvas.ops.size();
    EXPECT_EQ(zvPaint_DrawPtbuf(hWnd, far, 0), 1);
    EXPECT_EQ(canvas.ops.size(), before);
    // In view: one polyline at its pixels, closed on request.
    before = canvas.ops.size();
    ASSERT_EQ(zvPaint_DrawPtbuf(hWnd, buffer, 1), 1);
    // The limits are those of the fixture's rectangle, from (10, 10) to (30, 20).
    const CGeRect box = DrawnBox(before);
    EXPECT_NEAR(box.left, 10.0, 0.3);
    EXPECT_NEAR(box.right, 30.0, 0.3);
    EXPECT_NEAR(box.top, 20.0, 0.3);
    // Emptied after drawing when the settings say so.
    ASSERT_EQ(zvPropPutBool(0, CAD_PROP_G_PTBUFCLR, 1), 1);
    ASSERT_EQ(zvPropPutBool(0, CAD_PROP_G_MPGONCLR, 1), 1);
    EXPECT_EQ(zvPaint_DrawPtbuf(hWnd, buffer, 0), 1);
    // Only the points are gone; the handle still leads to its buffer, and the fixture deletes it
    // later as usual.
    EXPECT_EQ(apiPtbuf(buffer)->Points().Count(), 0);
    EXPECT_EQ(zvPaint_DrawMpgon(hWnd, mpgon, 0, 0), 1);
    EXPECT_TRUE(apiMpgon(mpgon)->Polygons().Empty());
    zvPaint_DeletePtbuf(far);
}

TEST_F(ApiPaintShapes, TextsAlignFitAndFollowAnArc)
{
    const WndHostPaintScope scope(*window, canvas);
    ASSERT_EQ(zvPaint_FontSelect(hWnd, hFont), 1);
    // At height 10 the font's 100 units become 10, so a box is 6 wide and each advance is 10.
    ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_TEXT_H, 10.0), 1);
    const std::u16string text = u"AAA";
    // "AAA" is 26 wide (two advances of 10 and a box of 6) and 10 high.
    struct Case {
        int32_t align;
        double left;
        double bottom;
    };
    // The point (50, 50) is a different spot of the text in each case. For 4 it is the middle: 50
    // - 13 = 37 and 50 - 5 = 45. For 8 it is the upper right corner: 50 - 26 = 24 and 50 - 10 =
    // 40. For 2 it is the lower right corner, and 10 gives the same place as 0.
    for (const Case& c : {Case{0, 50, 50}, Case{4, 37, 45}, Case{8, 24, 40}, Case{10, 50, 50}, Case{2, 24, 50}}) {
        SCOPED_TRACE(c.align);
        ASSERT_EQ(zvPropPutInt(0, CAD_PROP_G_TEXT_ALIGN, c.align), 1);
        const size_t before = canvas.ops.size();
        ASSERT_EQ(zvPaint_DrawText(hWnd, 50, 50, PaintShapesZ(text)), 1);
        const CGeRect box = DrawnBox(before);
        EXPECT_NEAR(box.left, c.left, 0.3);
        EXPECT_NEAR(box.bottom, c.bottom, 0.3);
        // The alignment may move the text but not change its width.
        EXPECT_NEAR(box.right - box.left, 26.0, 0.5);
    }
    zvPropPutInt(0, CAD_PROP_G_TEXT_ALIGN, 0);
    // Fitted: the text ends at the second point; the settings are as they were afterwards.
    size_t before = canvas.ops.size();
    // The points are 52 apart and the text is 26 wide, so it is stretched to twice its width while
    // the height stays 10.
    ASSERT_EQ(zvPaint_DrawText2(hWnd, 10, 20, 62, 20, CAD_TA_FIT, PaintShapesZ(text)), 1);
    CGeRect box = DrawnBox(before);
    EXPECT_NEAR(box.left, 10.0, 0.3);
    EXPECT_NEAR(box.right, 62.0, 0.3);
    EXPECT_NEAR(box.top - box.bottom, 10.0, 0.3);
    // The stretching must not remain in the shared setting, or every later text would be drawn
    // wide.
    EXPECT_EQ(zvPropGetFloat(0, CAD_PROP_G_TEXT_WS), 1.0);
    // Aligned: the height grows with the width.
    before = canvas.ops.size();
    ASSERT_EQ(zvPaint_DrawText2(hWnd, 10, 20, 62, 20, CAD_TA_ALIGNED, PaintShapesZ(text)), 1);
    box = DrawnBox(before);
    // The same factor, 52 / 26 = 2, now applies to the height as well, so 10 becomes 20.
    EXPECT_NEAR(box.top - box.bottom, 20.0, 0.3);
    EXPECT_EQ(zvPropGetFloat(0, CAD_PROP_G_TEXT_H), 10.0);
    // Along a circle: every glyph point lies between the circle and the circle H further out.
    for (const int32_t cw : {0, 1}) {
        SCOPED_TRACE(cw);
        before = canvas.ops.size();
        // The text height is the argument 5 and not the setting, which is still 10; the outer
        // limit of 35 holds only for the former.
        ASSERT_EQ(zvPaint_DrawArcText(hWnd, PaintShapesZ(text), 50, 50, 30, kGeHalfPi, cw, 5, 1, 1), 1);
        // Without a recorded operation the loop below would check nothing and the test would pass
        // empty.
        ASSERT_GT(canvas.ops.size(), before);
        for (size_t i = before; i < canvas.ops.size(); ++i) {
            for (const WndPixel& p : canvas.ops[i].points) {
                // The pixel is turned back into drawing units and measured from the centre (50,
                // 50). The margin of 0.5 takes in the rounding to whole pixels on both axes.
                const double r = std::hypot(p.x * 0.25 - 50.0, 100.0 - p.y * 0.25 - 50.0);
                EXPECT_GT(r, 30.0 - 0.5);
                EXPECT_LT(r, 35.0 + 0.5);
            }
        }
    }
}

TEST_F(ApiPaintShapes, ClosingASelectedFontReturnsTheWindowToItsDefault)
{
    const ZVHANDLE other = zvPaint_FontOpenZV(PaintShapesZ(u"another"));
    {
        const WndHostPaintScope scope(*window, canvas);
        ASSERT_EQ(zvPaint_FontSelect(hWnd, other), 1);
    }
    // The selection outlives the paint in which it was made, so closing the font has to look after
    // windows that are not painting.
    EXPECT_EQ(window->paintFont, apiHandleGet<CYqFont>(other));
    ASSERT_EQ(zvPaint_FontClose(other), 1);
    EXPECT_EQ(window->paintFont, nullptr);
    // The handle died with the first close, so a second one is refused and does no harm.
    EXPECT_EQ(zvPaint_FontClose(other), 0);
    // Painting afterwards reads no freed font (the sanitizer would tell): it falls back to the
    // first built-in font, or draws nothing when the engine has none.
    const WndHostPaintScope scope(*window, canvas);
    // The result is left unchecked because both outcomes are allowed.
    zvPaint_DrawText(hWnd, 10, 10, PaintShapesZ(u"A"));
    EXPECT_EQ(zvPaint_FontSelect(hWnd, other), 0);
    // A live handle of another kind is refused as well, and the buffer remains for the fixture to
    // delete.
    EXPECT_EQ(zvPaint_FontClose(buffer), 0);
}

TEST_F(ApiPaintShapes, PaintImagesAreMadeWalkedGreyedAndReadBackPixelByPixel)
{
    // Identifiers may be negative. The images are walked in the order they were added, not by
    // identifier, and the walk ends with 0.
    const ZVHANDLE a = zvPaint_ImageAdd(-7);
    const ZVHANDLE b = zvPaint_ImageAdd(9);
    EXPECT_EQ(zvPaint_ImageGetFirst(), a);
    EXPECT_EQ(zvPaint_ImageGetNext(a), b);
    EXPECT_EQ(zvPaint_ImageGetNext(b), 0u);
    EXPECT_EQ(zvPaint_ImageGetByID(-7), a);
    EXPECT_EQ(zvPaint_ImageGetByID(8), 0u);
    // Made anew: a side below 2 leaves the image empty.
    EXPECT_EQ(zvPaint_ImageCreate(a, 1, 5), 0);
    EXPECT_TRUE(apiHandleGet<CPaintImage>(a)->dib.Empty());
    ASSERT_EQ(zvPaint_ImageCreate(a, 3, 2), 1);
    // A reference into the image object, so it shows what later calls do to the image, but it must
    // not be read once the image is deleted.
    const CYqDib& dib = apiHandleGet<CPaintImage>(a)->dib;
    EXPECT_EQ(dib.Width(), 3u);
    EXPECT_EQ(dib.Height(), 2u);
    EXPECT_EQ(dib.Stride(), 12u);
    // 150 pixels to the inch: 150 / 0.0254 is 5905.5 to the metre, cut to a whole number.
    EXPECT_EQ(dib.header.biXPelsPerMeter, 5905);
    struct Pixel {
        int32_t x;
        int32_t y;
        uint8_t r;
        uint8_t g;
        uint8_t b;
    };
    // Two opposite corners would reveal a flipped or shifted row. The third pixel has three
    // different channels, so exchanged colours show too.
    const Pixel pixels[] = {{0, 0, 255, 0, 0}, {2, 1, 0, 0, 255}, {1, 1, 10, 20, 30}};
    for (const Pixel& p : pixels)
        ASSERT_EQ(zvPaint_ImageSetPixel(a, p.x, p.y, p.r, p.g, p.b), 1);
    // With a width of 3 the last column is 2, so 3 is the first one outside; a negative row is
    // refused in the same way.
    EXPECT_EQ(zvPaint_ImageSetPixel(a, 3, 0, 1, 1, 1), 0);
    EXPECT_EQ(zvPaint_ImageSetPixel(a, 0, -1, 1, 1, 1), 0);
    // The target had no pixels of its own yet and takes over the size and content of the source.
    ASSERT_EQ(zvPaint_ImageCopy(a, b), 1);
    const CYqDib& copy = apiHandleGet<CPaintImage>(b)->dib;
    for (const Pixel& p : pixels) {
        uint8_t r = 0, g = 0, bl = 0;
        ASSERT_TRUE(copy.GetPixelRgb(static_cast<uint32_t>(p.x), static_cast<uint32_t>(p.y), r, g, bl));
        EXPECT_EQ(r, p.r);
        EXPECT_EQ(g, p.g);
        EXPECT_EQ(bl, p.b);
    }
    // Grey: 0.299 R + 0.587 G + 0.114 B, in 8 bits; pixels of another depth are then refused.
    ASSERT_EQ(zvPaint_ImageGray(b), 1);
    EXPECT_EQ(copy.Bits(), 8u);
    uint8_t grey = 0;
    // A grey pixel holds an index, so its colour has to be looked up in the palette.
    ASSERT_TRUE(copy.GetPixelIndex(0, 0, grey));
    uint8_t gr = 0, gg = 0, gb = 0;
    ASSERT_TRUE(copy.GetPalColor(grey, gr, gg, gb));
    // Pixel (0, 0) was pure red: 0.299 * 255 = 76.2, which is 76 in eight bits, with one step
    // allowed for rounding.
    EXPECT_NEAR(gr, 76, 1);
    EXPECT_EQ(zvPaint_ImageSetPixel(b, 0, 0, 1, 1, 1), 0);
    EXPECT_EQ(zvPaint_ImageResize(b, 1, 5, CAD_IMGRES_BOX), 0);
    EXPECT_EQ(zvPaint_ImageRotate(b, 0.0), 0);
    // The clip outline of a turned 200 x 100 image.
    ASSERT_EQ(zvPaint_ImageCreate(a, 200, 100), 1);
    const ZVHANDLE clip = zvPaint_ImageGetPtbuf(a, kGeHalfPi);
    ASSERT_NE(clip, 0u);
    // The outline is given as fractions of the turned image's box, so the sides 200 and 100 do not
    // appear. After a quarter turn the corners fall on the corners of that box, and their order is
    // checked as well.
    const double expected[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    int i = 0;
    double x = 0.0, y = 0.0;
    // The argument 0 asks for the first point and 1 for the next; the result 0 ends the walk.
    for (int32_t ok = zvPaint_PtbufGetPoint(clip, 0, &x, &y); ok; ok = zvPaint_PtbufGetPoint(clip, 1, &x, &y), ++i) {
        // Stops the test before a fifth point would read past the table; the count after the loop
        // catches too few points.
        ASSERT_LT(i, 4);
        EXPECT_NEAR(x, expected[i][0], 1e-12);
        EXPECT_NEAR(y, expected[i][1], 1e-12);
    }
    EXPECT_EQ(i, 4);
    // Without a turn there is no outline to clip, and no buffer is made.
    EXPECT_EQ(zvPaint_ImageGetPtbuf(a, 0.0), 0u);
    // The outline is a new buffer that belongs to the caller.
    zvPaint_DeletePtbuf(clip);
    EXPECT_EQ(zvPaint_ImageDelete(a), 1);
    EXPECT_EQ(zvPaint_ImageDelete(a), 0);
    // Deleting the head of the list makes the second image the first.
    EXPECT_EQ(zvPaint_ImageGetFirst(), b);
    EXPECT_EQ(zvPaint_ImageCopy(a, b), 0);
    EXPECT_EQ(zvPaint_ImageLoad(b, nullptr), 0) << "no remembered name";
}

TEST_F(ApiPaintShapes, GlyphsAreFilledOnlyFromTheFinenessThatHasCurves)
{
    // The same boxes as a font of filled outlines.
    fontbuilder::Font filled;
    filled.name = "filled";
    filled.filled = true;
    const std::vector<fontbuilder::Point> box{{0, 0, 1}, {60, 0, 1}, {60, 100, 1}, {0, 100, 1}, {0, 0, 1}};
    filled.glyphs.push_back({u'A', 60, 100, "A", {box}});
    const std::vector<uint8_t> bytes = fontbuilder::Build(filled);
    CYqFont* font = apiHandleGet<CYqFont>(hFont);
    ASSERT_NE(font, nullptr);
    // The new outlines replace the boxes behind the fixture's own handle, so the fixture still
    // closes the font.
    ASSERT_TRUE(font->LoadMemory(bytes));
    ASSERT_TRUE(font->Filled());
    const WndHostPaintScope scope(*window, canvas);
    ASSERT_EQ(zvPaint_FontSelect(hWnd, hFont), 1);
    ASSERT_EQ(zvPropPutBool(0, CAD_PROP_G_TEXT_FILL, 1), 1);
    // At 0.25 units a pixel: 2 units are 8 pixels (fineness 0, outlines), 2.5 units 10 pixels.
    struct Case {
        double height;
        bool filledPath;
    };
    for (const Case& c : {Case{2.0, false}, Case{2.5, true}}) {
        SCOPED_TRACE(c.height);
        ASSERT_EQ(zvPropPutFloat(0, CAD_PROP_G_TEXT_H, c.height), 1);
        // The counts below cover the whole canvas, so the operations of the previous height must
        // go first.
        canvas.ops.clear();
        ASSERT_EQ(zvPaint_DrawText(hWnd, 50, 50, PaintShapesZ(u"A")), 1);
        // A filled glyph may reach the canvas as any of these three operations, and one of them is
        // enough.
        const bool filledPath = canvas.Count(WndCanvasOpKind::FillPath) + canvas.Count(WndCanvasOpKind::StrokeAndFillPath) +
                                    canvas.Count(WndCanvasOpKind::Polygon) >
                                0;
        EXPECT_EQ(filledPath, c.filledPath);
        // The small text must still appear as outlines; being unfilled does not mean being left
        // out.
        EXPECT_FALSE(canvas.ops.empty());
    }
    // The fixture's destructor does not put this setting back, so the test does it here.
    zvPropPutBool(0, CAD_PROP_G_TEXT_FILL, 0);
}
