// The arc text: characters in the ring of both reading directions, start and end angles, extents,
// regeneration with the preview circle, setters, transforms, grips, the explode and the properties.
#include "ent_text_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kArcTextPi = std::numbers::pi;

class ArcTextTest : public TextDrawingTest {
protected:
    // An arc text of model space, unreported, its extents up to date; the log is empty afterwards.
    ZvDbArcText* AddArcText(std::u16string_view s, double r, double h, bool cw, ZvDbTextStyle* style = nullptr)
    {
        auto* t = dynamic_cast<ZvDbArcText*>(model->NewEntity(kEntTypeArcText, true));
        EXPECT_NE(t, nullptr);
        if (!t)
            return nullptr;
        {
            // The old value is put back instead of false, so a test that has already made the
            // block quiet stays quiet after the call.
            const bool wasQuiet = model->quiet;
            model->quiet = true;
            t->SetStyle(style ? style : plain);
            t->SetText(s);
            t->SetRadius(r);
            t->SetHeight(h);
            t->SetClockwise(cw);
            model->quiet = wasQuiet;
        }
        t->Update();
        Forget();
        return t;
    }

    // Finds what an operation appended: new entities go to the end of the block's list, so those
    // at position before and later are new. The position counts entities of all kinds, not just
    // polylines, to match the Count() the callers pass.
    std::vector<ZvDbPolyline*> PolylinesAfter(size_t before)
    {
        std::vector<ZvDbPolyline*> out;
        size_t i = 0;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity(), ++i)
            if (i >= before)
                if (auto* p = dynamic_cast<ZvDbPolyline*>(e))
                    out.push_back(p);
        return out;
    }

    // Every vertex of the display items, without a regen buffer.
    static std::vector<CGePoint> DrawnPoints(ZvDbArcText& t)
    {
        CYqList items;
        // With no target in the options the glyphs come back as display items, and here all of
        // them are taken to be polylines.
        t.Regen(items, nullptr, {});
        std::vector<CGePoint> out;
        for (const CYqObject* o = items.First(); o; o = o->Next())
            for (const CGeVertex* v = static_cast<const CItemPline*>(o)->FirstVertex(); v; v = v->NextVertex())
                out.push_back(v->point);
        // The list's items must be freed by the caller. The points were copied out before this, so
        // the result does not depend on them.
        gePlineListDestroy(items);
        return out;
    }
};

// The sagitta of a box of width b on the baseline circle lifts its ends a little off the ring.
double ArcTextRingSlack(double b, double r)
{
    // The rise of an arc over a chord b is about b x b / 8r: width 2 on radius 10 gives 4 / 80 =
    // 0.05. The 1e-9 is for rounding.
    return b * b / (8 * r) + 1e-9;
}

void ArcTextExpectRect(const CGeRect& got, const CGeRect& want)
{
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.top, want.top);
}

