// The paint exports: refused outside the window's paint without touching the error code, their
// handles checked by kind and list, and what they draw on a recording canvas.
#include "engine/api/api_startup.h"
#include "engine/runtime/api_state.h"
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/wnd_paint_objects.h"
#include "include/zorvik.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Calls the paint exports as a host would and compares their return values and the ops left on a
// recording canvas with expected ones. A WndHostPaintScope ties a window to a canvas for as long
// as it lives, so most tests open one first, draw through the window handle and then read the
// canvas. Pens and brushes last for one such scope, while images stand in an engine-wide list that
// the fixture empties after a test. The view is fixed at 400 x 400 pixels for 100 x 100 drawing
// units, which lets expected pixels be worked out by hand.
constexpr double kPaintTestNaN = std::numeric_limits<double>::quiet_NaN();
// An error code no export stores, to see that the paint exports leave it alone.
constexpr int32_t kPaintTestErrorMark = 4711;

// The window, its handle and the canvas are made anew for each test. The destructor body runs
// before the members go, so the images are freed while the window still exists.
class ApiPaint : public WindowFixture {
protected:
    ApiPaint() : window(MakeWindow())
    {
        // A view of 100 x 100 drawing units at 0.25 units per pixel.
        wndTestEditView(*window, [&](WndViewState& v) {
            // 100 units at 0.25 units per pixel make 400 pixels, the size of the canvas below. The
            // pixel figures in the tests rest on this: 1 unit is 4 pixels.
            v.pixelSize = 0.25;
            v.left = 0.0;
            v.top = 100.0;
            v.visible = CGeRect{0.0, 0.0, 100.0, 100.0};
        });
        hWnd = window->Handle();
    }
    // zvPaint_ImageAdd takes no window, so an image does not go away with one. Without this call,
    // images of one test would still be listed in the next.
    ~ApiPaint() override { wndPaintImagesFree(); }

    // Ops pile up over the calls of a test, so the newest polyline is the last one. With none
    // painted the result is an empty list, which fails a comparison instead of reading past the
    // end.
    std::vector<WndPixel> LastPolyline() const
    {
        const auto lines = canvas.Painted(WndCanvasOpKind::Polyline);
        return lines.empty() ? std::vector<WndPixel>{} : lines.back()->points;
    }

    std::unique_ptr<ZvWindow> window;
    ZVHANDLE hWnd = 0;
    WndRecordingCanvas canvas{400, 400};
};

// The seeds of the paint exports' fuzz target, when a folder is named for them: steps of 18 bytes
// (the call, a small value, two reals).
void WritePaintFuzzSeed()
{
    // Without the variable nothing is written, so an ordinary test run leaves no files behind.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    struct Step {
        uint8_t call;
        int8_t small;
        double a;
        double b;
    };
    const Step steps[] = {
        {0, 2, 0, 0},   {1, 0, 1e-300, 0}, {4, 1, 0.0, 0},  {4, 0, 5.0, 0},   {5, 3, 0, 0},   {6, 1, 0, 0},
        {7, 0, 10, 20}, {8, 0, 50, 0},     {9, 0, 1, 90},   {10, 2, 50, 50},  {11, 1, 5, 5},  {12, 0, 40, 40},
        {13, 1, 10, 0.1}, {14, 2, 10, 10}, {2, 0, 1e-3, 0}, {3, 9, 2.0, 0},   {4, 0, 1e9, 0}, {15, 0, 0, 0},
        {4, 0, 1.0, 0}, {7, 0, 1, 2},      {15, 0, 0, 0},   {6, 0, 0, 0},
    };
    std::vector<uint8_t> bytes;
    for (const Step& step : steps) {
        // The fields are packed one by one because the struct itself has padding after its two
        // small members. Packed, a step is 1 + 1 + 8 + 8 = 18 bytes, and the 22 steps give 396.
        // The reals start at offsets 2 and 10, which are not aligned for a double, hence memcpy.
        uint8_t raw[18]{};
        raw[0] = step.call;
        raw[1] = static_cast<uint8_t>(step.small);
        std::memcpy(raw + 2, &step.a, sizeof(double));
        std::memcpy(raw + 10, &step.b, sizeof(double));
        bytes.insert(bytes.end(), raw, raw + sizeof(raw));
    }
    // An existing folder is no error here, and opening the stream below truncates an earlier seed,
    // so repeated runs end with the same file.
    const std::filesystem::path folder = std::filesystem::path(corpus) / "paint";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "every_call", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every paint member with a window, called with the window handle given.
