// Path ordering: the candidate list's choice, named starts, turn weight, the two candidate
// searches, an independent nearest-neighbour tour, rectangles and templates.
#include "engine/geometry/ge_travel.h"
#include "engine/base/progressbox.h"
#include "engine/base/progressviews.h"
#include "engine/base/tests/testfiles.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Stand-ins for entities: only their addresses matter.
struct Entities {
    // Each object is allocated on its own, so the pointers handed out by Make stay valid when the
    // vector grows, until the Entities object itself is destroyed.
    std::vector<std::unique_ptr<CYqObject>> all;
    CYqObject* Make()
    {
        all.push_back(std::make_unique<CYqObject>());
        return all.back().get();
    }
};

// Hands a new item to the end of the list and returns a plain pointer to it. Without an entity the
// item is just a point.
CTravItem* Add(CYqList& list, double x, double y, CYqObject* entity = nullptr)
{
    return list.Append(std::make_unique<CTravItem>(entity, CGePoint{x, y}));
}

// Copies the points in list order. The cast relies on the list holding nothing but CTravItem
// objects.
std::vector<CGePoint> Points(const CYqList& list)
{
    std::vector<CGePoint> out;
    for (const CYqObject* item = list.First(); item; item = item->Next())
        out.push_back(static_cast<const CTravItem*>(item)->point);
    return out;
}

// Enough to identify the order wherever a test gives its items different x values.
std::vector<double> Xs(const CYqList& list)
{
    std::vector<double> out;
    for (const CGePoint& p : Points(list))
        out.push_back(p.x);
    return out;
}

void Fill(CYqList& list, const std::vector<CGePoint>& points)
{
    for (const CGePoint& p : points)
        Add(list, p.x, p.y);
}

// Grid points have whole coordinates from 0 to extent inclusive, so an extent of 0 puts them all
// at (0, 0). The caller's generator is advanced, so each call continues its sequence.
std::vector<CGePoint> RandomPoints(std::mt19937& random, size_t n, double extent, bool onGrid)
{
    std::uniform_real_distribution<double> coordinate(0.0, extent);
    std::uniform_int_distribution<int> cell(0, int(extent));
    std::vector<CGePoint> out(n);
    for (CGePoint& p : out)
        p = onGrid ? CGePoint{double(cell(random)), double(cell(random))} : CGePoint{coordinate(random), coordinate(random)};
    return out;
}

TEST(GeTravel, ItemsOnALineAreVisitedInTheirOrderAlongIt)
{
    CTravList list;
    for (const double x : {10.0, 2.0, 0.0, 11.0, 1.0})
        Add(list.items, x, 0);
    ASSERT_TRUE(geTspOrder(list, nullptr, nullptr, nullptr, 0));
    // The walk starts at 0 and takes the nearest unvisited item each time, which here gives a
    // total length of 11.
    EXPECT_EQ(Xs(list.items), (std::vector<double>{0, 1, 2, 10, 11}));
    // The ordered items end up in items again, and result is left empty.
    EXPECT_TRUE(list.result.Empty());
    EXPECT_DOUBLE_EQ(geTravLength(list.items), 11.0);
}

TEST(GeTravel, CandidateListDropsFarOnesAndWeighsTurns)
{
    CYqList items;
    CTravItem* behind = Add(items, -1, 0);
    CTravItem* ahead = Add(items, 1.2, 0);
    CTravItem* far = Add(items, 6, 0);
    CTravItem* side = Add(items, 0, 1);

    // The previous move went right, from (-1, 0) to (0, 0).
    const auto pick = [](double weight, std::vector<CTravItem*> offered) {
        CNearList near(weight);
        // The position is set directly first, so that MoveTo has a point to measure the direction
        // of the previous move from.
        near.position = {-1, 0};
        near.MoveTo({0, 0});
        for (CTravItem* item : offered)
            near.Offer(item);
        return near.Pick();
    };
    EXPECT_EQ(pick(10, {behind, ahead}), ahead) << "1.2 ahead against 1 x (10 pi + 1) behind";
    // With no weight only distance counts, and 1 is less than 1.2.
    EXPECT_EQ(pick(0, {behind, ahead}), behind);
    // Side costs 1 x (10 pi / 2 + 1), about 16.7, while far lies straight ahead and costs only 6.
    // Far would therefore win if it were not dropped first.
    EXPECT_EQ(pick(10, {side, far}), side) << "6 is more than 5 times 1 and is dropped";
    // The limit is relative to the nearest candidate, so a single one is kept however far away it
    // is.
    EXPECT_EQ(pick(10, {far}), far);
    EXPECT_EQ(pick(10, {}), nullptr);
    // Weights outside 0 to 10 are stored as 0, while 10 itself is still accepted.
    EXPECT_EQ(CNearList(11).weight, 0.0);
    EXPECT_EQ(CNearList(-1).weight, 0.0);
    EXPECT_EQ(CNearList(10).weight, 10.0);
    EXPECT_EQ(pick(11, {behind, ahead}), behind) << "a weight above 10 acts as 0";

    // Without a previous position the nearest wins whatever the weight.
    CNearList first(10);
    first.Offer(ahead);
    first.Offer(behind);
    EXPECT_EQ(first.Pick(), behind);
}

