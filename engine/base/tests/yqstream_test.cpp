// Behaviour of the binary stream over files, memory blocks and nothing (counting).
#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqstream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Drives CYqStream over files, memory blocks and a counting mode that opens on a null block,
// checking bytes, counts and errors. WriteEveryKind and ReadEveryKind are a matched pair: a value
// added to one must be added to the other at the same place. MeasureEveryKind runs the same writer
// through a counting stream, and the memory and file round trips must arrive at that size. Written
// collects a writer's output, while MemoryReader feeds bytes back. An error stays set until the
// stream is opened again or initialised, so tests can run several calls and check Error once
// afterwards.
struct Tagged : CYqObject {
    explicit Tagged(uint64_t i) : CYqObject(i, 0, 0) {}
};

// Holds 15 characters but 16 UTF-16 units, because the last one is a surrogate pair. The stream
// counts units, so this text takes 2 + 32 = 34 bytes.
const std::u16string kWideText = u"Zeichen \u00e4\u00f6\u00fc \u20ac \U0001D11E";

// One of every value kind the stream writes, and the reader that checks them in the same order.
void WriteEveryKind(CYqStream& s)
{
    // The top bit is set and the low bits are not zero, so an identifier that lost its upper half
    // on the way would be noticed.
    const Tagged object(0x8000000000000007ULL);
    s.WriteU8(0xAB);
    s.WriteI8(-5);
    s.WriteU16(0xBEEF);
    s.WriteI16(-2);
    s.WriteU32(0xDEADBEEF);
    s.WriteI32(std::numeric_limits<int32_t>::min());
    s.WriteU64(0x0123456789ABCDEFULL);
    s.WriteI64(-1);
    s.WriteFloat(1.5f);
    s.WriteFloat(-0.0f);
    s.WriteDouble(3.141592653589793);
    s.WriteDouble(-1e300);
    // The smallest denormal would read back as 0 if any step flushed tiny values.
    s.WriteDouble(std::numeric_limits<double>::denorm_min());
    s.WriteDouble(std::numeric_limits<double>::infinity());
    s.WriteString(u"");
    s.WriteString(kWideText);
    s.WriteObjectId(&object);
    // A null object is written as identifier 0 and still takes eight bytes, so the record keeps
    // its layout.
    s.WriteObjectId(nullptr);
    const uint8_t raw[] = {1, 2, 3};
    s.Write(raw, sizeof raw);
}

