// What a line regenerates: into a regen buffer its segment (shortened by the arrowheads'
// setbacks) and arrowheads, or one wide outline; into a display list its path items; both
// through a transform chain. Its contour and extents.
#include "ent_test_support.h"

#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <string>

namespace {

// The tests share one buffer per fixture. It is allocated once and reset before each regeneration,
// so a test can regenerate several lines in a loop and see just the last one's polygons.
class LineRegen : public EntDrawingTest {
protected:
    LineRegen() { buffer.Alloc(); }

    // Regenerates the line into the test's buffer through the chain.
    void Regen(ZvDbLine& line, const CGeXform* chain = nullptr)
    {
        buffer.Reset();
        // With a buffer as target the list must stay empty; the check after the call catches
        // output that goes to both places.
        CYqList items;
        line.Regen(items, chain, {.target = &buffer});
        EXPECT_EQ(items.Count(), 0u);
    }
    // Copies the flags of the polygons in use, one per polygon, as a vector that can be compared
    // whole. The copy stays valid when the buffer is reset.
    std::vector<uint8_t> Flags() const
    {
        return {buffer.polygonFlags.get(), buffer.polygonFlags.get() + buffer.polygonCount};
    }
    // Gives one point count per polygon, so a single comparison checks both how many polygons
    // there are and how large each is.
    std::vector<size_t> Counts() const
    {
        std::vector<size_t> counts;
        for (uint32_t i = 0; i < buffer.polygonCount; ++i)
            counts.push_back(buffer.PolygonPoints(i).size());
        return counts;
    }

