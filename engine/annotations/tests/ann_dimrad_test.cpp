// The ordinate, radial and diametric dimensions: measurement and text of each kind, the inside
// flag and the items each form emits in order, the setters' snapping and the text keeping its
// distance, a radius point on the centre, grips, transforms (negative and unequal scales
// included, checked by where the arrows point) and the reports of their setters.
#include "ann_dim_support.h"

#include "engine/annotations/ann_dimrad.h"
#include "engine/database/db_grip.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <vector>

namespace {

// For coordinates that pass through roots and trigonometry; values expected to be exact are
// compared with EXPECT_EQ instead.
constexpr double kRadEps = 1e-9;

void ExpectAt(const CGePoint& a, const CGePoint& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, kRadEps) << what;
    EXPECT_NEAR(a.y, b.y, kRadEps) << what;
}

struct Item {
    std::vector<CGePoint> points;
    int32_t tag = 0;
};

// Regenerates the entity and copies the points and tags out, because the item list dies with this
// function. The unchecked cast relies on the entity emitting only polyline items.
std::vector<Item> RadItemsOf(ZvDbEntity& e)
{
    CYqList items;
    e.Regen(items, nullptr, {});
    std::vector<Item> out;
    for (CYqObject* o = items.First(); o; o = o->Next()) {
        const auto* item = static_cast<const CItemPline*>(o);
        Item made;
        made.tag = item->tag;
        for (const CGeVertex* v = item->FirstVertex(); v; v = static_cast<const CGeVertex*>(v->Next()))
            made.points.push_back(v->point);
        out.push_back(made);
    }
    return out;
}

// The mean point of the filled arrowheads, in output order.
std::vector<CGePoint> ArrowCentres(ZvDbEntity& e)
{
    std::vector<CGePoint> out;
    for (const Item& item : RadItemsOf(e)) {
        if (item.tag != kDimItemFilled)
            continue;
        // The mean lies on the body's side of the tip, so comparing it with the tip shows which
        // way the arrow points: a tip at 10 with its base at 12.5 gives a mean beyond 10.
        CGePoint sum{0, 0};
        for (const CGePoint& p : item.points)
            sum = sum + p;
        out.push_back({sum.x / static_cast<double>(item.points.size()), sum.y / static_cast<double>(item.points.size())});
    }
    return out;
}

class DimRadial : public DimDrawingTest {};

TEST_F(DimRadial, TheOrdinateShowsTheChosenCoordinateAndReportsTheSwitch)
{
    ZvDbDimOrd* d = annAddDimOrd(*model, {25, 40}, {60, 80}, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Measurement(), 25.0);
    EXPECT_EQ(d->GetTypeName(), u"Aligned Dimension");
    EXPECT_EQ(d->GetPropRowCount(), 9);
    // Clears what creation reported, so that only the switch is seen below.
    Forget();
    EXPECT_TRUE(d->SetXOrdinate(false));
    EXPECT_EQ(d->Measurement(), 40.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimOrdPropXOrd}));
    Forget();
    // Setting the value it already has returns false and reports nothing.
    EXPECT_FALSE(d->SetXOrdinate(false));
    EXPECT_TRUE(SeenProps().empty());
}

TEST_F(DimRadial, TheOrdinateLeaderRunsTowardsTheTextWithItsStraightPartFirst)
{
    // first is where the leader starts, clear of the definition point, and second is where its
    // straight part ends.
    struct Case {
        const char* what;
        bool xOrd;
        CGePoint text;
        CGePoint first;
        CGePoint second;
    };
    // EXO 0.625 and twice ASZ 2.5 of the standard style.
    const Case cases[] = {
        {"x, text below", true, {60, 10}, {25, 40 - 0.625}, {25, 40 - 5.625}},
        {"x, text above", true, {60, 70}, {25, 40.625}, {25, 45.625}},
        {"y, text left", false, {0, 60}, {25 - 0.625, 40}, {25 - 5.625, 40}},
        {"y, text right", false, {90, 60}, {25.625, 40}, {30.625, 40}},
    };
    // With the text below, the leader starts at 40 - 0.625 = 39.375 and runs straight for 5 more,
    // down to 34.375. The side of the text picks the sign, and the kind of ordinate picks the
    // axis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbDimOrd* d = annAddDimOrd(*model, {25, 40}, c.text, c.xOrd);
        const std::vector<Item> items = RadItemsOf(*d);
        ASSERT_GE(items.size(), 3u);
        ASSERT_EQ(items[0].points.size(), 1u);
        ExpectAt(items[0].points[0], {25, 40}, "definition point");
        ASSERT_EQ(items[1].points.size(), 4u);
        ExpectAt(items[1].points[0], c.first, "offset");
        ExpectAt(items[1].points[1], c.second, "straight part");
        // The leader ends at the text frame, short of the text point.
        const CGePoint end = items[1].points[3];
        // The end shares the text's x for an x-ordinate and its y for a y-ordinate. Along the
        // other axis it stops at the frame, so that distance is only bounded.
        EXPECT_NEAR(c.xOrd ? end.x : end.y, c.xOrd ? c.text.x : c.text.y, kRadEps);
        EXPECT_LT(std::fabs(c.xOrd ? end.y - c.text.y : end.x - c.text.x), 20.0);
    }
}