// Sixty random texts, with the direction changing by i % 2 and the font and alignment by i % 3.
// Both directions must fill the same ring, so just the distance of the drawn points from the
// centre is looked at.
TEST_F(ArcTextTest, CharactersOfBothDirectionsLieInTheRingBetweenRadiusAndRadiusPlusHeight)
{
    std::mt19937 random(36);
    std::uniform_real_distribution<double> radii(2.0, 80.0);
    std::uniform_real_distribution<double> heights(0.2, 3.0);
    std::uniform_real_distribution<double> angles(0.0, 2 * kArcTextPi);
    for (int i = 0; i < 60; ++i) {
        const double r = radii(random);
        const double h = heights(random);
        const bool cw = i % 2 == 0;
        ZvDbArcText* t = AddArcText(u"WA I AW", r, h, cw, i % 3 == 0 ? outline : plain);
        t->SetAngle(angles(random));
        t->SetAlign(i % 3);
        // Moves the centre off the origin, so placement that forgot to add it would throw the
        // distances far out.
        t->SetCenter({radii(random), -radii(random)});
        t->SetResolution(3);
        SCOPED_TRACE(testing::Message() << "r " << r << " h " << h << " cw " << cw);
        // The height serves as the box width, as the widest letter here, W, is as wide as it is
        // high. For r = 2 and h = 3 the slack is 9 / 16 = 0.5625.
        const double slack = ArcTextRingSlack(h, r);
        const std::vector<CGePoint> points = DrawnPoints(*t);
        ASSERT_FALSE(points.empty());
        double nearest = 1e300;
        double farthest = 0.0;
        for (const CGePoint& p : points) {
            const double d = geDistance(t->Center(), p);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        // Straight boxes leave the circle outwards, so the inner limit allows for rounding alone
        // and the outer one gets the slack.
        EXPECT_GE(nearest, r - 1e-9);
        EXPECT_LE(farthest, r + h + slack);
        // The two limits above would also hold for text squeezed into the middle of the ring.
        // These two checks make sure that the drawing reaches both edges.
        EXPECT_NEAR(nearest, r, slack + 1e-6);
        EXPECT_NEAR(farthest, r + h, slack + 1e-6);
    }
}

TEST_F(ArcTextTest, TopsPointOutwardReadClockwiseAndInwardReadCounterClockwise)
{
    // The stroke of 'I' has no width, so its foot lies exactly on the baseline circle.
    for (const bool cw : {true, false}) {
        SCOPED_TRACE(cw);
        ZvDbArcText* t = AddArcText(u"I I", 10.0, 2.0, cw);
        t->SetAngle(1.0);
        CYqList items;
        // Two items for three characters: the blank moves the place of the second stroke but gives
        // no item of its own.
        ASSERT_EQ(t->GetPath(items, nullptr, nullptr), 2);
        // Counter-clockwise the letters hang from the outer circle: the baseline is at 10 + 2 = 12
        // and the tops point in to 10. In both directions the ring is the same.
        const double baseline = cw ? 10.0 : 12.0;
        const double top = cw ? 12.0 : 10.0;
        std::vector<double> feet;
        for (const CYqObject* o = items.First(); o; o = o->Next()) {
            const auto* line = static_cast<const CItemLine*>(o);
            EXPECT_NEAR(geDistance(t->Center(), line->start), baseline, 1e-9);
            EXPECT_NEAR(geDistance(t->Center(), line->end), top, 1e-9);
            feet.push_back(geAngle(t->Center(), line->start));
        }
        // The second stroke starts (0.2 + 0.5) x 2 (advances of 'I' and blank at height 2) along
        // the circle of radius 10, whatever the direction: the counter-clockwise advance is scaled
        // by 12 / 10 on its baseline of radius 12.
        const double s = cw ? -1.0 : 1.0;
        EXPECT_NEAR(feet[0], 1.0, 1e-12);
        // 1.4 along radius 10 is 0.14, so the second foot is at 0.86 clockwise and at 1.14
        // counter-clockwise. In the second case 1.4 grows to 1.68 on the baseline, and 1.68 / 12
        // is 0.14 again.
        EXPECT_NEAR(feet[1], 1.0 + s * 1.4 / 10.0, 1e-12);
    }
}

TEST_F(ArcTextTest, StartAndEndAnglesFollowTheAlignment)
{
    struct ArcTextAngleCase {
        int32_t align;
        bool cw;
        double start;
        double end;
    };
    // "AW" at angle 1 on radius 10, height 1: the aligned length is 1.0 (advance of A) + 1.0 (box of W).
    const std::vector<ArcTextAngleCase> cases{
        {0, true, 1.0, 0.8},  {1, true, 1.1, 0.9},  {2, true, 1.2, 1.0},
        {0, false, 1.0, 1.2}, {1, false, 0.9, 1.1}, {2, false, 0.8, 1.0},
    };
    // The length 2.0 on radius 10 spans 0.2. Alignment 0 starts at the angle, 1 moves the start
    // back by half the span, 2 by all of it: clockwise and centred, the text runs from 1.1 down to
    // 0.9.
    for (const ArcTextAngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.align << " " << c.cw);
        ZvDbArcText* t = AddArcText(u"AW", 10.0, 1.0, c.cw);
        t->SetAngle(1.0);
        t->SetAlign(c.align);
        EXPECT_NEAR(t->GetStartAngle(), c.start, 1e-12);
        EXPECT_NEAR(t->GetEndAngle(), c.end, 1e-12);
    }
    // A centred text is symmetric about its angle, also across angle 0 and with spacing.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> angles(0.0, 2 * kArcTextPi);
    for (int i = 0; i < 40; ++i) {
        ZvDbArcText* t = AddArcText(u"WAW %%d", 3.0 + i, 0.5 + i % 4, i % 2 == 0);
        // The first round uses exactly 0, where the start and end of a centred text fall on
        // different sides of the jump from 2 pi to 0.
        t->SetAngle(i == 0 ? 0.0 : angles(random));
        t->SetAlign(1);
        t->SetCharSpace(0.25 * (i % 3));
        // The remainder brings the difference into -pi to pi. With angle 0, start 0.1 and end 6.18
        // a plain subtraction would give -0.1 and 6.18, though both mean about -0.1.
        const double before = std::remainder(t->Angle() - t->GetStartAngle(), 2 * kArcTextPi);
        const double after = std::remainder(t->GetEndAngle() - t->Angle(), 2 * kArcTextPi);
        EXPECT_NEAR(before, after, 1e-9) << i;
        // Two zeros would be equal as well, so a text with no length must not pass for a symmetric
        // one.
        EXPECT_NE(before, 0.0);
    }
}

