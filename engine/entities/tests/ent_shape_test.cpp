// The shape: chaining of its members into paths and fill groups, the members it skips, its
// record, transforms about its base point, the snapshot's size and capacity, explode reports,
// properties and the factory's shapes.
#include "engine/entities/ent_shape.h"
#include "ent_test_support.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_ellipse.h"
#include "engine/entities/ent_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/runtime/api_state.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {

// The corners of the 10 x 10 square of the tests, counter-clockwise.
const std::array<CGePoint, 4> kShapeTestSquare{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};

// What one regeneration gives. The two vectors run in parallel, one entry for each polygon in the
// buffer's order, and are copies that outlive the buffer; the path count and the closed flag come
// from the shape itself.
struct ShapeRegenResult {
    int32_t paths = 0;
    bool closedFlag = false;
    std::vector<uint8_t> polygonFlags;
    std::vector<uint32_t> polygonSizes;
};

// Fixture whose shapes start empty. The lines and circles made by its helpers stay live in model
// space after AddEntity has copied them, so counts of the block's entities include these
// originals.
class ShapeTest : public EntDrawingTest {
protected:
    ZvDbShape* NewShape()
    {
        ZvDbShape* shape = entNewShape(*model);
        EXPECT_NE(shape, nullptr);
        return shape;
    }

    // Side i of the square, from corner i to the next one, or the other way.
    ZvDbLine* Side(int i, bool reversed)
    {
        // The remainder wraps the index, so side 5 is side 1, from (10, 0) to (10, 10). A negative
        // i must not be passed: its remainder can be negative and the cast would turn it into a
        // huge index.
        const CGePoint& a = kShapeTestSquare[static_cast<size_t>(i % 4)];
        const CGePoint& b = kShapeTestSquare[static_cast<size_t>((i + 1) % 4)];
        return AddLine(reversed ? b : a, reversed ? a : b);
    }

    ZvDbCircle* Circle(const CGePoint& centre, double radius)
    {
        ZvDbCircle* circle = entNewCircle(*model);
        EXPECT_NE(circle, nullptr);
        circle->centre = centre;
        circle->radius = radius;
        circle->Update();
        return circle;
    }

    // Updates the shape, regenerates it into a buffer of its own and copies out the results.
    // Settings such as the filling and the lineweight have to be stored before the call to show in
    // the flags.
    static ShapeRegenResult RegenOf(ZvDbShape& shape)
    {
        // The paths and the closed flag are the shape's as updated.
        shape.Update();
        CRegenBuffer buffer;
        buffer.Alloc();
        CYqList items;
        shape.Regen(items, nullptr, {.target = &buffer});
        ShapeRegenResult out;
        out.paths = shape.PathCount();
        out.closedFlag = shape.IsClosed();
        for (uint32_t i = 0; i < buffer.polygonCount; ++i) {
            out.polygonFlags.push_back(buffer.polygonFlags[i]);
            out.polygonSizes.push_back(buffer.polygonCounts[i]);
        }
        return out;
    }
};

TEST_F(ShapeTest, SquaresOfLinesInAnyOrderAndDirectionChainIntoOneClosedPolygon)
{
    std::mt19937 random(35);
    for (int round = 0; round < 40; ++round) {
        ZvDbShape* shape = NewShape();
        // Each next side meets the chain so far at its end or at its start.
        int low = static_cast<int>(random() % 4) + 4;
        // The sides used so far are the run from low to high. Four steps give four consecutive
        // numbers and so each side once: 4, 5, 3, 6 are the sides 0, 1, 3, 2. Starting at 4 or
        // more keeps low at 1 or above after three steps down, as Side needs.
        int high = low;
        for (int k = 0; k < 4; ++k) {
            const int next = k == 0 ? low : random() % 2 == 1 ? ++high : --low;
            ZvDbLine* side = Side(next, random() % 2 == 1);
            ASSERT_NE(shape->AddEntity(*side), nullptr);
        }
        // Without a filling the polygon's flags are kRegenClosed alone, which the comparison below
        // relies on.
        shape->SetNoFill();
        const ShapeRegenResult r = RegenOf(*shape);
        SCOPED_TRACE(round);
        EXPECT_EQ(r.paths, 1);
        EXPECT_TRUE(r.closedFlag);
        // Stops here on a wrong count, since the lines below read entry 0.
        ASSERT_EQ(r.polygonFlags.size(), 1u);
        EXPECT_EQ(r.polygonFlags[0], kRegenClosed);
        // The meeting points are merged: four corners, the first not repeated at the end.
        EXPECT_EQ(r.polygonSizes[0], 4u);
    }
}

