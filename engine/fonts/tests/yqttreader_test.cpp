// TrueType outlines turned into contours, with a face made up for the test in place of GDI.
#include "engine/fonts/yqttreader.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// A face that answers from a table of outlines.
class TableFace final : public YqTtFace {
public:
    YqTtTextMetrics TextMetrics() const override { return {8000, 2000, 500, 0}; }
    bool Outline(char16_t code, YqTtCharMetrics& metrics, std::vector<YqTtPolygon>& polygons) override
    {
        const auto it = outlines.find(code);
        if (it == outlines.end())
            return false;
        metrics = {100, 7000, 5000, 7000, 6000};
        polygons = it->second;
        return true;
    }
    bool HasChar(char16_t code) const override { return outlines.count(code) != 0; }

    std::map<char16_t, std::vector<YqTtPolygon>> outlines;
};

YqTtCurve Line(std::vector<YqTtOutlinePoint> points)
{
    return {false, std::move(points)};
}

YqTtCurve Spline(std::vector<YqTtOutlinePoint> points)
{
    return {true, std::move(points)};
}

// The capital I that sets the scale: a box 7000 high.
std::vector<YqTtPolygon> CapitalI()
{
    return {{{1000, 0}, {Line({{1000, 7000}, {2000, 7000}, {2000, 0}})}}};
}

std::unique_ptr<TableFace> FaceWithI()
{
    auto face = std::make_unique<TableFace>();
    face->outlines[u'I'] = CapitalI();
    return face;
}

TEST(YqTtReader, ScaleIsTheTopOfTheCapitalI)
{
    CYqTtReader reader;
    ASSERT_TRUE(reader.Open(FaceWithI()));
    EXPECT_DOUBLE_EQ(reader.scale, 7000.0);
    EXPECT_EQ(reader.textMetrics.ascent, 8000);

    CYqTtReader withoutI;
    ASSERT_TRUE(withoutI.Open(std::make_unique<TableFace>()));
    EXPECT_DOUBLE_EQ(withoutI.scale, 10000.0);
    EXPECT_FALSE(withoutI.Open(nullptr));
}

TEST(YqTtReader, SplinePointsAreOnTheCurveOnlyAtTheEndOfTheirRecord)
{
    auto face = FaceWithI();
    // Start, a line to (0, 100) repeated once, then a spline with two controls ending at (100, 0).
    face->outlines[u'o'] = {{{0, 0}, {Line({{0, 100}, {0, 100}}), Spline({{50, 150}, {100, 100}, {100, 0}})}}};
    CYqTtReader reader;
    ASSERT_TRUE(reader.Open(std::move(face)));
    CYqGlyph glyph;
    ASSERT_TRUE(reader.LoadGlyph(u'o', glyph));
    ASSERT_EQ(glyph.contourCounts, (std::vector<uint32_t>{5}));
    EXPECT_EQ(glyph.flags, (std::vector<uint8_t>{1, 1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(glyph.points[2].x, 50.0 / 7000);
    EXPECT_DOUBLE_EQ(glyph.points[2].y, 150.0 / 7000);
    // Ink right edge (black box plus origin) and advance, in font heights.
    EXPECT_DOUBLE_EQ(glyph.width, 5100.0 / 7000);
    EXPECT_DOUBLE_EQ(glyph.advance, 6000.0 / 7000);
    EXPECT_TRUE(glyph.name.empty());
}

TEST(YqTtReader, ContourOfOnePointIsDroppedWithItsPoint)
{
    auto face = FaceWithI();
    // The first polygon collapses to its start; the second is a triangle.
    face->outlines[u'.'] = {{{5, 5}, {Line({{5, 5}})}},
                            {{0, 0}, {Line({{10, 0}, {10, 10}})}}};
    CYqTtReader reader;
    ASSERT_TRUE(reader.Open(std::move(face)));
    CYqGlyph glyph;
    ASSERT_TRUE(reader.LoadGlyph(u'.', glyph));
    ASSERT_EQ(glyph.contourCounts, (std::vector<uint32_t>{3}));
    // The triangle starts at its own start point, not at the dropped one.
    EXPECT_DOUBLE_EQ(glyph.points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(glyph.points[1].x, 10.0 / 7000);
}

TEST(YqTtReader, OutlineBeyondTheLimitsFails)
{
    auto face = FaceWithI();
    std::vector<YqTtOutlinePoint> many;
    for (int16_t i = 1; i <= static_cast<int16_t>(kTtMaxPoints); ++i)
        many.push_back({i, 0});
    face->outlines[u'p'] = {{{0, 0}, {Line(many)}}};
    std::vector<YqTtPolygon> contours;
    for (size_t i = 0; i <= kTtMaxContours; ++i)
        contours.push_back({{0, 0}, {Line({{1, 1}})}});
    face->outlines[u'c'] = contours;
    contours.pop_back();
    face->outlines[u'd'] = contours;
    CYqTtReader reader;
    ASSERT_TRUE(reader.Open(std::move(face)));
    CYqGlyph glyph;
    EXPECT_FALSE(reader.LoadGlyph(u'p', glyph));
    EXPECT_FALSE(reader.LoadGlyph(u'c', glyph));
    ASSERT_TRUE(reader.LoadGlyph(u'd', glyph));
    EXPECT_EQ(glyph.ContourCount(), kTtMaxContours);
    EXPECT_FALSE(reader.LoadGlyph(u'q', glyph));
}

TEST(YqTtReader, EmptySetFallsBackToOWithStrokeWhenTheFaceLacksIt)
{
    auto face = FaceWithI();
    face->outlines[kTtEmptySetStandIn] = {{{0, 0}, {Line({{700, 700}})}}};
    CYqTtReader reader;
    ASSERT_TRUE(reader.Open(std::move(face)));
    CYqGlyph glyph;
    ASSERT_TRUE(reader.LoadGlyph(kTtEmptySet, glyph));
    EXPECT_DOUBLE_EQ(glyph.points[1].x, 0.1);
}

} // namespace
