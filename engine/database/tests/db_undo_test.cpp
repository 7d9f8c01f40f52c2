// Undo and redo: groups and their nesting, the records of every kind put back exactly what they
// name, and entities freed while records still name them.
#include "db_event_test_support.h"

#include "engine/database/db_consts.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo.h"

#include <functional>
#include <numbers>

namespace {

inline constexpr int32_t kTestPropStartX = 5131;
inline constexpr uint16_t kTestPlineType = 102;
inline constexpr uint16_t kTestImageType = 115;

// The start x of the test entity through its class's restorer.
void RestoreTestProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    if (record.propId == kTestPropStartX)
        static_cast<TestEnt&>(entity).start.x = std::get<double>(redo ? record.newValue : record.oldValue);
}

// A polyline of the tests: only its vertices.
class TestPline : public TestEnt, public ZvUndoPolyline {
public:
    explicit TestPline(ZvDbBlock* ownerBlock) : TestEnt(ownerBlock, kTestPlineType) {}
    std::vector<ZvUndoVertex> GetUndoVertices() const override { return vertices; }
    void SetUndoVertices(const std::vector<ZvUndoVertex>& v) override { vertices = v; }
    ZvUndoPlineValues GetUndoValues() const override { return values; }
    void SetUndoValues(const ZvUndoPlineValues& v) override { values = v; }
    void ReverseVertices() override
    {
        std::reverse(vertices.begin(), vertices.end());
        for (ZvUndoVertex& v : vertices)
            v.bulge = -v.bulge;
    }
    std::vector<ZvUndoVertex> vertices;
    ZvUndoPlineValues values;
};

class TestImage : public TestEnt, public ZvUndoImageRef {
public:
    explicit TestImage(ZvDbBlock* ownerBlock) : TestEnt(ownerBlock, kTestImageType) {}
    ZvUndoImageSize GetUndoSize() const override { return size; }
    void Resize(const ZvUndoImageSize& s) override { size = s; }
    void FitAspect() override {}
    ZvUndoImageSize size;
};

bool SameVertices(const std::vector<ZvUndoVertex>& a, const std::vector<ZvUndoVertex>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ZvUndoVertex& x, const ZvUndoVertex& y) {
        return x.point == y.point && x.bulge == y.bulge && x.startWidth == y.startWidth && x.endWidth == y.endWidth;
    });
}

class DbUndo : public EventFixture {
protected:
    DbUndo()
    {
        previousClass = dbSetEntityClass(kTestEntType, {.make = [](ZvDbBlock& b) -> std::unique_ptr<ZvDbEntity> {
                                                            return std::make_unique<TestEnt>(&b, kTestEntType);
                                                        },
                                                        .restore = RestoreTestProp});
    }
    ~DbUndo() override { dbSetEntityClass(kTestEntType, previousClass); }

    DbEntityClass previousClass;

    CUndoManager& Um() { return drw.UndoManager(); }
    // A list of plain items naming the entities.
    static std::unique_ptr<CYqList> ListOf(std::initializer_list<const ZvDbEntity*> entities)
    {
        auto list = std::make_unique<CYqList>();
        for (const ZvDbEntity* e : entities)
            EXPECT_NE(list->Append(std::make_unique<CYqObject>(e->id, 0, 0)), nullptr);
        return list;
    }
    TestPline* AddPline(std::vector<ZvUndoVertex> vertices)
    {
        auto* pl = static_cast<TestPline*>(model->AddEntity(std::make_unique<TestPline>(model)));
        pl->vertices = std::move(vertices);
        return pl;
    }
};

TEST_F(DbUndo, UndoAndRedoWalkTheGroupsInOrder)
{
    TestEnt* ent = Add();
    for (const int32_t key : {1, 2}) {
        Um().BeginGroup();
        ent->SetKey(key);
        Um().EndGroup();
    }
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(ent->Key(), 1);
    EXPECT_EQ(Um().Position()->kind, kUndoBegin);
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(ent->Key(), 0);
    EXPECT_FALSE(Um().Undo(*model));
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_EQ(ent->Key(), 1);
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_EQ(ent->Key(), 2);
    EXPECT_EQ(Um().Position(), nullptr);
    EXPECT_FALSE(Um().Redo(*model));
}

