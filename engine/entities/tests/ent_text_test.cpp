// The single-line text entity: setters with their ranges and reports, the style's mirror rule,
// grips and their resizes, transforms reported as compound edits, the explode into polylines and
// the property rows and values.
#include "ent_text_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Drives ZvDbText through its setters, grips, transforms, explode, property access, undo, cloning
// and snapping, and compares the stored values with the events the drawing reports. AddText
// supplies a laid-out text and empties the event log, so what Seen or SeenProps returns afterwards
// belongs to the operation under test. Where a test prepares a text further, it calls Forget or
// raises model->quiet so that the preparation stays out of the log. Values that depend on layout,
// such as the start point or the laid-out width, are read after Update. Property access by id also
// goes through the shared API registers and result text, which must be filled before a put and
// read right after a get.
constexpr double kTextEntTol = 1e-9;

class TextEntity : public TextDrawingTest {
protected:
    // Picks out the polylines an explode added. The caller takes the entity count first, and the
    // walk skips that many entities, so it relies on new entities being appended at the end of the
    // block. The pointers stay owned by the model.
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
};

TEST_F(TextEntity, SettersCheckTheirRangesAndReportOnlyChanges)
{
    // One setter call with its expected return value and the property ids it should report, in
    // order. An empty list stands both for a refused value and for one equal to the stored value;
    // the result tells the two apart.
    struct TextSetterCase {
        const char* what;
        std::function<bool(ZvDbText&)> set;
        bool result;
        std::vector<int32_t> reports;
    };
    // Each case starts from the string "AA", height 1.0 and alignment 0, so setting those same
    // values counts as unchanged: the setter returns true but reports nothing. Limits are tried on
    // both sides, as with width factor 20 and 20.5. Zero is a special width factor, accepted
    // although 0.04 is below the range.
    const std::vector<TextSetterCase> cases{
        {"alignment 9 is refused", [](ZvDbText& t) { return t.SetAlign(9); }, false, {}},
        {"alignment 10 is refused", [](ZvDbText& t) { return t.SetAlign(10); }, false, {}},
        {"alignment 12 is taken", [](ZvDbText& t) { return t.SetAlign(12); }, true, {kTextPropAlign}},
        {"alignment unchanged", [](ZvDbText& t) { return t.SetAlign(0); }, true, {}},
        {"height -50 makes a screen text", [](ZvDbText& t) { return t.SetHeight(-50); }, true, {kTextPropH}},
        {"height -50.5 is refused", [](ZvDbText& t) { return t.SetHeight(-50.5); }, false, {}},
        {"height unchanged", [](ZvDbText& t) { return t.SetHeight(1.0); }, true, {}},
        {"width factor 0 follows the style", [](ZvDbText& t) { return t.SetWidthScale(0); }, true, {kTextPropWScale}},
        {"width factor 0.04 is refused", [](ZvDbText& t) { return t.SetWidthScale(0.04); }, false, {}},
        {"width factor 20 is taken", [](ZvDbText& t) { return t.SetWidthScale(20); }, true, {kTextPropWScale}},
        {"width factor 20.5 is refused", [](ZvDbText& t) { return t.SetWidthScale(20.5); }, false, {}},
        {"oblique of 70 degrees", [](ZvDbText& t) { return t.SetOblique(-kTextObliqueMax); }, true, {kTextPropOblique}},
        {"oblique beyond 70 degrees", [](ZvDbText& t) { return t.SetOblique(1.23); }, false, {}},
        {"spacing 3", [](ZvDbText& t) { return t.SetCharSpace(3); }, true, {kTextPropCharSpace}},
        {"spacing below 0", [](ZvDbText& t) { return t.SetCharSpace(-0.1); }, false, {}},
        {"resolution 10", [](ZvDbText& t) { return t.SetResolution(10); }, true, {kTextPropResol}},
        {"resolution 11", [](ZvDbText& t) { return t.SetResolution(11); }, false, {}},
        {"resolution -2", [](ZvDbText& t) { return t.SetResolution(-2); }, false, {}},
        {"position", [](ZvDbText& t) { t.SetPos({1, 2}); return true; }, true, {kTextPropX, kTextPropY}},
        {"position y only", [](ZvDbText& t) { t.SetY(2); return true; }, true, {kTextPropY}},
        {"second point", [](ZvDbText& t) { t.SetFitPoint({3, 4}); return true; }, true, {kTextPropXFit, kTextPropYFit}},
        {"angle normalised", [](ZvDbText& t) { t.SetAngle(-std::numbers::pi / 2); return true; }, true, {kTextPropAngle}},
        {"angle of a full turn is unchanged", [](ZvDbText& t) { t.SetAngle(2 * std::numbers::pi); return true; }, true, {}},
        {"flags", [](ZvDbText& t) { t.SetUpsideDown(true); t.SetBackward(true); return true; }, true,
         {kTextPropUpDown, kTextPropBackward}},
        {"string", [](ZvDbText& t) { return t.SetText(u"XY"); }, true, {kTextPropStr}},
        {"string unchanged", [](ZvDbText& t) { return t.SetText(u"AA"); }, true, {}},
    };
    // Every case gets fresh texts, so a value stored by one case cannot turn the next into an
    // unchanged one.
    for (const TextSetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbText* t = AddText(u"AA", 1.0);
        EXPECT_EQ(c.set(*t), c.result);
        EXPECT_EQ(SeenProps(), c.reports);
        // The modified flag must agree with the reports. This needs the flag to be down again
        // after AddText, otherwise a refused case that follows an accepted one would still find it
        // set.
        EXPECT_EQ(drw.modified, !c.reports.empty());
        // A quiet block stores without a report.
        ZvDbText* quiet = AddText(u"AA", 1.0);
        // Raised only after AddText has finished, and lowered before the next round; left up, it
        // would silence the reports the next case expects. The return value must not depend on it.
        model->quiet = true;
        EXPECT_EQ(c.set(*quiet), c.result);
        model->quiet = false;
        EXPECT_TRUE(SeenProps().empty());
    }
}

