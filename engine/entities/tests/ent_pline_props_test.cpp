// The polyline's properties: the grid rows of each fit kind, the typed get and put, the texts of
// the polyline, of its current vertex and of its segment, the puts typed into them, the wipeout,
// and the undoable step of the puts that rewrite the vertices.
#include "ent_test_support.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_pline.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

namespace {

// Drives the polyline's properties through three ways in: the grid rows, the typed get and put,
// and the texts. Typed values travel through one shared set of registers, which a test fills
// before PutProp and reads after GetProp. Make clears the undo records and the seen events, so
// what a test counts afterwards stems from its own puts. The vertex rows act on the current vertex
// and on the segment that leaves it. The last tests check which puts leave an undoable step and
// which must leave none.
struct PropsV {
    double x;
    double y;
    double value = 0.0;
};

class PlineProps : public EntDrawingTest {
protected:
    ZvDbPolyline* Make(int32_t fit, bool closed, const std::vector<PropsV>& points)
    {
        ZvDbPolyline* p = entAddPolyline(*model, fit, closed, nullptr);
        EXPECT_NE(p, nullptr);
        for (const PropsV& v : points)
            p->AddVertex({v.x, v.y}, v.value, 0.0, 0.0);
        p->EndConstruction();
        // Clearing the undo records as well as the events lets PlineSteps count from zero for the
        // put under test.
        drw.UndoManager().Clear();
        Forget();
        return p;
    }

    std::u16string Text(const ZvDbPolyline& p, int32_t id, bool expected = true) const
    {
        // Filled beforehand, so that a test expecting an empty text with a false return proves
        // that GetPropText cleared the string.
        std::u16string out = u"unchanged";
        EXPECT_EQ(p.GetPropText(id, out), expected) << id;
        return out;
    }

    // Expected lengths go through the same formatter and drawing settings as the property texts,
    // so the tests do not depend on units or precision.
    std::u16string Len(double x) const { return dbFormatLength(drw.settings, x); }

    std::vector<int32_t> RowIds(const ZvDbPolyline& p) const
    {
        // Walks the rows by index as a grid would and also asks for one past the last, which must
        // be refused: row count and row access have to agree on the end.
        std::vector<int32_t> ids;
        ZvPropDesc desc;
        for (int32_t n = 0; n < p.GetPropRowCount(); ++n) {
            EXPECT_TRUE(p.GetPropRow(n, desc));
            ids.push_back(desc.id);
        }
        EXPECT_FALSE(p.GetPropRow(p.GetPropRowCount(), desc));
        return ids;
    }

    ZvPropDesc Row(const ZvDbPolyline& p, int32_t id) const
    {
        ZvPropDesc desc;
        // Returns the first row with the identifier. Header rows share the identifier 0, so asking
        // for 0 gives the topmost one.
        for (int32_t n = 0; p.GetPropRow(n, desc); ++n)
            if (desc.id == id)
                return desc;
        ADD_FAILURE() << "no row " << id;
        return desc;
    }

    // Counts the records that open an undo step. The number of steps is thus independent of how
    // many records a step holds.
    size_t PlineSteps() const
    {
        size_t n = 0;
        for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
            if (r->kind == kUndoBegin)
                ++n;
        return n;
    }
};

std::vector<PropsV> PropsSquare()
{
    return {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
}

TEST_F(PlineProps, RowsFollowTheFitKind)
{
    // The eight rows that each fit kind starts with. The lambda appends the kind's own tail, so a
    // row missing or out of order shows as a difference between whole lists.
    const std::vector<int32_t> common{0, 5301, 5302, 5308, 5310, 5305, 5306, 5307};
    const auto with = [&](std::vector<int32_t> tail) {
        std::vector<int32_t> ids = common;
        ids.insert(ids.end(), tail.begin(), tail.end());
        return ids;
    };
    struct Case {
        int32_t fit;
        std::vector<int32_t> ids;
    };
    const std::vector<Case> cases{
        {kPlineFitBulge, with({5312, 5303, 0, 1, 10001, 10002, 10021, 0, 11, 10014, 10015, 10016, 10017, 10022, 10023,
                               10024, 10025, 10012, 10013})},
        {kPlineFitQuad, with({5313, 5303, 0, 1, 10001, 10002})},
        {kPlineFitCubic, with({5313, 5303, 0, 1, 10001, 10002})},
        {kPlineFitBezier, with({5313, 5303, 0, 1, 10001, 10002, 10008})},
        {kPlineFitLinQuad, with({5313, 5303, 0, 1, 10001, 10002, 10006})},
        {kPlineFitRound, with({5312, 5303, 0, 1, 10001, 10002, 10007, 20, 21})},
        {kPlineFitSpline, with({5316, 5317, 5318, 5319, 5313, 5303, 0, 1, 10001, 10002})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fit);
        const ZvDbPolyline* p = Make(c.fit, false, PropsSquare());
        EXPECT_EQ(RowIds(*p), c.ids);
        EXPECT_EQ(p->GetPropRowCount(), static_cast<int32_t>(c.ids.size()));
    }

    ZvDbPolyline* p = Make(kPlineFitBulge, false, PropsSquare());
    // 8 common rows and 19 of the bulge kind. After the change to a spline the same object must
    // answer 8 + 10 = 18 at once, so the rows may not be remembered from the old kind.
    EXPECT_EQ(p->GetPropRowCount(), 27);
    p->SetFit(kPlineFitSpline);
    EXPECT_EQ(p->GetPropRowCount(), 18);

    const ZvPropDesc fitRow = Row(*p, kPlinePropFit);
    EXPECT_EQ(fitRow.editKind, kPropEditList);
    EXPECT_TRUE(fitRow.secondOption);
    // The list holds the numbers of the fit kinds themselves, which are also what the fit text
    // shows and accepts.
    EXPECT_EQ(fitRow.items, (std::vector<int32_t>{0, 5, 6, 7, 99, 101, 102}));
    const ZvPropDesc header = Row(*p, 0);
    EXPECT_TRUE(header.readOnly);
    EXPECT_TRUE(header.valueText.empty());
    EXPECT_EQ(header.caption, yqLangText(u"PROP_PLINE"));
    const ZvPropDesc resol = Row(*Make(kPlineFitRound, false, PropsSquare()), kPlinePropResolA);
    EXPECT_EQ(resol.items, (std::vector<int32_t>{-1, 0, 16, 32, 64, 128, 256, 512}));
    EXPECT_TRUE(Row(*p, kPlinePropCw).readOnly);
    EXPECT_TRUE(Row(*p, kPlinePropNVers).readOnly);
}

TEST_F(PlineProps, RowsOfAnotherFitKindValueAreNone)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, PropsSquare());
    // A kind that only a file can give.
    p->SetUndoValues({.fit = 42});
    // With an unknown kind both calls must agree that there are no rows, or a caller would read a
    // row that has no definition.
    EXPECT_EQ(p->GetPropRowCount(), 0);
    ZvPropDesc desc;
    EXPECT_FALSE(p->GetPropRow(0, desc));
}

