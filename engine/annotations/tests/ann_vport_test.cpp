// Viewports and their active views: records by version rule, overrides saved and read (one of a
// layer that is gone dropped), cut and lying records, edge setters, the grid's typed view values,
// the model area shown, reports and undo; the handles of an active view, its drags with fixed and
// free scale, previews that change nothing, and a viewport freed while active.
#include "engine/entities/tests/ent_test_support.h"
#include "engine/annotations/tests/ann_test_support.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/annotations/ann_register.h"
#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_file.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_record_walk.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kVportTestPi = std::numbers::pi;

class VportTest : public EntDrawingTest {
protected:
    VportTest()
    {
        annRegisterClasses();
        sheet = drw.Blocks().AddLayout(u"Sheet");
    }

    ZvDbViewport* Add(const CGeRect& paper, const CGePoint& centre, double scale, double angle = 0.0)
    {
        ZvDbViewport* v = annAddViewport(*sheet, paper, centre, scale, angle);
        EXPECT_NE(v, nullptr);
        Forget();
        return v;
    }

    // The record of a viewport as an old file holds it, after the common header.
    static EntBytes OldRecord(int32_t version, const std::vector<double>& values)
    {
        EntRecordWriter w;
        w.CommonHeader(version, 0.0);
        for (size_t i = 0; i < values.size(); ++i) {
            w.F64(values[i]);
            if (i == 3)
                w.Id(version, 99);
        }
        w.U32(0);
        return w.bytes;
    }

    ZvDbBlock* sheet = nullptr;
};

} // namespace

TEST_F(VportTest, RecordsOfEachVersionRuleReadTheirView)
{
    // Version 31: the paper corners (given crossed), centre and shown model height.
    ZvDbViewport v31(sheet);
    ASSERT_TRUE(EntLoad(v31, OldRecord(31, {0, 20, 30, 0, 5, 6, 200, 0.25}), 31));
    EXPECT_DOUBLE_EQ(v31.ViewScale(), 10.0);
    EXPECT_TRUE(annNear(v31.ViewCentre(), {5, 6}));
    EXPECT_DOUBLE_EQ(v31.Paper().top, 20.0);
    EXPECT_DOUBLE_EQ(v31.Paper().bottom, 0.0);
    EXPECT_DOUBLE_EQ(v31.ViewAngle(), 0.25);
    // Versions 32 to 53: the model window.
    ZvDbViewport v40(sheet);
    ASSERT_TRUE(EntLoad(v40, OldRecord(40, {0, 0, 30, 20, 0, 0, 300, 200, 0.5}), 40));
    EXPECT_TRUE(annNear(v40.ViewCentre(), {150, 100}));
    EXPECT_DOUBLE_EQ(v40.ViewScale(), 10.0);
    EXPECT_TRUE(v40.VpLayers().Empty());
}

TEST_F(VportTest, OverridesReadBackAndOneOfAGoneLayerIsDropped)
{
    ZvDbLayer* red = drw.Layers().AddLayer(u"Red");
    ZvDbLayer* gone = drw.Layers().AddLayer(u"Gone");
    ZvDbViewport* v = Add({0, 0, 10, 5}, {3, 4}, 2.0, 0.5);
    ZvVpLayer* o = v->AddVpLayer(*red);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(v->AddVpLayer(*red), nullptr);
    o->on = false;
    o->color = 0x00FF00;
    o->lineweight = 35;
    v->AddVpLayer(*gone);
    const EntBytes bytes = EntSave(*v);
    ZvDbViewport back(sheet);
    ASSERT_TRUE(EntLoad(back, bytes, kZvdVersion));
    EXPECT_EQ(EntSave(back), bytes);
    EXPECT_EQ(back.VpLayers().Count(), 2u);
    const ZvVpLayer* read = back.FindVpLayer(*red);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->on);
    EXPECT_EQ(read->color, 0x00FF00u);
    EXPECT_EQ(read->lineweight, 35);
    EXPECT_TRUE(back.HasBorder());
    EXPECT_FALSE(back.IsActive());
    // The layers it overrides are in use; the walk names them.
    EXPECT_TRUE(dbEntityNamesRecord(*v, *red));
    EXPECT_TRUE(dbEntityNamesRecord(*v, *gone));

    // The layer goes from the drawing: its override is dropped, the rest reads on.
    v->RemoveVpLayer(*gone);
    const EntBytes withGone = bytes;
    drw.Layers().DeleteRecord(gone);
    ZvDbViewport dropped(sheet);
    ASSERT_TRUE(EntLoad(dropped, withGone, kZvdVersion));
    EXPECT_EQ(dropped.VpLayers().Count(), 1u);
    EXPECT_NE(dropped.FindVpLayer(*red), nullptr);

    // Cut at every length, and a count that lies, fail without harm.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ZvDbViewport cut(sheet);
        EXPECT_FALSE(EntLoad(cut, EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)),
                             kZvdVersion))
            << n;
    }
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        EntBytes lie = bytes;
        for (size_t k = 0; k < 4; ++k)
            lie[at + k] = 0xFF;
        ZvDbViewport lied(sheet);
        EntLoad(lied, lie, kZvdVersion);
        EXPECT_GT(lied.ViewScale(), 0.0) << at;
    }
}

