// Dotted pixel lines, arcs, pies, circles, arrow heads, crosses, pick marks and construction
// lines in turned views.
#include "engine/window/tests/wnd_draw_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

// The distance of the pixel from the line through a and b.
double ShapesDistanceToLine(const WndPixel& p, const WndPixel& a, const WndPixel& b)
{
    // Widened to double before subtracting, since the difference of two far apart int32
    // coordinates may not fit in an int32.
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    // Equal end points give no direction and would divide by zero below, so the distance to that
    // single point is used.
    if (length == 0.0)
        return std::hypot(double(p.x) - a.x, double(p.y) - a.y);
    // The cross product divided by the length is the perpendicular distance: for a line from (0,
    // 0) to (10, 0) and the pixel (3, 4) it is |3 * 0 - 4 * 10| / 10 = 4.
    return std::fabs((double(p.x) - a.x) * dy - (double(p.y) - a.y) * dx) / length;
}

// Every dot of a dotted line walked one step at a time, kept where it lies on the client area.
std::set<std::pair<int32_t, int32_t>> ShapesDotsWalked(const WndPixel& a, const WndPixel& b, int32_t w, int32_t h)
{
    // A set, because neighbouring dots may round to the same pixel and the order of drawing does
    // not matter to the comparison.
    std::set<std::pair<int32_t, int32_t>> out;
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double length = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    const auto keep = [&](double x, double y) {
        // Adding a half and taking the floor rounds halves upwards on both sides of zero: -0.5
        // becomes 0, where std::round would give -1. That decides whether a dot at the border is
        // kept.
        const double px = std::floor(x + 0.5);
        const double py = std::floor(y + 0.5);
        // Both far edges are inclusive, so column w and row h count as well. The test runs on
        // doubles, before the conversion to int32_t, which would be undefined for values out of
        // range.
        if (px >= 0 && py >= 0 && px <= w && py <= h)
            out.insert({int32_t(px), int32_t(py)});
    };
    // The loop stops short of the length and the end point is added on its own, so the end gets
    // its dot even where the length is no multiple of the step. For equal end points the loop does
    // not run and only that dot remains.
    for (double d = 0.0; d < length; d += kWndDotStep)
        keep(a.x + d * std::cos(angle), a.y + d * std::sin(angle));
    keep(b.x, b.y);
    return out;
}

// Brings the recorded pixels into the same form as ShapesDotsWalked, dropping colour, order and
// repeats.
std::set<std::pair<int32_t, int32_t>> ShapesPixelsSet(const WndRecordingCanvas& canvas)
{
    std::set<std::pair<int32_t, int32_t>> out;
    for (const auto* op : canvas.Of(WndCanvasOpKind::Pixel))
        out.insert({op->a.x, op->a.y});
    return out;
}

} // namespace

TEST_F(DrawFixture, DottedLineSetsEverySeventhPixelAndTheEnd)
{
    wndDotPixelLine(*window, Canvas(), {0, 5}, {20, 5}, 0x123456);
    std::vector<WndPixel> pixels;
    for (const auto* op : Canvas().Of(WndCanvasOpKind::Pixel)) {
        pixels.push_back(op->a);
        EXPECT_EQ(op->colour, 0x123456u);
    }
    // A length of 20 gives dots at 0, 7 and 14 along the line; the next would be at 21, past the
    // end, so the end point itself is the last dot. The vector also fixes the order from start to
    // end.
    EXPECT_EQ(pixels, (std::vector<WndPixel>{{0, 5}, {7, 5}, {14, 5}, {20, 5}}));
    EXPECT_DOUBLE_EQ(wndState().draw.cachedAngle, 0.0);
}

TEST_F(DrawFixture, DottedLinePixelsLieOnTheClientAreaAndOnTheLine)
{
    // The seed is fixed, so a failing round comes back on every run.
    std::mt19937 random(4711);
    std::uniform_int_distribution<int32_t> near(-300, 700);
    std::uniform_int_distribution<int32_t> far(-kWndPixelLimit, kWndPixelLimit);
    for (int round = 0; round < 400; ++round) {
        SetView(400, 300, 0.5, 0.0, 150.0);
        // One round in four starts from a point that may lie anywhere up to the pixel limit, to
        // exercise the clipping of very long lines.
        const bool distant = round % 4 == 0;
        const WndPixel a{distant ? far(random) : near(random), distant ? far(random) : near(random)};
        const WndPixel b{near(random), near(random)};
        wndDotPixelLine(*window, Canvas(), a, b, 0xFF);
        const auto pixels = ShapesPixelsSet(Canvas());
        for (const auto& [x, y] : pixels) {
            ASSERT_GE(x, 0);
            ASSERT_GE(y, 0);
            ASSERT_LE(x, 400);
            ASSERT_LE(y, 300);
            // Rounding moves a dot by at most half a pixel in each direction, so it ends up no
            // further than sqrt(0.5), about 0.71, from the true line. The small addition covers
            // floating-point error.
            ASSERT_LE(ShapesDistanceToLine({x, y}, a, b), std::sqrt(0.5) + 1e-9);
        }
        // Walking only the stretch near the client area sets what walking the whole line would.
        if (!distant) {
            // Comparing whole sets also catches dots that are missing or shifted in phase, which
            // the bounds and distance checks above let through.
            EXPECT_EQ(pixels, ShapesDotsWalked(a, b, 400, 300)) << a.x << "," << a.y << " " << b.x << "," << b.y;
        }
    }
}

