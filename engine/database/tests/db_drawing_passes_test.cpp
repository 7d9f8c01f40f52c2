// The drawing-wide passes: record usage, blocks nobody uses and empty blocks, block and image
// references, synchronised layout views, placement points and the explode of a whole drawing,
// with the reports of the factory and of the explode as the host and undo see them.
#include "engine/runtime/api_state.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing_passes.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/tests/db_factory_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Collects the entities of the add-entity events while it lives.
class AddedEvents {
public:
    // The list outlives each object, so it is emptied before the procedure is hooked up. Only one
    // of these may live at a time: a second would clear the list of the first, and whichever ends
    // first would unhook both.
    AddedEvents()
    {
        seen().clear();
        dbGetEventRecord(kEventAddEntity)->SetProc(&Proc, 0, 0);
    }
    ~AddedEvents() { dbGetEventRecord(kEventAddEntity)->SetProc(nullptr, 0, 0); }
    // A copy would unhook the procedure in its own destructor while the original still expects
    // events.
    AddedEvents(const AddedEvents&) = delete;
    AddedEvents& operator=(const AddedEvents&) = delete;

    // The event procedure is a plain function without an object to write to, so the handles are
    // collected in a static list that Proc and the tests both reach.
    static std::vector<ApiHandle>& seen()
    {
        static std::vector<ApiHandle> handles;
        return handles;
    }

private:
    // The argument is the handle of the event record, not of the entity; the entity's handle has
    // to be read from the record's payload.
    static void Proc(ApiHandle record) { seen().push_back(dbEventRecordFromHandle(record)->payload.entity); }
};

class DbPasses : public ::testing::Test, public FactDrawing {
protected:
    // Makes a block reference in one block that names another as what it uses. The fields uses and
    // usesToo are what the tests set to tie an entity to a block, image or text style.
    FactEnt* Ref(ZvDbBlock& in, ZvDbBlock& shown)
    {
        FactEnt* r = New(kEntTypeBlockRef, &in);
        r->uses = &shown;
        return r;
    }
};

// The factory's report.

TEST_F(DbPasses, AddReportsTheEntityOnceAndUndoTakesItAway)
{
    // The procedure has to be hooked up before the add, or the report would go unseen. Undo and
    // redo only flip the deleted mark, so e stays a valid pointer throughout.
    const AddedEvents events;
    drw.UndoManager().BeginGroup();
    FactEnt* e = dbFactoryAdd<FactEnt>(*model, kEntTypeLine, [](FactEnt& f) { f.at = {1.0, 2.0}; });
    drw.UndoManager().EndGroup();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(AddedEvents::seen(), std::vector<ApiHandle>{e->Handle()});
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_TRUE(e->IsDeleted());
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_FALSE(e->IsDeleted());
}

TEST_F(DbPasses, NewAndASkippedAddReportNothing)
{
    const AddedEvents events;
    New(kEntTypeLine);
    // The flag covers a single add: the next add is reported again although the test doesn't reset
    // the flag.
    model->skipNextReport = true;
    dbFactoryAdd<FactEnt>(*model, kEntTypeLine, [](FactEnt&) {});
    EXPECT_TRUE(AddedEvents::seen().empty());
    FactEnt* reported = dbFactoryAdd<FactEnt>(*model, kEntTypeLine, [](FactEnt&) {});
    EXPECT_EQ(AddedEvents::seen(), std::vector<ApiHandle>{reported->Handle()});
}

// Record usage and blocks.

