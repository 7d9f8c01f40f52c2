// The selection edits of a block on real entities: the transforms and their copies with undo and
// redo restoring coordinates bit for bit, locked layers and read-only drawings, refused values,
// erase, arrays, alignment, list order, split and explode, block and shape from the selection and
// the grip drag with the host's veto.
#include "ent_test_support.h"

#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_point.h"
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shape.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// NaN compares false with everything, so a check such as factor <= 0 does not catch it. It would
// also break the exact state comparisons below, since NaN is not equal to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One line of a block as a state: erased flag and both end points.
using LineState = std::array<double, 5>;

// Lists the lines in list order, erased ones included, so two states compare equal only if order,
// erased flags and every coordinate match exactly. Other entity types are left out, so an index
// here equals the list position only in a block made of lines alone.
std::vector<LineState> StateOf(const ZvDbBlock& block)
{
    std::vector<LineState> out;
    for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        const auto* line = dynamic_cast<const ZvDbLine*>(e);
        if (line)
            out.push_back({e->IsDeleted() ? 1.0 : 0.0, line->start.x, line->start.y, line->end.x, line->end.y});
    }
    return out;
}

// A snapshot of the list with erased entities included. The pointers are borrowed from the block.
std::vector<ZvDbEntity*> ListOf(const ZvDbBlock& block)
{
    std::vector<ZvDbEntity*> out;
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
        out.push_back(e);
    return out;
}

// The cases inside a test mostly work on a block of their own, while the undo records, the layers
// and the modified and read-only flags belong to the drawing and carry over from case to case.
class SelEditTest : public EntDrawingTest {
protected:
    ZvDbBlock* Block(std::u16string_view name)
    {
        ZvDbBlock* block = drw.Blocks().AddBlock(name);
        // EXPECT, because ASSERT_NE can only be used in a function that returns void.
        EXPECT_NE(block, nullptr);
        return block;
    }
    // One undo step of the drawing around the edit.
    void Step(const std::function<void()>& edit)
    {
        drw.UndoManager().BeginGroup();
        // A failed ASSERT inside the edit leaves only the lambda, so the group is still closed.
        edit();
        drw.UndoManager().EndGroup();
    }
    // Finds the layer or makes it on the first call, so a test may call this once per case and
    // still get one shared layer.
    ZvDbLayer* LockedLayer()
    {
        auto* layer = static_cast<ZvDbLayer*>(drw.Layers().FindByName(u"Locked"));
        if (!layer)
            layer = drw.Layers().AddLayer(u"Locked");
        EXPECT_NE(layer, nullptr);
        layer->flags |= kLayerFlagLocked;
        return layer;
    }
    static void SelectAll(ZvDbBlock& block)
    {
        // Walks a copy of the list, not the list itself. Entities on a locked layer are selected
        // too; skipping them is left to the edits.
        for (ZvDbEntity* e : ListOf(block))
            block.SelectEnt(*e, true);
    }
};

// A transform with its arguments fixed and only the two copy switches open, so one body of checks
// serves them all. The result of run is the number of entities the edit handled.
struct XformCase {
    const char* name;
    std::function<int32_t(ZvDbBlock&, bool copy, bool selectCopies)> run;
};

// Built once, on the first call. Values such as 0.1, 0.7 and 1.3 have no exact binary form, so
// undoing by the inverse transform could miss the old coordinates in the last bits; only putting
// back stored coordinates is sure to pass an exact comparison.
const std::vector<XformCase>& XformCases()
{
    static const std::vector<XformCase> cases{
        {"move", [](ZvDbBlock& b, bool c, bool s) { return b.SelMove(0.1, -7.3, c, s); }},
        {"scale", [](ZvDbBlock& b, bool c, bool s) { return b.SelScale({1.3, 0.7}, c, s, 2.9); }},
        {"rotate", [](ZvDbBlock& b, bool c, bool s) { return b.SelRotate({3.1, -2.2}, c, s, 0.7); }},
        {"mirror", [](ZvDbBlock& b, bool c, bool s) { return b.SelMirror({0.3, 0.1}, {1.7, 2.3}, c, s); }},
    };
    return cases;
}