TEST_F(ShapeTest, AllClosedShapesWithTheSolidFillingBecomeOneFilledGroup)
{
    struct Case {
        bool withCircle;
        int32_t lineweight;
        std::vector<uint8_t> flags;
    };
    // A lineweight other than 0, be it -1 or 25, adds 8 to each flag: 7 becomes 15, and 3 and 5
    // become 11 and 13. With the circle the group has two polygons, and 3 and 5 combined bit by
    // bit give the 7 of the single one.
    const Case cases[] = {
        {false, 0, {7}},
        {false, -1, {15}},
        {true, 0, {3, 5}},
        {true, 25, {11, 13}},
    };
    for (const Case& c : cases) {
        ZvDbShape* shape = NewShape();
        for (int k = 0; k < 4; ++k)
            shape->AddEntity(*Side(k, false));
        if (c.withCircle)
            shape->AddEntity(*Circle({5, 5}, 2));
        shape->SetSolidFill();
        shape->StoreLineweight(c.lineweight);
        const ShapeRegenResult r = RegenOf(*shape);
        EXPECT_EQ(r.polygonFlags, c.flags) << c.withCircle << " " << c.lineweight;
        // The four sides chain into one path and the circle is a path by itself.
        EXPECT_EQ(r.paths, c.withCircle ? 2 : 1);
    }
}

TEST_F(ShapeTest, OpenPathsAndClosedMembersCountAsSeparatePaths)
{
    ZvDbShape* shape = NewShape();
    // None of the three lines shares an end point with another, so nothing chains and each stays a
    // path.
    shape->AddEntity(*AddLine({0, 0}, {5, 0}));
    shape->AddEntity(*Circle({20, 0}, 1));
    shape->AddEntity(*AddLine({30, 0}, {40, 0}));
    shape->AddEntity(*AddLine({50, 0}, {60, 0}));
    shape->SetSolidFill();
    const ShapeRegenResult r = RegenOf(*shape);
    EXPECT_EQ(r.paths, 4);
    // One closed member does not make the shape closed; the open lines keep the flag off.
    EXPECT_FALSE(r.closedFlag);
    ASSERT_EQ(r.polygonFlags.size(), 4u);
    // Entries 0, 2 and 3 are the lines, in the order they were added. They carry no flags although
    // the solid filling is set. Entry 1 is the circle.
    EXPECT_EQ(r.polygonFlags[0], 0);
    EXPECT_EQ(r.polygonFlags[2], 0);
    EXPECT_EQ(r.polygonFlags[3], 0);
}

TEST_F(ShapeTest, DeletedHiddenAndSwitchedOffMembersAreSkipped)
{
    ZvDbLayer* off = drw.Layers().AddLayer(u"off");
    ASSERT_NE(off, nullptr);
    off->flags |= kLayerBitOff;
    // The rounds leave out the extra member in three ways: deleted, hidden, and on a layer that is
    // off.
    for (int skipped = 0; skipped < 3; ++skipped) {
        ZvDbShape* shape = NewShape();
        for (int k = 0; k < 4; ++k)
            shape->AddEntity(*Side(k, false));
        // The line lies away from the square, so if it were counted there would be two paths and
        // the closed flag would be off. The marks below go on the returned copy, as that is the
        // member the shape sees.
        ZvDbEntity* extra = shape->AddEntity(*AddLine({100, 100}, {200, 100}));
        ASSERT_NE(extra, nullptr);
        if (skipped == 0)
            extra->flags |= kEntFlagDeleted;
        else if (skipped == 1)
            extra->flags |= kEntFlagHidden;
        else
            extra->StoreLayer(off);
        const ShapeRegenResult r = RegenOf(*shape);
        EXPECT_EQ(r.paths, 1) << skipped;
        EXPECT_TRUE(r.closedFlag) << skipped;
    }
}

