// Point buffers through the interface: the append rule, the resolution bounds and the five-point
// rule, every arc setter against ezdxf's arc constructions, circles, ellipses, rectangles, wide
// lines, the walks of two buffers interleaved, curve fitting and its failure, and transforms.
#include "engine/api/api_ptbuf.h"
#include "engine/base/tests/python_check.h"
#include "engine/geometry/ge_tolerances.h"
#include "include/zorvik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A plain pair of coordinates, so that the tables below can give expected points in braces and
// compare them without the buffer's own vertex type.
struct PtbufTestPoint {
    double x;
    double y;
};

// Walks the vertex list itself and not through zvPaint_PtbufGetPoint, so the checks of the setters
// do not depend on the exported walk. A handle of no buffer gives an empty vector, the same as an
// empty buffer, so a test that must tell the two apart has to look at the result of an export.
std::vector<PtbufTestPoint> PtbufPoints(ZVHANDLE h)
{
    std::vector<PtbufTestPoint> out;
    const CPtsBuffer* buffer = apiPtbuf(h);
    if (!buffer)
        return out;
    for (const CGeVertex* v = buffer->Points().FirstVertex(); v; v = v->NextVertex())
        out.push_back({v->point.x, v->point.y});
    return out;
}

// The count is read with handle 0 and not from a buffer, so it tells of the last add made on
// whichever buffer. Read it before the next add; a refused add sets it to 0.
int32_t PtbufAdded()
{
    return zvPropGetInt(0, CAD_PROP_G_PTBUFNEWPTS);
}

// Gives each test a fresh buffer in h and deletes it afterwards. Tests with several cases clear h
// between them, and a test that makes further buffers deletes those itself.
class ApiPtbuf : public ::testing::Test {
protected:
    ApiPtbuf() : h(zvPaint_CreatePtbuf()) {}
    ~ApiPtbuf() override { zvPaint_DeletePtbuf(h); }
    ZVHANDLE h;
};