TEST_F(SelEditTest, EveryTransformSkipsLockedEntitiesAndOneUndoAndRedoRestoreTheCoordinatesExactly)
{
    ZvDbLayer* locked = LockedLayer();
    int n = 0;
    for (const XformCase& c : XformCases())
        for (const bool copy : {false, true})
            for (const bool selectCopies : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (copy ? " copy" : "") + (selectCopies ? " select-copies" : ""));
                // Four transforms with two settings of each switch give 16 runs, so n goes from 0
                // to 15 and the blocks are named Ba to Bp.
                ZvDbBlock* block = Block(u"B" + std::u16string(1, static_cast<char16_t>(u'a' + n++)));
                ZvDbLine* a = entAddLine(*block, {0.1, 0.2}, {3.3, 4.7});
                ZvDbLine* b = entAddLine(*block, {-1.9, 5.5}, {2.2, -0.3});
                ZvDbLine* fixed = entAddLine(*block, {7.0, 7.0}, {8.0, 9.0});
                // Third in the list, so its state is at index 2 in every snapshot; copies follow
                // from index 3.
                fixed->StoreLayer(locked);
                SelectAll(*block);
                const std::vector<LineState> before = StateOf(*block);
                int32_t count = 0;
                Step([&] { count = c.run(*block, copy, selectCopies); });
                EXPECT_EQ(count, 2) << "the entity on the locked layer is skipped";
                const std::vector<LineState> after = StateOf(*block);
                // Two copies join the three originals, which makes five; without copying the list
                // keeps its three. The assertion also guards the fixed indices used below.
                ASSERT_EQ(after.size(), copy ? 5u : 3u);
                EXPECT_EQ(after[2], before[2]);
                if (copy) {
                    EXPECT_EQ(after[0], before[0]);
                    EXPECT_EQ(after[1], before[1]);
                    const std::vector<ZvDbEntity*> list = ListOf(*block);
                    // With selectCopies the selection passes to the two copies. Without it all
                    // three originals stay selected, the locked one among them.
                    EXPECT_EQ(block->CountSelectedEntities(), selectCopies ? 2 : 3);
                    EXPECT_EQ(list[3]->IsSelected(), selectCopies);
                    EXPECT_EQ(a->IsSelected(), !selectCopies);
                } else {
                    EXPECT_NE(after[0], before[0]);
                    EXPECT_NE(after[1], before[1]);
                    EXPECT_TRUE(b->IsSelected()) << "the selection survives";
                }
                ASSERT_TRUE(drw.UndoManager().Undo(*block));
                std::vector<LineState> undone = StateOf(*block);
                // Undo leaves the copies in the list and only marks them erased, so the snapshot
                // still has five rows. The last two are checked for the flag and then cut off, so
                // that the rest can be compared with the state before.
                if (copy) {
                    EXPECT_EQ(undone[3][0], 1.0) << "the copies are erased";
                    EXPECT_EQ(undone[4][0], 1.0);
                    undone.resize(3);
                }
                EXPECT_EQ(undone, before);
                ASSERT_TRUE(drw.UndoManager().Redo(*block));
                // Redo has to give the same bits as the first run, and the copies must come back
                // live at their old places in the list.
                EXPECT_EQ(StateOf(*block), after);
            }
}

TEST_F(SelEditTest, AReadOnlyDrawingLetsNoTransformChangeAnything)
{
    ZvDbBlock* block = Block(u"ro");
    entAddLine(*block, {0, 0}, {1, 1});
    entAddLine(*block, {2, 2}, {3, 1});
    SelectAll(*block);
    const std::vector<LineState> before = StateOf(*block);
    // Set only after the block is filled and selected, so that just the edits meet the read-only
    // drawing.
    drw.readOnly = true;
    for (const XformCase& c : XformCases())
        for (const bool copy : {false, true}) {
            EXPECT_EQ(c.run(*block, copy, false), 0) << c.name;
            // An added copy would show up here as well, because it would add a row to the state.
            EXPECT_EQ(StateOf(*block), before) << c.name;
        }
    block->SelErase();
    drw.readOnly = false;
    EXPECT_EQ(StateOf(*block), before) << "erase skipped them too";
}

TEST_F(SelEditTest, ValuesThatAreNotFiniteOrAScaleNotAboveZeroAreRefusedWithNothingRecorded)
{
    ZvDbBlock* block = Block(u"refused");
    entAddLine(*block, {0, 0}, {1, 1});
    SelectAll(*block);
    const std::vector<LineState> before = StateOf(*block);
    // Zero, negative, NaN and infinite factors come first, then a NaN in a base point, an offset
    // and an angle. The last case has finite numbers, but two equal points give no direction for a
    // mirror axis.
    const std::vector<std::function<int32_t()>> refused{
        [&] { return block->SelScale({0, 0}, false, false, 0.0); },
        [&] { return block->SelScale({0, 0}, false, false, -2.0); },
        [&] { return block->SelScale({0, 0}, true, false, kNaN); },
        [&] { return block->SelScale({0, 0}, false, false, std::numeric_limits<double>::infinity()); },
        [&] { return block->SelScale({kNaN, 0}, false, false, 2.0); },
        [&] { return block->SelMove(kNaN, 0, false, false); },
        [&] { return block->SelRotate({0, 0}, false, false, kNaN); },
        [&] { return block->SelMirror({1, 1}, {1, 1}, false, false); },
    };
    // The calls below run outside any undo group of the test, so a change in this count could only
    // come from the edits themselves.
    const size_t records = drw.UndoManager().Records().Count();
    for (size_t i = 0; i < refused.size(); ++i) {
        EXPECT_EQ(refused[i](), 0) << i;
        EXPECT_EQ(StateOf(*block), before) << i;
    }
    EXPECT_EQ(drw.UndoManager().Records().Count(), records);
}

