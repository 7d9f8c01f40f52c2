// Adding entities through the block interface: one row per export (a good call with its values
// read back and its report, the wrong handle kind, a refused argument), the filling rule, texts
// with their alignments, the scratch polyline and tangent lines against their own construction.
#include "api_block_support.h"

#include "engine/base/yqenglish.h"
#include "engine/base/yqid.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_filling.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_arrow.h"
#include "engine/entities/ent_attrib.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_face.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shape.h"
#include "engine/entities/ent_spiral.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/entities/ent_xline.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Calls the exports that add entities to a block and checks the results in the database objects
// behind the returned handles. Two tables feed the broad tests: one holds a good and sometimes a
// refused call per export, the other holds good real arguments that a test spoils one at a time.
// The fixture supplies the drawing, its model block, a layer handle used as the wrong kind, and an
// event log. The narrower tests follow single features, where the order of calls matters because
// the scratch polyline and the shape mark carry over from one call to the next.
constexpr double kPi = std::numbers::pi;

// One export under test. Both functions take the block as a parameter, so the same call can be
// tried on the model block, on a layer handle and on 0.
struct AddRow {
    const char* name;
    // The type code the stored entity must report, which catches an export that makes the wrong
    // kind of entity.
    int32_t type;
    std::function<ZVHANDLE(ZVHANDLE)> add;
    // A call on a good block that must be refused; none when the export refuses nothing.
    std::function<ZVHANDLE(ZVHANDLE)> refused;
};

// Reinterprets the pointer and copies nothing, so the text must live until the export has
// returned; the literals passed here do.
const ZVCHAR* Txt(const char16_t* text)
{
    return reinterpret_cast<const ZVCHAR*>(text);
}

// The lambdas capture nothing and write only to the block they are given, so a test may run a row
// again after an undo or after a refusal.
std::vector<AddRow> AddRows()
{
    // The refused calls break one rule each: three points on one line for Arc3P, an alignment the
    // export does not take for Text2 and Text3, type 999 for Barcode, id 0, an empty hexadecimal
    // id, and a null path for Xref. The good id rows name the same number twice, since hexadecimal
    // 4D is 4 * 16 + 13 = 77.
    return {
        {"Point", CAD_ENT_POINT, [](ZVHANDLE b) { return zvBlockAddPoint(b, 1, 2); }, nullptr},
        {"Point2", CAD_ENT_POINT, [](ZVHANDLE b) { return zvBlockAddPoint2(b, 1, 2, 3, 0.5); }, nullptr},
        {"Point3d", CAD_ENT_POINT, [](ZVHANDLE b) { return zvBlockAddPoint3d(b, 1, 2, 7); }, nullptr},
        {"Xline", CAD_ENT_XLINE, [](ZVHANDLE b) { return zvBlockAddXline(b, 0, 0, 1, 0); }, nullptr},
        {"Xline2P", CAD_ENT_XLINE, [](ZVHANDLE b) { return zvBlockAddXline2P(b, 0, 0, 1, 1, 1); }, nullptr},
        {"Line", CAD_ENT_LINE, [](ZVHANDLE b) { return zvBlockAddLine(b, 0, 0, 3, 4); }, nullptr},
        {"LineDir", CAD_ENT_LINE, [](ZVHANDLE b) { return zvBlockAddLineDir(b, 1, 1, kPi / 2, 2); }, nullptr},
        {"Circle", CAD_ENT_CIRCLE, [](ZVHANDLE b) { return zvBlockAddCircle(b, 1, 1, 2, 0); }, nullptr},
        {"Arc", CAD_ENT_ARC, [](ZVHANDLE b) { return zvBlockAddArc(b, 0, 0, 2, 0, kPi / 2); }, nullptr},
        {"Arc3P", CAD_ENT_ARC, [](ZVHANDLE b) { return zvBlockAddArc3P(b, 1, 0, 0, 1, -1, 0); },
         [](ZVHANDLE b) { return zvBlockAddArc3P(b, 0, 0, 1, 1, 2, 2); }},
        {"Ellipse", CAD_ENT_ELLIPSE, [](ZVHANDLE b) { return zvBlockAddEllipse(b, 0, 0, 3, 1, 0, 0, 2 * kPi); },
         nullptr},
        {"Rect", CAD_ENT_RECT, [](ZVHANDLE b) { return zvBlockAddRect(b, 0, 0, 4, 2, 0.5, 0); }, nullptr},
        {"Rect2", CAD_ENT_RECT, [](ZVHANDLE b) { return zvBlockAddRect2(b, 0, 0, 10, 4, 1, 0); }, nullptr},
        {"Spiral", CAD_ENT_SPIRAL, [](ZVHANDLE b) { return zvBlockAddSpiral(b, 0, 0, 5, 3, 1, 1); }, nullptr},
        {"Arrow", CAD_ENT_ARROW, [](ZVHANDLE b) { return zvBlockAddArrow(b, 0, 0, 5, 0); }, nullptr},
        {"Face", CAD_ENT_FACE, [](ZVHANDLE b) { return zvBlockAddFace(b, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0); }, nullptr},
        {"Face4", CAD_ENT_FACE,
         [](ZVHANDLE b) { return zvBlockAddFace4(b, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0); }, nullptr},
        {"Text", CAD_ENT_TEXT, [](ZVHANDLE b) { return zvBlockAddText(b, Txt(u"abc"), 1, 2); }, nullptr},
        {"Text2", CAD_ENT_TEXT, [](ZVHANDLE b) { return zvBlockAddText2(b, Txt(u"abc"), 1, 2, 4, 3, 1, 0, 0); },
         [](ZVHANDLE b) { return zvBlockAddText2(b, Txt(u"abc"), 1, 2, CAD_TA_FIT, 3, 1, 0, 0); }},
        {"Text3", CAD_ENT_TEXT,
         [](ZVHANDLE b) { return zvBlockAddText3(b, Txt(u"abc"), 0, 0, 10, 0, CAD_TA_ALIGNED, 1.5, 0); },
         [](ZVHANDLE b) { return zvBlockAddText3(b, Txt(u"abc"), 0, 0, 10, 0, 4, 1.5, 0); }},
        {"TextWin", CAD_ENT_TEXTWIN, [](ZVHANDLE b) { return zvBlockAddTextWin(b, Txt(u"abc"), 1, 2); }, nullptr},
        {"TextWin2", CAD_ENT_TEXTWIN,
         [](ZVHANDLE b) { return zvBlockAddTextWin2(b, Txt(u"abc"), 1, 2, 1, 3, 1, 0, 0); }, nullptr},
        {"MText", CAD_ENT_MTEXT, [](ZVHANDLE b) { return zvBlockAddMText(b, Txt(u"a b c"), 0, 0, 20, 0, 0, 2, 1); },
         nullptr},
        {"ArcText", CAD_ENT_ARCTEXT,
         [](ZVHANDLE b) { return zvBlockAddArcText(b, Txt(u"abc"), 0, 0, 10, 0, 0, 2, 1, 0); }, nullptr},
        {"Barcode", CAD_ENT_BARCODE, [](ZVHANDLE b) { return zvBlockAddBarcode(b, 0, 0, 0, 40, 10, Txt(u"123")); },
         [](ZVHANDLE b) { return zvBlockAddBarcode(b, 999, 0, 0, 40, 10, Txt(u"123")); }},
        {"BlockRefID", CAD_ENT_BLOCKREF, [](ZVHANDLE b) { return zvBlockAddBlockRefID(b, 77, 0, 0, 1, 0); },
         [](ZVHANDLE b) { return zvBlockAddBlockRefID(b, 0, 0, 0, 1, 0); }},
        {"BlockRefIDH", CAD_ENT_BLOCKREF, [](ZVHANDLE b) { return zvBlockAddBlockRefIDH(b, Txt(u"4D"), 0, 0, 1, 0); },
         [](ZVHANDLE b) { return zvBlockAddBlockRefIDH(b, Txt(u""), 0, 0, 1, 0); }},
        {"Xref", CAD_ENT_XREF, [](ZVHANDLE b) { return zvBlockAddXref(b, Txt(u"part.zvd"), 0, 0, 1, 1, 0); },
         [](ZVHANDLE b) { return zvBlockAddXref(b, nullptr, 0, 0, 1, 1, 0); }},
    };
}

} // namespace