TEST_F(DbUndo, NewGroupAfterUndoDropsTheRedoTail)
{
    TestEnt* ent = Add();
    Um().BeginGroup();
    ent->SetKey(1);
    Um().EndGroup();
    ASSERT_TRUE(Um().Undo(*model));
    Um().BeginGroup();
    ent->SetKey(7);
    Um().EndGroup();
    EXPECT_FALSE(Um().Redo(*model));
    EXPECT_EQ(Um().Records().Count(), 3u);
}

TEST_F(DbUndo, AGroupThatRecordedNothingLeavesNoStep)
{
    TestEnt* ent = Add();
    Um().BeginGroup();
    ent->SetKey(1);
    Um().EndGroup();
    const size_t recordsOfOneStep = Um().Records().Count();
    // Empty, and empty with an empty group nested inside it.
    Um().BeginGroup();
    Um().EndGroup();
    Um().BeginGroup();
    Um().BeginGroup();
    Um().EndGroup();
    Um().EndGroup();
    EXPECT_EQ(Um().Records().Count(), recordsOfOneStep);
    // The first Undo takes back the change, not an empty step.
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(ent->Key(), 0);
    EXPECT_FALSE(Um().Undo(*model));
}

TEST_F(DbUndo, NothingToUndoOnAnEmptyListOrInsideAnOpenGroup)
{
    EXPECT_FALSE(Um().Undo(*model));
    EXPECT_FALSE(Um().Redo(*model));
    Um().BeginGroup();
    Add()->SetKey(3);
    EXPECT_FALSE(Um().Undo(*model));
}

TEST_F(DbUndo, GroupOpenedInsideAGroupNestsAndTheOuterStaysOneStep)
{
    TestEnt* ent = Add();
    Um().BeginGroup();
    ent->SetKey(1);
    Um().BeginGroup();
    ent->SetColor(0x80000002u);
    Um().EndGroup();
    EXPECT_TRUE(Um().IsRecording());
    ent->SetKey(2);
    Um().EndGroup();
    EXPECT_FALSE(Um().IsOpen());

    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(ent->Key(), 0);
    EXPECT_EQ(ent->Color(), kDbColorByLayer);
    EXPECT_FALSE(Um().Undo(*model));
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_EQ(ent->Key(), 2);
    EXPECT_EQ(ent->Color(), 0x80000002u);

    Um().EndGroup(); // none open: nothing happens
    EXPECT_EQ(Um().Records().Last()->kind, kUndoEnd);
    EXPECT_EQ(Um().Records().Count(), 5u);
}

TEST_F(DbUndo, AddedEntitiesAreDeletedByUndoAndBackByRedo)
{
    TestEnt* ent = Add();
    TestEnt* immortal = Add();
    immortal->SetImmortal(true);
    Um().BeginGroup();
    drw.OnEntityAdded(*ent, false);
    drw.OnEntityAdded(*immortal, false);
    Um().EndGroup();
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_TRUE(ent->IsDeleted());
    EXPECT_FALSE(immortal->IsDeleted());
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_FALSE(ent->IsDeleted());
}

