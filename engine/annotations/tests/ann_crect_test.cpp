// The clipping rectangle: made one by one and as a grid over the extents, numbered, named, its
// outline, picks, snaps, grips with and without proportions, transforms and their reports, its
// record in every version and when cut, the model-space walk, clearing and deleting through the
// freeing hook, and the clipped copy of a block.
#include "engine/entities/tests/ent_test_support.h"
#include "engine/annotations/tests/ann_test_support.h"

#include "engine/annotations/ann_crect.h"
#include "engine/annotations/ann_register.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_prop_table.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Quarter and half turns below are written as fractions of this, since the rectangle's angles are
// in radians.
constexpr double kPi = std::numbers::pi;

// Gives each test a fresh drawing `drw` with its model-space block `model` and a record of the
// events entities report. The tests read that record through `Seen` and `SeenProps`, and it keeps
// growing until `Forget` empties it.
class ClipRectTest : public EntDrawingTest {
protected:
    // Runs for every test, because a new fixture object is built each time, so registering the
    // same classes repeatedly has to work.
    ClipRectTest() { annRegisterClasses(); }

    // For tests that look at later changes: the events of the creation itself are dropped, so
    // `SeenProps` starts empty for the change under test. Tests that check the creation call
    // `annAddClipRect` or `annDivideClipRects` directly.
    ZvDbClipRect* Add(const CGePoint& centre, double w, double h, double angle = 0.0)
    {
        ZvDbClipRect* r = annAddClipRect(*model, centre, w, h, angle);
        EXPECT_NE(r, nullptr);
        Forget();
        return r;
    }

    // Walks the chain the way callers do, with `GetNext`, so the result shows both the order of
    // the rectangles and that deleted ones are passed over.
    std::vector<uint32_t> Numbers() const
    {
        std::vector<uint32_t> out;
        for (const ZvDbClipRect* r = annGetFirstClipRect(*model); r; r = r->GetNext())
            out.push_back(r->Number());
        return out;
    }
};

} // namespace

TEST_F(ClipRectTest, NewRectanglesAreNumberedAfterTheHighestAndLookLikeTheDrawingSays)
{
    drw.settings.clipRectColor = 0x123456;
    ZvDbLayer* other = drw.Layers().AddLayer(u"Other");
    // Another layer is made current on purpose: the rectangle must still land on layer "0", which
    // a default of the current layer would not give.
    drw.Layers().SetCurrent(other);
    ZvDbClipRect* first = annAddClipRect(*model, {5, 5}, 10, 10, 0.0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Number(), 1u);
    EXPECT_EQ(first->Color(), 0x123456u);
    EXPECT_EQ(first->Layer()->Name(), u"0");
    EXPECT_EQ(first->Lineweight(), 0);
    // Read as signed, this number is -16, so a signed comparison would not see it as the highest.
    first->StoreNumber(0xFFFFFFF0u);
    // Numbers compare unsigned: the next one goes above the one that reads negative.
    EXPECT_EQ(annNewClipRect(*model)->Number(), 0xFFFFFFF1u);
    EXPECT_EQ(annGetMaxClipRectNumber(*model), 0xFFFFFFF1u);
    // Deleted rectangles do not count.
    first->SetDeleted(true);
    // A deleted rectangle drops out of the walk and out of the search by number alike, though the
    // object still exists.
    EXPECT_EQ(Numbers(), std::vector<uint32_t>{0xFFFFFFF1u});
    EXPECT_EQ(annFindClipRect(*model, 0xFFFFFFF0u), nullptr);
    // Model space only.
    ZvDbBlock* part = drw.Blocks().AddBlock(u"Part");
    EXPECT_EQ(annNewClipRect(*part), nullptr);
    EXPECT_EQ(annAddClipRect(*part, {0, 0}, 1, 1, 0), nullptr);
    EXPECT_EQ(annDivideClipRects(*part, 2, 2), 0);
}

