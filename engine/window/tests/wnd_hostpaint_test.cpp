// The host paint interface on a window: pens and brushes made and selected only during a paint,
// their styles, widths, hatches and colours, the line-weight settings and the paint images.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/tests/wnd_window_test_support.h"

#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_paint_objects.h"

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

// These tests drive a window's host paint interface against a recording canvas and check what the
// canvas was asked for. Creating a pen or brush depends on an open WndHostPaintScope, which ties
// the window to the canvas and empties the window's pen and brush lists when it ends. Line-weight
// mode, scale, pixel size, panning and printing are read when a pen is made, so a test stores them
// before it creates the pen. The width tests share the fixture's PenFor, which runs a whole paint
// for a single pen.
constexpr double kHostTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHostTestInf = std::numeric_limits<double>::infinity();

class HostPaint : public WindowFixture {
protected:
    HostPaint() : window(MakeWindow()) {}

    // The pen a paint makes for the width and style, as the canvas was asked for it.
    WndPenSpec PenFor(double width, int32_t style = kWndPsSolid, YqColour colour = 0x123456)
    {
        // The scope must be open before PenCreate, which otherwise gives null. It closes when the
        // method returns and takes the pen from the window's list, so the specification is
        // returned as a copy and not by reference.
        const WndHostPaintScope scope(*window, canvas);
        const CPaintPen* pen = window->PenCreate(1, colour, width, style);
        EXPECT_NE(pen, nullptr);
        // EXPECT_NE records a failure but does not stop the method, so a null pen still has to be
        // handled here.
        return pen ? pen->pen->spec : WndPenSpec{};
    }

    std::unique_ptr<ZvWindow> window;
    WndRecordingCanvas canvas{400, 300};
};

// Tries the same calls outside a paint and inside one. Outside, creation gives null, selection
// gives false, the lists stay empty and the canvas is never asked for a pen.
TEST_F(HostPaint, PensAndBrushesAreMadeOnlyDuringAPaint)
{
    EXPECT_EQ(window->PenCreate(1, 0, 1.0, kWndPsSolid), nullptr);
    EXPECT_EQ(window->BrushCreate(0, 0, 255, 1), nullptr);
    EXPECT_TRUE(window->pens.Empty());
    EXPECT_TRUE(window->brushes.Empty());
    EXPECT_FALSE(window->PenSelectId(1));
    EXPECT_FALSE(window->BrushSelectId(1));
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::MakePen), 0u);

    {
        const WndHostPaintScope scope(*window, canvas);
        EXPECT_EQ(window->paint.canvas, &canvas);
        EXPECT_NE(window->PenCreate(1, 0, 1.0, kWndPsSolid), nullptr);
        EXPECT_NE(window->BrushCreate(0, 0, 255, 1), nullptr);
        EXPECT_EQ(window->pens.Count(), 1u);
        EXPECT_EQ(window->brushes.Count(), 1u);
    }
    // The end of the scope undoes both halves of the paint: the window lets go of the canvas, and
    // the pen and brush just counted leave their lists.
    EXPECT_EQ(window->paint.canvas, nullptr);
    EXPECT_TRUE(window->pens.Empty());
    EXPECT_TRUE(window->brushes.Empty());
}

TEST_F(HostPaint, APenOfAnEarlierPaintIsNotFound)
{
    {
        const WndHostPaintScope scope(*window, canvas);
        // The identifier comes first for a pen but last for a brush, so 7 and 8 here name the
        // objects selected below.
        ASSERT_NE(window->PenCreate(7, 0xFF, 0.0, kWndPsSolid), nullptr);
        ASSERT_NE(window->BrushCreate(0xFF, 0, 255, 8), nullptr);
        EXPECT_TRUE(window->PenSelectId(7));
        EXPECT_TRUE(window->BrushSelectId(8));
    }
    // The second paint uses the same window and canvas, so the identifiers fail because the lists
    // were emptied and not because a paint is lacking.
    const WndHostPaintScope next(*window, canvas);
    EXPECT_FALSE(window->PenSelectId(7));
    EXPECT_FALSE(window->BrushSelectId(8));
}

