// The angular dimension: the arc of three points and of two lines over every sector and a reflex
// angle, the cases without an arc keeping the last geometry, text positions on, before and beyond
// the arc and the text grip, the arc broken around its text and its point count, the angle texts
// of every unit and precision with their carries, grips, transforms with their reports, the
// property rows of each mode and the snapshot in a buffer of exactly its size.
#include "ann_dim_support.h"
#include "ann_test_support.h"

#include "engine/annotations/ann_dimang.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_tolerances.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Used for angles in radians and also for a radius, as an absolute difference.
constexpr double kAngEps = 1e-9;

// Regenerates the entity and copies the vertices of each item, so the result stays valid after the
// local list is gone. Each item is taken to be a polyline: the cast isn't checked at run time. An
// item without vertices still gives an entry, which means an empty result stands for nothing
// drawn.
std::vector<std::vector<CGePoint>> AngItemsOf(ZvDbEntity& e)
{
    CYqList items;
    e.Regen(items, nullptr, {});
    std::vector<std::vector<CGePoint>> out;
    for (CYqObject* o = items.First(); o; o = o->Next()) {
        std::vector<CGePoint> points;
        for (const CGeVertex* v = static_cast<const CItemPline*>(o)->FirstVertex(); v;
             v = static_cast<const CGeVertex*>(v->Next()))
            points.push_back(v->point);
        out.push_back(points);
    }
    return out;
}

// The items whose every point lies on the circle of the arc (the arc's pieces).
std::vector<std::vector<CGePoint>> ArcPieces(ZvDbDimAng& d)
{
    // Picks out the arc by geometry, as the items carry no label here. The tolerance is a
    // thousandth of the radius, 0.04 at a radius of 40. An extension line runs along a ray and
    // leaves the circle, so it fails the test.
    std::vector<std::vector<CGePoint>> pieces;
    for (const auto& item : AngItemsOf(d)) {
        // A lone point on the circle would pass the distance check without being a piece of the
        // arc.
        if (item.size() < 2)
            continue;
        bool onArc = true;
        for (const CGePoint& p : item)
            onArc = onArc && std::fabs(geDistance(d.Centre(), p) - d.Radius()) < d.Radius() * 1e-3;
        if (onArc)
            pieces.push_back(item);
    }
    return pieces;
}

// Both helpers empty the report log after adding a dimension, so a test sees only the reports of
// its own later calls. The text position defaults to 0.5, the middle of the arc.
class DimAng : public DimDrawingTest {
protected:
    ZvDbDimAng* Three(const CGePoint& c, const CGePoint& p1, const CGePoint& p2, const CGePoint& arc, double t = 0.5)
    {
        ZvDbDimAng* d = annAddDimAng(*model, c, p1, p2, arc, t);
        EXPECT_NE(d, nullptr);
        Forget();
        return d;
    }
    // The first line p1-p2, the second p3-p4.
    ZvDbDimAng* Lines(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3, const CGePoint& p4,
                      const CGePoint& arc, double t = 0.5)
    {
        // The order changes here: the helper takes the four line points first, while the function
        // it calls wants the arc point and the text position between the two lines.
        ZvDbDimAng* d = annAddDimAng2(*model, p1, p2, arc, t, p3, p4);
        EXPECT_NE(d, nullptr);
        Forget();
        return d;
    }
};