struct PaintCall {
    // More than a label for messages: the test below looks for "ID" in it to tell which calls
    // cannot succeed on their own. Keep that in mind when adding or renaming a row.
    const char* name;
    std::function<int64_t(ZVHANDLE hWnd, ZVHANDLE hImage)> call;
};

// The results are widened to int64_t so that exports returning a handle and those returning a flag
// fit one table, with 0 meaning refused for both. Calls that need no image ignore the second
// handle.
const std::vector<PaintCall>& PaintCalls()
{
    static const std::vector<PaintCall> calls{
        {"PenCreate", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_PenCreate(w, 1, 0xFF, 1.0, CAD_PS_SOLID); }},
        {"PenSelectID", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_PenSelectID(w, 1); }},
        {"BrushCreate", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_BrushCreate(w, 1, 0xFF, CAD_FILL_SOLID, 255); }},
        {"BrushSelectID", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_BrushSelectID(w, 1); }},
        {"DrawLine", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_DrawLine(w, 10, 10, 20, 20); }},
        {"DrawRect", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_DrawRect(w, 50, 50, 10, 10); }},
        {"DrawRect2", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_DrawRect2(w, 10, 10, 20, 20); }},
        {"DrawPoint", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_DrawPoint(w, 50, 50, 0, 0); }},
        {"DrawPickBox", [](ZVHANDLE w, ZVHANDLE) { return zvPaint_DrawPickBox(w); }},
        {"DrawImage", [](ZVHANDLE w, ZVHANDLE i) { return zvPaint_DrawImage(w, i, 10, 10, 0.1, 0, 0, 0); }},
        {"DrawImage2", [](ZVHANDLE w, ZVHANDLE i) { return zvPaint_DrawImage2(w, i, 10, 10, 10, 0, 0, 0, 0); }},
    };
    return calls;
}

TEST_F(ApiPaint, PaintMembersWorkOnlyDuringThePaintOfALiveWindow)
{
    const ZVHANDLE image = zvPaint_ImageAdd(1);
    ASSERT_NE(image, 0u);
    const auto other = MakeWindow();
    // A live handle of the wrong kind tests the kind check, which a made-up number would not
    // reach.
    const ZVHANDLE notAWindow = image;
    for (const PaintCall& c : PaintCalls()) {
        // Set again for each call, so that a changed code is blamed on the right row by the check
        // at the end of the loop.
        apiState().errorCode = kPaintTestErrorMark;
        const size_t opsBefore = canvas.ops.size();
        EXPECT_EQ(c.call(hWnd, image), 0) << c.name << " outside the paint";
        {
            // The other window paints onto the same canvas, so anything drawn by mistake here
            // would show up in the count of ops taken above.
            const WndHostPaintScope scope(*other, canvas);
            EXPECT_EQ(c.call(hWnd, image), 0) << c.name << " while another window paints";
        }
        {
            const WndHostPaintScope scope(*window, canvas);
            EXPECT_EQ(c.call(0, image), 0) << c.name << " without a window";
            EXPECT_EQ(c.call(notAWindow, image), 0) << c.name << " with an image for a window";
            // This has to come before the accepted call below, which may add ops of its own. It
            // covers all four refused calls of the row.
            EXPECT_EQ(canvas.ops.size(), opsBefore) << c.name << " drew while refused";
            // The two select-by-ID calls need a pen or brush made in the same paint. The one from
            // the PenCreate or BrushCreate row ended with that row's scope, so success is not
            // expected of them here.
            if (std::string(c.name).find("ID") == std::string::npos) {
                EXPECT_NE(c.call(hWnd, image), 0) << c.name << " in the paint";
            }
        }
        EXPECT_EQ(apiState().errorCode, kPaintTestErrorMark) << c.name;
    }
    WritePaintFuzzSeed();
}