TEST_F(PlineProps, RowsAreDisabledWhereTheirValueHasNoMeaning)
{
    ZvDbPolyline* spline = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}});
    // An angle means something once its flag is set, so the value row is off while the row of the
    // flag stays open for editing.
    EXPECT_TRUE(Row(*spline, kPlinePropAng0).unavailable);
    EXPECT_TRUE(Row(*spline, kPlinePropAng2).unavailable);
    EXPECT_FALSE(Row(*spline, kPlinePropHasAng2).unavailable);
    spline->SetHasStartAngle(true);
    spline->SetHasEndAngle(true);
    EXPECT_FALSE(Row(*spline, kPlinePropAng0).unavailable);
    EXPECT_FALSE(Row(*spline, kPlinePropAng2).unavailable);
    // A closed spline has no end of its own. Both end angle rows go off although the flag is still
    // set.
    spline->SetClosed(true);
    EXPECT_TRUE(Row(*spline, kPlinePropHasAng2).unavailable);
    EXPECT_TRUE(Row(*spline, kPlinePropAng2).unavailable);

    ZvDbPolyline* lq = Make(kPlineFitLinQuad, false, PropsSquare());
    struct Case {
        int32_t current;
        bool closed;
        bool unavailable;
    };
    // The row applies to a vertex with a neighbour on both sides: not to vertices 0 and 3 of the
    // open polyline, but to vertex 1, and to vertex 0 once the polyline is closed.
    for (const Case& c : {Case{0, false, true}, Case{3, false, true}, Case{1, false, false}, Case{0, true, false}}) {
        lq->SetClosed(c.closed);
        ASSERT_TRUE(lq->SetCurrentVertex(c.current));
        const ZvPropDesc fix = Row(*lq, kVerPropFix);
        EXPECT_EQ(fix.unavailable, c.unavailable) << c.current << c.closed;
        EXPECT_EQ(fix.editKind, kPropEditChoice);
    }
}

