// Identifiers as hexadecimal text and random identifiers.
#include "engine/base/yqid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

TEST(YqHexToId64, ReadsUpToSixteenDigitsRightAligned)
{
    // A character that is not a hexadecimal digit still takes up a place, with the value 0. The
    // blank in 12 4 therefore gives 0x1204, not 0x124. A text of more than 16 characters gives 0
    // as a whole instead of losing its first or last digits.
    const std::pair<std::u16string, uint64_t> cases[] = {
        {u"ff", 255},
        {u"FF", 255},
        {u"0x10", 16}, // the x counts as the digit 0
        {u"12 4", 0x1204},
        {u"ffffffffffffffff", 0xFFFFFFFFFFFFFFFFull},
        {u"0123456789AbCdEf", 0x0123456789ABCDEFull},
        {u"10000000000000000", 0}, // 17 digits
        {u"", 0},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(yqHexToId64(text), value);
        EXPECT_EQ(yqParseId64(text), value);
    }
}

TEST(YqId64ToHex, LowerCaseWithoutLeadingZeros)
{
    // Zero has no digits left once leading zeros are dropped. The empty text reads back as 0, so
    // the round trip still holds.
    EXPECT_EQ(yqId64ToHex(0), u"");
    EXPECT_EQ(yqId64ToHex(255), u"ff");
    EXPECT_EQ(yqId64ToHex(0x0123456789ABCDEFull), u"123456789abcdef");
    EXPECT_EQ(yqId64ToHex(0xFFFFFFFFFFFFFFFFull), u"ffffffffffffffff");
    for (const uint64_t v : {1ull, 0x8000000000000000ull, 0xDEADBEEFull})
        EXPECT_EQ(yqHexToId64(yqId64ToHex(v)), v);
}

TEST(YqRandomId64, IdsDifferAndKeepTheFifteenBitGaps)
{
    std::set<uint64_t> seen;
    for (int i = 0; i < 20; ++i) {
        const uint64_t id = yqRandomId64();
        // The mask holds the top bit of each of the four 16-bit parts. Those bits stay clear,
        // which leaves 4 times 15, or 60, bits that can vary.
        EXPECT_EQ(id & 0x8000800080008000ull, 0u);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 20u);
}

// The seeds of the identifier texts' fuzz target: texts in UTF-16 of every length that matters.
TEST(YqParseId64, ReadsBackEveryIdentifiersTextAndWritesTheFuzzSeeds)
{
    const char16_t* texts[] = {u"", u"0", u"ffffffffffffffff", u"FEDCBA9876543210", u"12345678901234567", u"zz-1"};
    int n = 0;
    for (const char16_t* text : texts) {
        const uint64_t id = yqParseId64(text);
        // Identifiers are compared, not texts, because the text may change on the way: 0 comes
        // back as an empty text, and capital digits come back in lower case.
        EXPECT_EQ(yqParseId64(yqId64ToHex(id)), id);
        // The seed files are written only when this variable names a folder; otherwise the loop
        // just checks the round trip.
        if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
            const std::filesystem::path folder = std::filesystem::path(corpus) / "id";
            std::filesystem::create_directories(folder);
            std::string bytes;
            for (const char16_t* c = text; *c; ++c) {
                // The low byte goes first whatever the byte order of the machine, so the digit 0
                // becomes the bytes 30 00. The closing zero is not written, and the empty text
                // gives an empty file.
                bytes.push_back(static_cast<char>(*c & 0xFF));
                bytes.push_back(static_cast<char>(*c >> 8));
            }
            std::ofstream(folder / ("id" + std::to_string(n++)), std::ios::binary) << bytes;
        }
    }
    EXPECT_EQ(yqParseId64(u"12345678901234567"), 0u);
}
