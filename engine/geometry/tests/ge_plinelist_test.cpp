// Polyline items and lists: building, copying, explicit closing, segments, measures and transforms.
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/tests/ge_polyline_support.h"

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Exercises polyline items and the list functions over them, from building and copying to closing,
// conversion into segments, measures and transforms. Most tests fill a list through the builders,
// apply one operation and read the items back by position or by tag. Table rows hold a callable or
// input data with the expected result, and each row gets a fresh list. Vertex merging is a shared
// setting, so tests that depend on it fix it with a MergeGuard first. The lookup by position casts
// without a check and needs an index that exists, as it dereferences whatever item the walk stops
// at.
const CItemPline& PlineAt(const CYqList& list, size_t index)
{
    const CYqObject* item = list.First();
    for (size_t i = 0; i < index && item; ++i)
        item = item->Next();
    return *static_cast<const CItemPline*>(item);
}

// Collects tags in list order, so one vector comparison checks the number of items, their order
// and their tags. The cast is unchecked: the list must hold nothing but polyline items.
std::vector<int32_t> TagsOf(const CYqList& list)
{
    std::vector<int32_t> tags;
    for (const CYqObject* item = list.First(); item; item = item->Next())
        tags.push_back(static_cast<const CItemPline*>(item)->tag);
    return tags;
}

// The callable appends one item to the list it is given and returns it; the remaining fields
// describe that item.
struct BuildCase {
    std::string name;
    std::function<CItemPline*(CYqList&)> build;
    std::vector<CGePoint> points;
    bool closed;
    int32_t tag;
};

TEST(GePlineList, BuildersAppendTheItemTheyDescribe)
{
    MergeGuard merge(true);
    const auto square = MakePline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    CItemPline tagged(-9);
    tagged.SetPoints(std::vector<CGePoint>{{1, 1}, {2, 2}, {3, 1}}, false);
    const std::vector<CGePoint> three{{0, 0}, {1, 0}, {1, 1}};

    // Closing needs at least three points, so two stay open although true is passed, and one point
    // leaves the item without vertices. A band puts half its width on either side: width 2 along y
    // = 0 gives corners at y = -1 and y = 1, beginning right of travel at the start. A width of
    // zero or less gives an empty item, yet one is still appended and returned.
    const BuildCase cases[] = {
        {"empty", [](CYqList& l) { return gePlineListAddEmpty(l, 7); }, {}, false, 7},
        {"copy", [&](CYqList& l) { return gePlineListAdd(l, *square, 3); }, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true, 3},
        {"copy keeps own tag", [&](CYqList& l) { return gePlineListAddCopy(l, tagged); }, {{1, 1}, {2, 2}, {3, 1}}, false, -9},
        {"three points closed", [&](CYqList& l) { return gePlineListAddPoints(l, three, true, 5); }, three, true, 5},
        {"two points stay open",
         [&](CYqList& l) { return gePlineListAddPoints(l, std::span(three).first(2), true, 5); },
         {{0, 0}, {1, 0}},
         false,
         5},
        {"one point is empty", [&](CYqList& l) { return gePlineListAddPoints(l, std::span(three).first(1), true, 5); }, {}, false, 5},
        {"segment", [](CYqList& l) { return gePlineListAddSegment(l, {1, 2}, {3, 4}); }, {{1, 2}, {3, 4}}, false, 0},
        {"segment of one point", [](CYqList& l) { return gePlineListAddSegment(l, {1, 2}, {1, 2 + 1e-9}); }, {{1, 2}}, false, 0},
        {"point", [](CYqList& l) { return gePlineListAddPoint(l, {-3, 8}); }, {{-3, 8}}, false, 0},
        {"band", [](CYqList& l) { return gePlineListAddBand(l, {0, 0}, {10, 0}, 2); }, {{0, -1}, {0, 1}, {10, 1}, {10, -1}}, true, 0},
        {"upright band", [](CYqList& l) { return gePlineListAddBand(l, {5, 5}, {5, 9}, 4); }, {{7, 5}, {3, 5}, {3, 9}, {7, 9}}, true, 0},
        {"band of no width", [](CYqList& l) { return gePlineListAddBand(l, {0, 0}, {10, 0}, 0); }, {}, false, 0},
        {"band of negative width", [](CYqList& l) { return gePlineListAddBand(l, {0, 0}, {10, 0}, -2); }, {}, false, 0},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        CYqList list;
        // With an item already there, a builder that replaced the content or inserted at the front
        // would fail the checks on the count and the last item.
        gePlineListAddEmpty(list, 99);
        const CItemPline* item = c.build(list);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item, list.Last());
        EXPECT_EQ(list.Count(), 2u);
        EXPECT_TRUE(PointsNear(*item, c.points, 1e-12));
        EXPECT_EQ(item->IsClosed(), c.closed);
        EXPECT_EQ(item->tag, c.tag);
        EXPECT_FALSE(item->mark);
    }
}