TEST(GeTravel, CandidateListKeepsTheTenNearest)
{
    CYqList items;
    std::vector<CTravItem*> offered;
    // Offered from the farthest to the nearest, so once the list is full, each further item has to
    // push out a worse one.
    for (int i = 20; i >= 1; --i)
        offered.push_back(Add(items, i, 0));
    CNearList near(0);
    for (CTravItem* item : offered)
        near.Offer(item);
    ASSERT_TRUE(near.Full());
    // Distances are kept squared until Pick, so the tenth nearest, at 10, reads as 100 here.
    EXPECT_EQ(near.WorstDistance(), 100.0);
    // Pick has to run before the loop below, because it replaces the squares by plain distances.
    EXPECT_EQ(near.Pick()->point.x, 1.0);
    for (int i = 0; i < near.count; ++i)
        EXPECT_EQ(near.candidates[size_t(i)].distance, i + 1.0) << "sorted, distances in place of their squares";
}

TEST(GeTravel, StartIsTheLowestItemForAnyCoordinates)
{
    struct Case {
        const char* what;
        std::vector<CGePoint> points;
        std::vector<double> xs;
    };
    const Case cases[] = {
        // An item starts when its x is at most the x and the y of the start so far.
        {"far right", {{30002, 4e4}, {30000, 4e4}, {30001, 4e4}}, {30000, 30001, 30002}},
        {"very far", {{2e13, 5e13}, {1e13, 5e13}, {3e13, 5e13}}, {1e13, 2e13, 3e13}},
        {"x above the start's y", {{3, 1}, {2, 1}, {4, 1}}, {3, 2, 4}},
        {"negative", {{-3, 0}, {-5, 0}, {-4, 0}}, {-5, -4, -3}},
        {"one item", {{7, 7}}, {7}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        CTravList list;
        Fill(list.items, c.points);
        EXPECT_TRUE(geTspOrder(list, nullptr, nullptr, nullptr, 2)) << c.what;
        // In the third case 2 is not at most the start's y of 1, so the item at 3 stays the start.
        // Its neighbours 2 and 4 are equally near, and 2 comes first in the input.
        EXPECT_EQ(Xs(list.items), c.xs) << c.what;
    }
    // Items whose x is not a number still all come out.
    CTravList odd;
    // Comparisons with NaN are false, so these items have no meaningful order. Only their number
    // is checked: none may be lost.
    Fill(odd.items, {{NAN, 1}, {NAN, 2}, {INFINITY, 0}, {3, NAN}});
    EXPECT_TRUE(geTspOrder(odd, nullptr, nullptr, nullptr, 3));
    EXPECT_EQ(odd.items.Count(), 4u);
}

TEST(GeTravel, FarCoordinatesWithTurnWeightStillOrderEverything)
{
    CTravList list;
    // Runs from (5e12, 0) to (0, 1e12). Against the first item's y of 0, only the last item's x is
    // low enough to make it the start.
    for (int i = 0; i < 6; ++i)
        Add(list.items, 1e12 * (5 - i), 1e12 * (i % 2));
    ASSERT_TRUE(geTspOrder(list, nullptr, nullptr, nullptr, 5));
    EXPECT_EQ(list.items.Count(), 6u);
    EXPECT_EQ(Xs(list.items).front(), 0.0);
}

TEST(GeTravel, NamedStartItems)
{
    Entities e;
    CYqObject* a = e.Make();
    CYqObject* b = e.Make();
    CYqObject* c = e.Make();
    // Never given to an item, so a search for it finds nothing.
    CYqObject* missing = e.Make();
    // x: 0 1 2 3 4 5 with the entities a at 2 (twice: 2 and 4), b at 3, c at 5.
    const auto build = [&](CTravList& list) {
        Add(list.items, 0, 0);
        Add(list.items, 1, 0);
        Add(list.items, 2, 0, a);
        Add(list.items, 3, 0, b);
        Add(list.items, 4, 0, a);
        Add(list.items, 5, 0, c);
    };
    struct Case {
        const char* what;
        CYqObject* e1;
        CYqObject* e2;
        bool ok;
        // The expected order also applies when ok is false: a failed call still has to leave all
        // six items in the list.
        std::vector<double> xs;
    };
    const Case cases[] = {
        {"both: the items before the first of a keep their place", a, c, true, {0, 1, 2, 5, 4, 3}},
        {"only a: its last item; equally near ones in input order", a, nullptr, true, {4, 3, 2, 1, 0, 5}},
        {"a missing: the lowest item", missing, nullptr, true, {0, 1, 2, 3, 4, 5}},
        {"second item missing: the unplaced item, then the placed ones", c, b, false, {5, 0, 1, 2, 3, 4}},
        {"first item missing", missing, c, false, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& k : cases) {
        CTravList list;
        build(list);
        // With c and b, the items before c keep their place, and b is among them. It can no longer
        // be found as the second item, so the call fails and the unplaced item 5 comes out ahead
        // of 0 to 4. A missing first entity is an error only when a second one is named as well.
        EXPECT_EQ(geTspOrder(list, k.e1, k.e2, nullptr, 0), k.ok) << k.what;
        EXPECT_EQ(Xs(list.items), k.xs) << k.what;
    }
}

TEST(GeTravel, TurnWeightPrefersGoingStraightOn)
{
    // From the start at the left, right along the line; the item just behind at each step is
    // nearer but costs a turn.
    CTravList plain;
    CTravList weighted;
    // From (1, 0) the item at (1.05, 0.9) is about 0.9 away and (2.1, 0) is 1.1 away, so distance
    // alone takes the former. With weight 10 its turn of about 87 degrees raises its cost to
    // roughly 14.6 against 1.1, and it is left until last.
    const std::vector<CGePoint> points{{0, 0}, {1, 0}, {2.1, 0}, {1.05, 0.9}, {3.2, 0}};
    Fill(plain.items, points);
    Fill(weighted.items, points);
    ASSERT_TRUE(geTspOrder(plain, nullptr, nullptr, nullptr, 0));
    ASSERT_TRUE(geTspOrder(weighted, nullptr, nullptr, nullptr, 10));
    EXPECT_EQ(Xs(plain.items), (std::vector<double>{0, 1, 1.05, 2.1, 3.2}));
    EXPECT_EQ(Xs(weighted.items), (std::vector<double>{0, 1, 2.1, 3.2, 1.05}));
}

TEST(GeTravel, GridSearchGivesTheOrderOfTheFullScan)
{
    // The fixed seed makes a failing shape repeatable with the same standard library.
    std::mt19937 random(107);
    struct Shape {
        size_t n;
        double extent;
        bool onGrid; // many equal distances
    };
    // The full scan takes time by the square of the count: one count of 1200 makes the grid be
    // built again twice as the items are placed, the others once or not at all.
    const Shape shapes[] = {{50, 100, false}, {400, 1000, false}, {1200, 1e6, false},
                            {450, 20, true},  {300, 3, true},     {300, 0, true}};
    for (const Shape& s : shapes)
        for (const double weight : {0.0, 0.5, 4.0}) {
            // Both lists get the same points in the same order, because input order decides
            // between equally near items.
            const std::vector<CGePoint> points = RandomPoints(random, s.n, s.extent, s.onGrid);
            CTravList scan;
            CTravList grid;
            Fill(scan.items, points);
            Fill(grid.items, points);
            ASSERT_TRUE(geTspOrder(scan, nullptr, nullptr, nullptr, weight, GeTravSearch::Scan));
            ASSERT_TRUE(geTspOrder(grid, nullptr, nullptr, nullptr, weight, GeTravSearch::Grid));
            const std::vector<CGePoint> a = Points(scan.items);
            const std::vector<CGePoint> b = Points(grid.items);
            // The sizes are asserted first, so that the loop below cannot index past the end of
            // either vector.
            ASSERT_EQ(a.size(), s.n);
            ASSERT_EQ(b.size(), s.n);
            // The orders are compared step by step rather than by length, so both searches have to
            // settle ties the same way. The grid shapes force this: 450 items on 21 x 21 = 441
            // cells must include coinciding points.
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(a[i], b[i]) << s.n << " items, weight " << weight << ", step " << i;
        }
}

TEST(GeTravel, ProgressCountsThePlacedItems)
{
    CTravList list;
    std::mt19937 random(5);
    Fill(list.items, RandomPoints(random, 40, 10, false));
    auto view = std::make_unique<RecordingProgressView>();
    // Taken before the view is moved into the progress box. The move hands over ownership but not
    // a new address, so the reference is good for as long as progress lives.
    RecordingProgressView& frames = *view;
    ProgressBox progress(std::move(view));
    ASSERT_TRUE(progress.Create(100, 300, nullptr, u"Order"));
    ASSERT_TRUE(geTspOrder(list, nullptr, nullptr, &progress, 0));
    // The upper end is the item count, but the start item is not counted as a step, so the
    // position ends at 39.
    EXPECT_EQ(progress.High(), 40);
    EXPECT_EQ(progress.Position(), 39) << "every item after the start";
    ASSERT_FALSE(frames.frames.empty());
    EXPECT_EQ(frames.frames.front().position, 0) << "painted at its start";
}

#ifndef _WIN32
// The tour of a plain nearest-neighbour walk from the same start, computed by Python.
TEST(GeTravel, WithoutWeightTheTourIsThatOfAnIndependentNearestNeighbourWalk)
{
    if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    std::mt19937 random(2107);
    const std::vector<CGePoint> points = RandomPoints(random, 600, 500, false);
    CTravList list;
    Fill(list.items, points);
    ASSERT_TRUE(geTspOrder(list, nullptr, nullptr, nullptr, 0));
    // Read after ordering, so the first item is the start that geTspOrder chose, and the script
    // can set out from the same point.
    const CGePoint start = static_cast<const CTravItem*>(list.items.First())->point;

    const std::filesystem::path folder = testfiles::Scratch().Path();
    {
        std::ofstream out(folder / "points.txt");
        // With 17 significant digits a double survives the trip through text, which the script
        // needs to find the start among the points by equality.
        out.precision(17);
        out << start.x << ' ' << start.y << '\n';
        for (const CGePoint& p : points)
            out << p.x << ' ' << p.y << '\n';
    }
    {
        std::ofstream script(folder / "nn.py");
        // The first row is the start and the others are the points in input order. The script
        // takes the smallest squared distance and, among equals, the lowest index, the same tie
        // rule as the input order used by geTspOrder.
        script << "import math, sys\n"
                  "rows = [tuple(map(float, l.split())) for l in open(sys.argv[1]) if l.strip()]\n"
                  "start, pts = rows[0], rows[1:]\n"
                  "left = [i for i, p in enumerate(pts)]\n"
                  "cur = next(i for i in left if pts[i] == start)\n"
                  "left.remove(cur)\n"
                  "total = 0.0\n"
                  "while left:\n"
                  "    cx, cy = pts[cur]\n"
                  "    nxt = min(left, key=lambda i: ((pts[i][0]-cx)**2 + (pts[i][1]-cy)**2, i))\n"
                  "    total += math.hypot(pts[nxt][0]-cx, pts[nxt][1]-cy)\n"
                  "    left.remove(nxt)\n"
                  "    cur = nxt\n"
                  "print(repr(total))\n";
    }
    // The paths are quoted because the scratch folder's name may contain spaces.
    const std::string command = "python3 \"" + (folder / "nn.py").string() + "\" \"" + (folder / "points.txt").string() +
                                "\" > \"" + (folder / "nn.out").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(folder / "nn.out");
    // If no number can be read, this ends up as -1 or 0. The tolerance below is then not positive
    // either, so the comparison cannot pass by accident.
    double expected = -1;
    in >> expected;
    // The tolerance is relative to the length, since both sides add up 599 rounded distances.
    EXPECT_NEAR(geTravLength(list.items), expected, 1e-9 * expected);
}
#endif

TEST(GeTravel, RectanglesFollowTheTemplate)
{
    // The template: three items whose order is the pattern.
    const std::vector<CGePoint> pattern{{2, 1}, {0, 0}, {1, 3}};
    // Adds the two copies of the pattern and, on request, an item outside both rectangles or an
    // extra one inside the first.
    const auto build = [&](CTravList& list, bool outside, bool stray) {
        Fill(list.templ, pattern);
        // Copies at (10, 10) and (50, 10), in scrambled order, interleaved.
        Add(list.items, 50 + 1, 10 + 3);
        Add(list.items, 10 + 0, 10 + 0);
        Add(list.items, 50 + 2, 10 + 1);
        Add(list.items, 10 + 1, 10 + 3);
        Add(list.items, 50 + 0, 10 + 0);
        Add(list.items, 10 + 2, 10 + 1);
        if (outside)
            Add(list.items, 100, 100);
        if (stray)
            Add(list.items, 10.5, 10.5);
    };
    const CGeRect rects[] = {{5, 5, 20, 20}, {45, 5, 60, 20}};
    CTravList list;
    build(list, false, false);
    const std::vector<CGePoint> before = Points(list.items);
    ASSERT_TRUE(geTspOrderInRects(list, rects));
    // The rectangles are taken in the order given, and within each the items follow the pattern's
    // x values 2, 0, 1, which gives 12, 10, 11 and then 52, 50, 51.
    EXPECT_EQ(Xs(list.items), (std::vector<double>{12, 10, 11, 52, 50, 51}));

    // The first round adds (100, 100), which no rectangle holds. The second adds (10.5, 10.5), so
    // the first rectangle has four items against the template's three.
    for (const bool outside : {true, false}) {
        CTravList failing;
        build(failing, outside, !outside);
        const std::vector<CGePoint> first = Points(failing.items);
        EXPECT_FALSE(geTspOrderInRects(failing, rects)) << outside;
        const std::vector<CGePoint> after = Points(failing.items);
        ASSERT_EQ(after.size(), first.size()) << "every item stays";
        // The copies are interleaved in the input, so items left grouped by rectangle after a
        // failure would show up here.
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], first[i]) << "in its first order";
        EXPECT_TRUE(failing.work.Empty());
    }
}

