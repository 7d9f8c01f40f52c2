// The handle table: issuing, looking up and freeing handles, and refusing every handle that is not
// a live one of the kind asked for.
#include "engine/runtime/api_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// Exercises the handle table on small tables of its own, and ApiHandleReg on the engine's one
// table. A Thing serves only as a distinct address to register; its value is not read. Several
// tests pass a small object limit or reuse delay, so that reuse, a full table and retirement come
// about after a few calls. Expected slot numbers rest on slots being issued from 1 upwards in a
// fresh table.
struct Thing {
    int value = 0;
};

TEST(ApiHandleTable, RegisteredObjectsAreFoundByHandleAndKind)
{
    ApiHandleTable table;
    Thing drawing, layer, line, window;
    const ApiHandle hDrw = table.Register(&drawing, ApiHandleKind::Drawing);
    const ApiHandle hLayer = table.Register(&layer, ApiHandleKind::TableRecord, 1);
    const ApiHandle hLine = table.Register(&line, ApiHandleKind::Entity, 101);
    const ApiHandle hWnd = table.Register(&window, ApiHandleKind::DrawingWindow);

    const std::array handles{hDrw, hLayer, hLine, hWnd};
    for (const ApiHandle h : handles)
        EXPECT_NE(h, 0u);
    EXPECT_EQ(table.Get<Thing>(hDrw, ApiHandleKind::Drawing), &drawing);
    // Find without a sub-kind ignores the stored one, so the layer is found both ways.
    EXPECT_EQ(table.Get<Thing>(hLayer, ApiHandleKind::TableRecord), &layer);
    EXPECT_EQ(table.Get<Thing>(hLayer, ApiHandleKind::TableRecord, 1), &layer);
    EXPECT_EQ(table.Get<Thing>(hLine, ApiHandleKind::Entity, 101), &line);
    EXPECT_EQ(table.Get<Thing>(hWnd, ApiHandleKind::DrawingWindow), &window);
    EXPECT_EQ(table.LiveCount(), 4u);
}

TEST(ApiHandleTable, WrongKindOrSubKindIsRefused)
{
    ApiHandleTable table;
    Thing layer, line;
    const ApiHandle hLayer = table.Register(&layer, ApiHandleKind::TableRecord, 1);
    const ApiHandle hLine = table.Register(&line, ApiHandleKind::Entity, 101);

    // A block export given a layer; a polyline export given a line; a drawing export given either.
    EXPECT_EQ(table.Find(hLayer, ApiHandleKind::TableRecord, 10), nullptr);
    EXPECT_EQ(table.Find(hLine, ApiHandleKind::Entity, 102), nullptr);
    EXPECT_EQ(table.Find(hLayer, ApiHandleKind::Drawing), nullptr);
    EXPECT_EQ(table.Find(hLine, ApiHandleKind::TableRecord), nullptr);
    // None is 0, the kind of a free slot, but a live slot has another kind, so asking for None
    // finds nothing.
    EXPECT_EQ(table.Find(hLine, ApiHandleKind::None), nullptr);
}

TEST(ApiHandleTable, FreedObjectsHandleFailsEvenAfterItsSlotIsTakenAgain)
{
    ApiHandleTable table(kApiHandleMaxObjects, 0); // reuse a freed slot at once
    Thing first, second;
    const ApiHandle old = table.Register(&first, ApiHandleKind::Entity, 101);
    EXPECT_TRUE(table.Unregister(old));
    EXPECT_EQ(table.Find(old, ApiHandleKind::Entity), nullptr);
    EXPECT_FALSE(table.Unregister(old));

    // With a delay of 0 the single free slot is taken again. The old handle was generation 1 of
    // slot 1, 4194305; the new one is generation 2 of it, 8388609.
    const ApiHandle fresh = table.Register(&second, ApiHandleKind::Entity, 101);
    EXPECT_EQ(fresh & kApiHandleIndexMask, old & kApiHandleIndexMask);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(table.Find(old, ApiHandleKind::Entity), nullptr);
    // The slot is live again here, so only the generation tells the old handle from the new one;
    // without that check this call would free the second object's handle.
    EXPECT_FALSE(table.Unregister(old));
    EXPECT_EQ(table.Find(fresh, ApiHandleKind::Entity), &second);
}