TEST_F(ArcTextTest, AnEmptyTextHasTheCirclesSquareAsExtentsAndDrawsOnlyItsPreview)
{
    ZvDbArcText* t = AddArcText(u"", 4.0, 1.0, true);
    t->SetCenter({10, -2});
    t->Update();
    // Centre (10,-2) and radius 4 give 6 to 14 across and -6 to 2 upwards; the rectangle is listed
    // as left, bottom, right, top.
    ArcTextExpectRect(t->Extents(), {6, -6, 14, 2});
    EXPECT_TRUE(DrawnPoints(*t).empty());
    // Blanks draw nothing either.
    t->SetText(u"   ");
    t->Update();
    ArcTextExpectRect(t->Extents(), {6, -6, 14, 2});

    // In a preview (a quiet block) the circle shows while the text is placed.
    model->quiet = true;
    CYqList items;
    t->Regen(items, nullptr, {});
    // The blanks add nothing, so the one item must be the circle. Its vertices are checked against
    // the radius below.
    ASSERT_EQ(items.Count(), 1u);
    const auto* circle = static_cast<const CItemPline*>(items.First());
    EXPECT_TRUE(circle->IsClosed());
    for (const CGeVertex* v = circle->FirstVertex(); v; v = v->NextVertex())
        EXPECT_NEAR(geDistance(v->point, {10, -2}), 4.0, 1e-9);
    gePlineListDestroy(items);
    model->quiet = false;
}