TEST_F(SelEditTest, EraseLeavesImmortalAndLockedEntitiesClearsTheSelectionAndUndoes)
{
    ZvDbBlock* block = Block(u"erase");
    ZvDbLine* plain = entAddLine(*block, {0, 0}, {1, 0});
    ZvDbLine* immortal = entAddLine(*block, {0, 1}, {1, 1});
    // The flag alone must protect this line, as its layer is not the locked one.
    immortal->flags |= kEntFlagImmortal;
    ZvDbLine* fixed = entAddLine(*block, {0, 2}, {1, 2});
    fixed->StoreLayer(LockedLayer());
    SelectAll(*block);
    Step([&] { block->SelErase(); });
    EXPECT_TRUE(plain->IsDeleted());
    EXPECT_FALSE(immortal->IsDeleted());
    EXPECT_FALSE(fixed->IsDeleted());
    // The two entities that were not erased lose their selection as well.
    EXPECT_EQ(block->CountSelectedEntities(), 0);
    ASSERT_TRUE(drw.UndoManager().Undo(*block));
    EXPECT_FALSE(plain->IsDeleted());
    ASSERT_TRUE(drw.UndoManager().Redo(*block));
    EXPECT_TRUE(plain->IsDeleted());
}

// The start points of the live lines after the first n entities.
std::vector<CGePoint> StartsAfter(const ZvDbBlock& block, size_t n)
{
    std::vector<CGePoint> out;
    const std::vector<ZvDbEntity*> list = ListOf(block);
    // The index counts every list entry, erased or not. With n = 1 the source is skipped, and
    // after an undo the erased copies drop out, which leaves the result empty.
    for (size_t i = n; i < list.size(); ++i)
        if (const auto* line = dynamic_cast<const ZvDbLine*>(list[i]); line && !line->IsDeleted())
            out.push_back(line->start);
    return out;
}

// Compares pairwise, so the order of the points matters. A tolerance of 0.0 asks for exact
// equality. A size mismatch ends only this helper, and the calling test goes on.
void ExpectPoints(const std::vector<CGePoint>& got, const std::vector<CGePoint>& want, double tolerance)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tolerance) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tolerance) << i;
    }
}