// The seeds of the point-buffer fuzz target: steps of 3 + 8 x 8 bytes (call, buffer, small value,
// eight reals), as ApiPtbufFuzzStep describes.
void WritePtbufFuzzSeed()
{
    // Without this variable nothing is written, so an ordinary test run leaves no files behind.
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    struct Step {
        uint8_t call;
        uint8_t buffer;
        int8_t small;
        double v[8];
    };
    // One record for each call number from 0 to 15 except 2, which makes 15 records of 67 bytes,
    // 1005 bytes in all. Reals that a row leaves out are zero through the aggregate
    // initialisation, so the records all have the same length.
    const Step steps[] = {
        {0, 0, 0, {}},
        {1, 0, 0, {1, 2, 0, 0, 0, 0, 0, 0}},
        {3, 0, 64, {0, 0, 10, 0, 1.5, 0, 0, 0}},
        {4, 0, 32, {0, 0, 10, 10, 5, 1, 0, 0}},
        {5, 1, 16, {0, 0, 10, 5, 0.3, 0, 0.5, 0}},
        {6, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {7, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {8, 0, 99, {0, 0, 0, 0, 0, 0, 0, 0}},
        {9, 0, 0, {1, 1, 0.5, 2, 3, 0, 0, 0}},
        {10, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {11, 1, 4, {0, 0, 10, 10, 2, 0, 0, 0}},
        {12, 1, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
        {13, 0, 2, {0, 0, 100, 100, 0, 0, 0, 0}},
        {14, 0, 0, {1e-3, 0.7, 0.1, 0, 0, 0, 0, 0}},
        {15, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    std::vector<uint8_t> bytes;
    for (const Step& step : steps) {
        // The fields are appended one by one because the struct has padding: with doubles aligned
        // to 8 bytes a Step takes 72 bytes, with 5 unused ones before v, while a record must be 3
        // + 64 = 67 bytes. Writing whole structs would shift each field after the first three
        // bytes.
        bytes.push_back(step.call);
        bytes.push_back(step.buffer);
        bytes.push_back(static_cast<uint8_t>(step.small));
        // The reals go out as their raw bytes, in the byte order of the machine that runs the
        // test.
        const auto* raw = reinterpret_cast<const uint8_t*>(step.v);
        bytes.insert(bytes.end(), raw, raw + sizeof(step.v));
    }
    const std::filesystem::path folder = std::filesystem::path(corpus) / "ptbuf";
    std::filesystem::create_directories(folder);
    // Binary mode keeps a byte of value 10 from being widened to a line end of two bytes on
    // Windows, which would shift the records after it. The file is replaced on each run, and the
    // temporary stream closes it at the end of the statement.
    std::ofstream(folder / "calls", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
}

} // namespace

TEST_F(ApiPtbuf, AddsFollowTheAppendRuleAndReportTheirCount)
{
    // The seed is written here only because some test has to call it; it does not touch h, so the
    // counts below start from an empty buffer.
    WritePtbufFuzzSeed();
    EXPECT_EQ(zvPaint_PtbufAddPoint2(h, 1.0, 2.0), 1);
    EXPECT_EQ(PtbufAdded(), 1);
    // The same point again is refused and counts 0.
    EXPECT_EQ(zvPaint_PtbufAddPoint2(h, 1.0, 2.0), 0);
    EXPECT_EQ(PtbufAdded(), 0);
    // An arc starting at the last point does not repeat it: (11, 2) is the start of the arc of 17
    // points.
    ASSERT_EQ(zvPaint_PtbufAddPoint2(h, 11.0, 2.0), 1);
    // 64 is the number of steps of a full turn, so a quarter turn takes 64 / 4 = 16 steps and has
    // 17 points. The first is dropped as a repeat, which leaves 16 new ones after the two already
    // there. With centre (1, 2) and radius 10 the arc ends at (1, 12).
    ASSERT_EQ(zvPaint_PtbufAddArc(h, 1.0, 2.0, 10.0, 0.0, kGePi / 2.0, 64), 1);
    const auto points = PtbufPoints(h);
    ASSERT_EQ(points.size(), 2u + 16u);
    EXPECT_EQ(PtbufAdded(), 16);
    EXPECT_NEAR(points.back().x, 1.0, 1e-9);
    EXPECT_NEAR(points.back().y, 12.0, 1e-9);
    // Polar forms: none from an empty buffer or a zero distance.
    const ZVHANDLE empty = zvPaint_CreatePtbuf();
    EXPECT_EQ(zvPaint_PtbufAddPointP(empty, 0.0, 5.0), 0);
    EXPECT_EQ(zvPaint_PtbufAddLineP(empty, 0.0, 0.0, 1.0, 0.0), 0);
    EXPECT_EQ(zvPaint_PtbufAddLine(empty, 3.0, 3.0, 3.0, 3.0), 0);
    // The line of length 4 at a right angle adds (0, 0) and (0, 4). The polar point that follows
    // is measured from the last one, 5 along angle 0, and so lands on (5, 4).
    EXPECT_EQ(zvPaint_PtbufAddLineP(empty, 0.0, 0.0, kGePi / 2.0, 4.0), 1);
    EXPECT_EQ(zvPaint_PtbufAddPointP(empty, 0.0, 5.0), 1);
    const auto polar = PtbufPoints(empty);
    ASSERT_EQ(polar.size(), 3u);
    EXPECT_NEAR(polar[2].x, 5.0, 1e-12);
    EXPECT_NEAR(polar[2].y, 4.0, 1e-12);
    // A whole buffer appended to itself keeps its first point apart only when it differs.
    ASSERT_EQ(zvPaint_PtbufAddPtbuf(empty, empty), 1);
    EXPECT_EQ(PtbufPoints(empty).size(), 6u);
    EXPECT_EQ(zvPaint_DeletePtbuf(empty), 1);
    // A deleted buffer's handle is refused from then on.
    EXPECT_EQ(zvPaint_PtbufAddPoint2(empty, 0.0, 0.0), 0);
    EXPECT_EQ(zvPaint_DeletePtbuf(empty), 0);
    EXPECT_EQ(zvPaint_PtbufClear(h), 1);
    EXPECT_TRUE(PtbufPoints(h).empty());
}

// Runs each case on an emptied buffer and compares the result, the number of points and the
// reported count, for accepted and refused input alike.
TEST_F(ApiPtbuf, ResolutionBoundsStepsAndTheFivePointRule)
{
    struct Case {
        const char* what;
        // Takes the buffer as an argument and runs only inside the loop, after the buffer is
        // cleared.
        std::function<int32_t(ZVHANDLE)> add;
        int32_t result;
        // Serves both as the size of the buffer and as the reported count, which agree because
        // each case starts from an empty buffer.
        size_t points;
    };
    // An open arc has one point more than its steps: half a turn at 16 gives 8 + 1 = 9, at 512
    // gives 257, and 100 is taken as 64 and gives 33. A sweep of 0.05 at 64 would be less than one
    // step, yet it gets five points. A circle does not repeat its start, so 8 steps give 8 points,
    // and 100 stays 100. A length of 9 cannot span a chord of 10, and a full turn cannot join two
    // different points, so both are refused.
    const Case cases[] = {
        {"arc 15", [](ZVHANDLE b) { return zvPaint_PtbufAddArc(b, 0, 0, 5, 0, 1.0, 15); }, 0, 0},
        {"arc 513", [](ZVHANDLE b) { return zvPaint_PtbufAddArc(b, 0, 0, 5, 0, 1.0, 513); }, 0, 0},
        {"arc 16 half", [](ZVHANDLE b) { return zvPaint_PtbufAddArc(b, 0, 0, 5, 0, kGePi, 16); }, 1, 9},
        {"arc 512 half", [](ZVHANDLE b) { return zvPaint_PtbufAddArc(b, 0, 0, 5, 0, kGePi, 512); }, 1, 257},
        {"arc 100 as 64", [](ZVHANDLE b) { return zvPaint_PtbufAddArc(b, 0, 0, 5, 0, kGePi, 100); }, 1, 33},
        {"small arc", [](ZVHANDLE b) { return zvPaint_PtbufAddArc(b, 0, 0, 5, 0, 0.05, 64); }, 1, 5},
        {"zero sweep", [](ZVHANDLE b) { return zvPaint_PtbufAddArc(b, 0, 0, 5, 0, 0.00005, 64); }, 0, 0},
        {"circle 8", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle(b, 0, 0, 5, 8); }, 1, 8},
        {"circle 100", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle(b, 0, 0, 5, 100); }, 1, 100},
        {"circle 512", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle(b, 0, 0, 5, 512); }, 1, 512},
        {"circle 7", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle(b, 0, 0, 5, 7); }, 0, 0},
        {"circle 513", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle(b, 0, 0, 5, 513); }, 0, 0},
        {"circle r 0", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle(b, 0, 0, 0, 64); }, 0, 0},
        {"diameter", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle2(b, 0, 0, 10, 0, 16); }, 1, 16},
        {"diameter 1e-8", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle2(b, 0, 0, 1e-8, 0, 16); }, 0, 0},
        {"three points", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle3(b, 0, 0, 10, 0, 5, 5, 0, 32); }, 1, 32},
        {"inscribed", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle3(b, 0, 0, 10, 0, 5, 5, 1, 32); }, 0, 0},
        {"collinear", [](ZVHANDLE b) { return zvPaint_PtbufAddCircle3(b, 0, 0, 5, 0, 10, 0, 0, 32); }, 0, 0},
        {"ellipse 15", [](ZVHANDLE b) { return zvPaint_PtbufAddEllipse(b, 0, 0, 5, 3, 0, 0, 0, 15); }, 0, 0},
        {"ellipse r 0", [](ZVHANDLE b) { return zvPaint_PtbufAddEllipse(b, 0, 0, 5, 0, 0, 0, 0, 64); }, 0, 0},
        {"ellipse2 flat", [](ZVHANDLE b) { return zvPaint_PtbufAddEllipse2(b, 0, 0, 10, 0, 64); }, 0, 0},
        {"craa equal", [](ZVHANDLE b) { return zvPaint_PtbufAddArcCRAA(b, 0, 0, 5, 1, 1, 0, 64); }, 0, 0},
        {"3p collinear", [](ZVHANDLE b) { return zvPaint_PtbufAddArc3p(b, 0, 0, 1, 1, 2, 2, 64); }, 0, 0},
        {"sel short", [](ZVHANDLE b) { return zvPaint_PtbufAddArcSEL(b, 0, 0, 10, 0, 9, 0, 64); }, 0, 0},
        {"sea full", [](ZVHANDLE b) { return zvPaint_PtbufAddArcSEA(b, 0, 0, 10, 0, kGeTwoPi, 64); }, 0, 0},
        {"seb flat", [](ZVHANDLE b) { return zvPaint_PtbufAddArcSEB(b, 0, 0, 10, 0, 0.001, 64); }, 0, 0},
        {"cse centre", [](ZVHANDLE b) { return zvPaint_PtbufAddArcCSE(b, 1, 1, 1, 1, 5, 5, 0, 64); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the append rule could drop a first point equal to the last one of the case
        // before, and the counts would depend on the order of the table.
        zvPaint_PtbufClear(h);
        EXPECT_EQ(c.add(h), c.result);
        EXPECT_EQ(PtbufPoints(h).size(), c.points);
        // A refused case must report 0 here and not the count left by the case before it.
        EXPECT_EQ(PtbufAdded(), static_cast<int32_t>(c.points));
    }
}