// Follows the glyphs to their two destinations: a regen buffer given as target takes them as
// polygons, otherwise they land in the item list. A grip drag adds the circle, and a long string
// is sent to the list even though a target is given.
TEST_F(ArcTextTest, GlyphsGoToTheRegenBufferWithThePreviewCircleWhileGripsAreDragged)
{
    ZvDbArcText* t = AddArcText(u"AW", 10.0, 1.0, true);
    CRegenBuffer buffer;
    buffer.Alloc();
    CYqList items;
    {
        CRegenBuffer* const regenTarget = &buffer;
        t->Regen(items, nullptr, {.target = regenTarget});
    }
    EXPECT_EQ(items.Count(), 0u);
    EXPECT_EQ(buffer.polygonCount, 2u) << "one rectangle per glyph";
    // Empties the buffer so that the count after the next Regen starts from zero.
    buffer.Reset();
    // The flag belongs to the state shared by the whole program, so it is cleared right after the
    // call; left set, it would add circles to later drawings.
    apiState().wndGripDragPainting = true;
    {
        CRegenBuffer* const regenTarget = &buffer;
        t->Regen(items, nullptr, {.target = regenTarget});
    }
    apiState().wndGripDragPainting = false;
    // Two glyphs and the circle. The circle is added last, which is why polygon 2 is the one
    // measured.
    ASSERT_EQ(buffer.polygonCount, 3u);
    for (const CGePoint& p : buffer.PolygonPoints(2))
        EXPECT_NEAR(geDistance(p, t->Center()), 10.0, 1e-9);

    // A display string past 200 characters leaves the buffer and becomes display items.
    t->SetText(std::u16string(201, u'A'));
    buffer.Reset();
    {
        CRegenBuffer* const regenTarget = &buffer;
        t->Regen(items, nullptr, {.target = regenTarget});
    }
    // All or nothing: at 201 characters none goes to the buffer, not even the first 200.
    EXPECT_EQ(buffer.polygonCount, 0u);
    EXPECT_EQ(items.Count(), 201u);
    gePlineListDestroy(items);
}

TEST_F(ArcTextTest, SettersCheckTheirRangesAndReportOnlyChanges)
{
    ZvDbArcText* t = AddArcText(u"A", 5.0, 1.0, true);
    EXPECT_FALSE(t->SetRadius(1e-6));
    // Unlike the arc, the arc text answers false to an equal radius and reports nothing.
    EXPECT_FALSE(t->SetRadius(5.0));
    EXPECT_FALSE(t->SetRadius(std::nan("")));
    EXPECT_FALSE(t->SetRadius(INFINITY));
    EXPECT_TRUE(Seen().empty());
    EXPECT_TRUE(t->SetRadius(2e-6));
    // Zero is accepted although 0.04 is refused as too small: it lies outside the ordinary range
    // and is a value with its own meaning.
    EXPECT_TRUE(t->SetWidthScale(0.0));
    EXPECT_FALSE(t->SetWidthScale(0.04));
    EXPECT_FALSE(t->SetWidthScale(21.0));
    EXPECT_FALSE(t->SetHeight(-0.5));
    EXPECT_FALSE(t->SetCharSpace(10.5));
    EXPECT_TRUE(t->SetCharSpace(10.0));
    EXPECT_FALSE(t->SetAlign(3));
    EXPECT_FALSE(t->SetResolution(11));
    EXPECT_TRUE(t->SetResolution(-1)) << "in range, though unchanged";
    // The log holds the accepted changes in the order of the calls. The refused values and the
    // unchanged resolution left no entry.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kATextPropR, kATextPropWScale, kATextPropCharSpace}));
    Forget();

    t->SetAngle(-kArcTextPi / 2);
    EXPECT_NEAR(t->Angle(), 3 * kArcTextPi / 2, 1e-15);
    t->SetCenter({0, 3});
    // A new text has its centre at the origin, so moving it to {0,3} reports y alone.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kATextPropAngle, kATextPropY}));
    Forget();
    EXPECT_TRUE(t->SetText(u"A\tB\n"));
    EXPECT_EQ(t->Text(), u"AB");
    // An equal string is accepted with true but not reported, so the log below holds one entry for
    // the two calls.
    EXPECT_TRUE(t->SetText(u"AB"));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kATextPropStr}));

    // A quiet block stores without a report.
    Forget();
    model->quiet = true;
    EXPECT_TRUE(t->SetHeight(3.0));
    model->quiet = false;
    EXPECT_TRUE(Seen().empty());
}