TEST_F(TextEntity, TheStringDropsControlCharactersAndKeepsWhatTheReaderTakes)
{
    ZvDbText* t = AddText(u"", 1.0);
    // Tab and newline are removed, not replaced by blanks, and the call still succeeds.
    EXPECT_TRUE(t->SetText(u"a\tb\nc"));
    EXPECT_EQ(t->Text(), u"abc");
    EXPECT_TRUE(t->SetText(std::u16string_view{}));
    EXPECT_EQ(t->Text(), u"");
    // A string that is too long is cut, not refused: SetText returns true and kTextStringMax
    // UTF-16 units remain.
    EXPECT_TRUE(t->SetText(std::u16string(kTextDisplayMax + 10, u'W')));
    EXPECT_EQ(t->Text().size(), kTextStringMax);
}

TEST_F(TextEntity, ATrueTypeStyleClearsBothMirrorsBeforeItIsReported)
{
    ZvDbTextStyle* face = drw.TextStyles().AddTextStyle(u"Face", u"Arial", kTStyleKindTrueType);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->FontKind(), kTStyleKindTrueType);
    ZvDbText* t = AddText(u"AA", 1.0);
    // Both mirrors are set quietly, so the log below holds only what SetStyle itself causes.
    model->quiet = true;
    t->SetBackward(true);
    t->SetUpsideDown(true);
    model->quiet = false;
    EXPECT_TRUE(t->SetStyle(face));
    // The order matters to a listener: by the time the style change arrives, the two mirror flags
    // have already been reported as changed.
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kTextPropUpDown, kTextPropBackward, kTextPropStyle}));
    EXPECT_EQ(t->TextFlags(), 0);
    // The last event is the style change, and it carries the id of the new style.
    ASSERT_EQ(Seen().back().newId, face->id);
    Forget();
    // Setting the style the text already has succeeds without an event.
    EXPECT_TRUE(t->SetStyle(face));
    EXPECT_TRUE(Seen().empty());
    EXPECT_FALSE(t->SetStyleBySerial(-5));
    EXPECT_TRUE(t->SetStyleBySerial(plain->Serial()));
    EXPECT_EQ(t->Style(), plain);
    // SetStyleByName has no parameter; it takes the name from the API result text. The lower-case
    // "outline" finds the style named "Outline", so case does not count.
    apiSetResultText(u"outline");
    EXPECT_TRUE(t->SetStyleByName());
    EXPECT_EQ(t->Style(), outline);
    apiSetResultText(u"none of them");
    EXPECT_FALSE(t->SetStyleByName());
}

