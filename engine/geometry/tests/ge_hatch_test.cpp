// Tests of hatch lines: scan line positions and directions, holes and concave outlines, the gap
// mode, crossing limits, refused spacings and the trimming of lines.
#include "engine/geometry/ge_hatch.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "ge_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A boundary is cut by parallel scan lines, the crossings on each line are paired into inside
// segments, and these go into a list that the tests compare with worked coordinates. The lowest
// scan line lies kLift above the boundary's lowest point, plus the gap if there is one, and the
// rest follow at the spacing. Lines that give segments alternate in direction, so start and end
// matter in the expected values. The fixture holds the boundary and the output list, and its
// helpers build outlines, run a family and read the result. Later tests feed loose lines and regen
// buffers, check limits, and trim single lines.
constexpr double kLift = 0.00017;

// Owns a boundary made of closed polylines and the hatch output.
class HatchTest : public ::testing::Test {
protected:
    ~HatchTest() override
    {
        gePlineListDestroy(plines);
        out.Clear();
    }
    // The true marks the outline as closed, so corners are given once, without repeating the first
    // at the end.
    void AddOutline(std::vector<CGePoint> points) { gePlineListAddPoints(plines, points, true, 0); }
    void AddRect(double left, double bottom, double right, double top)
    {
        AddOutline({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
    }
    std::vector<CGeLine> Lines() const
    {
        std::vector<CGeLine> lines;
        // The cast is unchecked, so the list must hold nothing but line items. The lines are
        // copied out and stay valid when a later hatch replaces the list.
        for (const CYqObject* o = out.First(); o; o = o->Next())
            lines.push_back(*static_cast<const CItemLine*>(o));
        return lines;
    }
    int Hatch(double spacing, double angle, double gap)
    {
        CGeHatchFamily family;
        family.spacing = spacing;
        family.angle = angle;
        family.gap = gap;
        // False keeps open polylines out of the boundary. AddOutline makes closed ones, so this
        // matters just for tests that add an open one themselves.
        return geHatchPlines(family, plines, out, false);
    }
    void ExpectLines(const std::vector<CGeLine>& expected, double tol = 1e-9) const
    {
        const std::vector<CGeLine> lines = Lines();
        // A failure here leaves this helper but not the calling test, and it keeps the loop from
        // indexing past the shorter list.
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(PointNear(lines[i].start, expected[i].start, tol)) << "line " << i;
            EXPECT_TRUE(PointNear(lines[i].end, expected[i].end, tol)) << "line " << i;
        }
    }

    CYqList plines;
    CYqList out;
};

} // namespace

TEST_F(HatchTest, UnitSquareGetsAlternatingLinesFromTheLiftedFirstLine)
{
    AddRect(0, 0, 1, 1);
    // The heights are 0, 0.25, 0.5 and 0.75 plus the lift. The next, 1 plus the lift, is already
    // above the square.
    ASSERT_EQ(Hatch(0.25, 0.0, 0.0), 4);
    ExpectLines({{{0, kLift}, {1, kLift}},
                 {{1, 0.25 + kLift}, {0, 0.25 + kLift}},
                 {{0, 0.5 + kLift}, {1, 0.5 + kLift}},
                 {{1, 0.75 + kLift}, {0, 0.75 + kLift}}});
}

TEST_F(HatchTest, AngleTurnsTheLinesBackIntoTheDrawing)
{
    AddRect(0, 0, 1, 1);
    ASSERT_EQ(Hatch(0.25, kGeHalfPi, 0.0), 4);
    // In the family's frame the square lies at x 0..1, y -1..0; lines at y = -1 + lift + k / 4.
    const std::vector<CGeLine> lines = Lines();
    for (size_t k = 0; k < 4; ++k) {
        const CGeLine& line = lines[k];
        // Turning back by a quarter turn maps frame height y to drawing x = -y, so y = -1 + lift +
        // k / 4 becomes x = 1 - lift - k / 4. The first line is thus the rightmost.
        const double x = 1.0 - kLift - 0.25 * static_cast<double>(k);
        EXPECT_NEAR(line.start.x, x, 1e-9);
        EXPECT_NEAR(line.end.x, x, 1e-9);
        EXPECT_NEAR(std::fabs(line.end.y - line.start.y), 1.0, 1e-9);
    }
}

