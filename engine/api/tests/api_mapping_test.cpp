// Quad mappings and correction grids through the interface (refused quads, round trips, nodes,
// cells, destinations, the test distortion, no fixed file, the grid's properties and the window
// that shows one), and the extended-data buffer over an entity's data and over host memory.
#include "api_block_support.h"

#include "engine/geometry/ge_quad.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

class ApiMappingTest : public ApiBlockTest {
protected:
    void TearDown() override
    {
        zvXDataClear(0);
        ApiBlockTest::TearDown();
    }
    static void PutInt(int32_t v) { ASSERT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, v), 1); }
};

TEST_F(ApiMappingTest, QuadsRefuseWhatIsNoConvexQuadrilateralAndMapBothWays)
{
    const ZVHANDLE q = zvQuadCreate();
    ASSERT_NE(q, 0u);
    zvEntUpdate(0);
    struct Refused {
        const char* name;
        double c[8];
    };
    for (const Refused& r : {Refused{"bow tie", {0, 0, 10, 10, 10, 0, 0, 10}},
                             Refused{"concave", {0, 0, 10, 0, 2, 2, 0, 10}},
                             Refused{"a corner twice", {0, 0, 0, 0, 10, 10, 0, 10}},
                             Refused{"on a line", {0, 0, 5, 0, 10, 0, 20, 0}}})
        EXPECT_EQ(zvQuadSet(q, r.c[0], r.c[1], r.c[2], r.c[3], r.c[4], r.c[5], r.c[6], r.c[7]), 0) << r.name;
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    // Clockwise corners are taken too.
    EXPECT_EQ(zvQuadSet(q, 0, 0, 0, 10, 12, 11, 10, -1), 1);
    ASSERT_EQ(zvQuadSet(q, 0, 0, 10, -1, 12, 11, 0, 10), 1);
    std::mt19937 random(8123);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 200; ++i) {
        const double u = unit(random);
        const double v = unit(random);
        double x = 0;
        double y = 0;
        ASSERT_EQ(zvQuadTransUVtoXY(q, u, v, &x, &y), 1);
        EXPECT_EQ(zvQuadContains(q, x, y), 1);
        double u2 = -1;
        double v2 = -1;
        ASSERT_EQ(zvQuadTransXYtoUV(q, x, y, &u2, &v2), 1);
        EXPECT_NEAR(u2, u, 1e-9);
        EXPECT_NEAR(v2, v, 1e-9);
    }
    EXPECT_EQ(zvQuadContains(q, 50, 50), 0);
    // A deleted quad, a grid and 0 are no quad.
    const ZVHANDLE grid = zvGridCreate();
    EXPECT_EQ(zvQuadContains(grid, 1, 1), 0);
    EXPECT_EQ(zvQuadDelete(q), 1);
    EXPECT_EQ(zvQuadDelete(q), 0);
    double x = 1;
    double y = 1;
    EXPECT_EQ(zvQuadTransUVtoXY(q, 0.5, 0.5, &x, &y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(zvQuadSet(0, 0, 0, 1, 0, 1, 1, 0, 1), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_EQ(zvGridDelete(grid), 1);
}

TEST_F(ApiMappingTest, GridsMapThroughTheirCellsAndTellTheirShape)
{
    const ZVHANDLE g = zvGridCreate();
    ASSERT_NE(g, 0u);
    double x = 0;
    double y = 0;
    // Empty: nothing to read or map.
    EXPECT_EQ(zvGridGetNode(g, 0, 0, 0, &x, &y), 0);
    EXPECT_EQ(zvGridTrans(g, 1, 1, &x, &y), 0);
    EXPECT_EQ(zvGridSetDest(g, -1, 0, 0, 0), 0);
    for (const auto& [nx, ny] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{257, 2}, std::pair{-1, 3}})
        EXPECT_EQ(zvGridSet(g, 0, 0, 10, 10, nx, ny), 0) << nx << ' ' << ny;
    EXPECT_EQ(zvGridSet(g, 0, 0, -1, 10, 2, 2), 0);
    ASSERT_EQ(zvGridSet(g, 10, 20, 20, 12, 4, 3), 1);

    struct Prop {
        int32_t id;
        double value;
    };
    for (const Prop& p : {Prop{CAD_PROP_GRID_XMIN, 10}, Prop{CAD_PROP_GRID_XMAX, 30}, Prop{CAD_PROP_GRID_YMIN, 20},
                          Prop{CAD_PROP_GRID_YMAX, 32}, Prop{CAD_PROP_GRID_W, 20}, Prop{CAD_PROP_GRID_H, 12}})
        EXPECT_DOUBLE_EQ(zvPropGetFloat(g, p.id), p.value) << p.id;
    EXPECT_EQ(zvPropGetInt(g, CAD_PROP_GRID_NCELLX), 4);
    EXPECT_EQ(zvPropGetInt(g, CAD_PROP_GRID_NCELLY), 3);
    EXPECT_EQ(zvPropPutFloat(g, CAD_PROP_GRID_XMIN, 0), 0);
    EXPECT_EQ(zvPropGetInt(hModel, CAD_PROP_GRID_NCELLX), 0);

    ASSERT_EQ(zvGridGetNode(g, 0, 4, 3, &x, &y), 1);
    EXPECT_DOUBLE_EQ(x, 30);
    EXPECT_DOUBLE_EQ(y, 32);
    EXPECT_EQ(zvGridGetNode(g, 0, 5, 0, &x, &y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(zvGridGetNode(g, 1, 0, -1, &x, &y), 0);
    int32_t ix = -1;
    int32_t iy = -1;
    ASSERT_EQ(zvGridGetCell(g, 22, 29, &ix, &iy), 1);
    EXPECT_EQ(ix, 2);
    EXPECT_EQ(iy, 2);
    EXPECT_EQ(zvGridGetCell(g, 5, 29, &ix, &iy), 0);

    // Untouched destinations map every point onto itself.
    ASSERT_EQ(zvGridUpdate(g), 1);
    ASSERT_EQ(zvGridTrans(g, 17.5, 23.25, &x, &y), 1);
    EXPECT_NEAR(x, 17.5, 1e-9);
    EXPECT_NEAR(y, 23.25, 1e-9);
    // Every destination moved by the same vector moves every point by it.
    for (int32_t c = 0; c <= 4; ++c)
        for (int32_t r = 0; r <= 3; ++r) {
            double sx = 0;
            double sy = 0;
            ASSERT_EQ(zvGridGetNode(g, 0, c, r, &sx, &sy), 1);
            ASSERT_EQ(zvGridSetDest(g, c, r, sx + 0.5, sy - 0.25), 1);
        }
    EXPECT_EQ(zvGridSetDest(g, 5, 0, 0, 0), 0);
    ASSERT_EQ(zvGridUpdate(g), 1);
    std::mt19937 random(1869);
    for (int i = 0; i < 100; ++i) {
        const double px = std::uniform_real_distribution<double>(10.01, 29.99)(random);
        const double py = std::uniform_real_distribution<double>(20.01, 31.99)(random);
        ASSERT_EQ(zvGridTrans(g, px, py, &x, &y), 1);
        EXPECT_NEAR(x, px + 0.5, 1e-9);
        EXPECT_NEAR(y, py - 0.25, 1e-9);
    }
    EXPECT_EQ(zvGridTrans(g, 0, 0, &x, &y), 0);
    // The test distortion moves the corner nodes to at most 1.01 times their distance from the
    // middle and the inner ones outwards by up to pi / 2; no file is read for -2.
    ASSERT_EQ(zvGridSetDest(g, -1, 0, 0, 0), 1);
    double dx = 0;
    double dy = 0;
    ASSERT_EQ(zvGridGetNode(g, 1, 0, 0, &dx, &dy), 1);
    EXPECT_LE(std::hypot(dx - 20, dy - 26), 1.01 * std::hypot(10 - 20, 20 - 26));
    ASSERT_EQ(zvGridGetNode(g, 1, 2, 2, &dx, &dy), 1);
    EXPECT_GT(std::hypot(dx - 20, dy - 26), std::hypot(20 - 20, 28 - 26));
    EXPECT_EQ(zvGridSetDest(g, -2, 0, 0, 0), 0);
    EXPECT_EQ(zvGridSetDest(g, -3, 0, 0, 0), 0);

    EXPECT_EQ(zvGridDelete(g), 1);
    EXPECT_EQ(zvGridDelete(g), 0);
    EXPECT_EQ(zvPropGetInt(g, CAD_PROP_GRID_NCELLX), 0);
    EXPECT_EQ(zvGridUpdate(g), 0);
}

TEST_F(ApiMappingTest, ExtendedDataRoundTripsOverAnEntitysDataByItsAddress)
{
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 0);
    ASSERT_EQ(zvEntXData(line, 42, 0, 32), 1);
    const int64_t address = zvPropGetInt64(line, CAD_PROP_ENT_XDATA);
    EXPECT_EQ(address, static_cast<int64_t>(reinterpret_cast<uintptr_t>(Ent(line)->XData()->Data())));
    EXPECT_EQ(zvPropGetHandle(line, CAD_PROP_ENT_XDATA), 0u);
    ASSERT_EQ(zvXDataSet(static_cast<intptr_t>(address)), 1);
    ASSERT_EQ(zvPropPutBool(1, CAD_PROP_XDATA_BOOL, 1), 1);
    PutInt(-77);
    ASSERT_EQ(zvPropPutFloat(1, CAD_PROP_XDATA_FLOAT, 2.5), 1);
    ASSERT_EQ(zvPropPutStr(1, CAD_PROP_XDATA_STR, Z(u"ab")), 1);
    EXPECT_EQ(zvXDataEnd(0), 1 + 4 + 8 + 2 + 6);
    // The cursor stops at the end: 32 - 21 bytes leave no room for a real and a text of 9.
    PutInt(5);
    PutInt(6);
    EXPECT_EQ(zvPropPutFloat(1, CAD_PROP_XDATA_FLOAT, 1.0), 0);
    EXPECT_EQ(zvXDataEnd(0), 29);

    ASSERT_EQ(zvXDataSet(static_cast<intptr_t>(address)), 1);
    EXPECT_EQ(zvPropGetBool(1, CAD_PROP_XDATA_BOOL), 1);
    EXPECT_EQ(zvPropGetInt(1, CAD_PROP_XDATA_INT), -77);
    EXPECT_EQ(zvPropGetFloat(1, CAD_PROP_XDATA_FLOAT), 2.5);
    EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(zvPropGetStr(1, CAD_PROP_XDATA_STR))), u"ab");

    // Addresses that are no entity's data: 0, inside the data, a stack array.
    uint8_t local[16] = {};
    for (const intptr_t bad : {intptr_t{0}, static_cast<intptr_t>(address + 1), reinterpret_cast<intptr_t>(local)})
        EXPECT_EQ(zvXDataSet(bad), 0);
    // The data replaced: the buffer is let go, and a write finds none (ASan watches the old bytes).
    ASSERT_EQ(zvXDataSet(static_cast<intptr_t>(address)), 1);
    ASSERT_EQ(zvEntXData(line, 42, 0, 8), 1);
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, 1), 0);
    EXPECT_EQ(zvXDataEnd(0), 0);
    EXPECT_EQ(zvXDataSet(static_cast<intptr_t>(address)), zvPropGetInt64(line, CAD_PROP_ENT_XDATA) == address ? 1 : 0);
    // Freed with the entity.
    ASSERT_EQ(zvXDataSet(static_cast<intptr_t>(zvPropGetInt64(line, CAD_PROP_ENT_XDATA))), 1);
    zvEntErase(line, 1);
    zvBlockPurge(hModel);
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, 1), 0);
}