TEST_F(ShapeTest, MembersAreOwnedCopiesOutsideTheBlocksList)
{
    ZvDbLine* line = AddLine({0, 0}, {1, 1});
    ZvDbShape* shape = NewShape();
    // Counted after the line and the shape exist, so an unchanged number shows that the copy did
    // not join the block's list.
    const int32_t before = model->CountLiveEntities();
    ZvDbEntity* copy = shape->AddEntity(*line);
    ASSERT_NE(copy, nullptr);
    // The copy names the block as its own and yet has no identifier, which sets members apart from
    // entities in the list.
    EXPECT_EQ(copy->Block(), model);
    EXPECT_EQ(copy->id, 0u);
    EXPECT_EQ(model->CountLiveEntities(), before);
    EXPECT_FALSE(line->IsDeleted());
    EXPECT_EQ(shape->MemberCount(), 1);
    // Other classes are refused.
    EXPECT_EQ(shape->AddEntity(*shape), nullptr);
    // Neither the copy made above nor the refusal may leave a clone list set in the shared state.
    EXPECT_EQ(dbState().cloneList, nullptr);
}

TEST_F(ShapeTest, RecordsRoundTripWithoutDeletedMembersAndOldFilesTakeTheExtents)
{
    ZvDbShape* shape = NewShape();
    for (int k = 0; k < 4; ++k)
        shape->AddEntity(*Side(k, k % 2 == 1));
    ZvDbEntity* gone = shape->AddEntity(*AddLine({50, 50}, {60, 60}));
    // Still in the list when the shape is saved; the record must leave it out, so four of the five
    // members come back.
    gone->flags |= kEntFlagDeleted;
    shape->Update();
    // Both points differ from what the extents would give, so reading them back proves that they
    // were stored.
    shape->StoreBasePoint({3, 4});
    shape->StoreDirectionPoint({3, 14});
    const EntBytes bytes = EntSave(*shape);

    auto back = ZvDbShape::Create(model);
    ASSERT_TRUE(EntLoad(*back, bytes, kZvdVersion));
    EXPECT_EQ(back->MemberCount(), 4);
    EXPECT_EQ(back->BasePoint(), (CGePoint{3, 4}));
    EXPECT_EQ(back->DirectionPoint(), (CGePoint{3, 14}));
    EXPECT_EQ(EntSave(*back), EntSave(*back));

    // A file before the base point was stored: a record of this layout without it.
    ZvDbShape* circles = NewShape();
    circles->AddEntity(*Circle({0, 0}, 1));
    circles->AddEntity(*Circle({10, 10}, 1));
    const EntBytes current = EntSave(*circles);
    // The record ends with the base point and the direction point, two points of two 8-byte
    // numbers each, which makes 32 bytes.
    const EntBytes old(current.begin(), current.end() - 32);
    auto older = ZvDbShape::Create(model);
    // The older version number tells the loader not to expect the two points, so it has to work
    // them out.
    ASSERT_TRUE(EntLoad(*older, old, 127));
    EXPECT_EQ(older->MemberCount(), 2);
    // The circles cover -1 to 11 both ways, which puts the base at (5, 5); the direction point is
    // then set 100 to the right of it.
    EXPECT_EQ(older->BasePoint(), (CGePoint{5, 5}));
    EXPECT_EQ(older->DirectionPoint(), (CGePoint{105, 5}));
}

