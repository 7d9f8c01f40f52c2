// What a reference keeps of its block: extents as the walk over every entity of the block gives
// them, under any transform, taken again after the block changes; and a load of many references
// to a block of many entities that visits each entity once, not once per reference.
#include "ent_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/entities/ent_circle.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The reference's extents of one copy as a walk over every entity of its block gives them.
CGeRect WalkedExtents(const ZvDbBlockRef& ref)
{
    const CGeXform link = CGeXform::Make(ref.RefBlock()->BasePoint(), ref.Position(), ref.ScaleX(), ref.ScaleY(),
                                         ref.Angle(), nullptr);
    CGeRect all;
    bool first = true;
    for (const ZvDbEntity* e = ref.RefBlock()->FirstEntity(); e; e = e->NextEntity()) {
        CGeRect mapped;
        geRectTransformExtents(e->Extents(), &link, mapped);
        if (first)
            all = mapped;
        else
            geRectUnion(mapped, all);
        first = false;
    }
    return all;
}

void ExpectNear(const CGeRect& a, const CGeRect& b)
{
    const double tolerance = 1e-9 * (1.0 + std::fabs(b.right - b.left) + std::fabs(b.top - b.bottom));
    EXPECT_NEAR(a.left, b.left, tolerance);
    EXPECT_NEAR(a.bottom, b.bottom, tolerance);
    EXPECT_NEAR(a.right, b.right, tolerance);
    EXPECT_NEAR(a.top, b.top, tolerance);
}

// A drawing of one block of `entities` lines and `refs` references to it; the visits its load made.
int64_t LoadVisits(int32_t entities, int32_t refs)
{
    ZvDbDrawing d;
    d.InitNew();
    ZvDbBlock* block = d.Blocks().AddBlock(u"Parts");
    for (int32_t i = 0; i < entities; ++i)
        EXPECT_NE(entAddLine(*block, {i * 1.0, 0.0}, {i + 0.5, 2.0}), nullptr);
    ZvDbBlock& model = *d.Blocks().FirstBlock();
    for (int32_t i = 0; i < refs; ++i)
        EXPECT_NE(model.AddBlockRef(block, {i * 10.0, i * 3.0}, 1.0, 1.0, i * 0.1), nullptr);
    const EntBytes bytes = EntDrawingFile(d);
    ZvDbDrawing back;
    const int64_t before = dbBlockRefVisits();
    EXPECT_TRUE(back.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return dbBlockRefVisits() - before;
}

} // namespace

TEST_F(EntDrawingTest, AReferencesExtentsAreThoseOfEveryEntityOfItsBlockUnderAnyTransform)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    ZvDbBlock* block = drw.Blocks().AddBlock(u"Shapes");
    for (int32_t i = 0; i < 40; ++i) {
        if (i % 3 == 0) {
            ZvDbCircle* circle = entNewCircle(*block);
            circle->SetCenter({coordinate(random), coordinate(random)});
            circle->SetRadius(1.0 + i);
            circle->Update();
        } else {
            entAddLine(*block, {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)});
        }
    }
    struct Place {
        double scaleX;
        double scaleY;
        double angle;
    };
    const Place places[] = {{1, 1, 0}, {2, 0.5, 0}, {-1, 1, 0}, {1, 1, 0.7}, {3, -2, 2.1}, {1e-3, 1e3, 4.0}};
    std::vector<ZvDbBlockRef*> refs;
    for (const Place& p : places) {
        refs.push_back(model->AddBlockRef(block, {12.0, -7.0}, p.scaleX, p.scaleY, p.angle));
        ASSERT_NE(refs.back(), nullptr);
        SCOPED_TRACE(p.angle);
        ExpectNear(refs.back()->SingleExtents(), WalkedExtents(*refs.back()));
    }
    // The block changes: an entity moved, one added and one freed; each reference taken again.
    block->FirstEntity()->Move({500.0, -300.0});
    entAddLine(*block, {-900.0, 0.0}, {-899.0, 1.0});
    block->RemoveEntity(*block->FirstEntity()->NextEntity());
    for (ZvDbBlockRef* ref : refs) {
        ref->Update();
        ExpectNear(ref->SingleExtents(), WalkedExtents(*ref));
    }
    // Without rotation the extents are exactly those of the walk.
    const CGeRect exact = WalkedExtents(*refs[1]);
    const CGeRect& kept = refs[1]->SingleExtents();
    EXPECT_TRUE(kept.left == exact.left && kept.bottom == exact.bottom && kept.right == exact.right &&
                kept.top == exact.top);
}

// The references visited per load follow the file's size: twice the references cost twice the
// visits beyond the block's own, not twice the references times the block's entities.
TEST(EntBlockRefBounds, ALoadVisitsEachEntityOfABlockOnceForAllItsReferences)
{
    constexpr int32_t kEntities = 1000;
    const int64_t few = LoadVisits(kEntities, 100);
    const int64_t many = LoadVisits(kEntities, 400);
    EXPECT_LT(few, 4 * (kEntities + 100));
    EXPECT_LT(many, 4 * (kEntities + 400));
    EXPECT_LT(many - few, 4 * 300);
}
