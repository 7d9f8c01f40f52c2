// Block references through the value registers and the property grid: the block property and
// the values it refuses, rows and their texts, typed input, the angle reader against the angle
// formatting, and the factory's New and Add operations.
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/tests/db_ref_test_support.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {
// Drives block references as the API and the property grid do: a value is laid in the API
// registers or typed as text, put by property identifier, and read back from the reference.
// PropDrawing gives each test a new drawing whose model space shows the block Part at (10, 20),
// scaled by 2. Further tests use the same set-up for the factory calls, snapping, hit tests and
// undo. The registers are shared state, so a value has to be set before the put that reads it.
struct PropDrawing {
    PropDrawing()
    {
        drw.InitNew();
        model = drw.Blocks().FirstBlock();
        part = drw.Blocks().AddBlock(u"Part");
        AddBox(*part, 1.0, 1.0);
        ref = model->AddBlockRef(part, {10.0, 20.0}, 2.0, 2.0, 0.0);
    }

    // Declared ahead of drw, so it is constructed before the drawing and destroyed after it.
    BoxEntClassScope boxClass;
    ZvDbDrawing drw;
    ZvDbBlock* model = nullptr;
    ZvDbBlock* part = nullptr;
    ZvDbBlockRef* ref = nullptr;
};

// Widens the digits one by one, which works because to_string gives plain ASCII. The block
// property is shown and typed as the block's serial number in this form.
std::u16string Digits(int32_t n)
{
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
}
} // namespace

// PutProp receives an identifier and a type, and the value itself waits in the registers. Each
// case fills them, puts, and on refusal checks that the block identifier is unchanged.
TEST(DbBlockRefProps, BlockPropertyTakesOnlyAnOrdinaryBlockThatClosesNoCycle)
{
    PropDrawing d;
    ASSERT_NE(d.ref, nullptr);
    ZvDbBlock* inner = d.drw.Blocks().AddBlock(u"Inner");
    AddBox(*inner, 0.0, 0.0);
    // Inner shows Part; a reference inside Part may then not show Inner.
    ZvDbBlockRef* inInner = inner->AddBlockRef(d.part, {}, 1.0, 1.0, 0.0);
    // Made without a block, so that it can serve as the target of the puts that would close a
    // cycle.
    ZvDbBlockRef* inPart = d.part->NewBlockRef();
    ASSERT_TRUE(inInner && inPart);
    ZvDbBlock* layout = d.drw.Blocks().AddLayout(u"Sheet");
    // A second complete drawing, whose block handle is valid but belongs elsewhere.
    PropDrawing other;
    ApiValueRegisters& regs = apiRegisters();

    struct Case {
        const char* what;
        ZvDbBlockRef* target;
        int32_t type;
        ApiHandle handle;
        std::u16string text;
        bool accepted;
    };
    // The order matters. The first case moves the reference to Inner and the second brings it back
    // to Part; the remaining cases on it are refused, so Part is the block expected after the
    // loop. The last three target the reference inside Part, where showing Part or Inner would
    // lead back to Part.
    const Case cases[] = {
        {"a block by handle", d.ref, kApiTypeHandle, inner->Handle(), u"", true},
        {"a block by name in other case", d.ref, kApiTypeText, 0, u"pART", true},
        {"model space", d.ref, kApiTypeHandle, d.model->Handle(), u"", false},
        {"a layout", d.ref, kApiTypeHandle, layout->Handle(), u"", false},
        {"another drawing's block", d.ref, kApiTypeHandle, other.part->Handle(), u"", false},
        {"a layer's handle", d.ref, kApiTypeHandle, d.drw.Layers().FirstRecord()->Handle(), u"", false},
        {"a handle of nothing", d.ref, kApiTypeHandle, 0x7FFF1234, u"", false},
        {"no such name", d.ref, kApiTypeText, 0, u"Missing", false},
        {"an integer", d.ref, kApiTypeInt, 0, u"", false},
        {"the block that holds it", inPart, kApiTypeHandle, d.part->Handle(), u"", false},
        {"a block that shows the holder", inPart, kApiTypeHandle, inner->Handle(), u"", false},
        {"the same by name", inPart, kApiTypeText, 0, u"inner", false},
    };
    for (const Case& c : cases) {
        const uint64_t before = c.target->BlockId();
        // Both registers are written in each case, and the type passed to PutProp decides which of
        // them counts.
        regs.handle = c.handle;
        apiSetResultText(c.text);
        EXPECT_EQ(c.target->PutProp(kBlkRefPropBlock, c.type), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(c.target->BlockId(), before) << c.what;
        }
    }
    EXPECT_EQ(d.ref->RefBlock(), d.part);
    ASSERT_TRUE(d.ref->GetProp(kBlkRefPropBlock));
    // One GetProp of the block fills two registers, the handle and the name as text.
    EXPECT_EQ(regs.handle, d.part->Handle());
    EXPECT_EQ(apiResultText(), u"Part");
    // Every walk stays bounded after the refusals.
    CYqList items;
    d.ref->Regen(items, nullptr, {});
    EXPECT_FALSE(items.Empty());
}