TEST_F(DbPasses, RecordUsageCountsLiveEntitiesAndWhatTheyUse)
{
    drw.TextStyles().SetCurrent(standard);
    New(kEntTypeLine);
    New(kEntTypeLine)->SetDeleted(true);
    FactEnt* ref = Ref(*model, *bolt);
    ref->usesToo = bolt; // named twice, counted once
    New(kEntTypeText, bolt, true);
    FactEnt* onCut = New(kEntTypeCircle);
    onCut->StoreLayer(cut);
    onCut->StoreLinetype(dashed);
    // A stale count is planted so that the pass must start again from zero; adding to it would
    // give 100 instead of 1.
    standard->usageCount = 99;

    drw.CountRecordUsage();
    EXPECT_EQ(layer0->usageCount, 3);
    EXPECT_EQ(cut->usageCount, 1);
    EXPECT_EQ(continuous->usageCount, 3);
    EXPECT_EQ(dashed->usageCount, 1);
    EXPECT_EQ(none->usageCount, 4); // the circle takes the current filling, which is "none"
    EXPECT_EQ(solid->usageCount, 0);
    EXPECT_EQ(bolt->usageCount, 1);
    EXPECT_EQ(standard->usageCount, 1);
    EXPECT_EQ(model->usageCount, 0);
}

// Inner is named only from within Outer, and that entity is still there during the pass, so Inner
// counts as used. One call therefore marks one block and not the whole chain.
TEST_F(DbPasses, PurgeMarksOnlyTheOuterBlockOfAChainNobodyUses)
{
    ZvDbBlock* outer = drw.Blocks().AddBlock(u"Outer");
    ZvDbBlock* inner = drw.Blocks().AddBlock(u"Inner");
    Ref(*outer, *inner);
    Ref(*model, *bolt);
    outer->priority = 7;

    EXPECT_EQ(drw.PurgeUnusedBlocks(), 1);
    EXPECT_TRUE(outer->IsDeleted());
    EXPECT_EQ(outer->priority, 0);
    EXPECT_FALSE(inner->IsDeleted());
    EXPECT_FALSE(bolt->IsDeleted());
    EXPECT_FALSE(model->IsDeleted());
    // The marked block stays in the table until the table is purged.
    EXPECT_EQ(drw.Blocks().FindBlock(u"Outer"), outer);
}

// Empty means that the entity list holds nothing, not that nothing in it is live. Kept still owns
// its deleted line, which an undo could bring back, so it must stay.
TEST_F(DbPasses, EmptyBlocksGoButABlockOfDeletedEntitiesStays)
{
    ZvDbBlock* kept = drw.Blocks().AddBlock(u"Kept");
    New(kEntTypeLine, kept)->SetDeleted(true);
    drw.Blocks().AddBlock(u"Empty");
    // Bolt is empty too; model space is empty but never an ordinary block.
    EXPECT_EQ(drw.RemoveEmptyBlocks(), 2);
    EXPECT_EQ(drw.Blocks().FindBlock(u"Empty"), nullptr);
    EXPECT_EQ(drw.Blocks().FindBlock(u"Bolt"), nullptr);
    EXPECT_EQ(drw.Blocks().FindBlock(u"Kept"), kept);
    EXPECT_EQ(drw.Blocks().FirstBlock(), model);
    // A second run finds nothing left to remove, which also confirms that neither Kept nor model
    // space is ever counted.
    EXPECT_EQ(drw.RemoveEmptyBlocks(), 0);
}

TEST_F(DbPasses, ReferencesToABlockAreMovedAndUpdated)
{
    ZvDbBlock* nut = drw.Blocks().AddBlock(u"Nut");
    FactEnt* live = Ref(*model, *bolt);
    FactEnt* inBlock = Ref(*nut, *bolt);
    FactEnt* gone = Ref(*model, *bolt);
    gone->SetDeleted(true);
    FactEnt* other = Ref(*model, *nut);

    // The two counted are the live reference in model space and the one inside Nut. The deleted
    // reference and the one that shows Nut keep their place at the origin.
    EXPECT_EQ(drw.MoveBlockRefsOf(*bolt, 2.0, 3.0), 2);
    EXPECT_DOUBLE_EQ(live->at.x, 2.0);
    EXPECT_DOUBLE_EQ(inBlock->at.y, 3.0);
    EXPECT_DOUBLE_EQ(gone->at.x, 0.0);
    EXPECT_DOUBLE_EQ(other->at.x, 0.0);

    drw.UpdateBlockRefs(bolt);
    EXPECT_EQ(live->updates, 1);
    EXPECT_EQ(gone->updates, 0);
    EXPECT_EQ(other->updates, 0);

    nut->flags |= kBlockFlagChanged | kBlockFlagCopied;
    // With null instead of a block, the pass goes by the change marks: only Nut carries them, so
    // the reference to Nut is updated and the one to Bolt stays at its single update.
    drw.UpdateBlockRefs(nullptr);
    EXPECT_EQ(other->updates, 1);
    EXPECT_EQ(live->updates, 1);
    drw.ClearBlockChangeFlags();
    EXPECT_EQ(nut->flags & (kBlockFlagChanged | kBlockFlagCopied), 0u);
}