TEST_F(ApiPaint, PenAndBrushHandlesAreGoodForTheirOwnWindowAndPaint)
{
    // Declared outside the block so that the handles outlive the paint they were made in and can
    // be tried again in the next one.
    ZVHANDLE pen = 0;
    ZVHANDLE brush = 0;
    const auto other = MakeWindow();
    WndRecordingCanvas otherCanvas;
    {
        const WndHostPaintScope scope(*window, canvas);
        // Both windows are in a paint at the same time. The refusals below therefore come from the
        // owner of the pen or brush, not from a window that is not painting.
        const WndHostPaintScope otherScope(*other, otherCanvas);
        pen = zvPaint_PenCreate(hWnd, 5, 0x0000FF, 0.0, CAD_PS_DASH);
        brush = zvPaint_BrushCreate(hWnd, 6, 0x00FF00, CAD_FILL_CROSS, 100);
        ASSERT_NE(pen, 0u);
        ASSERT_NE(brush, 0u);
        EXPECT_EQ(zvPaint_PenSelect(other->Handle(), pen), 0) << "a pen of another window";
        EXPECT_EQ(zvPaint_BrushSelect(other->Handle(), brush), 0) << "a brush of another window";
        EXPECT_EQ(zvPaint_PenSelect(hWnd, brush), 0) << "a brush for a pen";
        EXPECT_EQ(zvPaint_BrushSelect(hWnd, pen), 0) << "a pen for a brush";
        EXPECT_EQ(zvPaint_PenSelect(hWnd, 0), 0);

        EXPECT_EQ(zvPaint_PenSelect(hWnd, pen), 1);
        EXPECT_EQ(zvPaint_BrushSelect(hWnd, brush), 1);
        // The width of 0.0 given to PenCreate arrives on the canvas as a pen 1 pixel wide.
        EXPECT_EQ(canvas.CurrentPen().spec, (WndPenSpec{kWndPsDash, 1, 0x0000FF}));
        EXPECT_EQ(canvas.CurrentBrush().spec, (WndBrushSpec{kWndHsCross, 0x00FF00}));
        EXPECT_EQ(window->hostBrush.kind, CAD_FILL_CROSS);
        // The brush was made with transparency 100, yet a cross hatch is expected to stand at 255
        // once selected.
        EXPECT_EQ(window->hostBrush.transparency, 255);
        EXPECT_EQ(zvPaint_PenSelectID(hWnd, 5), 1);
        EXPECT_EQ(zvPaint_BrushSelectID(hWnd, 6), 1);
        // 6 is the brush's ID. Pens and brushes are looked up apart, so it names no pen.
        EXPECT_EQ(zvPaint_PenSelectID(hWnd, 6), 0);

        EXPECT_EQ(zvPaint_DrawLine(hWnd, 10, 10, 20, 20), 1);
        // The op keeps the pen it was drawn with, which shows that the selection reaches the
        // drawing and not just the canvas state.
        EXPECT_EQ(canvas.Painted(WndCanvasOpKind::Polyline).back()->pen, (WndPenSpec{kWndPsDash, 1, 0x0000FF}));
    }
    // The first paint ended with the block above. This is the same window and canvas again, so
    // only the change of paint can make the old handles and the ID fail.
    const WndHostPaintScope next(*window, canvas);
    EXPECT_EQ(zvPaint_PenSelect(hWnd, pen), 0) << "a pen kept from the last paint";
    EXPECT_EQ(zvPaint_BrushSelect(hWnd, brush), 0) << "a brush kept from the last paint";
    EXPECT_EQ(zvPaint_PenSelectID(hWnd, 5), 0);
}

