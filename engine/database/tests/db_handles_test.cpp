// Handles of drawings, records and entities: taken when a handle first leaves the engine, never
// by building or loading, and never resolving once their object is gone.
#include "db_block_test_support.h"
#include "engine/database/tests/db_file_test_support.h"
#include "db_event_test_support.h"

#include "engine/runtime/api_handles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

void Listen(int32_t eventId)
{
    dbGetEventRecord(eventId)->SetProc(LoggingProc, 0, 0);
}

class DbHandles : public ::testing::Test {
protected:
    DbHandles() { ResetEvents(); }
    ~DbHandles() override { ResetEvents(); }
    TestEntClassScope testClass;
};

TEST_F(DbHandles, BuildingAndLoadingTakeNoHandleAndFirstUseTakesExactlyOne)
{
    // The event record's own handle is the one the procedure is called with.
    Listen(kEventEntProp);
    ASSERT_NE(dbGetEventRecord(kEventEntProp)->Handle(), 0u);
    const size_t before = apiHandles().LiveCount();
    Bytes bytes;
    {
        ZvDbDrawing source;
        source.InitNew();
        ZvDbBlock* model = source.Blocks().FirstBlock();
        for (int i = 0; i < 3000; ++i)
            ASSERT_NE(AddTestEnt(*model, i, -i), nullptr);
        EXPECT_EQ(apiHandles().LiveCount(), before);
        bytes = ToMemory(source);
    }
    ZvDbDrawing drw;
    ASSERT_TRUE(drw.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(apiHandles().LiveCount(), before) << "a load registered objects";

    ZvDbEntity* first = drw.Blocks().FirstBlock()->FirstEntity();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->HasHandle());
    const ApiHandle h = first->Handle();
    EXPECT_NE(h, 0u);
    EXPECT_EQ(first->Handle(), h);
    EXPECT_EQ(apiHandleGet<ZvDbEntity>(h), first);
    EXPECT_EQ(apiHandles().LiveCount(), before + 1);

    // An event names its drawing, block and entity: those three leave the engine, nothing else.
    ZvDbEntity* second = first->NextEntity();
    second->SetColor(0x80000003u);
    EXPECT_TRUE(second->HasHandle());
    EXPECT_EQ(apiHandles().LiveCount(), before + 4);
}

// Entities come and go in rounds while the handles of the gone ones are kept and asked for again:
// none of them ever finds an object, though their slots are issued again and again.
TEST_F(DbHandles, HandlesOfFreedEntitiesNeverResolveThroughChurn)
{
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    std::vector<ApiHandle> gone;
    for (int round = 0; round < 200; ++round) {
        std::vector<ZvDbEntity*> made;
        for (int i = 0; i < 500; ++i)
            made.push_back(AddTestEnt(*model, round, i));
        for (ZvDbEntity* e : made) {
            const ApiHandle h = e->Handle();
            ASSERT_NE(h, 0u);
            ASSERT_EQ(apiHandleGet<ZvDbEntity>(h), e);
            if (h % 7 == 0)
                gone.push_back(h);
            e->SetDeleted(true);
        }
        model->Purge();
        for (const ApiHandle h : gone)
            ASSERT_EQ(apiHandles().Find(h, ApiHandleKind::Entity), nullptr) << "round " << round;
    }
    EXPECT_GT(gone.size(), 1000u);
}

} // namespace
