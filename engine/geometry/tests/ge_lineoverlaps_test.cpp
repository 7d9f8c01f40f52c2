// The search for doubled stretches in a line list.
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <string>
#include <vector>

namespace {

// Runs the search for doubled stretches over small line lists and compares its output with
// segments worked out by hand. A table pairs input segments with expected stretches, and one loop
// builds each list, searches it and walks the output. The tolerance is shared by the table and the
// calls, so rows set half of it apart lie within reach.
constexpr double kT = 0.01;

// The stretches are given in the direction of the first segment of a pair: in the diagonal row the
// second runs from (20, 20) to (5, 5), yet the stretch goes from (5, 5) to (10, 10).
struct OverlapCase {
    std::string name;
    std::vector<CGeLine> segments;
    std::vector<CGeLine> stretches;
};

std::vector<OverlapCase> OverlapCases()
{
    return {
        {"collinear, half over each other", {{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}}, {{{5, 0}, {10, 0}}}},
        {"along a diagonal", {{{0, 0}, {10, 10}}, {{20, 20}, {5, 5}}}, {{{5, 5}, {10, 10}}}},
        {"a path that turns at its joints", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}}, {}},
        {"a successor that folds back", {{{0, 0}, {10, 0}}, {{10, 0}, {4, 0}}}, {{{4, 0}, {10, 0}}}},
        {"parallel and apart", {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}}, {}},
        // A level segment has a flat rectangle: the one beside it, within t, is compared too.
        {"level, side by side within t", {{{0, 0}, {10, 0}}, {{2, 0.5 * kT}, {8, 0.5 * kT}}}, {{{2, 0}, {8, 0}}}},
        {"upright, side by side within t", {{{0, 0}, {0, 10}}, {{0.5 * kT, 2}, {0.5 * kT, 8}}}, {{{0, 2}, {0, 8}}}},
        {"the third doubles the first", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{3, 0}, {7, 0}}}, {{{3, 0}, {7, 0}}}},
    };
}

} // namespace

TEST(GeLineListOverlaps, StretchesWhereTwoSegmentsRunOnTopOfEachOther)
{
    for (const OverlapCase& c : OverlapCases()) {
        SCOPED_TRACE(c.name);
        CYqList list;
        for (const CGeLine& s : c.segments)
            geAddItemLine(s.start, s.end, list, 7);
        CYqList out;
        // The item already in the output must survive, which is why the count is one higher and
        // the walk begins at the second item.
        geAddItemLine({-1, -1}, {-2, -2}, out, 3);
        ASSERT_EQ(geLineListOverlaps(list, kT, out), static_cast<int>(c.stretches.size()));
        ASSERT_EQ(out.Count(), c.stretches.size() + 1);
        const auto* item = static_cast<const CItemLine*>(out.First())->NextLine();
        for (const CGeLine& expected : c.stretches) {
            // The stretch runs along the first segment's line, through the band's width.
            EXPECT_TRUE(PointNear(item->start, expected.start, 1e-9));
            EXPECT_TRUE(PointNear(item->end, expected.end, 1e-9));
            EXPECT_EQ(item->tag, 0);
            item = item->NextLine();
        }
        // The input keeps its items and their tag 7, while the stretches found carry tag 0.
        EXPECT_EQ(list.Count(), c.segments.size());
        EXPECT_EQ(static_cast<const CItemLine*>(list.First())->tag, 7);
    }
}

TEST(GeLineListOverlaps, EmptyAndSingleSegmentListsHaveNone)
{
    CYqList list;
    CYqList out;
    EXPECT_EQ(geLineListOverlaps(list, kT, out), 0);
    geAddItemLine({0, 0}, {1, 0}, list, 0);
    EXPECT_EQ(geLineListOverlaps(list, kT, out), 0);
    EXPECT_EQ(out.Count(), 0u);
}

TEST(GeLineListOverlaps, OutputMayBeTheListItself)
{
    CYqList list;
    geAddItemLine({0, 0}, {10, 0}, list, 0);
    geAddItemLine({5, 0}, {15, 0}, list, 0);
    // The stretch from (5, 0) to (10, 0) lands behind the two inputs. It must not be searched in
    // turn, since it lies on both of them and would add further stretches.
    EXPECT_EQ(geLineListOverlaps(list, kT, list), 1);
    EXPECT_EQ(list.Count(), 3u);
}