TEST(GeTravel, TemplateMatchingLeavesTheWorkListAloneOnFailure)
{
    CTravList list;
    Fill(list.templ, {{1, 1}, {0, 0}});
    Fill(list.work, {{5, 5}, {6, 6}, {9, 9}});
    // Matching compares relative points, so they have to be computed for both lists beforehand.
    geTravRelative(list.templ);
    geTravRelative(list.work);
    // Three items cannot match a template of two.
    EXPECT_FALSE(geTravMatchTemplate(list));
    EXPECT_EQ(Xs(list.work), (std::vector<double>{5, 6, 9}));
    // The relative points stay valid without (9, 9), because (5, 5) is still the lowest corner.
    // The template's (1, 1) then picks 6 and its (0, 0) picks 5.
    list.work.DeleteLast();
    EXPECT_TRUE(geTravMatchTemplate(list));
    EXPECT_EQ(Xs(list.work), (std::vector<double>{6, 5}));
}

TEST(GeTravel, LengthsRelativePointsAndRectangleKeeping)
{
    CYqList items;
    EXPECT_EQ(geTravLength(items), 0.0);
    Add(items, 3, 4);
    EXPECT_EQ(geTravLength(items), 0.0);
    Add(items, 0, 0);
    Add(items, -3, 9);
    EXPECT_DOUBLE_EQ(geTravLength(items), 5.0 + std::hypot(3, 9));
    geTravRelative(items);
    const auto* first = static_cast<const CTravItem*>(items.First());
    // Relative points are measured from the smallest x and the smallest y of the list, which may
    // come from different items: here -3 and 0, so (3, 4) becomes (6, 4).
    EXPECT_TRUE(PointNear(first->relative, {6, 4}));
    const CTravItem copy(*first);
    EXPECT_EQ(copy.point, first->point);
    // Copying an item takes over its point but resets the relative point to zero.
    EXPECT_EQ(copy.relative, (CGePoint{0, 0}));
    // Returns the number of items kept. (3, 4) lies exactly on the corner and goes, as does (-3,
    // 9). The pointer first refers to one of the removed items, so it is not used after this call.
    EXPECT_EQ(geTravKeepInRect(items, {-1, -1, 3, 4}), 1) << "the borders are outside";
    EXPECT_EQ(Xs(items), (std::vector<double>{0}));
}

} // namespace