TEST_F(ClipRectTest, DivideCoversTheExtentsRowByRowFromTheBottom)
{
    AddLine({0, 0}, {100, 90});
    // The grid is laid over the block's stored extents, so these have to take in the new line
    // before the division.
    model->UpdateExtents();
    // Zero columns make nothing. That the numbers below still start at 1 shows that no rectangle
    // was left behind.
    EXPECT_EQ(annDivideClipRects(*model, 0, 3), 0);
    EXPECT_EQ(annDivideClipRects(*model, 2, 3), 6);
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    // Two columns and three rows over 100 x 90 give cells of 50 x 30. The column runs first: x 25
    // then 75 at y 15, then the same at 45 and 75.
    const std::vector<CGePoint> centres{{25, 15}, {75, 15}, {25, 45}, {75, 45}, {25, 75}, {75, 75}};
    size_t i = 0;
    for (const ZvDbClipRect* r = annGetFirstClipRect(*model); r; r = r->GetNext(), ++i) {
        EXPECT_TRUE(annNear(r->Centre(), centres[i])) << i;
        EXPECT_DOUBLE_EQ(r->Width(), 50.0);
        EXPECT_DOUBLE_EQ(r->Height(), 30.0);
    }
    // Each was reported as added.
    size_t added = 0;
    for (const EntSeenEvent& e : Seen())
        added += e.kind == kEventAddEntity ? 1 : 0;
    EXPECT_EQ(added, 6u);
}

TEST_F(ClipRectTest, NamesAreCutAtFifteenAndTheLabelFallsBackToTheNumber)
{
    ZvDbClipRect* r = Add({0, 0}, 10, 10);
    EXPECT_EQ(r->Label(), u"1");
    // Each change gets its own undo group, so the two `Undo` calls further down take back one
    // change each.
    drw.UndoManager().BeginGroup();
    // Twenty letters go in and the first fifteen stay; a name that is too long is shortened and
    // still counts as a change.
    EXPECT_TRUE(r->SetName(u"abcdefghijklmnopqrst"));
    drw.UndoManager().EndGroup();
    EXPECT_EQ(r->Name(), u"abcdefghijklmno");
    EXPECT_EQ(r->Label(), u"abcdefghijklmno");
    // The name and the number are reported, and undone.
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kCRectPropName});
    EXPECT_TRUE(drw.modified);
    // `Put` takes the new value from the shared API registers and not from an argument, so the
    // register has to be filled first.
    apiRegisters().integer = 7;
    drw.UndoManager().BeginGroup();
    EXPECT_TRUE(r->PropClass()->Put(*r, kCRectPropId, 2));
    drw.UndoManager().EndGroup();
    EXPECT_EQ(r->Number(), 7u);
    // The name is still in the list because nothing has called `Forget` since the rectangle was
    // added.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kCRectPropName, kCRectPropId}));
    // Undo runs backwards: the first call returns the number from 7 to 1, the second empties the
    // name.
    drw.UndoManager().Undo(*model);
    drw.UndoManager().Undo(*model);
    EXPECT_EQ(r->Number(), 1u);
    EXPECT_EQ(r->Name(), u"");
    // A copy keeps the place but neither number nor name.
    r->SetName(u"Named");
    const auto* copy = annAsClipRect(r->Clone(*model));
    ASSERT_NE(copy, nullptr);
    // The copy gets 0 and not the next free number, although it goes into the same block.
    EXPECT_EQ(copy->Number(), 0u);
    EXPECT_EQ(copy->Name(), u"");
    EXPECT_DOUBLE_EQ(copy->Width(), 10.0);
}

TEST_F(ClipRectTest, SidesAboveTheLimitAreTakenAndAnglesNormalised)
{
    ZvDbClipRect* r = Add({0, 0}, 10, 10);
    // The limit lies between these two widths: 0.00001 is refused and leaves the side at 10,
    // 0.00002 is taken.
    EXPECT_FALSE(r->SetWidth(0.00001));
    EXPECT_DOUBLE_EQ(r->Width(), 10.0);
    EXPECT_TRUE(r->SetWidth(0.00002));
    EXPECT_FALSE(r->SetHeight(-1.0));
    // A negative angle is stored a full turn higher: -0.5 pi becomes 1.5 pi.
    EXPECT_TRUE(r->SetAngle(-kPi / 2));
    EXPECT_DOUBLE_EQ(r->Angle(), 1.5 * kPi);
    // This is the angle already held after normalising, so setting it is no change: the call
    // returns false and adds no report to the list below.
    EXPECT_FALSE(r->SetAngle(1.5 * kPi));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kCRectPropW, kCRectPropAngle}));
}