TEST(ApiHandleTable, NothingIsRegisteredForANullObjectOrNoKind)
{
    ApiHandleTable table;
    Thing thing;
    EXPECT_EQ(table.Register(nullptr, ApiHandleKind::Drawing), 0u);
    EXPECT_EQ(table.Register(&thing, ApiHandleKind::None), 0u);
    EXPECT_EQ(table.LiveCount(), 0u);
    // Handle 0 names slot 0, which LiveSlot refuses by its index.
    EXPECT_FALSE(table.Unregister(0));
}

TEST(ApiHandleTable, ForgedValuesAreRefusedWithoutBeingFollowed)
{
    ApiHandleTable table;
    std::vector<std::unique_ptr<Thing>> things;
    std::unordered_map<ApiHandle, Thing*> issued;
    for (int i = 0; i < 1000; ++i) {
        things.push_back(std::make_unique<Thing>());
        issued[table.Register(things.back().get(), ApiHandleKind::Entity, 101)] = things.back().get();
    }
    // Small numbers, the addresses of the objects and the extremes are never handles.
    const std::array<ApiHandle, 7> fixed{0u, 1u, 2u, 1000u, kApiHandleIndexMask, 0xFFFFFFFFu, 0x80000000u};
    // The values fail for different reasons: 1, 2 and 1000 name slots in use but carry generation
    // 0; the index mask and 0xFFFFFFFF name a slot beyond the 1001 that exist; 0 and 0x80000000
    // name slot 0.
    for (const ApiHandle h : fixed)
        EXPECT_EQ(table.Find(h, ApiHandleKind::Entity), nullptr) << h;
    for (const auto& t : things) {
        const auto address = static_cast<ApiHandle>(reinterpret_cast<uintptr_t>(t.get()));
        // The low 32 bits of an address may happen to equal an issued handle, which Find would
        // rightly resolve, so such a value is left out.
        if (!issued.contains(address)) {
            EXPECT_EQ(table.Find(address, ApiHandleKind::Entity), nullptr);
        }
    }
    // A random value finds an object only when it is exactly one of the issued handles.
    std::mt19937 random(20090213);
    // The expected result comes from the map, so a draw that hits one of the issued handles,
    // 4194305 to 4195304, is no failure. The fixed seed gives the same draws on each run.
    for (int i = 0; i < 200000; ++i) {
        const ApiHandle h = random();
        const auto found = issued.find(h);
        EXPECT_EQ(table.Find(h, ApiHandleKind::Entity), found == issued.end() ? nullptr : found->second) << h;
    }
}

TEST(ApiHandleTable, FreedSlotWaitsUntilEnoughSlotsAreFree)
{
    ApiHandleTable table(kApiHandleMaxObjects, 4);
    std::array<Thing, 8> things;
    std::array<ApiHandle, 8> handles{};
    for (size_t i = 0; i < 4; ++i)
        handles[i] = table.Register(&things[i], ApiHandleKind::Quad);
    for (size_t i = 0; i < 3; ++i)
        table.Unregister(handles[i]);
    // Three free slots: a new object takes a new slot.
    handles[4] = table.Register(&things[4], ApiHandleKind::Quad);
    // The first four objects hold slots 1 to 4, and three free slots are below the delay of 4, so
    // the table grows to slot 5.
    EXPECT_EQ(handles[4] & kApiHandleIndexMask, 5u);
    // Four free slots: the one freed first is taken first.
    table.Unregister(handles[3]);
    handles[5] = table.Register(&things[5], ApiHandleKind::Quad);
    // Slot 1 comes back with generation 2, which is why handles[0] must still fail in the loop
    // below.
    EXPECT_EQ(handles[5] & kApiHandleIndexMask, handles[0] & kApiHandleIndexMask);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(table.Find(handles[i], ApiHandleKind::Quad), nullptr);
}