TEST_F(HostPaint, APenOfAnotherWindowIsNotSelected)
{
    const auto other = MakeWindow();
    WndRecordingCanvas otherCanvas;
    const WndHostPaintScope scope(*window, canvas);
    // Both windows are in a paint at once. A refusal below can therefore come only from the pen or
    // brush belonging to the other window, and the last check shows that the same pen is good for
    // its own window.
    const WndHostPaintScope otherScope(*other, otherCanvas);
    const CPaintPen* pen = other->PenCreate(1, 0xFF, 0.0, kWndPsSolid);
    const CPaintBrush* brush = other->BrushCreate(0xFF, 0, 255, 1);
    ASSERT_NE(pen, nullptr);
    ASSERT_NE(brush, nullptr);
    EXPECT_FALSE(window->PenSelect(pen));
    EXPECT_FALSE(window->BrushSelect(brush));
    EXPECT_FALSE(window->PenSelect(nullptr));
    EXPECT_TRUE(other->PenSelect(pen));
}

// Identifiers need not be unique: both pens get -1 and both are created. A search by identifier
// stops at the first, so the second can be reached only through its pointer.
TEST_F(HostPaint, SelectingByIdentifierTakesTheFirstMatchWidenedWithItsSign)
{
    const WndHostPaintScope scope(*window, canvas);
    const CPaintPen* first = window->PenCreate(-1, 0x0000FF, 0.0, kWndPsSolid);
    const CPaintPen* second = window->PenCreate(-1, 0x00FF00, 0.0, kWndPsSolid);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The signed -1 is widened to 64 bits with its sign, which sets every bit. The value
    // 0xFFFFFFFF has only the low 32 bits set, so the search for it below finds nothing.
    EXPECT_EQ(first->id, UINT64_MAX);
    EXPECT_EQ(first->family, kPaintPenFamily);
    EXPECT_EQ(first->kind, 0);

    // The second pen is selected first so that the selection by identifier has to change the
    // canvas's pen. The addresses are compared, since the canvas must hold the very object the
    // window made.
    EXPECT_TRUE(window->PenSelect(second));
    EXPECT_EQ(&canvas.CurrentPen(), second->pen.get());
    EXPECT_TRUE(window->PenSelectId(-1));
    EXPECT_EQ(&canvas.CurrentPen(), first->pen.get());
    EXPECT_FALSE(window->PenSelectId(0xFFFFFFFFLL)) << "not the same identifier as -1";

    // A selected pen draws the next shape and outlives its paint's list.
    canvas.Polyline(std::array<WndPixel, 2>{WndPixel{1, 1}, WndPixel{5, 5}});
    EXPECT_EQ(canvas.Of(WndCanvasOpKind::Polyline).back()->pen.colour, 0x0000FFu);
}

// A dash or dot style survives only when the width is exactly zero, and the pen is then one pixel
// wide. With 0.5, -3 or NaN the pen turns solid, and so does an unsupported style such as -1 at
// width zero.
TEST_F(HostPaint, TheStyleHoldsOnlyAtWidthZero)
{
    struct Case {
        int32_t style;
        double width;
        int32_t expected;
    };
    const Case cases[] = {
        {kWndPsDash, 0.0, kWndPsDash},       {kWndPsDot, 0.0, kWndPsDot},
        {kWndPsDashDot, 0.0, kWndPsDashDot}, {kWndPsDashDotDot, 0.0, kWndPsDashDotDot},
        {kWndPsNull, 0.0, kWndPsSolid},      {-1, 0.0, kWndPsSolid},
        {kWndPsDash, 0.5, kWndPsSolid},      {kWndPsDash, -3.0, kWndPsSolid},
        {kWndPsDot, kHostTestNaN, kWndPsSolid},
    };
    for (const Case& c : cases) {
        const WndPenSpec spec = PenFor(c.width, c.style);
        EXPECT_EQ(spec.style, c.expected) << c.style << " at " << c.width;
        // The pixel width is checked for zero alone, because other widths depend on the
        // line-weight mode, which this test leaves as it finds it.
        if (c.width == 0.0) {
            EXPECT_EQ(spec.width, 1);
        }
    }
}