TEST_F(TextEntity, GripsOfTheBoxResizeTheText)
{
    // "WW" at height 2 from (0, 0): 4 wide.
    ZvDbText* t = AddText(u"WW", 2.0);
    ZvGrip grip;
    // Grip numbers run from 0 to kTextGripLast inclusive, and the next number is refused.
    for (int32_t n = 0; n <= kTextGripLast; ++n)
        EXPECT_TRUE(t->GetGrip(n, grip)) << n;
    EXPECT_FALSE(t->GetGrip(kTextGripLast + 1, grip));
    // Each 'W' advances by one height, so the box ends at 2 * 1.0 * 2 = 4 on the baseline, where
    // grip 8 sits.
    ASSERT_TRUE(t->GetGrip(8, grip));
    EXPECT_EQ(grip.position, (CGePoint{4, 0}));
    ASSERT_TRUE(t->GetGrip(1, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);

    EXPECT_TRUE(t->PutGrip(2, {-3, -3}, 0.0, 1));
    EXPECT_EQ(t->Height(), 2.0) << "the start corner lies on both lines";
    // Grip 8 scales the whole text: x goes from 4 to 8, a ratio of 2, so the height goes from 2 to
    // 4.
    EXPECT_TRUE(t->PutGrip(8, {8, 6}, 0.0, 1));
    EXPECT_NEAR(t->Height(), 4.0, kTextEntTol) << "the larger ratio: 8 / 4";

    ZvDbText* w = AddText(u"WW", 2.0);
    // Grip 7 changes only the width. Dragging it from x = 4 to x = 8 doubles the width factor from
    // 1 to 2, and the laid-out width becomes 2 glyphs * height 2 * factor 2 = 8.
    EXPECT_TRUE(w->PutGrip(7, {8, 1}, 0.0, 1));
    EXPECT_NEAR(w->WidthScale(), 2.0, kTextEntTol);
    EXPECT_NEAR(w->LaidOutWidth(), 8.0, kTextEntTol);
    EXPECT_FALSE(w->PutGrip(7, {0.1, 1}, 0.0, 1)) << "too near the start edge";

    ZvDbText* h = AddText(u"WW", 2.0);
    // Grip 5 changes only the height. Going from 2 to 4 alone would double the width, so the width
    // factor is halved to make up for it: 2 glyphs * height 4 * factor 0.5 = 4, as before.
    EXPECT_TRUE(h->PutGrip(5, {2, 4}, 0.0, 1));
    EXPECT_NEAR(h->Height(), 4.0, kTextEntTol);
    EXPECT_NEAR(h->WidthScale(), 0.5, kTextEntTol);
    EXPECT_NEAR(h->LaidOutWidth(), 4.0, kTextEntTol) << "the width stays";
    EXPECT_FALSE(h->PutGrip(10, {0, 0}, 0.0, 1));

    // A fitted text runs between two points, so its grips differ: grip 2 is no longer served, and
    // putting grip 1 at (0, 10) turns the line from (0, 0) upwards, which gives an angle of a
    // quarter turn.
    ZvDbText* fit = AddText(u"WW", 2.0);
    fit->SetAlign(kTextAlignFit);
    fit->SetFitPoint({10, 0});
    fit->Update();
    EXPECT_FALSE(fit->GetGrip(2, grip));
    EXPECT_TRUE(fit->PutGrip(1, {0, 10}, 0.0, 1));
    EXPECT_NEAR(fit->Angle(), std::numbers::pi / 2, kTextEntTol);
}

TEST_F(TextEntity, TransformsReportTheirChangesThroughTheChangeReport)
{
    ZvDbText* t = AddText(u"WW", 2.0);
    // With unequal factors the height follows the first one: 2 * 2 = 4, not 6. The base point is
    // the text's own position, so neither X nor Y changes and only the height is reported.
    t->Scale({0, 0}, 2, 3);
    EXPECT_EQ(t->Height(), 4.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kTextPropH}));
    // Height 0 means the style's height, so there is no value of its own to scale and it must stay
    // 0. The position still moves, because the base point (1, 1) is away from (0, 0).
    ZvDbText* byStyle = AddText(u"WW", 0.0);
    byStyle->Scale({1, 1}, 2, 3);
    EXPECT_EQ(byStyle->Height(), 0.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kTextPropX, kTextPropY}));

    ZvDbText* m = AddText(u"WW", 1.0);
    m->SetPos({0, 1});
    // SetPos above was reported, and its events would otherwise stand before those of the mirror.
    Forget();
    // Mirroring about the x axis takes (0, 1) to (0, -1). The angle stays 0 and the upside-down
    // flag carries the reflection; X does not change and so is not reported. A second mirror about
    // the same line toggles the flag back.
    m->Mirror({0, 0}, {1, 0});
    EXPECT_NEAR(m->Angle(), 0.0, kTextEntTol);
    EXPECT_TRUE(m->IsUpsideDown());
    EXPECT_EQ(m->Position(), (CGePoint{0, -1}));
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kTextPropUpDown, kTextPropY}));
    m->Mirror({0, 0}, {1, 0});
    EXPECT_FALSE(m->IsUpsideDown());

    ZvDbText* c = AddText(u"WW", 1.0);
    // With alignment 4 the start point comes from the layout, not from the stored position, so
    // Update is needed after the alignment and again after the move before StartPoint can be
    // compared.
    c->SetAlign(4);
    c->Update();
    const CGePoint start = c->StartPoint();
    c->Move({3, 4});
    c->Update();
    EXPECT_NEAR(c->StartPoint().x, start.x + 3, kTextEntTol);
    EXPECT_NEAR(c->StartPoint().y, start.y + 4, kTextEntTol);

    ZvDbText* r = AddText(u"WW", 1.0);
    r->SetPos({1, 0});
    Forget();
    // A quarter turn about the origin takes (1, 0) to (0, 1) and adds to the angle, so X, Y and
    // the angle are all reported, in that order.
    r->Rotate({0, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(r->Position().x, 0.0, kTextEntTol);
    EXPECT_NEAR(r->Angle(), std::numbers::pi / 2, kTextEntTol);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kTextPropX, kTextPropY, kTextPropAngle}));
    Forget();
    // A zero move, a scale by 1 and a turn by 0 change nothing and must leave the log empty.
    r->Move({0, 0});
    r->Scale({0, 0}, 1, 1);
    r->Rotate({0, 0}, 0);
    EXPECT_TRUE(Seen().empty());
    // The quiet flag covers transforms as well as setters.
    model->quiet = true;
    r->Move({1, 1});
    model->quiet = false;
    EXPECT_TRUE(Seen().empty());
}

