// The multi-line text entity: setters and reports, the line distance, grips of the wrap frame,
// transforms, regeneration of bars and lines, the contour, the explode into finished polylines,
// typed access under both identifier sets, and its record with the older layouts.
#include "ent_text_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlist.h"
#include "engine/database/db_file.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_mtext.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Drives the text entity in model space through its setters, grips, transforms, drawing and
// property access, then through records built byte by byte. AddMText sets an entity up with the
// block's reports silenced and clears the fixture's list of them, so what SeenProps returns
// afterwards comes from the call under test. Tests that need more preparation call Forget again
// themselves. The record tests compare an entity with fields written by hand and then save it and
// read it again, which links the older layouts with the current one.
constexpr double kMTextEntTol = 1e-9;

class MTextEntity : public TextDrawingTest {
protected:
    // A null withStyle means the plain style of the fixture. The helper leaves quiet at false, so
    // a caller that wants silence must set it after this call.
    ZvDbMText* AddMText(std::u16string_view s, double h = 1.0, ZvDbTextStyle* withStyle = nullptr)
    {
        auto* m = dynamic_cast<ZvDbMText*>(model->NewEntity(kEntTypeMText, true));
        EXPECT_NE(m, nullptr);
        if (!m)
            return nullptr;
        model->quiet = true;
        m->SetStyle(withStyle ? withStyle : plain);
        m->SetText(s);
        m->SetHeight(h);
        model->quiet = false;
        // Done after quiet is lifted, with Forget as the last step, so that reports from creating
        // or updating the entity don't leak into a test.
        m->Update();
        Forget();
        return m;
    }
    // Relies on new entities being appended: those at index before or later are taken as the ones
    // an action added, and anything that isn't a polyline is skipped.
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

TEST_F(MTextEntity, SettersCheckTheirRangesAndReportOnlyChanges)
{
    struct MTextSetterCase {
        const char* what;
        std::function<bool(ZvDbMText&)> set;
        bool result;
        // Compared as a whole, so order and count matter: a property reported twice, or an extra
        // one, fails the case.
        std::vector<int32_t> reports;
    };
    // In the two line distance cases the height report comes from SetHeight in the same lambda.
    // Distance 5 at height 3 works out to the spacing the text already has, so no spacing report
    // follows; at height 0 the distance is refused. A refused value reports nothing.
    const std::vector<MTextSetterCase> cases{
        {"height 0 follows the style", [](ZvDbMText& m) { return m.SetHeight(0); }, true, {kMTextPropH}},
        {"height -1 is refused", [](ZvDbMText& m) { return m.SetHeight(-1); }, false, {}},
        {"alignment 9 is refused", [](ZvDbMText& m) { return m.SetAlign(9); }, false, {}},
        {"alignment 8", [](ZvDbMText& m) { return m.SetAlign(8); }, true, {kMTextPropAlign}},
        {"wrap width below 0", [](ZvDbMText& m) { return m.SetWrapWidth(-1); }, false, {}},
        {"wrap width", [](ZvDbMText& m) { return m.SetWrapWidth(5); }, true, {kMTextPropWrapWidth}},
        {"line spacing 0.2", [](ZvDbMText& m) { return m.SetLineSpace(0.2); }, false, {}},
        {"line spacing 4", [](ZvDbMText& m) { return m.SetLineSpace(4); }, true, {kMTextPropLineSpace}},
        {"line distance 5 at height 3", [](ZvDbMText& m) { m.SetHeight(3); return m.SetLineSpaceDist(5); }, true,
         {kMTextPropH}},
        {"line distance at height 0", [](ZvDbMText& m) { m.SetHeight(0); return m.SetLineSpaceDist(5); }, false,
         {kMTextPropH}},
        {"mirror", [](ZvDbMText& m) { m.SetMirror(true); return true; }, true, {kMTextPropMirror}},
        {"angle", [](ZvDbMText& m) { m.SetAngle(-std::numbers::pi); return true; }, true, {kMTextPropAngle}},
        {"position", [](ZvDbMText& m) { m.SetPos({1, 1}); return true; }, true, {kMTextPropX, kMTextPropY}},
        {"string", [](ZvDbMText& m) { return m.SetText(u"x"); }, true, {kMTextPropStr}},
        {"resolution 11", [](ZvDbMText& m) { return m.SetResolution(11); }, false, {}},
        {"spacing 3", [](ZvDbMText& m) { return m.SetCharSpace(3); }, true, {kMTextPropCharSpace}},
    };
    for (const MTextSetterCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZvDbMText* m = AddMText(u"AW");
        EXPECT_EQ(c.set(*m), c.result);
        EXPECT_EQ(SeenProps(), c.reports);
        // The same call on a silenced block must return the same result and differ only in leaving
        // no report.
        ZvDbMText* quiet = AddMText(u"AW");
        model->quiet = true;
        EXPECT_EQ(c.set(*quiet), c.result);
        model->quiet = false;
        EXPECT_TRUE(Seen().empty());
    }
    ZvDbMText* d = AddMText(u"AW", 3.0);
    // The normal line step at height 3 is 5, so asking for a distance of 5 gives the factor 1.
    ASSERT_TRUE(d->SetLineSpaceDist(5));
    EXPECT_NEAR(d->lineSpace, 1.0, kMTextEntTol);
    // Sine and cosine are read without an Update, so SetAngle itself has to keep them in step with
    // the angle.
    ZvDbMText* turned = AddMText(u"AW");
    turned->SetAngle(std::numbers::pi / 2);
    EXPECT_NEAR(turned->Cosine(), 0.0, kMTextEntTol);
    EXPECT_NEAR(turned->Sine(), 1.0, kMTextEntTol);
}

TEST_F(MTextEntity, WrapFrameGripsSetTheWrapWidth)
{
    ZvDbMText* m = AddMText(u"AW");
    ZvGrip grip;
    // Grips 2 to 5 belong to the wrap frame and exist only while there is a wrap width; grip 1 is
    // there without one.
    EXPECT_FALSE(m->GetGrip(2, grip));
    EXPECT_TRUE(m->GetGrip(1, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    m->SetWrapWidth(10);
    m->Update();
    ASSERT_TRUE(m->GetGrip(2, grip));
    EXPECT_EQ(grip.position, (CGePoint{0, 0}));
    // Diagonally opposite grip 2: its x is the wrap width and its y the laid-out height, which
    // needs the Update above.
    ASSERT_TRUE(m->GetGrip(4, grip));
    EXPECT_NEAR(grip.position.x, 10.0, kMTextEntTol);
    EXPECT_NEAR(grip.position.y, m->LaidOutHeight(), kMTextEntTol);
    EXPECT_FALSE(m->GetGrip(6, grip));
    EXPECT_FALSE(m->PutGrip(2, {5, 0}, 0.0, 1)) << "the left edge of a left-aligned text stays";
    // Only the x of the target counts for the width, 7 from a text at 0.
    EXPECT_TRUE(m->PutGrip(4, {7, 3}, 0.0, 1));
    EXPECT_EQ(m->wrapWidth, 7.0);

    ZvDbMText* c = AddMText(u"AW");
    c->SetAlign(4);
    c->SetWrapWidth(4);
    // A centred text has its frame spread evenly about the insertion point, so a right edge at 6
    // means a width of 2 * 6 = 12.
    EXPECT_TRUE(c->PutGrip(4, {6, 0}, 0.0, 1));
    EXPECT_EQ(c->wrapWidth, 12.0);
    EXPECT_FALSE(c->PutGrip(6, {6, 0}, 0.0, 1));
}

TEST_F(MTextEntity, TransformsAndTheirReports)
{
    // Height 0 takes the style's height. Scaling has to turn that into a height of the entity's
    // own, or the style would undo it.
    ZvDbMText* m = AddMText(u"AW", 0.0);
    m->SetWrapWidth(4);
    Forget();
    m->Scale({0, 0}, 2, 2);
    EXPECT_EQ(m->height, 5.0) << "twice the style's 2.5";
    EXPECT_EQ(m->wrapWidth, 8.0);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kMTextPropH, kMTextPropWrapWidth}));

