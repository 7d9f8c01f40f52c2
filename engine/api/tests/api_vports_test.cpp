// The viewport exports: adding one to a paper layout (and refusing another block), its view set
// and normalised, and its own layer list with the mode in which layer properties edit it.
#include "api_block_support.h"

#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block_table.h"

#include <numbers>

// Checks the viewport exports on a drawing from the block fixture, to which SetUp adds a paper
// layout that receives the viewports. The tests create a viewport through its export, then read
// the entity itself to see what was stored. The layer property mode is shared state outside the
// drawing, so TearDown ends it before the base fixture cleans up; otherwise it could still refer
// to a viewport of this test.
class ApiVportsTest : public ApiBlockTest {
protected:
    void SetUp() override
    {
        ApiBlockTest::SetUp();
        hSheet = Drawing().Blocks().AddLayout(u"Sheet")->Handle();
    }
    void TearDown() override
    {
        annSetLayerPropViewport(nullptr);
        ApiBlockTest::TearDown();
    }
    ZvDbViewport* Vport(ZVHANDLE h) { return annAsViewport(Ent(h)); }

    ZVHANDLE hSheet = 0;
};

TEST_F(ApiVportsTest, ViewportsAreAddedToPaperLayoutsAndShowTheirView)
{
    const size_t before = Added();
    EXPECT_EQ(zvBlockAddViewport(hModel, 0, 0, 10, 5, 0, 0, 1, 0), 0u);
    // The negative width and height run from (10, 5) back to (0, 0), so the stored rectangle has
    // its left at 0 and its top at 5.
    const ZVHANDLE h = zvBlockAddViewport(hSheet, 10, 5, -10, -5, 100, 100, 2, 0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(Added(), before + 1);
    const ZvDbViewport* v = Vport(h);
    EXPECT_DOUBLE_EQ(v->Paper().left, 0.0);
    EXPECT_DOUBLE_EQ(v->Paper().top, 5.0);
    EXPECT_DOUBLE_EQ(v->ViewScale(), 2.0);
    // A scale of -3 is not taken and the 2 stays, while the centre and angle change; -90 degrees
    // is stored as 270.
    EXPECT_EQ(zvVportSetView(h, 1, 2, -3, -std::numbers::pi / 2), 1);
    EXPECT_DOUBLE_EQ(v->ViewCentre().x, 1.0);
    EXPECT_DOUBLE_EQ(v->ViewScale(), 2.0);
    EXPECT_DOUBLE_EQ(v->ViewAngle(), 1.5 * std::numbers::pi);
    // Without a scale the model space's extents fill it.
    zvBlockAddLine(hModel, 0, 0, 40, 10);
    Model().UpdateExtents();
    const ZVHANDLE fit = zvBlockAddViewport(hSheet, 0, 0, 10, 5, 0, 0, 0, 0);
    // The extents of 40 x 10 go into 10 x 5. The ratios are 4 and 2, and the larger one is used so
    // that the full width fits.
    EXPECT_DOUBLE_EQ(Vport(fit)->ViewScale(), 4.0);
    EXPECT_DOUBLE_EQ(Vport(fit)->ViewCentre().x, 20.0);
    // A line is no viewport; the code stays.
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    EXPECT_EQ(zvVportSetView(line, 0, 0, 1, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), 0);
}

TEST_F(ApiVportsTest, TheLayerListAndTheLayerPropertyMode)
{
    const ZVHANDLE h = zvBlockAddViewport(hSheet, 0, 0, 10, 5, 0, 0, 1, 0);
    ZvDbViewport* v = Vport(h);
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_ADD, hModel), 0);
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_ADD, hLayer), 1);
    // Adding a layer again succeeds but leaves one entry.
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_ADD, hLayer), 1);
    EXPECT_EQ(v->VpLayers().Count(), 1u);
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_PROP_BEGIN, 0), 1);
    // Between PROP_BEGIN and PROP_END, this property of the layer is read and written in the
    // viewport's entry. The layer's own value stays 1, as the read after PROP_END shows.
    EXPECT_EQ(zvPropPutInt(hLayer, 4115, 0), 1);
    EXPECT_EQ(zvPropGetBool(hLayer, 4115), 0);
    EXPECT_FALSE(static_cast<const ZvVpLayer*>(v->VpLayers().First())->on);
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_PROP_END, 0), 1);
    EXPECT_EQ(zvPropGetBool(hLayer, 4115), 1);
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_DELETE, hLayer), 1);
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_DELETE, hLayer), 0);
    EXPECT_EQ(zvVportLayerCmd(h, 6, hLayer), 0);
    EXPECT_EQ(zvVportLayerCmd(h, CAD_VPL_CLEAR, 0), 1);
    EXPECT_EQ(zvVportLayerCmd(hLayer, CAD_VPL_CLEAR, 0), 0);
}