// Each add export: a good call makes one entity of its type, reported once (the event, one undo
// record in the host's group, the drawing modified); a handle of another kind is refused with
// code 1; a refused argument after a passed block check gives 0 with code 0 and adds nothing.
TEST_F(ApiBlockTest, EveryAddExportReportsOnceAndChecksItsBlock)
{
    for (const AddRow& row : AddRows()) {
        SCOPED_TRACE(row.name);
        // The log and the modified flag are reset for each row; otherwise what an earlier row left
        // behind could make this one pass.
        eventLog().seen.clear();
        Drawing().modified = false;
        const int32_t before = Model().CountLiveEntities();
        ZVHANDLE made = 0;
        Step([&] { made = row.add(hModel); });
        ASSERT_NE(made, 0u);
        EXPECT_EQ(zvGetErrorCode(), 0);
        // The handle is resolved back to its object, so type and owner are checked on what was
        // stored and not on the return value alone.
        EXPECT_EQ(Ent(made)->TypeCode(), row.type);
        EXPECT_EQ(Ent(made)->Block(), &Model());
        EXPECT_EQ(Model().CountLiveEntities(), before + 1);
        ASSERT_EQ(Added(), 1u);
        EXPECT_EQ(eventLog().seen[0].kind, kEventAddEntity);
        EXPECT_TRUE(Drawing().modified);
        // The host's undo takes it away again.
        EXPECT_EQ(zvDrwUndo(hDrw, 0), 1);
        // With the count back at its start, the next row begins from the same number of live
        // entities.
        EXPECT_EQ(Model().CountLiveEntities(), before);

        // The layer handle exists but is of the wrong kind, while 0 names nothing; both must end
        // in the same error code.
        EXPECT_EQ(row.add(hLayer), 0u);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
        EXPECT_EQ(row.add(0), 0u);
        EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
        // Rows that give nullptr hold an empty std::function, which tests false here and would
        // throw if it were called.
        if (row.refused) {
            const int32_t count = Model().CountLiveEntities();
            EXPECT_EQ(row.refused(hModel), 0u);
            // The calls just before left CAD_ERR_OBJTYPE, so reading 0 here also shows that the
            // old code does not linger once the block check has passed.
            EXPECT_EQ(zvGetErrorCode(), 0);
            EXPECT_EQ(Model().CountLiveEntities(), count);
        }
    }
}

TEST_F(ApiBlockTest, ValuesReadBack)
{
    // The arguments are a start, an angle and a length: from (1, 1) at pi/2 over 2 the end is (1 +
    // 0, 1 + 2) = (1, 3). The cosine of pi/2 is not exactly 0 in doubles, hence the tolerance.
    const auto* line = Ent<ZvDbLine>(zvBlockAddLineDir(hModel, 1, 1, kPi / 2, 2));
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->end.x, 1.0, 1e-12);
    EXPECT_NEAR(line->end.y, 3.0, 1e-12);

    // Centre and radius are stored as given, with no arithmetic on the way, so they are compared
    // exactly.
    const auto* circle = Ent<ZvDbCircle>(zvBlockAddCircle(hModel, 1, 2, 3, 0));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->centre.x, 1.0);
    EXPECT_EQ(circle->centre.y, 2.0);
    EXPECT_EQ(circle->radius, 3.0);

    // The points (1, 0), (0, 1) and (-1, 0) lie on the unit circle around the origin and span half
    // a turn. The sweep is compared by its size, which leaves its sign open.
    const auto* arc = Ent<ZvDbArc>(zvBlockAddArc3P(hModel, 1, 0, 0, 1, -1, 0));
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->radius, 1.0, 1e-12);
    EXPECT_NEAR(std::abs(arc->sweep), kPi, 1e-12);

    // The numbers 0, 0, 10, 4 must give the centre (5, 2), so the first pair is a corner; read as
    // a centre it would come back as (0, 0).
    const auto* rect = Ent<ZvDbRect>(zvBlockAddRect2(hModel, 0, 0, 10, 4, 1, 0));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->Centre().x, 5.0);
    EXPECT_EQ(rect->Centre().y, 2.0);
    EXPECT_EQ(rect->Width(), 10.0);
    EXPECT_EQ(rect->Height(), 4.0);
    EXPECT_EQ(rect->Radius(), 1.0);
    EXPECT_EQ(rect->Angle(), 0.0);

    const auto* point = Ent<ZvDbPoint>(zvBlockAddPoint3d(hModel, 1, 2, 7));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Elevation(), 7.0);
    // The last two arguments come back as the point's own mode and size.
    const auto* point2 = Ent<ZvDbPoint>(zvBlockAddPoint2(hModel, 1, 2, 3, 0.5));
    EXPECT_EQ(point2->PointMode(), 3);
    EXPECT_EQ(point2->PointSize(), 0.5);

    // Two points become a direction of length 1: from (0, 0) to (0, -2) it is (0, -1), and the
    // distance of 2 is dropped.
    CGePoint direction;
    Ent<ZvDbXline>(zvBlockAddXline2P(hModel, 0, 0, 0, -2, 0))->GetDirection(direction);
    EXPECT_NEAR(direction.x, 0.0, 1e-12);
    EXPECT_NEAR(direction.y, -1.0, 1e-12);
    // Two equal points define no direction; the line then falls back to the positive x axis
    // instead of dividing by a zero length. The last argument, 1 here and 0 above, makes it a ray.
    auto* ray = Ent<ZvDbXline>(zvBlockAddXline2P(hModel, 3, 3, 3, 3, 1));
    ray->GetDirection(direction);
    EXPECT_TRUE(ray->IsRay());
    EXPECT_NEAR(direction.x, 1.0, 1e-12);

    const auto* spiral = Ent<ZvDbSpiral>(zvBlockAddSpiral(hModel, 1, 1, 5, 3, 1, 1));
    EXPECT_EQ(spiral->Radius(), 5.0);
    EXPECT_EQ(spiral->Turns(), 3.0);
    EXPECT_TRUE(spiral->IsClockwise());
    EXPECT_TRUE(spiral->IsSpiralClosed());

    const auto* arrow = Ent<ZvDbArrow>(zvBlockAddArrow(hModel, 1, 2, 5, 6));
    EXPECT_EQ(arrow->StartPoint().x, 1.0);
    EXPECT_EQ(arrow->EndPoint().y, 6.0);
}