TEST_F(TextEntity, SnapshotsPutTheGeometryBackWithoutReports)
{
    ZvDbText* t = AddText(u"WW", 2.0);
    t->SetAlign(kTextAlignAligned);
    t->SetFitPoint({5, 5});
    // The layout runs before the snapshot, so the height that is saved and compared later belongs
    // to the aligned text between its two points.
    t->Update();
    std::vector<uint8_t> snapshot(static_cast<size_t>(t->GetSnapshotSize()));
    // The caller allocates the buffer, with the size the entity asks for. The fixed 104 bytes make
    // a change of the snapshot's layout show up here.
    ASSERT_EQ(snapshot.size(), 104u);
    ASSERT_TRUE(t->SaveSnapshot(snapshot));
    const double height = t->Height();
    t->Move({1, 1});
    t->Scale({0, 0}, 3, 3);
    // The move and scale were reported; the log is emptied so that only events of the restore
    // could appear.
    Forget();
    ASSERT_TRUE(t->RestoreSnapshot(snapshot));
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(t->Height(), height);
    EXPECT_EQ(t->SecondPoint(), (CGePoint{5, 5}));
    // One byte less than needed is refused, so a short buffer is never partly accepted as a
    // snapshot.
    EXPECT_FALSE(t->SaveSnapshot(std::span(snapshot).first(103)));
}