TEST_F(ApiPtbuf, EllipsesRunFromTheirStartAndTheInscribedOneTouchesItsBox)
{
    // The radii are 8 and 2 with the first axis turned by a right angle, so 8 lies along y. Both
    // angles being 0 gives the whole ellipse and not an empty arc.
    ASSERT_EQ(zvPaint_PtbufAddEllipse(h, 10.0, 5.0, 8.0, 2.0, kGePi / 2.0, 0.0, 0.0, 64), 1);
    const auto full = PtbufPoints(h);
    // Only a lower bound is asked for, and it also makes sure that front() below has a point to
    // return.
    ASSERT_GE(full.size(), 64u);
    // The first axis points up: the first point lies 8 above the centre.
    EXPECT_NEAR(full.front().x, 10.0, 1e-9);
    EXPECT_NEAR(full.front().y, 13.0, 1e-9);
    for (const PtbufTestPoint& p : full) {
        // The axes are swapped to match the turn: y is divided by 8 and x by 2. The first point
        // (10, 13) gives u = 1 and v = 0, and each point must give a sum of squares of 1.
        const double u = (p.y - 5.0) / 8.0;
        const double v = (p.x - 10.0) / 2.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
    }
    zvPaint_PtbufClear(h);
    // The box from (0, 0) to (20, 10) gives centre (10, 5) and radii 10 and 5. The extremes can
    // meet the box within 1e-9 only if points fall on the four ends of the axes, which 32 even
    // steps from an axis end do, one every 8 steps.
    ASSERT_EQ(zvPaint_PtbufAddEllipse2(h, 0.0, 0.0, 20.0, 10.0, 32), 1);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const PtbufTestPoint& p : PtbufPoints(h)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 0.0, 1e-9);
    EXPECT_NEAR(maxX, 20.0, 1e-9);
    EXPECT_NEAR(minY, 0.0, 1e-9);
    EXPECT_NEAR(maxY, 10.0, 1e-9);
}