TEST_F(DbUndo, PropertyChangesComeBackExactly)
{
    TestEnt* ent = Add();
    ent->SetColor(0x80000004u);
    const double ltScaleBefore = ent->LtScale();
    const uint32_t fillColorBefore = ent->FillColor();
    Um().BeginGroup();
    ent->SetKey(11);
    ent->SetColor(0x800000FFu);
    ent->SetFillColor(0x80000005u);
    ent->SetFilling(solid);
    ent->SetLayer(cut);
    ent->SetLinetype(dashed);
    ent->SetLtScale(2.5);
    ent->SetLineweight(30);
    ent->SetFillAlpha(100);
    ent->SetElevation(4.0);
    const double oldStart = ent->start.x;
    ent->start.x = 9.0;
    drw.OnEntPropDouble(*ent, kTestPropStartX, 0, oldStart, 9.0);
    ent->SetDeleted(true);
    Um().EndGroup();

    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(ent->Key(), 0);
    EXPECT_EQ(ent->Color(), 0x80000004u);
    EXPECT_EQ(ent->FillColor(), fillColorBefore);
    EXPECT_EQ(ent->Filling(), none);
    EXPECT_EQ(ent->Layer(), layer0);
    EXPECT_EQ(ent->Linetype(), continuous);
    EXPECT_EQ(ent->LtScale(), ltScaleBefore);
    EXPECT_EQ(ent->Lineweight(), -1);
    EXPECT_EQ(ent->FillAlpha(), 255);
    EXPECT_EQ(ent->Elevation(), 0.0);
    EXPECT_EQ(ent->start.x, oldStart);
    EXPECT_FALSE(ent->IsDeleted());

    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_EQ(ent->Key(), 11);
    EXPECT_EQ(ent->Color(), 0x800000FFu);
    EXPECT_EQ(ent->FillColor(), 0x80000005u);
    EXPECT_EQ(ent->Filling(), solid);
    EXPECT_EQ(ent->Layer(), cut);
    EXPECT_EQ(ent->Linetype(), dashed);
    EXPECT_EQ(ent->LtScale(), 2.5);
    EXPECT_EQ(ent->Lineweight(), 30);
    EXPECT_EQ(ent->FillAlpha(), 100);
    EXPECT_EQ(ent->Elevation(), 4.0);
    EXPECT_EQ(ent->start.x, 9.0);
    EXPECT_TRUE(ent->IsDeleted());
}

