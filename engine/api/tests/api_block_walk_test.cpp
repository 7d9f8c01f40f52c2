// Walking, finding and editing through the block interface: the walks with their skip rule both
// ways, the lookups, the selection and its walk per block (after internal unselects and freed
// entities), the edits of the selection as one undo step each, clear and purge with the handles of
// the freed entities refused, updates, paper sizes, order by layers and markers.
#include "api_block_support.h"

#include "engine/base/progressbox.h"
#include "engine/base/yqanswer.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_marker.h"
#include "engine/database/db_page.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Collects handles until the export returns 0, which marks the end of the block; a wrong block
// handle therefore gives an empty list.
std::vector<ZVHANDLE> WalkForwards(ZVHANDLE hBlock)
{
    std::vector<ZVHANDLE> out;
    for (ZVHANDLE h = zvBlockGetFirstEnt(hBlock); h; h = zvBlockGetNextEnt(hBlock, h))
        out.push_back(h);
    return out;
}

// Puts each handle at the front, so the result comes out in forward order and can be compared with
// the same expected list as WalkForwards.
std::vector<ZVHANDLE> WalkBackwards(ZVHANDLE hBlock)
{
    std::vector<ZVHANDLE> out;
    for (ZVHANDLE h = zvBlockGetLastEnt(hBlock); h; h = zvBlockGetPrevEnt(hBlock, h))
        out.insert(out.begin(), h);
    return out;
}

// The next-call takes just the block, since the position is kept per block. Running this helper
// therefore restarts the walk of that block, and a walk a test had under way there is lost.
std::vector<ZVHANDLE> WalkSelection(ZVHANDLE hBlock)
{
    std::vector<ZVHANDLE> out;
    for (ZVHANDLE h = zvBlockGetFirstSel(hBlock); h; h = zvBlockGetNextSel(hBlock))
        out.push_back(h);
    return out;
}

} // namespace