    ZvDbMText* r = AddMText(u"AW");
    // Mirrored about the y axis, a text at angle 0 keeps that angle and only changes its mirror
    // flag, so this is the one report.
    r->Mirror({0, 0}, {0, 1});
    EXPECT_NEAR(r->angle, 0.0, kMTextEntTol);
    EXPECT_TRUE(r->mirror);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kMTextPropMirror}));

    ZvDbMText* t = AddMText(u"AW");
    t->SetPos({1, 0});
    Forget();
    // A quarter turn takes (1, 0) to (0, 1), changing both coordinates and the angle, each
    // reported once.
    t->Rotate({0, 0}, std::numbers::pi / 2);
    EXPECT_NEAR(t->Position().y, 1.0, kMTextEntTol);
    EXPECT_NEAR(t->Sine(), 1.0, kMTextEntTol);
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kMTextPropX, kMTextPropY, kMTextPropAngle}));
    Forget();
    // Transforms that change nothing, a zero offset, a factor of 1 and an angle of 0, must stay
    // silent.
    t->Move({0, 0});
    t->Scale({0, 0}, 1, 1);
    t->Rotate({0, 0}, 0);
    EXPECT_TRUE(Seen().empty());
    // Move takes an offset; with y unchanged only x is reported.
    t->Move({2, 0});
    EXPECT_EQ(SeenProps(), (std::vector<int32_t>{kMTextPropX}));
}