TEST_F(PlineProps, TypedGetAndPutByIdentifierAndKind)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, PropsSquare());
    // A reference to shared state: what one call leaves in the registers is still there for the
    // next. Several checks below build on that.
    ApiValueRegisters& regs = apiRegisters();

    ASSERT_TRUE(p->GetProp(kPlinePropNVers));
    EXPECT_EQ(regs.integer, 4);
    ASSERT_TRUE(p->GetProp(kPlinePropArea));
    EXPECT_DOUBLE_EQ(regs.real, 100.0);
    ASSERT_TRUE(p->GetProp(kPlinePropLen));
    EXPECT_DOUBLE_EQ(regs.real, 40.0);
    ASSERT_TRUE(p->GetProp(kPlinePropCcw));
    EXPECT_TRUE(regs.boolean);
    ASSERT_TRUE(p->GetProp(kPlinePropConstZ));
    EXPECT_TRUE(regs.boolean);
    // These identifiers have no typed value to get, though some of them do appear as grid rows.
    for (const int32_t unserved : {5304, 5310, 5312, 5313, 5320, 5324, 5326})
        EXPECT_FALSE(p->GetProp(unserved)) << unserved;
    for (const int32_t readOnly : {5303, 5306, 5307, 5308, 5309, 5311, 5320})
        EXPECT_FALSE(p->PutProp(readOnly, kApiTypeInt)) << readOnly;

    // The width by the value's kind: a real sets it, a boolean gives every vertex the stored one
    // again, a text changes nothing.
    regs.real = 2.0;
    ASSERT_TRUE(p->PutProp(kPlinePropWidth, kApiTypeReal));
    // One differing vertex is enough to make the width no longer uniform. The getter then still
    // gives the stored constant width of 2 as the real, with the boolean false.
    p->SetVertexStartWidth(*p->Vertex(1), 5.0);
    ASSERT_TRUE(p->GetProp(kPlinePropWidth));
    EXPECT_EQ(regs.real, 2.0);
    EXPECT_FALSE(regs.boolean);
    // The new real must be ignored, because the kind given with the call is text.
    regs.real = 9.0;
    EXPECT_FALSE(p->PutProp(kPlinePropWidth, kApiTypeText));
    EXPECT_EQ(p->Vertex(1)->startWidth, 5.0);
    // The boolean register still holds false and the real one 9, yet each vertex gets 2. So the
    // kind of the value triggers this put, and the width comes from the polyline and not from the
    // registers.
    ASSERT_TRUE(p->PutProp(kPlinePropWidth, kApiTypeBool));
    for (int32_t i = 0; i < p->VertexCount(); ++i) {
        EXPECT_EQ(p->Vertex(i)->startWidth, 2.0);
        EXPECT_EQ(p->Vertex(i)->endWidth, 2.0);
    }
    ASSERT_TRUE(p->GetProp(kPlinePropWidth));
    EXPECT_TRUE(regs.boolean);

    // The default radius: a boolean is the flag, a real the radius every vertex takes.
    ZvDbPolyline* round = Make(kPlineFitRound, true, PropsSquare());
    // One property has two parts, told apart by the kind of value: the boolean switches the
    // default radius on, the real sets its size. An integer fits neither and is refused.
    regs.boolean = true;
    ASSERT_TRUE(round->PutProp(kPlinePropRadius, kApiTypeBool));
    regs.real = 1.5;
    ASSERT_TRUE(round->PutProp(kPlinePropRadius, kApiTypeReal));
    EXPECT_FALSE(round->PutProp(kPlinePropRadius, kApiTypeInt));
    ASSERT_TRUE(round->GetProp(kPlinePropRadius));
    EXPECT_EQ(regs.real, 1.5);
    EXPECT_TRUE(regs.boolean);
    EXPECT_EQ(round->Vertex(3)->value, 1.5);

    // The end angle is taken as given; the start angle of a closed spline is the end angle too.
    ZvDbPolyline* spline = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}});
    // More than a full turn, to show that the typed put does not reduce the angle.
    regs.real = 7.5;
    ASSERT_TRUE(spline->PutProp(kPlinePropAng2, kApiTypeReal));
    ASSERT_TRUE(spline->GetProp(kPlinePropAng2));
    EXPECT_EQ(regs.real, 7.5);
    regs.boolean = true;
    ASSERT_TRUE(spline->PutProp(kPlinePropHasAng0, kApiTypeBool));
    ASSERT_TRUE(spline->GetProp(kPlinePropHasAng0));
    EXPECT_TRUE(regs.boolean);
    regs.integer = kPlineFitCubic;
    ASSERT_TRUE(spline->PutProp(kPlinePropFit, kApiTypeInt));
    ASSERT_TRUE(spline->GetProp(kPlinePropFit));
    EXPECT_EQ(regs.integer, kPlineFitCubic);
    regs.boolean = true;
    ASSERT_TRUE(spline->PutProp(kPlinePropClosed, kApiTypeBool));
    EXPECT_TRUE(spline->IsClosed());

    // Below 5100 the common properties answer.
    ASSERT_TRUE(p->GetProp(kEntPropColor));
}

TEST_F(PlineProps, WipeoutClosesFillsAndTakesTheBackground)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, PropsSquare());
    ApiValueRegisters& regs = apiRegisters();
    ASSERT_TRUE(p->GetProp(kPlinePropWipeout));
    EXPECT_FALSE(regs.boolean);
    regs.boolean = true;
    // A wipeout needs an area to cover, so one put closes the open polyline, fills it and sets the
    // special fill colour. All of this is reported once, as a change of the filling.
    ASSERT_TRUE(p->PutProp(kPlinePropWipeout, kApiTypeBool));
    EXPECT_TRUE(p->IsPlineClosed());
    EXPECT_TRUE(p->IsSolidFilled());
    EXPECT_EQ(p->FillColor(), kEntWipeoutFill);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kEntPropFilling}));
    ASSERT_TRUE(p->GetProp(kPlinePropWipeout));
    EXPECT_TRUE(regs.boolean);

    regs.boolean = false;
    ASSERT_TRUE(p->PutProp(kPlinePropWipeout, kApiTypeBool));
    // Switching off replaces the fill colour but does not undo the rest: the polyline stays closed
    // and filled.
    EXPECT_EQ(p->FillColor(), kEntWipeoutOffFill);
    EXPECT_TRUE(p->IsPlineClosed());
    EXPECT_TRUE(p->IsSolidFilled());
    ASSERT_TRUE(p->GetProp(kPlinePropWipeout));
    EXPECT_FALSE(regs.boolean);
    // Another fill colour stays when the wipeout is switched off.
    p->SetFillColor(0x80000001u);
    // Returns false because the fill is not that of a wipeout, so there is nothing to switch off
    // and the colour must not be touched.
    EXPECT_FALSE(p->SetWipeout(false));
    EXPECT_EQ(p->FillColor(), 0x80000001u);
}

