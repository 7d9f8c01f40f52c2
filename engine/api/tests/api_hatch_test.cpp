// The hatch exports: a hatch made over the selection or given its boundary loop by loop and a
// custom pattern line by line, read back point by point and entity by entity, and exported as
// outlines and dashes.
#include "engine/api/tests/api_block_support.h"

#include "engine/annotations/ann_hatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

class ApiHatchTest : public ApiBlockTest {
protected:
    ZvDbHatch* HatchOf(ZVHANDLE h) { return dynamic_cast<ZvDbHatch*>(apiFindEntity(h, kEntTypeHatch)); }

    static int32_t ExportedPlines(ZVHANDLE h, int32_t flags, size_t& twoPointOnes)
    {
        const int32_t n = zvExpEntity(h, flags, 0);
        twoPointOnes = 0;
        for (int32_t i = 0; i < n; ++i)
            twoPointOnes += zvExpGetPline(0) == 2 ? 1 : 0;
        return n;
    }
};

TEST_F(ApiHatchTest, AHatchOverTheSelectionIsAssociativeAndWalksItsEntities)
{
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 0, 0, 5, 0);
    const ZVHANDLE rect = zvBlockAddRect(hModel, 20, 0, 4, 4, 0, 0);
    ASSERT_TRUE(zvBlockSelectEnt(hModel, circle, 1));
    ASSERT_TRUE(zvBlockSelectEnt(hModel, rect, 1));
    const ZVHANDLE h = zvBlockAddHatch(hModel, nullptr, Z(u"0, 0,0, 0,0.5"), 2.0, 7.0);
    ASSERT_NE(h, 0u);
    ZvDbHatch* hatch = HatchOf(h);
    ASSERT_NE(hatch, nullptr);
    EXPECT_TRUE(hatch->IsAssociative());
    EXPECT_EQ(hatch->ScaleValue(), 2.0);
    EXPECT_NEAR(hatch->Angle(), 7.0 - 2 * std::numbers::pi, 1e-12);
    EXPECT_EQ(zvHatchGetLoopSize(h, 1), 4);
    EXPECT_EQ(zvHatchGetLoopSize(h, 2), 0);
    EXPECT_EQ(zvHatchGetEnt(h, 1), 0u) << "no cursor yet";
    EXPECT_EQ(zvHatchGetEnt(h, 0), circle);
    EXPECT_EQ(zvHatchGetEnt(h, 1), rect);
    EXPECT_EQ(zvHatchGetEnt(h, 1), 0u);
    EXPECT_NEAR(zvPropGetFloat(h, CAD_PROP_HATCH_AREA), 25 * std::numbers::pi + 16, 0.5);
    // A handle of another class is refused quietly.
    zvGetErrorCode();
    EXPECT_EQ(zvHatchBoundStart(circle), 0);
    EXPECT_EQ(zvHatchGetLoopSize(circle, 0), 0);
}