TEST_F(TextEntity, ExplodeMakesOnePolylinePerContourWhereTheGlyphsAreDrawn)
{
    // 'A' has one closed contour, the blank has none and 'I' has one open stroke, so two pieces
    // are expected.
    ZvDbText* t = AddText(u"A I", 2.0);
    t->SetColor(5);
    // The colour should pass to the pieces and the selection should not; both are set here so that
    // the checks below can tell.
    t->flags |= kEntFlagSelected;
    Forget();
    const size_t before = model->Entities().Count();
    // The group ties all added pieces together, so that the single Undo further down takes them
    // back in one step.
    drw.UndoManager().BeginGroup();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(t->Explode(&count, &first));
    drw.UndoManager().EndGroup();
    EXPECT_EQ(count, 2);
    const std::vector<ZvDbPolyline*> pieces = PolylinesAfter(before);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(first, pieces[0]);
    // Two add events and nothing else: the explode reports no deletion of the text.
    EXPECT_EQ(Seen().size(), 2u);
    for (const EntSeenEvent& e : Seen())
        EXPECT_EQ(e.kind, kEventAddEntity);

    // Regen produces the polylines that would be drawn for the same text. They are walked in step
    // with the pieces, one item per contour, so contour order and vertices have to match exactly.
    CYqList items;
    t->Regen(items, nullptr, {});
    const auto* drawn = static_cast<const CItemPline*>(items.First());
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        ZvDbPolyline* p = pieces[i];
        EXPECT_FALSE(p->IsUnderConstruction());
        EXPECT_EQ(p->Fit(), kPlineFitBulge);
        EXPECT_EQ(p->Color(), 5u);
        EXPECT_FALSE(p->IsSelected());
        EXPECT_EQ(p->flags & kEntFlagText, 0u);
        // Both checks stop the test on failure, since the loop below reads the item and indexes
        // the piece by the item's vertices.
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(p->VertexCount(), static_cast<int32_t>(drawn->Count()));
        int32_t k = 0;
        for (const CGeVertex* v = drawn->FirstVertex(); v; v = v->NextVertex(), ++k)
            EXPECT_EQ(p->Vertex(k)->point, v->point);
        drawn = static_cast<const CItemPline*>(drawn->Next());
    }
    // Frees the items, so the drawn pointer must not be used after this.
    gePlineListDestroy(items);
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    // The walk can still meet entities that are marked as deleted, so only the others are counted.
    size_t live = 0;
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        live += e->IsDeleted() ? 0 : 1;
    EXPECT_EQ(live, before) << "one step removes every piece";

    // Starting from -1 shows that Explode writes the count even when it fails. Blanks have no
    // contours, so there is nothing to make.
    int32_t none = -1;
    ZvDbText* blank = AddText(u"   ", 2.0);
    EXPECT_FALSE(blank->Explode(&none, nullptr));
    EXPECT_EQ(none, 0);
}

TEST_F(TextEntity, OutlineFontsExplodeIntoCurvedPolylinesWhenTheDrawingAsks)
{
    drw.settings.explodeTextToSplines = true;
    ZvDbText* t = AddText(u"O", 2.0, outline);
    const size_t before = model->Entities().Count();
    // Both output pointers are optional and may be null.
    ASSERT_TRUE(t->Explode(nullptr, nullptr));
    const std::vector<ZvDbPolyline*> pieces = PolylinesAfter(before);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->Fit(), kPlineFitLinQuad);
    EXPECT_TRUE(pieces[0]->IsPlineClosed());
    // The glyph has four quadratic pieces: nine points, with the first repeated at the end. A
    // vertex value of 0 marks a point on the curve and 1 a control point, as the first two
    // vertices show.
    ASSERT_EQ(pieces[0]->VertexCount(), 9);
    EXPECT_EQ(pieces[0]->Vertex(0)->value, 0.0);
    EXPECT_EQ(pieces[0]->Vertex(1)->value, 1.0);
    EXPECT_NE(pieces[0]->flags & kEntFlagClosed, 0u);

    // With the setting off the same curves are flattened. Resolution 2 gives 4 * 2 = 8 vertices;
    // the end point is not repeated, and the piece is a bulge polyline.
    drw.settings.explodeTextToSplines = false;
    t->SetResolution(2);
    // Counted anew, because the curved piece of the first explode is still in the model.
    const size_t again = model->Entities().Count();
    ASSERT_TRUE(t->Explode(nullptr, nullptr));
    const std::vector<ZvDbPolyline*> flat = PolylinesAfter(again);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0]->Fit(), kPlineFitBulge);
    EXPECT_EQ(flat[0]->VertexCount(), 8) << "four pieces of two segments";
}