TEST_F(PlineProps, TextsOfThePolyline)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, PropsSquare());
    EXPECT_EQ(Text(*p, kPlinePropFit), u"0");
    EXPECT_EQ(Text(*p, kPlinePropClosed), u"1");
    EXPECT_EQ(Text(*p, kPlinePropNVers), u"4");
    EXPECT_EQ(Text(*p, kPlinePropLen), Len(40.0));
    EXPECT_EQ(Text(*p, kPlinePropArea), Len(100.0));
    EXPECT_EQ(Text(*p, kPlinePropCw), u"0");
    // The vertices all have width 0, yet the text is a star, since no constant width has been set.
    // The elevation differs: equal values at the vertices are enough for it to show a number.
    EXPECT_EQ(Text(*p, kPlinePropWidth), u"*");
    EXPECT_EQ(Text(*p, kPlinePropZ), Len(0.0));
    EXPECT_EQ(Text(*p, kPlinePropResolA), u"-1");
    EXPECT_EQ(Text(*p, kPlineRowHasDefaultRadius), u"0");
    // Beside the read-only identifiers the list holds one that belongs to no property; a put to it
    // is refused in the same way.
    for (const int32_t readOnly : {5303, 5306, 5307, 5308, 5309, 5311, 11, 10009, 10010, 10011, 4711})
        EXPECT_FALSE(p->PutPropText(readOnly, u"1")) << readOnly;

    // Mixed widths and mixed elevations show as a star.
    ASSERT_TRUE(p->PutPropText(kPlinePropWidth, u"2"));
    EXPECT_EQ(Text(*p, kPlinePropWidth), Len(2.0));
    // A single end width that differs from the constant one turns the text back into a star.
    p->SetVertexEndWidth(*p->Vertex(2), 3.0);
    EXPECT_EQ(Text(*p, kPlinePropWidth), u"*");
    // Writes the elevation to each vertex. Changing one of them afterwards makes the values mixed
    // again.
    ASSERT_TRUE(p->PutPropText(kPlinePropZ, u"4.5"));
    EXPECT_EQ(Text(*p, kPlinePropZ), Len(4.5));
    EXPECT_EQ(p->Vertex(3)->z, 4.5);
    p->Vertex(1)->z = 1.0;
    EXPECT_EQ(Text(*p, kPlinePropZ), u"*");

    // The start and end angles in the drawing's unit; the flags as 0 and 1.
    ZvDbPolyline* spline = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}});
    ASSERT_TRUE(spline->PutPropText(kPlinePropAng0, u"30"));
    // The text is read in the drawing's angle unit, degrees here, and stored in radians: 30
    // becomes pi / 6.
    EXPECT_NEAR(spline->StartAngle(), std::numbers::pi / 6.0, 1e-12);
    EXPECT_EQ(Text(*spline, kPlinePropAng0), dbFormatAngle(drw.settings, kAngleUnitDrawing, std::numbers::pi / 6.0, true));
    ASSERT_TRUE(spline->PutPropText(kPlinePropAng2, u"-90"));
    // The sign is kept: -90 is stored as minus pi / 2 and not turned into 270 degrees.
    EXPECT_NEAR(spline->EndAngle(), -std::numbers::pi / 2.0, 1e-12);
    ASSERT_TRUE(spline->PutPropText(kPlinePropHasAng2, u"1"));
    EXPECT_EQ(Text(*spline, kPlinePropHasAng2), u"1");
    ASSERT_TRUE(spline->PutPropText(kPlinePropChamfer, u"7"));
    // The property is a flag, so a typed 7 reads back as 1.
    EXPECT_EQ(Text(*spline, kPlinePropChamfer), u"1");
    // A text that holds no number changes nothing.
    ASSERT_TRUE(spline->PutPropText(kPlinePropFit, u"cubic"));
    // The put still returned true: the result says that the property takes texts, not that this
    // text changed something.
    EXPECT_EQ(spline->Fit(), kPlineFitSpline);
}

TEST_F(PlineProps, ResolutionTextsBothWays)
{
    // The English texts, which the first letter tells apart.
    yqLangAddDefaults();
    ZvDbPolyline* spline = Make(kPlineFitSpline, false, {{0, 0}, {5, 5}, {10, 0}});
    const std::u16string adaptive(yqLangText(u"PROP_ADAPTIVE"));
    const std::u16string byDrawing(yqLangText(u"PROP_DEFAULT"));
    struct Case {
        std::u16string typed;
        int32_t resolution;
        std::u16string shown;
    };
    // The cases run in order on one spline, and some depend on the one before. The 9 makes sure
    // that the word for the drawing's default really changes something, and the refused 60 leaves
    // the 0 set just before it. Leading blanks, a lower case letter and a single letter are
    // accepted.
    const std::vector<Case> cases{
        {u"12", 12, u"12"},
        {adaptive, -1, adaptive},
        {u"0", 0, byDrawing},
        {u"9", 9, u"9"},
        {byDrawing, 0, byDrawing},
        {u"60", 0, byDrawing}, // refused by the setter
        {u"  a", -1, adaptive},
        {u"D", 0, byDrawing},
    };
    for (const Case& c : cases) {
        // True also for the refused 60, so a caller has to read the value back to learn whether it
        // was taken.
        EXPECT_TRUE(spline->PutPropText(kPlinePropResolS, c.typed));
        EXPECT_EQ(spline->CurveResolution(), c.resolution);
        EXPECT_EQ(Text(*spline, kPlinePropResolS), c.shown);
    }
    ZvDbPolyline* bulge = Make(kPlineFitBulge, false, PropsSquare());
    EXPECT_TRUE(bulge->PutPropText(kPlinePropResolA, u"128"));
    EXPECT_EQ(Text(*bulge, kPlinePropResolA), u"128");
    EXPECT_TRUE(bulge->PutPropText(kPlinePropResolA, u"20"));
    // For arcs 20 is not among the values the row offers, so the setter keeps the 128.
    EXPECT_EQ(bulge->CurveResolution(), 128);
    yqLangInit();
}