TEST_F(ApiBlockTest, WalksSkipErasedHiddenAndClipRectanglesUnlessAskedForAll)
{
    // An empty block has neither a first nor a last entity.
    EXPECT_EQ(zvBlockGetFirstEnt(hModel), 0u);
    EXPECT_EQ(zvBlockGetLastEnt(hModel), 0u);
    // The skipped entities sit where a walk could trip: one at each end, so that first and last
    // must search inwards, and two side by side in the middle, so that a step must pass more than
    // one.
    const ZVHANDLE erasedFirst = zvBlockAddPoint(hModel, 0, 0);
    const ZVHANDLE line = zvBlockAddLine(hModel, 0, 0, 1, 1);
    const ZVHANDLE circle = zvBlockAddCircle(hModel, 0, 0, 1, 0);
    const ZVHANDLE arc = zvBlockAddArc(hModel, 0, 0, 1, 0, 1);
    const ZVHANDLE rect = zvBlockAddRect(hModel, 0, 0, 1, 1, 0, 0);
    const ZVHANDLE hiddenLast = zvBlockAddPoint(hModel, 3, 3);
    // The flags are set directly on the entities, so the walks are tested against the flags alone,
    // without the erase export and its effect on the selection.
    Ent(erasedFirst)->flags |= kEntFlagDeleted;
    Ent(circle)->flags |= kEntFlagDeleted;
    Ent(arc)->flags |= kEntFlagHidden;
    Ent(hiddenLast)->flags |= kEntFlagHidden;

    const std::vector<ZVHANDLE> live{line, rect};
    EXPECT_EQ(WalkForwards(hModel), live);
    EXPECT_EQ(WalkBackwards(hModel), live);
    EXPECT_EQ(zvBlockGetNextEnt(hModel, line), rect);
    EXPECT_EQ(zvBlockGetPrevEnt(hModel, rect), line);
    // A walk may start from a skipped entity.
    EXPECT_EQ(zvBlockGetNextEnt(hModel, circle), rect);

    // Handle 0 addresses the engine's global settings, not an object. The switch outlives the
    // drawing, which is why it is put back below and also reset by the fixture.
    ASSERT_EQ(zvPropPutBool(0, CAD_PROP_G_GETDELENT, 1), 1);
    const std::vector<ZVHANDLE> all{erasedFirst, line, circle, arc, rect, hiddenLast};
    EXPECT_EQ(WalkForwards(hModel), all);
    EXPECT_EQ(WalkBackwards(hModel), all);
    ASSERT_EQ(zvPropPutBool(0, CAD_PROP_G_GETDELENT, 0), 1);

    // Wrong handles: the block check reports, the entity argument does not.
    EXPECT_EQ(zvBlockGetFirstEnt(hLayer), 0u);
    // The layer handle in the block's place is reported as a wrong type, unlike the two calls
    // below, which return 0 with code 0.
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_EQ(zvBlockGetNextEnt(hModel, hLayer), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
    EXPECT_EQ(zvBlockGetPrevEnt(hModel, 0), 0u);
    EXPECT_EQ(zvGetErrorCode(), 0);
}

TEST_F(ApiBlockTest, LookupsByIdHexIdAndKey)
{
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 1, 1);
    const ZVHANDLE b = zvBlockAddLine(hModel, 0, 0, 2, 2);
    const ZVHANDLE c = zvBlockAddLine(hModel, 0, 0, 3, 3);
    // The lookup export takes a 32-bit id, so the entity's id is narrowed to match.
    const auto idOf = [&](ZVHANDLE h) { return static_cast<int32_t>(Ent(h)->id); };
    EXPECT_EQ(zvBlockGetEntByID(hModel, idOf(b)), b);
    Ent(b)->flags |= kEntFlagDeleted;
    // A lookup by id still finds an erased entity, while the lookup by key further down passes it
    // over.
    EXPECT_EQ(zvBlockGetEntByID(hModel, idOf(b)), b);
    EXPECT_EQ(zvBlockGetEntByID(hModel, 0), 0u);
    EXPECT_EQ(zvBlockGetEntByID(hModel, 999999), 0u);
    // A 64-bit id has at most 16 hexadecimal digits, so the digits and the terminator fit.
    char16_t hex[32];
    const std::u16string text = [&] {
        std::u16string t;
        // Takes the lowest digit first and puts each new one in front: 42 gives A, then 2, which
        // makes "2A".
        for (uint64_t v = Ent(c)->id; v; v /= 16)
            t.insert(t.begin(), u"0123456789ABCDEF"[v % 16]);
        return t;
    }();
    std::copy(text.begin(), text.end(), hex);
    // The copy above moves only the digits, so the terminator has to be set by hand.
    hex[text.size()] = 0;
    EXPECT_EQ(zvBlockGetEntByIDH(hModel, Z(hex)), c);
    EXPECT_EQ(zvBlockGetEntByIDH(hModel, Z(u"")), 0u);
    EXPECT_EQ(zvBlockGetEntByIDH(hModel, nullptr), 0u);

    // The key: an erased entity is passed over, a hidden one found.
    Ent(a)->StoreKey(42);
    // The three entities share one key, so the result shows which of them wins: the first in the
    // block that is not erased.
    Ent(b)->StoreKey(42);
    Ent(c)->StoreKey(42);
    Ent(a)->flags |= kEntFlagDeleted;
    Ent(b)->flags |= kEntFlagHidden;
    // The id lookup above left b marked as erased. Unless the mark is removed here, the key search
    // would pass b over as well and end at c.
    Ent(b)->flags &= ~kEntFlagDeleted;
    EXPECT_EQ(zvBlockGetEntByKey(hModel, 42), b);
    EXPECT_EQ(zvBlockGetEntByKey(hModel, 43), 0u);
    EXPECT_EQ(zvBlockGetEntByKey(hLayer, 42), 0u);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

// One cursor per block: another block's walk is its own, and every change of the selection (an
// internal unselect, an entity freed) ends the walk instead of leaving it on a freed node.
TEST_F(ApiBlockTest, SelectionWalkIsPerBlockAndEndsWithEveryChange)
{
    // A second block with its own lines and selection, needed to show that two walks do not share
    // a position.
    const ZVHANDLE other = zvDrwAddBlock(hDrw, Z(u"Other"), 0, 0);
    std::vector<ZVHANDLE> lines;
    for (int i = 0; i < 4; ++i)
        lines.push_back(zvBlockAddLine(hModel, i, 0, i, 1));
    const ZVHANDLE o1 = zvBlockAddLine(other, 0, 0, 1, 0);
    const ZVHANDLE o2 = zvBlockAddLine(other, 0, 0, 2, 0);

    // Before any walk: 0 at once, for any handle, with the error code untouched.
    zvBlockGetFirstEnt(hLayer);
    EXPECT_EQ(zvBlockGetNextSel(hModel), 0u);
    EXPECT_EQ(zvBlockGetNextSel(hLayer), 0u);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);

    // The lines are selected in the order they were made, and the walk returns them in that order.
    for (ZVHANDLE h : lines)
        ASSERT_EQ(zvBlockSelectEnt(hModel, h, 1), 1);
    zvBlockSelectEnt(other, o1, 1);
    zvBlockSelectEnt(other, o2, 1);
    EXPECT_EQ(WalkSelection(hModel), lines);

    // Two walks side by side.
    EXPECT_EQ(zvBlockGetFirstSel(hModel), lines[0]);
    EXPECT_EQ(zvBlockGetFirstSel(other), o1);
    EXPECT_EQ(zvBlockGetNextSel(hModel), lines[1]);
    EXPECT_EQ(zvBlockGetNextSel(other), o2);
    // The other block's walk runs out here, yet the model space's walk goes on with its third line
    // in the next check.
    EXPECT_EQ(zvBlockGetNextSel(other), 0u);
    EXPECT_EQ(zvBlockGetNextSel(hModel), lines[2]);

    // An entity deselected ends the walk.
    zvBlockSelectEnt(hModel, lines[3], 0);
    // The walk stood on lines[2] with lines[3] still ahead. The result is 0 although the entity
    // under the cursor was left alone, so a change anywhere in the selection is enough.
    EXPECT_EQ(zvBlockGetNextSel(hModel), 0u);

    // The entity under the cursor freed by a clear of its layer.
    ASSERT_TRUE(OnLayer(lines[1], hLayer));
    // Asking for the first entity starts a new walk after the old one was ended. The next step
    // puts the cursor on lines[1], the one about to be freed.
    EXPECT_EQ(zvBlockGetFirstSel(hModel), lines[0]);
    EXPECT_EQ(zvBlockGetNextSel(hModel), lines[1]);
    // With a layer given, the clear takes the entities of that layer; lines[0] and lines[2] are on
    // another layer and are used again below.
    ASSERT_EQ(zvBlockClear(hModel, hLayer), 1);
    // Clear frees the entity, so its handle no longer resolves. This differs from an erase, after
    // which the entity can still be looked up.
    EXPECT_EQ(Ent(lines[1]), nullptr);
    EXPECT_EQ(zvBlockGetNextSel(hModel), 0u);

    // An internal unselect: the erase of the selection empties it.
    zvBlockSelectEnt(hModel, lines[0], 1);
    zvBlockSelectEnt(hModel, lines[2], 1);
    EXPECT_EQ(zvBlockGetFirstSel(hModel), lines[0]);
    // The erase marks the entities and takes them out of the selection, which ends the walk;
    // lines[0] can still be reached by its handle two lines below.
    ASSERT_EQ(zvBlockSelErase(hModel), 1);
    EXPECT_EQ(zvBlockGetNextSel(hModel), 0u);
    EXPECT_TRUE(Ent(lines[0])->IsDeleted());

    // A purge frees entities that may still be selected in the list of another walk.
    zvBlockSelectEnt(other, 0, 1);
    EXPECT_EQ(zvBlockGetFirstSel(other), o1);
    // The entity is marked while it is selected and under the cursor, so the purge has to take it
    // out of the selection list before that node is gone.
    Ent(o1)->flags |= kEntFlagDeleted;
    ASSERT_EQ(zvBlockPurge(other), 1);
    EXPECT_EQ(zvBlockGetNextSel(other), 0u);
    // The purge drops just the freed entity from the selection; o2 is still selected and a new
    // walk finds it.
    EXPECT_EQ(WalkSelection(other), std::vector<ZVHANDLE>{o2});

    // Unselect and select-all with entity 0 end it as well.
    EXPECT_EQ(zvBlockGetFirstSel(other), o2);
    // Entity 0 stands for all entities of the block. The one left, o2, is selected already, yet
    // the call still ends the walk.
    zvBlockSelectEnt(other, 0, 1);
    EXPECT_EQ(zvBlockGetNextSel(other), 0u);
    EXPECT_EQ(zvBlockGetFirstSel(other), o2);
    zvBlockUnselect(other);
    EXPECT_EQ(zvBlockGetNextSel(other), 0u);
    EXPECT_EQ(zvBlockGetFirstSel(other), 0u);
    // A layer handle in the entity's place is refused with 0 and sets no error code, as in the
    // entity walks.
    EXPECT_EQ(zvBlockSelectEnt(other, hLayer, 1), 0);
    EXPECT_EQ(zvGetErrorCode(), 0);
}

