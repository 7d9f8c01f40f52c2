// The arc's setters and factory: one change gives one event, one undo record and the modified
// flag; refused values give nothing; the arc's own exceptions (the radius reported even when
// equal, the sector reported while quiet); undo through the restorer; NewArc, AddArc, AddArc3P
// and the arc's place in the registries.
#include "ent_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_file.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_intersect.h"
#include "engine/entities/ent_arc.h"
#include "engine/geometry/ge_intersect.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>

namespace {

constexpr double kArcTestPi = std::numbers::pi;

// The tests lean on the fixture's model space, drawing, event log and undo counter. AddArc leaves
// that log and the modified flag clean, so whatever a test then finds in them comes from its own
// calls.
class ArcBasics : public EntDrawingTest {
protected:
    // An arc of model space, unreported; the drawing then counts as unmodified and the log empty.
    ZvDbArc* AddArc(const CGePoint& c, double r, double start, double sweep)
    {
        // The flag is spent by the next add, which sets it back to false, so it has to be raised
        // again before each arc that is to go in unreported.
        model->skipNextReport = true;
        ZvDbArc* arc = entAddArc(*model, c, r, start, sweep);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and would
        // not compile in a function that returns a pointer. A null arc is therefore still handed
        // to the caller.
        EXPECT_NE(arc, nullptr);
        Forget();
        return arc;
    }
};

// One row of the setter table: the property id the event must carry, the call that makes the
// change and the way to read the value back. The getter answers a double so that reals, the sector
// flag and the integer resolution go through the same comparisons.
struct ArcSetterCase {
    std::string what;
    int32_t propId;
    std::function<bool(ZvDbArc&)> set;
    std::function<double(const ZvDbArc&)> get;
};

// The values must differ from those of the arc both loops build (centre 0,0, start 0, sweep 1) and
// be stored as given: 1.5 is already within one turn, -2.5 is shorter than a turn and 256 is an
// accepted resolution. The radius has no row, because setting it to an equal value still reports,
// which the repeat call below forbids.
std::vector<ArcSetterCase> ArcSetterCases()
{
    return {
        {"centre x", kArcPropX, [](ZvDbArc& a) { return a.SetCenterX(4.0); }, [](const ZvDbArc& a) { return a.centre.x; }},
        {"centre y", kArcPropY, [](ZvDbArc& a) { return a.SetCenterY(-2.0); }, [](const ZvDbArc& a) { return a.centre.y; }},
        {"start angle", kArcPropAng0, [](ZvDbArc& a) { return a.SetStartAngle(1.5); },
         [](const ZvDbArc& a) { return a.startAngle; }},
        {"sweep", kArcPropAngArc, [](ZvDbArc& a) { return a.SetArcAngle(-2.5); }, [](const ZvDbArc& a) { return a.sweep; }},
        {"sector", kArcPropSector, [](ZvDbArc& a) { return a.SetSector(true); },
         [](const ZvDbArc& a) { return a.IsSector() ? 1.0 : 0.0; }},
        {"resolution", kArcPropResol, [](ZvDbArc& a) { return a.SetResolution(256); },
         [](const ZvDbArc& a) { return a.CurveResolution(); }},
    };
}

// Calls each setter twice with the same value. The first call must leave one event, one undo
// record and the modified flag; the second finds the value already there and must leave no event
// and an unmodified drawing.
TEST_F(ArcBasics, AChangeIsReportedOnceAndAnEqualValueNotAtAll)
{
    for (const ArcSetterCase& c : ArcSetterCases()) {
        SCOPED_TRACE(c.what);
        ZvDbArc* arc = AddArc({0, 0}, 1.0, 0.0, 1.0);
        drw.UndoManager().BeginGroup();
        // Counted inside the open group and before the setter runs, so the difference of one
        // belongs to that setter alone.
        const size_t undoBefore = UndoRecords();
        const double before = c.get(*arc);
        ASSERT_TRUE(c.set(*arc));
        EXPECT_NE(c.get(*arc), before);
        EXPECT_EQ(SeenProps(), std::vector<int32_t>{c.propId});
        EXPECT_EQ(UndoRecords(), undoBefore + 1);
        EXPECT_TRUE(drw.modified);

        // Clears the event and the modified flag of the first call. Without it the checks after
        // the repeat call would still see the first change.
        Forget();
        // The resolution setter answers true for every value it takes, changed or not.
        EXPECT_EQ(c.set(*arc), c.propId == kArcPropResol);
        EXPECT_TRUE(Seen().empty());
        EXPECT_FALSE(drw.modified);
        drw.UndoManager().EndGroup();
    }
}

// Takes each setter through one undo and one redo. The comparisons are exact, so the restorer has
// to bring back the very double that was stored, not a value computed anew.
TEST_F(ArcBasics, UndoAndRedoGoThroughTheArcsOwnRestorer)
{
    for (const ArcSetterCase& c : ArcSetterCases()) {
        SCOPED_TRACE(c.what);
        ZvDbArc* arc = AddArc({0, 0}, 1.0, 0.0, 1.0);
        const double before = c.get(*arc);
        drw.UndoManager().BeginGroup();
        ASSERT_TRUE(c.set(*arc));
        drw.UndoManager().EndGroup();
        // Read back from the arc instead of taken from the table, so redo is held to what the
        // setter really stored.
        const double after = c.get(*arc);
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(c.get(*arc), before);
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_EQ(c.get(*arc), after);
    }
}

TEST_F(ArcBasics, RefusedValuesChangeAndReportNothing)
{
    // Radius 2 is not the default of 1, so a refused call that reset the radius instead of leaving
    // it alone would show.
    ZvDbArc* arc = AddArc({0, 0}, 2.0, 0.5, 1.0);
    // The rows sit on the limits as well as beyond them: a radius of exactly 1e-6 is refused, and
    // so is a sweep of size 0.0001, whatever its sign. The lambdas hold the local arc by
    // reference, so the table must not outlive this test.
    const std::vector<std::pair<std::string, std::function<bool()>>> refused{
        {"radius 0", [&] { return arc->SetRadius(0.0); }},
        {"radius 1e-6", [&] { return arc->SetRadius(1e-6); }},
        {"negative radius", [&] { return arc->SetRadius(-3.0); }},
        {"infinite radius", [&] { return arc->SetRadius(HUGE_VAL); }},
        {"NaN radius", [&] { return arc->SetRadius(std::nan("")); }},
        {"tiny sweep", [&] { return arc->SetArcAngle(0.00005); }},
        {"tiny negative sweep", [&] { return arc->SetArcAngle(-0.0001); }},
        {"resolution 100", [&] { return arc->SetResolution(100); }},
        {"resolution 8", [&] { return arc->SetResolution(8); }},
    };
    for (const auto& [what, set] : refused) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(set());
        EXPECT_TRUE(Seen().empty());
        EXPECT_EQ(arc->radius, 2.0);
        EXPECT_EQ(arc->sweep, 1.0);
        // An arc on which no resolution has been set answers -1, so both refused resolutions must
        // leave that value standing.
        EXPECT_EQ(arc->CurveResolution(), -1);
    }
}