TEST_F(DimRadial, AnOrdinateTextNearTheAxisSnapsAndFollowsTheDefinitionPoint)
{
    // The text is 0.8 off the vertical through x = 25, near enough to snap: x becomes 25 and y
    // stays 10.
    ZvDbDimOrd* d = annAddDimOrd(*model, {25, 40}, {25.8, 10}, true);
    ExpectAt(d->TextPos(), {25, 10}, "snapped");
    EXPECT_TRUE(d->DimFlags() & kDimFlagTextCentred);
    // The definition point moves by (5, 5), but only the snapped x follows, from 25 to 30; the
    // text keeps its y of 10.
    d->SetDefPoint({30, 45});
    ExpectAt(d->TextPos(), {30, 10}, "dragged along");
    // At x = 40 the text is 10 away from the axis at 30, too far to snap, so the centred flag
    // goes.
    d->SetTextPos(-1.0, {40, 10});
    EXPECT_FALSE(d->DimFlags() & kDimFlagTextCentred);
    // A horizontal text style turns the x-ordinate's text level.
    standard->textInsideHorizontal = 1;
    ZvDimText t;
    d->BuildText(u"AA", d->TextPos(), 0.0, nullptr, 0.0, 0, t);
    // Corners 0 and 3 at the same height mean that this edge of the text frame is level.
    EXPECT_NEAR(t.frame[3].y, t.frame[0].y, kRadEps);
}

TEST_F(DimRadial, TheOrdinateElevationRowIsAReportedChange)
{
    ZvDbDimOrd* d = annAddDimOrd(*model, {25, 40}, {60, 80}, true);
    Forget();
    CUndoManager& undo = drw.UndoManager();
    // The group makes the edit one undo step, which the single Undo below takes back.
    undo.BeginGroup();
    ASSERT_TRUE(d->PutPropTextAll(kEntPropZ, u"7.5"));
    undo.EndGroup();
    EXPECT_EQ(d->Elevation(), 7.5);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kEntPropZ}));
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(undo.Undo(*model));
    EXPECT_EQ(d->Elevation(), 0.0);
}

TEST_F(DimRadial, TheRadiusShowsItsPrefixAndTheInsideFormDrawsTheCentrePoint)
{
    // The text at 20 lies beyond the radius of 10, which selects the outside form.
    ZvDbDimRad* out = annAddDimRad(*model, {0, 0}, {10, 0}, {20, 0});
    EXPECT_EQ(out->Measurement(), 10.0);
    EXPECT_EQ(out->Angle(), 0.0);
    EXPECT_FALSE(out->TextInside());
    EXPECT_EQ(out->FormatMeasure(u"R"), u"R10");
    // A template in the style takes the place of the default prefix and is not added to it: r10,
    // not Rr10.
    standard->SetTemplate(u"r<>");
    EXPECT_EQ(out->FormatMeasure(u"R"), u"r10");
    // The style is shared by the dimensions of the drawing, so the template is cleared before the
    // items are checked.
    standard->SetTemplate(u"");
    std::vector<Item> items = RadItemsOf(*out);
    ASSERT_GE(items.size(), 3u);
    ASSERT_EQ(items[0].points.size(), 2u);
    ExpectAt(items[0].points[0], {0, 0}, "centre line start");
    ExpectAt(items[0].points[1], {10, 0}, "centre line end");
    // The leader starts at the arrow's base, one arrow size of 2.5 beyond the radius point: 10 +
    // 2.5 = 12.5. In the inside form below it is 10 - 2.5 = 7.5.
    ExpectAt(items[1].points[0], {12.5, 0}, "leader from the arrow's base");
    EXPECT_GT(ArrowCentres(*out).at(0).x, 10.0);

    ZvDbDimRad* in = annAddDimRad(*model, {0, 0}, {10, 0}, {5, 0});
    EXPECT_TRUE(in->TextInside());
    items = RadItemsOf(*in);
    // The inside form emits a single point at the centre where the outside form draws a line from
    // the centre to the radius point.
    ASSERT_EQ(items[0].points.size(), 1u);
    ExpectAt(items[0].points[0], {0, 0}, "centre point");
    ExpectAt(items[1].points[0], {7.5, 0}, "leader inside");
    EXPECT_LT(ArrowCentres(*in).at(0).x, 10.0);
}