// The reference is created first and so comes before the line in model space. A plain walk in list
// order would update it too early, before the entities of the block it draws, so references have
// to wait for a later round.
TEST_F(DbPasses, UpdateAllUpdatesBlockReferencesAfterEverythingElse)
{
    FactEnt* ref = Ref(*model, *bolt);
    FactEnt* inBolt = New(kEntTypeLine, bolt);
    FactEnt* inModel = New(kEntTypeLine);
    drw.UpdateAll();
    EXPECT_GT(ref->lastUpdate, inBolt->lastUpdate);
    EXPECT_GT(ref->lastUpdate, inModel->lastUpdate);
    EXPECT_EQ(ref->updates, 1);
}

TEST_F(DbPasses, UpdatingABlocksEntitiesLeavesReferencesDeletedAndHiddenOnesAlone)
{
    ZvDbLayer* hidden = drw.Layers().AddLayer(u"Hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->SetVisible(false);
    FactEnt* line = New(kEntTypeLine);
    FactEnt* ref = Ref(*model, *bolt);
    FactEnt* image = New(kEntTypeImageRef);
    FactEnt* deleted = New(kEntTypeLine);
    deleted->SetDeleted(true);
    FactEnt* onHidden = New(kEntTypeLine);
    ASSERT_TRUE(onHidden->SetLayer(hidden));
    // Putting an entity on a layer, as the set-up above does, may itself cause updates, so the
    // counters are zeroed just before the pass under test.
    for (FactEnt* e : {line, ref, image, deleted, onHidden})
        e->updates = 0;
    model->UpdateEntities();
    EXPECT_EQ(line->updates, 1);
    for (const FactEnt* e : {ref, image, deleted, onHidden})
        EXPECT_EQ(e->updates, 0);
}

// Only references to an image marked as changed are updated. The pass takes the mark away itself,
// so a later pass won't update the same references again unless the image is marked anew.
TEST_F(DbPasses, ImageReferencesOfChangedImagesAreUpdatedAndTheMarksCleared)
{
    ZvDbImage* changed = drw.Images().AddBlank(u"changed");
    ZvDbImage* same = drw.Images().AddBlank(u"same");
    changed->flags |= kImageFlagChanged;
    FactEnt* showsChanged = New(kEntTypeImageRef);
    showsChanged->uses = changed;
    FactEnt* showsSame = New(kEntTypeImageRef);
    showsSame->uses = same;
    drw.UpdateImageRefs();
    EXPECT_EQ(showsChanged->updates, 1);
    EXPECT_EQ(showsSame->updates, 0);
    EXPECT_EQ(changed->flags & kImageFlagChanged, 0u);
}

// References go through the normal delete, which is why an immortal one stays although its image
// is gone, and why undo can bring the other back.
TEST_F(DbPasses, DeletingAnImageDeletesItsReferencesThroughTheirReports)
{
    ZvDbImage* picture = drw.Images().AddBlank(u"pic");
    ZvDbImage* other = drw.Images().AddBlank(u"other");
    FactEnt* shows = New(kEntTypeImageRef);
    shows->uses = picture;
    FactEnt* showsOther = New(kEntTypeImageRef);
    showsOther->uses = other;
    FactEnt* immortal = New(kEntTypeImageRef);
    immortal->uses = picture;
    ASSERT_TRUE(immortal->SetImmortal(true));

    drw.UndoManager().BeginGroup();
    EXPECT_TRUE(drw.DeleteImage(picture));
    drw.UndoManager().EndGroup();
    EXPECT_TRUE(shows->IsDeleted());
    EXPECT_FALSE(immortal->IsDeleted());
    EXPECT_FALSE(showsOther->IsDeleted());
    EXPECT_EQ(drw.Images().FindByName(u"pic"), nullptr);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(shows->IsDeleted());

    // An image that belongs to another drawing is refused, even under a name this drawing has
    // used, and so is null.
    ZvDbDrawing elsewhere;
    EXPECT_FALSE(drw.DeleteImage(elsewhere.Images().AddBlank(u"pic")));
    EXPECT_FALSE(drw.DeleteImage(nullptr));
}

TEST_F(DbPasses, SynchronisedZoomGivesEveryPaperLayoutTheSameView)
{
    yqLangAddDefaults();
    ZvDbBlock* a = drw.Blocks().AddLayout(u"A");
    ZvDbBlock* b = drw.Blocks().AddLayout(u"B");
    ASSERT_TRUE(a && b);
    // A copy of the view is taken, since the expectation after the first call needs the value from
    // before it.
    const CGeRect before = b->view;
    a->view = {1.0, 2.0, 30.0, 40.0};
    drw.SyncLayoutViews(a->view);
    EXPECT_DOUBLE_EQ(b->view.right, before.right) << "switched off, nothing is copied";

    // Switching on copies the view of the given layout to the other paper layout at once, without
    // a separate call to SyncLayoutViews. Model space keeps its own view.
    drw.SetSyncZoom(true, a);
    EXPECT_TRUE(drw.settings.syncZoom);
    EXPECT_DOUBLE_EQ(b->view.right, 30.0);
    EXPECT_DOUBLE_EQ(b->view.top, 40.0);
    EXPECT_DOUBLE_EQ(model->view.right, 0.0);
    drw.SetSyncZoom(false, nullptr);
    EXPECT_FALSE(drw.settings.syncZoom);
    // The defaults loaded at the start went into the process-wide language table, so they are
    // taken out again for the tests that follow.
    yqLangInit();
}

// Placement points.

struct PlacementEntry {
    // Stored as UTF-16 units from the start of an entry up to the angle at byte 64, so at most 32
    // units fit.
    std::u16string name;
    double angle;
    double scale;
};

// Writes kind-10902 data with the count; bytes beyond size are not written.
void SetPlacementData(ZvDbEntity& point, const std::vector<PlacementEntry>& entries, uint16_t count, int32_t size)
{
    ASSERT_TRUE(point.AllocXData(size, kXDataKindPointBlocks, 0));
    // The whole image is built first and zero-filled, so the space after a short name holds zeros.
    // The count sits in bytes 2 and 3, low byte first, and need not match the number of entries
    // given.
    std::vector<uint8_t> bytes(kPlacementHeaderBytes + entries.size() * kPlacementEntryBytes);
    bytes[2] = static_cast<uint8_t>(count & 0xFF);
    bytes[3] = static_cast<uint8_t>(count >> 8);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* at = bytes.data() + kPlacementHeaderBytes + i * kPlacementEntryBytes;
        for (size_t u = 0; u < entries[i].name.size(); ++u) {
            at[2 * u] = static_cast<uint8_t>(entries[i].name[u] & 0xFF);
            at[2 * u + 1] = static_cast<uint8_t>(entries[i].name[u] >> 8);
        }
        std::memcpy(at + 64, &entries[i].angle, sizeof(double));
        std::memcpy(at + 72, &entries[i].scale, sizeof(double));
    }
    // Copies no more than was allocated. With a size below the full image the data simply break
    // off, which is how a test gets an entry cut in half.
    std::memcpy(point.XData()->Data(), bytes.data(), std::min(bytes.size(), static_cast<size_t>(size)));
}