TEST_F(ApiPaint, LinesAndRectanglesLieAtTheirPixels)
{
    const WndHostPaintScope scope(*window, canvas);
    wndState().pickBoxSize = 4;
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        std::vector<CGePoint> expected; // drawing units
    };
    // The pick box's half side of 4 pixels is 1 drawing unit here.
    const std::vector<CGePoint> pickSquare{{49, 49}, {49, 51}, {51, 51}, {51, 49}, {49, 49}};
    // DrawRect takes a centre and sizes: 50 ± 5 and 50 ± 2 give x from 45 to 55 and y from 48 to
    // 52. A width or height that is not above zero, NaN included, falls back to the pick-box
    // square. DrawRect2 starts at its first corner and goes along y first, without sorting the
    // corners, so (20, 10) to (10, 30) begins at (20, 10). The rectangles repeat their first point
    // to close.
    const std::vector<Case> cases{
        {"line", [&] { return zvPaint_DrawLine(hWnd, 10, 90, 20, 80); }, {{10, 90}, {20, 80}}},
        {"rectangle about its centre", [&] { return zvPaint_DrawRect(hWnd, 50, 50, 10, 4); },
         {{45, 48}, {45, 52}, {55, 52}, {55, 48}, {45, 48}}},
        {"pick-box square without a width", [&] { return zvPaint_DrawRect(hWnd, 50, 50, 0, 4); }, pickSquare},
        {"pick-box square without a height", [&] { return zvPaint_DrawRect(hWnd, 50, 50, 10, -1); }, pickSquare},
        {"pick-box square for a NaN width", [&] { return zvPaint_DrawRect(hWnd, 50, 50, kPaintTestNaN, 4); },
         pickSquare},
        {"rectangle from two corners", [&] { return zvPaint_DrawRect2(hWnd, 20, 10, 10, 30); },
         {{20, 10}, {20, 30}, {10, 30}, {10, 10}, {20, 10}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), 1) << c.what;
        std::vector<WndPixel> expected;
        // Expected points go through the window's own conversion, so rounding to pixels cannot
        // cause a difference.
        for (const CGePoint& p : c.expected)
            expected.push_back(window->DrwToPixel(p));
        EXPECT_EQ(LastPolyline(), expected) << c.what;
    }
    // The comparison above would still hold if the conversion itself had the wrong scale. This
    // pins it: 2 units at 0.25 units per pixel are 8 pixels, with pixel y growing downwards.
    const WndPixel low = window->DrwToPixel(49, 49);
    const WndPixel high = window->DrwToPixel(51, 51);
    EXPECT_EQ(high.x - low.x, 8) << "the pick box's side in pixels";
    EXPECT_EQ(low.y - high.y, 8);
}

TEST_F(ApiPaint, ThePickBoxIsASquareAboutTheCursorPixel)
{
    const WndHostPaintScope scope(*window, canvas);
    // The cursor is stored in pixels and the box is built in pixels, so the view's scale plays no
    // part: 100 ± 6 gives 94 and 106, 150 ± 6 gives 144 and 156.
    CBaseWndTestAccess::StoreMousePos(*window, WndPixel{100, 150});
    wndState().pickBoxSize = 6;
    EXPECT_EQ(zvPaint_DrawPickBox(hWnd), 1);
    const std::vector<WndPixel> expected{{94, 144}, {106, 144}, {106, 156}, {94, 156}, {94, 144}};
    EXPECT_EQ(LastPolyline(), expected);
}