TEST(GePlineList, CopyKeepsVertexValuesOfTheSource)
{
    // The two vertices carry different values, so a copy that took only the points or repeated one
    // vertex's values would show.
    CGePolyline source;
    source.AddVertex({1, 1}, 4, 0.5, 0.25);
    source.AddVertex({2, 1}, 0, -1.0, 0.0);
    CYqList list;
    const CItemPline* item = gePlineListAdd(list, source, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FirstVertex()->value, 4);
    EXPECT_EQ(item->FirstVertex()->real1, 0.5);
    EXPECT_EQ(item->FirstVertex()->real2, 0.25);
    EXPECT_EQ(item->LastVertex()->real1, -1.0);
}

TEST(GePlineList, InitReplacesContentAndClearsMark)
{
    CItemPline item(4);
    item.InitSegment({0, 0}, {1, 1});
    // Set by hand so that the next Init call has something to clear.
    item.mark = true;
    item.InitBand({0, 0}, {0, 2}, 1);
    // Four corners, not six: the two vertices of the segment are dropped before the band is built.
    EXPECT_EQ(item.Count(), 4);
    EXPECT_EQ(item.tag, 0);
    EXPECT_FALSE(item.mark);
    item.InitCopy(item, 6); // onto itself: keeps the vertices, takes the tag
    EXPECT_EQ(item.Count(), 4);
    EXPECT_TRUE(item.IsClosed());
    EXPECT_EQ(item.tag, 6);
}

TEST(GePlineList, CopyGivesEveryCopyTheTagPassedIn)
{
    CYqList source;
    // The source tags 1, 0 and -5 all differ from the tag passed in, so a copy that kept its own
    // would be noticed.
    gePlineListAddEmpty(source, 1);
    gePlineListAddSegment(source, {0, 0}, {1, 0});
    gePlineListAddEmpty(source, -5);

    CYqList target;
    gePlineListAddEmpty(target, 42);
    // Without the flag the copies go behind the item tagged 42; with it, below, the target is
    // emptied first and ends with three items instead of seven.
    EXPECT_EQ(gePlineListCopy(target, source, false, 8), 3);
    EXPECT_EQ(TagsOf(target), (std::vector<int32_t>{42, 8, 8, 8}));
    EXPECT_EQ(gePlineListCopy(target, source, true, -1), 3);
    EXPECT_EQ(TagsOf(target), (std::vector<int32_t>{-1, -1, -1}));
    // Tags alone would not show lost vertices, so the copied segment is checked for its two.
    EXPECT_EQ(PlineAt(target, 1).Count(), 2);
    EXPECT_EQ(TagsOf(source), (std::vector<int32_t>{1, 0, -5}));
}

TEST(GePlineList, CopyOntoItselfCopiesEachItemOnce)
{
    CYqList list;
    gePlineListAddSegment(list, {0, 0}, {1, 0});
    gePlineListAddEmpty(list, 3);
    // The walk must stop at the items present when the call began. If it followed the growing
    // list, it would meet its own copies and never reach the end.
    EXPECT_EQ(gePlineListCopy(list, list, false, 9), 2);
    EXPECT_EQ(TagsOf(list), (std::vector<int32_t>{0, 3, 9, 9}));
    // Clearing comes before copying, so when target and source are one list nothing is left to
    // copy and the result is 0.
    EXPECT_EQ(gePlineListCopy(list, list, true, 9), 0);
    EXPECT_TRUE(list.Empty());
}