TEST(DbBlockRefProps, ValuePropertiesGoThroughTheSetters)
{
    PropDrawing d;
    ApiValueRegisters& regs = apiRegisters();
    struct Put {
        int32_t id;
        int32_t type;
        double real;
        int32_t integer;
        bool accepted;
    };
    // Applied in order to one reference, so later entries build on earlier ones. The overall scale
    // sets x and y to 4, then y alone becomes -2, as negative factors are allowed. Refused are a
    // factor too close to zero, 1001 rows, a zero column distance, a value of the wrong type, and
    // puts to the uniform and attribute properties, which can still be read.
    const Put puts[] = {
        {kBlkRefPropX, kApiTypeReal, 3.0, 0, true},
        {kBlkRefPropScale, kApiTypeReal, 4.0, 0, true},
        {kBlkRefPropScaleY, kApiTypeReal, -2.0, 0, true},
        {kBlkRefPropScaleX, kApiTypeReal, 1e-8, 0, false},
        {kBlkRefPropColumns, kApiTypeInt, 0, 3, true},
        {kBlkRefPropRows, kApiTypeInt, 0, 1001, false},
        {kBlkRefPropRows, kApiTypeReal, 2.0, 0, false},
        {kBlkRefPropColDist, kApiTypeReal, 0.0, 0, false},
        {kBlkRefPropColDist, kApiTypeReal, 12.0, 0, true},
        {kBlkRefPropArrayAngle, kApiTypeReal, kGePi, 0, true},
        {kBlkRefPropUniform, kApiTypeBool, 0, 1, false},
        {kBlkRefPropAttribs, kApiTypeBool, 0, 1, false},
        {5545, kApiTypeReal, 1.0, 0, false},
    };
    for (const Put& p : puts) {
        regs.real = p.real;
        regs.integer = p.integer;
        EXPECT_EQ(d.ref->PutProp(p.id, p.type), p.accepted) << p.id;
    }
    struct Get {
        int32_t id;
        double real;
    };
    // The y position was not put and still has its initial 20. The overall scale answers 4, the x
    // factor, although y is now -2.
    const Get gets[] = {{kBlkRefPropX, 3.0},       {kBlkRefPropY, 20.0},       {kBlkRefPropScale, 4.0},
                        {kBlkRefPropScaleY, -2.0}, {kBlkRefPropColDist, 12.0}, {kBlkRefPropArrayAngle, kGePi}};
    for (const Get& g : gets) {
        // Cleared first, so that a value left over from the previous read cannot pass for an
        // answer.
        regs.real = 0.0;
        ASSERT_TRUE(d.ref->GetProp(g.id)) << g.id;
        EXPECT_EQ(regs.real, g.real) << g.id;
    }
    ASSERT_TRUE(d.ref->GetProp(kBlkRefPropColumns));
    EXPECT_EQ(regs.integer, 3);
    ASSERT_TRUE(d.ref->GetProp(kBlkRefPropUniform));
    EXPECT_FALSE(regs.boolean);
    ASSERT_TRUE(d.ref->GetProp(kBlkRefPropAttribs));
    EXPECT_FALSE(regs.boolean);
    for (int32_t id = 5545; id <= 5548; ++id)
        EXPECT_FALSE(d.ref->GetProp(id)) << id;
    EXPECT_TRUE(d.ref->GetProp(5001));
}

