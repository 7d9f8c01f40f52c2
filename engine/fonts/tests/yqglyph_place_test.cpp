// Placing glyphs and flattening their contours into polylines and point arrays.
#include "zv_test_paths.h"
#include "engine/fonts/fonts_state.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

// An absolute tolerance is enough here because the expected coordinates stay within a few tens,
// where double rounding is far below 1e-12.
constexpr double kTol = 1e-12;

// Walks the vertex list until NextVertex gives null. Closed polylines go through here too, so
// closure has to be read from IsClosed and not from the vertices.
std::vector<CGePoint> Vertices(const CGePolyline& polyline)
{
    std::vector<CGePoint> out;
    for (const CGeVertex* v = polyline.FirstVertex(); v; v = v->NextVertex())
        out.push_back(v->point);
    return out;
}

// The size check must come first: on a mismatch ASSERT_EQ leaves this helper before the loop can
// index past the shorter vector. It leaves only the helper, so the calling test carries on with
// its next line.
void ExpectPoints(const std::vector<CGePoint>& actual, const std::vector<CGePoint>& expected, double tol = kTol)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tol) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tol) << i;
    }
}

// A glyph of one contour, with flags when given.
CYqGlyph Contour(std::vector<CGePoint> points, std::vector<uint8_t> flags = {})
{
    CYqGlyph glyph;
    // The size has to be read before the move on the next line empties the parameter.
    glyph.contourCounts = {static_cast<uint32_t>(points.size())};
    glyph.points = std::move(points);
    glyph.flags = std::move(flags);
    glyph.width = 0.5;
    glyph.advance = 0.6;
    return glyph;
}

