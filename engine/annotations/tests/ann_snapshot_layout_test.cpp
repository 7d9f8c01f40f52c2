// The snapshots of the angular dimension, the leader and the camera frame byte by byte: each is
// its values as little-endian doubles in a fixed order, of the class's snapshot size, so undo
// records written by any build restore alike.
#include "engine/entities/tests/ent_test_support.h"

#include "engine/annotations/ann_camera.h"
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_leader.h"
#include "engine/annotations/ann_register.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

class AnnSnapshotLayout : public EntDrawingTest {
protected:
    AnnSnapshotLayout() { annRegisterClasses(); }
};

std::vector<double> AnnSnapshotDoubles(const ZvDbEntity& entity)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(entity.GetSnapshotSize()));
    EXPECT_TRUE(entity.SaveSnapshot(bytes));
    std::vector<double> out(bytes.size() / sizeof(double));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(double));
    return out;
}

} // namespace

TEST_F(AnnSnapshotLayout, EachSnapshotIsItsValuesInOrder)
{
    struct Case {
        const char* what;
        int32_t size;
        // Makes the entity and gives the values its snapshot holds, in order.
        std::function<ZvDbEntity*(ZvDbBlock& block, std::vector<double>& values)> make;
    };
    const Case cases[] = {
        {"angular dimension", 160,
         [](ZvDbBlock& block, std::vector<double>& v) -> ZvDbEntity* {
             ZvDbDimAng* d = annAddDimAng(block, {10, 20}, {60, 20}, {10, 70}, {40, 50}, 0.4);
             if (!d)
                 return nullptr;
             v = {d->Centre().x, d->Centre().y};
             for (int32_t n = 1; n <= 4; ++n)
                 v.insert(v.end(), {d->DefPoint(n).x, d->DefPoint(n).y});
             v.insert(v.end(), {d->ArcStart().x, d->ArcStart().y, d->ArcEnd().x, d->ArcEnd().y, d->ArcPoint().x,
                                d->ArcPoint().y, d->TextPoint().x, d->TextPoint().y, d->Radius(), d->TextPos()});
             return d;
         }},
        {"leader", 80,
         [](ZvDbBlock& block, std::vector<double>& v) -> ZvDbEntity* {
             ZvDbLeader* l = annAddLeader(block, {5, 6}, {40, 30}, u"note", 4.5);
             if (!l)
                 return nullptr;
             v = {l->ArrowPoint().x,  l->ArrowPoint().y,  l->LandingStart().x, l->LandingStart().y,
                  l->LandingEnd().x,  l->LandingEnd().y,  l->TextPoint().x,    l->TextPoint().y,
                  l->LandingDistance(), l->LeaderAngle()};
             return l;
         }},
        {"camera frame", 32,
         [](ZvDbBlock& block, std::vector<double>& v) -> ZvDbEntity* {
             ZvDbCamera* c = annAddCamview(block, -3.5, 2.25, 16, 9);
             if (!c)
                 return nullptr;
             v = {c->Frame().left, c->Frame().bottom, c->Frame().right, c->Frame().top};
             return c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> values;
        ZvDbEntity* entity = c.make(*model, values);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetSnapshotSize(), c.size);
        ASSERT_EQ(values.size() * sizeof(double), static_cast<size_t>(c.size));
        EXPECT_EQ(AnnSnapshotDoubles(*entity), values);
        // A shorter buffer takes nothing; the bytes restore into a copy that then saves the same.
        std::vector<uint8_t> bytes(static_cast<size_t>(c.size));
        EXPECT_FALSE(entity->SaveSnapshot(std::span<uint8_t>(bytes).first(bytes.size() - 1)));
        ASSERT_TRUE(entity->SaveSnapshot(bytes));
        EXPECT_FALSE(entity->RestoreSnapshot(std::span<const uint8_t>(bytes).first(bytes.size() - 1)));
        ASSERT_TRUE(entity->RestoreSnapshot(bytes));
        EXPECT_EQ(AnnSnapshotDoubles(*entity), values);
    }
}