// The two sizeable text exports split the alignments between them: Text2 has one point and takes 0
// to 8, while Text3 has two points and takes only the aligned and fitted ones. A value good for
// one is refused by the other.
TEST_F(ApiBlockTest, TextsTakeTheirAlignmentsAndRefuseTheOthers)
{
    // The short export has no height argument, so the expected height is read from the drawing's
    // first text style instead of being written as a number.
    const double styleHeight = static_cast<ZvDbTextStyle*>(Drawing().TextStyles().FirstRecord())->height;
    const auto* plain = Ent<ZvDbText>(zvBlockAddText(hModel, Z(u"plain"), 1, 2));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Text(), u"plain");
    EXPECT_EQ(plain->Height(), styleHeight);
    EXPECT_EQ(plain->Align(), CAD_TA_LEFBOT);

    for (int32_t align : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(align);
        const auto* text = Ent<ZvDbText>(zvBlockAddText2(hModel, Z(u"t"), 1, 2, align, 3, 0.8, 0.5, 0.1));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Align(), align);
        EXPECT_EQ(text->Height(), 3.0);
        EXPECT_EQ(text->WidthScale(), 0.8);
        EXPECT_EQ(text->Angle(), 0.5);
        EXPECT_EQ(text->Oblique(), 0.1);
    }
    // The refused values cover the two alignments that need a second point, and numbers below and
    // above the accepted range. The error code stays 0, so a host can tell the refusal only by the
    // zero handle.
    for (int32_t align : {CAD_TA_ALIGNED, CAD_TA_FIT, 9, 10, -1, 13}) {
        SCOPED_TRACE(align);
        EXPECT_EQ(zvBlockAddText2(hModel, Z(u"t"), 1, 2, align, 3, 1, 0, 0), 0u);
        EXPECT_EQ(zvGetErrorCode(), 0);
    }

    // The number after the alignment changes its meaning with it: for the aligned text 0.7 is read
    // back as the width scale, while for the fitted text further down 4 is read back as the
    // height.
    const auto* aligned = Ent<ZvDbText>(zvBlockAddText3(hModel, Z(u"two"), 0, 0, 10, 0, CAD_TA_ALIGNED, 0.7, 0));
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(aligned->Align(), CAD_TA_ALIGNED);
    EXPECT_EQ(aligned->WidthScale(), 0.7);
    EXPECT_EQ(aligned->SecondPoint().x, 10.0);
    const auto* fit = Ent<ZvDbText>(zvBlockAddText3(hModel, Z(u"two"), 0, 0, 10, 0, CAD_TA_FIT, 4, 0));
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->Align(), CAD_TA_FIT);
    EXPECT_EQ(fit->Height(), 4.0);
    // These three are accepted by Text2, so the refusal comes from this export's own rule and not
    // from a bad number.
    for (int32_t align : {0, 4, 8}) {
        EXPECT_EQ(zvBlockAddText3(hModel, Z(u"t"), 0, 0, 10, 0, align, 1, 0), 0u);
        EXPECT_EQ(zvGetErrorCode(), 0);
    }

    // The window text takes alignment 4 from the argument after its point, in the same place as
    // Text2 has it.
    const auto* win = Ent<ZvDbTextWin>(zvBlockAddTextWin2(hModel, Z(u"win"), 1, 2, 4, 5, 1, 0, 0.3));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->Align(), 4);
    EXPECT_EQ(win->Text(), u"win");
}

// Closed figures take the current filling when it is a hatch, else the solid one; then the
// current fill colour. Without the flag they stay unfilled.
TEST_F(ApiBlockTest, FillingRule)
{
    // The test relies on the order of the table: the first record means unfilled and the one after
    // it is the solid filling.
    ZvDbFillingTable& fills = Drawing().Fillings();
    const ZvDbFilling* none = fills.FirstFilling();
    const auto* solid = static_cast<const ZvDbFilling*>(none->NextRecord());
    // Set before the circles are made, because a filled figure takes the current fill colour when
    // it is added.
    Drawing().fillColor = 5;

    const auto* plain = Ent(zvBlockAddCircle(hModel, 0, 0, 1, 0));
    EXPECT_EQ(plain->Filling(), none);
    // The current filling is still the first record here, which is no hatch, so the flag leads to
    // the solid one. The circle before shows the same state without the flag.
    const auto* filled = Ent(zvBlockAddCircle(hModel, 0, 0, 1, 1));
    EXPECT_EQ(filled->Filling(), solid);
    EXPECT_EQ(filled->FillColor(), 5u);

    ZvDbFilling* lines = fills.Add(u"Lines", kFillLines);
    ASSERT_NE(lines, nullptr);
    ASSERT_TRUE(fills.SetCurrent(lines));
    EXPECT_EQ(Ent(zvBlockAddRect(hModel, 0, 0, 2, 2, 0, 1))->Filling(), lines);
    // Without the flag a figure keeps what every new entity takes: the current filling.
    EXPECT_EQ(Ent(zvBlockAddRect(hModel, 0, 0, 2, 2, 0, 0))->Filling(), lines);
    // The record was reached through a const pointer, while SetCurrent wants one it may change;
    // the cast only undoes that, as the table's records are not const themselves.
    ASSERT_TRUE(fills.SetCurrent(const_cast<ZvDbFilling*>(solid)));
    EXPECT_EQ(Ent(zvBlockAddRect2(hModel, 0, 0, 2, 2, 0, 1))->Filling(), solid);

    // A polyline is filled only when it is closed.
    for (int i = 0; i < 3; ++i)
        zvPlineAddVer(0, 0, i, i * i);
    // The last two arguments are the closed flag and the fill flag. With 0 and 1 the open polyline
    // stays unfilled, although the solid filling is current at this point.
    EXPECT_EQ(Ent(zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 1))->Filling(), none);
    for (int i = 0; i < 3; ++i)
        zvPlineAddVer(0, 0, i, i * i);
    // The vertices had to be added again, because the previous call used up the scratch polyline.
    // Closed and with the fill flag, the same three points now take the solid filling.
    EXPECT_EQ(Ent(zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 1))->Filling(), solid);
}