TEST_F(ShapeTest, BrokenRecordsFailToLoad)
{
    ZvDbShape* shape = NewShape();
    shape->AddEntity(*AddLine({0, 0}, {1, 0}));
    const EntBytes bytes = EntSave(*shape);
    // The whole record must load first, so that the failures below are due to the cuts.
    ASSERT_TRUE(EntLoad(*ZvDbShape::Create(model), bytes, kZvdVersion));
    // Every cut of the record fails.
    for (size_t n = 0; n < bytes.size(); ++n) {
        auto back = ZvDbShape::Create(model);
        EXPECT_FALSE(EntLoad(*back, EntBytes(bytes.begin(), bytes.begin() + static_cast<long>(n)), kZvdVersion)) << n;
    }
    // A lie in any 4-byte field either fails or reads a shape that saves again.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        // Each round spoils a fresh copy, so one field at a time is wrong. Read as a count, the
        // four bytes are 4294967295. Whether the load succeeds is left open; what matters is that
        // loading, and saving after a successful load, runs to its end.
        EntBytes lying = bytes;
        for (size_t i = 0; i < 4; ++i)
            lying[at + i] = 0xFF;
        auto back = ZvDbShape::Create(model);
        if (EntLoad(*back, lying, kZvdVersion))
            EntSave(*back);
    }
    // A member of a type a shape does not hold.
    const EntBytes header = EntSave(*NewShape());
    // An empty shape's record ends with a 4-byte member count and the 32 bytes of the two points.
    // Both are cut off, and a count of 1 followed by the type code of a text takes their place.
    EntBytes foreign(header.begin(), header.end() - 36);
    EntRecordWriter w;
    w.U32(1);
    w.U16(kEntTypeText);
    foreign.insert(foreign.end(), w.bytes.begin(), w.bytes.end());
    auto back = ZvDbShape::Create(model);
    EXPECT_FALSE(EntLoad(*back, foreign, kZvdVersion));
}

TEST_F(ShapeTest, TransformsMapEveryKindOfMemberAndTheBasePoint)
{
    ZvDbShape* shape = NewShape();
    shape->AddEntity(*AddLine({0, 0}, {10, 0}));
    shape->AddEntity(*Circle({5, 5}, 2));
    ZvDbEllipse* ellipse = entAddEllipse(*model, {20, 0}, 4, 2, 0, 0, 2 * std::numbers::pi);
    ASSERT_NE(ellipse, nullptr);
    shape->AddEntity(*ellipse);
    ZvDbRect* rect = entAddRect(*model, {-10, 0}, 4, 2, 0, 0, false);
    ASSERT_NE(rect, nullptr);
    shape->AddEntity(*rect);
    shape->Update();
    shape->SetBaseFromExtents();
    // The members reach from (-12, -2) to (24, 7), so the base is (6, 2.5) and the transforms must
    // take it to (95, 12).
    const CGePoint base = shape->BasePoint();

    // Turn by 90 degrees about the origin, then move by (100, 0) and double.
    CYqList transforms;
    // The entries stand in the reverse of the order in which they act: (10, 0) first turns to (0,
    // 10) and then goes to (100, 20).
    ASSERT_NE(transforms.Append(std::make_unique<CXmlTran>(CXmlTran::kMatrix, 2, 0, 0, 2, 100, 0)), nullptr);
    ASSERT_NE(transforms.Append(std::make_unique<CXmlTran>(CXmlTran::kMatrix, 0, 1, -1, 0, 0, 0)), nullptr);
    // Gives the expected place of a point by running the same list over a copy of it, so the
    // expectations follow if the matrices are changed.
    const auto map = [&](CGePoint p) {
        yqApplyTransforms(transforms, p.x, p.y);
        return p;
    };
    shape->Transform(transforms);
    // The casts below rely on the members keeping the order in which they were added: line,
    // circle, ellipse, rectangle.
    const auto* members = static_cast<const ZvDbEntity*>(shape->Members().First());
    const auto* line = static_cast<const ZvDbLine*>(members);
    EXPECT_NEAR(line->end.x, map({10, 0}).x, 1e-9);
    EXPECT_NEAR(line->end.y, map({10, 0}).y, 1e-9);
    const auto* circle = static_cast<const ZvDbCircle*>(members->NextEntity());
    EXPECT_NEAR(circle->centre.x, map({5, 5}).x, 1e-9);
    EXPECT_NEAR(circle->centre.y, map({5, 5}).y, 1e-9);
    EXPECT_NEAR(circle->radius, 4, 1e-9);
    const auto* e = static_cast<const ZvDbEllipse*>(members->NextEntity()->NextEntity());
    EXPECT_NEAR(e->centre.x, map({20, 0}).x, 1e-9);
    EXPECT_NEAR(e->centre.y, map({20, 0}).y, 1e-9);
    EXPECT_NEAR(e->radius1, 8, 1e-9);
    EXPECT_NEAR(e->radius2, 4, 1e-9);
    EXPECT_NEAR(e->rotation, std::numbers::pi / 2, 1e-9);
    const auto* r = static_cast<const ZvDbRect*>(members->NextEntity()->NextEntity()->NextEntity());
    EXPECT_NEAR(r->Centre().x, map({-10, 0}).x, 1e-9);
    EXPECT_NEAR(r->Centre().y, map({-10, 0}).y, 1e-9);
    // Width and height are measured along the rectangle's own axes, so the quarter turn does not
    // swap them and both just double.
    EXPECT_NEAR(r->Width(), 8, 1e-9);
    EXPECT_NEAR(r->Height(), 4, 1e-9);
    EXPECT_NEAR(shape->BasePoint().x, map(base).x, 1e-9);
    EXPECT_NEAR(shape->BasePoint().y, map(base).y, 1e-9);
}

