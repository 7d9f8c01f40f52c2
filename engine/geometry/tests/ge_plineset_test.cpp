// The polyline set and the polyline block: header, byte-exact writing and reading, blocks too
// small to write into, and truncated or lying blocks.
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/geometry/tests/ge_polyline_support.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every field of the block is one little-endian 64-bit word.
Bytes FromWords(std::initializer_list<uint64_t> words)
{
    Bytes bytes;
    for (const uint64_t word : words)
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}

// Measures the set, then writes it into a zeroed block with the slack; returns the block cut to
// the measured size.
Bytes Save(const CPlineSet& set)
{
    // With an empty block nothing is written, and the call returns the size of the set plus the
    // slack. The real write must return the same number.
    const uint64_t measured = gePlinesSaveBlock(set, {});
    EXPECT_GE(measured, kPlinesHeadBytes + kPlinesBlockSlack);
    Bytes block(measured + kPlinesBlockSlack, 0);
    EXPECT_EQ(gePlinesSaveBlock(set, block), measured);
    // The loop begins at the first byte after the set and runs through all the slack. As the block
    // was zeroed, any other value there is a write past the set.
    for (size_t i = measured - kPlinesBlockSlack; i < block.size(); ++i)
        EXPECT_EQ(block[i], 0) << "byte " << i << " past the set";
    block.resize(measured - kPlinesBlockSlack);
    return block;
}

// Walks to the item by position. The index must exist, because the item is dereferenced without a
// check, and the list must hold polyline items only.
const CItemPline& SetPlineAt(const CYqList& list, size_t index)
{
    const CYqObject* item = list.First();
    for (size_t i = 0; i < index && item; ++i)
        item = item->Next();
    return *static_cast<const CItemPline*>(item);
}

// Two items: tag -1 with vertices (1, 2) and (3, 4), tag 7 without vertices; header integers 5
// and -2, header reals 0.5 and -2.5 in the first and last place.
const Bytes kTwoItems = FromWords({
    2,                     // item count
    5,                     // header integer 1
    0xFFFFFFFFFFFFFFFEull, // header integer 2: -2 sign-extended
    0x3FE0000000000000ull, // 0.5
    0,
    0,
    0,
    0xC004000000000000ull, // -2.5
    0xFFFFFFFFFFFFFFFFull, // tag -1
    2,                     // vertex count
    0x3FF0000000000000ull, // 1.0
    0x4000000000000000ull, // 2.0
    0x4008000000000000ull, // 3.0
    0x4010000000000000ull, // 4.0
    7,                     // tag
    0,                     // vertex count
});
// This one counts words, while the next constant counts bytes: eight header words plus the tag and
// vertex count of the first item make 10 * 8 = 80.
constexpr size_t kTwoItemsCountAt = 0;
constexpr size_t kTwoItemsFirstVerticesAt = 10 * 8;

TEST(GePlineSet, NewSetIsEmptyWithZeroHeader)
{
    const CPlineSet set;
    EXPECT_TRUE(set.Empty());
    for (const int32_t value : set.headerInts)
        EXPECT_EQ(value, 0);
    for (const double value : set.headerReals)
        EXPECT_EQ(value, 0.0);
}

TEST(GePlineSet, EmptySetIsSixtyFourZeroBytesAndReadsBack)
{
    CPlineSet set;
    EXPECT_EQ(gePlinesSaveBlock(set, {}), kPlinesHeadBytes + kPlinesBlockSlack);
    const Bytes block = Save(set);
    // The header is eight words, or 64 bytes: the item count, two integers and five reals, all
    // zero here.
    EXPECT_EQ(block, Bytes(kPlinesHeadBytes, 0));

    CPlineSet read;
    // The set starts with an item and a nonzero header value, so loading has to replace its
    // content, not add to it.
    gePlineListAddEmpty(read, 3);
    read.headerInts[0] = 9;
    EXPECT_TRUE(gePlinesLoadBlock(read, block));
    EXPECT_TRUE(read.Empty());
    EXPECT_EQ(read.headerInts[0], 0);
}

TEST(GePlineSet, HandMadeBlockReadsAndWritesBackByteExact)
{
    CPlineSet set;
    ASSERT_TRUE(gePlinesLoadBlock(set, kTwoItems));
    EXPECT_EQ(set.headerInts[0], 5);
    EXPECT_EQ(set.headerInts[1], -2);
    EXPECT_EQ(set.headerReals[0], 0.5);
    EXPECT_EQ(set.headerReals[4], -2.5);
    ASSERT_EQ(set.Count(), 2u);
    const CItemPline& first = SetPlineAt(set, 0);
    EXPECT_EQ(first.tag, -1);
    EXPECT_TRUE(PointsNear(first, {{1, 2}, {3, 4}}, 0));
    EXPECT_FALSE(first.IsClosed());
    EXPECT_EQ(SetPlineAt(set, 1).tag, 7);
    EXPECT_EQ(SetPlineAt(set, 1).Count(), 0);

    // Writing back must yield the same 16 words, which ties the order and width of the fields in
    // the writer to those in the reader.
    EXPECT_EQ(Save(set), kTwoItems);
}