TEST_F(ApiPtbuf, RectanglesAndTheirCorners)
{
    struct Case {
        const char* what;
        // The size of the corner, limited by the bound above: 9 becomes 1.98, so the cut on the
        // bottom side starts at -5 + 1.98 = -3.02 and the one on the left side ends at -2 + 1.98 =
        // -0.02.
        double r;
        // Chooses the form of the corner: 0 and 8 cut it straight with two points, 16 rounds it
        // with 16 / 4 + 1 = 5. A value of 600 is not refused as in the arc setters but held to
        // 512, which gives 512 / 4 + 1 = 129 points a corner.
        int32_t resol;
        std::vector<PtbufTestPoint> expected; // empty: only the count and bounds are checked
        size_t count;
    };
    // A 10 x 4 rectangle about (0, 0): the corner bound is 0.99 of the half short side, 1.98.
    const Case cases[] = {
        {"plain", 0.0, 0, {{-5, -2}, {-5, 2}, {5, 2}, {5, -2}}, 4},
        {"cut", 1.0, 0, {{-4, -2}, {-5, -1}, {-5, 1}, {-4, 2}, {4, 2}, {5, 1}, {5, -1}, {4, -2}}, 8},
        {"cut bound", 9.0, 8, {{-3.02, -2}, {-5, -0.02}, {-5, 0.02}, {-3.02, 2}, {3.02, 2}, {5, 0.02}, {5, -0.02},
                               {3.02, -2}}, 8},
        {"rounded", 1.0, 16, {}, 4 * 5},
        {"rounded 600", 1.0, 600, {}, 4 * 129},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zvPaint_PtbufClear(h);
        // The height of 4 and width of 10 lie about the centre (0, 0), so the plain corners are at
        // -5 and 5 across and -2 and 2 up.
        ASSERT_EQ(zvPaint_PtbufAddRect(h, 0.0, 0.0, 10.0, 4.0, 0.0, c.r, c.resol), 1);
        const auto points = PtbufPoints(h);
        // Stops the test on a wrong count, since the loop and the corner checks below index points
        // by the numbers of the table.
        ASSERT_EQ(points.size(), c.count);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-12) << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-12) << i;
        }
        if (c.expected.empty()) {
            // Runs start on the bottom side at the lower-left corner and turn clockwise.
            EXPECT_NEAR(points.front().x, -4.0, 1e-9);
            EXPECT_NEAR(points.front().y, -2.0, 1e-9);
            EXPECT_NEAR(points.back().x, 4.0, 1e-9);
            EXPECT_NEAR(points.back().y, -2.0, 1e-9);
            // A quarter of the points belongs to each corner, so this index is the end of the
            // first one: 4 of 20 points, or 128 of 516. With radius 1 the lower-left corner runs
            // from (-4, -2) to (-5, -1).
            EXPECT_NEAR(points[c.count / 4 - 1].x, -5.0, 1e-9);
            EXPECT_NEAR(points[c.count / 4 - 1].y, -1.0, 1e-9);
        }
    }
    // Both calls describe a rectangle of width 0, the first by its size and the second by the
    // corners (0, 0) and (0, 4), and both are refused.
    EXPECT_EQ(zvPaint_PtbufAddRect(h, 0, 0, 0, 4, 0, 0, 0), 0);
    EXPECT_EQ(zvPaint_PtbufAddRect2(h, 0, 0, 0, 4, 0, 0), 0);
    // On a segment along x: align 0 above, 1 about it, 2 below, others from its first point.
    struct Side {
        int32_t align;
        double bottom;
        double top;
        // Tells a rectangle standing on the segment, which starts at x = 0, from one centred on
        // the first point, whose width of 10 then runs from -5 to 5.
        double left;
    };
    for (const Side& s : {Side{0, 0.0, 3.0, 0.0}, Side{1, -1.5, 1.5, 0.0}, Side{2, -3.0, 0.0, 0.0},
                          Side{7, -1.5, 1.5, -5.0}}) {
        SCOPED_TRACE(s.align);
        zvPaint_PtbufClear(h);
        // The width comes from the length of the segment, 10, and the height is the 3 given, so
        // only the position changes with the alignment.
        ASSERT_EQ(zvPaint_PtbufAddRect3(h, 0.0, 0.0, 10.0, 0.0, 3.0, s.align, 0.0, 0), 1);
        double bottom = 1e9, top = -1e9, left = 1e9;
        for (const PtbufTestPoint& p : PtbufPoints(h)) {
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
            left = std::min(left, p.x);
        }
        EXPECT_NEAR(bottom, s.bottom, 1e-9);
        EXPECT_NEAR(top, s.top, 1e-9);
        EXPECT_NEAR(left, s.left, 1e-9);
    }
}

TEST_F(ApiPtbuf, WideLinesPerAlignmentAndUndefinedAlignmentsAreRefused)
{
    struct Case {
        int32_t align;
        int32_t result;
        std::vector<PtbufTestPoint> expected;
    };
    // The line runs from (0, 0) to (10, 0) with width 2. The outline begins at the upper side of
    // the start, goes along to the end and comes back on the lower side, so the same four corners
    // move down by 1 from one alignment to the next. Alignments 3 and -1 are refused, whereas the
    // rectangle on a segment accepts an alignment of 7.
    const Case cases[] = {
        {0, 1, {{0, 2}, {10, 2}, {10, 0}, {0, 0}}},
        {1, 1, {{0, 1}, {10, 1}, {10, -1}, {0, -1}}},
        {2, 1, {{0, 0}, {10, 0}, {10, -2}, {0, -2}}},
        {3, 0, {}},
        {-1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        zvPaint_PtbufClear(h);
        EXPECT_EQ(zvPaint_PtbufAddWline(h, 0.0, 0.0, 10.0, 0.0, 2.0, c.align, 0, 0), c.result);
        // A refused alignment has an empty list, so this also asks for a count of 0.
        EXPECT_EQ(PtbufAdded(), static_cast<int32_t>(c.expected.size()));
        const auto points = PtbufPoints(h);
        ASSERT_EQ(points.size(), c.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-12);
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-12);
        }
    }
    // Round ends: half circles of radius 1 beyond both ends, at any resolution.
    for (const int32_t resol : {0, 16, 64, 1000}) {
        SCOPED_TRACE(resol);
        zvPaint_PtbufClear(h);
        ASSERT_EQ(zvPaint_PtbufAddWline(h, 0.0, 0.0, 10.0, 0.0, 2.0, 1, 1, resol), 1);
        const auto points = PtbufPoints(h);
        // Four points would be the square-ended outline, so more than four shows that the ends
        // were really rounded.
        ASSERT_GT(points.size(), 4u);
        double maxX = -1e9, minX = 1e9;
        for (const PtbufTestPoint& p : points) {
            maxX = std::max(maxX, p.x);
            minX = std::min(minX, p.x);
            // Only points beyond an end are measured, from the centre of that end. Points between
            // the ends get a distance of 1 so that the check below passes for them.
            const double d = p.x > 10.0 ? std::hypot(p.x - 10.0, p.y) : p.x < 0.0 ? std::hypot(p.x, p.y) : 1.0;
            EXPECT_NEAR(d, 1.0, 1e-9);
        }
        // The tips (11, 0) and (-1, 0) must be points of the outline themselves, since chords
        // passing near them would fall short of the full radius.
        EXPECT_NEAR(maxX, 11.0, 1e-9);
        EXPECT_NEAR(minX, -1.0, 1e-9);
    }
}