TEST_F(DrawFixture, DottedRectangleDrawsItsFourSides)
{
    wndDrawDotRectXY(*window, Canvas(), {10.0, 140.0}, {20.0, 130.0}, 0xFF);
    // Corners at pixels (20, 20) and (40, 40): each side from one corner to the next.
    const auto pixels = ShapesPixelsSet(Canvas());
    // Each side is 20 pixels long, no multiple of 7, so the far corner of a side is reached by its
    // end dot and not by the regular steps.
    for (const auto& corner : {std::pair{20, 20}, std::pair{40, 20}, std::pair{40, 40}, std::pair{20, 40}})
        EXPECT_TRUE(pixels.count(corner));
    for (const auto& [x, y] : pixels)
        EXPECT_TRUE(x == 20 || x == 40 || y == 20 || y == 40);
}

TEST_F(DrawFixture, ArcsTakeSixtyFourSegmentsAFullCircle)
{
    struct Case {
        double sweep;
        size_t points;
    };
    // An arc has one point more than it has segments: half a circle is 32 segments and 33 points,
    // a quarter 16 and 17, the full circle 64 and 65. A negative sweep counts by its size.
    for (const Case& c : {Case{std::numbers::pi, 33}, Case{-std::numbers::pi / 2, 17}, Case{2 * std::numbers::pi, 65}}) {
        SetView(400, 300, 0.5, 0.0, 150.0);
        CGeArc arc;
        arc.radius = 50.0;
        arc.sweep = c.sweep;
        arc.centre = {100.0, 75.0};
        wndDrawArc(*window, Canvas(), arc);
        const auto lines = Canvas().Of(WndCanvasOpKind::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front()->points.size(), c.points);
        // The ends must match the mapped end points of the arc exactly, so that lines joined to
        // the arc meet it without a gap.
        EXPECT_EQ(lines.front()->points.front(), window->DrwToPixel(arc.GetStartPoint()));
        EXPECT_EQ(lines.front()->points.back(), window->DrwToPixel(arc.GetEndPoint()));
    }
    // An arc with a value that is not finite draws nothing, as does a pie of it.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        SetView(400, 300, 0.5, 0.0, 150.0);
        CGeArc arc;
        arc.radius = bad;
        arc.sweep = 1.0;
        wndDrawArc(*window, Canvas(), arc);
        arc.radius = 1.0;
        arc.sweep = bad;
        wndDrawArc(*window, Canvas(), arc);
        wndDrawPie(*window, Canvas(), arc, 64);
        EXPECT_TRUE(Canvas().ops.empty());
    }
}

TEST_F(DrawFixture, PieIsItsArcAndCentreStrokedAndFilledAsAPath)
{
    CGeArc arc;
    arc.radius = 50.0;
    arc.sweep = std::numbers::pi / 2;
    arc.centre = {100.0, 75.0};
    wndDrawPie(*window, Canvas(), arc, 64);
    using K = WndCanvasOpKind;
    // The order matters: the polygon has to be recorded between the begin and the end of the path,
    // and only the closed path is then stroked and filled in one step.
    ASSERT_EQ(Canvas().ops.size(), 4u);
    EXPECT_EQ(Canvas().ops[0].kind, K::BeginPath);
    EXPECT_EQ(Canvas().ops[1].kind, K::Polygon);
    EXPECT_TRUE(Canvas().ops[1].inPath);
    // A quarter of 64 segments is 16, which makes 17 arc points; the centre is the eighteenth and
    // comes last.
    EXPECT_EQ(Canvas().ops[1].points.size(), 18u);
    EXPECT_EQ(Canvas().ops[1].points.back(), window->DrwToPixel(arc.centre));
    EXPECT_EQ(Canvas().ops[2].kind, K::EndPath);
    EXPECT_EQ(Canvas().ops[3].kind, K::StrokeAndFillPath);
}