TEST_F(ApiBlockTest, ClearAndPurgeRefuseTheHandlesOfFreedEntities)
{
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 1, 1);
    const ZVHANDLE b = zvBlockAddLine(hModel, 0, 0, 2, 2);
    // This line is made inside an undo step, so the undo list holds a record of an entity that the
    // clear below frees.
    Step([&] { zvBlockAddLine(hModel, 0, 0, 3, 3); });
    zvBlockSelectEnt(hModel, a, 1);
    Ent(b)->flags |= kEntFlagDeleted;
    // The purge frees b, which is marked as erased, and leaves the selected line a alone.
    ASSERT_EQ(zvBlockPurge(hModel), 1);
    EXPECT_EQ(Ent(b), nullptr);
    // The caller may still hold the handle of a freed entity. Both exports must look it up and
    // refuse it instead of reaching into freed memory.
    EXPECT_EQ(zvBlockGetNextEnt(hModel, b), 0u);
    EXPECT_EQ(zvBlockSelectEnt(hModel, b, 1), 0);
    ASSERT_NE(Ent(a), nullptr);

    // Layer 0 means no restriction, so the whole block is emptied, the selected line included.
    ASSERT_EQ(zvBlockClear(hModel, 0), 1);
    EXPECT_EQ(Ent(a), nullptr);
    EXPECT_EQ(zvBlockGetFirstEnt(hModel), 0u);
    // The selection count must drop with the freed entities, otherwise the list would keep a node
    // for a line that is gone.
    EXPECT_EQ(Model().CountSelectedEntities(), 0);
    // The undo step of the freed line has nothing left to give back.
    zvDrwUndo(hDrw, 0);
    // The block stays empty after the undo, so the step did not bring the freed line back.
    EXPECT_EQ(zvBlockGetFirstEnt(hModel), 0u);
    EXPECT_EQ(zvBlockClear(hLayer, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

// Each edit of the selection is one undo step of the host's group.
TEST_F(ApiBlockTest, SelectionEditsAreOneUndoStepEach)
{
    // The two lines meet at (10,0), which the join below relies on.
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 10, 0);
    const ZVHANDLE b = zvBlockAddLine(hModel, 10, 0, 10, 5);
    zvBlockSelectEnt(hModel, a, 1);
    zvBlockSelectEnt(hModel, b, 1);
    // Looks the line up by its handle at each call, so the values come from the entity as it
    // stands after an edit or an undo.
    const auto startOf = [&](ZVHANDLE h) { return Ent<ZvDbLine>(h)->start; };

    struct EditRow {
        const char* name;
        std::function<int32_t()> edit;
    };
    // The two zeros that end each call turn off copying and the selecting of the copies; the move
    // after the loop sets both to 1.
    const std::vector<EditRow> edits{
        {"move", [&] { return zvBlockSelMove(hModel, 3, 4, 0, 0); }},
        {"scale", [&] { return zvBlockSelScale(hModel, 1, 1, 2, 0, 0); }},
        {"rotate", [&] { return zvBlockSelRotate(hModel, 1, 1, 1.0, 0, 0); }},
        {"mirror", [&] { return zvBlockSelMirror(hModel, 0, 5, 1, 6, 0, 0); }},
        {"align", [&] { return zvBlockSelAlign(hModel, CAD_ALIGN_LEFT, -20, 0); }},
    };
    for (const EditRow& row : edits) {
        SCOPED_TRACE(row.name);
        const CGePoint before = startOf(b);
        int32_t result = 0;
        Step([&] { result = row.edit(); });
        EXPECT_EQ(result, 1);
        // Requires a visible change first, as an edit that did nothing would pass the undo check
        // below without proving anything. For example, the scale by 2 about (1,1) takes the start
        // (10,0) to (19,-1).
        EXPECT_FALSE(startOf(b).x == before.x && startOf(b).y == before.y);
        // One undo restores the start within the tolerance, and the selection still serves the
        // next row, which would fail on an empty one.
        ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
        EXPECT_NEAR(startOf(b).x, before.x, 1e-9);
        EXPECT_NEAR(startOf(b).y, before.y, 1e-9);
    }
    EXPECT_EQ(zvBlockSelMove(hLayer, 1, 1, 0, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);

    // Copies become the selection when asked.
    Step([&] { zvBlockSelMove(hModel, 0, 20, 1, 1); });
    // Two originals and two copies make four. The two selected are the copies, as the first
    // selected one is no longer a.
    EXPECT_EQ(Model().CountLiveEntities(), 4);
    EXPECT_EQ(Model().CountSelectedEntities(), 2);
    EXPECT_NE(zvBlockGetFirstSel(hModel), a);
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_EQ(Model().CountLiveEntities(), 2);

    // Join: the two lines meet at (10, 0).
    zvBlockUnselect(hModel);
    // The copies had become the selection and were then undone, so the originals are selected
    // afresh.
    zvBlockSelectEnt(hModel, a, 1);
    zvBlockSelectEnt(hModel, b, 1);
    ZVHANDLE joined = 0;
    Step([&] { joined = zvBlockSelJoin(hModel, 0.001); });
    ASSERT_NE(joined, 0u);
    // The shared point counts once: (0,0), (10,0) and (10,5) make three vertices.
    EXPECT_EQ(Ent<ZvDbPolyline>(joined)->VertexCount(), 3);
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    // The join had erased its source lines; the same undo step brings them back.
    EXPECT_FALSE(Ent(a)->IsDeleted());

    // Erase and explode.
    zvBlockSelectEnt(hModel, a, 1);
    Step([&] { zvBlockSelErase(hModel); });
    EXPECT_TRUE(Ent(a)->IsDeleted());
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_FALSE(Ent(a)->IsDeleted());
    // The rectangle is made before the bracket opens, so undoing the explode does not remove it.
    const ZVHANDLE rect = zvBlockAddRect(hModel, 0, 0, 2, 2, 0, 0);
    zvBlockUnselect(hModel);
    zvBlockSelectEnt(hModel, rect, 1);
    Step([&] { zvBlockSelExplode(hModel); });
    EXPECT_TRUE(Ent(rect)->IsDeleted());
    // The last entity is neither the rectangle nor b, so the pieces of the explode were added at
    // the end of the block.
    EXPECT_NE(zvBlockGetLastEnt(hModel), rect);
    EXPECT_NE(zvBlockGetLastEnt(hModel), b);
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    EXPECT_FALSE(Ent(rect)->IsDeleted());
    // The lines a and b and the rectangle remain; the pieces went with the undo.
    EXPECT_EQ(Model().CountLiveEntities(), 3);
}

TEST_F(ApiBlockTest, SelBlockMakesABlockOrAReference)
{
    // With nothing selected no block is made, and the next check shows that the name was not left
    // behind in the drawing.
    EXPECT_EQ(zvBlockSelBlock(hModel, Z(u"Empty"), 0, 0, CAD_BLK_ENT_RETAIN, 0), 0u);
    EXPECT_EQ(zvDrwGetObjectByName(hDrw, CAD_OBJ_BLOCK, Z(u"Empty")), 0u);
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 10, 0);
    zvBlockSelectEnt(hModel, a, 1);
    const ZVHANDLE made = zvBlockSelBlock(hModel, Z(u"Made"), 0, 0, CAD_BLK_ENT_RETAIN, 0);
    ASSERT_NE(made, 0u);
    EXPECT_EQ(zvDrwGetObjectByName(hDrw, CAD_OBJ_BLOCK, Z(u"Made")), made);
    // The line is selected again before each call, so that a refusal cannot come from an empty
    // selection.
    zvBlockSelectEnt(hModel, a, 1);
    // Names are compared without regard to case: "made" collides with "Made", and a last argument
    // of 0 does not allow an existing name.
    EXPECT_EQ(zvBlockSelBlock(hModel, Z(u"made"), 0, 0, CAD_BLK_ENT_RETAIN, 0), 0u);
    zvBlockSelectEnt(hModel, a, 1);
    // With the last argument 1 the existing name is accepted. In convert mode the handle returned
    // is that of a block reference, not of the block.
    const ZVHANDLE ref = zvBlockSelBlock(hModel, Z(u"Made"), 0, 0, CAD_BLK_ENT_CONVERT, 1);
    ASSERT_NE(ref, 0u);
    EXPECT_EQ(Ent(ref)->TypeCode(), CAD_ENT_BLOCKREF);
}

TEST_F(ApiBlockTest, WholeBlockEditsAndUpdate)
{
    // The edits build on each other, so their order matters. The line goes from (0,0)-(10,0) to
    // (1,2)-(11,2) by the move; the scale by 2 about (1,2) puts its end at x = 1 + 20 = 21, the
    // half turn at 1 - 20 = -19, and the mirror at x = 1 back at 21.
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 10, 0);
    ASSERT_EQ(zvBlockMove(hModel, 1, 2, 1), 1);
    EXPECT_EQ(Ent<ZvDbLine>(a)->start.x, 1.0);
    ASSERT_EQ(zvBlockScale(hModel, 1, 2, 2, 1), 1);
    EXPECT_EQ(Ent<ZvDbLine>(a)->end.x, 21.0);
    ASSERT_EQ(zvBlockRotate(hModel, 1, 2, std::numbers::pi, 1), 1);
    EXPECT_NEAR(Ent<ZvDbLine>(a)->end.x, -19.0, 1e-9);
    ASSERT_EQ(zvBlockMirror(hModel, 1, 0, 1, 1, 1), 1);
    EXPECT_NEAR(Ent<ZvDbLine>(a)->end.x, 21.0, 1e-9);
    // Two equal points name no mirror line.
    ASSERT_EQ(zvBlockMirror(hModel, 1, 1, 1, 1, 1), 1);
    // The call reports success and leaves the line where it was.
    EXPECT_NEAR(Ent<ZvDbLine>(a)->end.x, 21.0, 1e-9);

    // An entity argument that is none does the whole block and leaves code 0.
    EXPECT_EQ(zvBlockUpdate(hModel, 1, hLayer), 1);
    EXPECT_EQ(zvGetErrorCode(), 0);
    // The extents follow the edited line, whose right end is at 21.
    EXPECT_NEAR(Model().extents.right, 21.0, 1e-9);
    EXPECT_EQ(zvBlockUpdate(hModel, 1, a), 1);
    EXPECT_EQ(zvBlockUpdate(hLayer, 1, a), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);

    // This form takes a centre and a size: 5 - 10/2 = 0 for the left side and 5 + 4/2 = 7 for the
    // top, with y growing upwards.
    ASSERT_EQ(zvBlockSetViewRect(hModel, 5, 5, 10, 4), 1);
    EXPECT_EQ(Model().view.left, 0.0);
    EXPECT_EQ(Model().view.top, 7.0);
    // This form takes two corners, here given with the right and top one first; they are stored in
    // order all the same.
    ASSERT_EQ(zvBlockSetViewRect2(hModel, 10, 8, 2, 1), 1);
    EXPECT_EQ(Model().view.left, 2.0);
    EXPECT_EQ(Model().view.bottom, 1.0);
    EXPECT_EQ(Model().view.right, 10.0);
}