TEST_F(ShapeTest, EditsAboutTheBasePointKeepItInPlace)
{
    ZvDbShape* shape = NewShape();
    for (int k = 0; k < 4; ++k)
        shape->AddEntity(*Side(k, false));
    shape->Update();
    shape->SetBaseFromExtents();
    const CGePoint base = shape->BasePoint();
    shape->Rotate(base, 0.7);
    // Compared exactly, not within a tolerance: an edit about the base point must not let it drift
    // by rounding.
    EXPECT_EQ(shape->BasePoint(), base);
    EXPECT_NEAR(shape->DirectionAngle(), 0.7, 1e-12);
    shape->Scale(base, 2, 3);
    EXPECT_EQ(shape->BasePoint(), base);
    // The direction grip turns the shape to the grip's angle.
    EXPECT_TRUE(shape->PutGrip(kShapeGripDirection, base, 1.2, 1));
    // The grip's angle is the one to reach, not a turn added to the angle before it.
    EXPECT_NEAR(shape->DirectionAngle(), 1.2, 1e-12);
    EXPECT_TRUE(shape->PutGrip(kShapeGripBase, {50, 60}, 0, 1));
    EXPECT_EQ(shape->BasePoint(), (CGePoint{50, 60}));
    // A shape has two grips here, so index 2 is refused.
    EXPECT_FALSE(shape->PutGrip(2, base, 0, 1));
}