TEST(GePlineSet, BlockCarriesPointsAndTagsButNotFlagsOrVertexValues)
{
    MergeGuard merge(true);
    CPlineSet set;
    set.headerInts = {-7, 123456};
    // The comparison of the reals treats -0.0 and 0.0 as equal. A sign lost in reading would show
    // only in the byte comparison at the end.
    set.headerReals = {1.5, -0.0, 1e300, -3.25, 42};
    CItemPline* closed = gePlineListAddPoints(set, std::vector<CGePoint>{{0, 0}, {5, 0}, {5, 5}}, true, 11);
    closed->FirstVertex()->value = 9;
    closed->FirstVertex()->real1 = 0.75;
    closed->mark = true;
    gePlineListAddEmpty(set, INT32_MIN);
    gePlineListAddPoint(set, {-1e-3, 7.125});
    const Bytes block = Save(set);
    // Three items with 3, 0 and 1 vertices: 64 + 3 * 16 + 4 * 16 = 176 bytes.
    EXPECT_EQ(block.size(), kPlinesHeadBytes + 3 * kPlinesItemHeadBytes + 4 * kPlinesVertexBytes);

    CPlineSet read;
    ASSERT_TRUE(gePlinesLoadBlock(read, block));
    EXPECT_EQ(read.headerInts, set.headerInts);
    EXPECT_EQ(read.headerReals, set.headerReals);
    ASSERT_EQ(read.Count(), 3u);
    const CItemPline& item = SetPlineAt(read, 0);
    EXPECT_TRUE(PointsNear(item, {{0, 0}, {5, 0}, {5, 5}}, 0));
    EXPECT_EQ(item.tag, 11);
    EXPECT_FALSE(item.IsClosed());
    EXPECT_FALSE(item.mark);
    EXPECT_EQ(item.FirstVertex()->value, 0);
    EXPECT_EQ(item.FirstVertex()->real1, 0.0);
    EXPECT_EQ(SetPlineAt(read, 1).tag, INT32_MIN);
    EXPECT_TRUE(PointsNear(SetPlineAt(read, 2), {{-1e-3, 7.125}}, 0));
    EXPECT_EQ(Save(read), block);
}

TEST(GePlineSet, ClosedPolylineArrivesOpenWithItsFirstVertexRepeated)
{
    MergeGuard merge(true);
    CPlineSet set;
    gePlineListAddPoints(set, std::vector<CGePoint>{{0, 0}, {4, 0}, {4, 4}}, true, 0);
    gePlineListAddPoints(set, std::vector<CGePoint>{{0, 0}, {4, 0}, {4, 4}, {0, 0}}, true, 0);
    // This has to run before saving. The block has no field for the closed flag, so without the
    // repeated vertex the first triangle would come back as an open line of three points. The
    // second already ends on its first point and gets no fifth vertex.
    gePlineListCloseExplicit(set);
    CPlineSet read;
    ASSERT_TRUE(gePlinesLoadBlock(read, Save(set)));
    EXPECT_TRUE(PointsNear(SetPlineAt(read, 0), {{0, 0}, {4, 0}, {4, 4}, {0, 0}}, 0));
    EXPECT_TRUE(PointsNear(SetPlineAt(read, 1), {{0, 0}, {4, 0}, {4, 4}, {0, 0}}, 0));
    EXPECT_FALSE(SetPlineAt(read, 0).IsClosed());
}

TEST(GePlineSet, EqualNeighboursInABlockFollowTheMergeRule)
{
    const Bytes block = FromWords({1, 0, 0, 0, 0, 0, 0, 0, 3, 3,                 //
                                   0x3FF0000000000000ull, 0x3FF0000000000000ull, // (1, 1)
                                   0x3FF0000000000000ull, 0x3FF0000000000000ull, // (1, 1)
                                   0x4000000000000000ull, 0});                   // (2, 0)
    // The stored count is 3 in both rounds, but with merging on the equal pair becomes one vertex.
    // The count in a block therefore need not match that of the loaded item.
    for (const bool on : {true, false}) {
        MergeGuard merge(on);
        CPlineSet set;
        ASSERT_TRUE(gePlinesLoadBlock(set, block));
        EXPECT_EQ(SetPlineAt(set, 0).Count(), on ? 2 : 3);
        EXPECT_EQ(SetPlineAt(set, 0).tag, 3);
    }
}

TEST(GePlineSet, BlockTooSmallIsNotReportedAsWritten)
{
    CPlineSet set;
    gePlineListAddSegment(set, {1, 2}, {3, 4});
    const uint64_t measured = gePlinesSaveBlock(set, {});
    // The measured size includes the slack, so it is taken off to get the bytes the set itself
    // occupies.
    const size_t setBytes = measured - kPlinesBlockSlack;
    ASSERT_EQ(setBytes, kPlinesHeadBytes + kPlinesItemHeadBytes + 2 * kPlinesVertexBytes);
    // A memory stream keeps its last byte free, so even a block of exactly the set's size fails.
    for (size_t size = 1; size <= setBytes; ++size) {
        Bytes block(size, 0);
        // Any result other than the measured size counts as failure; the exact value is not fixed.
        EXPECT_NE(gePlinesSaveBlock(set, block), measured) << "block of " << size;
    }
    // One byte more than the set is enough. The result is still the full measured size, even when
    // the block is smaller than that.
    for (size_t size = setBytes + 1; size <= measured; ++size) {
        Bytes block(size, 0);
        EXPECT_EQ(gePlinesSaveBlock(set, block), measured) << "block of " << size;
    }
}