TEST(ApiHandleTable, SlotWhoseGenerationsAreSpentIsRetiredNotReused)
{
    // With one slot and no delay, each round must take the same slot again, one generation higher.
    ApiHandleTable table(1, 0);
    Thing thing;
    std::vector<ApiHandle> issued;
    // Generation 0 is never issued, so the one slot gives kApiHandleGenerations - 1 handles.
    for (uint32_t n = 1; n < kApiHandleGenerations; ++n) {
        const ApiHandle h = table.Register(&thing, ApiHandleKind::StatusBar);
        ASSERT_NE(h, 0u) << n;
        // A generation of at least 1 puts each handle at 4194304 or above.
        ASSERT_GE(h, uint32_t{1} << kApiHandleIndexBits) << n;
        ASSERT_TRUE(table.Unregister(h));
        issued.push_back(h);
    }
    // The last round frees generation 1023, and Unregister then retires the slot instead of
    // queueing it.
    EXPECT_EQ(table.RetiredCount(), 1u);
    // The retired slot is not in the free queue and the table may not grow past one slot, so
    // Register has nothing to give.
    EXPECT_EQ(table.Register(&thing, ApiHandleKind::StatusBar), 0u);
    for (const ApiHandle h : issued)
        ASSERT_EQ(table.Find(h, ApiHandleKind::StatusBar), nullptr);
}

TEST(ApiHandleTable, ChurnNeverLetsAFreedHandleResolve)
{
    // Four slots, each taken again at once, so that every slot runs through all its generations;
    // objects come and go at random until no slot is left to issue.
    ApiHandleTable table(4, 0);
    std::array<Thing, 4> things;
    std::array<ApiHandle, 4> live{};
    std::vector<ApiHandle> freed;
    std::mt19937 random(5);
    while (table.RetiredCount() < live.size()) {
        const size_t i = random() % live.size();
        // An entry is 0 before its first registration, and again once its slot is retired and no
        // other is free.
        if (live[i] != 0) {
            ASSERT_TRUE(table.Unregister(live[i]));
            freed.push_back(live[i]);
        }
        live[i] = table.Register(&things[i], ApiHandleKind::Entity, 101);
        if (live[i] != 0) {
            ASSERT_EQ(table.Find(live[i], ApiHandleKind::Entity), &things[i]);
        }
        // Each pass looks up only every 97th freed handle; the loop at the end covers them all.
        for (size_t k = 0; k < freed.size(); k += 97)
            ASSERT_EQ(table.Find(freed[k], ApiHandleKind::Entity), nullptr) << freed[k];
    }
    // Four slots with 1023 generations each give 4092 handles, and the loop ends only when all of
    // them have been issued and freed.
    EXPECT_EQ(freed.size(), live.size() * (kApiHandleGenerations - 1));
    std::sort(freed.begin(), freed.end());
    // After sorting, a handle issued twice would stand next to its copy.
    EXPECT_EQ(std::adjacent_find(freed.begin(), freed.end()), freed.end()) << "a handle was issued twice";
    for (const ApiHandle h : freed)
        ASSERT_EQ(table.Find(h, ApiHandleKind::Entity), nullptr) << h;
}

TEST(ApiHandleTable, FullTableGivesNoHandleUntilOneIsFreed)
{
    ApiHandleTable table(3);
    std::array<Thing, 4> things;
    std::array<ApiHandle, 3> handles{};
    for (size_t i = 0; i < 3; ++i)
        handles[i] = table.Register(&things[i], ApiHandleKind::EventRecord);
    EXPECT_EQ(table.Register(&things[3], ApiHandleKind::EventRecord), 0u);

    // Once the table is full a freed slot is taken at once, whatever the reuse delay.
    table.Unregister(handles[1]);
    const ApiHandle h = table.Register(&things[3], ApiHandleKind::EventRecord);
    EXPECT_NE(h, 0u);
    // Slot 2 is issued again, with generation 2 in place of 1, so the value differs from the freed
    // handle.
    EXPECT_NE(h, handles[1]);
    EXPECT_EQ(table.Find(h, ApiHandleKind::EventRecord), &things[3]);
}