TEST_F(MTextEntity, CharactersAreDrawnWhereTheyAreLaidOut)
{
    ZvDbMText* m = AddMText(u"\\LA\\LW\\S1/2;", 2.0);
    m->SetPos({10, 0});
    m->Update();
    CYqList items;
    m->Regen(items, nullptr, {});
    // A, its underline, W, the two stacked digits (placeholders in the fixture font), the bar.
    EXPECT_EQ(items.Count(), 6u);
    CGeRect box;
    gePlineListExtents(items, box);
    EXPECT_NEAR(box.left, 10.0, kMTextEntTol);
    // Empties the list, which the second Regen below is given again: its count of 0 there shows
    // that with a target the pieces go to the buffer alone.
    gePlineListDestroy(items);

    CYqList lines;
    EXPECT_EQ(m->GetPath(lines, nullptr, nullptr), 4) << "A, W and the digits; no bar";
    CRegenBuffer buffer;
    buffer.Alloc();
    {
        CRegenBuffer* const regenTarget = &buffer;
        m->Regen(items, nullptr, {.target = regenTarget});
    }
    EXPECT_EQ(items.Count(), 0u);
    EXPECT_EQ(buffer.polygonCount, 6u);

    const CGeRect& e = m->Extents();
    EXPECT_NEAR(e.left, 10.0, kMTextEntTol);
    // Two letters at height 2 reach beyond 2 * 1.8 = 3.6, measured from the insertion point at 10.
    EXPECT_GT(e.right, 10.0 + 2 * 1.8);

    // Blanks draw nothing, so the extents stay at zero instead of covering the width the blanks
    // take.
    ZvDbMText* blank = AddMText(u"   ");
    EXPECT_EQ(blank->Extents().left, 0.0);
    EXPECT_EQ(blank->Extents().right, 0.0);
}

TEST_F(MTextEntity, ExplodeGivesOneFinishedPolylinePerCharacter)
{
    ZvDbMText* m = AddMText(u"A O", 2.0, outline);
    const size_t before = model->Entities().Count();
    // One group around the explode, so that the single Undo further down takes back all of it.
    drw.UndoManager().BeginGroup();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(m->Explode(&count, &first));
    drw.UndoManager().EndGroup();
    // The blank between the letters yields no polyline.
    EXPECT_EQ(count, 2);
    const std::vector<ZvDbPolyline*> pieces = PolylinesAfter(before);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(first, pieces[0]);
    EXPECT_EQ(Seen().size(), 2u) << "each reported once";
    for (ZvDbPolyline* p : pieces) {
        EXPECT_EQ(p->Fit(), kPlineFitLinQuad);
        EXPECT_FALSE(p->IsUnderConstruction());
        EXPECT_TRUE(p->IsPlineClosed());
        EXPECT_GT(p->ExtentsDiagonal(), 0.0) << "updated";
    }
    EXPECT_EQ(pieces[0]->Vertex(0)->point, (CGePoint{0, 0}));
    EXPECT_EQ(pieces[1]->Vertex(1)->value, 1.0) << "a control point";
    EXPECT_NEAR(pieces[1]->Vertex(0)->point.x, 2.0 + 1.0, kMTextEntTol) << "after A and the blank";
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    size_t live = 0;
    // Counts only entities not marked deleted, so pieces still linked in the list after the undo
    // don't disturb the comparison.
    for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
        live += e->IsDeleted() ? 0 : 1;
    EXPECT_EQ(live, before);
}