TEST_F(TextEntity, RowsFollowTheAlignmentAndTheFont)
{
    ZvDbText* t = AddText(u"WW", 2.0);
    EXPECT_EQ(t->GetPropRowCount(), 16);
    ZvPropDesc desc;
    EXPECT_FALSE(t->GetPropRow(16, desc));
    std::vector<int32_t> ids;
    for (int32_t n = 0; n < 16; ++n) {
        ASSERT_TRUE(t->GetPropRow(n, desc));
        ids.push_back(desc.id);
    }
    // The checks below address rows by their index in this list, for example 6 for the second
    // point's x, 8 for the height and 13 for the backward flag, so inserting a row shifts them.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, kTextPropStr, kTextPropStyle, kTextPropX, kTextPropY, kTextPropAlign,
                                         kTextPropXFit, kTextPropYFit, kTextPropH, kTextPropWScale, kTextPropAngle,
                                         kTextPropOblique, kTextPropUpDown, kTextPropBackward, kTextPropCharSpace,
                                         kTextPropResol}));
    // At alignment 0 the second point plays no part, so its row stays in the list but is marked
    // unavailable. The row count therefore does not depend on the alignment.
    ASSERT_TRUE(t->GetPropRow(6, desc));
    EXPECT_TRUE(desc.unavailable);
    ASSERT_TRUE(t->GetPropRow(15, desc));
    EXPECT_TRUE(desc.unavailable) << "the plain font has no curves";
    ASSERT_TRUE(t->GetPropRow(5, desc));
    EXPECT_EQ(desc.items.size(), 11u);
    ASSERT_TRUE(t->GetPropRow(2, desc));
    EXPECT_EQ(desc.items.size(), static_cast<size_t>(drw.TextStyles().CountLive()));

    // Aligned text makes the second point available. The height can then be seen but not edited,
    // and the backward flag no longer applies.
    t->SetAlign(kTextAlignAligned);
    ASSERT_TRUE(t->GetPropRow(6, desc));
    EXPECT_FALSE(desc.unavailable);
    ASSERT_TRUE(t->GetPropRow(8, desc));
    EXPECT_TRUE(desc.readOnly);
    ASSERT_TRUE(t->GetPropRow(13, desc));
    EXPECT_TRUE(desc.unavailable);
}

TEST_F(TextEntity, PropertyTextsAndTypedValues)
{
    ZvDbText* t = AddText(u"W%%dW", 0.0);
    std::u16string text;
    // The text of an unavailable second point is empty, yet the read itself succeeds.
    ASSERT_TRUE(t->GetPropText(kTextPropXFit, text));
    EXPECT_EQ(text, u"");
    ASSERT_TRUE(t->GetPropText(kTextPropH, text));
    EXPECT_EQ(text, yqLangText(u"PROP_BYSTYLE"));
    EXPECT_TRUE(t->PutPropText(kTextPropH, u"2.5"));
    EXPECT_EQ(t->Height(), 2.5);
    // The result of PutPropText says whether the property takes text, not whether the value was
    // accepted: 99 is above the limit of 20, so the factor stays 1.0.
    EXPECT_TRUE(t->PutPropText(kTextPropWScale, u"99"));
    EXPECT_EQ(t->WidthScale(), 1.0) << "refused, yet the row was read";
    // Angles are typed and shown in degrees but stored in radians.
    EXPECT_TRUE(t->PutPropText(kTextPropOblique, u"10"));
    EXPECT_NEAR(t->Oblique(), 10 * std::numbers::pi / 180, kTextEntTol);
    ASSERT_TRUE(t->GetPropText(kTextPropOblique, text));
    EXPECT_EQ(text, u"10.0");
    EXPECT_TRUE(t->PutPropText(kTextPropUpDown, u"1"));
    EXPECT_TRUE(t->IsUpsideDown());
    // The decoded string cannot be written, and the length has no text form; both are served by
    // GetProp below.
    EXPECT_FALSE(t->PutPropText(kTextPropStrT, u"x"));
    EXPECT_FALSE(t->GetPropText(kTextPropLen, text));

    // Typed reads leave their answer in the API result text or registers. The decoded string turns
    // %%d into a degree sign, giving 3 characters, while the length counts the stored string: 5.
    ASSERT_TRUE(t->GetProp(kTextPropStrT));
    EXPECT_EQ(apiResultText(), u"W\u00B0W");
    ASSERT_TRUE(t->GetProp(kTextPropLen));
    EXPECT_EQ(apiRegisters().integer, 5);
    EXPECT_FALSE(t->PutProp(kTextPropLen, kApiTypeInt));
    // A typed put takes its value from the register that matches the type. Offsets of -50 are
    // accepted and 51 is refused.
    apiRegisters().integer = 51;
    EXPECT_FALSE(t->PutProp(kTextPropDx, kApiTypeInt));
    apiRegisters().integer = -50;
    EXPECT_TRUE(t->PutProp(kTextPropDx, kApiTypeInt));
    EXPECT_EQ(t->PixelDx(), -50);
    EXPECT_FALSE(t->PutProp(kTextPropStyle, kApiTypeInt));
    // The style is put by handle but read back as its name.
    apiRegisters().handle = outline->Handle();
    EXPECT_TRUE(t->PutProp(kTextPropStyle, kApiTypeHandle));
    EXPECT_EQ(t->Style(), outline);
    ASSERT_TRUE(t->GetProp(kTextPropStyle));
    EXPECT_EQ(apiResultText(), u"Outline");
    EXPECT_FALSE(t->GetProp(5411));
}