// The name searched for is in the second entry, so the search has to get past Nut and return 45
// and 0.5 from the entry that matches. An offset of 0.00005 on both axes is still found, while
// 0.0002 on either axis alone is not.
TEST_F(DbPasses, PlacementIsFoundWithinItsToleranceForANameThePointTakes)
{
    FactEnt* point = New(kEntTypeLine);
    SetPlacementData(*point, {{u"Nut", 10.0, 2.0}, {u"Bolt", 45.0, 0.5}}, 2, 8 + 2 * 80);
    EXPECT_NE(drw.Placements().Append(std::make_unique<ZvPlacement>(CGePoint{10.0, 20.0}, point)), nullptr);

    const struct {
        CGePoint at;
        bool found;
    } cases[] = {
        {{10.0, 20.0}, true},
        {{10.00005, 19.99995}, true},
        {{10.0002, 20.0}, false},
        {{10.0, 19.9998}, false},
    };
    for (const auto& c : cases) {
        ZvPlacementFit fit;
        EXPECT_EQ(drw.FindPlacement(c.at, *bolt, fit), c.found) << c.at.x << ", " << c.at.y;
        if (c.found) {
            EXPECT_DOUBLE_EQ(fit.angleDegrees, 45.0);
            EXPECT_DOUBLE_EQ(fit.scale, 0.5);
        }
    }
    // The stored name Bolt is the start of this one apart from case, so a comparison that stopped
    // at the end of the shorter name would wrongly accept it.
    ZvDbBlock* washer = drw.Blocks().AddBlock(u"BOLT2");
    ZvPlacementFit fit;
    EXPECT_FALSE(drw.FindPlacement({10.0, 20.0}, *washer, fit));
}