TEST_F(PlineProps, TheCurrentVertexAndItsSegment)
{
    yqLangAddDefaults();
    std::vector<PropsV> five = PropsSquare();
    five.push_back({-5, 5});
    ZvDbPolyline* p = Make(kPlineFitBulge, false, five);
    // After construction the current vertex is the last one added. On an open polyline no segment
    // leaves it, so the rows that need a target vertex give nothing.
    EXPECT_EQ(Text(*p, kPlineRowCurrentVertex), u"4");
    EXPECT_EQ(Text(*p, kPlineRowSegment), u"No segment");
    for (const int32_t needsTarget : {10012, 10013, 10014, 10015, 10016, 10017})
        EXPECT_EQ(Text(*p, needsTarget, false), u"") << needsTarget;
    EXPECT_EQ(Text(*p, kVerPropX), Len(-5.0));
    // The sweep follows from the bulge of the vertex alone, so it can be read without a target and
    // is 0 here.
    EXPECT_EQ(Text(*p, kVerPropSegArcAng), dbFormatAngle(drw.settings, kAngleUnitDrawing, 0.0, false));

    ASSERT_TRUE(p->PutPropText(kPlineRowCurrentVertex, u"7"));
    // Neither an index past the end nor a negative one may leave the polyline without a valid
    // current vertex; here it is still the last.
    EXPECT_EQ(p->CurrentVertex(), p->Vertex(4));
    ASSERT_TRUE(p->PutPropText(kPlineRowCurrentVertex, u"-1"));
    EXPECT_EQ(p->CurrentVertex(), p->Vertex(4));
    p->SetClosed(true);
    // Closing adds the segment from the last vertex to the first, (-5, 5) to (0, 0), which gives
    // the differences 5 and -5.
    EXPECT_EQ(Text(*p, kPlineRowSegment), u"4 - 0");
    EXPECT_EQ(Text(*p, kVerPropSegDx), Len(5.0));
    EXPECT_EQ(Text(*p, kVerPropSegDy), Len(-5.0));

    ASSERT_TRUE(p->PutPropText(kPlineRowCurrentVertex, u"1"));
    EXPECT_EQ(Text(*p, kPlineRowSegment), u"1 - 2");
    EXPECT_EQ(Text(*p, kVerPropSegAng), dbFormatAngle(drw.settings, kAngleUnitDrawing, std::numbers::pi / 2.0, true));
    EXPECT_EQ(Text(*p, kVerPropSegLen), Len(10.0));

    // A half circle to the next vertex, then its measures.
    ASSERT_TRUE(p->PutPropText(kVerPropBulge, u"1"));
    EXPECT_EQ(p->Vertex(1)->value, 1.0);
    // The chord from (10, 0) to (10, 10) is 10 long, so a half circle has radius 5, length 5 pi,
    // height 5 and a sweep of pi.
    EXPECT_EQ(Text(*p, kVerPropSegArcRad), Len(5.0));
    EXPECT_EQ(Text(*p, kVerPropSegArcLen), Len(5.0 * std::numbers::pi));
    EXPECT_EQ(Text(*p, kVerPropSegArcH), Len(5.0));
    EXPECT_EQ(Text(*p, kVerPropSegArcAng), dbFormatAngle(drw.settings, kAngleUnitDrawing, std::numbers::pi, false));
    // A clockwise sweep keeps its sign and reads back as the same arc.
    ASSERT_TRUE(p->PutPropText(kVerPropSegArcAng, u"-90"));
    const double bulge = p->Vertex(1)->value;
    // The bulge is the tangent of a quarter of the sweep, tan(-22.5 degrees), about -0.414. The
    // minus sign is what makes the arc clockwise.
    EXPECT_NEAR(bulge, -std::tan(std::numbers::pi / 8.0), 1e-12);
    // Puts the property's own text back in. The unsigned way of showing angles would turn -90 into
    // 270 and so give another arc.
    ASSERT_TRUE(p->PutPropText(kVerPropSegArcAng, Text(*p, kVerPropSegArcAng)));
    EXPECT_NEAR(p->Vertex(1)->value, bulge, 1e-9);

    // The segment rows move the target.
    ASSERT_TRUE(p->PutPropText(kVerPropSegLen, u"4"));
    // The current vertex (10, 0) stays put and the target slides along the segment's direction,
    // from y = 10 to y = 4.
    EXPECT_NEAR(p->Vertex(2)->point.y, 4.0, 1e-12);
    ASSERT_TRUE(p->PutPropText(kVerPropSegLen, u"-4"));
    // A negative length must not flip the segment to the other side, so the target is where it
    // was.
    EXPECT_NEAR(p->Vertex(2)->point.y, 4.0, 1e-12);
    ASSERT_TRUE(p->PutPropText(kVerPropSegAng, u"180"));
    // Turning keeps the length of 4, so the target swings from (10, 4) to (6, 0).
    EXPECT_NEAR(p->Vertex(2)->point.x, 6.0, 1e-12);
    EXPECT_NEAR(p->Vertex(2)->point.y, 0.0, 1e-12);
    ASSERT_TRUE(p->PutPropText(kVerPropSegDx, u"1"));
    ASSERT_TRUE(p->PutPropText(kVerPropSegDy, u"2"));
    // The differences are measured from the current vertex (10, 0): dx = 1 puts the target at x =
    // 11 and dy = 2 at y = 2, each leaving the other coordinate as it was.
    EXPECT_EQ(p->Vertex(2)->point, (CGePoint{11.0, 2.0}));
    ASSERT_TRUE(p->PutPropText(kVerPropW0, u"0.5"));
    ASSERT_TRUE(p->PutPropText(kVerPropW1, u"0.25"));
    EXPECT_EQ(Text(*p, kVerPropW0), Len(0.5));
    EXPECT_EQ(Text(*p, kVerPropW1), Len(0.25));
    EXPECT_EQ(p->Vertex(1)->endWidth, 0.25);

    // The coordinates of the vertex report with its index; a leading real is taken for x.
    Forget();
    ASSERT_TRUE(p->PutPropText(kVerPropX, u" 12.5 mm"));
    ASSERT_TRUE(p->PutPropText(kVerPropY, u"3"));
    ASSERT_TRUE(p->PutPropText(kVerPropZ, u"1"));
    // One report for each put, carrying the property's own identifier and in the order of the
    // puts.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kVerPropX, kVerPropY, kVerPropZ}));
    EXPECT_EQ(p->Vertex(1)->point, (CGePoint{12.5, 3.0}));
    EXPECT_EQ(Text(*p, kVerPropZ), Len(1.0));
    ASSERT_TRUE(p->PutPropText(kVerPropY, u"3 mm"));
    EXPECT_EQ(p->Vertex(1)->point.y, 3.0);
}