TEST_F(ArcTextTest, TheStringKeepsWhatTheReaderTakes)
{
    ZvDbArcText* t = AddArcText(u"", 5.0, 1.0, true);
    t->SetText(std::u16string(600, u'W'));
    EXPECT_EQ(t->Text().size(), kATextStringMax);
    t->SetText(std::u16string(kATextStringMax, u'A') + u"\tW");
    // The A's alone fill the limit, so neither the tab, which is dropped anyway, nor the W behind
    // it remains.
    EXPECT_EQ(t->Text(), std::u16string(kATextStringMax, u'A'));
}

TEST_F(ArcTextTest, TransformsReportWhatTheyChange)
{
    // Height 0 means that the style's height is used; the scaling below has to turn it into a
    // number of the entity's own.
    ZvDbArcText* t = AddArcText(u"A", 5.0, 0.0, true);
    // One zero factor is enough to make the whole call do nothing, though the other is 3.
    t->Scale({0, 0}, 0.0, 3.0);
    EXPECT_TRUE(Seen().empty()) << "a zero factor does nothing";
    t->SetCenter({1, 1});
    Forget();
    // The centre takes each factor on its own axis, from (1,1) to (2,3). Radius and height hold
    // just one number each and grow by 2, not by 3: 5 becomes 10.
    t->Scale({0, 0}, 2.0, 3.0);
    EXPECT_EQ(t->Center(), (CGePoint{2, 3}));
    EXPECT_EQ(t->Radius(), 10.0);
    EXPECT_EQ(t->Height(), 2 * plain->height) << "the style's height becomes the entity's";
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kATextPropX, kATextPropY, kATextPropR, kATextPropH}));
    Forget();

    t->Rotate({0, 0}, kArcTextPi / 2);
    // A quarter turn about the origin takes (x, y) to (-y, x), so (2,3) goes to (-3,2); the text's
    // own angle turns along, from 0 to pi/2.
    EXPECT_NEAR(t->Center().x, -3, 1e-12);
    EXPECT_NEAR(t->Center().y, 2, 1e-12);
    EXPECT_NEAR(t->Angle(), kArcTextPi / 2, 1e-12);
    Forget();
    t->Move({0, 0});
    EXPECT_TRUE(Seen().empty());
    t->Move({1, 0});
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kATextPropX}));

    // Mirroring about the x axis turns a clockwise text at pi/2 into a counter-clockwise one at 3 pi/2.
    ZvDbArcText* m = AddArcText(u"AW", 5.0, 1.0, true);
    m->SetAngle(kArcTextPi / 2);
    Forget();
    m->Mirror({0, 0}, {1, 0});
    EXPECT_FALSE(m->IsClockwise());
    EXPECT_NEAR(m->Angle(), 3 * kArcTextPi / 2, 1e-12);
    // The centre lies on the mirror line and does not move, so just the direction and the angle
    // are reported.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kATextPropCw, kATextPropAngle}));
    // Its characters stay in the ring, now read the other way round.
    m->Update();
    for (const CGePoint& p : DrawnPoints(*m)) {
        EXPECT_GE(geDistance(p, m->Center()), 5.0 - 1e-9);
        // Radius 5 plus height 1 is the outer edge; a width of 1 adds 1 / 40 = 0.025.
        EXPECT_LE(geDistance(p, m->Center()), 6.0 + ArcTextRingSlack(1.0, 5.0));
    }

    // Undo puts back what a transform changed.
    Forget();
    // The scaling changes several values. The group makes them one step, so a single Undo must
    // bring back both radius and height.
    drw.UndoManager().BeginGroup();
    m->Scale({0, 0}, 3.0, 3.0);
    drw.UndoManager().EndGroup();
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(m->Radius(), 5.0);
    EXPECT_EQ(m->Height(), 1.0);
}