    CRegenBuffer buffer;
};

TEST_F(LineRegen, WideLinesAreOneOutlineWithoutArrowheads)
{
    struct Case {
        std::string what;
        double w0;
        double w1;
        bool solid;
        bool arrows;
        size_t points;
        uint8_t flag;
    };
    // Two widths give an outline of four corners; where one width is zero that end shrinks to a
    // point and three remain. The solid flag adds 0x16 to 0x01, and 0x16 is also the flag of the
    // filled arrowheads in the next test.
    const std::vector<Case> cases{
        {"both widths", 1.0, 2.0, false, false, 4, 0x01},
        {"both widths, solid", 1.0, 2.0, true, false, 4, 0x17},
        {"start width only", 1.0, 0.0, false, true, 3, 0x01},
        {"end width only, solid, with arrows", 0.0, 0.5, true, true, 3, 0x17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbLine* line = AddLine({0, 0}, {10, 0});
        line->SetStartWidth(c.w0);
        line->SetEndWidth(c.w1);
        line->SetSolid(c.solid);
        // The arrow styles are set to show that a width suppresses them: the buffer must still
        // hold a single polygon.
        if (c.arrows) {
            line->SetArrowStyle(standard, kLineArrowStart);
            line->SetArrowStyle(standard, kLineArrowEnd);
        }
        Regen(*line);
        ASSERT_EQ(Counts(), std::vector<size_t>{c.points});
        EXPECT_EQ(Flags(), std::vector<uint8_t>{c.flag});
        EXPECT_TRUE(buffer.plainOutline);
        // The band spans the widths across the line's ends.
        const auto pts = buffer.PolygonPoints(0);
        // The line lies on y = 0, so half the larger width is the farthest a corner may reach to
        // either side: widths of 1 and 2 give 1 and -1. The starting values lie far outside that,
        // so the first point replaces both.
        double top = -1e9;
        double bottom = 1e9;
        for (const CGePoint& p : pts) {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
        EXPECT_EQ(top, std::max(c.w0, c.w1) / 2);
        EXPECT_EQ(bottom, -std::max(c.w0, c.w1) / 2);
    }
}

TEST_F(LineRegen, ArrowheadsShortenTheSegmentByTheirSetbacksAndFillAsTheirStyleSays)
{
    ZvDbDimStyle* closed = AddStyle(u"Closed", 2);
    ZvDbDimStyle* dot = AddStyle(u"Dot", kArrowDot);
    struct Case {
        std::string what;
        ZvDbDimStyle* start;
        ZvDbDimStyle* end;
        CGePoint from;
        CGePoint to;
        std::vector<uint8_t> flags;
    };
    // The standard style's arrowhead is closed and filled, set back by its size (2.5); the
    // closed blank one is not set back; the dot by half its size.
    const std::vector<Case> cases{
        {"none", nullptr, nullptr, {0, 0}, {10, 0}, {0}},
        {"filled at the start", standard, nullptr, {2.5, 0}, {10, 0}, {0, 0x16}},
        {"filled at the end", nullptr, standard, {0, 0}, {7.5, 0}, {0, 0x16}},
        {"open at both ends", closed, closed, {0, 0}, {10, 0}, {0, 0, 0}},
        {"dot and filled", dot, standard, {1.25, 0}, {7.5, 0}, {0, 0x16, 0x16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbLine* line = AddLine({0, 0}, {10, 0});
        line->SetArrowStyle(c.start, kLineArrowStart);
        line->SetArrowStyle(c.end, kLineArrowEnd);
        Regen(*line);
        EXPECT_FALSE(buffer.plainOutline);
        ASSERT_EQ(Flags(), c.flags);
        // The segment is the first polygon, ahead of the arrowheads. Comparing x alone is enough
        // to see the setbacks, because the line runs along the x axis.
        const auto segment = buffer.PolygonPoints(0);
        ASSERT_EQ(segment.size(), 2u);
        EXPECT_NEAR(segment[0].x, c.from.x, 1e-12);
        EXPECT_NEAR(segment[1].x, c.to.x, 1e-12);
    }
}

TEST_F(LineRegen, AChainTransformsTheWholeOutput)
{
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    line->SetArrowStyle(standard, kLineArrowEnd);
    // The inner transform maps x to 100 + 2x and doubles y; the outer one adds 50 to y.
    const CGeXform inner = CGeXform::Make({0, 0}, {100, 0}, 2.0, 2.0, 0.0);
    const CGeXform outer = CGeXform::Make({0, 0}, {0, 50}, 1.0, 1.0, 0.0);
    CGeXform chain = inner;
    // The chain refers to the outer transform by address, so that object must live until the
    // regeneration is done. The inner transform acts first: the start (0, 0) goes to (100, 0) and
    // then to (100, 50). In the other order y would end at 100.
    chain.next = &outer;
    Regen(*line, &chain);
    const auto segment = buffer.PolygonPoints(0);
    EXPECT_EQ(segment[0].x, 100.0);
    EXPECT_EQ(segment[0].y, 50.0);
    EXPECT_EQ(segment[1].x, 115.0); // the setback of 2.5, scaled
    ASSERT_EQ(buffer.polygonCount, 2u);
    // Untransformed, the arrowhead would lie near the line's end at x = 10, far below 100, so this
    // shows that the chain reaches the arrowheads too.
    for (const CGePoint& p : buffer.PolygonPoints(1))
        EXPECT_GT(p.x, 100.0);
}

TEST_F(LineRegen, WithoutABufferThePathItemsAreTheSegmentAndTheArrowheads)
{
    ZvDbDimStyle* closed = AddStyle(u"Closed", 2);
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    line->SetStartWidth(3.0); // widths are not drawn in this form
    line->SetArrowStyle(standard, kLineArrowStart);
    line->SetArrowStyle(closed, kLineArrowEnd);
    const CGeXform move = CGeXform::Make({0, 0}, {5, 5}, 1.0, 1.0, 0.0);
    CYqList items;
    // Without a target in the options the output goes to the list instead: the segment, then the
    // start arrowhead, then the end one.
    line->Regen(items, &move, {});
    ASSERT_EQ(items.Count(), 3u);
    const auto* segment = static_cast<const CItemPline*>(items.First());
    EXPECT_EQ(segment->tag, 0);
    EXPECT_EQ(segment->Count(), 2);
    CGePoint first;
    ASSERT_TRUE(gePlineListFirstPoint(items, first));
    // The start (0, 0) is moved by (5, 5) and nothing more. The 2.5 setback of the start
    // arrowhead, which the buffer form applies, would have given (7.5, 5).
    EXPECT_EQ(first, (CGePoint{5, 5}));
    const auto* startArrow = segment->NextPline();
    // The filled arrowhead of the standard style carries the tag 1, while the open one after it
    // has 0 like the segment.
    EXPECT_EQ(startArrow->tag, 1);
    EXPECT_EQ(startArrow->NextPline()->tag, 0);
}

TEST_F(LineRegen, TheContourIsOneSegmentWithItsStartMiddleAndEnd)
{
    ZvDbLine* line = AddLine({1, 1}, {1, 5});
    CYqList path;
    CYqList points;
    EXPECT_EQ(line->GetPath(path, &points, nullptr), 1);
    ASSERT_EQ(path.Count(), 1u);
    const auto* item = static_cast<const CItemLine*>(path.First());
    EXPECT_EQ(item->start, (CGePoint{1, 1}));
    EXPECT_EQ(item->end, (CGePoint{1, 5}));
    ASSERT_EQ(points.Count(), 3u);
    const auto* p = static_cast<const CItemPoint*>(points.First());
    // The tags 1, 2 and 3 mark the start, the middle and the end, in list order.
    EXPECT_EQ(p->tag, 1);
    p = p->NextPoint();
    EXPECT_EQ(p->tag, 2);
    EXPECT_EQ(static_cast<const CGePoint&>(*p), (CGePoint{1, 3}));
    // The arc cosine of 0 is a quarter turn, the direction of this line, which runs straight up
    // from (1, 1) to (1, 5).
    EXPECT_NEAR(p->parameter, std::acos(0.0), 1e-15);
    EXPECT_EQ(p->NextPoint()->tag, 3);
}

TEST_F(LineRegen, ExtentsCoverTheWideOutlineButNotTheArrowheads)
{
    ZvDbLine* line = AddLine({0, 0}, {10, 0});
    line->SetArrowStyle(standard, kLineArrowEnd);
    // Extents are read after Update here and again after the width changes, so that they reflect
    // the line's current state.
    line->Update();
    // A filled arrowhead reaches above the line, so a top of 0 shows that it was left out.
    EXPECT_EQ(line->Extents().top, 0.0);
    EXPECT_EQ(line->ExtentsDiagonal(), 10.0);
    // A width of 4 reaches 2 to each side of y = 0. The box is then 10 wide and 4 high, which
    // gives the diagonal checked below.
    line->SetStartWidth(4.0);
    line->Update();
    EXPECT_EQ(line->Extents().top, 2.0);
    EXPECT_EQ(line->Extents().bottom, -2.0);
    EXPECT_EQ(line->ExtentsDiagonal(), std::hypot(10.0, 4.0));
}

} // namespace