TEST(GePlineList, CloseExplicitRepeatsTheFirstVertexOfClosedItems)
{
    MergeGuard merge(true);
    CYqList list;
    CItemPline* square = gePlineListAddPoints(list, std::vector<CGePoint>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true, 1);
    // These values sit on the first vertex only, to show that the repeated vertex takes them over
    // along with the point.
    square->FirstVertex()->value = 3;
    square->FirstVertex()->real1 = 0.5;
    square->FirstVertex()->real2 = -0.5;
    // The last vertex already on the first: no second copy.
    gePlineListAddPoints(list, std::vector<CGePoint>{{0, 0}, {2, 0}, {2, 2}, {0, 0}}, true, 2);
    gePlineListAddPoints(list, std::vector<CGePoint>{{5, 5}, {6, 5}, {6, 6}}, false, 3);
    // A closed item without vertices has nothing to repeat; it stays empty and just loses its
    // flag.
    gePlineListAddEmpty(list, 4)->SetClosed(true);

    gePlineListCloseExplicit(list);

    EXPECT_TRUE(PointsNear(PlineAt(list, 0), {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}));
    const CGeVertex* repeated = PlineAt(list, 0).LastVertex();
    EXPECT_EQ(repeated->value, 3);
    EXPECT_EQ(repeated->real1, 0.5);
    EXPECT_EQ(repeated->real2, -0.5);
    EXPECT_TRUE(PointsNear(PlineAt(list, 1), {{0, 0}, {2, 0}, {2, 2}, {0, 0}}));
    EXPECT_TRUE(PointsNear(PlineAt(list, 2), {{5, 5}, {6, 5}, {6, 6}}));
    EXPECT_EQ(PlineAt(list, 3).Count(), 0);
    // Afterwards the closure lies in the vertices alone: the flag is off for the items that gained
    // a vertex and for those that did not.
    for (const CYqObject* item = list.First(); item; item = item->Next())
        EXPECT_FALSE(static_cast<const CItemPline*>(item)->IsClosed());
}

// The field named all is passed on as the last argument of the conversion, and lines lists the
// expected segments in the order they are made.
struct ListLinesCase {
    std::string name;
    std::vector<CGePoint> points;
    bool closed;
    bool all;
    std::vector<CGeLine> lines;
};

TEST(GePlineList, ToLinesTurnsUsedItemsIntoSegments)
{
    // Merging is off so that the two vertices 1e-9 apart both reach the item and the conversion
    // itself has to skip the gap between them.
    MergeGuard merge(false);
    // An item that is used also gets a segment from its last vertex back to its first, so the open
    // pair yields (0, 0) to (3, 0) and back. Where neighbours coincide, the next segment starts at
    // the later one, (0, 1e-9), while the closing segment still ends at the first vertex, (0, 0).
    const ListLinesCase cases[] = {
        {"open pair skipped", {{0, 0}, {3, 0}}, false, false, {}},
        {"open pair with all goes there and back", {{0, 0}, {3, 0}}, false, true, {{{0, 0}, {3, 0}}, {{3, 0}, {0, 0}}}},
        {"closed triangle", {{0, 0}, {3, 0}, {0, 3}}, true, false, {{{0, 0}, {3, 0}}, {{3, 0}, {0, 3}}, {{0, 3}, {0, 0}}}},
        {"repeated end gives no closing segment",
         {{0, 0}, {3, 0}, {0, 3}, {0, 0}},
         true,
         false,
         {{{0, 0}, {3, 0}}, {{3, 0}, {0, 3}}, {{0, 3}, {0, 0}}}},
        {"coincident neighbours give no segment", {{0, 0}, {0, 1e-9}, {2, 0}}, false, true, {{{0, 1e-9}, {2, 0}}, {{2, 0}, {0, 0}}}},
        {"one vertex gives nothing", {{1, 1}}, false, true, {}},
    };
    for (const ListLinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        CYqList source;
        CItemPline* item = gePlineListAddEmpty(source, 5);
        for (const CGePoint& p : c.points)
            item->AddVertex(p, 0, 0.0, 0.0);
        item->SetClosed(c.closed);
        CYqList target;
        // This line must be gone afterwards: the count checked below leaves no room for it, even
        // in rows that yield no segments.
        geAddItemLine({9, 9}, {8, 8}, target, 1);

        EXPECT_EQ(gePlineListToLines(target, source, c.all), static_cast<int>(c.lines.size()));
        ASSERT_EQ(target.Count(), c.lines.size());
        const CYqObject* made = target.First();
        for (const CGeLine& expected : c.lines) {
            const auto& line = static_cast<const CItemLine&>(*made);
            // The ends are compared without a tolerance, since they have to be the vertex
            // coordinates themselves.
            EXPECT_EQ(line.start, expected.start);
            EXPECT_EQ(line.end, expected.end);
            EXPECT_EQ(line.tag, 0);
            made = made->Next();
        }
    }
}