TEST_F(ArcTextTest, FourGripsMoveCentreRadiusAngleAndHeight)
{
    ZvDbArcText* t = AddArcText(u"A", 5.0, 1.0, true);
    ZvGrip grip;
    ASSERT_TRUE(t->GetGrip(3, grip));
    // The height grip stands on the outer edge of the ring: at angle 0 that is radius 5 plus
    // height 1.
    EXPECT_NEAR(grip.position.x, 6.0, 1e-12);
    ASSERT_TRUE(t->GetGrip(2, grip));
    EXPECT_EQ(grip.gripKind, kGripAngle);
    EXPECT_FALSE(t->GetGrip(4, grip));
    EXPECT_FALSE(t->PutGrip(4, {0, 0}, 0.0, 1));

    // The new radius is the distance from the centre at (0,0) to the dragged point, here 7.
    ASSERT_TRUE(t->PutGrip(1, {0, 7}, 0.0, 1));
    EXPECT_EQ(t->Radius(), 7.0);
    // The angle grip goes by the angle argument; the point {0,0} passed along does not matter.
    ASSERT_TRUE(t->PutGrip(2, {0, 0}, 1.5, 1));
    EXPECT_EQ(t->Angle(), 1.5);
    // The height becomes the distance between the dragged point and the angle point, here 2, even
    // though a drag straight up does not quite follow the radius at angle 1.5.
    ASSERT_TRUE(t->PutGrip(3, t->GetAnglePoint() + CGePoint{0, 2}, 0.0, 1));
    EXPECT_NEAR(t->Height(), 2.0, 1e-12);
    ASSERT_TRUE(t->PutGrip(0, {4, 4}, 0.0, 1));
    EXPECT_EQ(t->Center(), (CGePoint{4, 4}));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kATextPropR, kATextPropAngle, kATextPropH, kATextPropX, kATextPropY}));

    // A grip drag previews through the snapshot and puts the values back.
    std::vector<uint8_t> snapshot(static_cast<size_t>(t->GetSnapshotSize()));
    ASSERT_TRUE(t->SaveSnapshot(snapshot));
    // Doubles the radius to 14 and moves the centre to (8,8), so the restore has something to
    // undo.
    t->Scale({0, 0}, 2.0, 2.0);
    ASSERT_TRUE(t->RestoreSnapshot(snapshot));
    EXPECT_EQ(t->Radius(), 7.0);
    EXPECT_EQ(t->Center(), (CGePoint{4, 4}));
    EXPECT_FALSE(t->SaveSnapshot(std::span(snapshot).first(39)));
}