TEST_F(ApiPaint, PointsAreDrawnOnlyStrictlyInsideTheView)
{
    const WndHostPaintScope scope(*window, canvas);
    struct Case {
        double x;
        double y;
        int32_t expected;
    };
    // The view runs from 0 to 100 both ways. Values of exactly 0 or 100 are refused, while 0.001
    // and 99.999 are still inside. NaN in either coordinate counts as outside.
    const Case cases[] = {{50, 50, 1},   {0, 50, 0},   {100, 50, 0},          {50, 0, 0},
                          {50, 100, 0},  {0.001, 99.999, 1}, {-1, 50, 0},     {150, 50, 0},
                          {kPaintTestNaN, 50, 0}, {50, kPaintTestNaN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(zvPaint_DrawPoint(hWnd, c.x, c.y, 2, 0), c.expected) << c.x << ", " << c.y;
}

TEST_F(ApiPaint, ImagesAreAddedToTheListAndCheckedAgainstIt)
{
    const ZVHANDLE image = zvPaint_ImageAdd(-3);
    ASSERT_NE(image, 0u);
    const CPaintImage* made = apiHandleGet<CPaintImage>(image);
    ASSERT_NE(made, nullptr);
    // The signed ID is widened with its sign, so -3 is kept as 2^64 - 3 and not as a 32-bit value.
    EXPECT_EQ(made->id, uint64_t(-3));
    EXPECT_EQ(made->dib.Width(), 100u);
    EXPECT_TRUE(wndPaintImageListed(made));

    const WndHostPaintScope scope(*window, canvas);
    // A pen of the current paint is a valid handle, so its refusal as an image below can only come
    // from its kind.
    const ZVHANDLE pen = zvPaint_PenCreate(hWnd, 1, 0, 0.0, CAD_PS_SOLID);
    struct Case {
        const char* what;
        ZVHANDLE image;
        double w;
        double h;
        int32_t expected;
    };
    // A positive width decides the size and the height is then not looked at, as the row with 10
    // and -5 shows. The height counts only when the width is not positive, and with neither usable
    // the call returns 0.
    const Case cases[] = {
        {"by width", image, 10, 0, 1},
        {"by height", image, 0, 10, 1},
        {"by width before height", image, 10, -5, 1},
        {"neither width nor height", image, 0, 0, 0},
        {"negative sizes", image, -1, -1, 0},
        {"NaN sizes", image, kPaintTestNaN, kPaintTestNaN, 0},
        {"no image", 0, 10, 0, 0},
        {"a pen for an image", pen, 10, 0, 0},
        {"a window for an image", hWnd, 10, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zvPaint_DrawImage2(hWnd, c.image, 10, 10, c.w, c.h, 0, 0, 0), c.expected) << c.what;
    EXPECT_EQ(zvPaint_DrawImage(hWnd, pen, 10, 10, 0.1, 0, 0, 0), 0);
}

TEST_F(ApiPaint, AnImageDrawingLeavesTheImagesTransparencyAsItWas)
{
    const ZVHANDLE image = zvPaint_ImageAdd(1);
    CPaintImage* made = apiHandleGet<CPaintImage>(image);
    ASSERT_NE(made, nullptr);
    // Values that differ from what the cases ask for, so that a setting left behind by a call
    // would be noticed.
    made->dib.drawMode = kDibDrawOpaque;
    made->dib.transparentColor = 0x123456;
    made->dib.alpha = 77;
    const WndHostPaintScope scope(*window, canvas);
    struct Case {
        int32_t transp;
        uint32_t value;
        double x;
    };
    // In the view, off it, and with each transparency mode.
    const Case cases[] = {{1, 0xFFFFFF, 10}, {2, 128, 10}, {2, 0, 10}, {2, 300, 10}, {0, 5, 10}, {1, 0, 500}};
    for (const Case& c : cases) {
        EXPECT_EQ(zvPaint_DrawImage(hWnd, image, c.x, 10, 0.1, c.transp, c.value, 0), 1);
        EXPECT_EQ(made->dib.drawMode, kDibDrawOpaque);
        EXPECT_EQ(made->dib.transparentColor, 0x123456u);
        EXPECT_EQ(made->dib.alpha, 77);
    }
}

TEST_F(ApiPaint, ThePixelOfADeviceContextNeedsThePlatform)
{
    EXPECT_EQ(zvPaint_SetPixel(nullptr, 1, 1, 0xFF), 0) << "the stand-in has no device contexts";
}

TEST_F(ApiPaint, LineWeightPropertiesGoThroughTheWindowsSettings)
{
    struct Case {
        int32_t mode;
        int32_t taken;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 0}, Case{-1, 0}, Case{0, 1}}) {
        // Read again for each row because the setting carries over: after 1 is taken, the refused
        // 3 and -1 must leave 1 in place, and then 0 replaces it.
        const int32_t before = window->LwMode();
        EXPECT_EQ(zvPropPutInt(hWnd, CAD_PROP_WND_LWMODE, c.mode), c.taken) << c.mode;
        EXPECT_EQ(window->LwMode(), c.taken ? c.mode : before);
    }
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_LWSCALE, 0.0), 0);
    EXPECT_EQ(zvPropPutFloat(hWnd, CAD_PROP_WND_LWSCALE, 0.3), 1);
    EXPECT_EQ(window->LwScale(), 0.3);
}