// Each expected point can be traced by hand: scale, lean, mirror, turn, then add the insertion
// point. In the last case (1, 1) becomes x = 1 * 2 * 0.5 + 2 * 0.25 = 1.5 and y = 2; a quarter
// turn makes that (-2, 1.5), and adding (10, 20) gives (8, 21.5).
TEST(YqGlyphPlace, PlacementAppliesHeightWidthFactorObliqueMirrorAndRotation)
{
    struct Case {
        const char* what;
        YqGlyphPlace place;
        CGePoint expected;
    } const cases[] = {
        {"backward and upside down", {{0, 0}, 2.0, 1.0, 0.0, 0.0, true, true}, {-2, -2}},
        {"height and width factor", {{1, 1}, 2.0, 0.5, 0.0, 0.0}, {2, 3}},
        {"oblique leans by the height", {{0, 0}, 2.0, 0.5, 0.0, std::atan(0.25)}, {1.5, 2}},
        {"rotation about the insertion point",
         {{10, 20}, 2.0, 0.5, std::numbers::pi / 2, std::atan(0.25)},
         {8, 21.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CYqGlyph glyph = Contour({{1, 1}, {0, 0}});
        CGePoint placed;
        // Starts at 0 so that the 1 expected below must come from the call: a glyph without flags
        // reports its points as on the curve.
        uint8_t flag = 0;
        glyph.GetPlacedPoint(c.place, 0, placed, flag);
        EXPECT_NEAR(placed.x, c.expected.x, kTol);
        EXPECT_NEAR(placed.y, c.expected.y, kTol);
        EXPECT_EQ(flag, 1);
    }
}

TEST(YqGlyphPlace, TextOfTheSimplexFontGivesTheExpectedOutlinePoints)
{
    // "HH" 2.1 high, twice as wide, leaning by half the height, running upwards from (10, 5).
    CYqFont font(1);
    ASSERT_TRUE(font.LoadFile((std::filesystem::path(zvBuiltinFontDir) / "simplex.xqf").u16string(), true));
    const CYqGlyph* h = font.GetGlyph(u'H', false);
    ASSERT_NE(h, nullptr);
    // The stem lies 0.8 along the line and its top leans by 2.1 * 0.5 = 1.05. The top (1.85, 2.1)
    // turned a quarter is (-2.1, 1.85), which from (10, 5) gives (7.9, 6.85).
    YqGlyphPlace place{{10, 5}, 2.1, 2.0, std::numbers::pi / 2, std::atan(0.5)};
    CGePolyline stroke;
    ASSERT_TRUE(h->ContourToPolyline(place, 0, stroke, 4));
    // The left stem, from the top of the H down to the base line.
    ExpectPoints(Vertices(stroke), {{7.9, 6.85}, {10, 5.8}});
    EXPECT_FALSE(stroke.IsClosed());

    CGePoint next;
    CGePoint inkEnd;
    h->NextPosition(place, &inkEnd, next);
    EXPECT_NEAR(next.x, 10, kTol);
    EXPECT_NEAR(next.y, 9.4, kTol);
    EXPECT_NEAR(inkEnd.y, 5 + 2 * 2.1 * 18 / 21.0, kTol);
    // Feeding the next position back in as the insertion point is how a line of text advances. The
    // step is 4.4 in y, so the second stem is the first one moved from 6.85 to 11.25 and from 5.8
    // to 10.2. The same polyline is reused, and its earlier vertices must not remain.
    place.insertion = next;
    ASSERT_TRUE(h->ContourToPolyline(place, 0, stroke, 4));
    ExpectPoints(Vertices(stroke), {{7.9, 11.25}, {10, 10.2}});
    // The cross bar of the second H, 11/21 of the height up.
    ASSERT_TRUE(h->ContourToPolyline(place, 2, stroke, 4));
    ExpectPoints(Vertices(stroke), {{10 - 1.1, 9.4 + 0.8 + 0.55}, {10 - 1.1, 9.4 + 3.6 + 0.55}});
}

TEST(YqGlyphFlatten, StrokeContourStaysOpenAndDropsRepeatedPoints)
{
    const CYqGlyph glyph = Contour({{0, 0}, {1, 0}, {1, 0}, {1, 1}});
    const YqGlyphPlace place;
    CGePolyline polyline;
    ASSERT_TRUE(glyph.ContourToPolyline(place, 0, polyline, 4));
    ExpectPoints(Vertices(polyline), {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_FALSE(polyline.IsClosed());
    // Point arrays keep every point.
    std::array<CGePoint, 8> out{};
    uint32_t count = 0;
    ASSERT_TRUE(glyph.ContourToPoints(place, 0, out, count, 4));
    EXPECT_EQ(count, 4u);
}

// One flattening case: a flag of 1 marks a point on the curve and 0 a control point. The expected
// vertices must hold for both the polyline and the point array.
struct CurveCase {
    const char* what;
    std::vector<CGePoint> points;
    std::vector<uint8_t> flags;
    int segments;
    std::vector<CGePoint> expected;
    bool closed;
};

// Each control point makes one quadratic piece, cut into the given number of steps. Between two
// neighbouring controls the piece ends at their midpoint, so (0, 2) and (2, 2) meet at (1, 2).
// With two steps the first piece is sampled at t = 0.5: 0.25 * (0, 0) + 0.5 * (0, 2) + 0.25 * (1,
// 2) = (0.25, 1.5). A contour of only two on-curve points stays open, while the longer ones are
// closed.
TEST(YqGlyphFlatten, FlaggedContoursBecomeQuadraticPieces)
{
    const CurveCase cases[] = {
        {"two on-curve points", {{0, 0}, {1, 0}}, {1, 1}, 4, {{0, 0}, {1, 0}}, false},
        {"one control, four steps",
         {{0, 0}, {1, 1}, {2, 0}},
         {1, 0, 1},
         4,
         {{0, 0}, {0.5, 0.375}, {1, 0.5}, {1.5, 0.375}, {2, 0}},
         true},
        {"two controls, one step: their midpoint only",
         {{0, 0}, {0, 2}, {2, 2}, {2, 0}},
         {1, 0, 0, 1},
         1,
         {{0, 0}, {1, 2}, {2, 0}},
         true},
        {"two controls, two steps a piece",
         {{0, 0}, {0, 2}, {2, 2}, {2, 0}},
         {1, 0, 0, 1},
         2,
         {{0, 0}, {0.25, 1.5}, {1, 2}, {1.75, 1.5}, {2, 0}},
         true},
        {"last point on the first adds no closing point",
         {{0, 0}, {1, 0}, {1, 1}, {0, 0}},
         {1, 1, 1, 1},
         4,
         {{0, 0}, {1, 0}, {1, 1}},
         true},
        {"a last control point ends the run",
         {{0, 0}, {1, 0}, {2, 2}},
         {1, 1, 0},
         4,
         {{0, 0}, {1, 0}, {2, 2}},
         true},
    };
    const YqGlyphPlace place;
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CYqGlyph glyph = Contour(c.points, c.flags);
        CGePolyline polyline;
        ASSERT_TRUE(glyph.ContourToPolyline(place, 0, polyline, c.segments));
        ExpectPoints(Vertices(polyline), c.expected);
        EXPECT_EQ(polyline.IsClosed(), c.closed);
        std::array<CGePoint, 16> out{};
        uint32_t count = 0;
        ASSERT_TRUE(glyph.ContourToPoints(place, 0, out, count, c.segments));
        // Only the first count entries were filled; the rest of the array is still zero and must
        // not be compared.
        ExpectPoints(std::vector<CGePoint>(out.begin(), out.begin() + count), c.expected);
    }
}

// Zero segments ask for the cell box in place of the outline, but the contour index still matters:
// contour 0 yields the box and contour 1, which does not exist, fails. The polyline has five
// vertices while the point array has four, without the repeated corner. At height 2 the substitute
// width of 0.01 becomes 0.02.
TEST(YqGlyphFlatten, CellBoxStandsForTheGlyphWithoutSegments)
{
    CYqGlyph glyph = Contour({{0, 0}, {1, 1}});
    glyph.width = 0.0;
    const YqGlyphPlace place{{0, 0}, 2.0};
    CGePolyline polyline;
    EXPECT_FALSE(glyph.ContourToPolyline(place, 1, polyline, 0));
    ASSERT_TRUE(glyph.ContourToPolyline(place, 0, polyline, 0));
    // A glyph without width gets a box 0.01 wide, closed by repeating its first corner.
    ExpectPoints(Vertices(polyline), {{0, 0}, {0, 2}, {0.02, 2}, {0.02, 0}, {0, 0}});
    std::array<CGePoint, 8> out{};
    uint32_t count = 0;
    ASSERT_TRUE(glyph.ContourToPoints(place, 0, out, count, 0));
    EXPECT_EQ(count, 4u);
    EXPECT_FALSE(glyph.ContourToPoints(place, 1, out, count, 0));
    EXPECT_FALSE(glyph.ContourToPolyline(place, 1, polyline, 4));
    EXPECT_FALSE(glyph.ContourToRawPolyline(polyline, place, 1));
}

// The raw form does no flattening: every contour point becomes a vertex, control points included,
// and its flag travels in the vertex value. A contour without flags gets the value 1, as if on the
// curve.
TEST(YqGlyphFlatten, RawPolylineCarriesTheFlagsAndIsClosed)
{
    const CYqGlyph glyph = Contour({{0, 0}, {1, 1}, {2, 0}}, {1, 0, 1});
    CGePolyline polyline;
    ASSERT_TRUE(glyph.ContourToRawPolyline(polyline, YqGlyphPlace{}, 0));
    std::vector<int32_t> values;
    for (const CGeVertex* v = polyline.FirstVertex(); v; v = v->NextVertex())
        values.push_back(v->value);
    EXPECT_EQ(values, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_TRUE(polyline.IsClosed());
    const CYqGlyph stroke = Contour({{0, 0}, {1, 1}});
    ASSERT_TRUE(stroke.ContourToRawPolyline(polyline, YqGlyphPlace{}, 0));
    EXPECT_EQ(polyline.FirstVertex()->value, 1);
}

TEST(YqGlyphFlatten, OversizedContoursAndSmallArraysAreNeverWrittenPast)
{
    // 3000 control points in one run, and 3000 straight points: more than a run and a table hold.
    std::vector<CGePoint> points;
    std::vector<uint8_t> controls;
    std::vector<uint8_t> corners;
    // Point i lies at distance i from the origin, so no two points coincide and none can be
    // dropped as a repeat.
    for (int i = 0; i < 3000; ++i) {
        points.push_back({std::cos(i * 0.01) * i, std::sin(i * 0.01) * i});
        controls.push_back(i == 0 || i == 2999 ? 1 : 0);
        corners.push_back(1);
    }
    const YqGlyphPlace place;
    for (const auto& flags : {controls, corners}) {
        const CYqGlyph glyph = Contour(points, flags);
        CGePolyline polyline;
        ASSERT_TRUE(glyph.ContourToPolyline(place, 0, polyline, 8));
        EXPECT_LE(polyline.Count(), static_cast<int32_t>(kGlyphFlatMax));
        EXPECT_GT(polyline.Count(), 2);
        std::vector<CGePoint> out(kGlyphFlatMax);
        uint32_t count = 0;
        ASSERT_TRUE(glyph.ContourToPoints(place, 0, out, count, 8));
        EXPECT_LE(count, kGlyphFlatMax);
        // An array that is too small is not a failure: the call returns true and count stops at
        // the array's size.
        std::array<CGePoint, 3> small{};
        ASSERT_TRUE(glyph.ContourToPoints(place, 0, small, count, 8));
        EXPECT_EQ(count, 3u);
    }
    const CYqGlyph stroke = Contour(points);
    std::array<CGePoint, 3> small{};
    uint32_t count = 0;
    ASSERT_TRUE(stroke.ContourToPoints(place, 0, small, count, 8));
    EXPECT_EQ(count, 3u);
    // Counts that claim more points than the glyph has.
    CYqGlyph lying = Contour({{0, 0}, {1, 1}});
    // The contour claims five points where the glyph holds two. Both calls must refuse it, since
    // reading on would run past the end of the points.
    lying.contourCounts = {5};
    CGePolyline polyline;
    EXPECT_FALSE(lying.ContourToPolyline(place, 0, polyline, 4));
    EXPECT_FALSE(lying.ContourToPoints(place, 0, small, count, 4));
}

// While the list is set in the shared font state, flattening also appends three points for each
// segment, tagged 1, 2 and 3 for its start, middle and end. Two segments give six items, and the
// corner at (2, 0) appears twice, as an end and as the next start.
TEST(YqGlyphFlatten, PathCollectorReceivesEverySegmentOfAStrokeGlyph)
{
    const CYqGlyph glyph = Contour({{0, 0}, {1, 0}, {1, 1}});
    CYqList collected;
    fontState().glyphPathPoints = &collected;
    CGePolyline polyline;
    glyph.ContourToPolyline(YqGlyphPlace{{0, 0}, 2.0}, 0, polyline, 4);
    // The list is a local of this test, so the shared pointer has to be cleared before it goes out
    // of scope. Do not put an ASSERT between setting and clearing, as its early return would leave
    // the pointer dangling.
    fontState().glyphPathPoints = nullptr;
    std::vector<int32_t> tags;
    std::vector<CGePoint> points;
    for (const CYqObject* o = collected.First(); o; o = o->Next()) {
        tags.push_back(static_cast<const CItemPoint*>(o)->tag);
        points.push_back(*static_cast<const CItemPoint*>(o));
    }
    EXPECT_EQ(tags, (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
    ExpectPoints(points, {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}, {2, 2}});
    // The fifth item is the middle of the second segment. That segment runs straight up, and the
    // parameter holds its direction, pi / 2.
    const auto* middle = static_cast<const CItemPoint*>(collected.First()->Next()->Next()->Next()->Next());
    EXPECT_NEAR(middle->parameter, std::numbers::pi / 2, kTol);
}

// The step is (advance + gap) * height * width factor = (0.75 + 0.25) * 2 * 2 = 4. Mirroring
// backward negates it before the quarter turn, so the text then runs down in y from 1 to -3. The
// ink end uses the width alone, without the gap: 0.5 * 4 = 2.
TEST(YqGlyphPlace, NextPositionAndLinesFollowGapMirrorAndRotation)
{
    CYqGlyph glyph = Contour({{0, 0}, {1, 1}});
    glyph.width = 0.5;
    glyph.advance = 0.75;
    YqGlyphPlace place{{1, 1}, 2.0, 2.0};
    place.gap = 0.25;
    CGePoint next;
    glyph.NextPosition(place, nullptr, next);
    EXPECT_NEAR(next.x, 1 + 4 * 1.0, kTol);
    place.backward = true;
    place.rotation = std::numbers::pi / 2;
    CGePoint inkEnd;
    glyph.NextPosition(place, &inkEnd, next);
    EXPECT_NEAR(next.x, 1, kTol);
    EXPECT_NEAR(next.y, 1 - 4, kTol);
    EXPECT_NEAR(inkEnd.y, 1 - 2, kTol);

    // Both lines span the advance, 0.75 * 2 = 1.5. The overline sits 1.2 heights above the base
    // line, mirrored here to -2.4, and the underline 0.2 heights below it, at -0.4.
    YqGlyphPlace line{{0, 0}, 2.0, 1.0};
    line.upsideDown = true;
    CGePoint start;
    CGePoint end;
    glyph.OverlineSegment(start, end, line);
    ExpectPoints({start, end}, {{0, -2.4}, {1.5, -2.4}});
    line.upsideDown = false;
    line.backward = true;
    glyph.UnderlineSegment(start, end, line);
    ExpectPoints({start, end}, {{0, -0.4}, {-1.5, -0.4}});
}

} // namespace