TEST_F(ClipRectTest, OutlinePointsRunFromTheLeftBottomCornerAndTurnAboutTheCentre)
{
    // In its own axes the rectangle is 4 wide and 2 high; after the quarter turn it covers x 9 to
    // 11 and y 18 to 22.
    ZvDbClipRect* r = Add({10, 20}, 4, 2, kPi / 2);
    std::array<CGePoint, kCRectOutlinePoints> p{};
    r->GetOutlinePoints(p);
    // Corners have even indexes and the middles of sides odd ones, going from the left bottom up
    // the left side and on round. The left bottom corner lies at (-2, -1) from the centre and
    // turns to (1, -2), which gives (11, 18).
    const std::array<CGePoint, kCRectOutlinePoints> want{
        {{11, 18}, {10, 18}, {9, 18}, {9, 20}, {9, 22}, {10, 22}, {11, 22}, {11, 20}}};
    for (size_t i = 0; i < p.size(); ++i)
        EXPECT_TRUE(annNear(p[i], want[i], 1e-12)) << i;
    const CGeRect& box = r->Extents();
    EXPECT_NEAR(box.left, 9, 1e-12);
    EXPECT_NEAR(box.bottom, 18, 1e-12);
    EXPECT_NEAR(box.right, 11, 1e-12);
    EXPECT_NEAR(box.top, 22, 1e-12);
}

TEST_F(ClipRectTest, APickInsideHitsAndOneOnTheBorderDoesNot)
{
    ZvDbClipRect* r = Add({0, 0}, 10, 10, kPi / 6);
    // A square box with half side `d` around a point, standing for the cursor's pick box.
    const auto box = [](double x, double y, double d) { return CGeRect{x - d, y - d, x + d, y + d}; };
    // The second argument asks for a crossing box and the third for a pick. A pick counts the
    // inside as part of the rectangle.
    EXPECT_TRUE(r->HitRect(box(1, 1, 0.1), false, true, kRegenStepNone));
    std::array<CGePoint, 5> corners{};
    r->GetCorners(corners);
    // The rectangle is turned by 30 degrees, so a point on its border is taken as the middle
    // between two neighbouring corners.
    const CGePoint edge{(corners[0].x + corners[1].x) / 2, (corners[0].y + corners[1].y) / 2};
    EXPECT_FALSE(r->HitRect(box(edge.x, edge.y, 0.1), false, true, kRegenStepNone));
    EXPECT_FALSE(r->HitRect(box(20, 20, 0.1), false, true, kRegenStepNone));
    // A window takes it whole; a crossing box takes it when it meets the outline.
    EXPECT_TRUE(r->HitRect({-20, -20, 20, 20}, false, false, kRegenStepNone));
    EXPECT_FALSE(r->HitRect(box(edge.x, edge.y, 0.5), false, false, kRegenStepNone));
    EXPECT_TRUE(r->HitRect(box(edge.x, edge.y, 0.5), true, false, kRegenStepNone));
    // A crossing box wholly inside touches no side and misses, where a pick at such a place hits.
    EXPECT_FALSE(r->HitRect(box(0, 0, 0.5), true, false, kRegenStepNone));
}

TEST_F(ClipRectTest, SnapsOfferTheNearestCandidateOfEachMode)
{
    ZvDbClipRect* r = Add({0, 0}, 10, 6);
    struct Case {
        int32_t modes;
        CGePoint query;
        int32_t mode;
        CGePoint point;
    };
    // The rectangle spans x -5 to 5 and y -3 to 3. In the last case three modes compete: from
    // (-4.5, 2.9) the corner (-5, 3) is about 0.5 away and the middle of the left side 2.9, so the
    // corner wins.
    const std::vector<Case> cases{
        {kOsnapCenter, {1, 1}, kOsnapCenter, {0, 0}},
        {kOsnapEndpoint, {4, 2}, kOsnapEndpoint, {5, 3}},
        {kOsnapMidpoint, {4, 2}, kOsnapMidpoint, {5, 0}},
        {kOsnapNearest, {2, 3.5}, kOsnapNearest, {2, 3}},
        {kOsnapEndpoint | kOsnapMidpoint | kOsnapCenter, {-4.5, 2.9}, kOsnapEndpoint, {-5, 3}},
    };
    for (const Case& c : cases) {
        ZvSnapQuery q;
        q.modes = c.modes;
        q.point = c.query;
        ASSERT_TRUE(r->Osnap(q)) << c.modes;
        EXPECT_EQ(q.resultMode, c.mode);
        EXPECT_TRUE(annNear(q.resultPoint, c.point)) << c.modes;
    }
    ZvSnapQuery none;
    none.modes = kOsnapPerpend; // no base point
    EXPECT_FALSE(r->Osnap(none));
}