TEST_F(SelEditTest, TheRectangularArrayFillsInEachOrder)
{
    // The offsets stand in the order in which the copies are made, without the source's own cell.
    // Since the source starts at the origin, each copy's start point equals its offset.
    struct Case {
        int32_t order;
        std::vector<CGePoint> offsets;
    };
    // With three columns 10 apart and two rows 5 apart, the serpentine by rows goes right to 10
    // and 20, then up and back through 20, 10 and 0. The raster begins its second row at 0 again.
    // By columns the serpentine goes up the first column, down the second and up the third.
    const std::vector<Case> cases{
        {kArrayRowsSerpentine, {{10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {kArrayRowsRaster, {{10, 0}, {20, 0}, {0, 5}, {10, 5}, {20, 5}}},
        {kArrayColumnsSerpentine, {{0, 5}, {10, 5}, {10, 0}, {20, 0}, {20, 5}}},
        {kArrayColumnsRaster, {{0, 5}, {10, 0}, {10, 5}, {20, 0}, {20, 5}}},
    };
    for (const Case& c : cases) {
        ZvDbBlock* block = Block(u"rect" + std::u16string(1, static_cast<char16_t>(u'0' + c.order)));
        entAddLine(*block, {0, 0}, {1, 0});
        SelectAll(*block);
        ZvArrayParams p;
        p.columns = 3;
        p.rows = 2;
        p.columnSpacing = 10;
        p.rowSpacing = 5;
        p.order = c.order;
        int32_t made = 0;
        // Three columns by two rows are six cells, and the source fills one of them, so five
        // copies are made.
        Step([&] { made = block->SelArrayRect(p); });
        EXPECT_EQ(made, 5) << c.order;
        ExpectPoints(StartsAfter(*block, 1), c.offsets, 0.0);
        EXPECT_EQ(block->CountSelectedEntities(), 1) << "the copies are not selected";
        ASSERT_TRUE(drw.UndoManager().Undo(*block));
        EXPECT_TRUE(StartsAfter(*block, 1).empty()) << "one undo takes every copy";
    }
}

TEST_F(SelEditTest, TheTurnedRectangularArrayTurnsTheOriginalsInTheSameUndoStep)
{
    ZvDbBlock* block = Block(u"turned");
    entAddLine(*block, {0, 0}, {2, 0});
    SelectAll(*block);
    const std::vector<LineState> before = StateOf(*block);
    ZvArrayParams p;
    p.columns = 2;
    p.rows = 1;
    p.columnSpacing = 10;
    p.angle = std::numbers::pi / 2;
    // The source's centre is (1, 0), so a quarter turn about it takes the start from (0, 0) to (1,
    // -1). The column offset (10, 0) turns into (0, 10), which puts the copy's start at (1, 9).
    // The result counts only the copy, not the turned original. The check allows a tolerance
    // because the cosine of the rounded pi / 2 is not exactly zero.
    Step([&] { EXPECT_EQ(block->SelArrayRect(p), 1); });
    // The copy sits 10 up, turned a quarter about its own centre; the original turned in place.
    ExpectPoints(StartsAfter(*block, 0), {{1, -1}, {1, 9}}, 1e-12);
    ASSERT_TRUE(drw.UndoManager().Undo(*block));
    std::vector<LineState> undone = StateOf(*block);
    // The erased copy is still second in the list; it is cut off before the original is compared
    // exactly.
    EXPECT_EQ(undone[1][0], 1.0);
    undone.resize(1);
    EXPECT_EQ(undone, before) << "the original is back exactly";
}

TEST_F(SelEditTest, TheCircularArrayPlacesItsCopiesByMethod)
{
    // The degrees are the expected directions of the copies, seen from the centre, with the source
    // at 0.
    struct Case {
        const char* name;
        int32_t method;
        int32_t items;
        double fill;
        double step;
        bool clockwise;
        std::vector<double> degrees;
    };
    // The item count includes the source. A full turn for four items is divided by 4, giving 90
    // degrees, because a last item at 360 would land on the source. A half turn has two separate
    // ends and is divided by 3, giving 60. With fill and step, 180 / 45 gives four copies and the
    // item count of 0 plays no part.
    const std::vector<Case> cases{
        {"four items on the full turn", kPolarItemsAndFill, 4, 2 * std::numbers::pi, 0, false, {90, 180, 270}},
        {"four items on a half turn", kPolarItemsAndFill, 4, std::numbers::pi, 0, false, {60, 120, 180}},
        {"three items 45 apart", kPolarItemsAndStep, 3, 0, std::numbers::pi / 4, false, {45, 90}},
        {"a half turn in quarters", kPolarFillAndStep, 0, std::numbers::pi, std::numbers::pi / 4, false, {45, 90, 135, 180}},
        {"clockwise", kPolarItemsAndStep, 2, 0, std::numbers::pi / 2, true, {-90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop variable is a reference into the vector, so the pointer difference is the
        // case's index.
        ZvDbBlock* block = Block(u"polar" + std::u16string(1, static_cast<char16_t>(u'a' + (&c - cases.data()))));
        entAddLine(*block, {10, 0}, {11, 0});
        SelectAll(*block);
        ZvArrayParams p;
        // The reference point is the line's start, so the starts of the copies lie on a circle of
        // radius 10. The centre keeps its default, and the expected points are worked out about
        // the origin.
        p.objectPoint = {10, 0};
        p.method = c.method;
        p.items = c.items;
        p.fillAngle = c.fill;
        p.stepAngle = c.step;
        p.clockwise = c.clockwise;
        EXPECT_EQ(block->SelArrayPolar(p), static_cast<int32_t>(c.degrees.size()));
        std::vector<CGePoint> want;
        for (const double d : c.degrees)
            want.push_back({10 * std::cos(d * std::numbers::pi / 180), 10 * std::sin(d * std::numbers::pi / 180)});
        ExpectPoints(StartsAfter(*block, 1), want, 1e-9);
    }
}

TEST_F(SelEditTest, ArraysRefuseRecordsThatGiveNoBoundedNumberOfCopies)
{
    ZvDbBlock* block = Block(u"bounds");
    entAddLine(*block, {10, 0}, {11, 0});
    SelectAll(*block);
    // The largest columns and rows multiply to about 4.6e18, far beyond 32 bits, and a wrapped
    // product would come out as 1. The count therefore has to be bounded without overflowing
    // first.
    const std::vector<std::function<void(ZvArrayParams&)>> rect{
        [](ZvArrayParams& p) { p.columns = 0; },
        [](ZvArrayParams& p) { p.rows = -3; },
        [](ZvArrayParams& p) { p.columns = 1000; p.rows = 1000; },
        [](ZvArrayParams& p) { p.columns = 2147483647; p.rows = 2147483647; },
        [](ZvArrayParams& p) { p.columnSpacing = kNaN; },
        [](ZvArrayParams& p) { p.angle = std::numeric_limits<double>::infinity(); },
        [](ZvArrayParams& p) { p.order = 4; },
    };
    // A step of 0 would divide by zero, and one of 1e-300 gives a quotient too large for any
    // integer type. A single item is the source itself and leaves no copy to make.
    const std::vector<std::function<void(ZvArrayParams&)>> polar{
        [](ZvArrayParams& p) { p.method = kPolarFillAndStep; p.stepAngle = 0; },
        [](ZvArrayParams& p) { p.method = kPolarFillAndStep; p.stepAngle = 1e-300; },
        [](ZvArrayParams& p) { p.method = kPolarFillAndStep; p.fillAngle = kNaN; },
        [](ZvArrayParams& p) { p.items = 2147483647; },
        [](ZvArrayParams& p) { p.items = 1; },
        [](ZvArrayParams& p) { p.method = kPolarItemsAndStep; p.items = 100001; },
        [](ZvArrayParams& p) { p.method = 3; },
        [](ZvArrayParams& p) { p.centre = {kNaN, 0}; },
    };
    // Erased entities count too, so an equal number at the end means nothing was added, not even
    // something erased again.
    const size_t count = block->Entities().Count();
    for (size_t i = 0; i < rect.size(); ++i) {
        // A fresh record for each case, so that the bad values do not add up.
        ZvArrayParams p;
        rect[i](p);
        EXPECT_EQ(block->SelArrayRect(p), 0) << i;
    }
    for (size_t i = 0; i < polar.size(); ++i) {
        ZvArrayParams p;
        p.objectPoint = {10, 0};
        polar[i](p);
        EXPECT_EQ(block->SelArrayPolar(p), 0) << i;
    }
    EXPECT_EQ(block->Entities().Count(), count);
}

TEST_F(SelEditTest, AlignmentMovesEveryEntityAgainstThePointAndUndoes)
{
    struct Case {
        int32_t kind;
        std::function<void(const CGeRect&)> check;
    };
    const CGePoint p{10, 20};
    const auto cx = [](const CGeRect& r) { return (r.left + r.right) / 2; };
    const auto cy = [](const CGeRect& r) { return (r.bottom + r.top) / 2; };
    // Each check looks only at the axis its kind sets; the plain centre is the one that tests
    // both.
    const std::vector<Case> cases{
        {kAlignLeft, [&](const CGeRect& r) { EXPECT_DOUBLE_EQ(r.left, p.x); }},
        {kAlignRight, [&](const CGeRect& r) { EXPECT_DOUBLE_EQ(r.right, p.x); }},
        {kAlignTop, [&](const CGeRect& r) { EXPECT_DOUBLE_EQ(r.top, p.y); }},
        {kAlignBottom, [&](const CGeRect& r) { EXPECT_DOUBLE_EQ(r.bottom, p.y); }},
        {kAlignCenter, [&](const CGeRect& r) { EXPECT_DOUBLE_EQ(cx(r), p.x); EXPECT_DOUBLE_EQ(cy(r), p.y); }},
        {kAlignCenX, [&](const CGeRect& r) { EXPECT_DOUBLE_EQ(cx(r), p.x); }},
        {kAlignCenY, [&](const CGeRect& r) { EXPECT_DOUBLE_EQ(cy(r), p.y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ZvDbBlock* block = Block(u"align" + std::u16string(1, static_cast<char16_t>(u'0' + c.kind)));
        ZvDbLine* a = entAddLine(*block, {0.3, 0.7}, {2.1, 4.4});
        ZvDbLine* b = entAddLine(*block, {-3, 5}, {-1, 9});
        b->StoreLayer(LockedLayer()); // alignment makes no lock test
        SelectAll(*block);
        const std::vector<LineState> before = StateOf(*block);
        Step([&] { EXPECT_EQ(block->SelAlign(c.kind, p), 2); });
        // Both lines are held against the same point. Moving the selection as one group would keep
        // their left edges 3.3 apart (0.3 and -3), so only one of them could pass.
        c.check(a->Extents());
        c.check(b->Extents());
        EXPECT_EQ(block->CountSelectedEntities(), 2);
        ASSERT_TRUE(drw.UndoManager().Undo(*block));
        EXPECT_EQ(StateOf(*block), before);
    }
}

TEST_F(SelEditTest, ListOrderEditsAreOneUndoStepAndMarkTheDrawingModified)
{
    ZvDbBlock* block = Block(u"order");
    std::array<ZvDbLine*, 4> e{};
    for (int i = 0; i < 4; ++i)
        e[static_cast<size_t>(i)] = entAddLine(*block, {double(i), 0}, {double(i), 1});
    const std::vector<ZvDbEntity*> first = ListOf(*block);
    block->SelectEnt(*e[1], true);
    block->SelectEnt(*e[0], true);
    // Cleared first, because adding the lines may already have set it.
    drw.modified = false;
    Step([&] { block->SelToEnd(); });
    // The selected entities go to the end in the order they were selected, e[1] before e[0], not
    // in list order.
    EXPECT_EQ(ListOf(*block), (std::vector<ZvDbEntity*>{e[2], e[3], e[1], e[0]}));
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(block->CountSelectedEntities(), 0);
    ASSERT_TRUE(drw.UndoManager().Undo(*block));
    EXPECT_EQ(ListOf(*block), first);
    block->SelectEnt(*e[2], true);
    block->SelectEnt(*e[3], true);
    Step([&] { block->SelToStart(); });
    // Each selected entity is put at the head in turn, so the one selected last, e[3], ends up
    // first.
    EXPECT_EQ(ListOf(*block), (std::vector<ZvDbEntity*>{e[3], e[2], e[0], e[1]}));
    ASSERT_TRUE(drw.UndoManager().Undo(*block));
    EXPECT_EQ(ListOf(*block), first);
    ASSERT_TRUE(drw.UndoManager().Redo(*block));
    EXPECT_EQ(ListOf(*block), (std::vector<ZvDbEntity*>{e[3], e[2], e[0], e[1]}));
}

TEST_F(SelEditTest, SplitTakesTwoToAThousandPartsAndUndoes)
{
    // The values on both sides of each limit.
    for (const int32_t parts : {1, 2, 1000, 1001}) {
        SCOPED_TRACE(parts);
        // The last digit and the thousands keep the names apart: split1a, split2a, split0b and
        // split1b.
        ZvDbBlock* block = Block(u"split" + std::u16string(1, static_cast<char16_t>(u'0' + parts % 10)) +
                                 std::u16string(1, static_cast<char16_t>(u'a' + parts / 1000)));
        ZvDbLine* line = entAddLine(*block, {0, 0}, {10, 0});
        ZvDbLine* after = entAddLine(*block, {5, 5}, {6, 6});
        block->SelectEnt(*line, true);
        Step([&] { block->SelSplit(parts); });
        const bool taken = parts >= 2 && parts <= 1000;
        EXPECT_EQ(line->IsDeleted(), taken);
        // A refused split keeps the selection, while a completed one clears it.
        EXPECT_EQ(block->CountSelectedEntities(), taken ? 0 : 1);
        // The erased source stays in the list, so 2 parts give 4 entries: the source, two pieces
        // and the line after them.
        EXPECT_EQ(block->Entities().Count(), taken ? static_cast<size_t>(parts) + 2 : 2u);
        if (!taken)
            continue;
        EXPECT_EQ(block->Entities().Last(), after) << "the pieces stand just after the source";
        const auto* piece = static_cast<const ZvDbLine*>(line->NextEntity());
        // The first piece runs from the source's start, so it ends at 5 for two parts and at 0.01
        // for a thousand.
        EXPECT_DOUBLE_EQ(piece->end.x, 10.0 / parts);
        ASSERT_TRUE(drw.UndoManager().Undo(*block));
        EXPECT_FALSE(line->IsDeleted());
        EXPECT_TRUE(piece->IsDeleted());
        ASSERT_TRUE(drw.UndoManager().Redo(*block));
        EXPECT_TRUE(line->IsDeleted());
        EXPECT_FALSE(piece->IsDeleted());
    }
}

TEST_F(SelEditTest, ExplodeRecordsOnlyWhatExplodedAndUndoes)
{
    struct Case {
        const char* name;
        std::function<ZvDbEntity*(ZvDbBlock&)> make;
    };
    // The circle comes from entNewCircle without its geometry, so its fields are set and Update
    // follows them; the arc and the rectangle get theirs in the call.
    const std::vector<Case> cases{
        {"circle",
         [](ZvDbBlock& b) {
             ZvDbCircle* c = entNewCircle(b);
             c->centre = {5, 5};
             c->radius = 2;
             c->Update();
             return c;
         }},
        {"arc", [](ZvDbBlock& b) { return entAddArc(b, {0, 0}, 3, 0.2, 1.5); }},
        {"rectangle", [](ZvDbBlock& b) { return entAddRect(b, {0, 0}, 4, 2, 0, 0.3, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvDbBlock* block = Block(u"explode" + std::u16string(1, static_cast<char16_t>(u'a' + (&c - cases.data()))));
        ZvDbLine* line = entAddLine(*block, {0, 0}, {1, 0});
        ZvDbEntity* source = c.make(*block);
        ASSERT_NE(source, nullptr);
        SelectAll(*block);
        // Also the list index of the first piece, since the pieces come after all entities that
        // were there before.
        const size_t before = block->Entities().Count();
        Step([&] { block->SelExplode(); });
        EXPECT_FALSE(line->IsDeleted()) << "a line has no explode";
        EXPECT_TRUE(source->IsDeleted());
        ASSERT_GT(block->Entities().Count(), before);
        ZvDbEntity* piece = block->Entities().Count() > before ? ListOf(*block)[before] : nullptr;
        ASSERT_NE(piece, nullptr);
        // Step has closed the group, so the last record is the group's end and the explode's own
        // record stands just before it.
        const auto* record = dynamic_cast<const CUndoExplode*>(drw.UndoManager().Records().Last()->Previous());
        ASSERT_NE(record, nullptr);
        // The line was selected first, so its id would be at the front had it been recorded.
        EXPECT_EQ(record->entityIds.front(), source->id) << "only the source that exploded";
        ASSERT_TRUE(drw.UndoManager().Undo(*block));
        EXPECT_FALSE(source->IsDeleted());
        EXPECT_TRUE(piece->IsDeleted());
    }
}

TEST_F(SelEditTest, ABlockFromTheSelectionByModeAndItsRefusals)
{
    ZvDbBlock* block = Block(u"source");
    ZvDbLine* a = entAddLine(*block, {0, 0}, {1, 0});
    ZvDbLine* b = entAddLine(*block, {0, 1}, {1, 1});
    for (const int32_t mode : {kBlkEntRetain, kBlkEntConvert, kBlkEntDelete}) {
        SCOPED_TRACE(mode);
        a->StoreColor(kDbColorByLayer);
        // The convert and delete modes erase both lines, so they are brought back by hand before
        // each round.
        a->flags &= ~kEntFlagDeleted;
        b->flags &= ~kEntFlagDeleted;
        block->SelectEnt(*a, true);
        block->SelectEnt(*b, true);
        ZvBlockFromSel params;
        // The name ends in the mode's digit. The lookup of made0 further down relies on one of the
        // modes being 0.
        params.name = u"made" + std::u16string(1, static_cast<char16_t>(u'0' + mode));
        params.basePoint = {1, 2};
        params.mode = mode;
        // Longer than the limit, so the size check below shows that the text is cut and the block
        // still made.
        params.description = std::u16string(2000, u'd');
        ZvDbBlockRef* ref = nullptr;
        ZvDbBlock* made = nullptr;
        Step([&] { made = block->SelBlock(params, &ref, true); });
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->CountLiveEntities(), 2);
        EXPECT_EQ(made->Description().size(), kBlockDescriptionMax);
        EXPECT_EQ(made->BasePoint().y, 2.0);
        EXPECT_EQ(ref != nullptr, mode == kBlkEntConvert);
        EXPECT_EQ(a->IsDeleted(), mode != kBlkEntRetain);
        EXPECT_EQ(block->CountSelectedEntities(), 0);
    }
    // Refilling an existing block is one undo step that brings its old entities back.
    ZvDbBlock* target = drw.Blocks().FindBlock(u"made0");
    ZvDbEntity* old = target->FirstEntity();
    // The last mode left both lines erased. Only this one is revived, so the refilled block ends
    // up with one live entity.
    a->flags &= ~kEntFlagDeleted;
    block->SelectEnt(*a, true);
    ZvBlockFromSel refill;
    refill.existing = target;
    Step([&] { EXPECT_EQ(block->SelBlock(refill, nullptr, false), target); });
    EXPECT_TRUE(old->IsDeleted());
    EXPECT_EQ(target->CountLiveEntities(), 1);
    ASSERT_TRUE(drw.UndoManager().Undo(*block));
    EXPECT_FALSE(old->IsDeleted());
    // The undo both revives the two old entities and takes the new one out of the live count.
    EXPECT_EQ(target->CountLiveEntities(), 2);

    // The block itself, and a selection that refers to the target, are refused.
    refill.existing = block;
    EXPECT_EQ(block->SelBlock(refill, nullptr, false), nullptr);
    // Putting this reference into the target would make the target contain itself.
    ZvDbBlockRef* toTarget = block->AddBlockRef(target, {0, 0}, 1, 1, 0);
    ASSERT_NE(toTarget, nullptr);
    block->SelectEnt(*toTarget, true);
    refill.existing = target;
    const int32_t live = target->CountLiveEntities();
    EXPECT_EQ(block->SelBlock(refill, nullptr, false), nullptr);
    // The refusal has to come before the old contents are erased, or this count would drop.
    EXPECT_EQ(target->CountLiveEntities(), live);
}

TEST_F(SelEditTest, AShapeFromAMixedSelectionIsOneUndoStep)
{
    ZvDbLine* line = AddLine({0, 0}, {4, 0});
    ZvDbCircle* circle = entNewCircle(*model);
    circle->centre = {8, 0};
    circle->radius = 1;
    circle->Update();
    ZvDbPoint* point = entAddPoint(*model, {3, 3});
    SelectAll(*model);
    ZvDbShape* shape = nullptr;
    // Making the shape, announcing it and filling it share one group, so a single undo erases the
    // shape and brings the line and the circle back.
    Step([&] {
        shape = entNewShape(*model);
        drw.OnEntityAdded(*shape, false);
        EXPECT_TRUE(model->SelToShape(*shape));
    });
    EXPECT_EQ(shape->MemberCount(), 2) << "the point is no member type";
    EXPECT_TRUE(line->IsDeleted());
    EXPECT_TRUE(circle->IsDeleted());
    EXPECT_FALSE(point->IsDeleted());
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(line->IsDeleted());
    EXPECT_FALSE(circle->IsDeleted());
    EXPECT_TRUE(shape->IsDeleted());
}

// The host answers through the shared event state, not through a return value; a code of 1 stops
// the drag.
void VetoingProc(ApiHandle)
{
    dbEventState().returnCode = 1;
}

TEST_F(SelEditTest, AGripDragMovesTheGripUnlessTheHostVetoesIt)
{
    for (const bool veto : {true, false}) {
        ZvDbBlock* block = Block(veto ? u"veto" : u"drag");
        ZvDbLine* line = entAddLine(*block, {0, 0}, {10, 0});
        block->SelectEnt(*line, true);
        ZvGrip* grip = block->Selection().FirstGrip();
        ASSERT_NE(grip, nullptr);
        // The drag moves the hot grips. The first grip of a line belongs to its start point, as
        // the checks below show.
        grip->hot = true;
        const CGePoint start = line->start;
        if (veto)
            dbGetEventRecord(kEventGripDrag)->SetProc(VetoingProc, 0, 0);
        const size_t records = drw.UndoManager().Records().Count();
        // Not wrapped in Step, because the drag opens and closes an undo group of its own.
        block->SelApplyGrip({-3, 4}, false, false, false);
        // The event record is shared beyond this block, so a procedure left in place would veto
        // the second round too.
        dbGetEventRecord(kEventGripDrag)->SetProc(nullptr, 0, 0);
        if (veto) {
            // The group opened and closed with nothing in it leaves no step.
            EXPECT_EQ(drw.UndoManager().Records().Count(), records);
            EXPECT_EQ(line->start.x, start.x);
            continue;
        }
        EXPECT_GT(drw.UndoManager().Records().Count(), records);
        EXPECT_EQ(line->start.x, -3.0);
        EXPECT_EQ(line->start.y, 4.0);
        ASSERT_TRUE(drw.UndoManager().Undo(*block));
        EXPECT_EQ(line->start.x, 0.0);
    }
}

TEST_F(SelEditTest, TheFrameGripOfASelectionWithoutSizeScalesNothing)
{
    ZvDbBlock* block = Block(u"frame");
    // Both ends coincide, so the frame around the selection has neither width nor height.
    ZvDbLine* line = entAddLine(*block, {2, 2}, {2, 2});
    block->SelectEnt(*line, true);
    block->Selection().UpdateGrips(true);
    ZvGrip* frame = block->Selection().FirstGrip();
    // Goes on to the third grip and stops early if the list is shorter, which the assertion then
    // reports.
    for (int i = 0; i < 2 && frame; ++i)
        frame = frame->NextGrip();
    ASSERT_NE(frame, nullptr);
    frame->hot = true;
    // A scale factor taken from the frame's size would divide by zero here. A NaN or infinite
    // coordinate would fail the exact comparisons that follow.
    block->SelApplyGrip({9, 9}, false, false, false);
    EXPECT_EQ(line->start.x, 2.0);
    EXPECT_EQ(line->end.y, 2.0);
}

} // namespace