// Mode 0 gives one pixel whatever the width. Mode 1 divides by the pixel size and rounds: 0.875 /
// 0.25 = 3.5 gives 4, and 0.85 / 0.25 = 3.4 gives 3. Mode 2 divides by the line-weight scale
// instead: 2.0 / 0.5 = 4, with the pixel size of 0.1 playing no part. Its rounding is not simply
// to the nearest, as 0.627 / 0.25 = 2.508 must give 2 while 0.64 / 0.25 = 2.56 gives 3. Results
// below one are raised to one.
TEST_F(HostPaint, WidthsFollowTheLineWeightMode)
{
    struct Case {
        int32_t mode;
        double pixelSize;
        double lwScale;
        double width;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 0.25, 0.25, 2.0, 1},   {0, 0.25, 0.25, 0.0, 1},
        {1, 0.25, 0.25, 0.875, 4}, {1, 0.25, 0.25, 0.85, 3}, {1, 0.5, 0.25, 0.875, 2},
        {1, 0.25, 0.25, 0.01, 1},  {1, 0.25, 0.25, 0.0, 1},
        {2, 0.25, 0.25, 0.5, 2},   {2, 0.25, 0.25, 0.64, 3}, {2, 0.25, 0.25, 0.627, 2},
        {2, 0.1, 0.5, 2.0, 4},     {2, 0.25, 0.25, 0.0, 1},
    };
    for (const Case& c : cases) {
        wndTestEditView(*window, [&](WndViewState& v) {
            v.pixelSize = c.pixelSize;
        });
        // A refused setting would leave the previous row's value in place and test the wrong
        // thing, so the setters are asserted.
        ASSERT_TRUE(window->SetLwMode(c.mode));
        ASSERT_TRUE(window->SetLwScale(c.lwScale));
        EXPECT_EQ(PenFor(c.width).width, c.expected)
            << "mode " << c.mode << ", pixel " << c.pixelSize << ", scale " << c.lwScale << ", width " << c.width;
    }
}

// A negative width is a count of pixels with its fraction cut off, so -3.7 gives 3 and -10.9 gives
// 10. From -11 on the answer is 1, not the maximum, and -0.5, which cuts to zero, is raised to 1.
// Neither zoom nor mode may change this.
TEST_F(HostPaint, NegativeWidthsArePixelsAtAnyZoom)
{
    struct Case {
        double width;
        int32_t expected;
    };
    const Case cases[] = {{-1.0, 1}, {-3.0, 3}, {-3.7, 3}, {-10.0, 10}, {-10.9, 10},
                          {-11.0, 1}, {-12.0, 1}, {-0.5, 1}, {-1e300, 1}, {-kHostTestInf, 1}};
    for (const double pixelSize : {0.001, 1.0, 1000.0}) {
        for (const int32_t mode : {0, 1, 2}) {
            wndTestEditView(*window, [&](WndViewState& v) {
                v.pixelSize = pixelSize;
            });
            ASSERT_TRUE(window->SetLwMode(mode));
            for (const Case& c : cases)
                EXPECT_EQ(PenFor(c.width).width, c.expected) << c.width << " in mode " << mode;
        }
    }
}