TEST_F(ArcTextTest, ExplodeGivesCompleteReportedQuadraticPolylinesUndoneInOneStep)
{
    ZvDbArcText* t = AddArcText(u"A I", 10.0, 2.0, false);
    // Sets a colour and the selected flag before exploding to tell apart what the pieces inherit:
    // the colour goes over to them, the selection does not.
    t->SetColor(5);
    t->flags |= kEntFlagSelected;
    Forget();
    // The number of entities so far is also the position of the first piece, which is how
    // PolylinesAfter finds the pieces.
    const size_t before = model->Entities().Count();
    drw.UndoManager().BeginGroup();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(t->Explode(&count, &first));
    drw.UndoManager().EndGroup();
    EXPECT_EQ(count, 2);
    const std::vector<ZvDbPolyline*> pieces = PolylinesAfter(before);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(first, pieces[0]);
    ASSERT_EQ(Seen().size(), 2u);
    for (const EntSeenEvent& e : Seen())
        EXPECT_EQ(e.kind, kEventAddEntity);
    for (ZvDbPolyline* p : pieces) {
        EXPECT_FALSE(p->IsUnderConstruction());
        EXPECT_EQ(p->Fit(), kPlineFitLinQuad);
        EXPECT_EQ(p->Color(), 5u);
        EXPECT_FALSE(p->IsSelected());
        EXPECT_FALSE(p->IsPlineClosed()) << "the plain font's contours are strokes";
        for (int32_t k = 0; k < p->VertexCount(); ++k) {
            const double d = geDistance(p->Vertex(k)->point, t->Center());
            EXPECT_GE(d, 10.0 - 1e-9);
            // The slack for a width of 1.6 on radius 10 is 2.56 / 80 = 0.032.
            EXPECT_LE(d, 12.0 + ArcTextRingSlack(1.6, 10.0));
        }
    }
    EXPECT_EQ(pieces[0]->VertexCount(), 5);
    EXPECT_EQ(pieces[1]->VertexCount(), 2);
    EXPECT_FALSE(t->IsDeleted()) << "removing the source is the caller's";
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    // Counts the entities not marked as deleted, because an undone piece may still stand in the
    // block's list, where a plain Count() would include it.
    size_t live = 0;
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        live += e->IsDeleted() ? 0 : 1;
    EXPECT_EQ(live, before) << "one step removes every piece";

    // Curved outlines keep their control points, marked for the quadratic fit.
    ZvDbArcText* o = AddArcText(u"O", 10.0, 2.0, true, outline);
    const size_t again = model->Entities().Count();
    // Both out parameters may be null for a caller that does not need the count or the first
    // piece.
    ASSERT_TRUE(o->Explode(nullptr, nullptr));
    const std::vector<ZvDbPolyline*> curved = PolylinesAfter(again);
    ASSERT_EQ(curved.size(), 1u);
    EXPECT_TRUE(curved[0]->IsPlineClosed());
    ASSERT_EQ(curved[0]->VertexCount(), 9);
    // The vertex value tells the two kinds of point apart: 0.0 on the first point of the outline,
    // 1.0 on the control point after it.
    EXPECT_EQ(curved[0]->Vertex(0)->value, 0.0);
    EXPECT_EQ(curved[0]->Vertex(1)->value, 1.0);
}

TEST_F(ArcTextTest, ExplodeIsRefusedForWindowsFontsLockedLayersAndBlankTexts)
{
    ZvDbTextStyle* windows = drw.TextStyles().AddTextStyle(u"Windows", u"Arial", kTStyleKindTrueType);
    ASSERT_NE(windows, nullptr);
    ASSERT_EQ(windows->FontKind(), kTStyleKindTrueType);
    auto* t = dynamic_cast<ZvDbArcText*>(model->NewEntity(kEntTypeArcText, true));
    ASSERT_NE(t, nullptr);
    t->SetText(u"AW");
    ASSERT_TRUE(t->SetStyle(windows));
    const size_t before = model->Entities().Count();
    // Starts at -1 so that the 0 below proves that a refused explode writes the count too.
    int32_t count = -1;
    EXPECT_FALSE(t->Explode(&count, nullptr));
    EXPECT_EQ(count, 0);

    ZvDbArcText* locked = AddArcText(u"AW", 10.0, 1.0, true);
    // The refusal is brought about by the drawing's readOnly flag, which must be cleared again
    // before the next text is added.
    drw.readOnly = true;
    EXPECT_FALSE(locked->Explode(nullptr, nullptr));
    drw.readOnly = false;
    EXPECT_FALSE(AddArcText(u"  ", 10.0, 1.0, true)->Explode(nullptr, nullptr));
    // The two more are the texts added since the count was taken, the read-only case and the blank
    // one. None of the refused calls left a piece behind.
    EXPECT_EQ(model->Entities().Count(), before + 2);
}

