// Walking linetype patterns along polylines: the phase across vertices, the closing gap, short
// segments, patterns that cannot advance, shape strokes, and the walk on a canvas leaving out
// what lies off the view without changing what it draws inside it.
#include "engine/window/tests/wnd_ltpattern_test_support.h"
#include "engine/window/tests/wnd_view_test_support.h"
#include "engine/window/wnd_canvas_record.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>

namespace {

// Lays patterns along polylines and compares what comes out. Without a canvas the walk reports its
// dashes and dots in drawing units, which the fixture collects in marks; with a recording canvas
// it draws them as pixel polylines, adds shape strokes and leaves out what is off the view. Start
// sets the first point and the scale, and each LaySegment goes on from the last point, element and
// remaining length kept in the pattern. A walk therefore changes its pattern, and marks must be
// cleared before the next one is compared.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The pattern belongs to the case and is changed by its walk, so the cases are neither const nor
// walked twice. The expected marks stand in the order the walk lays them.
struct WalkCase {
    const char* name;
    ZvLtPattern pattern;
    std::vector<CGePoint> points;
    bool closed;
    double scale;
    std::vector<LtTestMark> expected;
};

} // namespace

TEST_F(LtWalkFixture, ThePhaseCarriesAcrossVerticesAndOnlyAClosingGapIsFilled)
{
    // Four corners only: the closed flag adds the side back to the first point, which squareOpen
    // spells out instead.
    const std::vector<CGePoint> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const std::vector<CGePoint> squareOpen{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    // In the square with dash 3 and gap 3, the perimeter of 16 is two periods of 6 and 4 more, so
    // the walk ends 1 into a gap, at (0, 0). The third side ends exactly with a gap, so the next
    // dash begins there with length 0. With the dot pattern, of period 7, dots fall at 0, 7 and 14
    // along the outline; the last gap starts at 14, which is (0, 2), so the closing dot repeats
    // that place.
    WalkCase cases[] = {
        {"dash 5 gap 2.5: the second segment takes the 2.5 left of the dash",
         LtTestPattern({{kLtPatDash, 5}, {kLtPatGap, 2.5}}),
         {{0, 0}, {10, 0}, {10, 10}},
         false,
         1.0,
         {LtDash({0, 0}, {5, 0}), LtDash({7.5, 0}, {10, 0}), LtDash({10, 0}, {10, 2.5}), LtDash({10, 5}, {10, 10})}},
        {"the walk's scale multiplies the lengths",
         LtTestPattern({{kLtPatDash, 2.5}, {kLtPatGap, 1.25}}),
         {{0, 0}, {0, -10}},
         false,
         2.0,
         {LtDash({0, 0}, {0, -5}), LtDash({0, -7.5}, {0, -10})}},
        {"a closed square ending inside a gap: the gap filled by a dash to the first point",
         LtTestPattern({{kLtPatDash, 3}, {kLtPatGap, 3}}),
         square,
         true,
         1.0,
         {LtDash({0, 0}, {3, 0}), LtDash({4, 2}, {4, 4}), LtDash({4, 4}, {3, 4}), LtDash({0, 4}, {0, 4}),
          LtDash({0, 4}, {0, 1}), LtDash({0, 1}, {0, 0})}},
        {"the same figure open: its end in the gap stays empty",
         LtTestPattern({{kLtPatDash, 3}, {kLtPatGap, 3}}),
         squareOpen,
         false,
         1.0,
         {LtDash({0, 0}, {3, 0}), LtDash({4, 2}, {4, 4}), LtDash({4, 4}, {3, 4}), LtDash({0, 4}, {0, 4}),
          LtDash({0, 4}, {0, 1})}},
        {"a pattern starting with a dot fills the closing gap with a dot at its start",
         LtTestPattern({{kLtPatDot, 0}, {kLtPatGap, 3}, {kLtPatDash, 2}, {kLtPatGap, 2}}),
         square,
         true,
         1.0,
         {LtDot({0, 0}), LtDash({3, 0}, {4, 0}), LtDash({4, 0}, {4, 1}), LtDot({4, 3}), LtDash({2, 4}, {0, 4}),
          LtDot({0, 2}), LtDot({0, 2})}},
        {"a segment ending exactly at an element's end moves on to the next one there",
         LtTestPattern({{kLtPatDash, 2}, {kLtPatDot, 0}, {kLtPatGap, 1}}),
         {{0, 0}, {2, 0}, {4, 0}},
         false,
         1.0,
         {LtDash({0, 0}, {2, 0}), LtDot({2, 0}), LtDash({3, 0}, {4, 0})}},
        {"segments shorter than a millionth leave the walk where it is",
         LtTestPattern({{kLtPatDash, 1}, {kLtPatGap, 1}}),
         {{0, 0}, {0, 0}, {5e-7, 0}, {3, 0}},
         false,
         1.0,
         {LtDash({0, 0}, {1, 0}), LtDash({2, 0}, {3, 0})}},
    };
    for (WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        Walk(c.pattern, c.points, c.closed, c.scale);
        ExpectMarks(marks, c.expected);
    }
}

TEST_F(LtWalkFixture, ASegmentOfZeroLengthLeavesTheLastPointAndPhase)
{
    ZvLtPattern p = LtTestPattern({{kLtPatDash, 2}, {kLtPatGap, 2}});
    p.Start({1, 1}, 1.0);
    p.LaySegment(nullptr, *window, {2, 1}, false);
    // One unit of the dash of 2 is laid, so the walk stands inside an element and a change of
    // phase would show.
    const int32_t current = p.current;
    const double remaining = p.remaining;
    // The same point, one a ten-millionth away, and one that is not a number. A distance that is
    // NaN compares false with any bound, so it needs a test that catches it too.
    for (const CGePoint& q : {CGePoint{2, 1}, CGePoint{2 + 1e-7, 1}, CGePoint{kNaN, 1}}) {
        p.LaySegment(nullptr, *window, q, false);
        EXPECT_EQ(p.last.x, 2.0);
        EXPECT_EQ(p.current, current);
        EXPECT_EQ(p.remaining, remaining);
    }
    // The single mark is the dash from (1, 1) to (2, 1).
    EXPECT_EQ(marks.size(), 1u);
}

TEST_F(LtWalkFixture, PatternsThatCannotAdvanceAreLaidContinuousAndEnd)
{
    struct Case {
        const char* name;
        ZvLtPattern pattern;
        double scale;
    };
    ZvLtPattern tooMany = LtTestPattern({{kLtPatDash, 1}, {kLtPatGap, 1}});
    // The count is changed after building, so it no longer agrees with the elements that were
    // filled in.
    tooMany.count = 20;
    ZvLtPattern negativeCount = LtTestPattern({{kLtPatDash, 1}});
    negativeCount.count = -3;
    ZvLtPattern withStroke = LtTestPattern({{kLtPatDot, 0}, {kLtPatShape, 0}});
    withStroke.elements[1].points = {{0, 0}, {1, 1}};
    // Finish is called once the stroke has its points, as in the other tests that fill in strokes
    // by hand.
    withStroke.Finish();
    // In the first ten cases the scaled period is not a finite number above 0, so stepping through
    // the elements would never get along the line. In the last two the count itself is out of
    // range and must not be used as an index.
    Case cases[] = {
        {"only dots and shapes", withStroke, 1.0},
        {"no element", LtTestPattern({}), 1.0},
        {"a scale of 0", LtTestPattern({{kLtPatDash, 1}, {kLtPatGap, 1}}), 0.0},
        {"a scale below 0", LtTestPattern({{kLtPatDash, 1}, {kLtPatGap, 1}}), -2.0},
        {"an infinite scale", LtTestPattern({{kLtPatDash, 1}, {kLtPatGap, 1}}), kInf},
        {"a scale that is not a number", LtTestPattern({{kLtPatDash, 1}, {kLtPatGap, 1}}), kNaN},
        {"a length that is not a number", LtTestPattern({{kLtPatDash, kNaN}, {kLtPatGap, 1}}), 1.0},
        {"an infinite length", LtTestPattern({{kLtPatDash, kInf}, {kLtPatGap, 1}}), 1.0},
        {"a total that overflows", LtTestPattern({{kLtPatDash, 1e308}, {kLtPatGap, 1e308}}), 10.0},
        {"lengths that cancel", LtTestPattern({{kLtPatDash, -1}, {kLtPatGap, -1}}), 1.0},
        {"more elements than a pattern holds", tooMany, 1.0},
        {"a count below 0", negativeCount, 1.0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        marks.clear();
        // Closed, so the side back to the first point must come out as a full dash too.
        Walk(c.pattern, {{0, 0}, {10, 0}, {10, 10}}, true, c.scale);
        ExpectMarks(marks, {LtDash({0, 0}, {10, 0}), LtDash({10, 0}, {10, 10}), LtDash({10, 10}, {0, 0})});
        EXPECT_FALSE(c.pattern.CanAdvance());
    }
}

TEST_F(LtWalkFixture, ASegmentNeedingMorePeriodsThanTheBoundIsOneDashAndKeepsThePhase)
{
    // Dash 1, gap 1: 100,000.5 periods. The segment ends where a dash ends, so the walk stands
    // at the following gap with all of it to go, as the full walk would.
    ZvLtPattern p = LtTestPattern({{kLtPatDash, 1}, {kLtPatGap, 1}});
    // Guards the test itself: if the bound were raised above this number of periods, the segment
    // would be walked in full.
    ASSERT_GT(100000.5, kLtPatWalkPeriodsMax);
    p.Start({0, 0}, 1.0);
    p.LaySegment(nullptr, *window, {200001, 0}, false);
    ExpectMarks(marks, {LtDash({0, 0}, {200001, 0})});
    // 200,001 units are 100,000 periods of 2 and one dash of 1, so the gap is next.
    EXPECT_EQ(p.current, 1);
    EXPECT_NEAR(p.remaining, 1.0, 1e-6);
    marks.clear();
    // The gap of 1 comes first, then the dash from 1 to 2, and the last 0.5 falls into a gap
    // again.
    p.LaySegment(nullptr, *window, {200001, 2.5}, false);
    ExpectMarks(marks, {LtDash({200001, 1}, {200001, 2})});
}

TEST_F(LtWalkFixture, ASegmentTooLongForItsPeriodToBePlacedIsOneDashAndEnds)
{
    // A period of 1 along 2 x 10^14: distances that long no longer resolve the pattern, on a
    // canvas whose view shows a short stretch of it as without one.
    SetView(1.0, 0.0, 300.0);
    // Doubles near 2 x 10^14 are 0.03125 apart, too coarse to add up elements of 0.5 reliably. The
    // phase at the far end cannot be told, so it is left as it was, unlike in the test before.
    const CGePoint from{-1e14, 150};
    const CGePoint to{1e14, 150};
    ZvLtPattern p = LtTestPattern({{kLtPatDash, 0.5}, {kLtPatGap, 0.5}});
    Walk(p, {from, to}, false);
    ExpectMarks(marks, {LtDash(from, to)});
    EXPECT_EQ(p.current, 0) << "the walk stays where it was in its pattern";
    EXPECT_EQ(p.remaining, 0.5);
    WndRecordingCanvas canvas(400, 300);
    Walk(p, {from, to}, false, 1.0, &canvas);
    // One polyline shows that the canvas walk does not start dashing just because part of the line
    // is in view.
    EXPECT_EQ(canvas.Count(WndCanvasOpKind::Polyline), 1u);
}

TEST_F(LtWalkFixture, ShapeStrokesAreTurnedAlongTheSegmentAndScaledByTheWalk)
{
    // One pixel a drawing unit, the drawing's origin at pixel (100, 200).
    SetView(1.0, -100.0, 200.0);
    // At scale 2 the first gap ends at 20, where the stroke is placed, and the stroke of 3 by 1
    // becomes 6 by 2. Pixel y grows downwards, so 2 units up is 198 rather than 202.
    ZvLtPattern p = LtTestPattern({{kLtPatGap, 10}, {kLtPatShape, 0}, {kLtPatGap, 10}});
    p.elements[1].points = {{0, 0}, {3, 0}, {3, 1}};
    p.Finish();
    WndRecordingCanvas canvas(400, 300);
    const struct {
        CGePoint end;
        std::vector<WndPixel> expected;
    } cases[] = {
        // Along x at scale 2: the stroke from (20, 0), 6 long and 2 high.
        {{50, 0}, {{120, 200}, {126, 200}, {126, 198}}},
        // Up the y axis: turned a quarter, so x becomes y and y becomes -x.
        {{0, 50}, {{100, 180}, {100, 174}, {98, 174}}},
        // Backwards along x: turned half.
        {{-50, 0}, {{80, 200}, {74, 200}, {74, 202}}},
    };
    for (const auto& c : cases) {
        canvas.ops.clear();
        // Starting again resets the phase, so each direction begins with the full first gap.
        p.Start({0, 0}, 2.0);
        p.LaySegment(&canvas, *window, c.end, false);
        const auto lines = canvas.Of(WndCanvasOpKind::Polyline);
        // The scaled period is 40, so a second stroke would stand at 60, past the end of the 50
        // long segment.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->points, c.expected);
    }
    // Without a canvas strokes draw nothing.
    marks.clear();
    p.Start({0, 0}, 2.0);
    p.LaySegment(nullptr, *window, {50, 0}, false);
    EXPECT_TRUE(marks.empty());
}

TEST_F(LtWalkFixture, AStrokeLongerThanThePointBufferIsCutToIt)
{
    ZvLtPattern p = LtTestPattern({{kLtPatShape, 0}, {kLtPatDash, 1}});
    p.elements[0].points.resize(static_cast<size_t>(kWndPointBufferMax) + 500, CGePoint{0.5, 0.5});
    // This point lies in the part that is cut, so its NaN and infinity must not reach the canvas.
    p.elements[0].points.back() = {kNaN, kInf};
    p.Finish();
    SetView(0.01, -1.0, 3.0);
    WndRecordingCanvas canvas(400, 300);
    Walk(p, {{0, 0}, {0.5, 0}}, false, 1.0, &canvas);
    const auto lines = canvas.Of(WndCanvasOpKind::Polyline);
    // The stroke comes first, then the part of the dash that fits into the segment of 0.5.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points.size(), static_cast<size_t>(kWndPointBufferMax));
}

TEST_F(LtWalkFixture, AStrokeDrawnJustOffTheViewThatReachesIntoItIsDrawn)
{
    SetView(1.0, 0.0, 300.0);
    // A stroke reaching 30 units back from where it is drawn, every 50 units along a line that
    // runs on far past the right of the view.
    ZvLtPattern p = LtTestPattern({{kLtPatShape, 0}, {kLtPatGap, 50}});
    p.elements[0].points = {{0, 0}, {-30, 0}};
    p.Finish();
    WndRecordingCanvas canvas(400, 300);
    // Strokes stand at -990 + 50n. The one with n = 28 is at 410, ten pixels right of the 400 wide
    // view, and reaches back to 380.
    Walk(p, {{-990, 150}, {1e6, 150}}, false, 1.0, &canvas);
    bool reachesIn = false;
    for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline))
        reachesIn = reachesIn || (op->points[0].x == 410 && op->points[1].x == 380);
    EXPECT_TRUE(reachesIn) << "the stroke drawn at x 410 shows from 380 to 400";
    // The whole line holds about 20,000 strokes, of which nine touch the view.
    EXPECT_LT(canvas.Count(WndCanvasOpKind::Polyline), 20u) << "strokes far off the view are left out";
}