TEST(ApiHandleTable, ManyObjectsKeepTheirHandlesWhileOthersComeAndGo)
{
    ApiHandleTable table;
    constexpr size_t kCount = 300000;
    std::vector<Thing> things(kCount);
    std::vector<ApiHandle> handles(kCount);
    for (size_t i = 0; i < kCount; ++i)
        handles[i] = table.Register(&things[i], ApiHandleKind::Entity, static_cast<uint16_t>(101 + i % 30));
    for (size_t i = 0; i < kCount; i += 3)
        ASSERT_TRUE(table.Unregister(handles[i]));
    // Of the 100000 slots just freed, 98977 are taken again, oldest first; that leaves 1023 free,
    // below the delay of 1024, so the last 1023 objects get new slots.
    for (size_t i = 0; i < kCount; i += 3)
        handles[i] = table.Register(&things[i], ApiHandleKind::Entity, static_cast<uint16_t>(101 + i % 30));
    EXPECT_EQ(table.LiveCount(), kCount);
    // Sub-kinds run from 101 to 130 by index, so a handle that led to the wrong slot would fail on
    // the address even where the sub-kind matched.
    for (size_t i = 0; i < kCount; ++i)
        ASSERT_EQ(table.Find(handles[i], ApiHandleKind::Entity, static_cast<uint16_t>(101 + i % 30)), &things[i]) << i;
}

// Meets the ApiHandleClass concept by naming a kind and itself as HandleClass; without both,
// Acquire and apiHandleGet would not compile for it.
struct Lazy {
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::PolylineVertex;
    using HandleClass = Lazy;
    ApiHandle Handle() const { return reg.Acquire(this); }
    // Mutable because the const Handle() may have to store a newly taken handle in it.
    mutable ApiHandleReg reg;
};

TEST(ApiHandleReg, OwnerIsRegisteredOnFirstUseOnlyAndFreedWithIt)
{
    // The engine's table is shared by the whole process, so counts are compared with this starting
    // value, not with 0.
    const size_t before = apiHandles().LiveCount();
    ApiHandle h = 0;
    {
        Lazy vertex;
        EXPECT_EQ(vertex.reg.Peek(), 0u);
        EXPECT_EQ(apiHandles().LiveCount(), before);
        h = vertex.Handle();
        EXPECT_EQ(vertex.Handle(), h);
        EXPECT_EQ(apiHandles().LiveCount(), before + 1);
        EXPECT_EQ(apiHandleGet<Lazy>(h), &vertex);
    }
    // Leaving the block destroyed the member reg, whose destructor freed the slot; the handle
    // value kept here is now stale.
    EXPECT_EQ(apiHandleGet<Lazy>(h), nullptr);
    EXPECT_EQ(apiHandles().LiveCount(), before);
}

TEST(ApiHandleReg, ReleasedHandleFailsWhileTheOwnerLivesAndANewOneIsTakenOnNextUse)
{
    Lazy grid;
    const ApiHandle h = grid.Handle();
    grid.reg.Release();
    EXPECT_EQ(grid.reg.Peek(), 0u);
    EXPECT_EQ(apiHandleGet<Lazy>(h), nullptr);
    // Release set the stored handle to 0, so Acquire registers the owner afresh. The new handle
    // has another slot or a later generation, so it cannot equal the old one.
    const ApiHandle again = grid.Handle();
    EXPECT_NE(again, h);
    EXPECT_EQ(apiHandleGet<Lazy>(again), &grid);
}

} // namespace