TEST_F(HostPaint, PanningWithThePanSwitchDrawsOnePixel)
{
    wndTestEditView(*window, [&](WndViewState& v) {
        v.pixelSize = 0.25;
    });
    ASSERT_TRUE(window->SetLwMode(1));
    CBaseWndTestAccess::StorePanning(*window, true);
    // Two conditions must meet before the width drops to one pixel: the window is panning and the
    // shared switch is on. Each is turned off once while the other holds, and the width is then
    // 1.0 / 0.25 = 4 again.
    wndState().panLineWeights = false;
    EXPECT_EQ(PenFor(1.0).width, 4) << "widths kept while panning without the switch";
    wndState().panLineWeights = true;
    EXPECT_EQ(PenFor(1.0).width, 1);
    // The pan rule also beats widths given in pixels: -5 would otherwise draw 5.
    EXPECT_EQ(PenFor(-5.0).width, 1);
    CBaseWndTestAccess::StorePanning(*window, false);
    EXPECT_EQ(PenFor(1.0).width, 4) << "the switch matters only while panning";
}

TEST_F(HostPaint, PrintingWidthsUseThePrintsLineWeightSettings)
{
    struct Case {
        int32_t mode;
        bool scaleLineweights;
        double printScale;
        double width;
        int32_t expected;
    };
    // Pixel size 0.25: a width of 1 is 4 pixels as drawing units, 2 as paper millimetres at 2:1.
    const Case cases[] = {
        {0, true, 2.0, 1.0, 1},   {0, false, 2.0, 1.0, 1}, {1, true, 2.0, 1.0, 4}, {2, true, 2.0, 1.0, 4},
        {1, false, 2.0, 1.0, 2},  {2, false, 2.0, 1.0, 2}, {2, false, 0.0, 1.0, 4}, {2, false, kHostTestNaN, 1.0, 4},
        {1, false, 2.0, -4.0, 4}, {1, false, 2.0, 0.0, 1}, {1, true, 2.0, 1.5, 6},
    };
    wndTestEditView(*window, [&](WndViewState& v) {
        v.pixelSize = 0.25;
    });
    WndPaintModeScope modes(*window);
    modes.SetPrinting(true);
    for (const Case& c : cases) {
        ASSERT_TRUE(window->SetLwMode(c.mode));
        window->printParams.params.scaleLineweights = c.scaleLineweights;
        window->printParams.params.scale = c.printScale;
        EXPECT_EQ(PenFor(c.width).width, c.expected)
            << "mode " << c.mode << ", scaled " << c.scaleLineweights << ", scale " << c.printScale;
    }
}

// Fault mended: a width far beyond what a canvas draws was converted into 32 bits unchecked.
TEST_F(HostPaint, HugeWidthsAreHeldWithinWhatACanvasDraws)
{
    struct Case {
        int32_t mode;
        double pixelSize;
        double lwScale;
        double width;
        int32_t expected;
    };
    // The width itself must be finite, but the quotient need not be. Dividing 1e10 by 1e-300
    // overflows a double and is held at the maximum, whereas an infinite or NaN width gives one
    // pixel.
    const Case cases[] = {
        {2, 0.1, 1e-300, 1.0, kWndPenWidthMax}, {2, 0.1, 5e-324, 1e10, kWndPenWidthMax},
        {1, 1e-300, 0.2, 1e10, kWndPenWidthMax}, {1, 0.1, 0.2, 1e300, kWndPenWidthMax},
        {1, 0.1, 0.2, kHostTestInf, 1},          {2, 0.1, 0.2, kHostTestNaN, 1},
    };
    for (const Case& c : cases) {
        wndTestEditView(*window, [&](WndViewState& v) {
            v.pixelSize = c.pixelSize;
        });
        ASSERT_TRUE(window->SetLwMode(c.mode));
        ASSERT_TRUE(window->SetLwScale(c.lwScale));
        EXPECT_EQ(PenFor(c.width).width, c.expected) << c.width;
    }
}