TEST_F(ApiBlockTest, PaperSizesOnLayouts)
{
    // The model space is no layout, so the call returns 0, but without setting an error code.
    EXPECT_EQ(zvBlockSetPaperSize(hModel, CAD_PAPER_A4, 0, 0, 0), 0);
    EXPECT_EQ(zvGetErrorCode(), 0);
    const ZVHANDLE layout = zvDrwAddBlockPaper(hDrw, Z(u"Sheet"), CAD_PAPER_A3, 0, 0, 0);
    ASSERT_NE(layout, 0u);
    auto* block = static_cast<ZvDbBlock*>(apiFindRecord(layout, CAD_OBJ_BLOCK));
    // The first four fields are passed in with the call, apart from the result; code2 and
    // landscape are what the page must hold afterwards.
    struct PaperRow {
        int32_t code;
        int32_t orient;
        double width;
        double height;
        int32_t result;
        int32_t code2;
        bool landscape;
    };
    // A given size outweighs the code: A3 with 210 x 297 becomes A4, and 297 x 210 becomes A4 in
    // landscape. Without a size the code and the orientation decide. 123 x 321 matches no known
    // format and becomes custom. The last two rows are refused and must find that custom paper
    // unchanged, so the order of the rows matters.
    const std::vector<PaperRow> rows{
        {CAD_PAPER_A3, 0, 210, 297, 1, CAD_PAPER_A4, false},
        {0, 0, 297, 210, 1, CAD_PAPER_A4, true},
        {CAD_PAPER_A3, 1, 0, 0, 1, CAD_PAPER_A3, true},
        {CAD_PAPER_A5, 0, 0, 0, 1, CAD_PAPER_A5, false},
        {0, 0, 123, 321, 1, CAD_PAPER_CUSTOM, false},
        {0, 0, 0, 0, 0, CAD_PAPER_CUSTOM, false},
        {999, 0, 0, 0, 0, CAD_PAPER_CUSTOM, false},
    };
    for (const PaperRow& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(zvBlockSetPaperSize(layout, row.code, row.orient, row.width, row.height), row.result);
        EXPECT_EQ(zvGetErrorCode(), 0);
        EXPECT_EQ(block->Page()->Paper().code, row.code2);
        EXPECT_EQ(block->Page()->Paper().Landscape(), row.landscape);
    }
    EXPECT_EQ(zvBlockSetPaperSize(layout, CAD_PAPER_UNLIMITED, 0, 0, 0), 1);
    EXPECT_TRUE(block->Page()->Paper().unlimited);
}

