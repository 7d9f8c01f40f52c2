// The module matrix to outlines: the polygons cover exactly the dark modules (or, inverted, the
// light ones and a frame), run clockwise around dark areas, keep only corners; the statuses of
// too few polygons.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_outlines.h"
#include "bc_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

BcMatrix BcRandomMatrix(std::mt19937& random, int32_t rows, int32_t columns, int darkPercent)
{
    BcMatrix m(rows, columns);
    std::uniform_int_distribution<int> percent(0, 99);
    for (uint8_t& cell : m.cells)
        cell = percent(random) < darkPercent ? kBcModuleDark : 0;
    return m;
}

// Every module centre is inside exactly when the module is dark (inverted: light, and the frame
// around the symbol dark); the signed areas add up to the dark area; no vertex lies on a
// straight run.
void BcExpectCovers(const BcMatrix& m, bool invert, const CYqList& list)
{
    const auto polygons = BcPolygonsOf(list);
    double area = 0.0;
    for (const BcPolygon& p : polygons) {
        area += BcSignedArea(p);
        ASSERT_GE(p.size(), 4u);
        for (size_t i = 0; i < p.size(); ++i) {
            const CGePoint& a = p[(i + p.size() - 1) % p.size()];
            const CGePoint& b = p[i];
            const CGePoint& c = p[(i + 1) % p.size()];
            EXPECT_NE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0.0) << "straight at " << b.x << "," << b.y;
        }
    }
    int32_t dark = 0;
    const int32_t border = invert ? 1 : 0;
    for (int32_t r = -border; r < m.rows + border; ++r)
        for (int32_t c = -border; c < m.columns + border; ++c) {
            const bool inSymbol = r >= 0 && c >= 0 && r < m.rows && c < m.columns;
            const bool want = inSymbol ? m.Dark(r, c) != invert : invert;
            dark += want ? 1 : 0;
            EXPECT_EQ(BcInside(polygons, c + 0.5, -r - 0.5), want) << r << "," << c;
        }
    EXPECT_NEAR(area, dark, 1e-9);
}

TEST(BcOutlines, RandomMatricesAreCoveredExactlyPlainAndInverted)
{
    std::mt19937 random(107);
    for (int trial = 0; trial < 60; ++trial) {
        const int32_t rows = 1 + trial % 13;
        const int32_t columns = 1 + (trial * 7) % 17;
        const BcMatrix m = BcRandomMatrix(random, rows, columns, 20 + trial % 7 * 10);
        for (const bool invert : {false, true}) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << (invert ? " inverted" : ""));
            CYqList list;
            ASSERT_EQ(bcMatrixToOutlines(m, invert, list), kBcStatusDone);
            BcExpectCovers(m, invert, list);
            if (invert) {
                // The frame's outer outline comes first.
                const auto first = BcPolygonsOf(list).front();
                EXPECT_NEAR(BcSignedArea(first), (rows + 2.0) * (columns + 2.0), 1e-9);
            }
        }
    }
}

TEST(BcOutlines, ShapesKeepOnlyTheirCornersAndHolesRunTheOtherWay)
{
    // A ring of eight modules around a light centre: one outline of 4 corners clockwise, one
    // hole of 4 corners counter-clockwise. Two modules touching at a corner stay two squares.
    BcMatrix ring(3, 3);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            ring.At(r, c) = (r == 1 && c == 1) ? 0 : kBcModuleDark;
    CYqList list;
    ASSERT_EQ(bcMatrixToOutlines(ring, false, list), kBcStatusDone);
    auto polygons = BcPolygonsOf(list);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].size(), 4u);
    EXPECT_NEAR(BcSignedArea(polygons[0]), 9.0, 1e-12);
    EXPECT_EQ(polygons[1].size(), 4u);
    EXPECT_NEAR(BcSignedArea(polygons[1]), -1.0, 1e-12);

    BcMatrix diagonal(2, 2);
    diagonal.At(0, 0) = kBcModuleDark;
    diagonal.At(1, 1) = kBcModuleDark;
    CYqList two;
    ASSERT_EQ(bcMatrixToOutlines(diagonal, false, two), kBcStatusDone);
    polygons = BcPolygonsOf(two);
    ASSERT_EQ(polygons.size(), 2u);
    for (const BcPolygon& p : polygons) {
        EXPECT_EQ(p.size(), 4u);
        EXPECT_NEAR(BcSignedArea(p), 1.0, 1e-12);
    }
    gePlineListDestroy(list);
    gePlineListDestroy(two);
}

TEST(BcOutlines, TooFewPolygonsFailWithStatusFiveAndScaleOtherwise)
{
    BcMatrix one(2, 2);
    one.At(0, 0) = kBcModuleDark;
    struct Case {
        bool invert;
        size_t minimum;
        int32_t status;
    };
    // One square; inverted, the frame with one hole.
    const Case cases[] = {{false, 1, kBcStatusDone}, {false, 3, kBcStatusFewPolygons},
                          {true, 2, kBcStatusDone}, {true, 3, kBcStatusFewPolygons}};
    for (const Case& c : cases) {
        CGeBarcode value;
        value.invert = c.invert;
        value.moduleWidth = 0.5;
        CYqList list;
        EXPECT_EQ(bcMatrixSymbol(value, one, c.minimum, list), c.status == kBcStatusDone);
        EXPECT_EQ(value.Status(), c.status);
        if (c.status != kBcStatusDone) {
            EXPECT_TRUE(list.Empty());
            continue;
        }
        CGeRect box;
        gePlineListExtents(list, box);
        EXPECT_NEAR(box.right - box.left, c.invert ? 2.0 : 0.5, 1e-12);
        gePlineListDestroy(list);
    }
}

} // namespace