TEST_F(ClipRectTest, GripsResizeFromTheOppositeCornerOrEdgeWithAndWithoutProportions)
{
    // `keep` is the state of the Ctrl key, which makes a corner grip hold the proportions.
    struct Case {
        int32_t grip;
        CGePoint to;
        bool keep;
        CGePoint centre;
        double w;
        double h;
    };
    // A 10 x 5 rectangle from (0, 0) to (10, 5).
    const std::vector<Case> cases{
        {0, {7, 7}, false, {7, 7}, 10, 5},
        {6, {30, 5}, false, {15, 2.5}, 30, 5},
        {6, {30, 5}, true, {15, 7.5}, 30, 15},
        {2, {-2, -1}, false, {4, 2}, 12, 6},
        {8, {12, -5}, true, {10, 0}, 20, 10},
        {7, {14, 3}, false, {7, 2.5}, 14, 5},
        {3, {-4, 3}, false, {3, 2.5}, 14, 5},
        {5, {3, 9}, false, {5, 4.5}, 10, 9},
        {9, {3, -1}, false, {5, 2}, 10, 6},
    };
    for (const Case& c : cases) {
        // A new rectangle for each case, so that no case starts from the size the one before it
        // left.
        ZvDbClipRect* r = Add({5, 2.5}, 10, 5);
        // `PutGrip` reads the keys from the shared API state, so they are set before the call.
        apiState().wndGripCtrl = c.keep;
        apiState().wndGripShift = false;
        EXPECT_TRUE(r->PutGrip(c.grip, c.to, 0.0, 0));
        EXPECT_TRUE(annNear(r->Centre(), c.centre)) << c.grip << " keep " << c.keep;
        EXPECT_NEAR(r->Width(), c.w, 1e-12) << c.grip;
        EXPECT_NEAR(r->Height(), c.h, 1e-12) << c.grip;
    }
    // The state outlives the loop; with Ctrl still set, the corner drag of the turned rectangle
    // below would keep proportions and miss its target.
    apiState().wndGripCtrl = false;
    ZvDbClipRect* r = Add({0, 0}, 2, 2);
    // Grip 9 is the last one, so 10 is refused.
    EXPECT_FALSE(r->PutGrip(10, {1, 1}, 0, 0));
    ZvGrip grip;
    ASSERT_TRUE(r->GetGrip(1, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    // The rotation grip takes its angle from the third argument.
    EXPECT_TRUE(r->PutGrip(1, {0, 0}, 1.0, 0));
    EXPECT_DOUBLE_EQ(r->Angle(), 1.0);
    // A turned rectangle keeps its far corner where it was.
    ZvDbClipRect* turned = Add({0, 0}, 4, 2, kPi / 2);
    std::array<CGePoint, kCRectOutlinePoints> before{};
    turned->GetOutlinePoints(before);
    // Grip 2 is outline point 0, here at (1, -2), and its opposite is point 4 at (-1, 2). The drag
    // changes size and centre together, which keeps point 4 in place.
    turned->PutGrip(2, {2, -3}, 0, 0);
    std::array<CGePoint, kCRectOutlinePoints> after{};
    turned->GetOutlinePoints(after);
    EXPECT_TRUE(annNear(after[4], before[4], 1e-12));
    EXPECT_TRUE(annNear(after[0], {2, -3}, 1e-12));
}

TEST_F(ClipRectTest, ScaleMirrorRotateAndMoveReportWhatChanged)
{
    ZvDbClipRect* r = Add({1, 1}, 2, 4);
    drw.UndoManager().BeginGroup();
    // One zero factor refuses the whole scaling, the valid one included, and nothing is reported.
    r->Scale({0, 0}, 0.0, 5.0);
    EXPECT_TRUE(SeenProps().empty());
    // The centre follows both factors, from (1, 1) to (2, 3), but both sides grow by the x factor:
    // the height goes from 4 to 8, not to 12.
    r->Scale({0, 0}, 2.0, 3.0);
    EXPECT_TRUE(annNear(r->Centre(), {2, 3}));
    EXPECT_DOUBLE_EQ(r->Width(), 4.0);
    EXPECT_DOUBLE_EQ(r->Height(), 8.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kCRectPropX, kCRectPropY, kCRectPropW, kCRectPropH}));
    Forget();
    // Mirroring changes the angle and never makes a side negative: across the y axis, angle 0
    // becomes pi.
    r->Mirror({0, 0}, {0, 1});
    EXPECT_NEAR(r->Angle(), kPi, 1e-12);
    EXPECT_TRUE(annNear(r->Centre(), {-2, 3}));
    EXPECT_DOUBLE_EQ(r->Width(), 4.0);
    Forget();
    // The angle goes from pi to two pi, which is stored as 0.
    r->Rotate({0, 0}, kPi);
    EXPECT_TRUE(annNear(r->Centre(), {2, -3}, 1e-12));
    EXPECT_NEAR(r->Angle(), 0.0, 1e-12);
    Forget();
    // Only x is reported, as the move leaves y as it was.
    r->Move({1, 0});
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kCRectPropX});
    drw.UndoManager().EndGroup();
    // Undo brings back every change.
    while (drw.UndoManager().Undo(*model)) {
    }
    EXPECT_TRUE(annNear(r->Centre(), {1, 1}, 1e-12));
    EXPECT_DOUBLE_EQ(r->Width(), 2.0);
}