TEST(GePlineSet, TruncatedBlockOfEveryLengthFailsWithoutReadingPastIt)
{
    MergeGuard merge(false);
    // The sizes run from 0 to one byte short of the whole, so the last round cuts only the final
    // byte of the second item's vertex count.
    for (size_t size = 0; size < kTwoItems.size(); ++size) {
        // A block of exactly this many bytes of its own, so a read past it is caught.
        const Bytes block(kTwoItems.begin(), kTwoItems.begin() + static_cast<std::ptrdiff_t>(size));
        CPlineSet set;
        EXPECT_FALSE(gePlinesLoadBlock(set, block)) << "block of " << size;
        // A failed load may leave part of the content behind, but never more than the two items
        // and two vertices the full block holds.
        EXPECT_LE(set.Count(), 2u);
        EXPECT_LE(gePlineListVertexCount(set), 2);
    }
}

TEST(GePlineSet, TruncatedBlockKeepsTheWholeVerticesReadBeforeTheEnd)
{
    CPlineSet set;
    // Cut in the middle of the second vertex of the first item.
    const Bytes block(kTwoItems.begin(), kTwoItems.begin() + kTwoItemsFirstVerticesAt + 24);
    CYqStream stream;
    ASSERT_TRUE(stream.OpenMemory(static_cast<uint32_t>(block.size()), const_cast<uint8_t*>(block.data())));
    EXPECT_FALSE(gePlinesRead(stream, set));
    // The set is not rolled back: the item stays with its one complete vertex, so only the return
    // value tells a caller that the content is partial.
    ASSERT_EQ(set.Count(), 1u);
    EXPECT_TRUE(PointsNear(SetPlineAt(set, 0), {{1, 2}}, 0));
}

TEST(GePlineSet, BytesAfterTheLastItemAreIgnored)
{
    Bytes block = kTwoItems;
    // The item count decides where reading ends, so these 40 bytes are never taken for a third
    // item.
    block.insert(block.end(), 40, 0xAB);
    CPlineSet set;
    EXPECT_TRUE(gePlinesLoadBlock(set, block));
    EXPECT_EQ(set.Count(), 2u);
}

// Names the word to overwrite in a copy of the two-item block, by word index and not byte offset,
// and the result expected from both ways of reading it.
struct LyingCase {
    std::string name;
    size_t word;
    uint64_t value;
    bool result;
};

TEST(GePlineSet, CountsAreCheckedAgainstTheBlock)
{
    MergeGuard merge(false);
    // Words 0 to 7 are the header and word 8 is the first item's tag, so its vertex count is word
    // 9.
    const size_t firstVertexCount = 9;
    // After the header 64 bytes remain, room for four item heads of 16 bytes, so a count of 5
    // cannot fit, whereas 3 could and fails only because no third item follows. Four vertices need
    // 64 bytes where 48 are left. A count is taken from the low 32 bits, so 0xFFFFFFFF00000002
    // reads as 2.
    const LyingCase cases[] = {
        {"item count of all ones", kTwoItemsCountAt, 0xFFFFFFFFull, false},
        {"one item more than there is", kTwoItemsCountAt, 3, false},
        {"item count beyond the block by one record", kTwoItemsCountAt, 5, false},
        {"vertex count of all ones", firstVertexCount, 0xFFFFFFFFull, false},
        {"vertex count past 31 bits", firstVertexCount, 0x80000000ull, false},
        {"vertex count one too many", firstVertexCount, 4, false},
        {"high bits of a count are not read", kTwoItemsCountAt, 0xFFFFFFFF00000002ull, true},
        {"fewer items than there are", kTwoItemsCountAt, 1, true},
    };
    for (const LyingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block = kTwoItems;
        // Overwrites the chosen word lowest byte first, matching the byte order of the block.
        for (int i = 0; i < 8; ++i)
            block[c.word * 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));

        CPlineSet fromBlock;
        EXPECT_EQ(gePlinesLoadBlock(fromBlock, block), c.result);
        EXPECT_LE(gePlineListVertexCount(fromBlock), 2);

        // A stream that only knows where its memory ends stops at the first read that fails.
        CPlineSet fromStream;
        CYqStream stream;
        ASSERT_TRUE(stream.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
        EXPECT_EQ(gePlinesRead(stream, fromStream), c.result);
        // The bound is looser than for the block: with a vertex count of 4, the second item's tag
        // and count can be read as a third vertex before the memory ends.
        EXPECT_LE(gePlineListVertexCount(fromStream), 4);
        EXPECT_LE(fromStream.Count(), 3u);
    }
}

} // namespace
