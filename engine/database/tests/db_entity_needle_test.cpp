// The needle data of entities against a fake needle plan: the table made from the plan, the index
// checks, needles the plan switches off, the writes of single and all needles, extended data of
// the hosts kept beside it, and blocks of the needle kind too short for the table.
#include "db_entity_test_support.h"

#include "engine/database/db_factory.h"
#include "engine/database/db_needle_hooks.h"

#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Tests the needle table that an entity keeps in its extended data, using a plan held in one
// static object. The fixture refills this plan and installs a hook that copies from it, so a test
// changes what the entities see by editing it in place. InitNeedleData then builds a block of 10
// bars by 100 needles at 12 bytes each, and the tests read it back through the needle calls or by
// raw offset. Hooks and class records are global, so the fixture puts the previous ones back after
// each test.
DbNeedlePlan& FakePlan()
{
    static DbNeedlePlan plan;
    return plan;
}

// Two bars of 5 and 8 needles at y 10 and 20, needle b of a bar at x = 1.5 b; needle (0, 2) is
// not active and needle (1, 3) off.
DbNeedlePlan TwoBars()
{
    DbNeedlePlan plan;
    for (const auto& [y, count] : {std::pair{10.0, 5}, std::pair{20.0, 8}}) {
        DbPlanBar bar;
        bar.position = y;
        // The steps of 1.5 are exact in a float, so the tests can compare positions with
        // EXPECT_EQ: needle 4 lies at 6.0 and needle 7 at 10.5.
        for (int i = 0; i < count; ++i)
            bar.needles.push_back({1.5 * i, false, false, false});
        plan.bars.push_back(bar);
    }
    // The two flags act at different times. notActive decides the state first written to the table
    // and can be overwritten later, while off masks the state on each read.
    plan.bars[0].needles[2].notActive = true;
    plan.bars[1].needles[3].off = true;
    return plan;
}

// Copies the bytes out because the span promises no alignment for a float. The offset must leave
// four bytes in the item: 0 gives x and 4 gives y.
float FloatAt(std::span<const uint8_t, 12> item, size_t offset)
{
    float f = 0.0F;
    std::memcpy(&f, item.data() + offset, sizeof f);
    return f;
}

// The drawing is a base class, so it exists before the constructor installs the hooks and is still
// there while the destructor takes them out.
class DbEntityNeedle : public ::testing::Test, public EntityDrawing {
protected:
    DbEntityNeedle()
    {
        // Some tests clear the bars, so the plan is made anew here and no test depends on the one
        // before it.
        FakePlan() = TwoBars();
        DbNeedleHooks hooks;
        // The hook ignores which drawing asks. Its false for a plan without bars is how a test
        // plays a drawing that has no needle plan.
        hooks.readPlan = [](const ZvDbDrawing&, DbNeedlePlan& plan) {
            plan = FakePlan();
            return !plan.bars.empty();
        };
        old = dbSetNeedleHooks(hooks);
        // The contour classes take needle data by their class records; the block reference's
        // record is the database's own.
        for (const uint16_t code : kContourCodes)
            oldClasses.emplace_back(code, dbSetEntityClass(code, {.make = MakeContour, .caps = kDbClassNeedleData}));
    }
    ~DbEntityNeedle() override
    {
        dbSetNeedleHooks(old);
        for (const auto& [code, cls] : oldClasses)
            dbSetEntityClass(code, cls);
    }

    // Gives a plain TestEnt for whichever code it is registered under, so the object has the
    // default test type and not that code.
    static std::unique_ptr<ZvDbEntity> MakeContour(ZvDbBlock& block)
    {
        return std::make_unique<TestEnt>(&block);
    }
    // Block references also take needle data but are left out here, because their own class record
    // must stay in place.
    static constexpr std::array<uint16_t, 6> kContourCodes{kEntTypeLine,    kEntTypePolyline, kEntTypeCircle,
                                                           kEntTypeArc,     kEntTypeEllipse,  kEntTypeRect};

    DbNeedleHooks old;
    // The class records that were replaced, each with its code, for the destructor to put back.
    std::vector<std::pair<uint16_t, DbEntityClass>> oldClasses;
};