TEST_F(ClipRectTest, RecordsReadBackInEveryVersionAndFailWhenCutOrTooLong)
{
    ZvDbClipRect* r = Add({3, 4}, 5, 6, 0.5);
    r->SetName(u"North");
    r->StoreNumber(42);
    const EntBytes bytes = EntSave(*r);
    ZvDbClipRect back(model);
    ASSERT_TRUE(EntLoad(back, bytes, kZvdVersion));
    // Comparing the whole record also catches a field that has no check of its own below.
    EXPECT_EQ(EntSave(back), bytes);
    EXPECT_EQ(back.Number(), 42u);
    EXPECT_EQ(back.Name(), u"North");
    EXPECT_DOUBLE_EQ(back.Angle(), 0.5);
    // The extents are right straight after loading, with no `Update` in between.
    EXPECT_NEAR(back.Extents().right, r->Extents().right, 1e-12);
    // Every shorter length is tried, the empty record included.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ZvDbClipRect cut(model);
        EXPECT_FALSE(EntLoad(cut, EntBytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)), kZvdVersion)) << n;
    }

    // Before version 107 one text holds the number.
    const auto old = [](std::u16string_view text, std::u16string_view name, int32_t version) {
        // Builds a record by hand in the layout of the given version: header, the number as a
        // field of its own from 107 on, a 16-bit length with that many characters, then five
        // doubles.
        EntRecordWriter w;
        w.CommonHeader(version, 0.0);
        if (version >= 107)
            w.U32(9);
        w.U16(static_cast<uint16_t>((version >= 107 ? name : text).size()));
        for (const char16_t c : version >= 107 ? name : text)
            w.U16(c);
        for (const double v : {1.0, 2.0, 3.0, 4.0, 0.0})
            w.F64(v);
        return w.bytes;
    };
    ZvDbClipRect twelve(model);
    // The text "12" becomes the number 12 and leaves the name empty.
    ASSERT_TRUE(EntLoad(twelve, old(u"12", u"", 106), 106));
    EXPECT_EQ(twelve.Number(), 12u);
    EXPECT_EQ(twelve.Name(), u"");
    EXPECT_DOUBLE_EQ(twelve.Width(), 3.0);
    ZvDbClipRect tooLongOld(model);
    // Sixteen characters in the old text fail the load; they are not cut.
    EXPECT_FALSE(EntLoad(tooLongOld, old(u"1234567890123456", u"", 106), 106));
    ZvDbClipRect named(model);
    ASSERT_TRUE(EntLoad(named, old(u"", u"abcdefghijklmnopqrstuvwxyz", 107), 107));
    // In the newer layout a long name is read in full and then cut to fifteen. Only a length above
    // 62 is refused, as the last two loads show.
    EXPECT_EQ(named.Name(), u"abcdefghijklmno");
    EXPECT_EQ(named.Number(), 9u);
    ZvDbClipRect tooLong(model);
    EXPECT_FALSE(EntLoad(tooLong, old(u"", std::u16string(63, u'x'), 107), 107));
    ZvDbClipRect longest(model);
    EXPECT_TRUE(EntLoad(longest, old(u"", std::u16string(62, u'x'), 107), 107));
}

