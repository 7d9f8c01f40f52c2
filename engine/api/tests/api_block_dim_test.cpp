// The dimension exports: each makes one dimension of its kind, reported once and undone by the
// host's undo; the block is checked; the points, angle and override arrive as given.
#include "api_block_support.h"

#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_leader.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// One linear export call with the values its dimension must show. The call is held as a function
// of the block handle, so the same arguments can run once on the model space and once on a handle
// of the wrong type.
struct DimRow {
    const char* name;
    int32_t type;
    std::function<ZVHANDLE(ZVHANDLE)> add;
    CGePoint text;
    double angle;
    double measure;
};

TEST_F(ApiBlockTest, EachDimensionExportMakesOneReportedDimension)
{
    // Expected values follow from the points (0,0) and (30,40). Lin projects that vector on the
    // direction 0.5, about 26.33 + 19.18 = 45.50. Hor and Ver take one axis and centre the text on
    // it, at x 15 or y 20. Ali2 gets a signed offset: from the middle (15,20) it goes 10 along the
    // left normal (-0.8, 0.6), which gives (7,26).
    const DimRow rows[] = {
        {"Lin", CAD_ENT_DIMLIN, [](ZVHANDLE b) { return zvBlockAddDimLin(b, 0, 0, 30, 40, 0, 60, 0.5, Z(u"")); },
         {0, 60}, 0.5, 30 * std::cos(0.5) + 40 * std::sin(0.5)},
        {"Hor", CAD_ENT_DIMROT, [](ZVHANDLE b) { return zvBlockAddDimHor(b, 0, 0, 30, 40, 60, Z(u"")); }, {15, 60}, 0.0,
         30},
        {"Ver", CAD_ENT_DIMLIN, [](ZVHANDLE b) { return zvBlockAddDimVer(b, 0, 0, 30, 40, -5, Z(u"")); }, {-5, 20},
         std::numbers::pi / 2.0, 40},
        {"Ali", CAD_ENT_DIMALI, [](ZVHANDLE b) { return zvBlockAddDimAli(b, 0, 0, 30, 40, 0, 10, nullptr); }, {0, 10},
         std::atan2(40.0, 30.0), 50},
        {"Ali2", CAD_ENT_DIMALI, [](ZVHANDLE b) { return zvBlockAddDimAli2(b, 0, 0, 30, 40, 10, Z(u"")); },
         {15 - 8, 20 + 6}, std::atan2(40.0, 30.0), 50},
    };
    for (const DimRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The log is emptied per row, otherwise the count of one event below would include the
        // rows before.
        eventLog().seen.clear();
        const int32_t before = Model().CountLiveEntities();
        ZVHANDLE made = 0;
        // The bracket puts the new dimension in an undo group of its own, so a single undo further
        // down takes back this row and nothing else.
        Step([&] { made = row.add(hModel); });
        ASSERT_NE(made, 0u);
        // The rotated and aligned type codes pass through this cast too, so their entities must be
        // ZvDbDimLin or derive from it.
        const auto* dim = Ent<ZvDbDimLin>(made);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->TypeCode(), row.type);
        EXPECT_NEAR(dim->TextPos().x, row.text.x, 1e-9);
        EXPECT_NEAR(dim->TextPos().y, row.text.y, 1e-9);
        EXPECT_NEAR(dim->RotationAngle(), row.angle, 1e-12);
        EXPECT_NEAR(dim->Measurement(), row.measure, 1e-9);
        EXPECT_NE(dim->Style(), nullptr);
        // An empty text and a null one (the Ali row) both leave the override empty.
        EXPECT_TRUE(dim->Override().empty());
        ASSERT_EQ(Added(), 1u);
        EXPECT_EQ(zvDrwUndo(hDrw, 0), 1);
        EXPECT_EQ(Model().CountLiveEntities(), before);
        // hLayer is a live handle of another kind, so the refusal comes from the type check and
        // not from a failed lookup.
        EXPECT_EQ(row.add(hLayer), 0u);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    }
}

TEST_F(ApiBlockTest, ADimensionExportAppliesItsOverride)
{
    // The code %%c is stored as the diameter sign U+2205, while <> stays in the override and is
    // replaced by the measure only on formatting: 10 between (0,0) and (10,0).
    const auto* dim = Ent<ZvDbDimLin>(zvBlockAddDimLin(hModel, 0, 0, 10, 0, 5, 5, 0, Z(u"%%c<> mm")));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->Override(), u"\u2205<> mm");
    EXPECT_EQ(dim->FormatMeasure(u""), u"\u220510 mm");
}