TEST_F(DimAng, ThreePointsPickTheAngleTheArcPointLiesIn)
{
    // The four arc points are (5, 5) with different signs, all at the distance sqrt(50) from the
    // centre. That distance sets the radius, not the 10 at which the measured points lie.
    const double r = std::sqrt(50.0);
    struct Case {
        CGePoint arc;
        double sweep;
        CGePoint start;
        CGePoint end;
        CGePoint ext1;
    };
    // Only the arc point inside the right angle between the rays gives 90 degrees. The other three
    // quadrants all belong to the same angle of 270 degrees, so they share their start, end and
    // first extension origin.
    const Case cases[] = {
        {{5, 5}, kGeHalfPi, {r, 0}, {0, r}, {10, 0}},
        // The reflex angle runs from the ray through (0, 10) round to the one through (10, 0).
        {{-5, -5}, 3 * kGeHalfPi, {0, r}, {r, 0}, {0, 10}},
        {{5, -5}, 3 * kGeHalfPi, {0, r}, {r, 0}, {0, 10}},
        {{-5, 5}, 3 * kGeHalfPi, {0, r}, {r, 0}, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arc.x << "," << c.arc.y);
        ZvDbDimAng* d = Three({0, 0}, {10, 0}, {0, 10}, c.arc);
        EXPECT_FALSE(d->TwoLines());
        EXPECT_EQ(d->DimFlags() & kDimAngFlagNoArc, 0u);
        EXPECT_NEAR(d->Measurement(), c.sweep, kAngEps);
        EXPECT_TRUE(annNear(d->ArcStart(), c.start, 1e-9));
        EXPECT_TRUE(annNear(d->ArcEnd(), c.end, 1e-9));
        EXPECT_TRUE(annNear(d->ExtOrigin(1), c.ext1));
        // The length is the sweep in radians times the radius: for the first case 1.5708 * 7.071,
        // about 11.107.
        EXPECT_NEAR(d->ArcLength(), c.sweep * r, 1e-9);
        // The arc point moves onto the arc a quarter of the sweep from its start.
        const double quarter = geAngle({0, 0}, c.start) + c.sweep / 4.0;
        // The point read back is therefore not the one given. (5, 5) lies at 45 degrees and comes
        // back at 22.5; for the reflex angle it is 90 + 67.5 = 157.5 degrees.
        EXPECT_TRUE(annNear(d->ArcPoint(), {r * std::cos(quarter), r * std::sin(quarter)}, 1e-9));
    }
}

TEST_F(DimAng, TwoLinesPickTheirSectorAndTheOutermostEnds)
{
    struct Case {
        CGePoint arc;
        double startAngle;
        CGePoint ext1;
        CGePoint ext2;
    };
    // Lines through the origin: (-10, 0)-(10, 0) and (0, -8)-(0, 6).
    const Case cases[] = {
        {{3, 4}, 0.0, {10, 0}, {0, 6}},
        {{-3, 4}, kGeHalfPi, {0, 6}, {-10, 0}},
        {{-3, -4}, kGePi, {-10, 0}, {0, -8}},
        {{3, -4}, 3 * kGeHalfPi, {0, -8}, {10, 0}},
    };
    // All four sectors measure 90 degrees, so the sweep can't tell them apart; the start angle and
    // the two extension origins do. The arc point at (3, 4), whatever its signs, is 5 from the
    // crossing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arc.x << "," << c.arc.y);
        ZvDbDimAng* d = Lines({-10, 0}, {10, 0}, {0, -8}, {0, 6}, c.arc);
        EXPECT_TRUE(d->TwoLines());
        EXPECT_TRUE(annNear(d->Centre(), {0, 0}));
        EXPECT_NEAR(d->Radius(), 5.0, kAngEps);
        EXPECT_NEAR(d->Measurement(), kGeHalfPi, kAngEps);
        EXPECT_NEAR(geNormAngle(geAngle({0, 0}, d->ArcStart()) - c.startAngle), 0.0, 1e-9);
        EXPECT_TRUE(annNear(d->ExtOrigin(1), c.ext1, 1e-9));
        EXPECT_TRUE(annNear(d->ExtOrigin(2), c.ext2, 1e-9));
    }
    // Lines that meet beyond their ends, at 60 degrees: the centre is where their lines cross.
    const CGePoint far{20 * std::cos(kGePi / 3), 20 * std::sin(kGePi / 3)};
    // The second line runs from 5 to 20 units from the origin and the first from 5 to 10, so
    // neither reaches the crossing. The arc point (4, 1) lies at about 14 degrees, inside the 60
    // degree sector and not the one of 120 beside it. The extension lines start at the far ends.
    ZvDbDimAng* d = Lines({5, 0}, {10, 0}, {far.x / 4, far.y / 4}, far, {4, 1});
    EXPECT_TRUE(annNear(d->Centre(), {0, 0}, 1e-9));
    EXPECT_NEAR(d->Measurement(), kGePi / 3, 1e-9);
    EXPECT_TRUE(annNear(d->ExtOrigin(1), {10, 0}, 1e-9));
    EXPECT_TRUE(annNear(d->ExtOrigin(2), far, 1e-9));
}