TEST_F(ArcBasics, TheArcsOwnRulesOfAngleRadiusAndSector)
{
    ZvDbArc* arc = AddArc({0, 0}, 2.0, 0.5, 1.0);
    // An equal radius is stored and reported like a new one.
    EXPECT_TRUE(arc->SetRadius(2.0));
    // ASSERT, because the lines below index the first event and would read past the end of an
    // empty log.
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].propId, kArcPropR);
    EXPECT_EQ(Seen()[0].oldReal, 2.0);
    EXPECT_EQ(Seen()[0].newReal, 2.0);
    Forget();
    // The start angle is normalised and reported with its normalised value.
    EXPECT_TRUE(arc->SetStartAngle(-kArcTestPi / 2));
    // -pi/2 plus one turn of 2 pi is 3 pi/2.
    EXPECT_NEAR(arc->startAngle, 3 * kArcTestPi / 2, 1e-12);
    ASSERT_EQ(Seen().size(), 1u);
    // Exact equality: the event must carry the number that was stored, not the -pi/2 that was
    // passed in.
    EXPECT_EQ(Seen()[0].newReal, arc->startAngle);
    // A sweep beyond a turn loses whole turns and keeps its sign; a full turn stays.
    EXPECT_TRUE(arc->SetArcAngle(-7.0));
    // 7.0 is one turn of about 6.2832 and 0.7168 more, so a sweep of about -0.7168 remains, still
    // clockwise.
    EXPECT_NEAR(arc->sweep, -(7.0 - 2 * kArcTestPi), 1e-12);
    EXPECT_TRUE(arc->SetArcAngle(2 * kArcTestPi));
    // Taking off whole turns must stop at exactly 2 pi. One step further would turn a full circle
    // into a sweep of 0, which lies below the smallest size the setter accepts.
    EXPECT_EQ(arc->sweep, 2 * kArcTestPi);
    // The sector flag is the closed flag, and reported even while the block is quiet.
    model->quiet = true;
    Forget();
    EXPECT_TRUE(arc->SetSector(true));
    EXPECT_TRUE(arc->IsClosed());
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kArcPropSector});
    Forget();
    EXPECT_TRUE(arc->SetCenterX(5.0));
    EXPECT_TRUE(arc->SetRadius(3.0));
    // While the block is quiet the centre and radius setters still answer true and store their
    // values; just the event is left out. The sector flag above is the exception.
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(arc->centre.x, 5.0);
    EXPECT_EQ(arc->radius, 3.0);
    model->quiet = false;
    EXPECT_TRUE(arc->SetSector(false));
    EXPECT_FALSE(arc->IsClosed());
}