TEST_F(DimRadial, TheRadialTextKeepsItsDistanceAndSnapsBackOntoTheRay)
{
    ZvDbDimRad* d = annAddDimRad(*model, {0, 0}, {10, 0}, {20, 0});
    // Moving the centre leaves the radius point at (10, 0), so the ray now falls from (0, 5)
    // through it.
    d->SetCenter({0, 5});
    // The text stays 10 beyond the radius point on the new ray.
    const double a = std::atan2(-5.0, 10.0);
    // The ray's angle is about -0.464, which puts the text at about (18.94, -4.47).
    ExpectAt(d->TextPos(), {10 + 10 * std::cos(a), 10 * std::sin(a)}, "kept its distance");
    d->SetCenter({0, 0});
    // The text is 0.5 off the ray and snaps. It keeps its distance from the centre, about 15.008,
    // and is not projected to x = 15.
    d->SetTextPos({15, 0.5}, -1.0);
    ExpectAt(d->TextPos(), {std::hypot(15.0, 0.5), 0}, "snapped onto the ray");
    // This point is far from the ray, so the ray turns to it instead. The radius stays 10, which
    // takes the radius point to (0, 10).
    d->SetTextPos({0, 20}, -1.0);
    ExpectAt(d->TextPos(), {0, 20}, "turned");
    ExpectAt(d->RadiusPoint(), {0, 10}, "radius point follows");
    d->Rotate({0, 0}, kGeHalfPi);
    EXPECT_NEAR(d->Angle(), kGePi, kRadEps);
}

TEST_F(DimRadial, ARadiusPointOnTheCentreKeepsTheLastDirection)
{
    // The cast gives both elements one type, so that a single loop runs the same checks on the
    // radial and the diametric dimension.
    for (ZvDbDimRad* d : {annAddDimRad(*model, {0, 0}, {0, 10}, {0, 20}),
                          static_cast<ZvDbDimRad*>(annAddDimDia(*model, {0, 0}, {0, 10}, {0, 20}))}) {
        // With the two points equal there is no direction to compute, and atan2(0, 0) would give
        // 0. The quarter turn expected below has to come from the direction held before.
        d->SetRadiusPoint({0, 0});
        EXPECT_NEAR(d->Angle(), kGeHalfPi, kRadEps);
        EXPECT_EQ(d->Measurement(), 0.0);
        EXPECT_FALSE(d->TextInside());
        // The text keeps its distance 10 from the radius point, along the last direction.
        ExpectAt(d->TextPos(), {0, 10}, "text kept its distance");
        // Placing the text while the radius is zero must not divide by that length, hence the
        // checks for finite points and extents.
        d->SetTextPos({0.2, 15}, -1.0);
        EXPECT_TRUE(std::isfinite(d->TextPos().x) && std::isfinite(d->RadiusPoint().x));
        d->Update();
        EXPECT_TRUE(std::isfinite(d->Extents().left) && std::isfinite(d->Extents().top));
        if (auto* dia = dynamic_cast<ZvDbDimDia*>(d))
            ExpectAt(dia->GetFarPoint(), {0, 0}, "far point on the centre");
    }
}