TEST_F(ApiMappingTest, ExtendedDataOverHostMemoryAndTheEnginesBuffer)
{
    // Each type round-trips through memory of exactly its size, and one byte less refuses it.
    struct Case {
        const char* name;
        size_t bytes;
        std::function<int32_t()> put;
        std::function<bool()> check;
    };
    const std::vector<Case> cases{
        {"boolean", 1, [] { return zvPropPutBool(1, CAD_PROP_XDATA_BOOL, 1); },
         [] { return zvPropGetBool(1, CAD_PROP_XDATA_BOOL) == 1; }},
        {"integer", 4, [] { return zvPropPutInt(1, CAD_PROP_XDATA_INT, 123456); },
         [] { return zvPropGetInt(1, CAD_PROP_XDATA_INT) == 123456; }},
        {"real", 8, [] { return zvPropPutFloat(1, CAD_PROP_XDATA_FLOAT, -0.125); },
         [] { return zvPropGetFloat(1, CAD_PROP_XDATA_FLOAT) == -0.125; }},
        {"text", 2 + 2 * 4, [] { return zvPropPutStr(1, CAD_PROP_XDATA_STR, Z(u"xyz")); },
         [] {
             return std::u16string_view(reinterpret_cast<const char16_t*>(zvPropGetStr(1, CAD_PROP_XDATA_STR))) ==
                    u"xyz";
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> exact(c.bytes);
        ASSERT_EQ(zvXDataSetMem(exact.data(), static_cast<intptr_t>(exact.size())), 1) << c.name;
        EXPECT_EQ(c.put(), 1) << c.name;
        EXPECT_EQ(zvXDataEnd(0), static_cast<int32_t>(c.bytes)) << c.name;
        EXPECT_EQ(c.put(), 0) << c.name;
        ASSERT_EQ(zvXDataSetMem(exact.data(), static_cast<intptr_t>(exact.size())), 1) << c.name;
        EXPECT_TRUE(c.check()) << c.name;
        std::vector<uint8_t> shorter(c.bytes - 1);
        if (shorter.empty())
            continue;
        ASSERT_EQ(zvXDataSetMem(shorter.data(), static_cast<intptr_t>(shorter.size())), 1) << c.name;
        EXPECT_EQ(c.put(), 0) << c.name;
        EXPECT_EQ(zvXDataEnd(0), 0) << c.name;
    }
    uint8_t one = 0;
    EXPECT_EQ(zvXDataSetMem(nullptr, 4), 0);
    EXPECT_EQ(zvXDataSetMem(&one, 0), 0);
    EXPECT_EQ(zvXDataSetMem(&one, -1), 0);

    // The engine's buffer: begun once, a nested begin works on nothing, clear frees it.
    const intptr_t engine = zvXDataBegin();
    ASSERT_NE(engine, 0);
    PutInt(9);
    EXPECT_EQ(zvXDataEnd(0), 4);
    EXPECT_EQ(zvXDataBegin(), 0);
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, 1), 0);
    EXPECT_EQ(zvXDataClear(0), 1);
    const intptr_t again = zvXDataBegin();
    ASSERT_NE(again, 0);
    for (int i = 0; i < 65500 / 4; ++i)
        PutInt(i);
    EXPECT_EQ(zvPropPutInt(1, CAD_PROP_XDATA_INT, 1), 0);
    // Host memory made the buffer lets the engine's go; clear then keeps the host's in use.
    ASSERT_EQ(zvXDataSetMem(&one, 1), 1);
    EXPECT_EQ(zvXDataClear(0), 1);
    EXPECT_EQ(zvPropPutBool(1, CAD_PROP_XDATA_BOOL, 1), 1);
    EXPECT_EQ(one, 1);
}

TEST_F(ApiMappingTest, PluginOptionsNeedAKnownLibraryAndANumberForAKey)
{
    // No plug-in of that name: an empty text, 0.
    apiSetResultText(u"old");
    EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(zvPlugGetOption(Z(u"Plugin_None.dll"), Z(u"1")))),
              u"");
    EXPECT_EQ(zvPlugGetOption2(Z(u"Plugin_None.dll"), Z(u"1")), 0);
    EXPECT_EQ(zvPlugSetOption(Z(u"Plugin_None.dll"), Z(u"1"), Z(u"v"), 0), 0);
    EXPECT_EQ(zvPlugGetOption2(nullptr, nullptr), 0);
}