TEST(DbBlockRefProps, RowsTextsAndTypedInput)
{
    PropDrawing d;
    ZvDbBlock* second = d.drw.Blocks().AddBlock(u"Second");
    AddBox(*second, 0.0, 0.0);
    ASSERT_EQ(d.ref->GetPropRowCount(), 15);
    // The expected identifiers in row order. 0 occurs twice, so an identifier does not always
    // single out a row; of these rows, only 2 and 3 are read only.
    const int32_t ids[15] = {0, 5531, 5532, 5533, 5535, 5536, 5538, 2, 3, 0, 5539, 5540, 5541, 5542, 5543};
    for (int32_t n = 0; n < 15; ++n) {
        ZvPropDesc desc;
        ASSERT_TRUE(d.ref->GetPropRow(n, desc)) << n;
        EXPECT_EQ(desc.id, ids[n]) << n;
        EXPECT_EQ(desc.readOnly, ids[n] == 2 || ids[n] == 3) << n;
    }
    ZvPropDesc blocks;
    ASSERT_TRUE(d.ref->GetPropRow(1, blocks));
    EXPECT_EQ(blocks.editKind, kPropEditList);
    // The list offers ordinary blocks by serial number; model space is left out.
    EXPECT_EQ(blocks.items, (std::vector<int32_t>{d.part->Serial(), second->Serial()}));

    // The uniform-scale flag makes the y scale read only, and x sets both.
    d.part->flags |= kBlockFlagUniform;
    ZvPropDesc scaleY;
    ASSERT_TRUE(d.ref->GetPropRow(5, scaleY));
    EXPECT_TRUE(scaleY.readOnly);
    // While the flag is set, typing 3 for x gives 3 and 3. Once it is cleared, typing 5 gives 5
    // and 3, and that y value is what the text cases below expect.
    EXPECT_TRUE(d.ref->PutPropText(kBlkRefPropScaleX, u"3"));
    EXPECT_EQ(d.ref->ScaleY(), 3.0);
    d.part->flags &= ~kBlockFlagUniform;
    EXPECT_TRUE(d.ref->PutPropText(kBlkRefPropScaleX, u"5"));
    EXPECT_EQ(d.ref->ScaleX(), 5.0);
    EXPECT_EQ(d.ref->ScaleY(), 3.0);

    // Attribute definitions add the header of the attribute rows.
    d.part->flags |= kBlockFlagAttribs;
    ASSERT_EQ(d.ref->GetPropRowCount(), 16);
    ZvPropDesc header;
    ASSERT_TRUE(d.ref->GetPropRow(15, header));
    EXPECT_EQ(header.editKind, kPropEditCaption);
    EXPECT_EQ(header.caption, yqLangText(u"PROP_BLKATT"));
    std::u16string text;
    // The flag alone adds the header row; the first attribute row has no text until the reference
    // holds an attribute.
    EXPECT_FALSE(d.ref->GetPropText(kBlkRefRowAttribFirst, text)) << "no attribute yet";
    d.part->flags &= ~kBlockFlagAttribs;

    const auto& s = d.drw.settings;
    struct TextCase {
        int32_t id;
        std::u16string expected;
    };
    // Set before the table is built, because the expected unit factor is computed from the block
    // while the table is initialised.
    ASSERT_TRUE(d.part->SetUnits(4));
    // Expected texts come from the formatting functions with the drawing's own settings, so the
    // cases hold whatever precision those settings give.
    const TextCase texts[] = {
        {kBlkRefPropBlock, Digits(d.part->Serial())},
        {kBlkRefPropX, dbFormatLength(s, 10.0)},
        {kBlkRefPropScaleY, dbFormatLength(s, 3.0)},
        {kBlkRefPropColumns, u"1"},
        {kBlkRefPropAngle, dbFormatAngle(s, kAngleUnitDrawing, 0.0, true)},
        {kBlkRefRowUnits, std::u16string(yqLangText(u"IU_MILLI"))},
        {kBlkRefRowUnitFactor, dbFormatLength(s, d.part->GetUnitScale())},
    };
    for (const TextCase& t : texts) {
        ASSERT_TRUE(d.ref->GetPropText(t.id, text)) << t.id;
        EXPECT_EQ(text, t.expected) << t.id;
    }
    EXPECT_FALSE(d.ref->GetPropText(5534, text));

    struct Input {
        int32_t id;
        std::u16string text;
        // Tells whether the property takes typed text at all, not whether the value was accepted:
        // 0 rows and the distance x both return true and change nothing.
        bool handled;
    };
    const Input inputs[] = {
        {kBlkRefPropX, u"  -4.5", true},   {kBlkRefPropColumns, u"4", true}, {kBlkRefPropRows, u"0", true},
        {kBlkRefPropRowDist, u"x", true},  {kBlkRefPropAngle, u"90", true},       {kBlkRefRowUnits, u"7", true},
        {5534, u"2", false},               {kBlkRefRowAttribFirst, u"v", false},
    };
    for (const Input& in : inputs)
        EXPECT_EQ(d.ref->PutPropText(in.id, in.text), in.handled) << in.id;
    EXPECT_EQ(d.ref->Position().x, -4.5);
    EXPECT_EQ(d.ref->Columns(), 4);
    EXPECT_TRUE(d.ref->PutPropText(kBlkRefPropColumns, u"5 cols"));
    EXPECT_EQ(d.ref->Columns(), 4) << "a text that is more than a number changes nothing";
    EXPECT_EQ(d.ref->Rows(), 1) << "0 rows refused";
    EXPECT_EQ(d.ref->RowDist(), 1.0) << "a text that is no number changes nothing";
    // The typed 90 is read in the drawing's angle unit, here degrees, and stored in radians.
    EXPECT_NEAR(d.ref->Angle(), kGePi / 2, 1e-12);
    // Typed input names the block by its serial number, the same number the list row offers.
    EXPECT_TRUE(d.ref->PutPropText(kBlkRefPropBlock, Digits(second->Serial())));
    EXPECT_EQ(d.ref->RefBlock(), second);
}