TEST_F(DimRadial, TheDiameterShowsItsSignAndItsFarPoint)
{
    ZvDbDimDia* d = annAddDimDia(*model, {0, 0}, {10, 0}, {20, 0});
    EXPECT_EQ(d->Measurement(), 20.0);
    // The far point is the radius point mirrored through the centre: 2 * 0 - 10 = -10.
    ExpectAt(d->GetFarPoint(), {-10, 0}, "far point");
    EXPECT_EQ(d->FormatDiameter(), u"\u220520");
    // The sign belongs to the default text only: an override that holds the placeholder gets the
    // bare number, and so does a template.
    d->SetText(u"<> H7");
    EXPECT_EQ(d->FormatDiameter(), u"20 H7");
    // The override is emptied first, so that the template alone shapes the next text.
    d->SetText(u"");
    standard->SetTemplate(u"D<>");
    EXPECT_EQ(d->FormatDiameter(), u"D20");
    standard->SetTemplate(u"");
    // Outside: the tail behind the far arrow, the whole diameter, the leader, both arrows.
    std::vector<Item> items = RadItemsOf(*d);
    // The far arrow has its tip at -10 and its base at -12.5, and the tail runs on for another 2.5
    // to -15.
    ExpectAt(items[0].points[0], {-15, 0}, "tail start");
    ExpectAt(items[0].points[1], {-12.5, 0}, "tail end");
    ExpectAt(items[1].points[0], {-10, 0}, "diameter start");
    ExpectAt(items[1].points[1], {10, 0}, "diameter end");
    const std::vector<CGePoint> arrows = ArrowCentres(*d);
    // The far arrow comes first and the radius point's arrow last. Both bodies lie outside the
    // circle, with their tips pointing inwards.
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_LT(arrows[0].x, -10.0);
    EXPECT_GT(arrows[1].x, 10.0);

    ZvDbDimDia* in = annAddDimDia(*model, {0, 0}, {10, 0}, {5, 0});
    EXPECT_TRUE(in->TextInside());
    items = RadItemsOf(*in);
    ASSERT_EQ(items[0].points.size(), 1u);
    // With the text inside, only the radius point's arrow is drawn, and its body lies within the
    // circle.
    ASSERT_EQ(ArrowCentres(*in).size(), 1u);
    EXPECT_LT(ArrowCentres(*in)[0].x, 10.0);
}

TEST_F(DimRadial, TheDiameterSettersAndGripsKeepItsShape)
{
    ZvDbDimDia* d = annAddDimDia(*model, {0, 0}, {10, 0}, {20, 0});
    // The new point is also 10 from the centre, so the diameter stays 20 while the direction turns
    // a quarter; the text stays 10 beyond the point, at (0, 20).
    d->SetRadiusPoint({0, 10});
    EXPECT_NEAR(d->Angle(), kGeHalfPi, kRadEps);
    EXPECT_EQ(d->Measurement(), 20.0);
    ExpectAt(d->TextPos(), {0, 20}, "text kept its distance");

    ZvDbDimDia* g = annAddDimDia(*model, {0, 0}, {10, 0}, {20, 0});
    ZvGrip grip;
    ASSERT_TRUE(g->GetGrip(kDimDiaGripFar, grip));
    ExpectAt(grip.position, {-10, 0}, "far grip");
    // Dragging the far grip moves the radius point to the mirrored place: (0, -10) gives (0, 10),
    // and the far point follows from that.
    ASSERT_TRUE(g->PutGrip(kDimDiaGripFar, {0, -10}, 0.0, 0));
    ExpectAt(g->RadiusPoint(), {0, 10}, "reflected");
    // An index that is not one of the diameter's grips is refused.
    EXPECT_FALSE(g->PutGrip(4, {0, 0}, 0.0, 0));

    ZvDbDimDia* s = annAddDimDia(*model, {0, 0}, {10, 0}, {20, 0});
    // The text is 0.5 off the ray and snaps at its distance from the centre: 14.5 squared plus 0.5
    // squared is 210.5.
    s->SetTextPos({14.5, 0.5}, 1.0);
    ExpectAt(s->TextPos(), {std::sqrt(210.5), 0}, "snapped");
    EXPECT_EQ(s->Angle(), 0.0);
    // At 3 off the ray the point is taken as given, and the radius point turns towards it at an
    // unchanged distance of 10.
    s->SetTextPos({14, 3}, 1.0);
    ExpectAt(s->TextPos(), {14, 3}, "taken");
    EXPECT_NEAR(std::hypot(s->RadiusPoint().x, s->RadiusPoint().y), 10.0, kRadEps);
    EXPECT_NEAR(s->Angle(), std::atan2(3.0, 14.0), kRadEps);
}