TEST_F(ShapeTest, SnapshotsOfManyMembersStayWithinTheirCapacity)
{
    ZvDbShape* shape = NewShape();
    for (int k = 0; k < 40; ++k)
        shape->AddEntity(*Circle({static_cast<double>(k), 0}, 1));
    shape->Update();
    const int32_t size = shape->GetSnapshotSize();
    // The size grows with the members, a fixed part for each circle and one tail for the shape, so
    // callers have to ask for it before they allocate.
    EXPECT_EQ(size, 40 * (kCircleSnapshotSize + kShapeSnapshotMemberExtra) + kShapeSnapshotTail);

    // An undo buffer of the common size is left untouched.
    std::array<uint8_t, 128> small{};
    // A pattern that would show even a partial write before the refusal.
    small.fill(0xAB);
    EXPECT_FALSE(shape->SaveSnapshot(small));
    for (const uint8_t b : small)
        EXPECT_EQ(b, 0xAB);

    std::vector<uint8_t> full(static_cast<size_t>(size));
    ASSERT_TRUE(shape->SaveSnapshot(full));
    shape->Move({7, 8});
    // One byte too few is refused, and the complete snapshot must still restore the moved shape
    // afterwards.
    EXPECT_FALSE(shape->RestoreSnapshot(std::span<const uint8_t>(full.data(), full.size() - 1)));
    ASSERT_TRUE(shape->RestoreSnapshot(full));
    const auto* first = static_cast<const ZvDbCircle*>(shape->Members().First());
    EXPECT_EQ(first->centre, (CGePoint{0, 0}));
    // No base point was set in this case, so the restored one is the (0, 0) of a new shape.
    EXPECT_EQ(shape->BasePoint(), (CGePoint{0, 0}));
}

TEST_F(ShapeTest, ExplodeReportsEachPieceOnce)
{
    ZvDbShape* shape = NewShape();
    for (int k = 0; k < 3; ++k)
        shape->AddEntity(*Side(k, false));
    // Drops the events of building the shape, so that those counted below come from the explode
    // alone.
    Forget();
    int32_t count = 0;
    ZvDbEntity* first = nullptr;
    ASSERT_TRUE(shape->Explode(&count, &first));
    EXPECT_EQ(count, 3);
    ASSERT_NE(first, nullptr);
    // Members have the identifier 0; a piece gets a real one when it becomes an entity of the
    // block.
    EXPECT_NE(first->id, 0u);
    size_t added = 0;
    for (const EntSeenEvent& e : Seen())
        added += e.kind == kEventAddEntity ? 1 : 0;
    EXPECT_EQ(added, 3u);
    // An empty shape has no pieces: the call fails and still resets the count, which held 3 from
    // the call before.
    EXPECT_FALSE(NewShape()->Explode(&count, &first));
    EXPECT_EQ(count, 0);
}

TEST_F(ShapeTest, PropertiesCountMembersAndPaths)
{
    ZvDbShape* shape = NewShape();
    shape->AddEntity(*AddLine({0, 0}, {1, 0}));
    shape->AddEntity(*AddLine({5, 0}, {6, 0}));
    // The path count is the one left by the last update, so the shape has to be updated before the
    // property is read. The two lines do not meet and give two paths.
    RegenOf(*shape);
    std::u16string text;
    ASSERT_TRUE(shape->GetPropText(kShapePropNEnts, text));
    EXPECT_EQ(text, u"2");
    ASSERT_TRUE(shape->GetPropText(kShapePropNPaths, text));
    EXPECT_EQ(text, u"2");
    // The path count is offered as text only, while the member count also comes as a number in the
    // integer register.
    EXPECT_FALSE(shape->GetProp(kShapePropNPaths));
    ASSERT_TRUE(shape->GetProp(kShapePropNEnts));
    EXPECT_EQ(apiRegisters().integer, 2);
    EXPECT_EQ(shape->GetPropRowCount(), 4);
    // The member count follows from the list and cannot be written.
    EXPECT_FALSE(shape->PutPropText(kShapePropNEnts, u"3"));
}