TEST_F(PlineProps, VertexRowsOfTheCurveKinds)
{
    ZvDbPolyline* lq = Make(kPlineFitLinQuad, false, {{0, 0}, {5, 5, 1.0}, {10, 0}});
    ASSERT_TRUE(lq->SetCurrentVertex(1));
    EXPECT_EQ(Text(*lq, kVerPropFix), u"0");
    ASSERT_TRUE(lq->PutPropText(kVerPropFix, u"1"));
    // The meaning is the reverse of the stored number: a vertex value of 1 shows as 0, and typing
    // 1 stores 0.
    EXPECT_EQ(lq->Vertex(1)->value, 0.0);
    EXPECT_EQ(Text(*lq, kVerPropFix), u"1");

    ZvDbPolyline* bezier = Make(kPlineFitBezier, false, {{0, 0}, {5, 5}, {10, 0}});
    // The put goes to the last vertex, which is current after construction. The number is read
    // with its exponent, 0.25, and the letter behind it is ignored.
    ASSERT_TRUE(bezier->PutPropText(kVerPropWeight, u"2.5e-1x"));
    EXPECT_EQ(bezier->Vertex(2)->value, 0.25);
    EXPECT_EQ(Text(*bezier, kVerPropWeight), Len(0.25));
}

TEST_F(PlineProps, FilletRowsOfTheRoundedKind)
{
    ZvDbPolyline* p = Make(kPlineFitRound, false, {{0, 0}, {10, 0}, {10, 10}});
    // The middle vertex is the one with a corner between two legs, here a right angle at (10, 0).
    ASSERT_TRUE(p->SetCurrentVertex(1));
    ASSERT_TRUE(p->PutPropText(kVerPropRadius, u"2"));
    EXPECT_EQ(p->Vertex(1)->value, 2.0);
    // A right angle: the tangent length is the radius, the bisector distance r (sqrt 2 - 1).
    EXPECT_EQ(Text(*p, kPlineRowTangent), Len(2.0));
    // For radius 2 the arc's nearest point lies 2 * 0.414, about 0.83, from the corner.
    EXPECT_EQ(Text(*p, kPlineRowBisector), Len(2.0 * (std::numbers::sqrt2 - 1.0)));
    ASSERT_TRUE(p->PutPropText(kPlineRowTangent, u"3"));
    // Typing a measure of the fillet solves for the radius, which is the one number stored. A
    // tangent length of 3 gives radius 3, and a bisector distance of 1 gives 1 / 0.414, about
    // 2.41.
    EXPECT_NEAR(p->Vertex(1)->value, 3.0, 1e-12);
    ASSERT_TRUE(p->PutPropText(kPlineRowBisector, u"1"));
    EXPECT_NEAR(p->Vertex(1)->value, 1.0 / (std::numbers::sqrt2 - 1.0), 1e-12);
    ASSERT_TRUE(p->PutPropText(kPlineRowTangent, u"-1"));
    // A negative length gives radius 0, a sharp corner, and not a negative radius.
    EXPECT_EQ(p->Vertex(1)->value, 0.0);

    // The ends of an open polyline have no corner: the rows are empty and take nothing.
    for (const int32_t end : {0, 2}) {
        ASSERT_TRUE(p->SetCurrentVertex(end));
        EXPECT_EQ(Text(*p, kPlineRowTangent, false), u"");
        // The put returns true although nothing is stored, as with other texts that cannot be
        // applied.
        ASSERT_TRUE(p->PutPropText(kPlineRowTangent, u"1"));
        EXPECT_EQ(p->Vertex(end)->value, 0.0);
    }
    // On a closed polyline the first vertex's corner lies between the last and the second.
    p->SetClosed(true);
    ASSERT_TRUE(p->SetCurrentVertex(0));
    ASSERT_TRUE(p->PutPropText(kPlineRowTangent, u"1"));
    EXPECT_GT(p->Vertex(0)->value, 0.0);
    // The corner at (0, 0) is 45 degrees, so radius and tangent length differ here. Reading the
    // tangent back as 1 shows that the radius was solved with the last and the second vertex as
    // neighbours.
    EXPECT_EQ(Text(*p, kPlineRowTangent), Len(1.0));
}