TEST_F(DbEntityNeedle, TableTakesPositionsAndActiveNeedlesFromThePlan)
{
    TestEnt* line = Add();
    line->InitNeedleData(true);
    ASSERT_TRUE(line->HasNeedleData());
    EXPECT_EQ(line->XData()->Kind(), kXDataKindNeedle);
    // 10 bars * 100 needles * 12 bytes = 12000, whatever the size of the plan.
    EXPECT_EQ(line->XData()->Size(), 12000);
    EXPECT_TRUE((line->flags & kEntFlagXData) != 0);

    struct Case {
        int32_t a, b;
        float x, y;
        uint8_t state;
    };
    // Needle (0, 2) keeps its position but starts with state 0. Bar 0 has five needles, so (0, 7)
    // is a zero item like (2, 0) and (9, 99), which the plan does not reach either; reading them
    // still succeeds.
    for (const Case& c : {Case{0, 0, 0.0F, 10.0F, 1}, Case{0, 4, 6.0F, 10.0F, 1}, Case{0, 2, 3.0F, 10.0F, 0},
                          Case{1, 7, 10.5F, 20.0F, 1}, Case{0, 7, 0.0F, 0.0F, 0}, Case{9, 99, 0.0F, 0.0F, 0},
                          Case{2, 0, 0.0F, 0.0F, 0}}) {
        std::array<uint8_t, 12> item{};
        ASSERT_TRUE(line->GetNeedleItem(c.a, c.b, item)) << c.a << "," << c.b;
        EXPECT_EQ(FloatAt(item, 0), c.x) << c.a << "," << c.b;
        EXPECT_EQ(FloatAt(item, 4), c.y) << c.a << "," << c.b;
        EXPECT_EQ(item[8], c.state) << c.a << "," << c.b;
        EXPECT_EQ(item[9] | item[10] | item[11], 0);
    }
}

TEST_F(DbEntityNeedle, OnlyContourTypesInADrawingWithAPlanTakeNeedleData)
{
    for (const uint16_t type : {kEntTypeLine, kEntTypePolyline, kEntTypeCircle, kEntTypeArc, kEntTypeBlockRef,
                                kEntTypeEllipse, kEntTypeRect}) {
        TestEnt* e = Add(type);
        e->InitNeedleData(true);
        EXPECT_TRUE(e->HasNeedleData()) << type;
    }
    for (const uint16_t type : {kEntTypeText, kEntTypePoint, kEntTypeHatch}) {
        TestEnt* e = Add(type);
        e->InitNeedleData(true);
        EXPECT_FALSE(e->HasNeedleData()) << type;
    }
    // From here the hook returns false, so even a line gets no table.
    FakePlan().bars.clear();
    TestEnt* noPlan = Add();
    noPlan->InitNeedleData(true);
    EXPECT_FALSE(noPlan->HasNeedleData());
    // An entity without a block has no drawing whose plan could be asked for.
    TestEnt alone(nullptr);
    alone.InitNeedleData(true);
    EXPECT_FALSE(alone.HasNeedleData());
}

TEST_F(DbEntityNeedle, IndexIsValidBelowTheBarCountAndTheLargestNeedleCount)
{
    TestEnt* line = Add();
    EXPECT_FALSE(line->IsNeedleIndexValid(0, 0)); // no needle data yet
    line->InitNeedleData(true);
    struct Case {
        int32_t a, b;
        bool valid;
    };
    // The limit for b is the largest count of all bars, here 8, so (0, 7) is valid although bar 0
    // ends at needle 4. This range is narrower than the 10 by 100 that the table holds.
    for (const Case& c : {Case{0, 0, true}, Case{0, 7, true}, Case{1, 7, true}, Case{0, 8, false},
                          Case{2, 0, false}, Case{-1, 0, false}, Case{0, -1, false}, Case{INT32_MIN, 0, false},
                          Case{0, INT32_MAX, false}})
        EXPECT_EQ(line->IsNeedleIndexValid(c.a, c.b), c.valid) << c.a << "," << c.b;
    // The limits come from the plan at the time of the call: the table is still there, yet the
    // index is no longer valid.
    FakePlan().bars.clear();
    EXPECT_FALSE(line->IsNeedleIndexValid(0, 0));
}