TEST_F(ShapeTest, TheFactoryTakesWhatFollowsTheMarkOrTheSelection)
{
    // The mark itself is not taken, only the four sides added after it.
    ZvDbLine* mark = AddLine({0, 0}, {1, 0});
    for (int k = 0; k < 4; ++k)
        Side(k, false);
    ZvDbShape* shape = entAddShape(*model, mark);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->MemberCount(), 4);
    // The originals are gone; the mark and the shape stay.
    EXPECT_EQ(model->CountLiveEntities(), 2);
    EXPECT_EQ(shape->BasePoint(), (CGePoint{5, 5}));
    // Nothing follows the shape just added, so no second one is made.
    EXPECT_EQ(entAddShape(*model, shape), nullptr);

    ZvDbLine* picked = AddLine({0, 0}, {3, 3});
    model->Selection().SetEntity(*picked, true);
    ZvDbShape* fromSelection = entAddShapeFromSelection(*model, true);
    ASSERT_NE(fromSelection, nullptr);
    EXPECT_TRUE(picked->IsDeleted());
    // The picked line was deleted and must not stay counted as selected.
    EXPECT_EQ(model->CountSelectedEntities(), 0);

    // A selection of nothing a shape takes leaves no shape behind.
    model->Selection().SetEntity(*fromSelection, true);
    // The selection holds just a shape, which a shape refuses as a member. The count is taken
    // first, so an empty shape left behind would show as one more.
    const int32_t before = model->CountLiveEntities();
    EXPECT_EQ(entAddShapeFromSelection(*model, false), nullptr);
    EXPECT_EQ(model->CountLiveEntities(), before);
}

} // namespace

namespace {

TEST_F(ShapeTest, EachShapeEditIsOneUndoStepThatRestoresTheWholeShape)
{
    ZvDbShape* shape = NewShape();
    for (int k = 0; k < 4; ++k)
        shape->AddEntity(*Side(k, false));
    // Thirty circles make the snapshot far larger than the 128-byte buffer used above, so undo has
    // to keep the whole shape at its real size.
    for (int k = 0; k < 30; ++k)
        shape->AddEntity(*Circle({5, 5}, 1 + k * 0.1));
    shape->Update();
    shape->SetBaseFromExtents();
    // The saved record stands for the full state, so one comparison covers the members as well as
    // the shape's own points.
    const EntBytes saved = EntSave(*shape);
    const CGePoint base = shape->BasePoint();
    const CGePoint direction = shape->DirectionPoint();

    struct Edit {
        const char* name;
        void (*run)(ZvDbShape&);
    };
    const Edit edits[] = {
        {"move", [](ZvDbShape& s) { s.Move({3, -4}); }},
        {"scale", [](ZvDbShape& s) { s.Scale({1, 1}, 2, 0.5); }},
        {"rotate", [](ZvDbShape& s) { s.Rotate({0, 0}, 0.5); }},
        {"mirror", [](ZvDbShape& s) { s.Mirror({0, 0}, {1, 2}); }},
        {"base grip", [](ZvDbShape& s) { s.PutGrip(kShapeGripBase, {40, 40}, 0, 1); }},
        {"direction grip", [](ZvDbShape& s) { s.PutGrip(kShapeGripDirection, s.BasePoint(), 2.0, 1); }},
    };
    // Each edit starts from the original shape, because the round before it ended with an undo.
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        Forget();
        // Old records are dropped and the edit is put in a group of its own, so the records
        // counted below are its own and a single undo takes it back.
        drw.UndoManager().Clear();
        drw.UndoManager().BeginGroup();
        e.run(*shape);
        drw.UndoManager().EndGroup();
        EXPECT_TRUE(drw.modified);
        size_t geometry = 0;
        for (const CYqObject* r = drw.UndoManager().Records().First(); r; r = r->Next())
            geometry += r->kind == kUndoEntGeometry ? 1 : 0;
        // One record of the whole shape, none of its members.
        EXPECT_EQ(geometry, 1u);
        EXPECT_EQ(UndoRecords(), 0u);
        EXPECT_NE(EntSave(*shape), saved);
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(shape->BasePoint(), base);
        EXPECT_EQ(shape->DirectionPoint(), direction);
        EXPECT_EQ(EntSave(*shape), saved);
        // The redo must change the shape again, and the undo after it must reach the same bytes a
        // second time, which shows that the step can be repeated both ways.
        ASSERT_TRUE(drw.UndoManager().Redo(*model));
        EXPECT_NE(EntSave(*shape), saved);
        ASSERT_TRUE(drw.UndoManager().Undo(*model));
        EXPECT_EQ(EntSave(*shape), saved);
    }
}

} // namespace