// The walk on a canvas skips what lies off the view; inside the view (a few pixels in from its
// edges) it draws the same dots and dashes as the walk without a canvas, which skips nothing.
TEST_F(LtWalkFixture, SkippingThePeriodsOffTheViewChangesNothingInsideIt)
{
    // Half a unit a pixel: the 400 x 300 canvas shows 200 x 150 units, which the range of near
    // covers with some margin.
    SetView(0.5, 0.0, 150.0);
    std::mt19937 rng(4321);
    std::uniform_real_distribution<double> len(0.5, 6.0);
    std::uniform_real_distribution<double> coord(-1500.0, 1500.0);
    std::uniform_real_distribution<double> near(-20.0, 220.0);
    std::uniform_int_distribution<int> kindOf(0, 2);
    std::uniform_int_distribution<int> countOf(1, 6);
    // Two margins are used on purpose. A line must be found again only if its box reaches 3 pixels
    // into the view, but it is looked for among lines up to 5 pixels outside. A line at the very
    // edge that just one walk keeps is thus no failure.
    const auto inner = [](const WndPixel& a, const WndPixel& b) {
        return std::max(a.x, b.x) >= 3 && std::min(a.x, b.x) <= 397 && std::max(a.y, b.y) >= 3 &&
               std::min(a.y, b.y) <= 297;
    };
    const auto nearView = [](const WndPixel& a, const WndPixel& b) {
        return std::max(a.x, b.x) >= -5 && std::min(a.x, b.x) <= 405 && std::max(a.y, b.y) >= -5 &&
               std::min(a.y, b.y) <= 305;
    };
    // One pixel of tolerance a coordinate, because a position reached by skipping periods can
    // round to the neighbouring pixel of one reached step by step.
    const auto close = [](const std::vector<WndPixel>& a, const std::vector<WndPixel>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].x - b[i].x) > 1 || std::abs(a[i].y - b[i].y) > 1)
                return false;
        return true;
    };
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        ZvLtPattern p;
        p.count = countOf(rng);
        bool advances = false;
        for (int32_t i = 0; i < p.count; ++i) {
            const int kind = kindOf(rng);
            p.elements[static_cast<size_t>(i)].kind = kind;
            p.elements[static_cast<size_t>(i)].length = kind == kLtPatDot ? 0.0 : len(rng);
            advances = advances || kind != kLtPatDot;
        }
        // A pattern of dots alone has a period of 0 and would be laid continuous, which is not
        // what this test compares.
        if (!advances)
            p.elements[0] = {kLtPatDash, 1.0, {}};
        p.Finish();
        // A polyline of a few points, some near the view and some far off it.
        std::vector<CGePoint> points;
        // Even and odd rounds swap which points are far off, so the line enters and leaves the
        // view in both orders.
        for (int i = 0; i < 4; ++i)
            points.push_back(round % 2 == i % 2 ? CGePoint{coord(rng), coord(rng)} : CGePoint{near(rng), near(rng)});
        const bool closed = round % 3 == 0;
        const double scale = 0.5 + len(rng) / 3.0;

        marks.clear();
        // Each walk gets its own copy, as the walk leaves its phase in the pattern and the two
        // phases are compared below.
        ZvLtPattern full = p;
        Walk(full, points, closed, scale);
        std::vector<std::vector<WndPixel>> expected;
        for (const LtTestMark& m : marks) {
            const WndPixel a = window->DrwToPixel(m.from);
            // On the canvas a dot is a line from its pixel to the one right of and below it, so
            // the mark is given the same form.
            const WndPixel b = m.dot ? WndPixel{a.x + 1, a.y + 1} : window->DrwToPixel(m.to);
            if (nearView(a, b))
                expected.push_back({a, b});
        }
        // Counts the marks before the filter, all that the full walk laid.
        const size_t walked = marks.size();
        WndRecordingCanvas canvas(400, 300);
        ZvLtPattern skipping = p;
        Walk(skipping, points, closed, scale, &canvas);
        std::vector<std::vector<WndPixel>> drawn;
        const auto lines = canvas.Of(WndCanvasOpKind::Polyline);
        for (const WndCanvasOp* op : lines)
            if (nearView(op->points[0], op->points[1]))
                drawn.push_back(op->points);

        // Skipped periods must still leave the walk at the same place in its pattern, or the
        // dashes after the view would shift.
        EXPECT_EQ(skipping.current, full.current);
        EXPECT_NEAR(skipping.remaining, full.remaining, 1e-6);
        // Compared in both directions: the first finds lines the skipping walk lost, the second
        // lines it made up.
        for (const auto& [from, to, what] :
             {std::tuple{&expected, &drawn, "drawn by the full walk, missing"},
              std::tuple{&drawn, &expected, "drawn by the skipping walk only"}}) {
            for (const std::vector<WndPixel>& line : *from) {
                if (!inner(line[0], line[1]))
                    continue;
                bool found = false;
                for (const std::vector<WndPixel>& other : *to)
                    found = found || close(line, other);
                EXPECT_TRUE(found) << what << ": " << line[0].x << "," << line[0].y << " " << line[1].x << ","
                                   << line[1].y;
            }
        }
        // Skipping may leave lines out but must not split a dash into several.
        EXPECT_LE(lines.size(), walked);
    }
}