TEST_F(DbEntityNeedle, SingleNeedleOperationsRefuseIndicesOutsideTheTable)
{
    TestEnt* line = Add();
    line->InitNeedleData(true);
    const std::vector<uint8_t> before(line->XData()->Bytes().begin(), line->XData()->Bytes().end());
    std::array<uint8_t, 12> item{};
    // The pattern differs from the table's contents, so an item written by mistake would show in
    // the comparison at the end.
    item.fill(0x55);
    uint8_t state = 7;
    // The bar and the needle need separate checks: (0, 100) would give offset 1200, which is
    // inside the block but belongs to needle (1, 0).
    for (const auto& [a, b] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{10, 0}, std::pair{0, 100},
                               std::pair{INT32_MIN, INT32_MIN}, std::pair{INT32_MAX, 3}}) {
        EXPECT_FALSE(line->GetNeedleState(a, b, state)) << a << "," << b;
        EXPECT_FALSE(line->GetNeedleItem(a, b, item)) << a << "," << b;
        EXPECT_FALSE(line->SetNeedleState(a, b, 1)) << a << "," << b;
        EXPECT_FALSE(line->SetNeedleItem(a, b, item)) << a << "," << b;
        line->SetAllNeedleStates(1, a, b);
        line->SetAllNeedleStates(0, a, b);
    }
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(state, 7);
    // The last call cleared every state, and the bad index set none.
    for (int32_t a = 0; a < 10; ++a)
        for (int32_t b = 0; b < 100; ++b) {
            ASSERT_TRUE(line->GetNeedleState(a, b, state));
            EXPECT_EQ(state, 0);
        }
    line->SetAllNeedleStates(1, 0, 0);
    std::vector<uint8_t> after(line->XData()->Bytes().begin(), line->XData()->Bytes().end());
    // Byte 8 of each item is its state. Putting the old states back leaves just the positions and
    // the padding to compare.
    for (size_t i = 8; i < after.size(); i += 12)
        after[i] = before[i];
    EXPECT_EQ(after, before); // positions untouched
}

TEST_F(DbEntityNeedle, NeedlesThePlanSwitchesOffReadZeroWhateverIsStored)
{
    TestEnt* line = Add();
    line->InitNeedleData(true);
    uint8_t state = 9;
    ASSERT_TRUE(line->SetNeedleState(1, 3, 1));
    ASSERT_TRUE(line->GetNeedleState(1, 3, state));
    EXPECT_EQ(state, 0);
    std::array<uint8_t, 12> item{};
    ASSERT_TRUE(line->GetNeedleItem(1, 3, item));
    EXPECT_EQ(item[8], 0);
    // Row 1 starts at 100 * 12 = 1200 and needle 3 lies 36 bytes further, so its state is byte
    // 1244.
    EXPECT_EQ(line->XData()->Bytes()[1200 + 3 * 12 + 8], 1); // the stored byte stays

    // Needle (0, 2) started as not active but can be switched on, unlike the needle that is off.
    line->SetAllNeedleStates(1, 0, 0);
    ASSERT_TRUE(line->GetNeedleState(0, 2, state));
    EXPECT_EQ(state, 1);
    ASSERT_TRUE(line->GetNeedleState(9, 99, state));
    EXPECT_EQ(state, 1);

    // With 0 as first argument all states are cleared and then the named needle alone is set.
    line->SetAllNeedleStates(0, 1, 6);
    int used = 0;
    for (int32_t a = 0; a < 10; ++a)
        for (int32_t b = 0; b < 100; ++b)
            used += line->GetNeedleState(a, b, state) && state == 1;
    EXPECT_EQ(used, 1);
    ASSERT_TRUE(line->GetNeedleState(1, 6, state));
    EXPECT_EQ(state, 1);

    std::array<uint8_t, 12> put{1, 2, 3, 4, 5, 6, 7, 8, 1, 0, 0, 0};
    // The last item takes bytes 11988 to 11999, so this write ends exactly at the end of the
    // block.
    ASSERT_TRUE(line->SetNeedleItem(9, 99, put));
    ASSERT_TRUE(line->GetNeedleItem(9, 99, item));
    EXPECT_EQ(item, put);
}