TEST_F(VportTest, EdgeSettersKeepTheRectangleOrderedAndReportForUndo)
{
    struct Case {
        void (ZvDbViewport::*set)(double);
        double value;
        CGeRect want;
    };
    const std::vector<Case> cases{
        {&ZvDbViewport::SetLeft, 5, {5, 0, 15, 10}},
        {&ZvDbViewport::SetRight, -5, {-5, 0, 0, 10}},
        {&ZvDbViewport::SetBottom, -3, {0, -3, 10, 7}},
        {&ZvDbViewport::SetTop, -2, {0, -2, 10, 0}},
    };
    for (const Case& c : cases) {
        ZvDbViewport* v = Add({0, 0, 10, 10}, {0, 0}, 1.0);
        drw.UndoManager().BeginGroup();
        (v->*c.set)(c.value);
        drw.UndoManager().EndGroup();
        const CGeRect& r = v->Paper();
        EXPECT_EQ(std::vector<double>({r.left, r.bottom, r.right, r.top}),
                  std::vector<double>({c.want.left, c.want.bottom, c.want.right, c.want.top}));
        EXPECT_TRUE(drw.modified);
        ASSERT_TRUE(drw.UndoManager().Undo(*sheet));
        EXPECT_EQ(std::vector<double>({v->Paper().left, v->Paper().bottom, v->Paper().right, v->Paper().top}),
                  std::vector<double>({0, 0, 10, 10}));
    }
    ZvDbViewport* v = Add({0, 0, 10, 10}, {0, 0}, 1.0);
    EXPECT_FALSE(v->SetWidth(0.0));
    EXPECT_TRUE(v->SetWidth(4.0));
    EXPECT_DOUBLE_EQ(v->Paper().right, 4.0);
}

TEST_F(VportTest, TheScaleIsTypedIntoTheGridButRefusedThroughTheRegisters)
{
    ZvDbViewport* v = Add({0, 0, 10, 10}, {0, 0}, 1.0);
    const DbPropClass& props = *v->PropClass();
    EXPECT_EQ(props.RowCount(*v), 12);
    apiRegisters().real = 3.0;
    EXPECT_FALSE(props.Put(*v, kVportPropScale, 5));
    EXPECT_DOUBLE_EQ(v->ViewScale(), 1.0);
    EXPECT_TRUE(props.PutText(*v, kVportPropScale, u"2.5"));
    EXPECT_DOUBLE_EQ(v->ViewScale(), 2.5);
    // The register puts answer whether the value was taken.
    apiRegisters().real = -1.0;
    EXPECT_FALSE(props.Put(*v, kVportPropWidth, 5));
    apiRegisters().real = 4.0;
    EXPECT_TRUE(props.Put(*v, kVportPropWidth, 5));
    EXPECT_FALSE(props.Get(*v, kVportPropRight));
    EXPECT_TRUE(props.PutText(*v, kVportPropRight, u"7"));
    EXPECT_DOUBLE_EQ(v->Paper().right, 7.0);
}

