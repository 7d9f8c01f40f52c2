// Drawing the regen buffer: fill groups, outlines, fills only, linetype patterns, vertex marks,
// line hatching and an entity's own segments, read back from a recording canvas.
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_linetype.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_draw.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/tests/wnd_window_test_access.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Puts polygons of chosen flags into a window's regen buffer, runs one of the window's drawing
// routines and compares the ops kept by a recording canvas with the expected ones. The fixture
// owns the window and the canvas, and its helpers split the recorded polylines into those painted
// and those that joined a path, which tells outlines from fill figures. Recorded ops pile up, so a
// test that runs several cases clears them before each case, and resets the buffer too where the
// case appends its own polygons. A derived fixture adds a linetype with a simple dash pattern for
// the routines that take one.
constexpr int32_t kRegenTestWidth = 400;
constexpr int32_t kRegenTestHeight = 300;

// First and last together make a single polygon a whole group: it opens the path and its end
// triggers the fill.
constexpr uint8_t kRegenTestGroup = kRegenClosed | kRegenFirst | kRegenLast;

using RegenPixels = std::vector<WndPixel>;

// A point of the drawing at the pixel: the view shows 0..400 x 0..300 at one unit a pixel.
CGePoint RegenAt(int32_t x, int32_t y)
{
    // Pixel rows count downwards and drawing y upwards, so y is flipped: pixel (20, 30) is the
    // drawing point (20, 270).
    return {static_cast<double>(x), static_cast<double>(kRegenTestHeight - y)};
}

// n points two pixels apart along a row (most of them right of the view): every one is kept.
std::vector<CGePoint> RegenDistinct(int32_t n, int32_t row = 10)
{
    // The step of two puts neighbours in different pixels, so a routine that merges points of one
    // pixel still keeps all n. With n = 20000 the x values run to 39998 in a view 400 wide.
    std::vector<CGePoint> points;
    for (int32_t i = 0; i < n; ++i)
        points.push_back(RegenAt(2 * i, row));
    return points;
}

// Turns points back into the pixels RegenAt made them from. The casts truncate instead of
// rounding, so it suits whole coordinates only: y = 269.8 would give row 31, while the drawing is
// expected to put it in row 30.
RegenPixels RegenPixelsOf(const std::vector<CGePoint>& points, size_t limit = SIZE_MAX)
{
    RegenPixels out;
    for (const CGePoint& p : points) {
        // The limit is tested before the push, so the result holds the first limit points; the
        // default of SIZE_MAX takes the whole polygon.
        if (out.size() == limit)
            break;
        out.push_back({static_cast<int32_t>(p.x), kRegenTestHeight - static_cast<int32_t>(p.y)});
    }
    return out;
}

// A closed outline is recorded with its first pixel repeated at the end. The list must not be
// empty, because front() needs an element; it is taken by value, so the caller's pixels stay open
// for other comparisons.
RegenPixels RegenClosed(RegenPixels pixels)
{
    pixels.push_back(pixels.front());
    return pixels;
}

// Window and canvas have the same size and one drawing unit is one pixel, so expected pixels can
// be written down by hand.
class RegenDrawTest : public WindowFixture {
protected:
    RegenDrawTest()
    {
        window = MakeWindow(0, wndTestParent(), kRegenTestWidth, kRegenTestHeight);
        wndTestUnitView(*window, kRegenTestWidth, kRegenTestHeight);
    }
    // Members are destroyed in reverse order of declaration, which would end the canvas before the
    // window. The reset releases the window while the canvas still exists.
    ~RegenDrawTest() override { window.reset(); }

    // A failed ASSERT leaves just this helper, not the test that called it: the failure is
    // reported and the test goes on without the polygon.
    void Add(const std::vector<CGePoint>& points, uint8_t flags)
    {
        ASSERT_TRUE(window->regen.AppendPolygon(points, flags));
    }

    // The kinds of the shape and path ops, in order.
    std::vector<WndCanvasOpKind> Sequence() const
    {
        std::vector<WndCanvasOpKind> kinds;
        // Making a tool is left out, so the expected sequences do not depend on how many pens,
        // brushes or fonts a routine creates. Other kinds stay in, and an unexpected one fails the
        // comparison.
        for (const WndCanvasOp& op : canvas.ops)
            if (op.kind != WndCanvasOpKind::MakePen && op.kind != WndCanvasOpKind::MakeBrush &&
                op.kind != WndCanvasOpKind::MakeFont)
                kinds.push_back(op.kind);
        return kinds;
    }

    // Polylines that went straight to the surface, in drawing order. The figures of a path are not
    // among them, which is why an unoutlined group is expected to give an empty list here.
    std::vector<RegenPixels> PaintedPolylines() const
    {
        std::vector<RegenPixels> out;
        for (const WndCanvasOp* op : canvas.Painted(WndCanvasOpKind::Polyline))
            out.push_back(op->points);
        return out;
    }

    // Polylines recorded while a path was open, in drawing order. They carry no repeated first
    // point, so tests compare them with the open pixel list and keep RegenClosed for painted
    // outlines.
    std::vector<RegenPixels> PathFigures() const
    {
        std::vector<RegenPixels> out;
        for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline))
            if (op->inPath)
                out.push_back(op->points);
        return out;
    }

    std::unique_ptr<ZvWindow> window;
    WndRecordingCanvas canvas{kRegenTestWidth, kRegenTestHeight};
};

using RegenOp = WndCanvasOpKind;