TEST_F(TextEntity, UndoPutsEveryKindOfValueBack)
{
    ZvDbText* t = AddText(u"WW", 2.0);
    // Six values of different kinds change within one group, so a single Undo must restore each of
    // them to what AddText gave, not to the defaults of a new entity.
    drw.UndoManager().BeginGroup();
    t->SetText(u"changed");
    t->SetStyle(outline);
    t->SetAlign(5);
    t->SetUpsideDown(true);
    t->SetHeight(3.0);
    t->SetPos({4, 4});
    drw.UndoManager().EndGroup();
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(t->Text(), u"WW");
    EXPECT_EQ(t->Style(), plain);
    EXPECT_EQ(t->Align(), 0);
    EXPECT_FALSE(t->IsUpsideDown());
    EXPECT_EQ(t->Height(), 2.0);
    EXPECT_EQ(t->Position(), (CGePoint{0, 0}));
}

TEST_F(TextEntity, ACloneKeepsTheValuesButNotThePixelOffsets)
{
    // A negative height makes this a screen text, the kind that pixel offsets belong to.
    ZvDbText* t = AddText(u"WW", -10.0);
    t->SetPixelOffsetX(7);
    t->SetAlign(kTextAlignFit);
    t->SetFitPoint({3, 3});
    auto* copy = dynamic_cast<ZvDbText*>(t->Clone(*model));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PixelDx(), 0);
    EXPECT_EQ(copy->Text(), u"WW");
    EXPECT_EQ(copy->SecondPoint(), (CGePoint{3, 3}));
    EXPECT_EQ(copy->Style(), plain);

    // A style belongs to one drawing, so a copy into another must not keep the source's style
    // pointer. It has to refer to a style of the target, here one with the same name.
    ZvDbDrawing other;
    other.InitNew();
    auto* moved = dynamic_cast<ZvDbText*>(t->CloneToDrawing(*other.Blocks().FirstBlock()));
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->Style(), nullptr);
    EXPECT_EQ(moved->Style()->Name(), u"Plain");
    EXPECT_EQ(&moved->Style()->Drawing(), &other);
}

TEST_F(TextEntity, OnlyTheInsertionSnapIsServed)
{
    ZvDbText* t = AddText(u"WW", 2.0);
    t->SetPos({3, 4});
    ZvSnapQuery query;
    // A query for end points alone finds nothing. When several modes are asked for, the result
    // names the one that was served.
    query.modes = kOsnapEndpoint;
    EXPECT_FALSE(t->Osnap(query));
    query.modes = kOsnapInsert | kOsnapEndpoint;
    query.point = {0, 0};
    ASSERT_TRUE(t->Osnap(query));
    EXPECT_EQ(query.resultMode, kOsnapInsert);
    // The distance runs from the query point (0, 0) to the insertion point (3, 4), which is 5.
    EXPECT_EQ(query.resultDistance, 5.0);
}

} // namespace