TEST_F(MTextEntity, TypedAccessUnderBothIdentifierSetsAndTheRows)
{
    ZvDbMText* m = AddMText(u"AW");
    // Values pass through shared registers: the caller fills the one that fits the type before
    // PutProp, and GetProp leaves its result there. Each put therefore needs its register set
    // first.
    apiRegisters().real = 2.0;
    EXPECT_TRUE(m->PutProp(kMTextPropH, kApiTypeReal));
    EXPECT_EQ(m->height, 2.0);
    apiRegisters().real = -2.0;
    EXPECT_FALSE(m->PutProp(kMTextPropH, kApiTypeReal));
    apiRegisters().real = 3.0;
    // The identifier of the single-line text reaches the same field as the multi-line one used
    // above.
    EXPECT_TRUE(m->PutProp(kTextPropH, kApiTypeReal));
    EXPECT_EQ(m->height, 3.0);
    apiRegisters().real = 0.1;
    EXPECT_TRUE(m->PutProp(kTextPropOblique, kApiTypeReal));
    EXPECT_EQ(m->oblique, 0.1);
    // This identifier can be written but not read: the put just before succeeded, the get is
    // refused.
    EXPECT_FALSE(m->GetProp(kTextPropOblique));
    ASSERT_TRUE(m->GetProp(kTextPropLen));
    EXPECT_EQ(apiRegisters().integer, 2);
    // A zero handle names no style and is refused; the next put passes a real one.
    apiRegisters().handle = 0;
    EXPECT_FALSE(m->PutProp(kMTextPropStyle, kApiTypeHandle));
    apiRegisters().handle = outline->Handle();
    EXPECT_TRUE(m->PutProp(kTextPropStyle, kApiTypeHandle));
    EXPECT_EQ(m->style, outline);
    // Row identifiers have no typed access; the same one is read as text further down.
    EXPECT_FALSE(m->GetProp(kMTextRowChars));

    EXPECT_EQ(m->GetPropRowCount(), 19);
    ZvPropDesc desc;
    ASSERT_TRUE(m->GetPropRow(2, desc));
    EXPECT_EQ(desc.id, kMTextRowChars);
    EXPECT_TRUE(desc.readOnly);
    ASSERT_TRUE(m->GetPropRow(18, desc));
    EXPECT_FALSE(desc.unavailable) << "the outline font has curves";
    std::u16string text;
    m->Update();
    ASSERT_TRUE(m->GetPropText(kMTextRowChars, text));
    EXPECT_EQ(text, u"2");
    // At height 3 the normal step is 5, so a distance of 10 sets the factor to 2.
    EXPECT_TRUE(m->PutPropText(kMTextRowLineDist, u"10"));
    EXPECT_NEAR(m->lineSpace, 2.0, kMTextEntTol);
    ASSERT_TRUE(m->GetPropText(kMTextRowLineDist, text));
    // Compares the leading characters only, leaving the number of decimals open.
    EXPECT_EQ(text.substr(0, 4), u"10.0");
    EXPECT_FALSE(m->PutPropText(kMTextPropLen, u"1"));
}

// Writes the fields in the order the reader takes them, with the differences between layouts as
// branches: three more doubles below 41, an elevation after the position below 54, and two closing
// doubles, the first of them the width scale, from 55 on. The text follows as a 16-bit count and
// its code units, so s has to be shorter than 65536.
EntBytes OldMTextBytes(int32_t version, uint64_t styleId, const std::u16string& s)
{
    EntRecordWriter w;
    w.CommonHeader(version, 0.0);
    w.Id(version, styleId);
    if (version < 41)
        for (int i = 0; i < 3; ++i)
            w.F64(0.0);
    w.F64(1.0);
    w.F64(2.0);
    if (version < 54)
        w.F64(6.0);
    w.F64(2.0);
    w.F64(0.5);
    w.U8(4);
    w.U8(1);
    w.F64(20.0);
    w.F64(1.5);
    w.F64(0.25);
    if (version >= 55) {
        w.F64(2.0);
        w.F64(0.1);
    }
    w.U16(static_cast<uint16_t>(s.size()));
    for (const char16_t c : s)
        w.U16(c);
    return w.bytes;
}