TEST_F(HatchTest, GapKeepsClearOfTheBoundaryAndStartsRightToLeft)
{
    AddRect(0, 0, 1, 1);
    // The gap raises the first line to 0.1 plus the lift and draws both ends in by 0.1. Four lines
    // fit, the last at 0.85, since 1.1 is outside.
    ASSERT_EQ(Hatch(0.25, 0.0, 0.1), 4);
    ExpectLines({{{0.9, 0.1 + kLift}, {0.1, 0.1 + kLift}},
                 {{0.1, 0.35 + kLift}, {0.9, 0.35 + kLift}},
                 {{0.9, 0.6 + kLift}, {0.1, 0.6 + kLift}},
                 {{0.1, 0.85 + kLift}, {0.9, 0.85 + kLift}}});
}

TEST_F(HatchTest, FrameGivesTwoSegmentsPerLineThroughTheHole)
{
    AddRect(0, 0, 4, 4);
    AddRect(1, 1, 3, 3);
    // Lines at 1 and 2 cross at x = 0, 1, 3 and 4, which pair into 0 to 1 and 3 to 4; those at 0
    // and 3 miss the hole, so 1 + 2 + 2 + 1 = 6. On a line that runs right to left the segments
    // come in that order too.
    ASSERT_EQ(Hatch(1.0, 0.0, 0.0), 6);
    ExpectLines({{{0, kLift}, {4, kLift}},
                 {{4, 1 + kLift}, {3, 1 + kLift}},
                 {{1, 1 + kLift}, {0, 1 + kLift}},
                 {{0, 2 + kLift}, {1, 2 + kLift}},
                 {{3, 2 + kLift}, {4, 2 + kLift}},
                 {{4, 3 + kLift}, {0, 3 + kLift}}});
}

TEST_F(HatchTest, GapKeepsClearOfAHoleAndSkipsLinesWithoutEnoughCrossings)
{
    AddRect(0, 0, 4, 4);
    AddRect(1, 1, 3, 3);
    // Seven heights from 0.25 to 3.25 give 1 + 2 + 2 + 2 + 2 + 2 + 1 = 12 segments. At 0.75 the
    // segments stop at the hole's sides, x = 1 and 3, while those at 1.25 stop 0.25 short of them.
    ASSERT_EQ(Hatch(0.5, 0.0, 0.25), 12);
    // The line at 0.75017 is full length only where its upper companion is clear of the hole;
    // the line at 3.75017 has no upper companion inside and gives nothing, nor turns direction.
    ExpectLines({{{3.75, 0.25 + kLift}, {0.25, 0.25 + kLift}},
                 {{0.25, 0.75 + kLift}, {1, 0.75 + kLift}},
                 {{3, 0.75 + kLift}, {3.75, 0.75 + kLift}},
                 {{3.75, 1.25 + kLift}, {3.25, 1.25 + kLift}},
                 {{0.75, 1.25 + kLift}, {0.25, 1.25 + kLift}},
                 {{0.25, 1.75 + kLift}, {0.75, 1.75 + kLift}},
                 {{3.25, 1.75 + kLift}, {3.75, 1.75 + kLift}},
                 {{3.75, 2.25 + kLift}, {3.25, 2.25 + kLift}},
                 {{0.75, 2.25 + kLift}, {0.25, 2.25 + kLift}},
                 {{0.25, 2.75 + kLift}, {0.75, 2.75 + kLift}},
                 {{3.25, 2.75 + kLift}, {3.75, 2.75 + kLift}},
                 {{3.75, 3.25 + kLift}, {0.25, 3.25 + kLift}}});
}