// The placement refers to its point entity by a plain pointer. Marking the entity deleted leaves
// it in memory, but the purge frees it, so the placement has to be gone by then or it would point
// at freed memory.
TEST_F(DbPasses, PlacementGoesWithItsPointEntity)
{
    FactEnt* point = New(kEntTypeLine);
    SetPlacementData(*point, {{u"Bolt", 45.0, 0.5}}, 1, 8 + 80);
    EXPECT_NE(drw.Placements().Append(std::make_unique<ZvPlacement>(CGePoint{0.0, 0.0}, point)), nullptr);
    point->SetDeleted(true);
    model->Purge();
    EXPECT_TRUE(drw.Placements().Empty());
    ZvPlacementFit fit;
    EXPECT_FALSE(drw.FindPlacement({0.0, 0.0}, *bolt, fit));
}

// The data are 8 + 80 + 40 = 128 bytes long. Nut fills bytes 8 to 87 and is usable; Bolt starts at
// 88 and would need to reach 168. Its name still lies within the data, but its angle and scale do
// not, so the entry must not be used.
TEST_F(DbPasses, PlacementDataThatPromisesMoreEntriesThanItHoldsIsReadNoFurther)
{
    FactEnt* point = New(kEntTypeLine);
    // The count says 500 entries; the data end inside the second one.
    SetPlacementData(*point, {{u"Nut", 10.0, 2.0}, {u"Bolt", 45.0, 0.5}}, 500, 8 + 80 + 40);
    EXPECT_NE(drw.Placements().Append(std::make_unique<ZvPlacement>(CGePoint{0.0, 0.0}, point)), nullptr);
    ZvPlacementFit fit;
    EXPECT_FALSE(drw.FindPlacement({0.0, 0.0}, *bolt, fit));
    ZvDbBlock* nut = drw.Blocks().AddBlock(u"Nut");
    EXPECT_TRUE(drw.FindPlacement({0.0, 0.0}, *nut, fit));
    EXPECT_DOUBLE_EQ(fit.scale, 2.0);
}

// Explode of the whole drawing.