TEST_F(PlineProps, AnEmptyPolylineHasNoVertexRows)
{
    // Created without Make, so there is no vertex that could be current.
    ZvDbPolyline* p = entAddPolyline(*model, kPlineFitBulge, false, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(*p, kPlineRowCurrentVertex), u"-1");
    for (const int32_t id : {11, 20, 21, 10001, 10002, 10003, 10006, 10007, 10012, 10014, 10021, 10025})
        EXPECT_EQ(Text(*p, id, false), u"") << id;
    // Puts to vertex rows are accepted and dropped. They must neither reach for a missing vertex
    // nor create one.
    for (const int32_t id : {1, 20, 10001, 10002, 10014, 10021})
        EXPECT_TRUE(p->PutPropText(id, u"1")) << id;
    EXPECT_EQ(p->VertexCount(), 0);
}

// Puts that rewrite the vertices: each is one undoable step that gives back the polyline's value
// and its vertices, and marks the drawing modified, inside the caller's group or without one.
TEST_F(PlineProps, PutsThatRewriteTheVerticesAreOneUndoableStep)
{
    struct Case {
        const char* name;
        int32_t fit;
        bool closed;
        // The typed cases fill the registers inside the call, right before PutProp, because those
        // are shared and an earlier case may have changed them.
        std::function<void(ZvDbPolyline&)> put;
    };
    ApiValueRegisters& regs = apiRegisters();
    // Each put has to change something on the polyline prepared below, or there would be no step
    // to count. Closing and fit changes are in the list because they touch more than one number:
    // flags, vertex values and perhaps the vertices themselves.
    const std::vector<Case> cases{
        {"fit text", kPlineFitBulge, true, [](ZvDbPolyline& p) { p.PutPropText(kPlinePropFit, u"101"); }},
        {"fit typed", kPlineFitRound, false,
         [&](ZvDbPolyline& p) {
             regs.integer = kPlineFitSpline;
             p.PutProp(kPlinePropFit, kApiTypeInt);
         }},
        {"fit to a closed spline", kPlineFitBulge, true,
         [](ZvDbPolyline& p) { p.PutPropText(kPlinePropFit, u"99"); }},
        {"open", kPlineFitBulge, true, [](ZvDbPolyline& p) { p.PutPropText(kPlinePropClosed, u"0"); }},
        {"close a spline", kPlineFitSpline, false,
         [&](ZvDbPolyline& p) {
             regs.boolean = true;
             p.PutProp(kPlinePropClosed, kApiTypeBool);
         }},
        {"width text", kPlineFitBulge, false, [](ZvDbPolyline& p) { p.PutPropText(kPlinePropWidth, u"1.5"); }},
        {"width typed again", kPlineFitBulge, false,
         [](ZvDbPolyline& p) { p.PutProp(kPlinePropWidth, kApiTypeBool); }},
        {"default radius", kPlineFitRound, true,
         [](ZvDbPolyline& p) { p.PutPropText(kPlinePropRadius, u"0.75"); }},
        {"z", kPlineFitBulge, false, [](ZvDbPolyline& p) { p.PutPropText(kPlinePropZ, u"3"); }},
        {"wipeout of a spline", kPlineFitSpline, false,
         [&](ZvDbPolyline& p) {
             regs.boolean = true;
             p.PutProp(kPlinePropWipeout, kApiTypeBool);
         }},
    };
    for (const bool ownGroup : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ownGroup ? " in a group" : " alone"));
            ZvDbPolyline* p = Make(c.fit, c.closed, {{0, 0, 0.5}, {10, 0, -0.25}, {10, 10, 1.0}, {0, 10, 0.125}});
            // The values fall from vertex to vertex, 2, 1, 0.67 and 0.5 for radii. No two are
            // equal, so an undo that gave back one value for all would fail.
            const double startValue = c.fit == kPlineFitRound ? 2.0 : 0.5;
            for (int32_t i = 0; i < p->VertexCount(); ++i) {
                p->Vertex(i)->value = startValue / (i + 1);
                p->Vertex(i)->z = i;
            }
            // Widths given vertex by vertex under a constant width of 2.
            p->SetConstWidth(2.0);
            // The constant width of 2 stays stored while one vertex departs from it. Undo has to
            // bring back both, and it gives the put of the bare boolean something to change.
            p->SetVertexEndWidth(*p->Vertex(1), 0.5);
            // The loop above wrote straight into the vertices, so the polyline is brought up to
            // date before the snapshots are taken.
            p->Update();
            const ZvUndoPlineValues values = p->GetUndoValues();
            const std::vector<ZvUndoVertex> vertices = p->GetUndoVertices();
            const bool wasClosed = p->IsClosed();
            if (ownGroup)
                drw.UndoManager().BeginGroup();
            c.put(*p);
            if (ownGroup)
                drw.UndoManager().EndGroup();
            EXPECT_TRUE(drw.modified);
            // Exactly one step in both rounds: without a group the put opens its own, and within
            // the caller's group it joins that one instead of adding a second.
            EXPECT_EQ(PlineSteps(), 1u);
            const ZvUndoPlineValues changedValues = p->GetUndoValues();
            const std::vector<ZvUndoVertex> changed = p->GetUndoVertices();
            // Guards the test itself: if the put had changed nothing, the comparison after Undo
            // would pass without proving anything.
            EXPECT_TRUE(changedValues != values || changed.size() != vertices.size() ||
                        !std::equal(changed.begin(), changed.end(), vertices.begin(), [](auto& a, auto& b) {
                            return a.point == b.point && a.bulge == b.bulge && a.startWidth == b.startWidth &&
                                   a.endWidth == b.endWidth && a.z == b.z;
                        }));

            ASSERT_TRUE(drw.UndoManager().Undo(*model));
            EXPECT_EQ(p->GetUndoValues(), values);
            EXPECT_EQ(p->IsClosed(), wasClosed);
            const std::vector<ZvUndoVertex> back = p->GetUndoVertices();
            // The count is checked before the loop, since a change of kind or closing may also
            // have changed the number of vertices.
            ASSERT_EQ(back.size(), vertices.size());
            for (size_t i = 0; i < back.size(); ++i) {
                EXPECT_EQ(back[i].point, vertices[i].point) << i;
                EXPECT_EQ(back[i].bulge, vertices[i].bulge) << i;
                EXPECT_EQ(back[i].startWidth, vertices[i].startWidth) << i;
                EXPECT_EQ(back[i].endWidth, vertices[i].endWidth) << i;
                EXPECT_EQ(back[i].z, vertices[i].z) << i;
            }
            ASSERT_TRUE(drw.UndoManager().Redo(*model));
            // Redo must arrive at the state right after the put, not merely at something other
            // than the old one.
            EXPECT_EQ(p->GetUndoValues(), changedValues);
            EXPECT_EQ(p->VertexCount(), static_cast<int32_t>(changed.size()));
            drw.UndoManager().Clear();
        }
    }
}