TEST(ApiPaintImages, TheEngineLetsGoOfItsImagesWhenItDetaches)
{
    // This test does not use the fixture, whose destructor would free the images too. Here the
    // detach alone has to empty the list and make the handles invalid.
    const ZVHANDLE first = zvPaint_ImageAdd(1);
    const ZVHANDLE second = zvPaint_ImageAdd(2);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    apiDetach();
    EXPECT_TRUE(wndState().paintImages.Empty());
    EXPECT_EQ(apiHandleGet<CPaintImage>(first), nullptr);
    EXPECT_EQ(apiHandleGet<CPaintImage>(second), nullptr);
}

} // namespace

// A recording canvas that also notes how each image was to be drawn while it was drawn.
class ApiPaintDibCanvas : public WndRecordingCanvas {
public:
    using WndRecordingCanvas::WndRecordingCanvas;
    bool DrawDib(const CYqDib& dib, const YqDibPlace& place) override
    {
        // Noted during the call because the export restores the image's settings before it
        // returns, so a test looking afterwards would see only the old ones.
        seen.push_back({dib.drawMode, dib.transparentColor, dib.alpha});
        return WndRecordingCanvas::DrawDib(dib, place);
    }
    // Holds copies of the values. A reference to the bitmap would show the restored settings
    // later.
    struct Seen {
        int32_t mode;
        uint32_t colour;
        int32_t alpha;
    };
    std::vector<Seen> seen;
};

TEST_F(ApiPaint, APointInTheViewIsTheSymbolOfThePointRoutine)
{
    struct Case {
        int32_t mode;
        double size;
    };
    // The sizes include zero and a negative one. What they mean is left to wndDrawPoint, since the
    // test only asks that the export draws the same as that routine.
    const Case cases[] = {{0, 0}, {2, 0}, {3, 2.0}, {34, -5}, {66, 4.0}, {99, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.size);
        canvas.ops.clear();
        {
            const WndHostPaintScope scope(*window, canvas);
            EXPECT_EQ(zvPaint_DrawPoint(hWnd, 30, 60, c.mode, c.size), 1);
        }
        // A fresh canvas of the same size for each case, so its ops belong to this one symbol and
        // can be compared index by index.
        WndRecordingCanvas direct{400, 400};
        wndDrawPoint(*window, direct, CGePoint{30, 60}, c.mode, c.size);
        // Must stop the test on a mismatch, because the loop indexes both lists by the length of
        // one.
        ASSERT_EQ(canvas.ops.size(), direct.ops.size());
        for (size_t i = 0; i < direct.ops.size(); ++i) {
            EXPECT_EQ(canvas.ops[i].kind, direct.ops[i].kind) << i;
            EXPECT_EQ(canvas.ops[i].points, direct.ops[i].points) << i;
            EXPECT_EQ(canvas.ops[i].a, direct.ops[i].a) << i;
            EXPECT_EQ(canvas.ops[i].rect, direct.ops[i].rect) << i;
        }
    }
    canvas.ops.clear();
    const WndHostPaintScope scope(*window, canvas);
    EXPECT_EQ(zvPaint_DrawPoint(hWnd, 0, 60, 3, 2.0), 0);
    EXPECT_TRUE(canvas.ops.empty()) << "nothing is drawn for a point on the view's edge";
}