TEST_F(ApiPtbuf, WalksKeepACursorPerBufferAndStartAgainOnAChange)
{
    const ZVHANDLE other = zvPaint_CreatePtbuf();
    // h gets (0, 0) to (3, 0) with values that differ from point to point, and the other buffer x
    // from 100 to 103, so each x read later tells both the buffer and the position it came from.
    for (int i = 0; i < 4; ++i) {
        zvPaint_PtbufAddPoint(h, i, 0.0, 0.5 * i, -i, 10 + i);
        zvPaint_PtbufAddPoint2(other, 100.0 + i, 1.0);
    }
    // The modes used below are 0 for the first point, 1 for the next, 2 for the last and 3 for the
    // previous. Modes 0 and 2 set the cursor without needing an earlier one.
    double x = 0.0, y = 0.0;
    // Next and previous need a point to start from.
    EXPECT_EQ(zvPaint_PtbufGetPoint(h, 1, &x, &y), 0);
    EXPECT_EQ(zvPaint_PtbufGetPoint(h, 3, &x, &y), 0);
    ASSERT_EQ(zvPaint_PtbufGetPoint(h, 0, &x, &y), 1);
    ASSERT_EQ(zvPaint_PtbufGetPoint(other, 2, &x, &y), 1);
    EXPECT_EQ(x, 103.0);
    // Interleaved: each buffer goes on from its own point.
    ASSERT_EQ(zvPaint_PtbufGetPoint(h, 1, &x, &y), 1);
    EXPECT_EQ(x, 1.0);
    ASSERT_EQ(zvPaint_PtbufGetPoint(other, 3, &x, &y), 1);
    EXPECT_EQ(x, 102.0);
    ASSERT_EQ(zvPaint_PtbufGetPoint(h, 1, &x, &y), 1);
    EXPECT_EQ(x, 2.0);
    // The second walk has a cursor of its own and reads the values.
    double p1 = 0.0, p2 = 0.0;
    int32_t n = 0;
    // The last point was added with i = 3, so it reads x = 3, 0.5 x 3 = 1.5, -3 and 10 + 3 = 13.
    ASSERT_EQ(zvPaint_PtbufGetPoint2(h, 2, &x, &y, &p1, &p2, &n), 1);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(p1, 1.5);
    EXPECT_EQ(p2, -3.0);
    EXPECT_EQ(n, 13);
    // Outputs passed as null are skipped, and the call still moves the cursor and fills the one
    // that is given.
    ASSERT_EQ(zvPaint_PtbufGetPoint2(h, 3, &x, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(x, 2.0);
    // The first walk stood at x = 2 before the second one went to the last point and back, and it
    // goes on to 3 as if nothing had happened between.
    ASSERT_EQ(zvPaint_PtbufGetPoint(h, 1, &x, &y), 1);
    EXPECT_EQ(x, 3.0);
    // Past the end the cursor is empty; an unknown mode empties it too.
    EXPECT_EQ(zvPaint_PtbufGetPoint(h, 1, &x, &y), 0);
    // Stepping back from past the end does not return to the last point; a walk that ran out has
    // to be started again with mode 0 or 2.
    EXPECT_EQ(zvPaint_PtbufGetPoint(h, 3, &x, &y), 0);
    ASSERT_EQ(zvPaint_PtbufGetPoint(other, 0, &x, &y), 1);
    EXPECT_EQ(zvPaint_PtbufGetPoint(other, 7, &x, &y), 0);
    // The buffer still has its four points here, so the 0 comes from the cursor that the unknown
    // mode emptied.
    EXPECT_EQ(zvPaint_PtbufGetPoint(other, 1, &x, &y), 0);
    // A change of the buffer starts its walks again, and deleting it leaves no cursor behind.
    ASSERT_EQ(zvPaint_PtbufGetPoint(other, 0, &x, &y), 1);
    zvPaint_PtbufClear(other);
    EXPECT_EQ(zvPaint_PtbufGetPoint(other, 1, &x, &y), 0);
    zvPaint_PtbufAddPoint2(other, 5.0, 5.0);
    // The buffer has a point again, but adding one does not set a cursor, so asking for the next
    // point still gives 0.
    EXPECT_EQ(zvPaint_PtbufGetPoint(other, 1, &x, &y), 0);
    EXPECT_EQ(zvPaint_DeletePtbuf(other), 1);
    EXPECT_EQ(zvPaint_PtbufGetPoint(other, 0, &x, &y), 0);
}

TEST_F(ApiPtbuf, InterpolationByEveryFitKindAndItsFailureKeepsBothBuffers)
{
    const PtbufTestPoint zigzag[] = {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}};
    const int32_t kinds[] = {CAD_PLFIT_QUAD, CAD_PLFIT_CUBIC, CAD_PLFIT_BEZIER, CAD_PLFIT_SPLINE, CAD_PLFIT_ROUND,
                             CAD_PLFIT_LINQUAD, CAD_PLFIT_NONE};
    const ZVHANDLE dest = zvPaint_CreatePtbuf();
    for (const int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        zvPaint_PtbufClear(h);
        // The source is filled anew for each kind, because the second interpolation below
        // overwrites it. The first value of a point is 0.5 for CAD_PLFIT_NONE, 2 for
        // CAD_PLFIT_ROUND and 0 for the others.
        for (const PtbufTestPoint& p : zigzag)
            zvPaint_PtbufAddPoint(h, p.x, p.y, kind == CAD_PLFIT_NONE ? 0.5 : kind == CAD_PLFIT_ROUND ? 2.0 : 0.0,
                                  0.0, 0);
        // A marker away from the zigzag. The destination is not cleared between kinds, so the fit
        // has to replace what is there and not add to it.
        zvPaint_PtbufAddPoint2(dest, -1.0, -1.0);
        ASSERT_EQ(zvPaint_PtbufInterpolate(h, 0, dest, kind, 8), 1);
        // With a destination given the source must keep its five points, which the second call
        // needs for the same fit.
        EXPECT_EQ(PtbufPoints(h).size(), 5u);
        const auto fitted = PtbufPoints(dest);
        EXPECT_GT(fitted.size(), 5u);
        EXPECT_NE(fitted.front().x, -1.0);
        // Without a destination the source takes the fit.
        ASSERT_EQ(zvPaint_PtbufInterpolate(h, 0, 0, kind, 8), 1);
        // The same source and kind must give the same number of points in place. A destination
        // that had kept the marker or an earlier fit would have more.
        EXPECT_EQ(PtbufPoints(h).size(), fitted.size());
    }
    // Too few points, or an unknown kind: 0, and both buffers as they were.
    zvPaint_PtbufClear(h);
    // Leaves the source with the two points (0, 0) and (10, 0), too few for CAD_PLFIT_CUBIC.
    zvPaint_PtbufAddLine(h, 0.0, 0.0, 10.0, 0.0);
    zvPaint_PtbufClear(dest);
    zvPaint_PtbufAddPoint2(dest, 7.0, 7.0);
    for (const int32_t kind : {CAD_PLFIT_CUBIC, 3}) {
        EXPECT_EQ(zvPaint_PtbufInterpolate(h, 0, dest, kind, 8), 0);
        // With no destination the source would be overwritten, so the two points checked next show
        // that a failed fit leaves it alone.
        EXPECT_EQ(zvPaint_PtbufInterpolate(h, 0, 0, kind, 8), 0);
        EXPECT_EQ(PtbufPoints(h).size(), 2u);
        ASSERT_EQ(PtbufPoints(dest).size(), 1u);
        EXPECT_EQ(PtbufPoints(dest)[0].x, 7.0);
    }
    zvPaint_DeletePtbuf(dest);
}

TEST_F(ApiPtbuf, TransformsAndCopies)
{
    zvPaint_PtbufAddLine(h, 1.0, 0.0, 2.0, 0.0);
    struct Case {
        const char* what;
        // Holds the call back until the loop reaches it, so the transforms are applied one after
        // another and not while the table is built.
        std::function<int32_t()> apply;
        int32_t result;
        PtbufTestPoint first;
    };
    // Each case starts from the result of the one before, so the rows cannot be reordered. The
    // first point (1, 0) moves to (2, 2), turns about (0, 2) to (0, 4), is scaled to (0 x 3, 4 x
    // 0.5) = (0, 2) and is mirrored in the line y = x to (2, 0). The last mirror line has no
    // length, so the call is refused and the point stays at (2, 0).
    const Case cases[] = {
        {"move", [&] { return zvPaint_PtbufMove(h, 1.0, 2.0); }, 1, {2.0, 2.0}},
        {"rotate", [&] { return zvPaint_PtbufRotate(h, 0.0, 2.0, kGePi / 2.0); }, 1, {0.0, 4.0}},
        {"scale", [&] { return zvPaint_PtbufScale(h, 0.0, 0.0, 3.0, 0.5); }, 1, {0.0, 2.0}},
        {"mirror", [&] { return zvPaint_PtbufMirror(h, 0.0, 0.0, 1.0, 1.0); }, 1, {2.0, 0.0}},
        {"mirror on a point", [&] { return zvPaint_PtbufMirror(h, 1.0, 1.0, 1.0, 1.0); }, 0, {2.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.apply(), c.result);
        const auto points = PtbufPoints(h);
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(points[0].x, c.first.x, 1e-12);
        EXPECT_NEAR(points[0].y, c.first.y, 1e-12);
    }
    const ZVHANDLE copy = zvPaint_CreatePtbuf();
    // Eight points in the destination beforehand show that the copy replaces them, since only the
    // two of the source remain.
    zvPaint_PtbufAddCircle(copy, 0, 0, 1, 8);
    ASSERT_EQ(zvPaint_PtbufCopy(h, copy), 1);
    EXPECT_EQ(PtbufPoints(copy).size(), 2u);
    EXPECT_EQ(zvPaint_PtbufCopy(h, 0), 0);
    zvPaint_DeletePtbuf(copy);
}

namespace {

// Each row: the kind, its inputs and the points of the buffer. ezdxf builds the expected arc (centre,
// radius, start, end, turning sense) from the inputs; every point must lie on its circle, the first
// and last at its ends, and the points must turn one way only, as far as the sweep.
constexpr const char* kPtbufArcCheck = R"(import sys, math
from ezdxf.math import ConstructionArc, Vec2, bulge_to_arc
def polar(c, a, r):
    return Vec2(c.x + r * math.cos(a), c.y + r * math.sin(a))
def rot(p, c, a):
    d = p - c
    return Vec2(c.x + d.x * math.cos(a) - d.y * math.sin(a), c.y + d.x * math.sin(a) + d.y * math.cos(a))
def from_ezdxf(arc, ccw):
    s, e = (arc.start_point, arc.end_point) if ccw else (arc.end_point, arc.start_point)
    sweep = math.radians((arc.end_angle - arc.start_angle) % 360.0) or 2 * math.pi
    return arc.center, arc.radius, s, e, sweep if ccw else -sweep
def by_bulge(s, e, b):
    c, a0, a1, r = bulge_to_arc(s, e, b)
    return c, r, s, e, 4 * math.atan(b)
def expected(kind, v):
    if kind == 'arc':
        c, r, a, sw = Vec2(v[0], v[1]), v[2], v[3], v[4]
        return c, r, polar(c, a, r), polar(c, a + sw, r), sw
    if kind == '3p':
        p1, p2, p3 = Vec2(v[0], v[1]), Vec2(v[2], v[3]), Vec2(v[4], v[5])
        ccw = (p2 - p1).det(p3 - p2) > 0
        arc = ConstructionArc.from_3p(p1, p3, p2, ccw=ccw)
        c, r = arc.center, arc.radius
        sw = ((p3 - c).angle - (p1 - c).angle) % (2 * math.pi)
        return c, r, p1, p3, sw if ccw else sw - 2 * math.pi
    if kind == 'sde':
        s, d, e = Vec2(v[0], v[1]), v[2], Vec2(v[3], v[4])
        h = math.remainder((e - s).angle - d, 2 * math.pi)
        return by_bulge(s, e, math.tan(h / 2))
    if kind == 'sdar':
        s, d, sw, r = Vec2(v[0], v[1]), v[2], v[3], v[4]
        c = polar(s, d + (math.pi / 2 if sw > 0 else -math.pi / 2), r)
        return c, r, s, rot(s, c, sw), sw
    if kind == 'ser':
        s, e, r, cw = Vec2(v[0], v[1]), Vec2(v[2], v[3]), v[4], v[5] != 0
        r = max(r, s.distance(e) / 2)
        arc = ConstructionArc.from_2p_radius(s, e, r, ccw=not cw, center_is_left=True)
        return from_ezdxf(arc, not cw)
    if kind == 'sea':
        s, e, sw = Vec2(v[0], v[1]), Vec2(v[2], v[3]), v[4]
        arc = ConstructionArc.from_2p_angle(s, e, math.degrees(abs(sw)), ccw=sw > 0)
        return from_ezdxf(arc, sw > 0)
    if kind == 'seb':
        return by_bulge(Vec2(v[0], v[1]), Vec2(v[2], v[3]), v[4])
    if kind in ('cse', 'csa', 'csl'):
        c, s = Vec2(v[0], v[1]), Vec2(v[2], v[3])
        r = c.distance(s)
        if kind == 'cse':
            sw = ((Vec2(v[4], v[5]) - c).angle - (s - c).angle) % (2 * math.pi)
            sw = -((2 * math.pi - sw) % (2 * math.pi)) if v[6] else sw
        elif kind == 'csa':
            sw = v[4]
        else:
            l = abs(v[4])
            sw = math.pi if l == 0 or l > 2 * r else 2 * math.asin(l / (2 * r))
            sw = -sw if v[5] else sw
        return c, r, s, rot(s, c, sw), sw
    if kind == 'craa':
        c, r, a1, a2, cw = Vec2(v[0], v[1]), v[2], v[3], v[4], v[5] != 0
        sw = -((a1 - a2) % (2 * math.pi)) if cw else (a2 - a1) % (2 * math.pi)
        return c, r, polar(c, a1, r), polar(c, a2, r), sw
    raise ValueError(kind)
bad = []
for row in open(sys.argv[1]):
    kind, rest = row.split(' ', 1)
    vals, pts = rest.split('|')
    v = list(map(float, vals.split()))
    p = list(map(float, pts.split()))
    pts = [Vec2(p[i], p[i + 1]) for i in range(0, len(p), 2)]
    c, r, s, e, sw = expected(kind, v)
    tol = 1e-6 * (1 + r)
    if any(abs(q.distance(c) - r) > tol for q in pts):
        bad.append((kind, v, 'off the circle', c, r)); continue
    if pts[0].distance(s) > tol or pts[-1].distance(e) > tol:
        bad.append((kind, v, 'ends', s, e, pts[0], pts[-1])); continue
    turn = sum(math.remainder((b - c).angle - (a - c).angle, 2 * math.pi) for a, b in zip(pts, pts[1:]))
    if abs(turn - sw) > 1e-6:
        bad.append((kind, v, 'sweep', turn, sw))
print('ok' if not bad else bad[:4])
)";

} // namespace

TEST_F(ApiPtbuf, EveryArcSetterMakesTheArcEzdxfConstructs)
{
    const std::string python = testfiles::PythonWith("ezdxf");
    if (python.empty())
        GTEST_SKIP() << "python3 with ezdxf is not installed";
    // The fixed seed makes a failure repeat with the same inputs. The distributions may give other
    // numbers with another standard library.
    std::mt19937 random(7701);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    std::uniform_real_distribution<double> turn(-6.0, 6.0);
    std::uniform_real_distribution<double> size(0.5, 30.0);
    std::uniform_int_distribution<int> pick(0, 1);
    const int32_t resols[] = {16, 64, 100, 512};
    std::ostringstream data;
    // 17 significant digits let a double be read back exactly, so the script works from the same
    // inputs and points as the setters.
    data.precision(17);
    int rows = 0;
    // Writes one row as the kind, the inputs, a bar and the points, which is how the script splits
    // it. A refused call leaves no row, as random inputs can ask for an arc that cannot be made,
    // and rows counts only what will be compared.
    const auto record = [&](const char* kind, std::vector<double> inputs, int32_t result) {
        if (result == 0)
            return;
        data << kind;
        for (const double value : inputs)
            data << ' ' << value;
        data << " |";
        for (const PtbufTestPoint& p : PtbufPoints(h))
            data << ' ' << p.x << ' ' << p.y;
        data << '\n';
        ++rows;
    };
    for (int i = 0; i < 60; ++i) {
        const int32_t resol = resols[i % 4];
        // Each number is drawn in a declaration of its own, one after another. Drawn as arguments
        // of one call, their order would be left to the compiler.
        const double ax = coord(random), ay = coord(random), bx = coord(random), by = coord(random);
        const double cx = coord(random), cy = coord(random), t = turn(random), r = size(random);
        const int cw = pick(random);
        // Clears h first so that the row has this arc alone. The call runs while the arguments of
        // record are evaluated, so the buffer is filled before record reads it.
        const auto add = [&](const char* kind, std::vector<double> inputs, const std::function<int32_t()>& call) {
            zvPaint_PtbufClear(h);
            record(kind, std::move(inputs), call());
        };
        add("arc", {cx, cy, r, t, t / 2.0}, [&] { return zvPaint_PtbufAddArc(h, cx, cy, r, t, t / 2.0, resol); });
        add("3p", {ax, ay, bx, by, cx, cy}, [&] { return zvPaint_PtbufAddArc3p(h, ax, ay, bx, by, cx, cy, resol); });
        add("sde", {ax, ay, t, bx, by}, [&] { return zvPaint_PtbufAddArcSDE(h, ax, ay, t, bx, by, resol); });
        add("sdar", {ax, ay, t, t / 3.0, r}, [&] { return zvPaint_PtbufAddArcSDAR(h, ax, ay, t, t / 3.0, r, resol); });
        // The radius can be less than half the distance between the points; the script then raises
        // it to that half, as the setter is expected to do.
        add("ser", {ax, ay, bx, by, r * 3.0, double(cw)},
            [&] { return zvPaint_PtbufAddArcSER(h, ax, ay, bx, by, r * 3.0, cw, resol); });
        add("sea", {ax, ay, bx, by, t}, [&] { return zvPaint_PtbufAddArcSEA(h, ax, ay, bx, by, t, resol); });
        add("seb", {ax, ay, bx, by, t / 3.0}, [&] { return zvPaint_PtbufAddArcSEB(h, ax, ay, bx, by, t / 3.0, resol); });
        add("cse", {cx, cy, ax, ay, bx, by, double(cw)},
            [&] { return zvPaint_PtbufAddArcCSE(h, cx, cy, ax, ay, bx, by, cw, resol); });
        add("csa", {cx, cy, ax, ay, t}, [&] { return zvPaint_PtbufAddArcCSA(h, cx, cy, ax, ay, t, resol); });
        // Every fifth round passes a chord length of 0, which must give the half circle. The
        // script expects the same for a length above the diameter.
        add("csl", {cx, cy, ax, ay, r * (i % 5 == 0 ? 0.0 : 2.0), double(cw)},
            [&] { return zvPaint_PtbufAddArcCSL(h, cx, cy, ax, ay, r * (i % 5 == 0 ? 0.0 : 2.0), cw, resol); });
        // The angles are always 1 apart, so the sweep is 1 counterclockwise and 2 pi - 1, about
        // 5.28, clockwise.
        add("craa", {cx, cy, r, t, t + 1.0, double(cw)},
            [&] { return zvPaint_PtbufAddArcCRAA(h, cx, cy, r, t, t + 1.0, cw, resol); });
    }
    // 60 rounds of 11 setters make 660 calls at most. Without this bound, setters that refused
    // nearly everything would leave few rows and the comparison would still pass.
    ASSERT_GT(rows, 500);
    // The script prints ok or the first four rows that differ, with the reason, so a failure shows
    // the inputs needed to repeat it.
    EXPECT_EQ(testfiles::RunPython(python, kPtbufArcCheck, data.str()), "ok\n");
}

TEST_F(ApiPtbuf, ArcLengthAndTheNamedEdgeCases)
{
    // By length: the arc from (0, 0) to (10, 0) of length 12 has that length.
    ASSERT_EQ(zvPaint_PtbufAddArcSEL(h, 0.0, 0.0, 10.0, 0.0, 12.0, 0, 512), 1);
    auto points = PtbufPoints(h);
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    // The sum is taken over chords and so falls slightly short of the true arc; the resolution of
    // 512 keeps that far below the tolerance.
    EXPECT_NEAR(length, 12.0, 0.01);
    EXPECT_NEAR(points.back().x, 10.0, 1e-6);
    // A radius below half the chord gives the half circle about the chord's midpoint.
    zvPaint_PtbufClear(h);
    ASSERT_EQ(zvPaint_PtbufAddArcSER(h, 0.0, 0.0, 10.0, 0.0, 1.0, 0, 64), 1);
    points = PtbufPoints(h);
    // Half of 64 steps gives 33 points, so index 16 is the middle of the arc. With the chord from
    // (0, 0) to (10, 0) it lies at x = 5, a radius of 5 away from the chord; the absolute value
    // leaves the side open.
    EXPECT_EQ(points.size(), 33u);
    EXPECT_NEAR(points[16].x, 5.0, 1e-9);
    EXPECT_NEAR(std::abs(points[16].y), 5.0, 1e-9);
    // A chord length of 0 gives the half circle; clockwise ends at the counterclockwise end
    // mirrored about the line from the centre through the start.
    zvPaint_PtbufClear(h);
    ASSERT_EQ(zvPaint_PtbufAddArcCSL(h, 0.0, 0.0, 5.0, 0.0, 0.0, 0, 64), 1);
    EXPECT_NEAR(PtbufPoints(h).back().x, -5.0, 1e-9);
    zvPaint_PtbufClear(h);
    // A chord of 6 on radius 5 sweeps 2 asin(0.6), about 1.287, so the counterclockwise arc ends
    // at (1.4, 4.8) and the clockwise one at (1.4, -4.8).
    ASSERT_EQ(zvPaint_PtbufAddArcCSL(h, 0.0, 0.0, 5.0, 0.0, 6.0, 0, 64), 1);
    const PtbufTestPoint ccwEnd = PtbufPoints(h).back();
    zvPaint_PtbufClear(h);
    ASSERT_EQ(zvPaint_PtbufAddArcCSL(h, 0.0, 0.0, 5.0, 0.0, 6.0, 1, 64), 1);
    const auto cwPoints = PtbufPoints(h);
    EXPECT_NEAR(cwPoints.back().x, ccwEnd.x, 1e-9);
    EXPECT_NEAR(cwPoints.back().y, -ccwEnd.y, 1e-9);
    // The end alone could also be reached by the long way round counterclockwise; the second point
    // lying below the x axis shows that the arc set off clockwise.
    EXPECT_LT(cwPoints[1].y, 0.0);
}
