// Adding a road plan through the block interface: reported once and undone as one step; its
// plan values read and written through the property functions.
#include "api_block_support.h"

#include "engine/annotations/ann_rplan.h"

// The plan is created through the export, but its vertices and curve are laid directly on the
// object, outside Step. The property calls by handle are then checked against that same object,
// and one undo at the end takes the plan itself back.
TEST_F(ApiBlockTest, RoadPlansAreAddedEmptyAndReadThroughTheirProperties)
{
    EXPECT_EQ(zvBlockAddRPlan(0), 0u);
    EXPECT_EQ(zvGetErrorCode(), 1);
    const size_t before = Added();
    ZVHANDLE h = 0;
    Step([&] { h = zvBlockAddRPlan(hModel); });
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Added(), before + 1);
    auto* plan = annAsRPlan(Ent(h));
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->TypeCode(), CAD_ENT_RPLAN);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_RPLAN_NVERS), 0);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_RPLAN_IVER), -1);

    plan->AddVertex({0, 0}, 0, 0, 0);
    ZvRPlanRec* corner = plan->AddVertex({100, 0}, 0, 0, 0);
    plan->AddVertex({200, 100}, 0, 0, 0);
    plan->Update();
    ASSERT_TRUE(plan->SetCurve(corner, 100, 0, 0));
    EXPECT_EQ(zvPropPutInt(h, CAD_PROP_RPLAN_IVER, 1), 1);
    // Three vertices have the indices 0 to 2, so 3 is refused and the current vertex stays at 1.
    EXPECT_EQ(zvPropPutInt(h, CAD_PROP_RPLAN_IVER, 3), 0);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_RPLAN_IVER), 1);
    EXPECT_EQ(zvPropGetInt(h, CAD_PROP_RPLAN_NVERS), 3);
    EXPECT_NEAR(zvPropGetFloat(h, CAD_PROP_RPLAN_LEN), plan->Length(), 1e-12);
    EXPECT_EQ(zvPropPutFloat(h, CAD_PROP_RPLAN_MARKSIZE, 4.0), 1);
    EXPECT_DOUBLE_EQ(zvPropGetFloat(h, CAD_PROP_RPLAN_MARKSIZE), 4.0);
    EXPECT_EQ(zvPropPutInt(h, CAD_PROP_RPLAN_MARKARC, 0), 1);
    EXPECT_FALSE(plan->ShowMarkers());
    EXPECT_EQ(zvPropPutFloat(h, CAD_PROP_RPLAN_LEN, 4.0), 0) << "the length is read-only";

    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    // After the undo the handle may resolve to nothing or to an entity marked deleted, and both
    // count as gone.
    EXPECT_TRUE(Ent(h) == nullptr || Ent(h)->IsDeleted());
}