// A view placed away from the canvas's corner (a cell of a sheet, a printed page) gets the
// dashes across all of it and none far outside it.
TEST_F(LtWalkFixture, AViewAwayFromTheCanvasCornerIsDashedAcrossItsWholeWidth)
{
    SetView(1.0, 0.0, 300.0);
    // The view now covers pixels 500 to 900 across and 200 to 500 down. Bounds taken from the
    // canvas's corner would leave part of the line undashed.
    wndTestEditView(*window, [&](WndViewState& v) {
        v.originX = 500;
        v.originY = 200;
    });
    ZvLtPattern p = LtTestPattern({{kLtPatDash, 2}, {kLtPatGap, 2}});
    WndRecordingCanvas canvas(1000, 600);
    Walk(p, {{-1000, 150}, {1400, 150}}, false, 1.0, &canvas);
    // Start values beyond any pixel expected here, so the first point replaces both; if nothing is
    // drawn, the checks below fail.
    int32_t lowest = 1 << 30;
    int32_t highest = -(1 << 30);
    for (const WndCanvasOp* op : canvas.Of(WndCanvasOpKind::Polyline))
        for (const WndPixel& q : op->points) {
            lowest = std::min(lowest, q.x);
            highest = std::max(highest, q.x);
            // Drawing y 150 is 150 pixels below the view's top at 300, plus the origin's 200.
            EXPECT_EQ(q.y, 350);
        }
    // A dash starts every 4 units, one of them at 0, so pixel 500 is dashed and the last dash
    // inside the view ends at 898. The outer bounds allow 20 pixels of overhang on each side.
    EXPECT_LE(lowest, 502);
    EXPECT_GE(lowest, 480);
    EXPECT_GE(highest, 898);
    EXPECT_LE(highest, 920);
}

TEST_F(LtWalkFixture, AWalkFarLongerThanTheViewDrawsOnlyNearTheView)
{
    SetView(1.0, 0.0, 300.0);
    // A period of 4 puts 100 dashes into the 400 wide view, and the upper bound leaves ten more
    // for its edges. The walk has to jump over the millions of periods on either side without
    // drawing them.
    ZvLtPattern p = LtTestPattern({{kLtPatDash, 2}, {kLtPatGap, 2}});
    WndRecordingCanvas canvas(400, 300);
    // Ten million periods before the view, ten million after it, and a segment that misses it.
    Walk(p, {{-4e7, 150}, {4e7, 150}, {4e7, 4e7}}, false, 1.0, &canvas);
    const size_t drawn = canvas.Count(WndCanvasOpKind::Polyline);
    EXPECT_GE(drawn, 100u);
    EXPECT_LE(drawn, 110u);
}