TEST_F(ClipRectTest, ClearingAndDeletingFreeOnlyRectanglesAndLetGoOfThem)
{
    ZvDbClipRect* a = Add({0, 0}, 1, 1);
    ZvDbClipRect* b = Add({5, 0}, 1, 1);
    ZvDbClipRect* deleted = Add({9, 0}, 1, 1);
    // A deleted rectangle is marked but stays in the block's list. Clearing skips it, hence the
    // count of 2 and its place among the entities left.
    deleted->SetDeleted(true);
    // An entity that happens to carry the identifier once used to mark rectangles stays.
    ZvDbLine* line = AddLine({0, 0}, {1, 1});
    line->id = 2000333555;
    a->id = 2000333555;
    // The active rectangle and the selection both hold pointers to rectangles about to be freed,
    // so clearing must reset them.
    drw.SetActiveClipRect(b);
    model->Selection().SetEntity(*a, true);
    ZvDbLine* other = AddLine({2, 2}, {3, 3});
    // An entity of another class is refused and stays in the block.
    EXPECT_FALSE(annDeleteClipRect(*model, *other));
    EXPECT_EQ(annClearClipRects(*model), 2);
    EXPECT_EQ(drw.ActiveClipRect(), nullptr);
    EXPECT_EQ(model->Selection().Count(), 0);
    EXPECT_EQ(annGetFirstClipRect(*model), nullptr);
    std::vector<const ZvDbEntity*> left;
    for (const ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        left.push_back(e);
    EXPECT_EQ(left, (std::vector<const ZvDbEntity*>{deleted, line, other}));

    // The same check for deleting a single rectangle, which must also let go of the active
    // pointer.
    ZvDbClipRect* c = Add({0, 0}, 1, 1);
    drw.SetActiveClipRect(c);
    EXPECT_TRUE(annDeleteClipRect(*model, *c));
    EXPECT_EQ(drw.ActiveClipRect(), nullptr);
    // Nothing kept points at the freed rectangles: undo walks its records safely.
    while (drw.UndoManager().Undo(*model)) {
    }
}

TEST_F(ClipRectTest, OnlyLinesPolylinesCirclesArcsEllipsesAndRectanglesAreCurves)
{
    // An empty selection is no selection of curves.
    EXPECT_FALSE(annSelectionIsCurvesOnly(*model));
    ZvDbLine* line = AddLine({0, 0}, {1, 1});
    model->Selection().SetEntity(*line, true);
    model->Selection().SetEntity(*entAddRect(*model, {0, 0}, 2, 2, 0, 0, false), true);
    EXPECT_TRUE(annSelectionIsCurvesOnly(*model));
    // One entity that is no curve is enough to turn the answer to false.
    model->Selection().SetEntity(*Add({0, 0}, 1, 1), true);
    EXPECT_FALSE(annSelectionIsCurvesOnly(*model));
}

TEST_F(ClipRectTest, TheClippedCopyHoldsThePolylinesInsideTheTurnedRectangle)
{
    AddLine({-10, 0}, {10, 0});
    // Lies wholly outside the rectangle, so it must leave nothing in the copy.
    AddLine({100, 100}, {101, 101});
    ZvDbClipRect* r = Add({0, 0}, 4, 2, kPi / 2);
    ZvDbDrawing target;
    target.InitNew();
    ASSERT_TRUE(annCopyClippedTo(*r, *model, target));
    // Turned a quarter, the rectangle is 2 wide along x: the line runs from -1 to 1, given in the
    // rectangle's own axes (along its height).
    ZvDbBlock* into = target.Blocks().FirstBlock();
    std::vector<const ZvDbPolyline*> made;
    // The cast gives null for anything that is no polyline, so the check below also proves that
    // the line arrived as one.
    for (const ZvDbEntity* e = into->FirstEntity(); e; e = e->NextEntity())
        made.push_back(dynamic_cast<const ZvDbPolyline*>(e));
    ASSERT_EQ(made.size(), 1u);
    ASSERT_NE(made[0], nullptr);
    ASSERT_EQ(made[0]->VertexCount(), 2);
    // The length shows up in y because of the quarter turn, and the absolute value leaves the
    // direction of the polyline open.
    EXPECT_NEAR(std::fabs(made[0]->Vertex(0)->point.y - made[0]->Vertex(1)->point.y), 2.0, 1e-9);
    // Nothing inside, or no rectangle: false.
    ZvDbClipRect* empty = Add({50, -50}, 1, 1);
    EXPECT_FALSE(annCopyClippedTo(*empty, *model, target));
    // The block's first entity is the long line, not a clipping rectangle.
    EXPECT_FALSE(annCopyClippedTo(*model->FirstEntity(), *model, target));
}