TEST_F(DimRadial, ScalesTurnTheArrowsWithThePoints)
{
    struct Case {
        const char* what;
        double sx;
        double sy;
    };
    // Unequal factors change the direction: the text goes from (20, 20) to (40, 20), from 45
    // degrees to about 26.6. A negative x mirrors it to 135 degrees, and the uniform scale leaves
    // it alone.
    for (const Case c : {Case{"unequal", 2.0, 1.0}, Case{"negative x", -1.0, 1.0}, Case{"negative y", 1.0, -2.0},
                         Case{"uniform", 3.0, 3.0}}) {
        SCOPED_TRACE(c.what);
        for (ZvDbDimRad* d : {annAddDimRad(*model, {0, 0}, {10, 10}, {20, 20}),
                              static_cast<ZvDbDimRad*>(annAddDimDia(*model, {0, 0}, {10, 10}, {20, 20}))}) {
            // The base point is also the centre, so the centre stays at the origin and the points
            // below can be used as vectors from it.
            d->Scale({0, 0}, c.sx, c.sy);
            d->Update();
            const CGePoint t = d->TextPos();
            // Comparing cosine and sine accepts an angle that differs by a whole turn.
            EXPECT_NEAR(std::cos(d->Angle()), t.x / std::hypot(t.x, t.y), kRadEps);
            EXPECT_NEAR(std::sin(d->Angle()), t.y / std::hypot(t.x, t.y), kRadEps);
            // The radius point's arrow lies between the radius point and the text, outside the circle.
            const CGePoint arrow = ArrowCentres(*d).back();
            const CGePoint r = d->RadiusPoint();
            // A positive dot product with the text's direction means that the arrow's body lies on
            // the text's side of the radius point.
            EXPECT_GT((arrow.x - r.x) * t.x + (arrow.y - r.y) * t.y, 0.0);
            const double radius = std::hypot(r.x, r.y);
            // The measurement follows the scaled radius point: factors 2 and 1 take (10, 10) to
            // (20, 10), a radius of about 22.36 and a diameter of about 44.72.
            EXPECT_NEAR(d->Measurement(), dynamic_cast<ZvDbDimDia*>(d) ? 2.0 * radius : radius, kRadEps);
        }
    }
}

TEST_F(DimRadial, SettersReportTheirIdsInOrderAndTheFarPointIsReadOnly)
{
    ZvDbDimRad* r = annAddDimRad(*model, {0, 0}, {10, 0}, {20, 0});
    Forget();
    r->SetCenter({1, 1});
    // The radius point is not in the list because it stays put; the text is, because it moves to
    // the new ray.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimRadPropCpX, kDimRadPropCpY, kDimRadPropTpX, kDimRadPropTpY}));
    ZvDbDimDia* d = annAddDimDia(*model, {0, 0}, {10, 0}, {20, 0});
    Forget();
    d->Move({1, 2});
    // A move reports the three points that can be set, in the order centre, radius point, text.
    // The far point follows from the first two and is not reported.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kDimDiaPropCpX, kDimDiaPropCpY, kDimDiaPropRpX, kDimDiaPropRpY,
                                                 kDimDiaPropTpX, kDimDiaPropTpY}));
    ASSERT_TRUE(d->GetProp(kDimDiaPropFpX));
    // After the move the centre is at x = 1 and the radius point at x = 11, so the far point is at
    // 2 * 1 - 11 = -9.
    EXPECT_DOUBLE_EQ(apiRegisters().real, -9.0);
    // PutProp takes its value from this register, so it is filled before the call. The far point
    // and the measurement are derived, so writing them is refused.
    apiRegisters().real = 5.0;
    EXPECT_FALSE(d->PutProp(kDimDiaPropFpX, kApiTypeReal));
    EXPECT_FALSE(d->PutPropText(kDimDiaPropFpY, u"3"));
    EXPECT_FALSE(d->PutProp(kDimPropMeas, kApiTypeReal));
    EXPECT_EQ(d->GetPropRowCount(), 11);
    EXPECT_EQ(r->GetPropRowCount(), 10);
    EXPECT_EQ(d->GetTypeName(), u"Diametric Dimension");
    EXPECT_EQ(r->GetTypeName(), u"Radial Dimension");
}

} // namespace