class DbExplode : public DbPasses {
protected:
    // An item of plain points.
    const CItemPline* Item(std::vector<CGePoint> points, bool closed, int32_t tag = 0)
    {
        auto item = std::make_unique<CItemPline>(tag);
        for (const CGePoint& p : points)
            item->AddVertex(p, 0, 0.0, 0.0);
        item->SetClosed(closed);
        // The fixture keeps ownership and hands out a raw pointer for an entity's display list.
        // Each item is allocated by itself, so these pointers stay valid when the vector grows.
        return Keep(std::move(item));
    }
    const CItemPline* Keep(std::unique_ptr<CItemPline> item)
    {
        items.push_back(std::move(item));
        return items.back().get();
    }
    // An entity whose display is the given items; the explode makes its pieces from these. An
    // empty list gives an entity with nothing to explode.
    FactEnt* Figure(std::vector<const CItemPline*> display)
    {
        FactEnt* f = New(kEntTypeLine);
        f->display = std::move(display);
        return f;
    }
    // New pieces are appended to model space, so whatever follows the last original is a piece.
    // The mark is set after the test in each round, which leaves the entity passed in out of the
    // result. Pass the last original, or later originals are returned too.
    std::vector<FactEnt*> Pieces(const FactEnt* after) const
    {
        std::vector<FactEnt*> out;
        bool past = false;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity()) {
            if (past)
                out.push_back(AsFact(e));
            past = past || e == after;
        }
        return out;
    }

    std::vector<std::unique_ptr<CItemPline>> items;
};

// Each item becomes one polyline whose params are its points as x, y pairs, with closedness kept
// as a property and not as a repeated first point. Pieces take over colour and layer but not the
// selection, and only they are reported as added.
TEST_F(DbExplode, PolylineModeReportsAPolylinePerItemAndKeepsTheOriginalUndoable)
{
    FactEnt* figure = Figure({Item({{0, 0}, {10, 0}, {10, 5}}, false), Item({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true)});
    ASSERT_TRUE(figure->SetColor(0x80000003u));
    figure->StoreLayer(cut);
    figure->flags |= kEntFlagSelected;
    const AddedEvents events;

    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodePlines));
    const std::vector<FactEnt*> pieces = Pieces(figure);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->TypeCode(), kEntTypePolyline);
    EXPECT_EQ(pieces[0]->params, (std::vector<double>{0, 0, 10, 0, 10, 5}));
    EXPECT_FALSE(pieces[0]->IsClosed());
    EXPECT_TRUE(pieces[1]->IsClosed());
    for (const FactEnt* p : pieces) {
        EXPECT_EQ(p->Color(), 0x80000003u);
        EXPECT_EQ(p->Layer(), cut);
        EXPECT_FALSE(p->IsSelected());
        EXPECT_FALSE(p->IsDeleted());
    }
    EXPECT_EQ(AddedEvents::seen(), (std::vector<ApiHandle>{pieces[0]->Handle(), pieces[1]->Handle()}));
    // The original is marked, not freed.
    EXPECT_TRUE(figure->IsDeleted());
    EXPECT_EQ(model->FirstEntity(), figure);

    // One undo swaps pieces and original back together and one redo swaps them again. The piece
    // pointers stay usable because undo only marks them deleted.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(figure->IsDeleted());
    EXPECT_TRUE(pieces[0]->IsDeleted());
    EXPECT_TRUE(pieces[1]->IsDeleted());
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_TRUE(figure->IsDeleted());
    EXPECT_FALSE(pieces[1]->IsDeleted());
}