TEST_F(DimAng, NoArcSetsTheFlagAndKeepsTheLastGeometry)
{
    struct Case {
        const char* what;
        bool lines;
        std::function<void(ZvDbDimAng&)> spoil;
    };
    // Each entry spoils a good dimension in one way. The first line is definition points 1 and 3
    // and the second is 2 and 4, which is why the entries for two lines move the second pair.
    const std::vector<Case> cases = {
        {"arc point on the centre", false, [](ZvDbDimAng& d) { d.SetArcPoint({0, 0}); }},
        {"coincident rays", false, [](ZvDbDimAng& d) { d.SetDefPoint(2, {20, 0}); }},
        {"first point on the centre", false, [](ZvDbDimAng& d) { d.SetDefPoint(1, {0, 0}); }},
        {"parallel lines", true,
         [](ZvDbDimAng& d) {
             // Between these two calls the second line runs from (-10, 3) to (0, 6) and would give
             // another angle. The kept sweep can match only if the geometry is worked out by the
             // update and not by each setter.
             d.SetDefPoint(4, {-10, 3});
             d.SetDefPoint(2, {10, 3});
         }},
        {"one line on the other", true,
         [](ZvDbDimAng& d) {
             // Here too the line has a crossing between the two calls, and only the finished pair
             // lies on the first line.
             d.SetDefPoint(4, {-3, 0});
             d.SetDefPoint(2, {3, 0});
         }},
        {"arc point on the lines' crossing", true, [](ZvDbDimAng& d) { d.SetArcPoint({0, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbDimAng* d = c.lines ? Lines({-10, 0}, {10, 0}, {0, -8}, {0, 6}, {3, 4}) : Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
        // These values are taken before the edit and compared exactly below where nothing may be
        // worked out again, since even a rounding difference would mean the geometry had been
        // replaced.
        const double sweep = d->Measurement();
        const CGePoint start = d->ArcStart();
        const CGePoint text = d->TextPoint();
        const CGeRect box = d->Extents();
        c.spoil(*d);
        d->Update();
        EXPECT_NE(d->DimFlags() & kDimAngFlagNoArc, 0u);
        EXPECT_EQ(d->Measurement(), sweep);
        EXPECT_EQ(d->ArcStart(), start);
        EXPECT_EQ(d->TextPoint(), text);
        EXPECT_EQ(d->Extents().left, box.left);
        EXPECT_EQ(d->Extents().top, box.top);
        // The dimension goes on being drawn with the geometry it had last.
        EXPECT_FALSE(AngItemsOf(*d).empty());
    }
    // A dimension that never had an arc draws nothing; the flag clears once it has one.
    ZvDbDimAng* never = Three({0, 0}, {10, 0}, {20, 0}, {5, 5});
    // Both points lie on the ray along +x, so there has been no earlier geometry to fall back on.
    EXPECT_NE(never->DimFlags() & kDimAngFlagNoArc, 0u);
    EXPECT_TRUE(AngItemsOf(*never).empty());
    // One point is enough to repair it: the arc point (5, 5) was kept and now lies between the two
    // rays.
    never->SetDefPoint(2, {0, 10});
    never->Update();
    EXPECT_EQ(never->DimFlags() & kDimAngFlagNoArc, 0u);
    EXPECT_NEAR(never->Measurement(), kGeHalfPi, kAngEps);
}

TEST_F(DimAng, TheTextSitsOnBeforeOrBeyondTheArc)
{
    const double r = 10.0;
    const double length = kGeHalfPi * r;
    struct Case {
        double t;
        CGePoint at;
        bool onArc;
    };
    // The position is a fraction of the arc's length, here 15.708 at radius 10. Outside 0 to 1 the
    // text goes on along the tangent: -0.5 lies 7.854 before the start at (10, -7.854), and 1.5
    // lies 7.854 past the end at (-7.854, 10). Both ends still count as on the arc.
    const Case cases[] = {
        {0.5, {r * std::cos(kGePi / 4), r * std::sin(kGePi / 4)}, true},
        {0.0, {r, 0}, true},
        {1.0, {0, r}, true},
        {-0.5, {r, -0.5 * length}, false},
        {1.5, {-0.5 * length, r}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ZvDbDimAng* d = Three({0, 0}, {20, 0}, {0, 20}, {6, 8}, c.t);
        EXPECT_TRUE(annNear(d->TextPoint(), c.at, 1e-9));
        EXPECT_EQ((d->DimFlags() & kDimAngFlagTextOnArc) != 0, c.onArc);
    }
    ZvDbDimAng* d = Three({0, 0}, {20, 0}, {0, 20}, {6, 8});
    // The limits of 10 and -10 are themselves refused, as is a value that is no number, and the
    // old position stays.
    for (const double refused : {10.0, -10.0, 11.0, std::nan("")}) {
        EXPECT_FALSE(d->SetTextPos(refused));
        EXPECT_EQ(d->TextPos(), 0.5);
    }
    EXPECT_TRUE(d->SetTextPos(9.99));
    // A single entry in the log shows that the refused calls reported nothing.
    EXPECT_TRUE(SeenProps() == std::vector<int32_t>{kDimAngPropTPos});
}

TEST_F(DimAng, TheTextGripIsReportedAndFindsThePositionAlongOrBeyondTheArc)
{
    ZvDbDimAng* d = Three({0, 0}, {20, 0}, {0, 20}, {6, 8});
    const double r = 10.0;
    const double length = kGeHalfPi * r;
    struct Case {
        CGePoint p;
        double t;
    };
    // The point at 22.5 of 90 degrees gives 0.25. The second one lies about 8 degrees short of the
    // middle and would give 0.41 if the text weren't drawn to the centre. The last two lie on the
    // tangents beyond the ends, where the distance is divided by the arc's length.
    const Case cases[] = {
        {{r * std::cos(kGePi / 8), r * std::sin(kGePi / 8)}, 0.25},
        // Within the tolerance (half the text height) of the arc's middle the text centres.
        {{r * std::cos(kGePi / 4) + 1.0, r * std::sin(kGePi / 4) - 1.0}, 0.5},
        {{r, -0.5 * length}, -0.5},
        {{-0.25 * length, r}, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // The text is put at 0.9 first because no case expects that value, so a grip that did
        // nothing would fail. The update brings the geometry in line, and emptying the log leaves
        // only the report of the grip.
        d->SetTextPos(0.9);
        d->Update();
        Forget();
        ASSERT_TRUE(d->PutGrip(4, c.p, 0.0, 1));
        EXPECT_NEAR(d->TextPos(), c.t, 1e-9);
        EXPECT_EQ(SeenProps(), std::vector<int32_t>{kDimAngPropTPos});
        EXPECT_TRUE(drw.modified);
    }
}

TEST_F(DimAng, TheArcBreaksAroundItsTextAndFollowsTheSweep)
{
    // The text far beyond the arc: one piece of one point per three degrees, five at least.
    for (const auto& [degrees, points] : std::vector<std::pair<double, size_t>>{{10, 5}, {90, 30}, {300, 100}}) {
        SCOPED_TRACE(degrees);
        const double a = degrees * kGePi / 180;
        // The text at 9.0 lies far past the end and can't break the arc. The arc point on the
        // bisector selects the sweep from the first ray, also at 300 degrees. One point per three
        // degrees gives 100 and 30; 10 degrees would give about three, so the minimum of five
        // applies.
        ZvDbDimAng* d = Three({0, 0}, {50, 0}, {50 * std::cos(a), 50 * std::sin(a)},
                              {40 * std::cos(a / 2), 40 * std::sin(a / 2)}, 9.0);
        const auto pieces = ArcPieces(*d);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].size(), points);
    }
    // The text centred on the middle of the arc: two pieces, none reaching into the text.
    standard->textVertical = 0;
    // The style is changed only after the loop above, which needs an unbroken arc. Here the text
    // takes its default place at the middle, 45 degrees, on an arc of radius 42.4.
    ZvDbDimAng* d = Three({0, 0}, {50, 0}, {0, 50}, {30, 30});
    const auto pieces = ArcPieces(*d);
    ASSERT_EQ(pieces.size(), 2u);
    const double middle = kGePi / 4;
    // At this radius 0.02 radians are about 0.85 units along the arc, kept free on either side of
    // the middle.
    for (const auto& piece : pieces)
        for (const CGePoint& p : piece)
            EXPECT_GT(std::fabs(geAngle({0, 0}, p) - middle), 0.02);
    // With the arrows inside, the first piece starts where the body of the first arrow ends. If
    // they stand outside, this check asks for nothing.
    EXPECT_TRUE(annNear(pieces.front().front(), d->ArrowBody(1), 1e-9) || d->ArrowsOutside());
}

TEST_F(DimAng, TheArrowsStandOutsideAShortArc)
{
    // Arrow sizes 2.5 each: outside when 12.5 exceeds the arc's length.
    for (const auto& [length, outside] : std::vector<std::pair<double, bool>>{{10, true}, {13, false}}) {
        // The radius is chosen to make a quarter circle of the wanted length: 10 gives 6.366 and
        // 13 gives 8.276. The two lengths lie on either side of the limit of 12.5, which is five
        // arrow sizes.
        const double r = length / kGeHalfPi;
        ZvDbDimAng* d = Three({0, 0}, {100, 0}, {0, 100}, {r / std::sqrt(2.0), r / std::sqrt(2.0)}, 5.0);
        EXPECT_EQ(d->ArrowsOutside(), outside) << length;
        if (outside) {
            // Outside, each body lies one arrow size along the tangent, away from the arc.
            EXPECT_TRUE(annNear(d->ArrowBody(1), {r, -2.5}, 1e-9));
            EXPECT_TRUE(annNear(d->ArrowBody(2), {-2.5, r}, 1e-9));
        } else {
            // Inside, the arrow size is measured along the arc: 2.5 / 8.276 is about 0.302 radians
            // from either end.
            EXPECT_NEAR(geAngle({0, 0}, d->ArrowBody(1)), 2.5 / r, 1e-9);
            EXPECT_NEAR(geAngle({0, 0}, d->ArrowBody(2)), kGeHalfPi - 2.5 / r, 1e-9);
        }
    }
}

TEST_F(DimAng, AngleTextsOfEveryUnitAndPrecision)
{
    struct Case {
        int32_t unit;
        int32_t decimals;
        int32_t azin;
        int32_t separator;
        double degrees;
        std::u16string text;
    };
    // With unit 1 the precision picks the parts: 0 degrees, 1 minutes, 2 seconds, and from 3 on
    // seconds with two places fewer than the precision. Only the last part is rounded: 30.5125 is
    // 30 degrees and 30.75 minutes, so it reads 31' or 30'45". A part that reaches 60 carries: 10
    // degrees 59' 59.7" becomes 11 degrees 00'00".
    const Case cases[] = {
        {0, 0, 2, 44, 90, u"90\u00B0"},
        {0, 2, 0, 44, 90, u"90,00\u00B0"},
        {0, 2, 2, 46, 45.5, u"45.5\u00B0"},
        {0, 1, 0, 46, 359.96, u"360.0\u00B0"},
        {1, 0, 0, 44, 30.4, u"30\u00B0"},
        {1, 0, 0, 44, 30.6, u"31\u00B0"},
        {1, 1, 0, 44, 30.5125, u"30\u00B031'"},
        {1, 1, 0, 44, 29.9999, u"30\u00B000'"},
        {1, 2, 0, 44, 30.5125, u"30\u00B030'45\""},
        {1, 2, 0, 44, 29.99999, u"30\u00B000'00\""},
        {1, 2, 0, 44, 10.0 + 59.0 / 60 + 59.7 / 3600, u"11\u00B000'00\""},
        {1, 3, 0, 44, 10.5, u"10\u00B030'0,0\""},
        {1, 3, 2, 44, 10.5, u"10\u00B030'0\""},
        {1, 4, 0, 46, 12.0 + 3.0 / 60 + 4.5 / 3600, u"12\u00B003'4.50\""},
        {1, 3, 0, 44, 59.9999999, u"60\u00B000'0,0\""},
        {2, 1, 0, 44, 90, u"100,0g"},
        {2, 1, 2, 44, 90, u"100g"},
        {3, 3, 0, 46, 90, u"1.571r"},
        {7, 2, 0, 46, 90, u"1.57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << "/" << c.decimals << "/" << c.degrees);
        // All four style fields are written for each row. The table is in degrees for the reader,
        // while the formatter takes radians.
        standard->angularUnits = c.unit;
        standard->angularDecimals = c.decimals;
        standard->angularZeroSuppression = c.azin;
        standard->decimalSeparator = c.separator;
        EXPECT_EQ(ZvDbDimAng::FormatAngleNumber(*standard, c.degrees * kGePi / 180), c.text);
    }
    // The last row of the table left other units and two decimals in the style, so both are set
    // back before the text of a whole dimension is checked.
    standard->angularUnits = 0;
    standard->angularDecimals = 0;
    ZvDbDimAng* d = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    EXPECT_EQ(d->FormatAngle(), u"90\u00B0");
    d->SetText(u"<> max");
    EXPECT_EQ(d->FormatAngle(), u"90\u00B0 max");
    d->SetText(u"free");
    EXPECT_EQ(d->FormatAngle(), u"free");
}

TEST_F(DimAng, TheMeasurementsTextIsTheTextAsDrawnOverrideIncluded)
{
    standard->angularUnits = 0;
    standard->angularDecimals = 0;
    ZvDbDimAng* d = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    std::u16string text;
    ASSERT_TRUE(d->GetPropText(kDimPropMeas, text));
    EXPECT_EQ(text, u"90\u00B0");
    d->SetText(u"<> max");
    ASSERT_TRUE(d->GetPropText(kDimPropMeas, text));
    EXPECT_EQ(text, u"90\u00B0 max");
    // The typed read keeps the sweep in radians; the property stays read-only.
    ASSERT_TRUE(d->GetProp(kDimPropMeas));
    // The typed read leaves its value in the shared registers, so it has to be picked up right
    // after the call. The override has no effect on it.
    EXPECT_NEAR(apiRegisters().real, kGePi / 2, 1e-12);
    EXPECT_FALSE(d->PutPropText(kDimPropMeas, u"45"));
}

TEST_F(DimAng, ReportsComeInTheirOrderAndTheCentreOfTwoLinesIsRefused)
{
    ZvDbDimAng* d = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    // Both coordinates change, so both ids of each point are reported.
    d->Move({1, 2});
    // Definition points 3 and 4 move too (they mean nothing with three points).
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{6013, 6014, 6015, 6016, 6017, 6018, 6023, 6024, 6027, 6028, 6029, 6030}));
    ZvDbDimAng* lines = Lines({-10, 0}, {10, 0}, {0, -8}, {0, 6}, {3, 4});
    // The centre of two lines follows from where they cross, so it can't be set on its own, and a
    // refused call reports nothing.
    EXPECT_FALSE(lines->SetCenter({1, 1}));
    EXPECT_TRUE(SeenProps().empty());
    lines->Move({1, 0});
    // The shift is along x only, so the y ids are missing from the list.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{6013, 6015, 6017, 6023, 6027, 6029}));
    Forget();
    model->quiet = true;
    // This is the same move that reported six ids just before, which leaves the quiet flag as the
    // only reason for the silence.
    lines->Move({1, 0});
    model->quiet = false;
    EXPECT_TRUE(SeenProps().empty());
}

TEST_F(DimAng, TransformsMoveTheGivenPointsAndMirrorSwapsTheExtensionLines)
{
    ZvDbDimAng* d = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    d->SetExtLine1(false);
    d->Update();
    Forget();
    // The arc runs counter-clockwise, so a mirror exchanges its start and end. The two extension
    // line settings have to change places with them, or the wrong line would be hidden; their
    // reports come before those of the points.
    d->Mirror({0, 0}, {0, 1});
    EXPECT_EQ(SeenProps().front(), kDimAngPropExt1);
    EXPECT_EQ(SeenProps()[1], kDimAngPropExt2);
    d->Update();
    EXPECT_TRUE(d->ExtLineShown(1));
    EXPECT_FALSE(d->ExtLineShown(2));
    // Mirrored in the y axis the arc runs from (0, 10) to (-10, 0): still a right angle, and
    // the hidden line is the one from (-10, 0), the mirror of the line hidden before.
    EXPECT_NEAR(d->Measurement(), kGeHalfPi, kAngEps);
    EXPECT_TRUE(annNear(d->ExtOrigin(2), {-10, 0}, 1e-9));

    ZvDbDimAng* s = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    // Unequal factors would change most angles. The rays here lie along the axes and keep their
    // right angle, while the second point moves from (0, 10) to (0, 30).
    s->Scale({0, 0}, 2.0, 3.0);
    s->Update();
    EXPECT_TRUE(annNear(s->DefPoint(2), {0, 30}));
    EXPECT_NEAR(s->Measurement(), kGeHalfPi, kAngEps);
    ZvDbDimAng* t = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    // The rotation turns the given points; the start of the arc follows at 90 degrees once the
    // dimension is updated.
    t->Rotate({0, 0}, kGeHalfPi);
    t->Update();
    EXPECT_TRUE(annNear(t->DefPoint(1), {0, 10}, 1e-9));
    EXPECT_NEAR(geAngle({0, 0}, t->ArcStart()), kGeHalfPi, 1e-9);
}

TEST_F(DimAng, GripsFollowTheMode)
{
    ZvDbDimAng* three = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    ZvDbDimAng* lines = Lines({-10, 0}, {10, 0}, {0, -8}, {0, 6}, {3, 4});
    ZvGrip grip;
    const std::vector<CGePoint> threeGrips{{0, 0}, {10, 0}, {0, 10}, three->ArcPoint(), three->TextPoint()};
    // The grips go line by line, so their order is definition points 1, 3, 2 and 4. The arc grip
    // is number 4 here but number 3 with three points, and the text grip moves from 4 to 5 in the
    // same way.
    const std::vector<CGePoint> lineGrips{{10, 0}, {-10, 0}, {0, 6}, {0, -8}, lines->ArcPoint(), lines->TextPoint()};
    for (size_t i = 0; i < threeGrips.size(); ++i) {
        ASSERT_TRUE(three->GetGrip(static_cast<int32_t>(i), grip));
        EXPECT_TRUE(annNear(grip.position, threeGrips[i])) << i;
    }
    EXPECT_FALSE(three->GetGrip(5, grip));
    EXPECT_FALSE(three->PutGrip(5, {1, 1}, 0, 1));
    for (size_t i = 0; i < lineGrips.size(); ++i) {
        ASSERT_TRUE(lines->GetGrip(static_cast<int32_t>(i), grip));
        EXPECT_TRUE(annNear(grip.position, lineGrips[i])) << i;
    }
    EXPECT_FALSE(lines->GetGrip(6, grip));
    // Grip 1 therefore changes definition point 3. The grips are moved only now because the lists
    // above hold the positions from before.
    ASSERT_TRUE(lines->PutGrip(1, {-10, 5}, 0, 1));
    EXPECT_TRUE(annNear(lines->DefPoint(3), {-10, 5}));
    ASSERT_TRUE(three->PutGrip(0, {1, 1}, 0, 1));
    EXPECT_TRUE(annNear(three->Centre(), {1, 1}));
}

TEST_F(DimAng, RowsOfEachModeAndTheirTexts)
{
    ZvDbDimAng* three = Three({0, 0}, {10, 0}, {0, 10}, {5, 5});
    ZvDbDimAng* lines = Lines({-10, 0}, {10, 0}, {0, -8}, {0, 6}, {3, 4});
    const auto ids = [](ZvDbEntity& e) {
        std::vector<int32_t> out;
        // The rows are read by index and compared as a whole list, so their order is checked along
        // with which ids appear.
        for (int32_t n = 0; n < e.GetPropRowCount(); ++n) {
            ZvPropDesc desc;
            EXPECT_TRUE(e.GetPropRow(n, desc));
            out.push_back(desc.id);
        }
        return out;
    };
    EXPECT_EQ(ids(*three), (std::vector<int32_t>{0, 6001, 6013, 6014, 6015, 6016, 6017, 6018, 6029, 6030, 6031, 6032,
                                                6033, 6034, 6003, 6004}));
    EXPECT_EQ(ids(*lines), (std::vector<int32_t>{0, 6001, 6015, 6016, 6023, 6024, 6017, 6018, 6027, 6028, 6029, 6030,
                                                6031, 6032, 6033, 6034, 6003, 6004}));
    std::u16string text;
    EXPECT_TRUE(three->GetPropText(6013, text));
    // An id that belongs to the other mode gives no text: the centre is offered only with three
    // points, and the first point of the other pair only with two lines.
    EXPECT_FALSE(three->GetPropText(6023, text));
    EXPECT_FALSE(lines->GetPropText(6013, text));
    EXPECT_TRUE(lines->GetPropText(6023, text));
    EXPECT_TRUE(three->GetPropText(kDimAngPropExt1, text));
    EXPECT_EQ(text, u"1");
    EXPECT_TRUE(three->PutPropText(kDimAngPropExt1, u"0"));
    EXPECT_FALSE(three->ExtLineShown(1));
    // The typed read is false because the line has just been hidden through its text, which shows
    // that both ways in reach the same setting.
    EXPECT_FALSE(three->GetProp(kDimAngPropExt1));
    EXPECT_TRUE(lines->GetProp(kDimAngProp2Line));
    EXPECT_TRUE(lines->GetProp(kDimAngPropL2P1X));
    // The radius follows from the arc point and can't be put directly.
    EXPECT_FALSE(lines->PutProp(kDimAngPropRad, 5));
}

TEST_F(DimAng, TheSnapshotFillsABufferOfExactlyItsSize)
{
    ZvDbDimAng* d = Lines({-10, 0}, {10, 0}, {0, -8}, {0, 6}, {3, 4});
    ASSERT_EQ(d->GetSnapshotSize(), 160);
    // The buffer comes from the heap with no spare bytes, so a memory checker can catch a write
    // even one byte past the end.
    auto buffer = std::make_unique<uint8_t[]>(static_cast<size_t>(d->GetSnapshotSize()));
    const std::span<uint8_t> exact(buffer.get(), static_cast<size_t>(d->GetSnapshotSize()));
    ASSERT_TRUE(d->SaveSnapshot(exact));
    // One byte too few is refused; the full snapshot taken before is still needed for the restore
    // below.
    EXPECT_FALSE(d->SaveSnapshot(exact.first(159)));
    const CGePoint text = d->TextPoint();
    d->Move({5, 5});
    ASSERT_TRUE(d->RestoreSnapshot(exact));
    EXPECT_TRUE(annNear(d->DefPoint(1), {10, 0}));
    // There is no update after the move or the restore, so the snapshot has to bring back the
    // derived text point as well as the given points.
    EXPECT_EQ(d->TextPoint(), text);
    EXPECT_EQ(d->TextPos(), 0.5);
}

} // namespace