// Follows the scratch polyline through its life. Handle 0 sends vertices to it, an add call moves
// them into a new entity and empties it, and it is shared by the calls that follow, so each part
// of this test depends on the state the part before left.
TEST_F(ApiBlockTest, ScratchPolylineIsUsedAndEmptied)
{
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {5.0, 8.0}})
        ASSERT_NE(zvPlineAddVer(0, 0, x, y), 0u);
    const ZVHANDLE triangle = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 1, 1);
    auto* pline = Ent<ZvDbPolyline>(triangle);
    ASSERT_NE(pline, nullptr);
    EXPECT_EQ(pline->VertexCount(), 3);
    EXPECT_TRUE(pline->IsPlineClosed());
    // With its vertices already there the polyline is complete at once, so it is reported without
    // zvPlineEnd.
    EXPECT_EQ(Added(), 1u);
    // Were the vertices left behind, the next polyline would start with this triangle's points.
    EXPECT_EQ(apiScratchPolyline().VertexCount(), 0);

    // Now the scratch polyline is empty: the next one waits for zvPlineEnd.
    const ZVHANDLE pending = zvBlockAddPolyline(hModel, CAD_PLFIT_NONE, 0, 0);
    ASSERT_NE(pending, 0u);
    // The handle can be used already, but the count stays at the triangle's 1, so a host does not
    // hear of a polyline that still lacks its vertices.
    EXPECT_EQ(Added(), 1u);
    // The second argument is the vertex to insert before, and 0 appends. Appending x = 0 and x = 4
    // and then inserting x = -1 before the first gives -1, 0, 4, so index 0 holds -1 and index 2
    // holds the vertex with value 0.5.
    const ZVHANDLE v1 = zvPlineAddVer(pending, 0, 0, 0);
    ASSERT_NE(zvPlineAddVer2(pending, 0, 4, 0, 0.5, 0, 0), 0u);
    // Inserted before the first vertex.
    ASSERT_NE(zvPlineAddVer(pending, v1, -1, 0), 0u);
    EXPECT_EQ(Ent<ZvDbPolyline>(pending)->Vertex(0)->point.x, -1.0);
    EXPECT_EQ(Ent<ZvDbPolyline>(pending)->Vertex(2)->value, 0.5);
    EXPECT_EQ(zvPlineEnd(pending), 1);
    EXPECT_EQ(Added(), 2u);
    // Ending the same polyline again still returns 1 but reports nothing more, so the count stays
    // at 2.
    EXPECT_EQ(zvPlineEnd(pending), 1);
    EXPECT_EQ(Added(), 2u);
    // A vertex of another polyline is no place to insert.
    EXPECT_EQ(zvPlineAddVer(triangle, v1, 1, 1), 0u);
    // A block handle is no polyline, so there is nothing to end.
    EXPECT_EQ(zvPlineEnd(hModel), 0);

    // A spline needs two scratch vertices; the one given is gone afterwards all the same.
    zvPlineAddVer(0, 0, 1, 1);
    EXPECT_EQ(zvBlockAddSpline(hModel, 0, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(apiScratchPolyline().VertexCount(), 0);
    // Two vertices are the fewest a spline takes. They must both be given afresh, since the
    // refused call has already thrown away the single one before it.
    zvPlineAddVer(0, 0, 1, 1);
    zvPlineAddVer(0, 0, 2, 3);
    const auto* spline = Ent<ZvDbPolyline>(zvBlockAddSpline(hModel, 0, 0));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->Fit(), CAD_PLFIT_SPLINE);
    EXPECT_EQ(spline->VertexCount(), 2);

    // A failed block check empties it too, and so does the clearing call.
    zvPlineAddVer(0, 0, 1, 1);
    zvPlineAddVer(0, 0, 2, 1);
    // The vertices are dropped even though no polyline was made. Otherwise a host that passed a
    // wrong block once would find these two points in its next polyline.
    EXPECT_EQ(zvBlockAddPolyline(hLayer, 0, 0, 0), 0u);
    EXPECT_EQ(apiScratchPolyline().VertexCount(), 0);
    zvPlineAddVer(0, 0, 1, 1);
    // Place 1 on handle 0 is the clearing call: it adds no vertex and therefore returns 0 although
    // it has done its work.
    EXPECT_EQ(zvPlineAddVer(0, 1, 0, 0), 0u);
    EXPECT_EQ(apiScratchPolyline().VertexCount(), 0);
}

TEST_F(ApiBlockTest, RegularPolygons)
{
    // With 2 or 101 sides the export still returns a polyline, only without vertices, so the
    // handle alone does not tell whether the polygon was built.
    for (int32_t n : {2, 101}) {
        const auto* none = Ent<ZvDbPolyline>(zvBlockAddRPolygon(hModel, n, 0, 0, 1, 0, 1, 0));
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->VertexCount(), 0);
    }
    auto* hexagon = Ent<ZvDbPolyline>(zvBlockAddRPolygon(hModel, 6, 1, 1, 2, 0, 0, 1));
    ASSERT_NE(hexagon, nullptr);
    // Nothing is reported yet, neither for the two empty polylines nor for the hexagon: like a
    // polyline added without scratch vertices, a polygon waits for zvPlineEnd.
    EXPECT_EQ(Added(), 0u);
    ASSERT_EQ(hexagon->VertexCount(), 6);
    // Circumscribed: the sides touch the circle of the radius.
    const CGePoint a = hexagon->Vertex(0)->point;
    const CGePoint b = hexagon->Vertex(1)->point;
    // The middle of a side is the point nearest the centre (1, 1), so its distance must be the
    // radius 2. Were the corners on the circle instead, it would be 2 * cos(30 degrees), about
    // 1.73.
    EXPECT_NEAR(std::hypot((a.x + b.x) / 2 - 1, (a.y + b.y) / 2 - 1), 2.0, 1e-9);
    EXPECT_TRUE(hexagon->IsPlineClosed());
    EXPECT_EQ(zvPlineEnd(hexagon->Handle()), 1);
    EXPECT_EQ(Added(), 1u);
}