// SetCenter works coordinate by coordinate: from {1,1} to {1,4} only y is reported, from {1,4} to
// {2,5} both are, x before y. It answers false when neither coordinate changes.
TEST_F(ArcBasics, SetCenterReportsEachCoordinateThatChanged)
{
    ZvDbArc* arc = AddArc({1, 1}, 1.0, 0.0, 1.0);
    EXPECT_FALSE(arc->SetCenter({1, 1}));
    EXPECT_TRUE(Seen().empty());
    EXPECT_TRUE(arc->SetCenter({1, 4}));
    EXPECT_EQ(SeenProps(), std::vector<int32_t>{kArcPropY});
    Forget();
    EXPECT_TRUE(arc->SetCenter({2, 5}));
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // between the braces.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kArcPropX, kArcPropY}));
}

// entNewArc makes an arc that already has an id but leaves the log empty, unlike entAddArc, which
// reports the arc it adds.
TEST_F(ArcBasics, NewArcHasTheDefaultsAndIsNotReported)
{
    ZvDbArc* arc = entNewArc(*model);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->radius, 1.0);
    EXPECT_EQ(arc->startAngle, 0.0);
    EXPECT_EQ(arc->sweep, 1.0);
    EXPECT_EQ(arc->centre, (CGePoint{0, 0}));
    EXPECT_FALSE(arc->IsSector());
    EXPECT_FALSE(arc->IsClosed());
    EXPECT_NE(arc->id, 0u);
    EXPECT_TRUE(Seen().empty());
}

TEST_F(ArcBasics, AddArcReportsTheArcOnceUnlessTheSkipFlagIsSet)
{
    drw.UndoManager().BeginGroup();
    // The start angle of 7.0 is more than a turn, so the arc must hold 7.0 - 2 pi, about 0.7168:
    // the factory normalises just as the setter does. The negative sweep passes unchanged.
    ZvDbArc* arc = entAddArc(*model, {1, 2}, 3.0, 7.0, -1.5);
    drw.UndoManager().EndGroup();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->centre, (CGePoint{1, 2}));
    EXPECT_EQ(arc->radius, 3.0);
    EXPECT_NEAR(arc->startAngle, 7.0 - 2 * kArcTestPi, 1e-12);
    EXPECT_EQ(arc->sweep, -1.5);
    ASSERT_EQ(Seen().size(), 1u);
    EXPECT_EQ(Seen()[0].kind, kEventAddEntity);
    // No Update is called here, so a diagonal above zero shows that the factory has already worked
    // out the extents.
    EXPECT_GT(arc->ExtentsDiagonal(), 0.0);

    Forget();
    model->skipNextReport = true;
    // A zero radius and a zero sweep do not make the factory fail. It still returns an arc, so a
    // caller cannot tell from the pointer that its values were refused.
    ZvDbArc* quiet = entAddArc(*model, {0, 0}, 0.0, 0.0, 0.0);
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(Seen().empty());
    // The add must use the flag up; were it left set, the next arc would go unreported as well.
    EXPECT_FALSE(model->skipNextReport);
    // A refused radius and sweep keep the defaults.
    EXPECT_EQ(quiet->radius, 1.0);
    EXPECT_EQ(quiet->sweep, 1.0);
}

