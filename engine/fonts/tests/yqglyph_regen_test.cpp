// Adding glyphs to the regeneration buffer: polygon flags by style bits, the cell box, the second
// transform, and glyphs or contours that do not fit.
#include "zv_test_paths.h"
#include "engine/fonts/fonts_state.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

constexpr double kRegenTol = 1e-12;

// A glyph of n triangular flagged contours side by side, each with one quadratic piece.
CYqGlyph Triangles(uint32_t n)
{
    CYqGlyph glyph;
    for (uint32_t k = 0; k < n; ++k) {
        const double x = 2.0 * k;
        glyph.points.insert(glyph.points.end(), {{x, 0}, {x + 1, 1}, {x + 2, 0}, {x, 0}});
        glyph.flags.insert(glyph.flags.end(), {1, 0, 1, 1});
        glyph.contourCounts.push_back(4);
    }
    glyph.width = 2.0 * n;
    glyph.advance = glyph.width + 0.1;
    return glyph;
}

class GlyphRegenTest : public ::testing::Test {
protected:
    GlyphRegenTest() { buffer.Alloc(); }

    std::vector<uint8_t> Flags() const
    {
        return {buffer.polygonFlags.get(), buffer.polygonFlags.get() + buffer.polygonCount};
    }

    CRegenBuffer buffer;
    CRegenBuffer* const regenTarget = &buffer;
};

} // namespace

TEST_F(GlyphRegenTest, StyleBitsGiveTheFlagsOfEveryPolygon)
{
    struct Case {
        uint32_t contours;
        uint32_t style;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {3, 0x02, {3, 3, 0x05}}, {1, 0x02, {0x07}},        {3, 0x03, {3, 1, 0x05}}, {2, 0x18, {3, 0x15}},
        {3, 0x01, {1, 1, 1}},    {2, 0x0A, {3, 0x0D}},     {2, 0x00, {0, 0}},       {1, 0x10, {0x17}},
    };
    for (const Case& c : cases) {
        buffer.Reset();
        ASSERT_TRUE(Triangles(c.contours).AddToPolyBuffer(regenTarget, YqGlyphPlace{}, c.style, 4));
        EXPECT_EQ(Flags(), c.expected) << "style " << c.style << ", " << c.contours << " contours";
    }
}

TEST_F(GlyphRegenTest, ContoursAreFlattenedAndPlacedIntoTheBuffer)
{
    const YqGlyphPlace place{{10, 0}, 2.0};
    ASSERT_TRUE(Triangles(2).AddToPolyBuffer(regenTarget, place, 0x01, 4));
    ASSERT_EQ(buffer.polygonCount, 2u);
    // Start, three inner points and the end; the last point returns to the start and is dropped.
    EXPECT_EQ(buffer.polygonCounts[0], 5u);
    EXPECT_EQ(buffer.pointCount, 10u);
    const std::span<const CGePoint> second = buffer.PolygonPoints(1);
    EXPECT_NEAR(second[0].x, 14, kRegenTol);
    EXPECT_NEAR(second[2].x, 16, kRegenTol); // the middle of the piece: x 2 + 1, y 0.5, placed
    EXPECT_NEAR(second[2].y, 1, kRegenTol);
    EXPECT_NEAR(second[4].x, 18, kRegenTol);
}

TEST_F(GlyphRegenTest, NoSegmentsGiveTheCellBoxWithoutClosingMark)
{
    YqGlyphPlace place{{0, 0}, 2.0};
    ASSERT_TRUE(Triangles(3).AddToPolyBuffer(regenTarget, place, 0x1A, 0));
    EXPECT_EQ(Flags(), (std::vector<uint8_t>{0x01}));
    ASSERT_EQ(buffer.pointCount, 4u);
    EXPECT_NEAR(buffer.points[2].x, 12, kRegenTol);
    EXPECT_NEAR(buffer.points[2].y, 2, kRegenTol);
    // The second transform applies to the box as well.
    buffer.Reset();
    place.secondTransform = true;
    place.centre = {0, 0};
    place.angle = std::numbers::pi / 2;
    place.offset = {100, 0};
    ASSERT_TRUE(Triangles(3).AddToPolyBuffer(regenTarget, place, 0, 0));
    EXPECT_NEAR(buffer.points[2].x, 98, kRegenTol);
    EXPECT_NEAR(buffer.points[2].y, 12, kRegenTol);
}