// Order by layers regroups by the layers' order and shows its progress with a window only.
TEST_F(ApiBlockTest, OrderByLayersWithProgress)
{
    const ZVHANDLE second = zvDrwAddLayer(hDrw, Z(u"Mark"), Z(u"blue"), 0, 25);
    std::vector<ZVHANDLE> made;
    // Neighbours lie on different layers, so the block starts out fully mixed and the ordering has
    // to move entities.
    for (int i = 0; i < 60; ++i) {
        const ZVHANDLE h = zvBlockAddLine(hModel, i, 0, i, 1);
        OnLayer(h, i % 2 ? second : hLayer);
        made.push_back(h);
    }
    Step([&] { EXPECT_EQ(zvBlockOrderByLayers(hModel, 0x1234), 1); });
    // The layers' order of the table: every entity of the first comes before the second's.
    bool seenSecond = false;
    for (ZVHANDLE h = zvBlockGetFirstEnt(hModel); h; h = zvBlockGetNextEnt(hModel, h)) {
        const bool onSecond = Ent(h)->Layer() == apiFindRecord(second, CAD_OBJ_LAYER);
        // Once an entity of the second layer has been seen, one that is not on it fails the check;
        // a single pass is enough to prove that the groups do not mix.
        EXPECT_FALSE(seenSecond && !onSecond);
        seenSecond = seenSecond || onSecond;
    }
    ASSERT_EQ(zvDrwUndo(hDrw, 0), 1);
    // The first two lines lie on different layers, so finding them side by side again shows that
    // the undo gave back the mixed order.
    EXPECT_EQ(zvBlockGetFirstEnt(hModel), made[0]);
    EXPECT_EQ(zvBlockGetNextEnt(hModel, made[0]), made[1]);
    EXPECT_EQ(zvBlockSortEnts(hModel, 0, 0), 1);
    EXPECT_EQ(zvBlockOrderByLayers(hLayer, 0), 0);
}