// The first item gives one line, (0,0) to (10,0), and one arc from its three-vertex record. No
// line leads from the arc to (0,10), and the marked last vertex suppresses both the segment into
// it and the closing one back to the start. The other two items become a whole circle and a whole
// arc.
TEST_F(DbExplode, LineModeWalksPointsArcRecordsAndWholeCircles)
{
    auto walked = std::make_unique<CItemPline>();
    walked->AddVertex({0, 0}, 0, 0.0, 0.0);
    walked->AddVertex({10, 0}, 0, 0.0, 0.0);
    walked->AddVertex({5, 5}, 0, -1.0, 0.0);   // arc record: centre
    walked->AddVertex({2, 0}, 0, -1.0, 0.0);   // radius
    walked->AddVertex({0.5, 1.5}, 0, -1.0, 0.0); // start angle, sweep
    walked->AddVertex({0, 10}, 0, 0.0, 0.0);
    walked->AddVertex({0, 20}, 1, 0.0, 0.0); // a marked vertex: no segment to or from it
    walked->SetClosed(true);
    auto circle = std::make_unique<CItemPline>(336);
    // For this item the first vertex is the centre and the x of the second is the radius, giving
    // {3, 4, 7}.
    circle->AddVertex({3, 4}, 0, 0.0, 0.0);
    circle->AddVertex({7, 0}, 0, 0.0, 0.0);
    auto arc = std::make_unique<CItemPline>(335);
    // Same layout as an arc record inside an outline: centre, then the radius in x, then start
    // angle and sweep, giving {1, 1, 4, 0.25, 2}.
    arc->AddVertex({1, 1}, 0, 0.0, 0.0);
    arc->AddVertex({4, 0}, 0, 0.0, 0.0);
    arc->AddVertex({0.25, 2.0}, 0, 0.0, 0.0);
    FactEnt* figure = Figure({Keep(std::move(walked)), Keep(std::move(circle)), Keep(std::move(arc))});

    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLinesCirclesArcs));
    std::vector<std::pair<uint16_t, std::vector<double>>> got;
    for (const FactEnt* p : Pieces(figure))
        got.emplace_back(p->TypeCode(), p->params);
    const std::vector<std::pair<uint16_t, std::vector<double>>> expected{
        {kEntTypeLine, {0, 0, 10, 0}},
        {kEntTypeArc, {5, 5, 2, 0.5, 1.5}},
        {kEntTypeCircle, {3, 4, 7}},
        {kEntTypeArc, {1, 1, 4, 0.25, 2.0}},
    };
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(figure->IsDeleted());
}

// Three points give three lines because the item is closed; the last runs from (4,3) back to
// (0,0). An open item would give two.
TEST_F(DbExplode, ClosedItemWrapsFromItsLastPointToItsFirst)
{
    FactEnt* figure = Figure({Item({{0, 0}, {4, 0}, {4, 3}}, true)});
    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLines));
    std::vector<std::vector<double>> lines;
    for (const FactEnt* p : Pieces(figure))
        lines.push_back(p->params);
    EXPECT_EQ(lines, (std::vector<std::vector<double>>{{0, 0, 4, 0}, {4, 0, 4, 3}, {4, 3, 0, 0}}));
}

TEST_F(DbExplode, ModesSetTheArcAndCircleSwitchesOnlyWhileThePassRuns)
{
    // Without display items there is nothing to replace the figure with, so it survives each pass
    // and serves all four modes.
    FactEnt* figure = Figure({});
    const struct {
        int32_t mode;
        std::pair<bool, bool> switches;
    } cases[] = {
        {kDrwExplodePlines, {false, false}},
        {kDrwExplodeLines, {false, false}},
        {kDrwExplodeLinesArcs, {true, false}},
        {kDrwExplodeLinesCirclesArcs, {true, true}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(drw.ExplodeAll(c.mode));
        EXPECT_EQ(figure->regenSwitches, c.switches) << c.mode;
        // The switches are process-wide state that regeneration reads. Left on, they would change
        // how entities are regenerated outside an explode.
        EXPECT_FALSE(dbState().explodeToArcs);
        EXPECT_FALSE(dbState().explodeToCircles);
    }
}

// An immortal entity still gives its pieces but is not deleted afterwards, so the line and its
// figure exist side by side. An entity without pieces is kept, since deleting it would lose it
// with nothing in its place.
TEST_F(DbExplode, ImmortalEntitiesAndEntitiesWithoutPiecesStay)
{
    FactEnt* immortal = Figure({Item({{0, 0}, {1, 1}}, false)});
    ASSERT_TRUE(immortal->SetImmortal(true));
    FactEnt* empty = Figure({});
    FactEnt* gone = Figure({Item({{5, 5}, {6, 6}}, false)});
    gone->SetDeleted(true);

    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLines));
    EXPECT_FALSE(immortal->IsDeleted());
    EXPECT_FALSE(empty->IsDeleted());
    // One line from the immortal figure; the deleted one is not exploded.
    const std::vector<FactEnt*> pieces = Pieces(gone);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->params, (std::vector<double>{0, 0, 1, 1}));
}