// The factory calls differ in how they bind the block: by pointer at once, by identifier for
// later, or not at all. A refused value does not stop the reference from being made.
TEST(DbBlockRefProps, FactoryAddsReportsOnceAndUpdates)
{
    PropDrawing d;
    PropReports reports;
    dbGetEventRecord(kEventAddEntity)->SetProc(LoggingProc, 0, 0);
    // The block and scales are set while the reference is being made, yet listeners must see a
    // single add report.
    ZvDbBlockRef* ref = d.model->AddBlockRefUniform(d.part, {5.0, 5.0}, 3.0, kGePi);
    ASSERT_NE(ref, nullptr);
    std::vector<int32_t> kinds;
    for (const SeenEvent& e : eventLog().seen)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{kEventAddEntity})) << "one add report, no property reports";
    EXPECT_EQ(ref->RefBlock(), d.part);
    EXPECT_EQ(ref->ScaleX(), 3.0);
    EXPECT_EQ(ref->ScaleY(), 3.0);
    EXPECT_NE(d.model->flags & kBlockFlagHasRefs, 0u);
    // Updated: the box (0, 0)-(2, 2) turned half a turn about (5, 5) and scaled by 3.
    EXPECT_NEAR(ref->Extents().left, -1.0, 1e-9);
    // Scaled by 3 the box is (0, 0)-(6, 6); half a turn makes it (-6, -6)-(0, 0), and the move by
    // (5, 5) gives (-1, -1)-(5, 5). Top is the larger y.
    EXPECT_NEAR(ref->Extents().top, 5.0, 1e-9);

    // Stores the identifier without looking up the block, so RefBlock stays null until
    // ResolveBlock is called. The y factor 1e-9 is refused and the default of 1 remains.
    ZvDbBlockRef* byId = d.model->AddBlockRefById(d.part->id, {1.0, 2.0}, 2.0, 1e-9, 0.5);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->RefBlock(), nullptr) << "only the identifier";
    EXPECT_EQ(byId->BlockId(), d.part->id);
    EXPECT_EQ(byId->ScaleY(), 1.0) << "a refused scale keeps the default";
    EXPECT_TRUE(byId->ResolveBlock());

    // A refused block: the reference is made without one.
    ZvDbBlockRef* refused = d.part->AddBlockRef(d.part, {}, 1.0, 1.0, 0.0);
    // The result is not null even though Part may not show itself. A caller has to look at
    // RefBlock to learn that the block was refused.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->RefBlock(), nullptr);
    ZvDbBlockRef* bare = d.model->NewBlockRef();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->Rows(), 1);
    EXPECT_EQ(bare->ScaleX(), 1.0);
}