TEST(GePlineList, MeasuresSumOverTheItems)
{
    // The expected sums are: length 4 + 3 for the open item, 4 * 2 around the closed square and 2
    // for the segment; area 4 * 3 / 2 = 6 and 2 * 2 = 4, the clockwise square adding rather than
    // subtracting; vertices 0 + 3 + 4 + 2 = 9. The leading empty item must be passed over when the
    // first point is looked up.
    CYqList list;
    gePlineListAddEmpty(list, 0);
    gePlineListAddPoints(list, std::vector<CGePoint>{{0, 0}, {4, 0}, {4, 3}}, false, 0); // area 6 as a ring
    gePlineListAddPoints(list, std::vector<CGePoint>{{10, 10}, {10, 12}, {12, 12}, {12, 10}}, true, 0); // clockwise
    gePlineListAddSegment(list, {-1, 5}, {-1, 7});

    CGeRect extents;
    gePlineListExtents(list, extents);
    EXPECT_EQ(extents.left, -1);
    EXPECT_EQ(extents.bottom, 0);
    EXPECT_EQ(extents.right, 12);
    EXPECT_EQ(extents.top, 12);
    EXPECT_DOUBLE_EQ(gePlineListLength(list), 7 + 8 + 2);
    EXPECT_DOUBLE_EQ(gePlineListArea(list), 6 + 4);
    EXPECT_EQ(gePlineListVertexCount(list), 9);
    CGePoint first;
    ASSERT_TRUE(gePlineListFirstPoint(list, first));
    EXPECT_EQ(first, (CGePoint{0, 0}));
    // The rectangle covers only the square's corner at (12, 12); the one below lies beyond every
    // item.
    EXPECT_TRUE(gePlineListCrossesRect(list, {11, 11, 20, 20}));
    EXPECT_FALSE(gePlineListCrossesRect(list, {20, 20, 30, 30}));
}

TEST(GePlineList, ListsWithoutVerticesMeasureNothing)
{
    CYqList list;
    EXPECT_FALSE(gePlineListCrossesRect(list, {0, 0, 1, 1}));
    gePlineListAddEmpty(list, 0);
    gePlineListAddEmpty(list, 1);
    // Preset to nonzero values, so the zeros below prove that the rectangle is written even when
    // there is no vertex to measure.
    CGeRect extents{1, 2, 3, 4};
    gePlineListExtents(list, extents);
    EXPECT_EQ(extents.left, 0);
    EXPECT_EQ(extents.bottom, 0);
    EXPECT_EQ(extents.right, 0);
    EXPECT_EQ(extents.top, 0);
    CGePoint first{5, 5};
    EXPECT_FALSE(gePlineListFirstPoint(list, first));
    EXPECT_EQ(gePlineListLength(list), 0);
    EXPECT_EQ(gePlineListArea(list), 0);
    EXPECT_EQ(gePlineListVertexCount(list), 0);
    gePlineListDestroy(list);
    EXPECT_TRUE(list.Empty());
}

// The field first holds the expected vertices of the segment, second the expected position of the
// single point in the next item.
struct TransformCase {
    std::string name;
    std::function<void(CYqList&)> apply;
    std::vector<CGePoint> first;
    CGePoint second;
};

TEST(GePlineList, TransformsMoveEveryVertexOfEveryItem)
{
    const double quarter = std::numbers::pi / 2;
    // Scaling (1, 0) about (1, 1) by 2 and -1 turns the offset (0, -1) into (0, 1), giving (1, 2).
    // A positive quarter turns counterclockwise: the same offset becomes (1, 0), giving (2, 1). In
    // the last row the move by (10, 20) follows the rotation, so that point ends at (12, 21).
    const TransformCase cases[] = {
        {"move", [](CYqList& l) { gePlineListMove(l, 3, -2); }, {{4, -2}, {5, -1}}, {3, -2}},
        {"scale", [](CYqList& l) { gePlineListScale(l, {1, 1}, 2, -1); }, {{1, 2}, {3, 1}}, {-1, 2}},
        {"rotate", [&](CYqList& l) { gePlineListRotate(l, {1, 1}, quarter); }, {{2, 1}, {1, 2}}, {2, 0}},
        {"rotate back", [&](CYqList& l) { gePlineListRotate(l, {1, 1}, -quarter); }, {{0, 1}, {1, 0}}, {0, 2}},
        {"rotate and move",
         [&](CYqList& l) { gePlineListRotateMove(l, {1, 1}, {10, 20}, quarter); },
         {{12, 21}, {11, 22}},
         {12, 20}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        CYqList list;
        gePlineListAddSegment(list, {1, 0}, {2, 1});
        gePlineListAddPoint(list, {0, 0});
        gePlineListAddEmpty(list, 0);
        c.apply(list);
        EXPECT_TRUE(PointsNear(PlineAt(list, 0), c.first, 1e-12));
        EXPECT_TRUE(PointsNear(PlineAt(list, 1), {c.second}, 1e-12));
        EXPECT_EQ(PlineAt(list, 2).Count(), 0);
    }
}

} // namespace