namespace {

TEST_F(ShapeTest, CopiesTakeTheMembersAndFindTheirRecordsByNameInAnotherDrawing)
{
    ZvDbLayer* walls = drw.Layers().AddLayer(u"Walls");
    ASSERT_NE(walls, nullptr);
    ZvDbShape* shape = NewShape();
    ZvDbLine* line = AddLine({0, 0}, {4, 0});
    // The layer is set before AddEntity, so the member copy carries it.
    line->StoreLayer(walls);
    shape->AddEntity(*line);
    shape->AddEntity(*Circle({1, 1}, 1));
    shape->Update();
    shape->SetBaseFromExtents();

    auto* same = dynamic_cast<ZvDbShape*>(shape->CloneTo(model));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->MemberCount(), 2);
    EXPECT_EQ(same->BasePoint(), shape->BasePoint());
    // Within the same drawing the copy points at the very same layer.
    EXPECT_EQ(static_cast<const ZvDbEntity*>(same->Members().First())->Layer(), walls);

    ZvDbDrawing other;
    other.InitNew();
    // The name differs in case from the source's layer, so finding it shows that the match ignores
    // case.
    ZvDbLayer* otherWalls = other.Layers().AddLayer(u"WALLS");
    ASSERT_NE(otherWalls, nullptr);
    auto* moved = dynamic_cast<ZvDbShape*>(shape->CloneToDrawing(*other.Blocks().FirstBlock()));
    ASSERT_NE(moved, nullptr);
    const auto* first = static_cast<const ZvDbEntity*>(moved->Members().First());
    // The member must point at the other drawing's layer, since a pointer to the first drawing's
    // record would tie the two drawings together.
    EXPECT_EQ(first->Layer(), otherWalls);
    EXPECT_EQ(first->Block(), other.Blocks().FirstBlock());
    EXPECT_EQ(first->NextEntity()->Layer(), static_cast<ZvDbLayer*>(other.Layers().FindByName(u"0")));
}

TEST_F(ShapeTest, HitsGripsAndContourComeFromTheMembers)
{
    ZvDbShape* shape = NewShape();
    for (int k = 0; k < 4; ++k)
        shape->AddEntity(*Side(k, false));
    shape->Update();
    shape->SetBaseFromExtents();
    // Inside a window, or crossed by one.
    EXPECT_TRUE(shape->HitRect({-1, -1, 11, 11}, false, false, kRegenStepNone));
    // This window holds only parts of the bottom and left sides, so it misses when the whole shape
    // must lie inside and hits when crossing is enough.
    EXPECT_FALSE(shape->HitRect({-1, -1, 5, 5}, false, false, kRegenStepNone));
    EXPECT_TRUE(shape->HitRect({-1, -1, 5, 5}, true, false, kRegenStepNone));
    EXPECT_FALSE(shape->HitRect({3, 3, 7, 7}, true, false, kRegenStepNone));

    ZvGrip grip;
    ASSERT_TRUE(shape->GetGrip(kShapeGripBase, grip));
    EXPECT_EQ(grip.position, (CGePoint{5, 5}));
    EXPECT_EQ(grip.gripKind, kGripPoint);
    ASSERT_TRUE(shape->GetGrip(kShapeGripDirection, grip));
    EXPECT_EQ(grip.gripKind, kGripCenRot);
    // The direction point lies level with the base on its right until the shape is turned, which
    // is the angle 0.
    EXPECT_EQ(grip.angle, 0.0);
    EXPECT_FALSE(shape->GetGrip(2, grip));

    CYqList path;
    // One path element for each side, and the returned number agrees with the list.
    EXPECT_EQ(shape->GetPath(path, nullptr, nullptr), 4);
    EXPECT_EQ(path.Count(), 4u);
}

} // namespace