void ReadEveryKind(CYqStream& s)
{
    EXPECT_EQ(s.ReadU8(), 0xAB);
    EXPECT_EQ(s.ReadI8(), -5);
    EXPECT_EQ(s.ReadU16(), 0xBEEF);
    EXPECT_EQ(s.ReadI16(), -2);
    EXPECT_EQ(s.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(s.ReadI32(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.ReadU64(), 0x0123456789ABCDEFULL);
    EXPECT_EQ(s.ReadI64(), -1);
    EXPECT_EQ(s.ReadFloat(), 1.5f);
    const float negativeZero = s.ReadFloat();
    EXPECT_EQ(negativeZero, 0.0f);
    // Negative zero compares equal to 0.0f, so only the sign bit shows that it survived.
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_EQ(s.ReadDouble(), 3.141592653589793);
    EXPECT_EQ(s.ReadDouble(), -1e300);
    EXPECT_EQ(s.ReadDouble(), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(s.ReadDouble(), std::numeric_limits<double>::infinity());
    // Starts with a letter so that the terminator written for the empty text can be seen.
    std::array<char16_t, 8> small{u'x'};
    EXPECT_TRUE(s.ReadString(small));
    EXPECT_EQ(small[0], 0);
    std::u16string text;
    EXPECT_TRUE(s.ReadString(text, 256));
    EXPECT_EQ(text, kWideText);
    uint64_t id = 0;
    EXPECT_TRUE(s.ReadId64(id));
    EXPECT_EQ(id, 0x8000000000000007ULL);
    EXPECT_TRUE(s.ReadId64(id));
    EXPECT_EQ(id, 0u);
    uint8_t raw[3] = {};
    EXPECT_TRUE(s.Read(raw, sizeof raw));
    // Weighs each byte by its position: 1 + 2 * 10 + 3 * 100 = 321, so swapped bytes would give
    // another sum.
    EXPECT_EQ(raw[0] + raw[1] * 10 + raw[2] * 100, 321);
    EXPECT_FALSE(s.Error());
}

// The size that WriteEveryKind needs, measured by a counting stream.
uint32_t MeasureEveryKind()
{
    CYqStream counter;
    // The null block selects counting. The size must not be 0, which OpenMemory refuses, but it
    // sets no limit on what is counted.
    EXPECT_TRUE(counter.OpenMemory(1, nullptr));
    WriteEveryKind(counter);
    EXPECT_FALSE(counter.Error());
    return counter.Close();
}

// Reads the bytes back through a stream over exactly those bytes.
struct MemoryReader {
    explicit MemoryReader(Bytes data) : bytes(std::move(data))
    {
        EXPECT_TRUE(stream.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data()));
    }
    // Declared before the stream, so it is filled before the stream opens on it and outlives the
    // stream on destruction.
    Bytes bytes;
    CYqStream stream;
};

// Everything the stream writes into a block that is one byte larger than needed.
template <class Writer> Bytes Written(Writer write, uint32_t size)
{
    // The spare byte is needed because a write that exactly fills a block fails. The 0xCC filler
    // would show up in the result if the stream counted a byte it had not written.
    Bytes block(size + 1, 0xCC);
    CYqStream s;
    EXPECT_TRUE(s.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
    write(s);
    EXPECT_FALSE(s.Error());
    // Close returns the number of bytes written, which cuts off the spare room.
    block.resize(s.Close());
    return block;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class YqStreamFile : public testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchFolder>("zv_stream");
        folder = scratch->Path();
    }
    // Runs after the test body, whose local streams are gone by then, so the folder is removed
    // last.
    void TearDown() override { scratch.reset(); }
    std::unique_ptr<ScratchFolder> scratch;
    std::u16string PathOf(const std::u16string& leaf) const { return (folder / leaf).u16string(); }

    fs::path folder;
};

} // namespace

// Compares exact bytes, which a round trip can't do: a writer and reader that shared the same
// wrong byte order would still agree with each other. Texts carry a 16-bit unit count in front and
// no terminator, so a single character beyond the basic plane has count 2.
TEST(YqStream, WritesLittleEndianValuesAndCountedTexts)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*write)(CYqStream&);
        Bytes expected;
    };
    const Case cases[] = {
        {"u16", [](CYqStream& s) { s.WriteU16(0x1234); }, {0x34, 0x12}},
        {"i32", [](CYqStream& s) { s.WriteI32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"u64", [](CYqStream& s) { s.WriteU64(0x0102030405060708ULL); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"float", [](CYqStream& s) { s.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double", [](CYqStream& s) { s.WriteDouble(-2.0); }, {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"empty text", [](CYqStream& s) { s.WriteString(u""); }, {0x00, 0x00}},
        {"text", [](CYqStream& s) { s.WriteString(u"A\u20ac"); }, {0x02, 0x00, 0x41, 0x00, 0xAC, 0x20}},
        {"pair", [](CYqStream& s) { s.WriteString(u"\U0001D11E"); }, {0x02, 0x00, 0x34, 0xD8, 0x1E, 0xDD}},
        {"object id",
         [](CYqStream& s) {
             const Tagged object(0x1122);
             s.WriteObjectId(&object);
         },
         {0x22, 0x11, 0, 0, 0, 0, 0, 0}},
    };
    // No case writes more than 8 bytes, so 16 leaves ample room for all of them.
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write, 16), c.expected) << c.what;
}

TEST(YqStream, EveryValueKindRoundTripsThroughMemory)
{
    const uint32_t size = MeasureEveryKind();
    // The extra 8 bytes keep the last write from exactly filling the block, which would fail it.
    Bytes block(size + 8);
    CYqStream writer;
    ASSERT_TRUE(writer.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
    EXPECT_EQ(writer.Name(), u"Memory");
    WriteEveryKind(writer);
    EXPECT_FALSE(writer.Error());
    EXPECT_EQ(writer.Close(), size);

    // Cut to the written bytes, so the reader's block ends with the last value. Unlike a writer, a
    // reader may use its block to the very end.
    block.resize(size);
    MemoryReader reader(block);
    ReadEveryKind(reader.stream);
    EXPECT_EQ(reader.stream.ByteCount(), size);
    // One read past the end returns 0 and sets the error, which ReadEveryKind had just found
    // clear.
    EXPECT_EQ(reader.stream.ReadU8(), 0) << "the block is used up";
    EXPECT_TRUE(reader.stream.Error());
}

TEST_F(YqStreamFile, EveryValueKindRoundTripsThroughAFile)
{
    // Umlaut, euro sign and space in the name check that OpenFile and the filesystem library mean
    // the same file.
    const std::u16string name = PathOf(u"values \u00e4\u20ac.bin");
    CYqStream writer;
    ASSERT_TRUE(writer.OpenFile(name, true));
    EXPECT_EQ(writer.Name(), name);
    WriteEveryKind(writer);
    EXPECT_FALSE(writer.Error());
    const uint32_t size = writer.Close();
    EXPECT_EQ(size, MeasureEveryKind());
    // Closing forgets the name but raises no error after a good write.
    EXPECT_TRUE(writer.Name().empty());
    EXPECT_FALSE(writer.Error());
    ASSERT_TRUE(fs::exists(fs::path(name)));
    // Checked after Close, since written bytes may wait in the stream's block until then.
    EXPECT_EQ(fs::file_size(fs::path(name)), size);

    CYqStream reader;
    ASSERT_TRUE(reader.OpenFile(name, false));
    ReadEveryKind(reader);
    uint8_t extra = 0x5A;
    EXPECT_FALSE(reader.Read(&extra, 1)) << "a short read fails";
    // The byte keeps its old value, so a failed read leaves the destination alone.
    EXPECT_EQ(extra, 0x5A);
    EXPECT_TRUE(reader.Error());
    EXPECT_EQ(reader.Close(), size);
}

// Writes eight bytes, then two, through the same stream and name. If opening for writing kept the
// old content, the file would still be eight bytes long.
TEST_F(YqStreamFile, WritingEmptiesAnExistingFile)
{
    const std::u16string name = PathOf(u"again.bin");
    CYqStream s;
    ASSERT_TRUE(s.OpenFile(name, true));
    s.WriteU64(1);
    s.Close();
    ASSERT_TRUE(s.OpenFile(name, true));
    s.WriteU16(2);
    EXPECT_EQ(s.Close(), 2u);
    EXPECT_EQ(fs::file_size(fs::path(name)), 2u);
}

TEST_F(YqStreamFile, AFileThatCannotBeOpenedFailsTheStream)
{
    CYqStream s;
    EXPECT_FALSE(s.OpenFile(PathOf(u"missing.bin"), false));
    EXPECT_TRUE(s.Error());
    EXPECT_TRUE(s.Name().empty());
    EXPECT_FALSE(s.HasFile());
    // On a stream that failed to open, reads give 0 and writes are dropped without moving the byte
    // count, so callers may go on and check Error later.
    EXPECT_EQ(s.ReadU16(), 0);
    s.WriteU32(7);
    EXPECT_EQ(s.ByteCount(), 0u);

    // Opening for writing creates a file but not its missing parent folder.
    EXPECT_FALSE(s.OpenFile(PathOf(u"no folder/x.bin"), true));
    EXPECT_FALSE(s.OpenFile(u"", false));
    // The explicit length 3 keeps the zero unit in the string. A name cut at that unit would
    // create a file called "a", which the next check rules out.
    EXPECT_FALSE(s.OpenFile(PathOf(std::u16string(u"a\0b", 3)), true)) << "a name with a zero unit";
    EXPECT_FALSE(fs::exists(folder / "a"));

    Bytes block(4);
    EXPECT_TRUE(s.OpenMemory(4, block.data())) << "reopening clears the error";
    EXPECT_FALSE(s.Error());
}

TEST_F(YqStreamFile, AReadFileKnowsWhatRemainsSoCountChecksHold)
{
    const std::u16string name = PathOf(u"rest.bin");
    CYqStream s;
    ASSERT_TRUE(s.OpenFile(name, true));
    s.WriteI32(1000); // a count that claims more than the file holds
    s.WriteU16(7);
    EXPECT_EQ(s.Remaining(), 0u) << "a written file holds nothing to read";
    ASSERT_EQ(s.Close(), 6u);

    ASSERT_TRUE(s.OpenFile(name, false));
    EXPECT_EQ(s.Remaining(), 6u);
    const int32_t count = s.ReadI32();
    EXPECT_EQ(s.Remaining(), 2u);
    // The pattern for loaders: compare a stored count with Remaining before allocating or looping.
    // Here 1000 is claimed while 2 bytes are left.
    EXPECT_GT(static_cast<uint32_t>(count), s.Remaining()) << "a reader's check refuses the count";
    Bytes tooMany(3, 0x5A);
    EXPECT_FALSE(s.Read(tooMany.data(), tooMany.size()));
    EXPECT_EQ(tooMany, Bytes(3, 0x5A)) << "a read past the end touches nothing";
    EXPECT_TRUE(s.Error());
    // The refused read consumed nothing, so the two bytes still count as remaining.
    EXPECT_EQ(s.Remaining(), 2u);
    s.Close();
}

TEST_F(YqStreamFile, WritesOfEverySizeArriveWholeAndInOrder)
{
    // Many small writes and some larger than the stream's block, in a random order: the file
    // holds exactly the bytes written, as the byte count says.
    std::mt19937 random(42);
    // The generator lives outside the loop, so rounds differ from each other while every run of
    // the test repeats the same sequence. Each round reuses the file name and so also depends on
    // opening for writing to empty the file.
    for (int round = 0; round < 4; ++round) {
        const std::u16string name = PathOf(u"blocks.bin");
        Bytes expected;
        CYqStream s;
        ASSERT_TRUE(s.OpenFile(name, true));
        for (int i = 0; i < 300; ++i) {
            // About one piece in fifty has a length from 1500 below the block size to 1499 above
            // it, to hit both sides of that limit. The others are 0 to 39 bytes, so empty writes
            // occur too.
            const size_t length = random() % 50 == 0 ? kStreamWriteBlock + random() % 3000 - 1500 : random() % 40;
            Bytes piece(length);
            for (uint8_t& b : piece)
                b = static_cast<uint8_t>(random());
            s.Write(piece.data(), piece.size());
            expected.insert(expected.end(), piece.begin(), piece.end());
        }
        // Close must come before the file is opened for reading, as the last bytes may still be in
        // the stream's block.
        EXPECT_EQ(s.Close(), expected.size());
        EXPECT_FALSE(s.Error());
        ASSERT_TRUE(s.OpenFile(name, false));
        Bytes back(expected.size());
        ASSERT_TRUE(s.Read(back.data(), back.size()));
        EXPECT_EQ(back, expected);
        s.Close();
    }
}

TEST_F(YqStreamFile, AReadFileGivesWhatTheSameBytesInMemoryGiveAcrossItsBlocks)
{
    // Random bytes over several of the reader's blocks, read by random steps of every kind (single
    // values and runs shorter and longer than a block) from the file and from memory side by
    // side: each step reads the same, and both streams count and hold the same.
    std::mt19937 random(7);
    // The odd 777 bytes make the file end inside a block instead of on its edge.
    Bytes bytes(3 * kStreamReadBlock + 777);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    const std::u16string name = PathOf(u"read blocks.bin");
    CYqStream writer;
    ASSERT_TRUE(writer.OpenFile(name, true));
    writer.Write(bytes.data(), bytes.size());
    ASSERT_EQ(writer.Close(), bytes.size());

    for (int round = 0; round < 3; ++round) {
        CYqStream file;
        ASSERT_TRUE(file.OpenFile(name, false));
        EXPECT_EQ(file.FileSize(), bytes.size());
        MemoryReader memory(bytes);
        // Ends when a step asks for more than is left. Both streams must fail on that same step,
        // which the assertion on Error in the loop checks.
        while (!file.Error() && !memory.stream.Error()) {
            // Kinds 0 to 3 read single values, 4 to 6 read runs of 0 to 4999 bytes, and 7 reads a
            // block and up to 999 bytes more.
            const uint32_t kind = random() % 8;
            if (kind < 4) {
                // These four reads take 1 + 2 + 4 + 8 = 15 bytes, which shifts later reads to odd
                // offsets, so that values can straddle the edge of a block.
                EXPECT_EQ(file.ReadU8(), memory.stream.ReadU8());
                EXPECT_EQ(file.ReadU16(), memory.stream.ReadU16());
                EXPECT_EQ(file.ReadU32(), memory.stream.ReadU32());
                EXPECT_EQ(file.ReadU64(), memory.stream.ReadU64());
            } else {
                const size_t length = kind == 7 ? kStreamReadBlock + random() % 1000 : random() % 5000;
                // Both buffers start with the same filler, so they stay equal after a failing read
                // only if neither stream touched its buffer.
                Bytes fromFile(length, 0x5A);
                Bytes fromMemory(length, 0x5A);
                EXPECT_EQ(file.Read(fromFile.data(), length), memory.stream.Read(fromMemory.data(), length));
                EXPECT_EQ(fromFile, fromMemory);
            }
            // Assertions, not expectations: once the streams differ, each later step would only
            // report the same difference again.
            ASSERT_EQ(file.Error(), memory.stream.Error());
            ASSERT_EQ(file.ByteCount(), memory.stream.ByteCount());
            ASSERT_EQ(file.Remaining(), memory.stream.Remaining());
        }
        file.Close();
    }
}

TEST_F(YqStreamFile, AReadFileThatShrinksWhileReadFailsTheStream)
{
    const std::u16string name = PathOf(u"shrinks.bin");
    CYqStream s;
    ASSERT_TRUE(s.OpenFile(name, true));
    // Each value equals its own byte offset, so the first is 0 and every later one is not.
    for (size_t i = 0; i < 2 * kStreamReadBlock; i += sizeof(uint64_t))
        s.WriteU64(i);
    s.Close();
    ASSERT_TRUE(s.OpenFile(name, false));
    // This first read makes the stream fetch its first block, so it has to happen before the file
    // is cut.
    EXPECT_EQ(s.ReadU64(), 0u);
    std::error_code cut;
    // The error_code form reports a refusal instead of throwing, which lets the test skip on such
    // systems.
    fs::resize_file(fs::path(name), kStreamReadBlock / 2, cut);
    if (cut) {
        s.Close();
        GTEST_SKIP() << "the system keeps an open file's size";
    }
    // The rest of the first block was taken when the file was whole; past it nothing is there.
    uint64_t last = 0;
    while (!s.Error())
        last = s.ReadU64();
    EXPECT_EQ(s.ByteCount(), kStreamReadBlock);
    // The last good value was kStreamReadBlock - 8, so 0 can only come from the read that failed.
    EXPECT_EQ(last, 0u) << "a failed read reads 0";
    s.Close();
}

// Needs a device that opens normally but refuses the bytes. Eight bytes can wait in the stream's
// block, so their loss may only come to light in Close: whoever saves a file must check Error
// after closing, not just before.
TEST_F(YqStreamFile, BytesTheSystemRefusesFailTheStreamWhenItCloses)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no device that refuses every write";
    CYqStream s;
    ASSERT_TRUE(s.OpenFile(u"/dev/full", true));
    s.WriteU64(1);
    s.Close();
    EXPECT_TRUE(s.Error());

    ASSERT_TRUE(s.OpenFile(u"/dev/full", true));
    // Twice the block size can't wait in the block, so the error is already there before Close.
    const Bytes large(kStreamWriteBlock * 2);
    s.Write(large.data(), large.size());
    EXPECT_TRUE(s.Error()) << "a block written at once fails at once";
}

// Covers one to four byte forms, then lone surrogates. Each lone surrogate becomes U+FFFD, the
// bytes EF BF BD, and the units around it are kept: D834 followed by x gives four bytes.
TEST(YqStream, FileNamesBecomeUtf8)
{
    struct Case {
        std::u16string name;
        std::string utf8;
    };
    const Case cases[] = {
        {u"plain.zvd", "plain.zvd"},
        {u"\u00e4", "\xC3\xA4"},
        {u"\u20ac", "\xE2\x82\xAC"},
        {u"\U0001D11E", "\xF0\x9D\x84\x9E"},
        {std::u16string{char16_t(0xD834), u'x'}, "\xEF\xBF\xBDx"},
        {std::u16string{char16_t(0xDD1E)}, "\xEF\xBF\xBD"},
        {std::u16string{u'x', char16_t(0xD834)}, "x\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yqFileNameToUtf8(c.name), c.utf8);
}

// With the switch on, versions below 40 store four bytes that are sign-extended, versions 40 to 48
// store eight of which the upper four are ignored, and version 49 uses all eight. With the switch
// off, all eight count in every version. The cases at 39, 40, 48 and 49 pin both limits.
TEST(YqStream, OldIdentifiersTakeTheWidthOfTheFileVersion)
{
    struct Case {
        bool oldIds;
        int32_t version;
        Bytes bytes;
        uint64_t id;
        uint32_t consumed;
    };
    // The upper half is filled with FF to show whether it was used: the result is 5 when it is
    // ignored and 0xFFFFFFFF00000005 when it is not.
    const Bytes five = {0x05, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    // As four signed bytes this is -2, widened to 0xFFFFFFFFFFFFFFFE. Read as eight bytes it is
    // 0x00000000FFFFFFFE.
    const Bytes minusTwo = {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    const Case cases[] = {
        {true, 45, five, 5, 8},
        {true, 40, five, 5, 8},
        {true, 48, five, 5, 8},
        {true, 30, minusTwo, 0xFFFFFFFFFFFFFFFEULL, 4},
        {true, 39, five, 5, 4},
        {true, 49, five, 0xFFFFFFFF00000005ULL, 8},
        {false, 30, minusTwo, 0x00000000FFFFFFFEULL, 8},
        {false, 45, five, 0xFFFFFFFF00000005ULL, 8},
        {false, 0, five, 0xFFFFFFFF00000005ULL, 8},
    };
    for (const Case& c : cases) {
        MemoryReader reader(c.bytes);
        reader.stream.SetOldIdReading(c.oldIds);
        reader.stream.SetFileVersion(c.version);
        // No case expects 1, so an identifier left untouched would be noticed.
        uint64_t id = 1;
        SCOPED_TRACE(testing::Message() << "switch " << c.oldIds << " version " << c.version);
        EXPECT_TRUE(reader.stream.ReadId64(id));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(reader.stream.ByteCount(), c.consumed);
    }
}

// Six bytes are enough for a four-byte identifier but not for an eight-byte one. Version 30
// therefore reads 1, while 45 and 100 fail and must overwrite the caller's 9 with 0.
TEST(YqStream, AnIdentifierThatRunsPastTheEndIsZeroAndFailsTheStream)
{
    for (const int32_t version : {30, 45, 100}) {
        MemoryReader reader(Bytes{1, 0, 0, 0, 0, 0});
        reader.stream.SetOldIdReading(true);
        reader.stream.SetFileVersion(version);
        uint64_t id = 9;
        const bool narrow = version < kStreamPaddedIdVersion;
        EXPECT_EQ(reader.stream.ReadId64(id), narrow);
        EXPECT_EQ(id, narrow ? 1u : 0u);
        EXPECT_EQ(reader.stream.Error(), !narrow);
    }
}

TEST(YqStream, AnErrorSticksUntilTheStreamIsOpenedAgain)
{
    Bytes block = {1, 2, 3, 4, 5};
    CYqStream s;
    ASSERT_TRUE(s.OpenMemory(5, block.data()));
    EXPECT_EQ(s.ReadU16(), 0x0201);
    uint8_t four[4] = {9, 9, 9, 9};
    // Asks for four bytes with three left. The read is refused whole, so the count stays at 2 from
    // here to Close.
    EXPECT_FALSE(s.Read(four, 4)) << "only three bytes are left";
    EXPECT_EQ(four[0], 9);
    EXPECT_TRUE(s.Error());

    EXPECT_EQ(s.ReadU16(), 0) << "bytes remain, but the stream has failed";
    EXPECT_EQ(s.ReadDouble(), 0.0);
    std::array<char16_t, 4> text{u'x'};
    EXPECT_FALSE(s.ReadString(text));
    // Even on a failed stream the buffer gets its terminator, so a caller that ignores the result
    // sees an empty text.
    EXPECT_EQ(text[0], 0);
    s.WriteU8(0xEE);
    EXPECT_EQ(block, (Bytes{1, 2, 3, 4, 5})) << "writes do nothing";
    EXPECT_EQ(s.ByteCount(), 2u);
    EXPECT_EQ(s.Close(), 2u);
    EXPECT_TRUE(s.Error()) << "closing keeps the error";

    ASSERT_TRUE(s.OpenMemory(5, block.data()));
    EXPECT_FALSE(s.Error());
    EXPECT_EQ(s.ReadU8(), 1);

    // A caller can fail the stream itself, for instance on bad content, and later reads then give
    // 0 although bytes remain.
    s.SetError();
    EXPECT_EQ(s.ReadU8(), 0);
    s.Init();
    EXPECT_FALSE(s.Error());
    EXPECT_TRUE(s.Name().empty());
    EXPECT_EQ(s.ByteCount(), 0u);
    EXPECT_FALSE(s.Read(four, 1)) << "an initialised stream has nothing to read";
}

// A memory write succeeds only if at least one byte stays free behind it, so 10 bytes need a block
// of 11. Whoever sizes a block from a counting stream must add that byte.
TEST(YqStream, AWriteThatExactlyFillsABlockFails)
{
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const uint32_t size : {9u, 10u, 11u}) {
        Bytes block(size, 0);
        CYqStream s;
        ASSERT_TRUE(s.OpenMemory(size, block.data()));
        s.Write(ten, sizeof ten);
        const bool fits = size > sizeof ten;
        EXPECT_EQ(s.Error(), !fits) << size;
        EXPECT_EQ(block[0], fits ? 1 : 0) << "a failed write copies nothing";
    }

    Bytes block(8, 0);
    CYqStream s;
    ASSERT_TRUE(s.OpenMemory(8, block.data()));
    s.WriteU32(0x01010101);
    s.WriteU16(0x0202);
    EXPECT_FALSE(s.Error());
    // 4 + 2 + 2 would reach the block's full 8 bytes, so this write is refused and the last two
    // bytes stay 0.
    s.WriteU16(0x0303);
    EXPECT_TRUE(s.Error());
    EXPECT_EQ(block, (Bytes{1, 1, 1, 1, 2, 2, 0, 0}));
}

TEST(YqStream, ACountingStreamMeasuresWithoutStoring)
{
    CYqStream s;
    ASSERT_TRUE(s.OpenMemory(1, nullptr));
    const std::vector<uint8_t> big(100000, 7);
    s.Write(big.data(), big.size());
    s.WriteString(u"abc");
    s.WriteDouble(1.0);
    s.WriteObjectId(nullptr);
    EXPECT_FALSE(s.Error());
    // The text takes 2 + 3 * 2 = 8 bytes, the double 8 and the null identifier 8, giving 100024 in
    // all although the stream was opened with size 1.
    EXPECT_EQ(s.Close(), 100000u + 8u + 8u + 8u);

    ASSERT_TRUE(s.OpenMemory(1, nullptr));
    uint8_t byte = 0;
    EXPECT_FALSE(s.Read(&byte, 1)) << "there is nothing to read from";
    EXPECT_TRUE(s.Error());
}

TEST(YqStream, AByteCountThatWouldPass32BitsFailsTheStream)
{
    const uint8_t byte = 0;
    CYqStream s;
    ASSERT_TRUE(s.OpenMemory(1, nullptr));
    // Only one byte stands behind this pointer, so the call relies on a counting stream not
    // reading its source.
    s.Write(&byte, 0xFFFFFFF0u);
    EXPECT_FALSE(s.Error());
    // The sum would be 0x100000010, which wraps to 0x10 in 32 bits. The stream fails and keeps the
    // last true count.
    s.Write(&byte, 0x20);
    EXPECT_TRUE(s.Error());
    EXPECT_EQ(s.Close(), 0xFFFFFFF0u);
}

// Size 0 is refused with or without a block, and a write after the refusal must not reach the
// block that was offered.
TEST(YqStream, OpenMemoryWithSizeZeroFails)
{
    Bytes block(16);
    CYqStream s;
    EXPECT_FALSE(s.OpenMemory(0, block.data()));
    EXPECT_TRUE(s.Error());
    EXPECT_TRUE(s.Name().empty());
    s.WriteU8(1);
    EXPECT_EQ(block[0], 0);
    EXPECT_FALSE(s.OpenMemory(0, nullptr));
}

TEST(YqStream, ReadStringNeedsRoomForTheTerminator)
{
    struct Case {
        uint16_t count;
        size_t capacity;
        bool ok;
    };
    // A text fits if its count is less than the capacity, as the terminator takes one unit: 39
    // fits in 40, and 40 does not. Capacity 0 has no room even for an empty text.
    const Case cases[] = {
        {40, 40, false}, {39, 40, true}, {0, 40, true}, {0, 1, true}, {1, 1, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        Bytes data = {static_cast<uint8_t>(c.count), static_cast<uint8_t>(c.count >> 8)};
        for (uint16_t i = 0; i < c.count; ++i) {
            // Letters only, with no zero unit among them, so the length found by the terminator
            // below must equal the count.
            data.push_back(static_cast<uint8_t>('a' + i % 26));
            data.push_back(0);
        }
        SCOPED_TRACE(testing::Message() << "count " << c.count << " capacity " << c.capacity);

        MemoryReader fixed(data);
        // One guard unit lies behind the span that the stream is given.
        std::vector<char16_t> buffer(c.capacity + 1, u'#');
        EXPECT_EQ(fixed.stream.ReadString(std::span<char16_t>(buffer.data(), c.capacity)), c.ok);
        EXPECT_EQ(fixed.stream.Error(), !c.ok);
        EXPECT_EQ(buffer[c.capacity], u'#') << "nothing is written past the buffer";
        if (c.ok) {
            EXPECT_EQ(buffer[c.count], 0);
            EXPECT_EQ(std::u16string(buffer.data()).size(), c.count);
            EXPECT_EQ(fixed.stream.ByteCount(), data.size());
        } else {
            // With capacity 0 there is no unit that could hold a terminator.
            if (c.capacity > 0) {
                EXPECT_EQ(buffer[0], 0);
            }
            EXPECT_LE(fixed.stream.ByteCount(), 2u) << "no unit is read after a count that does not fit";
        }

        MemoryReader kept(data);
        // Old content must be gone after a failure too. The string form follows the same capacity
        // rule as the fixed buffer.
        std::u16string text = u"old";
        EXPECT_EQ(kept.stream.ReadString(text, c.capacity), c.ok);
        EXPECT_EQ(text.size(), c.ok ? c.count : 0u);
    }
}

TEST(YqStream, ReadStringOfACountPastTheBlockEndFails)
{
    // The count claims 5 units, or 10 bytes, but only 4 bytes follow. The limit of 100 allows 5,
    // so the missing data alone causes the failure.
    MemoryReader reader(Bytes{0x05, 0x00, 0x41, 0x00, 0x42, 0x00});
    std::u16string text;
    EXPECT_FALSE(reader.stream.ReadString(text, 100));
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(reader.stream.Error());

    // A single byte can't even supply the 16-bit count.
    MemoryReader oneByte(Bytes{0x05});
    std::array<char16_t, 10> buffer{};
    EXPECT_FALSE(oneByte.stream.ReadString(buffer));
    EXPECT_TRUE(oneByte.stream.Error());
}

TEST(YqStream, AnOverLongTextIsCutAndFailsTheSave)
{
    std::u16string longest(kStreamMaxTextUnits, u'x');
    // The longest text needs 2 + 2 * 65535 = 131072 bytes, since its count is the largest that 16
    // bits hold.
    const Bytes fits = Written([&](CYqStream& s) { s.WriteString(longest); }, 2 + 2 * 65535 + 4);
    ASSERT_EQ(fits.size(), 2u + 2 * 65535);
    MemoryReader back(fits);
    std::u16string text;
    EXPECT_TRUE(back.stream.ReadString(text, kStreamMaxTextUnits + 1));
    EXPECT_EQ(text, longest);

    // These 65,537 units would leave a count of 1 if it were simply cut to 16 bits.
    const std::u16string tooLong = longest + u"yz";
    Bytes block(4 + 2 * 65537 + 16);
    CYqStream s;
    ASSERT_TRUE(s.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
    s.WriteString(tooLong);
    EXPECT_TRUE(s.Error()) << "the save must report failure";
    EXPECT_EQ(s.ByteCount(), 2u + 2 * 65535);
    s.WriteU16(0x4242);
    EXPECT_EQ(s.Close(), 2u + 2 * 65535) << "nothing follows the cut text";

    // Keeps just the cut record, to show that its count and its units still match and can be read.
    block.resize(2 + 2 * 65535);
    MemoryReader cut(block);
    EXPECT_TRUE(cut.stream.ReadString(text, kStreamMaxTextUnits + 1));
    EXPECT_EQ(text, longest) << "the record holds the first 65,535 units, not the count modulo 65,536";

    // Counting reports the over-long text as well, so a measuring pass already shows that the save
    // will fail.
    CYqStream counter;
    ASSERT_TRUE(counter.OpenMemory(1, nullptr));
    counter.WriteString(tooLong);
    EXPECT_TRUE(counter.Error());
}

// WriteCount refuses a number that its field type can't hold, where a plain cast would store 65537
// as 1. For int32_t the limit is the signed maximum. A refusal returns false, sets the error and
// leaves the byte count at 0.
TEST(YqStream, ACountPastItsFieldFailsTheSaveAndWritesNothing)
{
    struct Case {
        std::function<bool(CYqStream&)> write;
        bool fits;
        uint32_t bytes;
    };
    const Case cases[] = {
        {[](CYqStream& s) { return s.WriteCount<uint16_t>(65535); }, true, 2},
        {[](CYqStream& s) { return s.WriteCount<uint16_t>(65536); }, false, 0},
        {[](CYqStream& s) { return s.WriteCount<uint16_t>(65537); }, false, 0},
        {[](CYqStream& s) { return s.WriteCount<uint8_t>(255); }, true, 1},
        {[](CYqStream& s) { return s.WriteCount<uint8_t>(256); }, false, 0},
        {[](CYqStream& s) { return s.WriteCount<int32_t>(size_t{INT32_MAX}); }, true, 4},
        {[](CYqStream& s) { return s.WriteCount<int32_t>(size_t{INT32_MAX} + 1); }, false, 0},
        {[](CYqStream& s) { return s.WriteCount<uint32_t>(size_t{UINT32_MAX} + 1); }, false, 0},
    };
    for (const Case& c : cases) {
        Bytes block(16);
        CYqStream s;
        ASSERT_TRUE(s.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
        EXPECT_EQ(c.write(s), c.fits);
        EXPECT_EQ(s.Error(), !c.fits);
        EXPECT_EQ(s.ByteCount(), c.bytes);
    }
    Bytes block(4);
    CYqStream s;
    ASSERT_TRUE(s.OpenMemory(static_cast<uint32_t>(block.size()), block.data()));
    s.WriteCount<uint16_t>(0xBEEF);
    EXPECT_EQ(block[0], 0xEF);
    EXPECT_EQ(block[1], 0xBE);
}

// The note is separate from the byte layout: 1e308 and -3.5 are finite and leave it clear, while
// NaN or infinity sets it, in a double or a float. Opening the stream again clears it, which lets
// the second half test infinity alone.
TEST(YqStream, AWrittenRealThatIsNotFiniteIsNoted)
{
    CYqStream s;
    ASSERT_TRUE(s.OpenMemory(UINT32_MAX, nullptr));
    s.WriteDouble(1e308);
    s.WriteFloat(-3.5f);
    EXPECT_FALSE(s.WroteNonFinite());
    s.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(s.WroteNonFinite());
    ASSERT_TRUE(s.OpenMemory(UINT32_MAX, nullptr));
    EXPECT_FALSE(s.WroteNonFinite());
    s.WriteFloat(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(s.WroteNonFinite());
}