TEST_F(PlineProps, AFitChangeUndoneBringsBackEveryBulge)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, true, {{0, 0, 0.5}, {10, 0, -0.25}, {10, 10, 1.0}, {0, 10, 0.125}});
    // A resolution that differs from the drawing's spline setting, so that both the switch by the
    // fit change and its return by Undo can be seen.
    p->StoreCurveResolution(64);
    drw.UndoManager().BeginGroup();
    ASSERT_TRUE(p->PutPropText(kPlinePropFit, u"102"));
    drw.UndoManager().EndGroup();
    // The new kind has no use for bulges and clears them. Undo therefore cannot recompute them;
    // they must come from the recorded vertices.
    EXPECT_EQ(p->Vertex(2)->value, 0.0);
    EXPECT_EQ(p->CurveResolution(), drw.settings.splineResolution);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(p->Fit(), kPlineFitBulge);
    EXPECT_EQ(p->CurveResolution(), 64);
    const std::vector<double> bulges{0.5, -0.25, 1.0, 0.125};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(p->Vertex(i)->value, bulges[static_cast<size_t>(i)]);
    EXPECT_EQ(p->GetPropRowCount(), 27);
}

TEST_F(PlineProps, PutsThatChangeNothingOrAQuietPolylineRecordNothing)
{
    ZvDbPolyline* p = Make(kPlineFitBulge, false, PropsSquare());
    ASSERT_TRUE(p->PutPropText(kPlinePropFit, u"0"));
    ASSERT_TRUE(p->PutPropText(kPlinePropClosed, u"0"));
    // 55 is no fit kind. The text is accepted and changes nothing, just like the two puts above
    // that repeat the present state.
    ASSERT_TRUE(p->PutPropText(kPlinePropFit, u"55"));
    EXPECT_FALSE(drw.modified);
    EXPECT_EQ(PlineSteps(), 0u);

    // While the model is quiet the put still changes the polyline, but it neither marks the
    // drawing as modified nor leaves an undo step.
    model->quiet = true;
    ASSERT_TRUE(p->PutPropText(kPlinePropFit, u"101"));
    model->quiet = false;
    EXPECT_EQ(p->Fit(), kPlineFitRound);
    EXPECT_FALSE(drw.modified);
    EXPECT_EQ(PlineSteps(), 0u);

    // Inside a group whose recording is switched off, the operation that switched it off
    // records; the put adds nothing of its own.
    drw.UndoManager().BeginGroup();
    // The switch is turned off inside an open group, so the put finds a group but may not write to
    // it.
    drw.UndoManager().SetRecordingSwitch(false);
    ASSERT_TRUE(p->PutPropText(kPlinePropFit, u"0"));
    drw.UndoManager().SetRecordingSwitch(true);
    drw.UndoManager().EndGroup();
    // The change still marks the drawing as modified. Recording and marking are separate matters,
    // in contrast to the quiet model, where both are left out.
    EXPECT_TRUE(drw.modified);
    size_t records = 0;
    for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
        records += r->kind == kUndoPlineReduce ? 1 : 0;
    EXPECT_EQ(records, 0u);
}

} // namespace

// A real that is not a number was stored by these puts; it is refused now and nothing changes.
TEST_F(PlineProps, ARealThatIsNotANumberIsRefusedAndChangesNothing)
{
    // The four puts that take a real. The polyline's kind is chosen to fit the property: the
    // radius belongs to the rounded kind, the other three are tried on a spline.
    for (const int32_t id : {kPlinePropWidth, kPlinePropRadius, kPlinePropAng0, kPlinePropAng2}) {
        SCOPED_TRACE(id);
        ZvDbPolyline* p = Make(id == kPlinePropRadius ? kPlineFitRound : kPlineFitSpline, false, PropsSquare());
        // Comparing the saved bytes covers the stored data as a whole, so a value that slipped
        // into some other field would show too.
        const EntBytes saved = EntSave(*p);
        apiRegisters().real = std::numeric_limits<double>::quiet_NaN();
        EXPECT_FALSE(p->PutProp(id, kApiTypeReal));
        EXPECT_EQ(EntSave(*p), saved);
        EXPECT_EQ(PlineSteps(), 0u);
    }
}