// Each tangent line touches both circles: its distance from each centre is that radius, and the
// touching points are the feet of the centres on the line.
TEST_F(ApiBlockTest, TangentLinesTouchBothCircles)
{
    // The centres are sqrt(36 + 4), about 6.32, apart, which is more than the radii's sum of 3, so
    // all four tangents exist.
    const ZVHANDLE c1 = zvBlockAddCircle(hModel, 0, 0, 1, 0);
    // The second figure is only the upper half of its circle, yet the lower tangent must be found
    // as well: an arc counts as its whole circle here.
    const ZVHANDLE c2 = zvBlockAddArc(hModel, 6, 2, 2, 0, kPi);
    const CGePoint centres[2]{{0, 0}, {6, 2}};
    const double radii[2]{1, 2};
    for (int32_t mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        const auto* line = Ent<ZvDbLine>(zvBlockAddLineTan(hModel, c1, c2, mode));
        ASSERT_NE(line, nullptr);
        // The order is part of the check: the line must start on the first circle given and end on
        // the second.
        const CGePoint ends[2]{line->start, line->end};
        const double dx = line->end.x - line->start.x;
        const double dy = line->end.y - line->start.y;
        const double len = std::hypot(dx, dy);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(std::hypot(ends[k].x - centres[k].x, ends[k].y - centres[k].y), radii[k], 1e-9);
            // The radius to the touching point stands square on the line.
            EXPECT_NEAR(((ends[k].x - centres[k].x) * dx + (ends[k].y - centres[k].y) * dy) / len, 0.0, 1e-9);
        }
    }
    // Modes 0 to 3 name the four tangents, so 4 is the first value out of range.
    EXPECT_EQ(zvBlockAddLineTan(hModel, c1, c2, 4), 0u);
    // Overlapping circles have no inner tangents.
    const ZVHANDLE c3 = zvBlockAddCircle(hModel, 1, 0, 1, 0);
    // The centres are 1 apart and the radii add up to 2, so the circles cross. Mode 0 asks for an
    // outer tangent, which still exists, and mode 2 for an inner one.
    EXPECT_NE(zvBlockAddLineTan(hModel, c1, c3, 0), 0u);
    EXPECT_EQ(zvBlockAddLineTan(hModel, c1, c3, 2), 0u);
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    // A line has no radius to touch and a layer is no entity at all; both give 0 with error code
    // 0, since the block itself was good.
    EXPECT_EQ(zvBlockAddLineTan(hModel, c1, line, 0), 0u);
    EXPECT_EQ(zvBlockAddLineTan(hModel, c1, hLayer, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
}

TEST_F(ApiBlockTest, ReferencesAndClones)
{
    const ZVHANDLE part = zvDrwAddBlock(hDrw, Z(u"Part"), 0, 0);
    ASSERT_NE(part, 0u);
    zvBlockAddLine(part, 0, 0, 1, 0);
    const ZVHANDLE ref = zvBlockAddBlockRef(hModel, part, 5, 5, 2, 0);
    ASSERT_NE(ref, 0u);
    EXPECT_EQ(Ent(ref)->TypeCode(), CAD_ENT_BLOCKREF);
    // A block holding a reference to itself, or to a block of another drawing, is refused.
    EXPECT_EQ(zvBlockAddBlockRef(part, part, 0, 0, 1, 0), 0u);
    EXPECT_EQ(zvBlockAddBlockRef(hModel, hLayer, 0, 0, 1, 0), 0u);
    const ZVHANDLE other = zvCreateDrawing();
    // The first block of the other drawing plays the part that the model block has in the
    // fixture's drawing.
    const ZVHANDLE otherModel = apiFindDrawing(other)->Blocks().FirstBlock()->Handle();
    EXPECT_EQ(zvBlockAddBlockRef(otherModel, part, 0, 0, 1, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);

    // A clone into another drawing.
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 3, 4, 5, 0);
    // Unlike a reference, a clone may cross drawings: it is a separate entity owned by the target
    // block and needs nothing from the source drawing.
    const auto* copy = Ent<ZvDbCircle>(zvBlockAddClone(otherModel, circle));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Block(), apiFindDrawing(other)->Blocks().FirstBlock());
    EXPECT_EQ(copy->radius, 5.0);
    EXPECT_EQ(zvBlockAddClone(otherModel, hLayer), 0u);
    // The copy belongs to this drawing, so its checks have to come before the deletion.
    zvDeleteDrawing(other);

    // Multilines are never made; the block is checked.
    EXPECT_EQ(zvBlockAddMline(hModel, 0, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(zvBlockAddMline(hLayer, 0, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

// The fillet arc and the two trimmed lines are one undo step.
TEST_F(ApiBlockTest, FilletIsOneUndoStep)
{
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 10, 0);
    const ZVHANDLE b = zvBlockAddLine(hModel, 10, 0, 10, 10);
    const ZVHANDLE arc = zvBlockAddFillet(hModel, a, b, 2);
    ASSERT_NE(arc, 0u);
    EXPECT_NEAR(Ent<ZvDbArc>(arc)->radius, 2.0, 1e-12);
    EXPECT_NEAR(Ent<ZvDbLine>(a)->end.x, 8.0, 1e-9);
    EXPECT_EQ(zvDrwUndo(hDrw, 0), 1);
    // Both lines are checked, because an undo that took back only the arc would leave them
    // trimmed.
    EXPECT_NEAR(Ent<ZvDbLine>(a)->end.x, 10.0, 1e-12);
    EXPECT_NEAR(Ent<ZvDbLine>(b)->start.y, 0.0, 1e-12);
    // After an undo the handle may find nothing or find an entity marked as deleted; either one
    // means the arc is gone.
    EXPECT_TRUE(Ent(arc) == nullptr || Ent(arc)->IsDeleted());
    // A line cannot be joined to itself, and a layer is no line; neither call sets an error code.
    EXPECT_EQ(zvBlockAddFillet(hModel, a, a, 2), 0u);
    EXPECT_EQ(zvBlockAddFillet(hModel, a, hLayer, 2), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
}

// A mark remembers a block and the place its list has reached. zvBlockAddShape gathers what was
// added to that block since, makes one shape of it and leaves the gathered entities marked as
// deleted, so an undo can bring them back.
TEST_F(ApiBlockTest, ShapesNeedTheirMarkAndUndoGivesTheEntitiesBack)
{
    // This line makes the block non-empty, so the refusal that follows comes from the absent mark
    // and not from having nothing to gather.
    zvBlockAddLine(hModel, 0, 0, 1, 0);
    // No mark: nothing.
    EXPECT_EQ(zvBlockAddShape(hModel), 0u);
    ASSERT_EQ(zvBlockBeginShape(hModel), 1);
    // Nothing after the mark.
    EXPECT_EQ(zvBlockAddShape(hModel), 0u);

    ASSERT_EQ(zvBlockBeginShape(hModel), 1);
    const ZVHANDLE l1 = zvBlockAddLine(hModel, 1, 0, 2, 0);
    const ZVHANDLE l2 = zvBlockAddLine(hModel, 2, 0, 2, 2);
    // A mark on another block does not count.
    EXPECT_EQ(zvBlockAddShape(zvDrwAddBlock(hDrw, Z(u"B"), 0, 0)), 0u);
    // The new mark takes the place of the one before the two lines. They now lie in front of it,
    // so the next call finds nothing to gather.
    ASSERT_EQ(zvBlockBeginShape(hModel), 0 + 1);
    EXPECT_EQ(zvBlockAddShape(hModel), 0u);

    // A mark at the start of an empty block takes everything.
    const ZVHANDLE empty = zvDrwAddBlock(hDrw, Z(u"E"), 0, 0);
    // In an empty block there is no last entity to remember, so this tests the case where the mark
    // stands for the very start; both the line and the circle must become members.
    ASSERT_EQ(zvBlockBeginShape(empty), 1);
    zvBlockAddLine(empty, 0, 0, 1, 1);
    zvBlockAddCircle(empty, 0, 0, 1, 0);
    const auto* whole = Ent<ZvDbShape>(zvBlockAddShape(empty));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->MemberCount(), 2);

    // Only l3 follows this mark. That gives the shape one member and keeps l1 and l2 alive,
    // although they stand in the same block.
    ASSERT_EQ(zvBlockBeginShape(hModel), 1);
    const ZVHANDLE l3 = zvBlockAddLine(hModel, 5, 0, 6, 0);
    const ZVHANDLE shape = zvBlockAddShape(hModel);
    ASSERT_NE(shape, 0u);
    EXPECT_EQ(Ent<ZvDbShape>(shape)->MemberCount(), 1);
    EXPECT_TRUE(Ent(l3)->IsDeleted());
    EXPECT_FALSE(Ent(l1)->IsDeleted());
    EXPECT_FALSE(Ent(l2)->IsDeleted());
    // One undo must do both halves, removing the shape and restoring its member; with only one of
    // them the line would be lost or would exist twice.
    EXPECT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_FALSE(Ent(l3)->IsDeleted());
    EXPECT_TRUE(Ent(shape) == nullptr || Ent(shape)->IsDeleted());

    // From the selection.
    EXPECT_EQ(zvBlockAddShapeSel(hModel, 1), 0u);
    // The call above came before anything was selected and gave 0. With two lines selected the
    // same call makes a shape of exactly these and needs no mark.
    zvBlockSelectEnt(hModel, l1, 1);
    zvBlockSelectEnt(hModel, l2, 1);
    const ZVHANDLE fromSel = zvBlockAddShapeSel(hModel, 1);
    ASSERT_NE(fromSel, 0u);
    EXPECT_EQ(Ent<ZvDbShape>(fromSel)->MemberCount(), 2);
    EXPECT_TRUE(Ent(l1)->IsDeleted());
    EXPECT_EQ(zvDrwUndo(hDrw, 0), 1);
    // The lines come back from the undo just as they did for the shape made from a mark.
    EXPECT_FALSE(Ent(l1)->IsDeleted());
}

// Attribute definitions mark their block; references are then found by an attribute's value.
TEST_F(ApiBlockTest, AttributeDefinitionsAndReferencesByTag)
{
    const ZVHANDLE part = zvDrwAddBlock(hDrw, Z(u"Part"), 0, 0);
    // The arguments after the mode are the tag, the prompt and the default value.
    const ZVHANDLE def = zvBlockAddAttDef(part, 1, Z(u"num"), Z(u"Number?"), Z(u"0"), 1, 2, 0, 2.5, 1, 0, 0);
    ASSERT_NE(def, 0u);
    const auto* attDef = Ent<ZvDbAttrib>(def);
    // The tag was given in small letters and is stored in capitals, which is why the lookups
    // further down ask for NUM.
    EXPECT_EQ(attDef->Tag(), u"NUM");
    EXPECT_EQ(attDef->Mode(), 1);
    EXPECT_NE(static_cast<ZvDbBlock*>(apiFindRecord(part, CAD_OBJ_BLOCK))->flags & kBlockFlagAttribs, 0u);
    EXPECT_EQ(zvBlockAddAttDef(hLayer, 0, Z(u"a"), nullptr, nullptr, 0, 0, 0, 1, 1, 0, 0), 0u);

    std::vector<ZVHANDLE> refs;
    // The value 7 appears twice, so the search can be checked both for returning the first match
    // and for selecting all matches.
    for (const char16_t* value : {u"7", u"8", u"7"}) {
        const ZVHANDLE ref = zvBlockAddBlockRef(hModel, part, 0, 0, 1, 0);
        ASSERT_NE(ref, 0u);
        // Finding the tag here shows that adding a reference also gave it an attribute of its own,
        // made from the block's definition; without that the three references could not hold
        // different values.
        auto* attrib = dynamic_cast<ZvDbAttrib*>(Ent<ZvDbBlockRef>(ref)->FindAttrib(u"NUM"));
        ASSERT_NE(attrib, nullptr);
        attrib->StoreValue(value);
        refs.push_back(ref);
    }
    // The last argument chooses whether matches are selected. With 0 the search only returns the
    // reference, so the selection must still be empty afterwards.
    EXPECT_EQ(zvBlockGetBlkRefByTag(hModel, Z(u"NUM"), Z(u"8"), 0), refs[1]);
    EXPECT_EQ(Model().CountSelectedEntities(), 0);
    // With 1 it returns the first match but selects both references holding 7, the first and the
    // third, and passes over the one holding 8.
    EXPECT_EQ(zvBlockGetBlkRefByTag(hModel, Z(u"NUM"), Z(u"7"), 1), refs[0]);
    EXPECT_EQ(Model().CountSelectedEntities(), 2);
    EXPECT_TRUE(Ent(refs[2])->IsSelected());
    EXPECT_EQ(zvBlockGetBlkRefByTag(hModel, Z(u"NUM"), Z(u"9"), 0), 0u);
    // The flag is set by hand, so the reference stays in the block's list with its value intact
    // and the search itself has to skip it.
    Ent(refs[1])->flags |= kEntFlagDeleted;
    EXPECT_EQ(zvBlockGetBlkRefByTag(hModel, Z(u"NUM"), Z(u"8"), 0), 0u);
}

namespace {

// One add export with good values for its real arguments; add(block, values) calls it with them.
struct RealArgsRow {
    const char* name;
    // Values in the order the lambda reads them. The index in a failure message counts the reals
    // only, so it can differ from the argument's place in the export.
    std::vector<double> good;
    std::function<ZVHANDLE(ZVHANDLE, const std::vector<double>&)> add;
};

// Every add export that takes reals, the block's and the drawing's records', with good values.
std::vector<RealArgsRow> RealArgsRows(ZVHANDLE drawing, ZVHANDLE model)
{
    using V = const std::vector<double>&;
    // The blocks, lines and image that rows refer to are made once and captured by handle. Made
    // inside a row, they would upset the entity counts the test takes around each call.
    const ZVHANDLE part = zvDrwAddBlock(drawing, Txt(u"Part"), 0, 0);
    zvBlockAddLine(part, 0, 0, 1, 1);
    // This export takes a 32-bit id, so the record's id is narrowed for it.
    const int32_t partId = static_cast<int32_t>(apiFindRecord(part, CAD_OBJ_BLOCK)->id);
    // The rows outlive this function, so the text is held by a shared pointer that the lambda
    // copies; a pointer into a local string would dangle.
    const auto partHex = std::make_shared<std::u16string>(yqId64ToHex(apiFindRecord(part, CAD_OBJ_BLOCK)->id));
    // The two lines a fillet joins.
    const ZVHANDLE edge1 = zvBlockAddLine(model, 0, 0, 10, 0);
    // The good call trims both lines. It is made only once, and the calls after it pass a bad
    // radius that has to be refused whatever shape the lines are in.
    const ZVHANDLE edge2 = zvBlockAddLine(model, 10, 0, 10, 10);
    const ZVHANDLE sheet = zvDrwAddBlockPaper(drawing, Txt(u"Sheet"), 0, 0, 297, 210);
    const ZVHANDLE image = zvDrwAddImage2(drawing, Txt(u""), 4, 2, 24);
    // A name of its own for each call that makes a record.
    const auto name = [text = std::make_shared<std::u16string>(), n = std::make_shared<int32_t>(0)] {
        // The counter sits behind a shared pointer, so the copies of this lambda in different rows
        // go on counting together: Rec1, Rec2, Rec3 and so on, with no name used twice.
        const std::string digits = std::to_string(++*n);
        *text = u"Rec" + std::u16string(digits.begin(), digits.end());
        // The pointer stays good only until the next call, which overwrites the same string.
        return Txt(text->c_str());
    };
    // Whole numbers and texts are fixed inside the lambdas, and only the reals come from the
    // values. The rows that add to the sheet or to the drawing's own tables use the block merely
    // as a switch: a zero handle gives 0 without a call.
    return {
        {"Point", {1, 2}, [](ZVHANDLE b, V v) { return zvBlockAddPoint(b, v[0], v[1]); }},
        {"Point2", {1, 2, 0.5}, [](ZVHANDLE b, V v) { return zvBlockAddPoint2(b, v[0], v[1], 3, v[2]); }},
        {"Point3d", {1, 2, 7}, [](ZVHANDLE b, V v) { return zvBlockAddPoint3d(b, v[0], v[1], v[2]); }},
        {"Xline", {0, 0, 1}, [](ZVHANDLE b, V v) { return zvBlockAddXline(b, v[0], v[1], v[2], 0); }},
        {"Xline2P", {0, 0, 1, 1}, [](ZVHANDLE b, V v) { return zvBlockAddXline2P(b, v[0], v[1], v[2], v[3], 1); }},
        {"Line", {0, 0, 3, 4}, [](ZVHANDLE b, V v) { return zvBlockAddLine(b, v[0], v[1], v[2], v[3]); }},
        {"LineDir", {1, 1, 1, 2}, [](ZVHANDLE b, V v) { return zvBlockAddLineDir(b, v[0], v[1], v[2], v[3]); }},
        {"RPolygon", {1, 1, 2, 0},
         [](ZVHANDLE b, V v) { return zvBlockAddRPolygon(b, 6, v[0], v[1], v[2], v[3], 1, 0); }},
        {"Rect", {0, 0, 4, 2, 0.5}, [](ZVHANDLE b, V v) { return zvBlockAddRect(b, v[0], v[1], v[2], v[3], v[4], 0); }},
        {"Rect2", {0, 0, 10, 4, 1},
         [](ZVHANDLE b, V v) { return zvBlockAddRect2(b, v[0], v[1], v[2], v[3], v[4], 0); }},
        {"Circle", {1, 1, 2}, [](ZVHANDLE b, V v) { return zvBlockAddCircle(b, v[0], v[1], v[2], 0); }},
        {"Arc", {0, 0, 2, 0, 1.5}, [](ZVHANDLE b, V v) { return zvBlockAddArc(b, v[0], v[1], v[2], v[3], v[4]); }},
        {"Arc3P", {1, 0, 0, 1, -1, 0},
         [](ZVHANDLE b, V v) { return zvBlockAddArc3P(b, v[0], v[1], v[2], v[3], v[4], v[5]); }},
        {"Fillet", {2}, [edge1, edge2](ZVHANDLE b, V v) { return zvBlockAddFillet(b, edge1, edge2, v[0]); }},
        {"Ellipse", {0, 0, 3, 1, 0.5, 0, 6},
         [](ZVHANDLE b, V v) { return zvBlockAddEllipse(b, v[0], v[1], v[2], v[3], v[4], v[5], v[6]); }},
        {"Spiral", {0, 0, 5, 3}, [](ZVHANDLE b, V v) { return zvBlockAddSpiral(b, v[0], v[1], v[2], v[3], 1, 1); }},
        {"Arrow", {0, 0, 5, 0}, [](ZVHANDLE b, V v) { return zvBlockAddArrow(b, v[0], v[1], v[2], v[3]); }},
        {"Face", {1, 0, 0, 0, 1, 0, 0, 0, 1},
         [](ZVHANDLE b, V v) {
             return zvBlockAddFace(b, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
         }},
        {"Face4", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
         [](ZVHANDLE b, V v) {
             return zvBlockAddFace4(b, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
         }},
        {"Text", {1, 2}, [](ZVHANDLE b, V v) { return zvBlockAddText(b, Txt(u"abc"), v[0], v[1]); }},
        {"Text2", {1, 2, 3, 1, 0.5, 0.1},
         [](ZVHANDLE b, V v) { return zvBlockAddText2(b, Txt(u"abc"), v[0], v[1], 4, v[2], v[3], v[4], v[5]); }},
        {"Text3", {0, 0, 10, 0, 1.5, 0.1},
         [](ZVHANDLE b, V v) {
             return zvBlockAddText3(b, Txt(u"abc"), v[0], v[1], v[2], v[3], CAD_TA_ALIGNED, v[4], v[5]);
         }},
        {"TextWin", {1, 2}, [](ZVHANDLE b, V v) { return zvBlockAddTextWin(b, Txt(u"abc"), v[0], v[1]); }},
        {"TextWin2", {1, 2, 3, 1, 0.5, 0.1},
         [](ZVHANDLE b, V v) { return zvBlockAddTextWin2(b, Txt(u"abc"), v[0], v[1], 1, v[2], v[3], v[4], v[5]); }},
        {"MText", {0, 0, 20, 0.5, 2, 1},
         [](ZVHANDLE b, V v) { return zvBlockAddMText(b, Txt(u"a b c"), v[0], v[1], v[2], 0, v[3], v[4], v[5]); }},
        {"ArcText", {0, 0, 10, 0.5, 2, 1},
         [](ZVHANDLE b, V v) { return zvBlockAddArcText(b, Txt(u"abc"), v[0], v[1], v[2], v[3], 0, v[4], v[5], 0); }},
        {"AttDef", {1, 2, 2.5, 1, 0.5, 0.1},
         [](ZVHANDLE b, V v) {
             return zvBlockAddAttDef(b, 0, Txt(u"num"), Txt(u"Number?"), Txt(u"0"), v[0], v[1], 0, v[2], v[3], v[4],
                                     v[5]);
         }},
        {"DimLin", {0, 0, 10, 0, 5, 3, 0.2},
         [](ZVHANDLE b, V v) { return zvBlockAddDimLin(b, v[0], v[1], v[2], v[3], v[4], v[5], v[6], nullptr); }},
        {"DimHor", {0, 0, 10, 0, 3},
         [](ZVHANDLE b, V v) { return zvBlockAddDimHor(b, v[0], v[1], v[2], v[3], v[4], nullptr); }},
        {"DimVer", {0, 0, 0, 10, 3},
         [](ZVHANDLE b, V v) { return zvBlockAddDimVer(b, v[0], v[1], v[2], v[3], v[4], nullptr); }},
        {"DimAli", {0, 0, 10, 5, 4, 6},
         [](ZVHANDLE b, V v) { return zvBlockAddDimAli(b, v[0], v[1], v[2], v[3], v[4], v[5], nullptr); }},
        {"DimAli2", {0, 0, 10, 5, 2},
         [](ZVHANDLE b, V v) { return zvBlockAddDimAli2(b, v[0], v[1], v[2], v[3], v[4], nullptr); }},
        {"DimOrd", {3, 4, 8, 9}, [](ZVHANDLE b, V v) { return zvBlockAddDimOrd(b, v[0], v[1], v[2], v[3], 1, nullptr); }},
        {"DimRad", {0, 0, 5, 0, 8, 1},
         [](ZVHANDLE b, V v) { return zvBlockAddDimRad(b, v[0], v[1], v[2], v[3], v[4], v[5], nullptr); }},
        {"DimRad2", {0, 0, 5, 0.5, 2},
         [](ZVHANDLE b, V v) { return zvBlockAddDimRad2(b, v[0], v[1], v[2], v[3], v[4], nullptr); }},
        {"DimDia", {0, 0, 5, 0, 8, 1},
         [](ZVHANDLE b, V v) { return zvBlockAddDimDia(b, v[0], v[1], v[2], v[3], v[4], v[5], nullptr); }},
        {"DimDia2", {0, 0, 5, 0.5, 2},
         [](ZVHANDLE b, V v) { return zvBlockAddDimDia2(b, v[0], v[1], v[2], v[3], v[4], nullptr); }},
        {"DimAng", {0, 0, 10, 0, 0, 10, 5, 5, 0.5},
         [](ZVHANDLE b, V v) {
             return zvBlockAddDimAng(b, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], nullptr);
         }},
        {"DimAng2", {0, 0, 10, 0, 0, 1, 0, 10, 5, 5, 0.5},
         [](ZVHANDLE b, V v) {
             return zvBlockAddDimAng2(b, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], nullptr);
         }},
        {"Leader", {5, 3, 2, 0, 0},
         [](ZVHANDLE b, V v) { return zvBlockAddLeader(b, Txt(u"Note"), v[0], v[1], v[2], v[3], v[4], 0, 0); }},
        {"Barcode", {0, 0, 40, 10},
         [](ZVHANDLE b, V v) { return zvBlockAddBarcode(b, 0, v[0], v[1], v[2], v[3], Txt(u"123")); }},
        {"BlockRef", {5, 5, 2, 0.5},
         [part](ZVHANDLE b, V v) { return zvBlockAddBlockRef(b, part, v[0], v[1], v[2], v[3]); }},
        {"BlockRefID", {5, 5, 2, 0.5},
         [partId](ZVHANDLE b, V v) { return zvBlockAddBlockRefID(b, partId, v[0], v[1], v[2], v[3]); }},
        {"BlockRefIDH", {5, 5, 2, 0.5},
         [partHex](ZVHANDLE b, V v) {
             return zvBlockAddBlockRefIDH(b, Txt(partHex->c_str()), v[0], v[1], v[2], v[3]);
         }},
        {"Xref", {0, 0, 1, 1, 0.5},
         [](ZVHANDLE b, V v) { return zvBlockAddXref(b, Txt(u"part.zvd"), v[0], v[1], v[2], v[3], v[4]); }},
        {"ImageRef", {0, 0, 8, 4},
         [image](ZVHANDLE b, V v) { return zvBlockAddImageRef(b, image, v[0], v[1], v[2], v[3], 1); }},
        {"Hatch", {2, 0.5},
         [](ZVHANDLE b, V v) { return zvBlockAddHatch(b, nullptr, Txt(u"0, 0,0, 0,0.5"), v[0], v[1]); }},
        {"Viewport", {10, 10, 100, 50, 5, 5, 2, 0.1},
         [sheet](ZVHANDLE b, V v) {
             // A viewport goes on the paper sheet made above and not on the block passed in, so a
             // count over the model block alone would miss it.
             return b ? zvBlockAddViewport(sheet, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]) : ZVHANDLE{0};
         }},
        {"Camview", {5, 6, 100, 70}, [](ZVHANDLE b, V v) { return zvBlockAddCamview(b, v[0], v[1], v[2], v[3]); }},
        {"CRectsAdd", {0, 0, 10, 5},
         [drawing, n = int32_t{100}](ZVHANDLE b, V v) mutable -> ZVHANDLE {
             // This export answers with success and not with a handle, so the row turns the answer
             // into 1 or 0. The number rises with each call, refused ones included: 101, 102, 103,
             // so no refusal can be due to a number already in use.
             return b != 0 && zvCRectsAdd(drawing, ++n, v[0], v[1], v[2], v[3]) ? ZVHANDLE{1} : ZVHANDLE{0};
         }},
        {"DrwAddBlock", {1, 2},
         [drawing, name](ZVHANDLE b, V v) { return b ? zvDrwAddBlock(drawing, name(), v[0], v[1]) : ZVHANDLE{0}; }},
        {"DrwAddBlockPaper", {297, 210},
         [drawing, name](ZVHANDLE b, V v) {
             return b ? zvDrwAddBlockPaper(drawing, name(), 0, 0, v[0], v[1]) : ZVHANDLE{0};
         }},
        {"DrwAddPntStyle", {1, 2.5, 1},
         [drawing, name](ZVHANDLE b, V v) {
             return b ? zvDrwAddPntStyle(drawing, name(), 0, v[0], 0, v[1], v[2]) : ZVHANDLE{0};
         }},
    };
}

// Every entity of the drawing, in every block, deleted ones too.
int32_t AllEntitiesOf(const ZvDbDrawing& drawing)
{
    int32_t n = 0;
    // Walks the raw lists, so an entity that was added and then only marked as deleted still
    // raises the result. A count of live entities would let such a leftover pass.
    for (const ZvDbBlock* b = drawing.Blocks().FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            ++n;
    return n;
}

} // namespace

// The file reader refuses numbers that are not finite, so a drawing that held one would not load:
// every add export refuses one in any of its real arguments, reports nothing and keeps nothing.
TEST_F(ApiBlockTest, EveryAddExportRefusesANumberThatIsNotFiniteAndStoresNothing)
{
    for (RealArgsRow& row : RealArgsRows(hDrw, hModel)) {
        SCOPED_TRACE(row.name);
        // The good call comes first to prove the row itself; with a wrong fixed argument the
        // refusals below would pass for the wrong reason.
        ASSERT_NE(row.add(hModel, row.good), 0u) << "the good values";
        for (size_t i = 0; i < row.good.size(); ++i)
            for (const double bad : {NAN, INFINITY, -INFINITY}) {
                // One value is spoiled at a time and the rest stay good, so a check missing for a
                // single argument shows. A circle with 3 reals makes 3 * 3 = 9 calls.
                std::vector<double> values = row.good;
                values[i] = bad;
                eventLog().seen.clear();
                const int32_t before = AllEntitiesOf(Drawing());
                EXPECT_EQ(row.add(hModel, values), 0u) << "argument " << i << " = " << bad;
                EXPECT_EQ(AllEntitiesOf(Drawing()), before) << "argument " << i << " = " << bad;
                EXPECT_EQ(Added(), 0u);
            }
    }
    // The edits of one entity refuse such numbers too, and leave it where it was.
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 3, 4);
    for (const double bad : {NAN, INFINITY}) {
        // The bad number sits in a different role in these calls: a shift, a scale factor, a
        // centre, a mirror point and a distance.
        EXPECT_EQ(zvEntMove(line, bad, 1), 0);
        EXPECT_EQ(zvEntScale(line, 0, 0, bad), 0);
        EXPECT_EQ(zvEntRotate(line, bad, 0, 1), 0);
        EXPECT_EQ(zvEntMirror(line, 0, 0, 1, bad), 0);
        EXPECT_EQ(zvEntOffset(line, bad), 0);
    }
    // Compared exactly, because a refused edit must not have done any arithmetic on the line.
    EXPECT_EQ(Ent<ZvDbLine>(line)->end, (CGePoint{3, 4}));
    // What the good calls made saves and loads again.
    const std::string file = ::testing::TempDir() + "finite_adds.zvd";
    const std::u16string name(file.begin(), file.end());
    ASSERT_EQ(zvDrwSave(hDrw, Z(name.c_str()), 0, 0), 1);
    // Loading into a fresh drawing makes sure the entities come from the file and not from memory.
    const ZVHANDLE back = zvCreateDrawing();
    ASSERT_EQ(zvDrwLoad(back, Z(name.c_str()), 0), 1);
    // Only the first block is compared, so entities that rows put on the sheet or into Part are
    // not counted here.
    EXPECT_EQ(apiFindDrawing(back)->Blocks().FirstBlock()->CountLiveEntities(), Model().CountLiveEntities());
    zvDeleteDrawing(back);
}

// The engine's handle table with no slot left: every slot it may have is taken by a stand-in
// object; the bound is set back and the stand-ins freed when the case ends.
class FullHandleTable {
public:
    FullHandleTable() : before(apiHandles().SetMaxObjects(static_cast<uint32_t>(apiHandles().LiveCount() + 8)))
    {
        // Register gives 0 once no slot is left, and that ends the loop. It relies on a new slot
        // being taken for each call even though the address is the same.
        for (ApiHandle h; (h = apiHandles().Register(&standIn, ApiHandleKind::PaintPen)) != 0;)
            taken.push_back(h);
    }
    // Also runs when a failed ASSERT leaves the scope early, so the next row or test does not
    // inherit a full table.
    ~FullHandleTable()
    {
        for (const ApiHandle h : taken)
            apiHandles().Unregister(h);
        apiHandles().SetMaxObjects(before);
    }
    // A copy would unregister the same handles and set the bound back a second time.
    FullHandleTable(const FullHandleTable&) = delete;
    FullHandleTable& operator=(const FullHandleTable&) = delete;

private:
    // Only its address is used. It lives as long as the handles that point at it, since the
    // destructor gives them up first.
    int standIn = 0;
    uint32_t before;
    std::vector<ApiHandle> taken;
};

// A full handle table: every add export refuses the new entity with error CAD_ERR_INTERNAL and its
// text, reports nothing and keeps nothing; with slots free again the same call adds it.
TEST_F(ApiBlockTest, EveryAddExportRefusesANewEntityWhenTheHandleTableIsFull)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    for (const AddRow& row : AddRows()) {
        SCOPED_TRACE(row.name);
        eventLog().seen.clear();
        const int32_t before = AllEntitiesOf(Drawing());
        {
            // The inner scope decides when the table is full: it ends before the last two checks,
            // which need free slots again.
            const FullHandleTable full;
            ASSERT_TRUE(apiHandles().Full());
            EXPECT_EQ(row.add(hModel), 0u);
            EXPECT_EQ(zvGetErrorCode(), CAD_ERR_INTERNAL);
            // Read right after the refused call, before another export can change the error.
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(zvGetErrorStr())),
                      u"The engine's handle table is full: no further entity can be added");
            EXPECT_EQ(AllEntitiesOf(Drawing()), before);
            EXPECT_EQ(Added(), 0u);
        }
        // That the same call now works shows the full table was the cause, and a rise of exactly 1
        // shows the refused attempt left nothing behind.
        EXPECT_NE(row.add(hModel), 0u);
        EXPECT_EQ(AllEntitiesOf(Drawing()), before + 1);
    }
}
