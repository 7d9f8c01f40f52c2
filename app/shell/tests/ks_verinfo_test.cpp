// The version block reader: a block with two translations and texts, one without a fixed record,
// no block at all, and every cut and every lying length of a good block.
#include "app/shell/ks_verinfo.h"

#include "app/shell/ks_startup.h"
#include "ks_test_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the nodes of a version block as the resource compiler lays them out.
struct VerNodeShape {
    // Stored without its terminating zero, which Emit adds.
    std::u16string key;
    std::vector<uint8_t> value;
    // Chooses the unit of the value length that Emit writes: 16-bit characters when true, bytes
    // when false. It also becomes the type word of the header.
    bool text = false;
    std::vector<VerNodeShape> children;
};

// Writes the low byte first over bytes that must already exist, so out has to reach at least to at
// + 2. Emit fills in its headers with it afterwards, and the last test falsifies single words with
// it.
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The multiple of four is counted from the start of the whole buffer, not of the node, which is
// right because the root is emitted at offset 0.
void Pad(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// Appends the node and, recursively, its children. The six header bytes are reserved first and
// filled in last, since the length is known only when all children are out.
void Emit(std::vector<uint8_t>& out, const VerNodeShape& node)
{
    Pad(out);
    const size_t start = out.size();
    out.resize(start + 6);
    // The key goes out with its terminator: "VS_VERSION_INFO" takes 16 characters or 32 bytes,
    // which with the header makes 38, and the next Pad brings the value to offset 40.
    for (const char16_t c : node.key + u'\0') {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    Pad(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    // Each child pads before itself, so the gap between two children counts in the parent's length
    // but not in that of the child before it.
    for (const VerNodeShape& child : node.children)
        Emit(out, child);
    Put16(out, start, static_cast<uint16_t>(out.size() - start));
    // The text "Kelvaro" is 16 bytes with its terminator and gets the length 8; a binary value of
    // 8 bytes gets 8 as well.
    Put16(out, start + 2, static_cast<uint16_t>(node.text ? node.value.size() / 2 : node.value.size()));
    Put16(out, start + 4, node.text ? 1 : 0);
}

std::vector<uint8_t> Text(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    for (const char16_t c : std::u16string(text) + u'\0') {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// Fills in the first four words, low byte first, and leaves the rest zero. A size other than the
// default makes a record of the wrong length; a word that would not fit whole is left out.
std::vector<uint8_t> Fixed(uint32_t ms, uint32_t ls, size_t size = kKsFixedFileInfoSize)
{
    std::vector<uint8_t> bytes(size, 0);
    const uint32_t words[] = {0xFEEF04BD, 0x10000, ms, ls};
    for (size_t i = 0; i < 4 && 4 * i + 3 < size; ++i)
        for (size_t k = 0; k < 4; ++k)
            bytes[4 * i + k] = static_cast<uint8_t>(words[i] >> (8 * k));
    return bytes;
}

std::vector<uint8_t> GoodBlock(size_t fixedSize = kKsFixedFileInfoSize)
{
    const VerNodeShape root{
        u"VS_VERSION_INFO",
        Fixed((2u << 16) | 1u, 57u, fixedSize),
        false,
        {{u"StringFileInfo",
          {},
          true,
          {{u"040904b0",
            {},
            true,
            {{u"FileVersion", Text(u"2.1.0.57"), true, {}}, {u"ProductName", Text(u"Kelvaro"), true, {}}}}}},
         {u"VarFileInfo", {}, true, {{u"Translation", {0x09, 0x04, 0xb0, 0x04, 0x07, 0x04, 0xe4, 0x04}, false, {}}}}}};
    std::vector<uint8_t> block;
    Emit(block, root);
    return block;
}

TEST(KsVerInfo, ABlockWithTwoTranslationsAndTexts)
{
    const std::vector<uint8_t> block = GoodBlock();
    ksWriteFuzzSeed("version.bin", {reinterpret_cast<const char*>(block.data()), block.size()});
    const TVerInfo info(block);
    ASSERT_TRUE(info.HasVerInfo());
    EXPECT_EQ(info.FixedFileInfo().dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(ksVersionText(info), u"2.1.0.57");
    ASSERT_EQ(info.TranslationCount(), 2u);
    // The bytes 09 04 b0 04 are the words 0x0409 and 0x04b0, given as eight lower-case hex digits.
    EXPECT_EQ(info.GetTranslation(0), u"040904b0");
    EXPECT_EQ(info.GetTranslation(1), u"040704e4");
    // An index past the last translation gives an empty text, not an error.
    EXPECT_EQ(info.GetTranslation(2), u"");
    EXPECT_EQ(info.GetString(u"040904b0", u"ProductName"), u"Kelvaro");
    // Both the table's key and the string's name are found whatever their letter case.
    EXPECT_EQ(info.GetString(u"040904B0", u"fileversion"), u"2.1.0.57");
    EXPECT_EQ(info.GetString(u"040904b0", u"Comments"), u"");
    // The second translation is listed but has no string table, and the lookup does not fall back
    // to the first one.
    EXPECT_EQ(info.GetString(u"040704e4", u"ProductName"), u"");
}

TEST(KsVerInfo, NoBlockIsNoError)
{
    const TVerInfo info(std::vector<uint8_t>{});
    EXPECT_FALSE(info.HasVerInfo());
    EXPECT_EQ(info.TranslationCount(), 0u);
    EXPECT_EQ(ksVersionText(info), u"");
    EXPECT_EQ(info.GetString(u"040904b0", u"ProductName"), u"");
    // Natively no file carries a block, the program's own included.
    EXPECT_EQ(TVerInfo(u"/no/such/file").HasVerInfo(), false);
#ifndef _WIN32
    EXPECT_EQ(ksProgramVersionText(), u"");
#endif
}

TEST(KsVerInfo, AFixedRecordOfTheWrongSizeIsRefusedByName)
{
    try {
        // The signature is still right here, so only the record's size can be the reason for the
        // refusal.
        const TVerInfo info(GoodBlock(48));
        FAIL() << "no error";
    } catch (const KsVerInfoError& error) {
        EXPECT_STREQ(error.what(), "Fixed file information record wrong size");
    }
    try {
        const TVerInfo info(std::vector<uint8_t>{1, 2, 3});
        FAIL() << "no error";
    } catch (const KsVerInfoError& error) {
        EXPECT_STREQ(error.what(), "Can't read fixed file information");
    }
}

TEST(KsVerInfo, CutBlocksAndLyingLengthsAreReadOnlyWithinTheBlock)
{
    const std::vector<uint8_t> good = GoodBlock();
    // Both outcomes are accepted for a cut block, a readable one or a KsVerInfoError; another
    // exception or a read past the end fails the test.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        // A copy of exactly the cut's length, so the sanitizer sees any read past it.
        const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut));
        try {
            const TVerInfo info(part);
            (void)info.GetString(u"040904b0", u"ProductName");
        } catch (const KsVerInfoError&) {
        }
    }
    // Nodes start at multiples of four, so their header words lie at even offsets and steps of two
    // reach each of them, along with the keys and values.
    for (size_t at = 0; at + 1 < good.size(); at += 2) {
        // 1 and 5 are shorter than the six-byte header, 0 would stop a walk from advancing, and
        // the two large ones point far past the end.
        for (const uint16_t lie : {uint16_t{0}, uint16_t{1}, uint16_t{5}, uint16_t{0x7FFF}, uint16_t{0xFFFF}}) {
            std::vector<uint8_t> bad = good;
            Put16(bad, at, lie);
            std::span<const uint8_t> value;
            bool isText = false;
            for (const std::u16string_view path : {u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\040904b0\\ProductName"})
                if (ksVerQueryValue(bad, path, value, isText)) {
                    ASSERT_GE(value.data(), bad.data());
                    ASSERT_LE(value.data() + value.size(), bad.data() + bad.size());
                }
        }
    }
}

} // namespace