TEST_F(ArcBasics, AddArc3PGivesTheArcThroughThePointsOrNothing)
{
    // The points lie on the unit circle and run counter-clockwise from 0 over pi/2 to pi, which
    // gives a positive sweep of half a turn.
    ZvDbArc* arc = entAddArc3P(*model, {1, 0}, {0, 1}, {-1, 0});
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->centre.x, 0.0, 1e-12);
    EXPECT_NEAR(arc->centre.y, 0.0, 1e-12);
    EXPECT_NEAR(arc->radius, 1.0, 1e-12);
    EXPECT_NEAR(arc->sweep, kArcTestPi, 1e-12);
    Forget();
    ZvDbEntity* lastBefore = static_cast<ZvDbEntity*>(model->Entities().Last());
    // Three points on a line, and below two points that coincide, determine no circle, so the
    // factory returns null.
    EXPECT_EQ(entAddArc3P(*model, {0, 0}, {1, 1}, {2, 2}), nullptr);
    EXPECT_EQ(entAddArc3P(*model, {0, 0}, {0, 0}, {2, 2}), nullptr);
    // The last entity must be the same pointer as before: a failed construction may not leave a
    // half-made arc in the block.
    EXPECT_EQ(static_cast<ZvDbEntity*>(model->Entities().Last()), lastBefore);
    EXPECT_TRUE(Seen().empty());

    // The record's order is radius, start angle, sweep, centre, and then a number the checks below
    // do not read.
    CGeArc shape{2.0, 1.0, -0.5, {3, 3}, 0};
    ZvDbArc* record = entAddArcRecord(*model, shape);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->radius, 2.0);
    EXPECT_EQ(record->startAngle, 1.0);
    EXPECT_EQ(record->sweep, -0.5);
    EXPECT_EQ(record->centre, (CGePoint{3, 3}));
}