TEST_F(MTextEntity, RecordsOfEveryLayoutReadBack)
{
    // One version on each side of the limits 41, 54 and 55, and the current one. Fields a layout
    // lacks must come back as defaults, elevation 0 and width scale 1.
    for (const int32_t version : {40, 53, 54, 55, kZvdVersion}) {
        SCOPED_TRACE(version);
        auto* m = dynamic_cast<ZvDbMText*>(model->NewEntity(kEntTypeMText, false));
        ASSERT_TRUE(EntLoad(*m, OldMTextBytes(version, plain->id, u"A\\PW"), version));
        EXPECT_EQ(m->Position(), (CGePoint{1, 2}));
        EXPECT_EQ(m->Elevation(), version < 54 ? 6.0 : 0.0);
        EXPECT_EQ(m->widthScale, version >= 55 ? 2.0 : 1.0);
        EXPECT_EQ(m->align, 4);
        EXPECT_TRUE(m->mirror);
        EXPECT_NEAR(m->Cosine(), std::cos(0.5), kMTextEntTol);
        EXPECT_EQ(m->LineCount(), 2) << "laid out";
        const EntBytes saved = EntSave(*m);
        auto* again = dynamic_cast<ZvDbMText*>(model->NewEntity(kEntTypeMText, false));
        ASSERT_TRUE(EntLoad(*again, saved, kZvdVersion));
        // Comparing bytes rather than fields catches a member that is written but read back
        // wrongly, even when no line above looks at it.
        EXPECT_EQ(EntSave(*again), saved);
    }
    auto* m = dynamic_cast<ZvDbMText*>(model->NewEntity(kEntTypeMText, false));
    // No style has this identifier, and a record that names a missing style is refused.
    EXPECT_FALSE(EntLoad(*m, OldMTextBytes(kZvdVersion, 98765, u"A"), kZvdVersion));
    // The limit itself is still accepted, one character more is not.
    EXPECT_TRUE(EntLoad(*m, OldMTextBytes(kZvdVersion, plain->id, std::u16string(kMTextStringMax, u'A')), kZvdVersion));
    EXPECT_FALSE(EntLoad(*m, OldMTextBytes(kZvdVersion, plain->id, std::u16string(kMTextStringMax + 1, u'A')), kZvdVersion));
    const EntBytes good = OldMTextBytes(kZvdVersion, plain->id, u"\\S1/2;");
    // Each shorter start of a valid record, the empty one included, has to be refused rather than
    // read as a shorter text.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(EntLoad(*m, EntBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), kZvdVersion));
    // Overwrites four bytes at each offset in turn, which hits counts, identifiers and doubles
    // alike. The result isn't checked, since some of these records may still load; the call only
    // has to return.
    for (size_t at = 0; at + 4 <= good.size(); ++at) {
        EntBytes lie = good;
        for (size_t k = at; k < at + 4; ++k)
            lie[k] = 0xFF;
        EntLoad(*m, lie, kZvdVersion);
    }
}

TEST_F(MTextEntity, DrawingsWithBothTextKindsReadBack)
{
    ZvDbMText* m = AddMText(u"{\\H2x;Big}\\Psmall \\S1/2;", 1.5, outline);
    m->SetWrapWidth(6);
    m->SetAngle(0.3);
    // Replaces the formatted string from above. A record beyond kMTextStringMax would be refused
    // on reading, so the text has to be cut before it is written; the size check after the load
    // confirms it.
    m->SetText(std::u16string(3000, u'W'));
    AddMText(u"second\\Pline");
    AddText(u"single %%d", 2.0);
    // Called without a buffer it only measures; the second call writes, and must fill exactly that
    // size.
    const uint32_t measured = drw.MeasureStream(nullptr, 0);
    EntBytes bytes(measured);
    ASSERT_EQ(drw.MeasureStream(bytes.data(), measured), measured);
    // The signature at the end is cut off before the bytes are loaded from memory.
    bytes.resize(measured - kZvdSignatureBytes);
    ZvDbDrawing back;
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    std::vector<const ZvDbMText*> read;
    for (const ZvDbEntity* e = back.Blocks().FirstBlock()->FirstEntity(); e; e = e->NextEntity())
        if (const auto* t = dynamic_cast<const ZvDbMText*>(e))
            read.push_back(t);
    // The single-line text is in the drawing as well, but the cast passes over it.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->text.size(), kMTextStringMax);
    EXPECT_EQ(read[0]->wrapWidth, 6.0);
    EXPECT_EQ(read[1]->LineCount(), 2);
    // Only with this variable set is the drawing also kept as a starting file for fuzzing; a
    // normal run writes nothing here.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "entities";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "mtexts.zvd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace
