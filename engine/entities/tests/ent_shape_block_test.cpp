// A block filled with the members of a shape for editing them: the copies, the recorded source,
// the base point and extents, what is refused, and the shape taking the block's entities back.
#include "engine/entities/ent_shape.h"
#include "ent_test_support.h"

#include "engine/database/db_block_table.h"
#include "engine/database/db_entity_consts.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_rect.h"

#include <cmath>
#include <random>

namespace {

// Builds shapes in model space, fills blocks from them, and compares the block's entities,
// recorded source, base point and extents with the shape's. ShapeOf copies its sources into a new
// shape and marks the originals deleted, so the copies alone make up the figure. FillFromShape
// then copies the members a second time, now into the block. The reverse path, SetFromBlock, puts
// the block's entities back into the shape, whose extents and member count must come out as they
// were. Refused fills must leave the block untouched.
class ShapeBlockTest : public EntDrawingTest {
protected:
    // Failures are reported with EXPECT here and in the other helpers, since the ASSERT macros
    // return without a value and do not compile in a function that returns one.
    ZvDbBlock* Target(std::u16string_view name = u"edit")
    {
        ZvDbBlock* block = drw.Blocks().AddBlock(name);
        EXPECT_NE(block, nullptr);
        return block;
    }

    // A shape of model space holding copies of the given entities, updated, its base point at
    // the centre of its extents; the originals are deleted.
    ZvDbShape* ShapeOf(std::initializer_list<ZvDbEntity*> sources)
    {
        ZvDbShape* shape = entNewShape(*model);
        EXPECT_NE(shape, nullptr);
        for (ZvDbEntity* e : sources) {
            EXPECT_NE(shape->AddEntity(*e), nullptr);
            // AddEntity has stored a copy, so marking the original leaves the member live.
            e->flags |= kEntFlagDeleted;
        }
        // The base point is worked out from the extents, so the update has to come before it.
        shape->Update();
        shape->SetBaseFromExtents();
        return shape;
    }

    ZvDbCircle* Circle(const CGePoint& centre, double radius)
    {
        ZvDbCircle* circle = entNewCircle(*model);
        EXPECT_NE(circle, nullptr);
        circle->centre = centre;
        circle->radius = radius;
        // The centre and radius are written straight into the fields, so the update must follow
        // them before the circle's extents are used.
        circle->Update();
        return circle;
    }

    // Walks the block in list order and leaves out deleted entities, so comparing the result
    // checks the order of the copies as well as their kinds.
    static std::vector<uint16_t> LiveTypes(const ZvDbBlock& block)
    {
        std::vector<uint16_t> types;
        for (const ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted())
                types.push_back(e->TypeCode());
        return types;
    }

    static void ExpectSameRect(const CGeRect& a, const CGeRect& b, double tolerance)
    {
        EXPECT_NEAR(a.left, b.left, tolerance);
        EXPECT_NEAR(a.bottom, b.bottom, tolerance);
        EXPECT_NEAR(a.right, b.right, tolerance);
        EXPECT_NEAR(a.top, b.top, tolerance);
    }
};

TEST_F(ShapeBlockTest, TheBlockTakesCopiesOfTheMembersTheShapeAsSourceAndItsBasePoint)
{
    ZvDbShape* shape =
        ShapeOf({AddLine({0, 0}, {10, 0}), Circle({5, 5}, 2), entAddRect(*model, {20, 0}, 4, 2, 0, 0, false)});
    // The extents run from (0, -1) to (22, 7) with their centre at (11, 3), so a base point of (7,
    // -3) shows that the block takes the stored point and does not work one out from the extents.
    shape->StoreBasePoint({7, -3});
    ZvDbBlock* target = Target();
    // Read once the shape and the block exist, so that the difference counts what the fill alone
    // uses up.
    const uint64_t idsBefore = drw.IdCounter();

    ASSERT_TRUE(target->FillFromShape(*shape));
    EXPECT_EQ(LiveTypes(*target), (std::vector<uint16_t>{kEntTypeLine, kEntTypeCircle, kEntTypeRect}));
    EXPECT_EQ(target->ShapeSource(), shape);
    EXPECT_EQ(target->BasePoint(), (CGePoint{7, -3}));
    ExpectSameRect(target->extents, shape->Extents(), 1e-9);
    // Each copy is an entity of the block with an identifier of its own; the shape keeps its members.
    EXPECT_EQ(drw.IdCounter(), idsBefore + 3);
    for (const ZvDbEntity* e = target->FirstEntity(); e; e = e->NextEntity())
        EXPECT_EQ(e->Block(), target);
    EXPECT_EQ(shape->MemberCount(), 3);
}

TEST_F(ShapeBlockTest, NothingToCopyIsRefusedAndLeavesTheBlockAsItWas)
{
    ZvDbLine* line = AddLine({0, 0}, {1, 1});
    ZvDbShape* empty = entNewShape(*model);
    ZvDbShape* allDeleted = ShapeOf({AddLine({0, 0}, {2, 0})});
    // The member stays in the shape's list and is just marked, so the refusal has to depend on
    // live members and not on an empty list.
    static_cast<ZvDbEntity*>(allDeleted->Members().First())->flags |= kEntFlagDeleted;
    struct Case {
        const char* what;
        const ZvDbEntity* source;
    };
    const Case cases[] = {{"not a shape", line}, {"an empty shape", empty}, {"only deleted members", allDeleted}};
    for (const Case& c : cases) {
        ZvDbBlock* target = Target(u"");
        // The deleted line would give a base point of (1, 0), so (1, 2) still standing afterwards
        // proves that the refused fill wrote nothing.
        target->SetBasePoint({1, 2});
        EXPECT_FALSE(target->FillFromShape(*c.source)) << c.what;
        EXPECT_EQ(target->FirstEntity(), nullptr) << c.what;
        EXPECT_EQ(target->ShapeSource(), nullptr) << c.what;
        EXPECT_EQ(target->BasePoint(), (CGePoint{1, 2})) << c.what;
    }
}

TEST_F(ShapeBlockTest, AFreedShapeIsNoLongerTheSource)
{
    ZvDbShape* shape = ShapeOf({AddLine({0, 0}, {10, 0})});
    ZvDbBlock* target = Target();
    ASSERT_TRUE(target->FillFromShape(*shape));
    shape->flags |= kEntFlagDeleted;
    // The flag only marks the shape; the purge is what frees it, and the block must drop its
    // pointer then or it would point at freed memory.
    model->Purge();
    EXPECT_EQ(target->ShapeSource(), nullptr);

    ZvDbShape* other = ShapeOf({AddLine({0, 0}, {3, 0})});
    // The block still holds the copy from the first fill, and a second fill must record the new
    // source all the same.
    ASSERT_TRUE(target->FillFromShape(*other));
    EXPECT_EQ(target->ShapeSource(), other);
    // Here the link is cut while the shape lives on.
    target->ForgetShapeSource();
    EXPECT_EQ(target->ShapeSource(), nullptr);
}

// Random figures of lines, circles and rectangles: the filled block covers what the shape covers,
// and the shape that takes the block's entities back is the figure it was.
TEST_F(ShapeBlockTest, ShapesFilledIntoABlockAndTakenBackKeepTheirFigure)
{
    // The fixed seed gives the same figures on each run of one build, so a failing round can be
    // repeated by its number.
    std::mt19937 random(4107);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_real_distribution<double> size(0.5, 80.0);
    for (int round = 0; round < 60; ++round) {
        ZvDbShape* shape = entNewShape(*model);
        // Between one and seven members, as an empty shape would be refused.
        const int members = 1 + static_cast<int>(random() % 7);
        for (int k = 0; k < members; ++k) {
            const CGePoint p{coordinate(random), coordinate(random)};
            ZvDbEntity* source = nullptr;
            switch (random() % 3) {
            case 0:
                source = AddLine(p, {coordinate(random), coordinate(random)});
                break;
            case 1:
                source = Circle(p, size(random));
                break;
            default:
                source = entAddRect(*model, p, size(random), size(random), 0, coordinate(random) / 100.0, false);
                break;
            }
            ASSERT_NE(shape->AddEntity(*source), nullptr);
            source->flags |= kEntFlagDeleted;
        }
        shape->Update();
        shape->SetBaseFromExtents();
        // Kept by value, because SetFromBlock below changes the shape that these extents are
        // compared with.
        const CGeRect figure = shape->Extents();

        ZvDbBlock* target = Target(u"");
        ASSERT_TRUE(target->FillFromShape(*shape)) << round;
        EXPECT_EQ(target->CountLiveEntities(), members) << round;
        ExpectSameRect(target->extents, figure, 1e-9);
        EXPECT_EQ(target->BasePoint(), shape->BasePoint()) << round;

        // No update follows this call, so it must itself leave the extents matching the members it
        // took.
        shape->SetFromBlock(*target);
        EXPECT_EQ(shape->MemberCount(), members) << round;
        ExpectSameRect(shape->Extents(), figure, 1e-9);
        // Clears out the originals marked deleted in this round, so they do not pile up over the
        // sixty rounds.
        model->Purge();
    }
}

} // namespace