TEST_F(RegenDrawTest, EveryRoutineDrawsNothingFromAnUnallocatedEmptyOrDamagedBuffer)
{
    ZvDbDrawing drw;
    ZvDbFilling filling(drw);
    // The hatch routine draws for this fill kind and for none of the others tried further down, so
    // drawing nothing here comes from the buffer and not from the kind.
    filling.fillKind = kFillLines;
    filling.InitLines();
    enum class State { Unallocated, Empty, CountsPastThePoints, PolygonsPastTheRoom };
    for (const State state :
         {State::Unallocated, State::Empty, State::CountsPastThePoints, State::PolygonsPastTheRoom}) {
        SCOPED_TRACE(static_cast<int>(state));
        canvas.ops.clear();
        // A fresh buffer drops the room and the counts of the state before, so each state starts
        // unallocated.
        window->regen = CRegenBuffer{};
        if (state != State::Unallocated)
            window->regen.Alloc();
        // The first polygon claims five points more than the whole buffer holds. A routine that
        // trusted the counts would read past the points.
        if (state == State::CountsPastThePoints) {
            window->regen.polygonCount = 2;
            window->regen.polygonCounts[0] = kGeRegenMaxPoints + 5;
            window->regen.polygonCounts[1] = 3;
            window->regen.pointCount = kGeRegenMaxPoints + 100;
        }
        // Here the number of polygons itself is 1000 beyond the room, so a loop that ran to
        // polygonCount would leave the array of counts even though there are no points to draw.
        if (state == State::PolygonsPastTheRoom) {
            window->regen.polygonCount = kGeRegenMaxPolygons + 1000;
            window->regen.pointCount = 0;
        }
        window->DrawRegenBuffer(canvas, nullptr);
        window->DrawRegenOutlines(canvas, nullptr);
        window->DrawRegenFills(canvas);
        window->DrawRegenVertices(canvas);
        window->DrawRegenHatchLines(canvas, filling);
        for (const RegenOp kind :
             {RegenOp::Polyline, RegenOp::Polygon, RegenOp::Text, RegenOp::BeginPath, RegenOp::FillPath})
            EXPECT_EQ(canvas.Count(kind), 0u);
        // The test does not set this back between the states, so a point counted in one of them is
        // not hidden by the next.
        EXPECT_EQ(window->paint.pointsDrawn, 0);
    }
}

TEST_F(RegenDrawTest, EmptyPolygonsDrawNothingAndAnEmptyGroupIsNotFilled)
{
    // Empty polygons are accepted by the buffer, as Add asserts, so the drawing routines have to
    // cope with them. The third one is a whole group with an outline and still has nothing to
    // fill.
    Add({}, 0);
    Add({}, kRegenClosed);
    Add({}, kRegenFilledAlone | kRegenOutlined);
    window->DrawRegenBuffer(canvas, nullptr);
    window->DrawRegenOutlines(canvas, nullptr);
    window->DrawRegenFills(canvas);
    // The ops of the three routines are counted together. A path may be begun for the empty group,
    // as long as it is not filled and not left open.
    EXPECT_EQ(canvas.Count(RegenOp::Polyline), 0u);
    EXPECT_EQ(canvas.Count(RegenOp::FillPath), 0u);
    EXPECT_FALSE(canvas.PathOpen());
}