TEST_F(VportTest, TheModelAreaIsThePaperTimesTheScaleAboutTheViewCentre)
{
    ZvDbViewport* v = Add({0, 0, 10, 5}, {100, 100}, 2.0);
    const CGeRect area = v->GetModelExtents();
    EXPECT_TRUE(annNear({area.left, area.bottom}, {90, 95}));
    EXPECT_TRUE(annNear({area.right, area.top}, {110, 105}));
    // Grips move the rectangle and its corners; scale keeps the view.
    EXPECT_TRUE(v->PutGrip(0, {20, 20}, 0, 0));
    EXPECT_TRUE(annNear({v->Paper().left, v->Paper().bottom}, {15, 17.5}));
    EXPECT_TRUE(v->PutGrip(3, {0, 0}, 0, 0));
    EXPECT_TRUE(annNear({v->Paper().left, v->Paper().bottom}, {0, 0}));
    EXPECT_TRUE(annNear({v->Paper().right, v->Paper().top}, {15, 17.5}));
    EXPECT_FALSE(v->PutGrip(5, {0, 0}, 0, 0));
}

class ActVportTest : public VportTest {
protected:
    // Paper 10 x 5, scale 2, angle 0, view centre (100, 100), entered from model space.
    ZvActVport* Enter(ZvDbViewport*& v, bool fixed = false)
    {
        v = Add({0, 0, 10, 5}, {100, 100}, 2.0);
        v->SetFixedScale(fixed);
        annSetViewportActive(true, *model, v);
        Forget();
        return annFindActiveView(*model, *v);
    }
};

TEST_F(ActVportTest, HandlesFollowTheView)
{
    ZvDbViewport* v = nullptr;
    ZvActVport* r = Enter(v);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(v->IsActive());
    const std::vector<CGePoint> want{{100, 100}, {105, 100}, {90, 95}, {90, 105}, {110, 105}, {110, 95}, {100, 101.25}};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(annNear(r->Handles()[i], want[i])) << i;
    EXPECT_TRUE(annNear({r->GetExtents().left, r->GetExtents().bottom}, {90, 95}));
    // Turned a quarter, the extents still hold every corner.
    v->SetView({100, 100}, 2.0, kVportTestPi / 2);
    EXPECT_NEAR(r->GetExtents().right - r->GetExtents().left, 10.0, 1e-9);
    EXPECT_NEAR(r->GetExtents().top - r->GetExtents().bottom, 20.0, 1e-9);
    // Lookups: strictly inside only.
    EXPECT_EQ(annFindViewportAt(*sheet, {0, 2}), nullptr);
    EXPECT_EQ(annFindViewportAt(*sheet, {1, 2}), v);
    EXPECT_EQ(annFindActiveViewportAt(*model, {100, 100}), r);
    EXPECT_EQ(annFindActiveViewportAt(*model, {0, 0}), nullptr);
    // On again changes nothing; off lets it go.
    annSetViewportActive(true, *model, v);
    EXPECT_EQ(model->ActiveViews().Count(), 1u);
    annSetViewportActive(false, *model, v);
    EXPECT_FALSE(v->IsActive());
    EXPECT_TRUE(model->ActiveViews().Empty());
}

TEST_F(ActVportTest, DragsTurnScaleOrMoveTheViewAsOneUndoStepEach)
{
    ZvDbViewport* v = nullptr;
    ZvActVport* r = Enter(v);
    r->grip = 1;
    ASSERT_TRUE(r->DragGrip({100, 110}));
    EXPECT_NEAR(v->ViewAngle(), -kVportTestPi / 2, 1e-12);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_DOUBLE_EQ(v->ViewAngle(), 0.0);
    EXPECT_TRUE(annNear(r->Handles()[1], {105, 100}));

    r->grip = 4;
    ASSERT_TRUE(r->DragGrip({120, 110}));
    EXPECT_NEAR(v->ViewScale(), 2.0 * std::hypot(20, 10) / std::hypot(10, 5), 1e-9);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_DOUBLE_EQ(v->ViewScale(), 2.0);

    v->SetFixedScale(true);
    ASSERT_TRUE(r->DragGrip({120, 110}));
    EXPECT_DOUBLE_EQ(v->ViewScale(), 2.0);
    EXPECT_TRUE(annNear(v->ViewCentre(), {110, 105}));
    r->grip = 6;
    EXPECT_FALSE(r->DragGrip({0, 0}));

    // A preview changes neither the record nor the viewport.
    const ZvActVportHandles before = r->Handles();
    const CGePoint centre = v->ViewCentre();
    ZvActVportHandles preview{};
    r->MoveView({0, 0}, preview);
    r->RotateView({0, 0}, preview);
    r->ScaleView({0, 0}, preview);
    EXPECT_TRUE(annNear(preview[0], r->Handles()[0]));
    EXPECT_EQ(std::memcmp(&before, &r->Handles(), sizeof before), 0);
    EXPECT_TRUE(annNear(v->ViewCentre(), centre));
}