TEST_F(DbEntityNeedle, SwitchingOffFreesOnlyNeedleDataAndOnKeepsHostData)
{
    TestEnt* line = Add();
    ASSERT_TRUE(line->AllocXData(16, 4711, 3));
    line->XData()->Bytes()[0] = 42;
    // An entity has one block of extended data. Needle data does not displace a block of another
    // kind, so this call changes nothing.
    line->InitNeedleData(true);
    EXPECT_FALSE(line->HasNeedleData());
    line->InitNeedleData(false);
    ASSERT_NE(line->XData(), nullptr);
    EXPECT_EQ(line->XData()->Kind(), 4711);
    EXPECT_EQ(line->XData()->Bytes()[0], 42);

    TestEnt* other = Add();
    other->InitNeedleData(true);
    ASSERT_TRUE(other->HasNeedleData());
    other->InitNeedleData(false);
    EXPECT_EQ(other->XData(), nullptr);
    EXPECT_EQ(other->flags & kEntFlagXData, 0U);
    // Once the table is freed, a write fails and does not bring it back.
    EXPECT_FALSE(other->SetNeedleState(0, 0, 1));
    uint8_t state = 5;
    EXPECT_FALSE(other->GetNeedleState(0, 0, state));
    EXPECT_EQ(state, 5);
}

TEST_F(DbEntityNeedle, ShortBlocksOfTheNeedleKindAreNoNeedleData)
{
    TestEnt* line = Add();
    // Even 12 bytes, room for one whole item, are refused; the table counts only at its full size.
    for (const int32_t size : {1, 8, 12, 11999}) {
        ASSERT_TRUE(line->AllocXData(size, kXDataKindNeedle, 0));
        EXPECT_FALSE(line->HasNeedleData()) << size;
        EXPECT_FALSE(line->IsNeedleIndexValid(0, 0)) << size;
        std::array<uint8_t, 12> item{};
        EXPECT_FALSE(line->GetNeedleItem(9, 99, item)) << size;
        EXPECT_FALSE(line->SetNeedleItem(9, 99, item)) << size;
        // There is no result to check here. The call must not touch the short block, since item
        // (9, 99) would lie beyond its end.
        line->SetAllNeedleStates(0, 9, 99);
    }
    // Size and kind are enough for needle data, without a call to InitNeedleData.
    ASSERT_TRUE(line->AllocXData(12000, kXDataKindNeedle, 0));
    EXPECT_TRUE(line->HasNeedleData());
}

TEST_F(DbEntityNeedle, ClearingTheDrawingsNeedleDataKeepsHostData)
{
    TestEnt* withNeedles = Add();
    withNeedles->InitNeedleData(true);
    TestEnt* withHostData = Add();
    ASSERT_TRUE(withHostData->AllocXData(4, kXDataKindText, 0));
    drw.ClearNeedleData();
    EXPECT_FALSE(withNeedles->HasNeedleData());
    EXPECT_EQ(withNeedles->XData(), nullptr);
    ASSERT_NE(withHostData->XData(), nullptr);
    EXPECT_EQ(withHostData->XData()->Kind(), kXDataKindText);
}

TEST_F(DbEntityNeedle, PropertyRowSwitchesNeedleDataWithoutHooksOfItsOwn)
{
    TestEnt* line = Add();
    EXPECT_FALSE(dbEntityHasNeedleData(*line));
    // The result tells whether something changed, so a second switch to the same value returns
    // false.
    EXPECT_TRUE(dbSetEntityNeedleData(*line, true));
    EXPECT_TRUE(dbEntityHasNeedleData(*line));
    EXPECT_FALSE(dbSetEntityNeedleData(*line, true)); // nothing changed
    EXPECT_TRUE(dbSetEntityNeedleData(*line, false));
    EXPECT_FALSE(line->HasNeedleData());
}

} // namespace