// One polygon of each flag set through the full drawing: what is drawn and in which order.
TEST_F(RegenDrawTest, EachFlagSetIsDrawnAsItsFlagsAsk)
{
    const std::vector<CGePoint> square{RegenAt(10, 10), RegenAt(50, 10), RegenAt(50, 50), RegenAt(10, 50)};
    const RegenPixels pixels = RegenPixelsOf(square);
    struct Case {
        const char* name;
        uint8_t flags;
        std::vector<RegenOp> sequence;
        std::vector<RegenPixels> painted;
        std::vector<RegenPixels> figures;
    };
    // The outline flag adds a painted polyline after FillPath, so the fill cannot cover it;
    // without the flag a group leaves no outline when no linetype is passed. kRegenFilledAlone
    // needs no first and last flag beside it to give a whole path.
    const std::vector<Case> cases{
        {"open", 0, {RegenOp::Polyline}, {pixels}, {}},
        {"closed", kRegenClosed, {RegenOp::Polyline}, {RegenClosed(pixels)}, {}},
        {"a group", kRegenTestGroup,
         {RegenOp::BeginPath, RegenOp::Polyline, RegenOp::EndPath, RegenOp::FillPath}, {}, {pixels}},
        {"a group outlined", kRegenTestGroup | kRegenOutlined,
         {RegenOp::BeginPath, RegenOp::Polyline, RegenOp::EndPath, RegenOp::FillPath, RegenOp::Polyline},
         {RegenClosed(pixels)},
         {pixels}},
        {"a group with the solid brush", kRegenFilledAlone,
         {RegenOp::BeginPath, RegenOp::Polyline, RegenOp::EndPath, RegenOp::FillPath}, {}, {pixels}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.ops.clear();
        // Without the reset the polygons of the earlier cases would be drawn again before the one
        // under test.
        window->regen.Reset();
        Add(square, c.flags);
        window->DrawRegenBuffer(canvas, nullptr);
        EXPECT_EQ(Sequence(), c.sequence);
        EXPECT_EQ(PaintedPolylines(), c.painted);
        EXPECT_EQ(PathFigures(), c.figures);
        EXPECT_FALSE(canvas.PathOpen());
    }
}

TEST_F(RegenDrawTest, TheSolidFlagFillsWithTheSolidBrushAndPutsTheSelectedOneBack)
{
    // Two colours tell the brushes apart: the fill must record 0x123456 from the window's pen set,
    // and the canvas must hold 0x00FF00 again afterwards.
    window->pen.solidBrush = canvas.MakeBrush({kWndBrushSolid, 0x123456});
    const auto selected = canvas.MakeBrush({kWndBrushSolid, 0x00FF00});
    canvas.SelectBrush(selected);
    Add({RegenAt(10, 10), RegenAt(50, 10), RegenAt(50, 50)}, kRegenFilledAlone);
    window->DrawRegenBuffer(canvas, nullptr);
    const auto fills = canvas.Of(RegenOp::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->brush.colour, 0x123456u);
    EXPECT_EQ(canvas.CurrentBrush().spec.colour, 0x00FF00u);
}

// The fill of a group without the solid flag: opaque with the selected brush, unless it is
// translucent with blending on and a blend surface (the blend then paints it, clipped by the
// group's figures, and the viewport's clip comes back).
TEST_F(RegenDrawTest, AGroupIsFilledOpaqueUnlessItIsTranslucentAndBlendingIsOn)
{
    ZvDbDrawing drw;
    // Gives the drawing the first block that is stored in the window below.
    drw.InitNew();
    struct Case {
        int32_t alpha;
        int32_t kind;
        bool hatchBrushes;
        bool blending;
        bool surface;
        size_t opaqueFills;
    };
    // Each row spoils or meets one condition. Alpha 255 is opaque; at alpha 100 the cross kind
    // stays opaque while hatch brushes are allowed and blends when they are not; alpha 0 is still
    // blended, not skipped; the last row has everything but a surface and falls back to the opaque
    // fill.
    const std::vector<Case> cases{
        {255, kFillSolid, false, true, true, 1},      {100, kFillSolid, false, false, true, 1},
        {100, kFillNone, false, true, true, 1},       {100, kFillLines, false, true, true, 1},
        {100, kFillHatch, false, true, true, 1},      {100, kFillCross, true, true, true, 1},
        {100, kFillBDiagonal, false, false, true, 1}, {100, kFillSolid, false, true, true, 0},
        {100, kFillCross, false, true, true, 0},      {0, kFillSolid, true, true, true, 0},
        {100, kFillSolid, false, true, false, 1},
    };
    // A shape unlike the filled figure, so the clip that comes back after the blend can be
    // recognised. The window merely points to this local, which is why the pointer is cleared at
    // the end of the test.
    WndRegion viewport;
    viewport.figures.push_back({{0, 0}, {kRegenTestWidth, 0}, {kRegenTestWidth, kRegenTestHeight}});
    window->paint.vportClip = &viewport;
    const RegenPixels figure{{10, 10}, {50, 10}, {50, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << " " << c.kind << " " << c.hatchBrushes << c.blending
                                        << c.surface);
        canvas.ops.clear();
        window->regen.Reset();
        drw.brushFillsAllowed = c.hatchBrushes;
        // Ties the window to the drawing whose brushFillsAllowed was just set.
        ZvWindowTestAccess::StoreBlock(*window, drw.Blocks().FirstBlock());
        window->fill.transparency = c.alpha;
        window->fill.kind = c.kind;
        window->fill.colour = 0x123456;
        window->alphaBlend = c.blending;
        // Must be set before CreateBlendSurface, which then leaves blendSurface null, also when an
        // earlier case had a surface.
        canvas.refuseSurfaces = !c.surface;
        window->CreateBlendSurface(canvas);
        ASSERT_EQ(window->blendSurface != nullptr, c.surface);
        Add({RegenAt(10, 10), RegenAt(50, 10), RegenAt(50, 50)}, kRegenTestGroup);
        window->DrawRegenBuffer(canvas, nullptr);
        EXPECT_EQ(canvas.Count(RegenOp::FillPath), c.opaqueFills);
        // The path is built and ended in both ways of filling; what differs is whether FillPath or
        // the blend uses it.
        EXPECT_EQ(canvas.Count(RegenOp::EndPath), 1u);
        const auto blends = canvas.Of(RegenOp::AlphaBlend);
        ASSERT_EQ(blends.size(), c.opaqueFills == 0 ? 1u : 0u);
        if (blends.empty())
            continue;
        EXPECT_EQ(blends[0]->alpha, c.alpha);
        EXPECT_EQ(blends[0]->colour, 0x563412u) << "the fill colour in the surface's byte order";
        const auto clips = canvas.Of(RegenOp::IntersectClip);
        ASSERT_EQ(clips.size(), 1u);
        // The pointers lead into the recorded ops, so a lower address means an earlier op: the
        // clip has to be set before the blend.
        EXPECT_LT(clips[0], blends[0]);
        ASSERT_FALSE(clips[0]->points.empty());
        // The figure's corners are looked up one by one, which leaves their order and additional
        // points in the clip open.
        for (const WndPixel& p : figure)
            EXPECT_NE(std::find(clips[0]->points.begin(), clips[0]->points.end(), p), clips[0]->points.end());
        const auto restores = canvas.Of(RegenOp::SelectClip);
        ASSERT_FALSE(restores.empty());
        // The last clip selected must come after the blend and be the viewport's, or later drawing
        // would stay confined to the group's figure.
        EXPECT_GT(restores.back(), blends[0]);
        EXPECT_EQ(restores.back()->points, viewport.figures[0]);
    }
    // The viewport and the drawing are locals of this test while the window belongs to the fixture
    // and outlives them, so both pointers are taken out of it first.
    window->paint.vportClip = nullptr;
    ZvWindowTestAccess::StoreBlock(*window, nullptr);
}

TEST_F(RegenDrawTest, APolygonInOnePixelIsADiagonalDotOutsideAGroupAndACornerInsideOne)
{
    // The rows are 300 - 270 = 30, 300 - 270.1 = 29.9 and 300 - 269.8 = 30.2, and the columns 20,
    // 20.2 and 20.3, so the three points round to pixel (20, 30).
    const std::vector<CGePoint> onePixel{RegenAt(20, 30), {20.2, 270.1}, {20.3, 269.8}};
    Add(onePixel, kRegenClosed);
    Add(onePixel, kRegenTestGroup | kRegenOutlined);
    window->DrawRegenBuffer(canvas, nullptr);
    const WndPixel p{20, 30};
    // The closed dot runs one pixel along the diagonal and back to its start.
    const RegenPixels dot{p, {21, 31}, p};
    // A diagonal dot encloses no area, so in a path it would fill nothing; the corner is a small
    // triangle that does.
    const RegenPixels corner{p, {21, 30}, {20, 31}};
    EXPECT_EQ(PathFigures(), std::vector<RegenPixels>{corner});
    EXPECT_EQ(PaintedPolylines(), (std::vector<RegenPixels>{dot, RegenClosed(corner)}));
}

TEST_F(RegenDrawTest, AOnePointPolygonIsADotAndNeverJoinsAPath)
{
    const RegenPixels dot{{5, 6}, {6, 7}};
    const std::vector<CGePoint> triangle{RegenAt(10, 10), RegenAt(50, 10), RegenAt(50, 50)};
    // The first flag sits on a polygon that cannot join a path, so the group has to be opened by
    // the triangle after it, which carries only the last flag.
    Add({RegenAt(5, 6)}, kRegenClosed | kRegenFirst);
    Add(triangle, kRegenClosed | kRegenLast);
    Add({RegenAt(5, 6)}, kRegenClosed);
    for (const bool outlines : {false, true}) {
        SCOPED_TRACE(outlines);
        canvas.ops.clear();
        if (outlines)
            window->DrawRegenOutlines(canvas, nullptr);
        else
            window->DrawRegenBuffer(canvas, nullptr);
        const std::vector<RegenPixels> painted = PaintedPolylines();
        // Both one-point polygons are painted, inside the group and outside it. Despite the closed
        // flag the dot does not return to its start, unlike a longer polygon that shrinks to one
        // pixel.
        EXPECT_EQ(std::count(painted.begin(), painted.end(), dot), 2);
        for (const RegenPixels& figure : PathFigures())
            EXPECT_NE(figure, dot);
    }
    canvas.ops.clear();
    window->DrawRegenFills(canvas);
    // The triangle is filled although the polygon with the first flag was left out, and the
    // fills-only routine paints no dots.
    EXPECT_EQ(PathFigures(), std::vector<RegenPixels>{RegenPixelsOf(triangle)});
    EXPECT_TRUE(PaintedPolylines().empty());
}

// A polygon of more distinct pixels than one polyline takes draws its first ones, and the next
// polygon is drawn from its own first point, in and out of fill groups.
TEST_F(RegenDrawTest, APolygonLongerThanThePointBufferIsCutAndTheNextOneIsIntact)
{
    // 20000 points exceed kWndPointBufferMax, so this polygon has to be cut.
    const std::vector<CGePoint> longOne = RegenDistinct(20000);
    const std::vector<CGePoint> next{RegenAt(100, 100), RegenAt(150, 100), RegenAt(150, 150)};
    const RegenPixels first = RegenPixelsOf(longOne, kWndPointBufferMax);
    for (const uint8_t flags : {uint8_t{0}, kRegenClosed, uint8_t(kRegenTestGroup | kRegenOutlined)}) {
        SCOPED_TRACE(int{flags});
        canvas.ops.clear();
        window->regen.Reset();
        Add(longOne, flags);
        Add(next, flags);
        window->DrawRegenBuffer(canvas, nullptr);
        const bool closed = flags & kRegenClosed;
        const std::vector<RegenPixels> painted = PaintedPolylines();
        ASSERT_EQ(painted.size(), 2u);
        // The cut polygon is closed from the last kept pixel back to its own first one, so a
        // closed polyline can hold one pixel more than the limit.
        EXPECT_EQ(painted[0], closed ? RegenClosed(first) : first);
        EXPECT_EQ(painted[1], closed ? RegenClosed(RegenPixelsOf(next)) : RegenPixelsOf(next));
        if (flags & kRegenFirst) {
            // Each polygon is a group of its own here, and its figure is cut at the same point as
            // its outline but without the closing pixel.
            EXPECT_EQ(PathFigures(), (std::vector<RegenPixels>{first, RegenPixelsOf(next)}));
        }
    }
}

// A group whose kept figures pass the device-point area is filled whole and outlined whole, each
// figure from its own points; a later group is outlined only with its own figures.
TEST_F(RegenDrawTest, AFillGroupLargerThanTheDevicePointAreaIsFilledAndOutlinedWhole)
{
    std::vector<std::vector<CGePoint>> figures;
    // Rows 10, 13 and 16 with 8000 points each. A single figure is expected uncut; it is the sum
    // of 24000 that passes the area.
    for (int32_t row = 0; row < 3; ++row)
        figures.push_back(RegenDistinct(8000, 10 + 3 * row));
    const std::vector<CGePoint> later{RegenAt(100, 100), RegenAt(150, 100), RegenAt(150, 150)};
    const uint8_t outlined = kRegenClosed | kRegenOutlined;
    // Only the first figure opens the group and only the third ends it, so the three share one
    // path and one fill.
    Add(figures[0], outlined | kRegenFirst);
    Add(figures[1], outlined);
    Add(figures[2], outlined | kRegenLast);
    Add(later, outlined | kRegenFirst | kRegenLast);
    window->DrawRegenBuffer(canvas, nullptr);

    std::vector<RegenPixels> expectedFigures;
    for (const auto& f : figures)
        expectedFigures.push_back(RegenPixelsOf(f));
    expectedFigures.push_back(RegenPixelsOf(later));
    EXPECT_EQ(PathFigures(), expectedFigures);
    EXPECT_EQ(canvas.Count(RegenOp::FillPath), 2u);

    // The painted outlines come after the fill of their own group.
    std::vector<RegenPixels> afterFirstFill;
    std::vector<RegenPixels> afterSecondFill;
    int fills = 0;
    // Outlines are sorted by the number of fills before them. One painted before the first fill
    // also lands in the second list, where it fails the comparison, so a wrong order cannot slip
    // through.
    for (const WndCanvasOp& op : canvas.ops) {
        if (op.kind == RegenOp::FillPath)
            ++fills;
        else if (op.kind == RegenOp::Polyline && !op.inPath)
            (fills == 1 ? afterFirstFill : afterSecondFill).push_back(op.points);
    }
    std::vector<RegenPixels> firstOutlines;
    for (int i = 0; i < 3; ++i)
        firstOutlines.push_back(RegenClosed(expectedFigures[static_cast<size_t>(i)]));
    EXPECT_EQ(afterFirstFill, firstOutlines);
    EXPECT_EQ(afterSecondFill, std::vector<RegenPixels>{RegenClosed(RegenPixelsOf(later))});
}

TEST_F(RegenDrawTest, AGroupThatNeverEndsIsFilledAndLeavesNoPathOpen)
{
    const std::vector<CGePoint> triangle{RegenAt(10, 10), RegenAt(50, 10), RegenAt(50, 50)};
    Add(triangle, kRegenClosed | kRegenFirst);
    // A second first flag with no last flag between: it must finish the group before it, and the
    // end of the buffer must finish this one. That makes two paths and two fills.
    Add(triangle, kRegenClosed | kRegenFirst);
    for (const bool fillsOnly : {false, true}) {
        canvas.ops.clear();
        if (fillsOnly)
            window->DrawRegenFills(canvas);
        else
            window->DrawRegenBuffer(canvas, nullptr);
        EXPECT_FALSE(canvas.PathOpen());
        EXPECT_EQ(canvas.Count(RegenOp::FillPath), 2u);
        EXPECT_EQ(canvas.Count(RegenOp::BeginPath), 2u);
    }
}

TEST_F(RegenDrawTest, OutlinesAreClosedByTheClosedFlagAndNeverFilled)
{
    const std::vector<CGePoint> triangle{RegenAt(10, 10), RegenAt(50, 10), RegenAt(50, 50)};
    const RegenPixels pixels = RegenPixelsOf(triangle);
    Add(triangle, 0);
    Add(triangle, kRegenClosed);
    // The filled flag alone does not close an outline drawn without a linetype, even with first
    // and last beside it, whereas kRegenFilledAlone does. Through a pattern kRegenFilled closes as
    // well, as a later test shows.
    Add(triangle, kRegenFilled | kRegenFirst | kRegenLast);
    Add(triangle, kRegenFilledAlone);
    window->DrawRegenOutlines(canvas, nullptr);
    EXPECT_EQ(PaintedPolylines(), (std::vector<RegenPixels>{pixels, RegenClosed(pixels), pixels, RegenClosed(pixels)}));
    EXPECT_EQ(canvas.Count(RegenOp::BeginPath), 0u);
    EXPECT_EQ(canvas.Count(RegenOp::FillPath), 0u);
}

TEST_F(RegenDrawTest, FillsOnlyFillTheGroupsWithTheCurrentFillOnATransparentBackground)
{
    // A hatch brush, unlike the solid one selected on the canvas, shows which brush the fill took.
    // The background matters for it, since the gaps between hatch lines are painted unless the
    // background is transparent.
    window->fill.current = canvas.MakeBrush({kWndHsCross, 0x0000FF});
    const auto selected = canvas.MakeBrush({kWndBrushSolid, 0x00FF00});
    canvas.SelectBrush(selected);
    const std::vector<CGePoint> triangle{RegenAt(10, 10), RegenAt(50, 10), RegenAt(50, 50)};
    const std::vector<CGePoint> square{RegenAt(60, 60), RegenAt(90, 60), RegenAt(90, 90), RegenAt(60, 90)};
    // The first and the last polygon belong to no group and must leave no op at all; the two
    // between them form one group.
    Add(triangle, kRegenClosed);
    Add(square, kRegenClosed | kRegenFirst);
    Add(triangle, kRegenClosed | kRegenLast);
    Add(square, kRegenClosed);
    window->DrawRegenFills(canvas);
    EXPECT_EQ(Sequence(), (std::vector<RegenOp>{RegenOp::BeginPath, RegenOp::Polyline, RegenOp::Polyline,
                                                RegenOp::EndPath, RegenOp::FillPath}));
    EXPECT_EQ(PathFigures(), (std::vector<RegenPixels>{RegenPixelsOf(square), RegenPixelsOf(triangle)}));
    const auto fills = canvas.Of(RegenOp::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->brush, (WndBrushSpec{kWndHsCross, 0x0000FF}));
    EXPECT_TRUE(fills[0]->bkTransparent);
    // The selected brush and the opaque background have to be back after the fill.
    EXPECT_EQ(canvas.CurrentBrush().spec.colour, 0x00FF00u);
    EXPECT_FALSE(canvas.BkTransparent());
}

// Vertex marks: every point strictly inside the visible area of every polygon of two or more
// points, the index running across polygons and skipping one-point polygons.
TEST_F(RegenDrawTest, VertexNumbersContinueAcrossPolygonsAndSkipOnePointPolygons)
{
    window->SetBreakPointNums(true);
    Add({RegenAt(10, 10), RegenAt(20, 10)}, 0);
    Add({RegenAt(30, 30)}, 0);
    // The first polygon takes numbers 0 and 1, the one-point polygon takes none, and this one
    // takes 2 to 5. Number 2 at x = 0 and number 4 at x = 400 lie on the edges, so they are
    // counted but not marked, which leaves 3 and 5.
    Add({RegenAt(0, 40), RegenAt(40, 40), {400.0, 100.0}, RegenAt(50, 50)}, kRegenClosed);
    // A dashed pen and a transparent background differ from what the marks use, so a routine that
    // failed to put them back would be noticed.
    const auto selectedPen = canvas.MakePen({kWndPsDash, 1, 0x010203});
    canvas.SelectPen(selectedPen);
    canvas.SetBkTransparent(true);
    window->DrawRegenVertices(canvas);

    const auto squares = canvas.Of(RegenOp::Polygon);
    const auto texts = canvas.Of(RegenOp::Text);
    const std::vector<std::u16string> numbers{u"0", u"1", u"3", u"5"};
    const RegenPixels marked{{10, 10}, {20, 10}, {40, 40}, {50, 50}};
    ASSERT_EQ(squares.size(), marked.size());
    ASSERT_EQ(texts.size(), marked.size());
    for (size_t i = 0; i < marked.size(); ++i) {
        const WndPixel p = marked[i];
        EXPECT_EQ(texts[i]->text, numbers[i]);
        // The number stands three pixels right of and below the vertex, just clear of the mark,
        // which reaches two pixels from it.
        EXPECT_EQ(texts[i]->a, (WndPixel{p.x + 3, p.y + 3}));
        EXPECT_EQ(texts[i]->textColour, 0u);
        EXPECT_EQ(texts[i]->bkColour, 0xFFFFFFu);
        EXPECT_FALSE(texts[i]->bkTransparent);
        // Checks the width of the mark alone: from two pixels left of the vertex to two pixels
        // right of it.
        const auto [minX, maxX] = std::minmax_element(squares[i]->points.begin(), squares[i]->points.end(),
                                                      [](const WndPixel& a, const WndPixel& b) { return a.x < b.x; });
        EXPECT_EQ(minX->x, p.x - 2);
        EXPECT_EQ(maxX->x, p.x + 2);
        EXPECT_EQ(squares[i]->pen, (WndPenSpec{kWndPsSolid, 1, kWndVertexPenColour}));
        EXPECT_EQ(squares[i]->brush, (WndBrushSpec{kWndBrushSolid, kWndVertexBrushColour}));
    }
    EXPECT_EQ(canvas.CurrentPen().spec, selectedPen->spec);
    EXPECT_TRUE(canvas.BkTransparent());
}

TEST_F(RegenDrawTest, VertexMarksWithoutNumbersWriteNoText)
{
    // Numbering is not switched on here, so this also holds the window's default to be off.
    Add({RegenAt(10, 10), RegenAt(20, 10)}, 0);
    window->DrawRegenVertices(canvas);
    EXPECT_EQ(canvas.Count(RegenOp::Polygon), 2u);
    EXPECT_EQ(canvas.Count(RegenOp::Text), 0u);
}

// A pattern of dashes of 10 and gaps of 10 drawing units.
class RegenPatternTest : public RegenDrawTest {
protected:
    RegenPatternTest()
    {
        // The lengths are drawing units, which the unit view turns into pixels at scale 1, so a
        // dash covers at most 10 pixels. The total is the sum of the elements, 10 + 10.
        pattern.elements[0].kind = kLtPatDash;
        pattern.elements[0].length = 10.0;
        pattern.elements[1].kind = kLtPatGap;
        pattern.elements[1].length = 10.0;
        pattern.count = 2;
        pattern.total = 20.0;
        // The linetype points to the fixture's pattern instead of holding its own, so a test can
        // take the pattern away by setting null.
        linetype.painterPattern = &pattern;
        linetype.painterScale = 1.0;
    }
    ZvDbDrawing drw;
    ZvDbLinetype linetype{drw};
    ZvLtPattern pattern;
};

TEST_F(RegenPatternTest, APolygonOutsideAGroupIsLaidThroughThePatternUnlessTheBufferIsPlain)
{
    const std::vector<CGePoint> line{RegenAt(0, 100), RegenAt(95, 100)};
    struct Case {
        const char* name;
        bool plain;
        bool prepared;
    };
    for (const Case& c : {Case{"patterned", false, true}, Case{"plain", true, true},
                          Case{"no pattern prepared", false, false}}) {
        SCOPED_TRACE(c.name);
        canvas.ops.clear();
        window->regen.Reset();
        Add(line, 0);
        window->regen.plainOutline = c.plain;
        // The linetype is still passed in the unprepared case; with no pattern in it the line must
        // come out whole, as for a plain buffer.
        linetype.painterPattern = c.prepared ? &pattern : nullptr;
        window->DrawRegenBuffer(canvas, &linetype);
        const std::vector<RegenPixels> painted = PaintedPolylines();
        if (c.plain || !c.prepared) {
            EXPECT_EQ(painted, std::vector<RegenPixels>{RegenPixelsOf(line)});
            continue;
        }
        // The number of dashes and where the first begins are left open; what counts is that the
        // line is broken up, stays in its row and has no dash longer than 10.
        EXPECT_GT(painted.size(), 1u);
        for (const RegenPixels& dash : painted) {
            ASSERT_EQ(dash.size(), 2u);
            EXPECT_EQ(dash[0].y, 100);
            EXPECT_EQ(dash[1].y, 100);
            EXPECT_LE(dash[1].x - dash[0].x, 10);
        }
    }
}

// With a linetype the group's figures join the path as they are, and their patterned outlines
// come after everything else in the buffer.
TEST_F(RegenPatternTest, AGroupIsFilledAndItsPatternedOutlinesFollowTheWholeBuffer)
{
    const std::vector<CGePoint> square{RegenAt(0, 100), RegenAt(100, 100), RegenAt(100, 200), RegenAt(0, 200)};
    // The group has no outline flag, yet a patterned outline is expected: passing a linetype is
    // enough, while the same flags without one give the fill alone.
    Add(square, kRegenTestGroup);
    // Five units fit into one dash of 10, so this line is painted as a single polyline and marks
    // where the rest of the buffer was drawn.
    Add({RegenAt(200, 10), RegenAt(205, 10)}, 0);
    window->DrawRegenBuffer(canvas, &linetype);
    EXPECT_EQ(PathFigures(), std::vector<RegenPixels>{RegenPixelsOf(square)});
    std::vector<RegenPixels> beforeFill;
    std::vector<RegenPixels> afterFill;
    bool filled = false;
    for (const WndCanvasOp& op : canvas.ops) {
        if (op.kind == RegenOp::FillPath)
            filled = true;
        else if (op.kind == RegenOp::Polyline && !op.inPath)
            (filled ? afterFill : beforeFill).push_back(op.points);
    }
    EXPECT_TRUE(beforeFill.empty());
    ASSERT_GT(afterFill.size(), 2u);
    // The line was added after the group but is painted before the group's outlines, which are put
    // off until the buffer has been walked through.
    EXPECT_EQ(afterFill[0], (RegenPixels{{200, 10}, {205, 10}}));
    // The remaining dashes must lie on the sides of the square, so their points have x of 0 or 100
    // or y of 100 or 200.
    for (size_t i = 1; i < afterFill.size(); ++i)
        for (const WndPixel& p : afterFill[i])
            EXPECT_TRUE(p.x == 0 || p.x == 100 || p.y == 100 || p.y == 200);
}

TEST_F(RegenPatternTest, OutlinesThroughThePatternAreClosedByTheClosedOrTheSolidFlag)
{
    // The two sides measure 190 units. Closing adds the diagonal of about 134, which is more than
    // six periods of 20, so more than three additional polylines are to be expected.
    const std::vector<CGePoint> corner{RegenAt(0, 100), RegenAt(95, 100), RegenAt(95, 195)};
    size_t open = 0;
    // The open case has to run first, because its count is what the two closed cases are compared
    // with.
    for (const uint8_t flags : {uint8_t{0}, kRegenClosed, kRegenFilled}) {
        SCOPED_TRACE(int{flags});
        canvas.ops.clear();
        window->regen.Reset();
        Add(corner, flags);
        window->DrawRegenOutlines(canvas, &linetype);
        if (flags == 0)
            open = canvas.Count(RegenOp::Polyline);
        else
            EXPECT_GT(canvas.Count(RegenOp::Polyline), open + 3);
        EXPECT_EQ(canvas.Count(RegenOp::BeginPath), 0u);
    }
}

TEST_F(RegenPatternTest, DrawingThroughThePatternTakesTheScaleAndDrawsOnePointAsADot)
{
    const std::vector<CGePoint> line{RegenAt(0, 100), RegenAt(95, 100)};
    window->DrawRegenPattern(line, canvas, linetype, false, 1.0);
    const size_t atScaleOne = canvas.Count(RegenOp::Polyline);
    canvas.ops.clear();
    // At scale 2 a period grows from 20 to 40 units, so the 95 units hold about 2.4 periods
    // instead of 4.75 and give fewer dashes.
    window->DrawRegenPattern(line, canvas, linetype, false, 2.0);
    EXPECT_LT(canvas.Count(RegenOp::Polyline), atScaleOne);
    EXPECT_GT(canvas.Count(RegenOp::Polyline), 0u);
    canvas.ops.clear();
    // A single point has no length to lay a pattern along; it becomes the diagonal dot, and asking
    // for a closed outline does not add a return.
    window->DrawRegenPattern(std::span(line).first(1), canvas, linetype, true, 1.0);
    EXPECT_EQ(PaintedPolylines(), (std::vector<RegenPixels>{{{0, 100}, {1, 101}}}));
    canvas.ops.clear();
    window->DrawRegenPattern({}, canvas, linetype, true, 1.0);
    // No points means no op whatever, not even the making of a pen.
    EXPECT_TRUE(canvas.ops.empty());
}

// Lines of a kind-101 filling over the square 100..200: one family, its angle turned by the
// entity's when the filling is relative to it.
TEST_F(RegenDrawTest, HatchLinesFollowTheFamilyAngleTurnedByTheEntityWhenRelative)
{
    ZvDbDrawing drw;
    ZvDbFilling filling(drw);
    // The family has angle 0, so its lines are horizontal by themselves and vertical once the
    // entity's quarter turn is added.
    ASSERT_TRUE(filling.SetLine(0, 10.0, 0.0, 0.0));
    Add({RegenAt(100, 100), RegenAt(200, 100), RegenAt(200, 200), RegenAt(100, 200)}, kRegenClosed);
    // Lies outside the square, so hatch lines laid for this open polygon would break the bounds
    // checked below.
    Add({RegenAt(300, 10), RegenAt(310, 10)}, 0);
    window->paint.entityAngle = std::numbers::pi / 2.0;
    struct Case {
        int32_t kind;
        bool relative;
        bool vertical;
        bool drawn;
    };
    // The last two cases show that the routine tests the fill kind itself and draws nothing for
    // another kind, even though a line family is set.
    for (const Case& c : {Case{kFillLines, true, true, true}, Case{kFillLines, false, false, true},
                          Case{kFillSolid, true, false, false}, Case{kFillHatch, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.relative);
        canvas.ops.clear();
        filling.fillKind = c.kind;
        filling.relativeAngle = c.relative;
        window->DrawRegenHatchLines(canvas, filling);
        const std::vector<RegenPixels> lines = PaintedPolylines();
        EXPECT_EQ(lines.empty(), !c.drawn);
        for (const RegenPixels& line : lines) {
            ASSERT_EQ(line.size(), 2u);
            if (c.vertical)
                EXPECT_EQ(line[0].x, line[1].x);
            else
                EXPECT_EQ(line[0].y, line[1].y);
            // The lines are cut at the outline, so both ends stay within the square.
            for (const WndPixel& p : line) {
                EXPECT_GE(p.x, 100);
                EXPECT_LE(p.x, 200);
                EXPECT_GE(p.y, 100);
                EXPECT_LE(p.y, 200);
            }
        }
    }
}

TEST_F(RegenDrawTest, EntitySegmentsAreDrawnWhereTheyMeetTheViewWithAndWithoutATransform)
{
    // The flag at the end marks a point, which is drawn as a dot. A segment that just touches the
    // edge is drawn in full, starting outside the view, but a point on the edge is left out. The
    // segment with a NaN coordinate must be dropped without upsetting the others.
    const std::vector<WndEntitySegment> segments{
        {RegenAt(10, 10), RegenAt(20, 20), false},
        {{-50.0, 150.0}, {0.0, 150.0}, false},   // touches the left edge (x -49.5 rounds to -49)
        {{-50.0, 150.0}, {-1.0, 150.0}, false},  // left of the view
        {RegenAt(30, 40), RegenAt(30, 40), true},
        {{0.0, 100.0}, {0.0, 100.0}, true},      // a point on the edge
        {{std::nan(""), 1.0}, RegenAt(5, 5), false},
    };
    window->DrawEntitySegments(segments, canvas, nullptr);
    EXPECT_EQ(PaintedPolylines(), (std::vector<RegenPixels>{{{10, 10}, {20, 20}}, {{-49, 150}, {0, 150}},
                                                        {{30, 40}, {31, 41}}}));

    // Moved 1000 units right everything lies outside; moved back it lies inside again.
    canvas.ops.clear();
    const CGeXform shift = CGeXform::Make({0.0, 0.0}, {1000.0, 0.0}, 1.0, 1.0, 0.0);
    window->DrawEntitySegments(segments, canvas, &shift);
    EXPECT_EQ(canvas.Count(RegenOp::Polyline), 0u);
    // The transform is applied before the view test: x -990 + 1000 = 10 and y 290 give pixel (10,
    // 10). The second entry is a point whose end is left at its default, so the dot at (30, 40)
    // comes from the start alone.
    const std::vector<WndEntitySegment> far{{{-990.0, 290.0}, {-980.0, 280.0}, false}, {{-970.0, 260.0}, {}, true}};
    window->DrawEntitySegments(far, canvas, &shift);
    EXPECT_EQ(PaintedPolylines(), (std::vector<RegenPixels>{{{10, 10}, {20, 20}}, {{30, 40}, {31, 41}}}));
}

// Random buffers of any flags and sizes: no routine reads or writes past a buffer (the sanitizers
// watch), none leaves a path open, no polyline is longer than one buffer of points, and the count
// of points drawn is the count of points handed to the canvas.
TEST_F(RegenDrawTest, RandomBuffersAreDrawnWithinTheirBoundsAndLeaveNoPathOpen)
{
    // The fixed seed repeats the same buffers on each run, so a failing round can be reproduced.
    std::mt19937 random(43);
    std::uniform_int_distribution<int> sizes(0, 6);
    std::uniform_int_distribution<int> flagBits(0, 0x1F);
    // The range reaches 100 or more units beyond the view on all four sides, which mixes points
    // inside and outside it.
    std::uniform_real_distribution<double> coordinate(-100.0, 500.0);
    // Each round fills a whole buffer, of polygons of every flag combination many times over.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        window->regen.Reset();
        // Appends until the buffer refuses a polygon, so the loop relies on AppendPolygon
        // returning false when there is no more room.
        for (;;) {
            const int sizeClass = sizes(random);
            // One size in seven becomes 9000 points; the others, 0 to 5, cover empty, one-point
            // and small polygons.
            const int n = sizeClass == 6 ? 9000 : sizeClass;
            std::vector<CGePoint> polygon;
            for (int i = 0; i < n; ++i)
                polygon.push_back({coordinate(random), coordinate(random)});
            if (!window->regen.AppendPolygon(polygon, static_cast<uint8_t>(flagBits(random))))
                break;
        }
        for (int routine = 0; routine < 4; ++routine) {
            canvas.ops.clear();
            // The counter adds up over calls, so it starts from zero for each routine to match the
            // ops of that routine.
            window->paint.pointsDrawn = 0;
            switch (routine) {
            case 0: window->DrawRegenBuffer(canvas, nullptr); break;
            case 1: window->DrawRegenOutlines(canvas, nullptr); break;
            case 2: window->DrawRegenFills(canvas); break;
            default: window->DrawRegenVertices(canvas); break;
            }
            EXPECT_FALSE(canvas.PathOpen());
            EXPECT_EQ(canvas.Count(RegenOp::BeginPath), canvas.Count(RegenOp::EndPath));
            // Path figures and painted outlines both count, so an outlined group's points are
            // handed over twice. Vertex marks are Polygon ops and are not part of this sum.
            int64_t handed = 0;
            for (const WndCanvasOp* op : canvas.Of(RegenOp::Polyline)) {
                // One more than the buffer, for the repeated first point of a closed polyline.
                EXPECT_LE(op->points.size(), static_cast<size_t>(kWndPointBufferMax) + 1);
                handed += static_cast<int64_t>(op->points.size());
            }
            EXPECT_EQ(window->paint.pointsDrawn, handed);
        }
    }
}

} // namespace