TEST_F(DrawFixture, CirclesAreClosedPolygonsOfAtMost512Points)
{
    struct Case {
        int32_t count;
        size_t points;
    };
    // The point count is one above the segment count because the first point is repeated to close
    // the figure. INT32_MAX is held at 512 segments, and counts of 2 and -5 cannot form a polygon
    // and draw nothing.
    for (const Case& c : {Case{8, 9}, Case{512, 513}, Case{INT32_MAX, 513}, Case{2, 0}, Case{-5, 0}}) {
        SCOPED_TRACE(c.count);
        SetView(400, 300, 0.5, 0.0, 150.0);
        wndDrawCircle(*window, Canvas(), CGeCircle{10.0, {100.0, 75.0}}, c.count);
        const auto lines = Canvas().Of(WndCanvasOpKind::Polyline);
        if (c.points == 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front()->points.size(), c.points);
        EXPECT_EQ(lines.front()->points.front(), lines.front()->points.back());
        // The centre maps to pixel (200, 150) and the radius of 10 units to 20 pixels. Rounding
        // each point to whole pixels shifts it by less than the tolerance of 1.
        for (const WndPixel& p : lines.front()->points)
            EXPECT_NEAR(std::hypot(p.x - 200.0, p.y - 150.0), 20.0, 1.0);
    }
    // The radius given replaces the record's.
    SetView(400, 300, 0.5, 0.0, 150.0);
    wndDrawCircleRec(*window, Canvas(), CGeCircle{10.0, {100.0, 75.0}}, 5.0, 4);
    // Radius 5 puts the first point, at angle 0, 10 pixels right of the centre. The record's own
    // radius of 10 would have put it at 220.
    EXPECT_EQ(Canvas().Of(WndCanvasOpKind::Polyline).front()->points.front(), (WndPixel{210, 150}));
}

TEST_F(DrawFixture, ArrowHeadIsATriangleFromTheTipBackToItsBase)
{
    // The point passed in is the middle of the base, not the tip. The tip lies the full length
    // away along the angle, and since pixel rows run down, pointing up takes it from row 150 to
    // row 110.
    wndDrawArrowHead(*window, Canvas(), std::numbers::pi / 2, 20.0, {100.0, 75.0});
    const auto heads = Canvas().Of(WndCanvasOpKind::Polygon);
    ASSERT_EQ(heads.size(), 1u);
    // Up 20 units (40 pixels); the base 5 units (10 pixels) to either side.
    EXPECT_EQ(heads.front()->points, (std::vector<WndPixel>{{200, 110}, {210, 150}, {190, 150}}));
}