TEST_F(ActVportTest, PickingAHandleSnapsAndTakesOnlyWhenNoneIsTaken)
{
    ZvDbViewport* first = nullptr;
    ZvActVport* a = Enter(first);
    ZvDbViewport* second = Add({20, 0, 30, 5}, {0, 0}, 1.0);
    annSetViewportActive(true, *model, second);
    ZvActVport* b = annFindActiveView(*model, *second);
    CGePoint p{100.2, 99.9};
    EXPECT_TRUE(annPickActiveViewportGrip(*model, p, true, 0.5));
    EXPECT_TRUE(annNear(p, {100, 100}));
    EXPECT_EQ(a->grip, 0);
    EXPECT_EQ(annGetGrippedActiveViewport(*model), a);
    p = {0.1, 0.1};
    EXPECT_TRUE(annPickActiveViewportGrip(*model, p, true, 0.5));
    EXPECT_TRUE(annNear(p, {0, 0}));
    EXPECT_EQ(b->grip, -1);
    p = {50, 50};
    EXPECT_FALSE(annPickActiveViewportGrip(*model, p, true, 0.5));
}

TEST_F(ActVportTest, AViewportFreedWhileActiveTakesItsRecordAndTheLayerTargetWithIt)
{
    ZvDbViewport* v = nullptr;
    Enter(v);
    annSetLayerPropViewport(v);
    sheet->RemoveEntity(*v);
    EXPECT_TRUE(model->ActiveViews().Empty());
    EXPECT_EQ(annLayerPropViewport(), nullptr);
    // Records let go of their viewports when the model space goes first, too.
    ZvDbViewport* w = nullptr;
    Enter(w);
    annSetViewportActive(false, *model, nullptr);
    EXPECT_FALSE(w->IsActive());
}

TEST_F(VportTest, LayerPropertiesEditTheOverrideWhileTheViewportIsTheTarget)
{
    ZvDbLayer* red = drw.Layers().AddLayer(u"Red", 0x0000FF);
    ZvDbViewport* v = Add({0, 0, 10, 10}, {0, 0}, 1.0);
    ZvVpLayer* o = v->AddVpLayer(*red);
    annSetLayerPropViewport(v);
    apiRegisters().integer = 0;
    EXPECT_TRUE(red->PutProp(kLayerPropVisible, 2));
    EXPECT_FALSE(o->on);
    EXPECT_TRUE(red->IsVisible());
    apiRegisters().integer = 0x112233;
    EXPECT_TRUE(red->PutProp(kLayerPropColorRgb, 2));
    EXPECT_EQ(o->color, 0x112233u);
    EXPECT_EQ(red->Color(), 0x0000FFu);
    // A text that is no colour is refused, and the layer keeps its own colour too.
    apiSetResultText(u"no colour");
    EXPECT_FALSE(red->PutProp(kLayerPropColor, 6));
    EXPECT_EQ(red->Color(), 0x0000FFu);
    // Properties an override does not hold stay the layer's.
    apiRegisters().integer = 1;
    EXPECT_TRUE(red->PutProp(kLayerPropLocked, 2));
    EXPECT_TRUE(red->IsLocked());
    annSetLayerPropViewport(nullptr);
    apiRegisters().integer = 0x112233;
    EXPECT_TRUE(red->PutProp(kLayerPropColorRgb, 2));
    EXPECT_EQ(red->Color(), 0x112233u);
    // The layers dialog's helpers: the override when there is one, else the layer.
    EXPECT_FALSE(entVportDlgLayerIsOn(*v, *red));
    entVportDlgSetLayerLineweight(*v, *red, 50);
    EXPECT_EQ(o->lineweight, 50);
    v->RemoveVpLayer(*red);
    entVportDlgSetLayerOn(*v, *red, false);
    EXPECT_FALSE(red->IsVisible());
}