TEST(DbBlockRefSnap, SnapPointsOfTheBlockAreFoundThroughScaleRotationAndCells)
{
    PropDrawing d;
    // Part holds the box (0, 0)-(2, 2); the reference scales it by 2 at (10, 20).
    struct Case {
        const char* what;
        int32_t modes;
        CGePoint at;
        bool found;
        CGePoint point;
        int32_t mode;
    };
    // The insertion point answers from (13, 23), 3 units away on both axes, so the aperture of 0.5
    // does not limit it, and it wins although end points were asked for as well. A corner has to
    // lie within the aperture: (2, 2) doubled and moved by (10, 20) is (14, 24), about 0.14 from
    // the query.
    const Case cases[] = {
        {"insertion point first", kOsnapInsert | kOsnapEndpoint, {13.0, 23.0}, true, {10.0, 20.0}, kOsnapInsert},
        {"a corner of the box", kOsnapEndpoint, {14.1, 23.9}, true, {14.0, 24.0}, kOsnapEndpoint},
        {"nothing near", kOsnapEndpoint, {30.0, 30.0}, false, {}, 0},
        {"a mode the box has not", kOsnapCenter, {14.1, 23.9}, false, {}, 0},
    };
    for (const Case& c : cases) {
        ZvSnapQuery q;
        q.modes = c.modes;
        q.point = c.at;
        q.aperture = 0.5;
        EXPECT_EQ(d.ref->Osnap(q), c.found) << c.what;
        // The result fields are compared after a hit only; a miss promises nothing about them.
        if (c.found) {
            EXPECT_NEAR(q.resultPoint.x, c.point.x, 1e-9) << c.what;
            EXPECT_NEAR(q.resultPoint.y, c.point.y, 1e-9) << c.what;
            EXPECT_EQ(q.resultMode, c.mode) << c.what;
        }
    }
    // Turned a quarter and arrayed: the far corner of the cell in column 1.
    d.ref->SetAngle(kGePi / 2);
    d.ref->SetArrayColumns(2);
    d.ref->SetArrayColDist(100.0);
    ZvSnapQuery q;
    q.modes = kOsnapEndpoint;
    q.aperture = 0.5;
    // Cell (0, 1) sits at (110, 20); the corner (2, 2) lands at (106, 24).
    q.point = {106.2, 24.1};
    ASSERT_TRUE(d.ref->Osnap(q));
    EXPECT_NEAR(q.resultPoint.x, 106.0, 1e-9);
    EXPECT_NEAR(q.resultPoint.y, 24.0, 1e-9);

    // A reference without a block answers only the insertion point.
    ZvDbBlockRef* bare = d.model->NewBlockRef();
    q.modes = kOsnapEndpoint;
    EXPECT_FALSE(bare->Osnap(q));
    q.modes = kOsnapInsert;
    EXPECT_TRUE(bare->Osnap(q));
}