// A host that answers a change by changing the same value again: undo gives back the value from
// before both changes, redo the host's.
TEST_F(DbUndo, HostChangingTheValueInsideItsEventIsUndoneToTheOriginal)
{
    struct Case {
        const char* name;
        std::function<void(TestEnt&, int)> set; // step 0: before, 1: the change, 2: the host's
        std::function<bool(const TestEnt&, int)> holds;
    };
    const double scales[] = {1.0, 2.0, 3.0};
    const uint32_t colours[] = {0x80000001u, 0x80000002u, 0x80000003u};
    const Case cases[] = {
        {"colour", [&](TestEnt& e, int step) { e.SetColor(colours[step]); },
         [&](const TestEnt& e, int step) { return e.Color() == colours[step]; }},
        {"linetype scale", [&](TestEnt& e, int step) { e.SetLtScale(scales[step]); },
         [&](const TestEnt& e, int step) { return e.LtScale() == scales[step]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnt* ent = Add();
        c.set(*ent, 0);
        Listen(kEventEntProp);
        bool answered = false;
        eventLog().during = [&](ZvEventRec&) {
            if (!answered) {
                answered = true;
                c.set(*ent, 2);
            }
        };
        Um().BeginGroup();
        c.set(*ent, 1);
        Um().EndGroup();
        eventLog().during = nullptr;
        ASSERT_TRUE(answered);
        EXPECT_TRUE(c.holds(*ent, 2));

        ASSERT_TRUE(Um().Undo(*model));
        EXPECT_TRUE(c.holds(*ent, 0));
        ASSERT_TRUE(Um().Redo(*model));
        EXPECT_TRUE(c.holds(*ent, 2));
        ResetEvents();
    }
}

TEST_F(DbUndo, UndoReportsToTheHostButRecordsNothing)
{
    TestEnt* ent = Add();
    Um().BeginGroup();
    ent->SetKey(4);
    Um().EndGroup();
    Listen(kEventEntProp);
    drw.modified = false;
    ASSERT_TRUE(Um().Undo(*model));
    ASSERT_EQ(Seen().size(), 0u); // the key is stored directly
    Um().BeginGroup();
    ent->SetColor(0x80000001u);
    Um().EndGroup();
    ASSERT_TRUE(Um().Undo(*model));
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[1].payload.ints[3], static_cast<int32_t>(kDbColorByLayer));
    EXPECT_TRUE(drw.modified);
    EXPECT_EQ(Um().Records().Count(), 3u);
}

TEST_F(DbUndo, DrawingVariablesComeBackThroughTheirSetters)
{
    Um().BeginGroup();
    drw.SetLwMode(0);
    drw.SetLwScale(0.5);
    drw.SetLwDefault(100);
    Um().EndGroup();
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(drw.LwMode(), kLwModePixels);
    EXPECT_EQ(drw.LwScale(), 0.2);
    EXPECT_EQ(drw.LwDefault(), 250);
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_EQ(drw.LwMode(), 0);
    EXPECT_EQ(drw.LwScale(), 0.5);
    EXPECT_EQ(drw.LwDefault(), 100);

    // A mode out of range is refused by the setter.
    Um().BeginGroup();
    Um().AddDrwVarInt(kDrwPropLwMode, 5, 0);
    Um().EndGroup();
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(drw.LwMode(), 0);
}

TEST_F(DbUndo, SelectionEditsFindTheirEntitiesByIdentifier)
{
    TestEnt* a = Add();
    TestEnt* b = Add();
    b->start = {2.0, 2.0};
    b->end = {4.0, 2.0};
    const auto list = ListOf({a, b});
    const CGePoint aStart = a->start;
    const CGePoint bEnd = b->end;

    Um().BeginGroup();
    a->Move({3.0, 1.0});
    b->Move({3.0, 1.0});
    Um().AddSelMove({3.0, 1.0}, *list);
    a->Scale({0.0, 0.0}, 2.0, 2.0);
    b->Scale({0.0, 0.0}, 2.0, 2.0);
    Um().AddSelScale(2.0, {0.0, 0.0}, *list);
    a->Rotate({1.0, 1.0}, std::numbers::pi / 2);
    b->Rotate({1.0, 1.0}, std::numbers::pi / 2);
    Um().AddSelRotate(std::numbers::pi / 2, {1.0, 1.0}, *list);
    a->SetDeleted(true);
    Um().AddSelErase(*ListOf({a}));
    Um().EndGroup();
    const CGePoint bAfter = b->end;

    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_FALSE(a->IsDeleted());
    EXPECT_NEAR(a->start.x, aStart.x, 1e-12);
    EXPECT_NEAR(a->start.y, aStart.y, 1e-12);
    EXPECT_NEAR(b->end.x, bEnd.x, 1e-12);
    EXPECT_NEAR(b->end.y, bEnd.y, 1e-12);
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_NEAR(b->end.x, bAfter.x, 1e-12);
    EXPECT_NEAR(b->end.y, bAfter.y, 1e-12);
}

TEST_F(DbUndo, CopiesAlignExplodeAndJoinFlipTheirEntities)
{
    TestEnt* source = Add();
    TestEnt* copy = Add();
    TestEnt* piece1 = Add();
    TestEnt* piece2 = Add();
    TestEnt* joined = Add();
    TestEnt* replaced1 = Add();
    TestEnt* made2 = Add();
    TestEnt* replaced2 = Add();
    CYqList moves;
    EXPECT_NE(moves.Append(std::make_unique<CUndoEntMove>(copy->id, 5.0, -1.0)), nullptr);

    // The operations work with the recording switch off and append one record each.
    Um().BeginGroup();
    Um().SetRecordingSwitch(false);
    copy->Move({5.0, -1.0});
    source->SetDeleted(true);
    replaced1->SetDeleted(true);
    replaced2->SetDeleted(true);
    Um().SetRecordingSwitch(true);
    Um().AddSelCopy(*ListOf({copy}));
    Um().AddSelAlign(moves);
    Um().AddExplode({source->id, 2, piece1->id, piece2->id});
    Um().AddJoin(*ListOf({made2, replaced1, joined, replaced2}), kUndoJoinPairs);
    Um().EndGroup();

    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_TRUE(copy->IsDeleted());
    EXPECT_EQ(copy->start, (CGePoint{0.0, 0.0}));
    EXPECT_FALSE(source->IsDeleted());
    EXPECT_TRUE(piece1->IsDeleted());
    EXPECT_TRUE(piece2->IsDeleted());
    EXPECT_TRUE(made2->IsDeleted());
    EXPECT_TRUE(joined->IsDeleted());
    EXPECT_FALSE(replaced1->IsDeleted());
    EXPECT_FALSE(replaced2->IsDeleted());

    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_FALSE(copy->IsDeleted());
    EXPECT_EQ(copy->start, (CGePoint{5.0, -1.0}));
    EXPECT_TRUE(source->IsDeleted());
    EXPECT_FALSE(piece1->IsDeleted());
    EXPECT_FALSE(made2->IsDeleted());
    EXPECT_FALSE(joined->IsDeleted());
    EXPECT_TRUE(replaced1->IsDeleted());
    EXPECT_TRUE(replaced2->IsDeleted());
}

TEST_F(DbUndo, PolylineVertexRecordsRestoreWholeVertices)
{
    const std::vector<ZvUndoVertex> start{{{0, 0}, 0.5, 1.0, 2.0}, {{1, 0}, 0.0, 0.0, 0.0}, {{1, 1}, -0.3, 0.0, 0.0},
                                          {{0, 1}, 0.0, 3.0, 3.0}};
    TestPline* pl = AddPline(start);
    Um().BeginGroup();
    Um().AddPlineVerDel(*pl, 2); // before the vertex goes
    pl->vertices.erase(pl->vertices.begin() + 2);
    pl->vertices.insert(pl->vertices.begin() + 1, {{0.5, -1}, 0.2, 0.0, 0.0});
    Um().AddPlineVerAdd(*pl, 1);
    Um().AddPlineVerStart(*pl, 2); // the vertex at 2 becomes the first
    std::rotate(pl->vertices.begin(), pl->vertices.begin() + 2, pl->vertices.end());
    pl->ReverseVertices();
    Um().AddPlineReversed(*pl);
    Um().EndGroup();
    const auto after = pl->vertices;

    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_TRUE(SameVertices(pl->vertices, start));
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_TRUE(SameVertices(pl->vertices, after));
}

TEST_F(DbUndo, PolylineReductionKeepsTheVerticesItRemoved)
{
    const std::vector<ZvUndoVertex> start{{{0, 0}}, {{1, 0}}, {{2, 0}}, {{3, 0}}};
    TestPline* pl = AddPline(start);
    Um().BeginGroup();
    pl->vertices = {start.front(), start.back()};
    Um().AddPlineReduce(*pl, start);
    Um().EndGroup();
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_TRUE(SameVertices(pl->vertices, start));
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_EQ(pl->vertices.size(), 2u);
}

TEST_F(DbUndo, PolylineValuesComeBackWithTheirVertices)
{
    const std::vector<ZvUndoVertex> start{{{0, 0}, 0.5}, {{1, 0}, -0.25}, {{2, 0}}};
    TestPline* pl = AddPline(start);
    pl->values = {.plineFlags = 0x1, .fit = 0, .resolution = 64};
    const ZvUndoPlineValues before = pl->values;
    Um().BeginGroup();
    pl->values = {.plineFlags = 0x1, .fit = 99, .resolution = 15};
    for (ZvUndoVertex& v : pl->vertices)
        v.bulge = 0.0;
    Um().AddPlineValues(*pl, before, start);
    Um().EndGroup();
    const auto after = pl->vertices;
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_TRUE(SameVertices(pl->vertices, start));
    EXPECT_EQ(pl->values, before);
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_TRUE(SameVertices(pl->vertices, after));
    EXPECT_EQ(pl->values.fit, 99);
    EXPECT_EQ(pl->values.resolution, 15);
}

TEST_F(DbUndo, ImageResizeComesBackBothWays)
{
    auto* image = static_cast<TestImage*>(model->AddEntity(std::make_unique<TestImage>(model)));
    const ZvUndoImageSize old{64, 32, 0, 6.4, 3.2};
    image->size = old;
    Um().BeginGroup();
    image->size = {64, 32, 1, 12.8, 6.4};
    drw.OnImageResized(*image, old);
    Um().EndGroup();
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(image->size.mode, 0);
    EXPECT_EQ(image->size.width, 6.4);
    ASSERT_TRUE(Um().Redo(*model));
    EXPECT_EQ(image->size.mode, 1);
    EXPECT_EQ(image->size.height, 6.4);
}

// Entities freed while records, markers of the history and the event records still name them:
// undo and redo afterwards must not reach freed memory (the sanitizers watch).
TEST_F(DbUndo, FreedEntitiesAreNeverReachedByUndoOrRedo)
{
    struct Case {
        const char* name;
        std::function<void(DbUndo&)> free;
    };
    const std::vector<Case> cases{
        {"purge", [](DbUndo& t) { t.model->Purge(); }},
        {"clear block", [](DbUndo& t) { t.model->ClearEntities(); }},
        {"delete one", [](DbUndo& t) { t.model->Entities().Delete(t.model->Entities().Last()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnt* ent = Add();
        auto* pl = AddPline({{{0, 0}}, {{1, 1}}});
        Um().BeginGroup();
        drw.OnEntityAdded(*ent, false);
        ent->SetColor(0x80000002u);
        ent->SetDeleted(true);
        Um().AddPlineReduce(*pl, {});
        pl->SetDeleted(true);
        Um().EndGroup();
        c.free(*this);
        EXPECT_TRUE(Um().Undo(*model));
        EXPECT_TRUE(Um().Redo(*model));
        Um().Clear();
        model->ClearEntities();
    }
}

TEST_F(DbUndo, EntityFreedAfterItsRecordsWereDroppedIsFreedQuietly)
{
    TestEnt* ent = Add();
    Um().BeginGroup();
    ent->SetColor(0x80000002u);
    ent->SetDeleted(true);
    Um().EndGroup();
    ASSERT_TRUE(Um().Undo(*model));
    ent->SetDeleted(true);
    Um().BeginGroup(); // drops the undone group with its records
    Um().EndGroup();
    model->Purge();
    EXPECT_EQ(model->FirstEntity(), nullptr);
    EXPECT_FALSE(Um().Redo(*model));
    // The empty group left no step either.
    EXPECT_FALSE(Um().Undo(*model));
}

TEST_F(DbUndo, FreedEntityLeavesNoPlacementPointBehind)
{
    TestEnt* point = Add();
    TestEnt* kept = Add();
    EXPECT_NE(drw.Placements().Append(std::make_unique<ZvPlacement>(CGePoint{1.0, 2.0}, point)), nullptr);
    EXPECT_NE(drw.Placements().Append(std::make_unique<ZvPlacement>(CGePoint{3.0, 4.0}, kept)), nullptr);
    point->SetDeleted(true);
    model->Purge();
    ASSERT_EQ(drw.Placements().Count(), 1u);
    EXPECT_EQ(static_cast<ZvPlacement*>(drw.Placements().First())->point, kept);
}

TEST_F(DbUndo, ClearingTheDrawingEmptiesTheHistory)
{
    TestEnt* ent = Add();
    Um().BeginGroup();
    ent->SetKey(1);
    Um().EndGroup();
    drw.Clear(true);
    EXPECT_TRUE(Um().Records().Empty());
    EXPECT_EQ(Um().Position(), nullptr);
}

TEST_F(DbUndo, AHostOpeningAGroupDuringUndoCannotCutTheHistory)
{
    TestEnt* ent = Add();
    TestEnt* other = Add();
    Um().BeginGroup();
    ent->SetColor(0x80000001u);
    other->SetColor(0x80000001u);
    Um().EndGroup();
    Listen(kEventEntProp);
    eventLog().during = [this](ZvEventRec&) {
        Um().BeginGroup();
        Um().EndGroup();
    };
    ASSERT_TRUE(Um().Undo(*model));
    EXPECT_EQ(ent->Color(), kDbColorByLayer);
    EXPECT_EQ(other->Color(), kDbColorByLayer);
    EXPECT_EQ(Um().Records().Count(), 4u);
}

} // namespace