// The explode still answers true when there is nothing to do. That undo then finds no step shows
// that no empty one was recorded.
TEST_F(DbExplode, NothingToExplodeMakesNoUndoStep)
{
    Figure({});
    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLines));
    EXPECT_FALSE(drw.UndoManager().Undo(*model));
}

TEST_F(DbExplode, InsideACallersGroupTheExplodeIsPartOfThatStep)
{
    FactEnt* figure = Figure({Item({{0, 0}, {1, 0}}, false)});
    drw.UndoManager().BeginGroup();
    FactEnt* added = dbFactoryAdd<FactEnt>(*model, kEntTypeLine, [](FactEnt&) {});
    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodeLines));
    drw.UndoManager().EndGroup();
    // The factory's line was added after the figure and has no display items, so it is the last
    // original, and the only entity after it is the piece from the figure.
    const std::vector<FactEnt*> pieces = Pieces(added);
    ASSERT_EQ(pieces.size(), 1u);

    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(figure->IsDeleted());
    EXPECT_TRUE(added->IsDeleted());
    EXPECT_TRUE(pieces[0]->IsDeleted());
    // The first undo took back the add and the explode together. A second one finding nothing
    // proves that the explode didn't open a step of its own.
    EXPECT_FALSE(drw.UndoManager().Undo(*model));
}

TEST_F(DbExplode, PiecesOfThePassAreNotExplodedAgain)
{
    // The pieces are appended while the pass walks the list; it stops at the last original.
    FactEnt* figure = Figure({Item({{0, 0}, {1, 0}, {1, 1}}, false)});
    ASSERT_TRUE(drw.ExplodeAll(kDrwExplodePlines));
    EXPECT_EQ(Pieces(figure).size(), 1u);
    // The figure is marked deleted and the single piece is the only live entity. A pass that went
    // on into its own output would have deleted that piece or added more.
    EXPECT_EQ(model->CountLiveEntities(), 1);
}

} // namespace

namespace {

class DbTextStylePasses : public ::testing::Test, public FactDrawing {};

// The text names the style in uses and the block reference in usesToo, and both must be found. The
// entity on the other style and the plain line must keep their counters at 0.
TEST_F(DbTextStylePasses, AChangedTextStyleUpdatesWhatDrawsWithItAndNothingElse)
{
    ZvDbTextStyle* other = drw.TextStyles().AddTextStyle(u"Other");
    FactEnt* text = New(kEntTypeText);
    text->uses = standard;
    // A class that names the style through something it owns, as a reference its attributes.
    FactEnt* holder = New(kEntTypeBlockRef);
    holder->usesToo = standard;
    FactEnt* elsewhere = New(kEntTypeText);
    elsewhere->uses = other;
    FactEnt* plain = New(kEntTypeLine);
    for (FactEnt* e : {text, holder, elsewhere, plain})
        e->updates = 0;

    // PutProp takes its value from the shared registers and not from an argument, so the register
    // has to be filled first and must match the type passed in the call.
    apiRegisters().real = 7.5;
    ASSERT_TRUE(standard->PutProp(kTStylePropHeight, kApiTypeReal));
    EXPECT_EQ(standard->height, 7.5);
    EXPECT_EQ(text->updates, 1);
    EXPECT_EQ(holder->updates, 1);
    EXPECT_EQ(elsewhere->updates, 0);
    EXPECT_EQ(plain->updates, 0);

    // The name is no look of the style.
    apiSetResultText(u"Renamed");
    ASSERT_TRUE(other->PutProp(kRecPropName, kApiTypeText));
    EXPECT_EQ(elsewhere->updates, 0);

    // This pass covers texts of every style, unlike the style change above: the first text goes
    // from 1 to 2 and the one on the other style from 0 to 1.
    drw.UpdateTexts();
    EXPECT_EQ(text->updates, 2);
    EXPECT_EQ(elsewhere->updates, 1);
    EXPECT_EQ(plain->updates, 0);
}

} // namespace