TEST_F(ArcBasics, ArcsJoinTheRegistries)
{
    entRegisterClasses();
    // NewEntity picks the class by the type number and returns the base pointer, so the cast is
    // what proves that the arc's own class was made.
    ZvDbEntity* made = model->NewEntity(kEntTypeArc);
    ASSERT_NE(dynamic_cast<ZvDbArc*>(made), nullptr);
    EXPECT_NE(dbExplodePieces().arc, nullptr);

    // The quarter circle of radius 10 meets the line x = y once.
    ZvDbArc* arc = AddArc({0, 0}, 10.0, 0.0, kArcTestPi / 2);
    ZvDbLine* line = AddLine({0, 0}, {20, 20});
    // The whole circle would cross x = y at (7.07, 7.07) and at (-7.07, -7.07). The quarter from 0
    // to pi/2 holds just the first, and the segment from (0,0) to (20,20) reaches no other.
    ASSERT_EQ(geEntIntersect(arc, 0, line), 1);
    CGePoint p;
    // The intersection call returns the number of points; the points themselves are fetched
    // afterwards by index, starting at 0.
    ASSERT_TRUE(geInterGetPoint(0, p));
    EXPECT_NEAR(p.x, 10.0 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(p.y, 10.0 / std::sqrt(2.0), 1e-9);

    // The signed distance is taken from the arc's whole circle.
    double d = 0.0;
    // The distance is that from the centre less the radius: 0 - 10 = -10, negative inside the
    // circle.
    EXPECT_TRUE(static_cast<ZvDbEntity*>(arc)->SignedDistance({0, 0}, d));
    EXPECT_EQ(d, -10.0);
    // The point is on the circle but outside the arc's sweep. The distance is 0, and for a point
    // on the circle the answer is false, though d is still written.
    EXPECT_FALSE(static_cast<ZvDbEntity*>(arc)->SignedDistance({-10, 0}, d));
    EXPECT_EQ(d, 0.0);
    // 12 from the centre less the radius 10 gives 2, positive outside, even though the arc has no
    // part below its centre.
    EXPECT_TRUE(static_cast<ZvDbEntity*>(arc)->SignedDistance({0, -12}, d));
    EXPECT_NEAR(d, 2.0, 1e-12);
}

TEST_F(ArcBasics, PropertiesThroughTheRegistersTheGridAndItsTexts)
{
    ZvDbArc* arc = AddArc({1, 2}, 2.0, 0.0, kArcTestPi / 2);
    // A reference to the one shared set of registers: GetProp leaves its answer there and PutProp
    // takes its value from there. The answer has to be read before the next call overwrites it.
    ApiValueRegisters& regs = apiRegisters();
    struct Real {
        int32_t id;
        double value;
    };
    // Derived from centre (1,2), radius 2 and a quarter turn: the start is (3,2), the end (1,4),
    // the length 2 x pi/2 = pi and the chord 2 x sqrt 2. The area is that between arc and chord, 2
    // x (pi/2 - 1) = pi - 2, as the sector flag is off here.
    for (const Real& r : {Real{kArcPropX, 1.0}, Real{kArcPropY, 2.0}, Real{kArcPropR, 2.0}, Real{kArcPropX0, 3.0},
                          Real{kArcPropY0, 2.0}, Real{kArcPropXEnd, 1.0}, Real{kArcPropYEnd, 4.0},
                          Real{kArcPropXMid, 1.0 + std::sqrt(2.0)}, Real{kArcPropYMid, 2.0 + std::sqrt(2.0)},
                          Real{kArcPropAngEnd, kArcTestPi / 2}, Real{kArcPropLen, kArcTestPi},
                          Real{kArcPropChLen, 2 * std::sqrt(2.0)}, Real{kArcPropArea, kArcTestPi - 2.0}}) {
        SCOPED_TRACE(r.id);
        ASSERT_TRUE(arc->GetProp(r.id));
        EXPECT_NEAR(regs.real, r.value, 1e-12);
    }
    ASSERT_TRUE(arc->GetProp(kArcPropCcw));
    EXPECT_TRUE(regs.boolean);
    // Ids the arc does not serve.
    for (const int32_t id : {5233, 5240, 5249, 5230, 5252}) {
        std::u16string text;
        EXPECT_FALSE(arc->GetProp(id));
        EXPECT_FALSE(arc->PutProp(id, kApiTypeReal));
        EXPECT_FALSE(arc->GetPropText(id, text));
        EXPECT_FALSE(arc->PutPropText(id, u"1"));
    }
    // Derived values are read only; the middle point and the direction have no text.
    std::u16string text;
    EXPECT_FALSE(arc->PutProp(kArcPropLen, kApiTypeReal));
    EXPECT_FALSE(arc->PutPropText(kArcPropXEnd, u"5"));
    EXPECT_FALSE(arc->GetPropText(kArcPropXMid, text));
    EXPECT_FALSE(arc->GetPropText(kArcPropCcw, text));
    // A refused radius is false through the registers, true through the grid's text.
    regs.real = 0.0;
    EXPECT_FALSE(arc->PutProp(kArcPropR, kApiTypeReal));
    EXPECT_TRUE(arc->PutPropText(kArcPropR, u"0"));
    EXPECT_EQ(arc->radius, 2.0);
    // A sweep the arc refuses answers false through the registers.
    regs.real = 0.00001;
    EXPECT_FALSE(arc->PutProp(kArcPropAngArc, kApiTypeReal));
    EXPECT_EQ(arc->sweep, kArcTestPi / 2);
    regs.integer = 7;
    EXPECT_FALSE(arc->PutProp(kArcPropResol, kApiTypeInt));
    regs.boolean = true;
    EXPECT_TRUE(arc->PutProp(kArcPropSector, kApiTypeBool));
    EXPECT_TRUE(arc->IsSector());
    // A clockwise sweep shows as a negative angle and reads back as the same sweep.
    drw.settings.angleUnit = 0;
    arc->SetArcAngle(-kArcTestPi / 2);
    ASSERT_TRUE(arc->GetPropText(kArcPropAngArc, text));
    EXPECT_EQ(text.front(), u'-');
    EXPECT_TRUE(arc->PutPropText(kArcPropAngArc, text));
    // The tolerance is wider than elsewhere because the angle has been through its text form,
    // which may hold fewer digits than the double.
    EXPECT_NEAR(arc->sweep, -kArcTestPi / 2, 1e-6);
    EXPECT_TRUE(arc->PutPropText(kArcPropResol, u"64"));
    EXPECT_EQ(arc->CurveResolution(), 64);
    ASSERT_TRUE(arc->GetPropText(kArcPropResol, text));
    EXPECT_EQ(text, u"64");
    // The rows: a caption, fifteen properties, the derived ones read-only.
    EXPECT_EQ(arc->GetPropRowCount(), 16);
    ZvPropDesc desc;
    // Rows count from 0, so 15 is the last and 16 must be refused.
    EXPECT_FALSE(arc->GetPropRow(16, desc));
    ASSERT_TRUE(arc->GetPropRow(3, desc));
    EXPECT_EQ(desc.id, kArcPropX0);
    EXPECT_TRUE(desc.readOnly);
    ASSERT_TRUE(arc->GetPropRow(7, desc));
    EXPECT_EQ(desc.id, kArcPropR);
    EXPECT_FALSE(desc.readOnly);
    ASSERT_TRUE(arc->GetPropRow(15, desc));
    EXPECT_EQ(desc.id, kArcPropResol);
    // These are the choices the grid offers for the resolution. The refused 100, 8 and 7 of these
    // tests are not among them.
    EXPECT_EQ(desc.items, (std::vector<int32_t>{-1, 0, 16, 32, 64, 128, 256, 512}));
}

// Random arcs: what the kernel's constructions give passes through the given points, and the
// record of any arc reads back to the same bytes.
TEST_F(ArcBasics, RandomArcsPassThroughTheirPointsAndRoundTrip)
{
    // A fixed seed, so the engine gives the same numbers on each run and a failing arc can be met
    // again.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);
    ZvDbArc* arc = AddArc({0, 0}, 1.0, 0.0, 1.0);
    int built = 0;
    for (int i = 0; i < 500; ++i) {
        const CGePoint s{coord(random), coord(random)};
        const CGePoint m{coord(random), coord(random)};
        const CGePoint e{coord(random), coord(random)};
        // Points no arc can be made from are skipped. The count after the loop keeps the skipping
        // from emptying the test: more than 400 of the 500 must succeed.
        if (!arc->SetBy3Points(s, m, e))
            continue;
        ++built;
        // Points that nearly lie on a line give a very large radius, and rounding grows with it. A
        // radius of 10000 allows 0.001, while a radius below 1 keeps the floor of 1e-7.
        const double tol = 1e-7 * std::max(1.0, arc->radius);
        EXPECT_NEAR(geDistance(arc->GetStartPoint(), s), 0.0, tol);
        EXPECT_NEAR(geDistance(arc->GetEndPoint(), e), 0.0, tol);
        EXPECT_NEAR(geDistance(m, arc->centre), arc->radius, tol);
        // Being at the right distance from the centre is not enough: the middle point would also
        // pass that check if the arc ran the other way round from start to end.
        EXPECT_TRUE(arc->InSweep(m));
        // Brings the box up to date with the geometry just set, before Extents is read.
        arc->Update();
        const CGeRect& box = arc->Extents();
        for (const CGePoint& p : {s, m, e}) {
            EXPECT_GE(p.x, box.left - tol);
            EXPECT_LE(p.x, box.right + tol);
            EXPECT_GE(p.y, box.bottom - tol);
            EXPECT_LE(p.y, box.top + tol);
        }
        // Comparing the saved bytes covers the whole record at once, including fields for which
        // there is no check by name.
        const EntBytes bytes = EntSave(*arc);
        ZvDbArc* back = entNewArc(*model);
        ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
        EXPECT_EQ(EntSave(*back), bytes);
    }
    EXPECT_GT(built, 400);
}

TEST_F(ArcBasics, ASnapshotPutsTheGeometryBackWithoutAWord)
{
    ZvDbArc* arc = AddArc({1, 2}, 3.0, 0.5, -1.0);
    arc->SetSector(true);
    Forget();
    std::array<uint8_t, kArcSnapshotSize> small{};
    // One byte too few must be refused before anything is written past the end of the span.
    EXPECT_FALSE(arc->SaveSnapshot(std::span<uint8_t>(small).first(kArcSnapshotSize - 1)));
    std::vector<uint8_t> saved(128);
    ASSERT_TRUE(arc->SaveSnapshot(saved));
    // These points give centre (1,0), radius 1 and a clockwise half turn, so radius, start, sweep
    // and the centre's y all move away from what the snapshot holds.
    arc->SetBy3Points({0, 0}, {1, 1}, {2, 0});
    arc->SetSector(false);
    // The changes just made were reported. The log is emptied so that the check below sees only
    // what the restore does.
    Forget();
    ASSERT_TRUE(arc->RestoreSnapshot(saved));
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(arc->centre, (CGePoint{1, 2}));
    EXPECT_EQ(arc->radius, 3.0);
    EXPECT_EQ(arc->startAngle, 0.5);
    EXPECT_EQ(arc->sweep, -1.0);
    EXPECT_TRUE(arc->IsSector());
    EXPECT_TRUE(arc->IsClosed());
    EXPECT_FALSE(arc->RestoreSnapshot(std::span<const uint8_t>(saved).first(kArcSnapshotSize - 1)));
}

} // namespace