TEST_F(HatchTest, ConcaveOutlineIsHatchedOnlyInside)
{
    // A U: the notch from x 1 to 2 is open above y 1.
    AddOutline({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    // The second line is at 1 plus the lift, just above the notch floor, so it crosses the notch's
    // sides instead of running along the floor. One full line and two split ones make 5.
    ASSERT_EQ(Hatch(1.0, 0.0, 0.0), 5);
    ExpectLines({{{0, kLift}, {3, kLift}},
                 {{3, 1 + kLift}, {2, 1 + kLift}},
                 {{1, 1 + kLift}, {0, 1 + kLift}},
                 {{0, 2 + kLift}, {1, 2 + kLift}},
                 {{2, 2 + kLift}, {3, 2 + kLift}}});
}

TEST_F(HatchTest, ScanLineThroughAVertexCountsItOnce)
{
    // The right side has a vertex exactly at the height of the first scan line.
    AddOutline({{0, 0}, {2, 0}, {2, kLift}, {2, 2}, {0, 2}});
    // Two edges meet at (2, kLift). Counting that point twice would shift the pairing of entries
    // and exits along the line.
    ASSERT_EQ(Hatch(1.0, 0.0, 0.0), 2);
    ExpectLines({{{0, kLift}, {2, kLift}}, {{2, 1 + kLift}, {0, 1 + kLift}}});
}

TEST(HatchCrossings, DedupKeepsTheFirstOfEqualRunsAndAnEvenCount)
{
    struct Case {
        std::vector<CGePoint> points;
        int expected;
    };
    // In the first row, removing the repeat leaves x = 0, 1, 2, and the odd last one is dropped,
    // giving 2. Equality is exact and includes y: a difference of 1e-300 keeps both points, so
    // that row stays at 4.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 0}, {2, 0}}, 2},
        {{{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}}, 2},
        {{{0, 0}, {1, 0}, {2, 0}}, 2},
        {{{0, 0}, {1, 0}, {1, 1e-300}, {2, 0}}, 4},
        {{{5, 5}}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        std::vector<CGePoint> points = c.points;
        int count = static_cast<int>(points.size());
        geCrossingsDedup(points, count);
        EXPECT_EQ(count, c.expected);
        if (count >= 2) {
            EXPECT_EQ(points[1].x, 1.0);
        }
    }
}

TEST_F(HatchTest, SpacingThatIsNotPositiveIsRefused)
{
    AddRect(0, 0, 1, 1);
    // A leftover line is put in the output first, to show that a refused spacing still empties the
    // list instead of leaving an old hatch in it.
    geAddItemLine({0, 0}, {1, 1}, out, 0);
    // NaN compares false with everything, so a check for spacing <= 0 would let it through. It has
    // to fail a check for being greater than zero.
    for (const double spacing : {0.0, -0.25, std::nan("")}) {
        EXPECT_EQ(Hatch(spacing, 0.0, 0.0), 0);
        EXPECT_EQ(out.First(), nullptr);
        EXPECT_EQ(Hatch(spacing, 0.0, 0.1), 0);
    }
    CYqList none;
    CGeHatchFamily family;
    family.spacing = 1.0;
    EXPECT_EQ(geHatchLines(family, none, out), 0);
}

TEST_F(HatchTest, CrossingsPastTheLimitAreLeftOutAndReported)
{
    // 1,100 separate rungs cross every scan line.
    CYqList rungs;
    for (int i = 0; i < 1100; ++i)
        geAddItemLine({1.0 * i, 0}, {1.0 * i, 1}, rungs, 0);
    CGeHatchFamily family;
    family.spacing = 0.5;
    bool cut = false;
    // Two scan lines, each pairing its first 1,000 crossings into 500 segments.
    EXPECT_EQ(geHatchLines(family, rungs, out, &cut), kGeHatchMaxCrossings);
    EXPECT_TRUE(cut);
    // The rungs kept are those at x = 0 to 999, so no segment may reach x = 1000.
    for (const CGeLine& line : Lines())
        EXPECT_LT(std::max(line.start.x, line.end.x), 1.0 * kGeHatchMaxCrossings);
    rungs.Clear();
    for (int i = 0; i < 10; ++i)
        geAddItemLine({1.0 * i, 0}, {1.0 * i, 1}, rungs, 0);
    // The flag is still true from the call before, so this also checks that a complete hatch sets
    // it back to false. Ten crossings give 5 segments on each of 2 lines.
    EXPECT_EQ(geHatchLines(family, rungs, out, &cut), 10);
    EXPECT_FALSE(cut);
}

TEST_F(HatchTest, SpacingTooFineForTheBoundaryStopsAndIsReported)
{
    CYqList side;
    geAddItemLine({0, 0}, {0, 1}, side, 0); // one crossing a line: no segments, only scan lines
    CGeHatchFamily family;
    // A height of 1 would take about 10^12 scan lines, so the hatch has to give up early. The
    // returned 0 looks like an ordinary empty result, and only the flag tells them apart.
    family.spacing = 1e-12;
    bool cut = false;
    EXPECT_EQ(geHatchLines(family, side, out, &cut), 0);
    EXPECT_TRUE(cut);
}

TEST_F(HatchTest, RegenBufferHatchesOnlyItsClosedPolygons)
{
    CRegenBuffer buffer;
    buffer.Alloc();
    ASSERT_TRUE(buffer.AppendPolygon(std::vector<CGePoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kRegenClosed));
    // This open shape runs through the square at x = 0.5. If it counted as boundary it would split
    // the lines and start them lower, so 4 lines shows it was passed over.
    ASSERT_TRUE(buffer.AppendPolygon(std::vector<CGePoint>{{0.5, -1}, {0.5, 2}, {0.6, 2}}, 0));
    CGeHatchFamily family;
    family.spacing = 0.25;
    EXPECT_EQ(geHatchRegenBuffer(family, buffer, out), 4);
    EXPECT_TRUE(PointNear(Lines().at(1).start, {1, 0.25 + kLift}, 1e-12));
    // The open polyline counts as boundary only with the all flag.
    AddRect(0, 0, 1, 1);
    gePlineListAddPoints(plines, std::vector<CGePoint>{{2, 0}, {3, 0}, {3, 1}, {2, 1}}, false, 0);
    EXPECT_EQ(geHatchPlines(family, plines, out, false), 4);
    // The open outline has no side at x = 2, yet each of the 4 lines gains a second segment. That
    // needs a crossing there, so with the flag the outline is treated as joined from its last
    // point to its first.
    EXPECT_EQ(geHatchPlines(family, plines, out, true), 8);
}

// Counts that claim more polygons or points than the buffer has room for are read only as far as
// the room goes.
TEST_F(HatchTest, RegenBufferWithCountsPastItsRoomIsReadOnlyWithinIt)
{
    CRegenBuffer buffer;
    buffer.Alloc();
    ASSERT_TRUE(buffer.AppendPolygon(std::vector<CGePoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kRegenClosed));
    CGeHatchFamily family;
    family.spacing = 0.25;
    buffer.polygonCount = kGeRegenMaxPolygons + 100;
    EXPECT_EQ(geHatchRegenBuffer(family, buffer, out), 4);
    buffer.pointCount = kGeRegenMaxPoints + 100;
    // The square already uses four points, so a second polygon claiming kGeRegenMaxPoints more
    // goes past the room even by itself, whatever the total says.
    buffer.polygonCounts[1] = kGeRegenMaxPoints;
    EXPECT_EQ(geHatchRegenBuffer(family, buffer, out), 4);
}

TEST(HatchTrim, TrimCutsTheLeftAndRightEndsWhenEnoughRemains)
{
    struct Case {
        CGeLine line;
        double a, b, e;
        bool trimmed;
        CGeLine expected;
    };
    // In the first row, 1 comes off the left and 2 off the right, so 0..10 becomes 1..8. The
    // second row shows that left and right go by x, not by start and end. In the third, 10 - 4 - 4
    // = 2 remains, which is not more than the limit of 2, so nothing changes; a limit of 1.9 lets
    // the same cut through.
    const Case cases[] = {
        {{{0, 1}, {10, 1}}, 1, 2, 0, true, {{1, 1}, {8, 1}}},
        {{{10, 1}, {0, 1}}, 1, 2, 0, true, {{8, 1}, {1, 1}}},
        {{{0, 1}, {10, 1}}, 4, 4, 2, false, {{0, 1}, {10, 1}}},
        {{{0, 1}, {10, 1}}, 4, 4, 1.9, true, {{4, 1}, {6, 1}}},
        {{{3, 1}, {3, 1}}, 0, 0, 0, false, {{3, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        // Trimming changes the line in place, so it works on a copy. A refused trim must leave
        // both ends as they were.
        CGeLine line = c.line;
        EXPECT_EQ(line.TrimHorizontal(c.a, c.b, c.e), c.trimmed);
        EXPECT_TRUE(PointNear(line.start, c.expected.start));
        EXPECT_TRUE(PointNear(line.end, c.expected.end));
    }
}