TEST_F(ApiPaint, AConstructionLineIsDrawnWhenItCrossesTheView)
{
    const WndHostPaintScope scope(*window, canvas);
    struct Case {
        const char* what;
        double x;
        double y;
        double angle;
        int32_t ray;
        int32_t expected;
    };
    // Lines run both ways and rays only forwards. From (-50, 50) at angle 0 both reach the view at
    // x = 0, but a ray turned to 180 never does. At y = 150 a level line passes above the view's
    // top of 100.
    const Case cases[] = {
        {"line through the middle", 50, 50, 30, 0, 1},
        {"line from outside across the view", -50, 50, 0, 0, 1},
        {"ray into the view", -50, 50, 0, 1, 1},
        {"ray pointing away", -50, 50, 180, 1, 0},
        {"line passing the view", -50, 150, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.ops.clear();
        EXPECT_EQ(zvPaint_DrawXline(hWnd, c.x, c.y, c.angle, c.ray), c.expected);
        const auto lines = canvas.Painted(WndCanvasOpKind::Polyline);
        // The expected value serves twice: the return value is also the number of polylines, so a
        // refused line must leave nothing on the canvas.
        EXPECT_EQ(lines.size(), static_cast<size_t>(c.expected));
        for (const WndCanvasOp* line : lines)
            EXPECT_GE(line->points.size(), 2u);
    }
}

TEST_F(ApiPaint, AnImageCoversItsRectangleWithTheTransparencyOfTheCall)
{
    const ZVHANDLE image = zvPaint_ImageAdd(1);
    CPaintImage* made = apiHandleGet<CPaintImage>(image);
    ASSERT_NE(made, nullptr);
    made->dib.drawMode = kDibDrawOpaque;
    made->dib.transparentColor = 0x123456;
    made->dib.alpha = 77;
    const double w = made->dib.Width();
    const double h = made->dib.Height();
    ASSERT_GT(w, 0.0);
    ASSERT_GT(h, 0.0);
    ApiPaintDibCanvas dibs{400, 400};
    // The paint goes to the noting canvas instead of the fixture's, so the checks below read dibs.
    const WndHostPaintScope scope(*window, dibs);
    struct Case {
        const char* what;
        std::function<int32_t()> call;
        double pixelSize;
        int32_t mode;
        uint32_t colour;
        int32_t alpha;
    };
    // Mode 1 replaces the transparent colour and keeps the alpha of 77, mode 2 replaces the alpha
    // and keeps the colour, and mode 0 keeps both. For DrawImage2 the size is the bitmap's own
    // times a factor, which makes that factor the expected units per image pixel: a bitmap 100
    // wide drawn 30 units wide gives 0.3.
    const Case cases[] = {
        {"by pixel size, transparent colour", [&] { return zvPaint_DrawImage(hWnd, image, 10, 20, 0.2, 1, 0xABCDEF, 0); },
         0.2, kDibDrawTransparent, 0xABCDEF, 77},
        {"by pixel size, alpha", [&] { return zvPaint_DrawImage(hWnd, image, 10, 20, 0.1, 2, 128, 0); }, 0.1,
         kDibDrawBlend, 0x123456, 128},
        {"by width, opaque", [&] { return zvPaint_DrawImage2(hWnd, image, 10, 20, w * 0.3, 0, 0, 0, 0); }, 0.3,
         kDibDrawOpaque, 0x123456, 77},
        {"by height, alpha", [&] { return zvPaint_DrawImage2(hWnd, image, 10, 20, 0, h * 0.2, 2, 200, 0); }, 0.2,
         kDibDrawBlend, 0x123456, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dibs.ops.clear();
        // The canvas keeps ops and settings in two separate lists, so both are cleared to leave
        // one entry each per case.
        dibs.seen.clear();
        EXPECT_EQ(c.call(), 1);
        const auto drawn = dibs.Of(WndCanvasOpKind::Dib);
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_EQ(dibs.seen.size(), 1u);
        const WndPixel lowerLeft = window->DrwToPixel(10, 20);
        const WndPixel upperRight = window->DrwToPixel(10 + w * c.pixelSize, 20 + h * c.pixelSize);
        const WndPixelRect& r = drawn[0]->rect;
        // (10, 20) is the lower left corner, and pixel y grows downwards, so it gives the left and
        // bottom edges and the far corner gives right and top. One pixel of play allows for
        // rounding.
        EXPECT_NEAR(r.left, lowerLeft.x, 1);
        EXPECT_NEAR(r.bottom, lowerLeft.y, 1);
        EXPECT_NEAR(r.right, upperRight.x, 1);
        EXPECT_NEAR(r.top, upperRight.y, 1);
        EXPECT_EQ(dibs.seen[0].mode, c.mode);
        EXPECT_EQ(dibs.seen[0].colour, c.colour);
        EXPECT_EQ(dibs.seen[0].alpha, c.alpha);
        EXPECT_EQ(made->dib.drawMode, kDibDrawOpaque) << "the image's own mode is back";
        EXPECT_EQ(made->dib.transparentColor, 0x123456u);
        EXPECT_EQ(made->dib.alpha, 77);
    }
}
