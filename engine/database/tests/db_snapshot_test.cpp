// Snapshots as plain structs: the bytes are the struct's, a packed struct keeps an odd size, and
// a buffer too short for the struct is refused without a byte written or read.
#include "engine/database/db_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
struct OddSnap {
    double x;
    double y;
    uint8_t flag;
};
#pragma pack(pop)
static_assert(sizeof(OddSnap) == 17);

TEST(DbSnapshot, ThePackedStructIsItsBytesInOrder)
{
    const OddSnap snap{1.5, -2.0, 1};
    const auto bytes = dbSnapshotBytes(snap);
    ASSERT_EQ(bytes.size(), 17u);
    double y = 0.0;
    std::memcpy(&y, bytes.data() + 8, sizeof y);
    EXPECT_EQ(y, -2.0);
    EXPECT_EQ(bytes[16], 1);
    const OddSnap back = dbSnapshotValues<OddSnap>(bytes);
    EXPECT_EQ(back.x, 1.5);
    EXPECT_EQ(back.flag, 1);
}

TEST(DbSnapshot, AShortBufferIsRefusedAndLeftAlone)
{
    const OddSnap snap{3.0, 4.0, 0};
    std::vector<uint8_t> shortBuffer(16, 0xAB);
    EXPECT_FALSE(dbSnapshotSave(snap, shortBuffer));
    EXPECT_TRUE(std::all_of(shortBuffer.begin(), shortBuffer.end(), [](uint8_t b) { return b == 0xAB; }));
    OddSnap read{9.0, 9.0, 9};
    EXPECT_FALSE(dbSnapshotLoad(std::span<const uint8_t>(shortBuffer), read));
    EXPECT_EQ(read.x, 9.0);

    // A longer buffer takes the snapshot at its front and gives it back.
    std::vector<uint8_t> room(40, 0);
    ASSERT_TRUE(dbSnapshotSave(snap, room));
    ASSERT_TRUE(dbSnapshotLoad(std::span<const uint8_t>(room), read));
    EXPECT_EQ(read.x, 3.0);
    EXPECT_EQ(read.y, 4.0);
    EXPECT_EQ(read.flag, 0);
    EXPECT_EQ(room[17], 0);
}

} // namespace