TEST_F(GlyphRegenTest, SecondTransformRotatesAboutItsCentreThenMoves)
{
    YqGlyphPlace place;
    place.secondTransform = true;
    place.centre = {1, 0};
    place.angle = std::numbers::pi;
    place.offset = {0, 5};
    ASSERT_TRUE(Triangles(1).AddToPolyBuffer(regenTarget, place, 0, 2));
    // Start (0, 0), the piece's middle (1, 0.5) and end (2, 0), turned half round (1, 0).
    const std::vector<CGePoint> expected{{2, 5}, {1, 4.5}, {0, 5}};
    ASSERT_EQ(buffer.pointCount, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(buffer.points[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(buffer.points[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST_F(GlyphRegenTest, GlyphThatDoesNotFitIsCutAtAWholeContourAndReported)
{
    // Room for one contour of five points and a little more.
    const std::vector<CGePoint> filler(kGeRegenMaxPoints - 8, CGePoint{});
    ASSERT_TRUE(buffer.AppendPolygon(filler, 0));
    EXPECT_FALSE(Triangles(3).AddToPolyBuffer(regenTarget, YqGlyphPlace{}, 0x02, 4));
    EXPECT_TRUE(buffer.cut);
    ASSERT_EQ(buffer.polygonCount, 2u);
    EXPECT_EQ(buffer.polygonCounts[1], 5u);
    EXPECT_EQ(buffer.pointCount, kGeRegenMaxPoints - 3);
    // The one contour that went in closes the glyph's group.
    EXPECT_EQ(buffer.polygonFlags[1], 0x07);
    // The points after the buffer's count were not taken.
    EXPECT_EQ(buffer.PointsLeft(), 3u);
    EXPECT_FALSE(Triangles(1).AddToPolyBuffer(regenTarget, YqGlyphPlace{}, 0, 0));
    EXPECT_EQ(buffer.polygonCount, 2u);
}

TEST_F(GlyphRegenTest, ContourLongerThanTheTableIsKeptShortAndReported)
{
    CYqGlyph stroke;
    for (int i = 0; i < 3000; ++i)
        stroke.points.push_back({0.001 * i, i % 2 == 0 ? 0.0 : 1.0});
    stroke.contourCounts = {3000};
    fontState().glyphCut = false;
    // A stroke contour is copied point by point into the buffer, which holds all of it.
    EXPECT_TRUE(stroke.AddToPolyBuffer(regenTarget, YqGlyphPlace{}, 0, 4));
    EXPECT_EQ(buffer.pointCount, 3000u);
    EXPECT_FALSE(fontState().glyphCut);
    CYqGlyph curve = stroke;
    curve.flags.assign(3000, 1);
    buffer.Reset();
    EXPECT_FALSE(curve.AddToPolyBuffer(regenTarget, YqGlyphPlace{}, 0, 4));
    EXPECT_FALSE(buffer.cut);
    EXPECT_TRUE(fontState().glyphCut);
    EXPECT_EQ(buffer.pointCount, kGlyphFlatMax);
    fontState().glyphCut = false;
}

TEST_F(GlyphRegenTest, WithoutATargetNothingIsAdded)
{
    EXPECT_FALSE(Triangles(1).AddToPolyBuffer(nullptr, YqGlyphPlace{}, 0, 4));
    EXPECT_EQ(buffer.polygonCount, 0u);
}

TEST_F(GlyphRegenTest, TextOfTheSimplexFontFillsTheBufferWithItsStrokes)
{
    CYqFont font(1);
    ASSERT_TRUE(font.LoadFile((std::filesystem::path(zvBuiltinFontDir) / "simplex.xqf").u16string(), true));
    const CYqGlyph* h = font.GetGlyph(u'H', false);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->AddToPolyBuffer(regenTarget, YqGlyphPlace{{0, 0}, 2.1}, 0, 4));
    EXPECT_EQ(buffer.polygonCount, h->ContourCount());
    EXPECT_EQ(buffer.pointCount, h->GetPointCount());
    CGeRect extents;
    CRegenBuffer::GetExtents(buffer, extents);
    EXPECT_NEAR(extents.bottom, 0.0, 1e-9);
    EXPECT_NEAR(extents.top, 2.1, 1e-9);
}

TEST(YqGlyphFlattenCut, FlatteningThatLeavesPointsOutSaysSo)
{
    // One run of 300 control points: more than a run holds, and at 8 steps a piece more than the
    // table holds, so it is drawn with fewer steps.
    CYqGlyph run;
    for (int i = 0; i < 302; ++i) {
        run.points.push_back({1.0 * i, i % 2 == 0 ? 0.0 : 1.0});
        run.flags.push_back(i == 0 || i == 301 ? 1 : 0);
    }
    run.contourCounts = {302};
    CYqGlyph small;
    small.points = {{0, 0}, {1, 1}, {2, 0}};
    small.flags = {1, 0, 1};
    small.contourCounts = {3};
    struct Case {
        const char* what;
        const CYqGlyph* glyph;
        size_t room;
        bool cut;
    };
    const Case cases[] = {
        {"a short curve", &small, 16, false},
        {"a short curve into too small an array", &small, 3, true},
        {"a run longer than the run buffer", &run, kGlyphFlatMax, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CGePoint> out(c.room);
        uint32_t count = 0;
        fontState().glyphCut = false;
        ASSERT_TRUE(c.glyph->ContourToPoints(YqGlyphPlace{}, 0, out, count, 8));
        EXPECT_EQ(fontState().glyphCut, c.cut);
        EXPECT_LE(count, c.room);
        EXPECT_GT(count, 2u);
    }
    // The long run keeps its shape: its points still end at the contour's last point.
    std::vector<CGePoint> out(kGlyphFlatMax);
    uint32_t count = 0;
    ASSERT_TRUE(run.ContourToPoints(YqGlyphPlace{}, 0, out, count, 8));
    EXPECT_GT(count, 256u * 2);
    EXPECT_NEAR(out[count - 1].x, 301.0, kRegenTol);
    fontState().glyphCut = false;
}