TEST_F(ApiBlockTest, TravelPathsAndJumps)
{
    // The circles are added out of order along the x axis, so the block order makes a longer path
    // than needed.
    for (double x : {0.0, 30.0, 10.0, 20.0})
        OnLayer(zvBlockAddCircle(hModel, x, 0, 1, 0), hLayer);
    EXPECT_NEAR(zvBlockGetJumpsLen(hModel, hLayer, 0), 30.0 + 20.0 + 10.0, 1e-9);
    EXPECT_EQ(zvBlockSortTSP(hModel, hLayer, 0), 1);
    // The sorted order 0, 10, 20, 30 has three jumps of 10. The path is open: a way back to the
    // start would add another 30.
    EXPECT_NEAR(zvBlockGetJumpsLen(hModel, hLayer, 0), 30.0, 1e-9);
    // A block handle in the layer's place gives 0 here and from the sort, whereas a wrong block
    // handle below also sets the error code.
    EXPECT_EQ(zvBlockGetJumpsLen(hModel, hModel, 0), 0.0);
    EXPECT_EQ(zvBlockSortTSP(hModel, hModel, 0), 0);
    EXPECT_EQ(zvBlockGetJumpsLen(hLayer, hLayer, 0), 0.0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
}

TEST_F(ApiBlockTest, MarkersCheckTheirBlock)
{
    const ZVHANDLE a = zvBlockAddLine(hModel, 0, 0, 10, 0);
    EXPECT_EQ(zvBlockMarker(hLayer, a, 2, Z(u"")), 0);
    EXPECT_EQ(zvGetErrorCode(), CAD_ERR_OBJTYPE);
    EXPECT_EQ(zvBlockMarker(0, a, 2, Z(u"")), 0);
    // A layer handle is not accepted as the entity, and the code afterwards is 0, as with the
    // entity arguments of the walks.
    EXPECT_EQ(zvBlockMarker(hModel, hLayer, 2, Z(u"")), 0);
    EXPECT_EQ(zvGetErrorCode(), 0);
    const ZVHANDLE other = zvDrwAddBlock(hDrw, Z(u"Other"), 0, 0);
    // The line is a valid entity but belongs to the model space, so another block refuses to mark
    // it.
    EXPECT_EQ(zvBlockMarker(other, a, 2, Z(u"")), 0);
    ASSERT_EQ(zvBlockMarker(hModel, a, 2, Z(u"")), 1);
    // The count of one also shows that the refused calls left no marker in the model space.
    ASSERT_EQ(Model().Markers().Count(), 1u);
}