TEST_F(ArcTextTest, RowsAndTypedValuesIncludingTheSingleLineSynonyms)
{
    ZvDbArcText* t = AddArcText(u"A%%dW", 5.0, 0.0, true);
    ZvPropDesc desc;
    std::vector<int32_t> ids;
    // Collects the ids row by row, so the comparison below fixes both the set of rows and their
    // order. The later checks rely on that order: row 12 is the start angle and row 14 the
    // resolution.
    for (int32_t n = 0; n < t->GetPropRowCount(); ++n) {
        ASSERT_TRUE(t->GetPropRow(n, desc));
        ids.push_back(desc.id);
    }
    EXPECT_FALSE(t->GetPropRow(kATextRowCount, desc));
    EXPECT_EQ(ids, (std::vector<int32_t>{0, kATextPropStr, kATextPropStyle, kATextPropX, kATextPropY, kATextPropH,
                                         kATextPropR, kATextPropAngle, kATextPropAlign, kATextPropCw,
                                         kATextPropCharSpace, kATextPropWScale, kATextPropAngSta, kATextPropAngEnd,
                                         kATextPropResol}));
    ASSERT_TRUE(t->GetPropRow(12, desc));
    EXPECT_TRUE(desc.readOnly);
    ASSERT_TRUE(t->GetPropRow(14, desc));
    EXPECT_TRUE(desc.unavailable) << "the plain font has no curves";

    std::u16string text;
    ASSERT_TRUE(t->GetPropText(kATextPropH, text));
    // Height 0 is shown as a word from the language table and not as the number.
    EXPECT_EQ(text, yqLangText(u"PROP_BYSTYLE"));
    ASSERT_TRUE(t->PutPropText(kATextPropR, u"7.5"));
    EXPECT_EQ(t->Radius(), 7.5);
    ASSERT_TRUE(t->PutPropText(kATextPropCw, u"0"));
    EXPECT_FALSE(t->IsClockwise());
    EXPECT_FALSE(t->PutPropText(kATextPropAngSta, u"1"));

    // The same property answers under the arc text's own id and under the single-line text's id,
    // and both give the string as typed, codes included.
    for (const int32_t id : {kATextPropStr, kTextPropStr}) {
        ASSERT_TRUE(t->GetProp(id));
        EXPECT_EQ(apiResultText(), u"A%%dW");
    }
    ASSERT_TRUE(t->GetProp(kATextPropStrT));
    // This id gives the string as it is displayed, with %%d turned into the degree sign.
    EXPECT_EQ(apiResultText(), u"A\u00B0W");
    for (const int32_t id : {kATextPropLen, kTextPropLen}) {
        ASSERT_TRUE(t->GetProp(id));
        // The length counts the units typed, A, %, %, d and W, which makes 5, not the 3 characters
        // shown.
        EXPECT_EQ(apiRegisters().integer, 5);
    }
    EXPECT_FALSE(t->PutProp(kATextPropLen, kApiTypeInt));
    EXPECT_FALSE(t->PutProp(kATextPropAngEnd, kApiTypeReal));
    // The value goes into the register first and the call names its type. The single-line ids work
    // for writing as well as for reading.
    apiRegisters().real = 2.5;
    EXPECT_TRUE(t->PutProp(kTextPropH, kApiTypeReal));
    EXPECT_EQ(t->Height(), 2.5);
    apiRegisters().real = 0.01;
    EXPECT_FALSE(t->PutProp(kTextPropWScale, kApiTypeReal));
    apiRegisters().integer = 2;
    EXPECT_TRUE(t->PutProp(kTextPropAlign, kApiTypeInt));
    EXPECT_EQ(t->Align(), 2);
    // The style is set by its name, through the result text. The same id with an integer type is
    // refused below.
    apiSetResultText(u"Outline");
    EXPECT_TRUE(t->PutProp(kATextPropStyle, kApiTypeText));
    EXPECT_EQ(t->Style(), outline);
    EXPECT_FALSE(t->PutProp(kATextPropStyle, kApiTypeInt));
    EXPECT_FALSE(t->GetProp(kTextPropOblique));

    // Undo of a typed change goes back through the setter.
    Forget();
    apiRegisters().real = 9.0;
    drw.UndoManager().BeginGroup();
    EXPECT_TRUE(t->PutProp(kATextPropR, kApiTypeReal));
    drw.UndoManager().EndGroup();
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    // 7.5 is the radius typed through the grid further up, so undo has to return to the last value
    // before the change and not to the 5 the text was made with.
    EXPECT_EQ(t->Radius(), 7.5);
}

} // namespace