TEST_F(DrawFixture, CrossesAndPickMarks)
{
    // The drawing calls differ in their arguments, so each row wraps its own in a lambda without
    // captures, which converts to the plain function pointer.
    struct Case {
        const char* name;
        void (*draw)(CBaseWnd&, WndCanvas&);
        WndCanvasOpKind kind;
        std::vector<WndPixel> first;
    };
    wndState().pickBoxSize = 4;
    // A cross of half size 3 about column 200 runs from 197 to 204, the end being one past the
    // last pixel. With the pick box size at 4 the square reaches 4 pixels from the centre and the
    // diamond 6. Without a cap, INT32_MAX added to the centre would overflow.
    const Case cases[] = {
        {"cross", [](CBaseWnd& w, WndCanvas& c) { wndDrawCross(w, c, {100.0, 75.0}, 3); }, WndCanvasOpKind::Polyline,
         {{197, 150}, {204, 150}}},
        {"cross at", [](CBaseWnd& w, WndCanvas& c) { wndDrawCrossAt(w, c, {100.0, 75.0}, 3); },
         WndCanvasOpKind::Polyline, {{197, 150}, {204, 150}}},
        {"huge cross held", [](CBaseWnd& w, WndCanvas& c) { wndDrawCross(w, c, {100.0, 75.0}, INT32_MAX); },
         WndCanvasOpKind::Polyline, {{200 - kWndMarkHalfMax, 150}, {201 + kWndMarkHalfMax, 150}}},
        {"pick diamond", [](CBaseWnd& w, WndCanvas& c) { wndDrawPickMark(w, c, {100.0, 75.0}, 1); },
         WndCanvasOpKind::Polyline, {{194, 150}, {200, 144}, {206, 150}, {200, 156}, {194, 150}}},
        {"pick square", [](CBaseWnd& w, WndCanvas& c) { wndDrawPickMark(w, c, {100.0, 75.0}, 0); },
         WndCanvasOpKind::Polyline, {{196, 146}, {196, 154}, {204, 154}, {204, 146}, {196, 146}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, 300, 0.5, 0.0, 150.0);
        c.draw(*window, Canvas());
        const auto ops = Canvas().Of(c.kind);
        ASSERT_FALSE(ops.empty());
        // Only the first recorded figure is compared; for the crosses that is the horizontal
        // stroke.
        EXPECT_EQ(ops.front()->points, c.first);
        EXPECT_EQ(Canvas().Count(WndCanvasOpKind::Polygon), 0u) << "marks here are never filled";
    }
}

TEST_F(DrawFixture, ConstructionLineEndsLieOnTheViewBorder)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<double> inside(0.0, 1.0);
    // The range goes past a full turn both ways, so angles beyond 2 pi and below -2 pi are covered
    // too.
    std::uniform_real_distribution<double> turn(-7.0, 7.0);
    for (int round = 0; round < 500; ++round) {
        SetView(400, 300, 0.5, -50.0, 100.0);
        const CGeRect v = window->View().visible;
        // The base is picked inside the visible rectangle, so a line and a ray both have a stretch
        // to show and the call has to report true.
        const CGePoint base{v.left + inside(random) * (v.right - v.left), v.bottom + inside(random) * (v.top - v.bottom)};
        const double angle = turn(random);
        const bool ray = round % 2 == 1;
        ASSERT_TRUE(wndDrawXline(*window, Canvas(), base, ray, angle));
        const auto lines = Canvas().Of(WndCanvasOpKind::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        const WndPixel a = lines.front()->points[0];
        const WndPixel b = lines.front()->points[1];
        // A point counts as on the border when it is within one pixel of an edge and no more than
        // one pixel outside the view; the slack takes up the rounding to whole pixels.
        const auto onBorder = [](const WndPixel& p) {
            const bool inX = p.x >= -1 && p.x <= 401;
            const bool inY = p.y >= -1 && p.y <= 301;
            return inX && inY && (std::abs(p.x) <= 1 || std::abs(p.x - 400) <= 1 || std::abs(p.y) <= 1 ||
                                  std::abs(p.y - 300) <= 1);
        };
        EXPECT_TRUE(onBorder(b)) << b.x << "," << b.y << " angle " << angle;
        const WndPixel basePixel = window->DrwToPixel(base);
        if (ray) {
            EXPECT_EQ(a, basePixel);
            // It runs along the angle (pixel rows run down).
            EXPECT_GE((b.x - a.x) * std::cos(angle) - (b.y - a.y) * std::sin(angle), -1.5);
        } else {
            EXPECT_TRUE(onBorder(a)) << a.x << "," << a.y << " angle " << angle;
            // Both ends of a full line are on the border, so the base can only be checked by its
            // distance from the line between them.
            EXPECT_LE(ShapesDistanceToLine(basePixel, a, b), 1.5);
        }
    }
}

TEST_F(DrawFixture, ConstructionLinesOutsideOrPointingAwayDrawNothing)
{
    struct Case {
        const char* name;
        CGePoint base;
        bool ray;
        double angle;
        bool drawn;
    };
    // The view shows x 0..200, y 0..150.
    const Case cases[] = {
        {"horizontal line above the view", {50.0, 160.0}, false, 0.0, false},
        {"turned line passing by the view", {250.0, 0.0}, false, std::numbers::pi / 4, false},
        {"turned line crossing from outside", {-10.0, 10.0}, false, std::numbers::pi / 4, true},
        {"ray from the left pointing in", {-10.0, 50.0}, true, 0.0, true},
        {"ray from the left pointing away", {-10.0, 50.0}, true, std::numbers::pi, false},
        {"vertical line through the view", {100.0, 500.0}, false, std::numbers::pi / 2, true},
        {"not a number", {std::nan(""), 50.0}, false, 0.0, false},
        {"angle not finite", {50.0, 50.0}, false, std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetView(400, 300, 0.5, 0.0, 150.0);
        EXPECT_EQ(wndDrawXline(*window, Canvas(), c.base, c.ray, c.angle), c.drawn);
        // The result and the recording must agree: true goes with exactly one polyline, false with
        // none.
        EXPECT_EQ(Canvas().Count(WndCanvasOpKind::Polyline), c.drawn ? 1u : 0u);
        if (c.drawn) {
            for (const WndPixel& p : Canvas().Of(WndCanvasOpKind::Polyline).front()->points) {
                EXPECT_GE(p.x, -1);
                EXPECT_LE(p.x, 401);
                EXPECT_GE(p.y, -1);
                EXPECT_LE(p.y, 301);
            }
        }
    }
}