// The point has to pass through both references and back: the corner (2, 2) of Part moves by (100,
// 0) in Outer and by (0, 50) in model space, which gives (102, 52).
TEST(DbBlockRefSnap, NestedReferencesAnswerThroughEveryLevel)
{
    PropDrawing d;
    ZvDbBlock* outer = d.drw.Blocks().AddBlock(u"Outer");
    ZvDbBlockRef* inner = outer->AddBlockRef(d.part, {100.0, 0.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(inner, nullptr);
    inner->Update();
    ZvDbBlockRef* top = d.model->AddBlockRef(outer, {0.0, 50.0}, 1.0, 1.0, 0.0);
    ASSERT_NE(top, nullptr);
    ZvSnapQuery q;
    q.modes = kOsnapEndpoint;
    q.aperture = 0.5;
    q.point = {102.2, 52.1};
    ASSERT_TRUE(top->Osnap(q));
    EXPECT_NEAR(q.resultPoint.x, 102.0, 1e-9);
    EXPECT_NEAR(q.resultPoint.y, 52.0, 1e-9);
}

// Window mode needs the extents of the whole array inside the rectangle; crossing mode tests the
// outlines cell by cell.
TEST(DbBlockRefHit, HitByExtentsOrInCrossingModeByTheOutlinesOfEveryCell)
{
    PropDrawing d;
    // The box (0, 0)-(2, 2) scaled by 2 at (10, 20), two columns 100 apart: (10..14, 20..24)
    // and (110..114, 20..24).
    d.ref->SetArrayColumns(2);
    d.ref->SetArrayColDist(100.0);
    // Brings the extents up to date with the second column before the window cases are tried.
    d.ref->Update();
    CBoxEnt* box = static_cast<CBoxEnt*>(d.part->FirstEntity());
    struct Case {
        const char* what;
        CGeRect rect;
        bool crossing;
        bool insidePolygons;
        bool filled;
        bool hit;
    };
    // The window (0, 0)-(50, 50) holds the first cell but misses, since the extents run on to x =
    // 114. The crossing strip from 50 to 60 lies within those extents and still misses, as no
    // outline runs there. The rectangle 11 to 13 by 21 to 23 touches no edge of the first cell, so
    // it hits only when inside tests are asked for and the outline is filled.
    const Case cases[] = {
        {"window around both cells", {0, 0, 200, 50}, false, false, false, true},
        {"window around one cell", {0, 0, 50, 50}, false, false, false, false},
        {"crossing over the second cell's edge", {113, 21, 120, 22}, true, false, false, true},
        {"crossing between the cells", {50, 0, 60, 50}, true, false, false, false},
        {"crossing inside a cell, no outline", {11, 21, 13, 23}, true, false, false, false},
        {"inside a filled outline", {11, 21, 13, 23}, true, true, true, true},
        {"inside an outline that is not filled", {11, 21, 13, 23}, true, true, false, false},
    };
    for (const Case& c : cases) {
        // Written for each case, also to clear the mark, because the box is shared by the whole
        // loop.
        box->itemTag = c.filled ? kRegenFilledOutlineMark : 0;
        EXPECT_EQ(d.ref->HitRect(c.rect, c.crossing, c.insidePolygons, kRegenStepNone), c.hit) << c.what;
    }
    // Unresolved: found only by its extents.
    ZvDbBlockRef* bare = d.model->NewBlockRef();
    // No Update follows, so the extents still lie at the origin: the window round (0, 0) hits,
    // while the crossing rectangle round (5, 0) does not.
    bare->SetX(5.0);
    EXPECT_FALSE(bare->HitRect({4, -1, 6, 1}, true, true, kRegenStepNone));
    EXPECT_TRUE(bare->HitRect({-1, -1, 1, 1}, false, false, kRegenStepNone));
}

// Undo of a property put used to find no restorer for the class and left the value as it was put.
TEST(DbBlockRefProps, PutsAreUndoneAndRedoneThroughTheirSetters)
{
    PropDrawing d;
    ZvDbBlock* second = d.drw.Blocks().AddBlock(u"Second");
    AddBox(*second, 0.0, 0.0);
    ApiValueRegisters& regs = apiRegisters();
    // Wraps each put in an undo group of its own, so that one Undo takes back exactly one put.
    const auto put = [&](int32_t id, int32_t type) {
        d.drw.UndoManager().BeginGroup();
        const bool taken = d.ref->PutProp(id, type);
        d.drw.UndoManager().EndGroup();
        return taken;
    };
    regs.real = 7.5;
    ASSERT_TRUE(put(kBlkRefPropX, kApiTypeReal));
    regs.integer = 4;
    ASSERT_TRUE(put(kBlkRefPropRows, kApiTypeInt));
    regs.real = 3.0;
    ASSERT_TRUE(put(kBlkRefPropScale, kApiTypeReal));
    regs.handle = second->Handle();
    ASSERT_TRUE(put(kBlkRefPropBlock, kApiTypeHandle));

    // Undo runs backwards through the four puts: block, scale, rows, x position. The overall scale
    // was a single put, so one step restores both factors to 2.
    ASSERT_TRUE(d.drw.UndoManager().Undo(*d.model));
    EXPECT_EQ(d.ref->RefBlock(), d.part);
    ASSERT_TRUE(d.drw.UndoManager().Undo(*d.model));
    EXPECT_EQ(d.ref->ScaleX(), 2.0);
    EXPECT_EQ(d.ref->ScaleY(), 2.0);
    ASSERT_TRUE(d.drw.UndoManager().Undo(*d.model));
    EXPECT_EQ(d.ref->Rows(), 1);
    ASSERT_TRUE(d.drw.UndoManager().Undo(*d.model));
    EXPECT_EQ(d.ref->Position().x, 10.0);
    // Four redos apply the puts again in their first order and must end at the values put above.
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(d.drw.UndoManager().Redo(*d.model));
    EXPECT_EQ(d.ref->Position().x, 7.5);
    EXPECT_EQ(d.ref->Rows(), 4);
    EXPECT_EQ(d.ref->ScaleY(), 3.0);
    EXPECT_EQ(d.ref->RefBlock(), second);

    // A position that is not a number was stored before; it is refused now.
    regs.real = std::nan("");
    // Called without the group wrapper, as a refused put has nothing to undo. The y position keeps
    // its initial 20.
    EXPECT_FALSE(d.ref->PutProp(kBlkRefPropY, kApiTypeReal));
    EXPECT_EQ(d.ref->Position().y, 20.0);
}