TEST_F(HostPaint, AnyWidthGivesAPenACanvasDraws)
{
    std::mt19937_64 random(43);
    // Powers down to 1e-320 are denormal but still above zero, so SetLwScale must accept each of
    // them, and up to 1e308 they are finite. Quotients of such values readily overflow or vanish,
    // which is what the limits below have to withstand.
    std::uniform_real_distribution<double> exponent(-320.0, 308.0);
    std::uniform_int_distribution<int32_t> mode(0, 2);
    std::bernoulli_distribution coin;
    for (int i = 0; i < 2000; ++i) {
        const double width = (coin(random) ? 1.0 : -1.0) * std::pow(10.0, exponent(random));
        wndTestEditView(*window, [&](WndViewState& v) {
            v.pixelSize = std::pow(10.0, exponent(random) / 4.0);
        });
        ASSERT_TRUE(window->SetLwMode(mode(random)));
        ASSERT_TRUE(window->SetLwScale(std::pow(10.0, exponent(random))));
        WndPaintModeScope modes(*window);
        modes.SetPrinting(coin(random));
        const WndPenSpec spec = PenFor(width);
        ASSERT_GE(spec.width, 1) << width;
        ASSERT_LE(spec.width, kWndPenWidthMax) << width;
    }
}

// A printed pen turns black once each colour channel is at least 0xFA, so 0xFAFAFA changes and
// 0xFAFAF9 does not. A printed brush turns black for pure 0xFFFFFF alone. On screen both keep
// their colours.
TEST_F(HostPaint, WhiteBecomesBlackWhenPrinting)
{
    struct Case {
        YqColour colour;
        YqColour pen;   // printed
        YqColour brush; // printed
    };
    const Case cases[] = {
        {0xFFFFFF, 0, 0},
        {0xFAFAFA, 0, 0xFAFAFA},
        {0xFAFAF9, 0xFAFAF9, 0xFAFAF9},
        {0xF9FAFA, 0xF9FAFA, 0xF9FAFA},
        {0x00FFFF, 0x00FFFF, 0x00FFFF},
    };
    for (const bool printing : {false, true}) {
        WndPaintModeScope modes(*window);
        modes.SetPrinting(printing);
        for (const Case& c : cases) {
            const WndHostPaintScope scope(*window, canvas);
            const CPaintPen* pen = window->PenCreate(1, c.colour, 0.0, kWndPsSolid);
            const CPaintBrush* brush = window->BrushCreate(c.colour, 0, 255, 1);
            ASSERT_NE(pen, nullptr);
            ASSERT_NE(brush, nullptr);
            EXPECT_EQ(pen->pen->spec.colour, printing ? c.pen : c.colour) << std::hex << c.colour;
            EXPECT_EQ(brush->brush->spec.colour, printing ? c.brush : c.colour) << std::hex << c.colour;
            // The brush record carries the colour after the change to black, not the one the
            // caller passed.
            EXPECT_EQ(brush->colour, brush->brush->spec.colour);
        }
    }
}

// Kinds 1 to 6 choose a hatch and force the alpha to 255. Any other kind in the table becomes
// solid kind 0, which keeps an alpha from 1 to 254 and turns 0, 255, -5 or 300 into 255.
TEST_F(HostPaint, BrushesHatchByKindAndHatchesIgnoreTheirAlpha)
{
    struct Case {
        int32_t kind;
        int32_t alpha;
        int32_t hatch;
        int32_t keptKind;
        int32_t keptAlpha;
    };
    const Case cases[] = {
        {1, 100, kWndHsBDiagonal, 1, 255},  {2, 100, kWndHsCross, 2, 255},     {3, 1, kWndHsDiagCross, 3, 255},
        {4, 254, kWndHsFDiagonal, 4, 255},  {5, 0, kWndHsHorizontal, 5, 255},  {6, 100, kWndHsVertical, 6, 255},
        {0, 100, kWndBrushSolid, 0, 100},   {0, 1, kWndBrushSolid, 0, 1},      {0, 254, kWndBrushSolid, 0, 254},
        {0, 0, kWndBrushSolid, 0, 255},     {0, 255, kWndBrushSolid, 0, 255},  {0, 300, kWndBrushSolid, 0, 255},
        {0, -5, kWndBrushSolid, 0, 255},    {7, 100, kWndBrushSolid, 0, 100},  {-1, 100, kWndBrushSolid, 0, 100},
        {100, 50, kWndBrushSolid, 0, 50},
    };
    const WndHostPaintScope scope(*window, canvas);
    for (const Case& c : cases) {
        const CPaintBrush* brush = window->BrushCreate(0x336699, c.kind, c.alpha, c.kind);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->family, kPaintBrushFamily);
        EXPECT_EQ(brush->brush->spec.hatch, c.hatch) << c.kind;
        EXPECT_EQ(brush->brush->spec.colour, 0x336699u);

        // The brush is selected by pointer because one paint spans the loop and rows of the same
        // kind share an identifier.
        ASSERT_TRUE(window->BrushSelect(brush));
        EXPECT_EQ(&canvas.CurrentBrush(), brush->brush.get());
        EXPECT_EQ(window->hostBrush.colour, 0x336699u);
        // The window remembers the corrected values, not the arguments: kind 7 with alpha 100 is
        // kept as kind 0 with alpha 100.
        EXPECT_EQ(window->hostBrush.kind, c.keptKind) << c.kind;
        EXPECT_EQ(window->hostBrush.transparency, c.keptAlpha) << c.kind << " alpha " << c.alpha;
    }
}