TEST_F(ApiHatchTest, ABoundaryErasedThroughTheEntityExportAndPurgedLeavesAHatchThatReadsAndSaves)
{
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 0, 0, 5, 0);
    const ZVHANDLE rect = zvBlockAddRect(hModel, 20, 0, 4, 4, 0, 0);
    ASSERT_TRUE(zvBlockSelectEnt(hModel, circle, 1));
    ASSERT_TRUE(zvBlockSelectEnt(hModel, rect, 1));
    const ZVHANDLE h = zvBlockAddHatch(hModel, nullptr, Z(u"0, 0,0, 0,0.5"), 1.0, 0.0);
    ASSERT_NE(h, 0u);
    zvBlockUnselect(hModel);
    const double area = zvPropGetFloat(h, CAD_PROP_HATCH_AREA);
    const int32_t circleLoop = zvHatchGetLoopSize(h, 0);
    ASSERT_GT(circleLoop, 3);

    // As the selection's erase: the hatch lets go of its boundary and keeps its loops.
    EXPECT_EQ(zvEntErase(circle, 1), 1);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_HATCH_ASSOC), 0);
    EXPECT_EQ(zvBlockPurge(hModel), 1);
    EXPECT_EQ(zvHatchGetEnt(h, 0), 0u);
    EXPECT_EQ(zvHatchGetLoopSize(h, 0), circleLoop) << "the circle's loop stays";
    EXPECT_NEAR(zvPropGetFloat(h, CAD_PROP_HATCH_AREA), area, 1e-9);
    // A new circle, perhaps where the old one was, is no boundary of the hatch.
    const ZVHANDLE again = zvBlockAddCircle(hModel, 0, 0, 7, 0);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(zvEntMove(again, 1, 0), 1);
    EXPECT_NEAR(zvPropGetFloat(h, CAD_PROP_HATCH_AREA), area, 1e-9);

    const intptr_t size = zvDrwSaveMem(hDrw, nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    ASSERT_EQ(zvDrwSaveMem(hDrw, bytes.data(), size), size);
    const ZVHANDLE back = zvCreateDrawing();
    ASSERT_EQ(zvDrwLoadMem(back, bytes.data(), size, 0), 1);
    int32_t hatches = 0;
    for (const ZvDbEntity* e = apiFindDrawing(back)->Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        hatches += e->TypeCode() == kEntTypeHatch && !e->IsDeleted() ? 1 : 0;
    EXPECT_EQ(hatches, 1);
    zvDeleteDrawing(back);
}

TEST_F(ApiHatchTest, ABoundaryAndACustomPatternGivenStepByStepExport)
{
    const ZVHANDLE h = zvBlockAddHatch(hModel, nullptr, nullptr, 0, 0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(zvHatchBoundStart(h), 1);
    for (const auto& p : {std::array<double, 2>{0, 0}, {10, 0}, {10, 10}, {0, 10}})
        EXPECT_EQ(zvHatchBoundPoint(h, p[0], p[1]), 1);
    EXPECT_EQ(zvHatchBoundPoint(h, 0, 10), 0) << "the same point again";
    EXPECT_EQ(zvHatchBoundEndLoop(h), 0) << "no edges were chained";
    EXPECT_EQ(zvHatchBoundEntity(h, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), 1) << "the entity check reports";
    EXPECT_EQ(zvHatchBoundEnd(h), 1);
    EXPECT_EQ(zvHatchPatStart(h), 1);
    EXPECT_EQ(zvHatchPatLine(h, 0, 0, 0, 0, 1, 2, 1, -0.5, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(zvHatchPatEnd(h), 1);
    ASSERT_EQ(zvEntUpdate(h), 1);
    double x = -1;
    double y = -1;
    EXPECT_EQ(zvHatchGetPoint(h, 2, &x, &y), 1);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 10.0);
    EXPECT_EQ(zvHatchGetPoint(h, 4, &x, &y), 0);
    EXPECT_EQ(x, 10.0) << "left as they were";
    EXPECT_TRUE(zvPropGetBool(h, CAD_PROP_HATCH_CUSTOM));

    // The export: its loop as the outline, its dashes as the fill lines, selected or not.
    ZvDbHatch* hatch = HatchOf(h);
    const size_t dashes = hatch->Dashes().size();
    ASSERT_GE(dashes, 3u);
    size_t segments = 0;
    EXPECT_EQ(ExportedPlines(h, CAD_EXP_OUTLINE, segments), 1);
    EXPECT_EQ(ExportedPlines(h, CAD_EXP_HATCH, segments), static_cast<int32_t>(dashes));
    EXPECT_EQ(segments, dashes);
    ASSERT_TRUE(zvBlockSelectEnt(hModel, h, 1));
    EXPECT_EQ(ExportedPlines(h, CAD_EXP_ALL, segments), static_cast<int32_t>(dashes) + 1);
    // A solid hatch has no fill lines: its outline stands for it.
    EXPECT_EQ(zvHatchSetPattern(h, nullptr, Z(u"SOLID"), 0, 0), 1);
    EXPECT_EQ(ExportedPlines(h, CAD_EXP_HATCH, segments), 1);
    EXPECT_EQ(zvHatchSetPattern(h, Z(u"/no/such/file.pat"), Z(u"GRID"), 0, 0), 0);
}

} // namespace

TEST_F(ApiHatchTest, BoundariesAndPatternsAtTheirLimitsAndOnePastAreRefusedWhole)
{
    const ZVHANDLE h = zvBlockAddHatch(hModel, nullptr, nullptr, 0, 0);
    ASSERT_NE(h, 0u);
    ZvDbHatch* hatch = HatchOf(h);
    ASSERT_EQ(zvHatchBoundStart(h), 1);
    // Points: 31,999 are taken, the next one is refused.
    for (int i = 0; i < 31999; ++i)
        ASSERT_EQ(zvHatchBoundPoint(h, i, i % 2), 1) << i;
    EXPECT_EQ(zvHatchBoundPoint(h, -1, -1), 0);
    EXPECT_EQ(hatch->Points().size(), 31999u);
    // A circle's loop no longer fits: refused with nothing of it taken, the pending loop open.
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 0, 0, 5, 0);
    EXPECT_EQ(zvHatchBoundEntity(h, circle), 0);
    EXPECT_EQ(hatch->Points().size(), 31999u);
    EXPECT_TRUE(hatch->LoopSizes().empty());
    // Loops: 1,000 close, the next is refused.
    ASSERT_EQ(zvHatchBoundStart(h), 1);
    for (int i = 0; i < 1000; ++i)
        zvHatchBoundEndLoop(h);
    EXPECT_EQ(hatch->LoopSizes().size(), 1000u);
    EXPECT_EQ(zvHatchBoundEndLoop(h), 0);
    EXPECT_EQ(zvHatchBoundEntity(h, circle), 0);
    EXPECT_EQ(hatch->LoopSizes().size(), 1000u);
    EXPECT_TRUE(hatch->Points().empty());
    // Pattern lines: 100 with 8 dashes each; a 101st line and a ninth dash are refused.
    ASSERT_EQ(zvHatchPatStart(h), 1);
    EXPECT_EQ(zvHatchPatLine(h, 0, 0, 0, 0, 1, 9, 1, -1, 1, -1, 1, -1, 1, -1), 0);
    EXPECT_EQ(zvHatchPatLine(h, 0, 0, 0, 0, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(zvHatchPatLine(h, 0, 0, 0, 0, 1, 8, 1, -1, 1, -1, 1, -1, 1, -1), 1) << i;
    EXPECT_EQ(zvHatchPatLine(h, 0, 0, 0, 0, 1, 2, 1, -1, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(zvHatchPatEnd(h), 1);
    EXPECT_EQ(hatch->Lines().size(), 100u);
    EXPECT_EQ(hatch->Lines().back().dashCount, 8u);
}