TEST_F(ApiBlockTest, TheOrdinateRadialAndDiametricExportsPlaceTheirPoints)
{
    struct Row {
        const char* name;
        int32_t type;
        std::function<ZVHANDLE(ZVHANDLE)> add;
        double measure;
    };
    // Rad and Dia take the same points, centre (0,0) and (10,0), and measure 10 and 20. Ang has
    // its arc point at (-5,-5), outside the quarter between its two rays, so it measures the other
    // 270 degrees. Ang2 has crossing perpendicular lines and gives 90.
    const Row rows[] = {
        {"Ord", CAD_ENT_DIMORD, [](ZVHANDLE b) { return zvBlockAddDimOrd(b, 25, 40, 60, 10, 1, Z(u"")); }, 25},
        {"Rad", CAD_ENT_DIMRAD, [](ZVHANDLE b) { return zvBlockAddDimRad(b, 0, 0, 10, 0, 20, 0, Z(u"")); }, 10},
        {"Rad2", CAD_ENT_DIMRAD, [](ZVHANDLE b) { return zvBlockAddDimRad2(b, 0, 0, 10, 0.5, -20, Z(u"")); }, 10},
        {"Dia", CAD_ENT_DIMDIA, [](ZVHANDLE b) { return zvBlockAddDimDia(b, 0, 0, 10, 0, 20, 0, Z(u"")); }, 20},
        {"Dia2", CAD_ENT_DIMDIA, [](ZVHANDLE b) { return zvBlockAddDimDia2(b, 0, 0, 10, 0.5, 5, Z(u"<>!")); }, 20},
        {"Ang", CAD_ENT_DIMANG,
         [](ZVHANDLE b) { return zvBlockAddDimAng(b, 0, 0, 10, 0, 0, 10, -5, -5, 0.5, Z(u"")); },
         3 * std::numbers::pi / 2},
        {"Ang2", CAD_ENT_DIMANG,
         [](ZVHANDLE b) { return zvBlockAddDimAng2(b, -10, 0, 10, 0, 0, -8, 0, 6, -3, 4, 0.5, Z(u"<>")); },
         std::numbers::pi / 2},
        {"Leader", CAD_ENT_LEADER,
         [](ZVHANDLE b) { return zvBlockAddLeader(b, Z(u"Note"), 20, 10, 5, 0, 0, 3, 2); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        eventLog().seen.clear();
        ZVHANDLE made = 0;
        Step([&] { made = row.add(hModel); });
        ASSERT_NE(made, 0u);
        // The cast goes to the common base because the rows make different classes; the leader has
        // to pass it as well and reports a measure of 0.
        const auto* dim = Ent<ZvDbDim>(made);
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->TypeCode(), row.type);
        EXPECT_NEAR(dim->Measurement(), row.measure, 1e-9);
        ASSERT_EQ(Added(), 1u);
        EXPECT_EQ(row.add(hLayer), 0u);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    }
    // The radial text distance counts by its size, the diametric one with its sign.
    const auto* rad = Ent<ZvDbDimRad>(zvBlockAddDimRad2(hModel, 0, 0, 10, 0.5, -20, Z(u"")));
    // With the distance -20 the text still lies on the side of the angle, at x of about 17.55 and
    // not -17.55.
    EXPECT_NEAR(rad->TextPos().x, 20 * std::cos(0.5), 1e-9);
    const auto* dia = Ent<ZvDbDimDia>(zvBlockAddDimDia2(hModel, 0, 0, 10, 0.5, 5, Z(u"<>!")));
    // The distance 5 is below the radius 10, so the text counts as inside.
    EXPECT_TRUE(dia->TextInside());
    EXPECT_EQ(dia->FormatDiameter(), u"20!");
    // The second angular export takes the lines p1-p2 and p3-p4; the leader its options and
    // justification, updated.
    const auto* lines = Ent<ZvDbDimAng>(zvBlockAddDimAng2(hModel, -10, 0, 10, 0, 0, -8, 0, 6, -3, 4, 0.5, Z(u"")));
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->TwoLines());
    // The definition points are not stored in argument order: the first line's start goes to 3 and
    // its end to 1, the second line's to 4 and 2.
    EXPECT_EQ(lines->DefPoint(3).x, -10);
    EXPECT_EQ(lines->DefPoint(1).x, 10);
    EXPECT_EQ(lines->DefPoint(4).y, -8);
    EXPECT_EQ(lines->DefPoint(2).y, 6);
    const auto* leader = Ent<ZvDbLeader>(zvBlockAddLeader(hModel, Z(u"Note"), 20, 10, 5, 0, 0, 3, 2));
    ASSERT_NE(leader, nullptr);
    // The options value 3 turns on both of these settings together.
    EXPECT_TRUE(leader->VerticalLanding());
    EXPECT_TRUE(leader->CornerAttachment());
    EXPECT_EQ(leader->Justification(), 2);
    EXPECT_EQ(leader->Text(), u"Note");
}

} // namespace