TEST_F(HostPaint, LineWeightSettingsRefuseValuesOutOfRange)
{
    struct Case {
        int32_t mode;
        bool taken;
    };
    // The order matters: 2 is taken first, so the refusals of -1 and 3 must leave 2 standing, and
    // the final 1 shows that a refusal does not block later changes.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{-1, false}, Case{3, false}, Case{1, true}}) {
        const int32_t before = window->LwMode();
        EXPECT_EQ(window->SetLwMode(c.mode), c.taken) << c.mode;
        EXPECT_EQ(window->LwMode(), c.taken ? c.mode : before);
    }
    for (const double scale : {0.0, -1.0, kHostTestNaN, -kHostTestInf}) {
        const double before = window->LwScale();
        EXPECT_FALSE(window->SetLwScale(scale)) << scale;
        EXPECT_EQ(window->LwScale(), before);
    }
    EXPECT_TRUE(window->SetLwScale(0.5));
    EXPECT_EQ(window->LwScale(), 0.5);
}

TEST_F(HostPaint, ANewPaintImageIsABlackHundredPixelSquare)
{
    CPaintImage* image = wndPaintImageAdd(-2);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(wndPaintImageListed(image));
    EXPECT_EQ(image->family, kPaintImageFamily);
    // The identifier is widened with its sign, as for pens, so -2 becomes two below 2 to the 64th.
    EXPECT_EQ(image->id, UINT64_MAX - 1);
    const CYqDib& dib = image->dib;
    EXPECT_EQ(dib.Width(), 100u);
    EXPECT_EQ(dib.Height(), 100u);
    EXPECT_EQ(dib.Bits(), 24u);
    // A row is 100 pixels of 3 bytes, and 300 is already a multiple of four, so no padding is
    // added and 100 rows make 30000 bytes.
    EXPECT_EQ(dib.Stride(), 300u);
    EXPECT_EQ(dib.header.biXPelsPerMeter, 5905);
    EXPECT_EQ(dib.header.biYPelsPerMeter, 5905);
    ASSERT_EQ(dib.Pixels().size(), 30000u);
    for (const uint8_t byte : dib.Pixels())
        ASSERT_EQ(byte, 0);
    for (const uint8_t byte : image->palette)
        ASSERT_EQ(byte, 0);
    EXPECT_TRUE(image->FileName().empty());

    // A name that is too long is cut to the limit, not refused.
    image->SetFileName(std::u16string(300, u'x'));
    EXPECT_EQ(image->FileName().size(), kPaintImageFileNameMax);

    // Images sit in the shared state and not in a window's paint lists, so no scope clears them
    // and the test frees them itself.
    wndPaintImagesFree();
    EXPECT_TRUE(wndState().paintImages.Empty());
}

} // namespace
