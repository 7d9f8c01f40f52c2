// Reed-Solomon check bytes, the grey level of a depth and zlib unpacking.
#include "engine/base/yqcompress.h"
#include "engine/base/yqgray.h"
#include "engine/base/yqreedsolomon.h"

#include "engine/base/base_state.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cmath>
#include <vector>

TEST(YqReedSolomon, QrCodeExample)
{
    // Sixteen data bytes go with ten check bytes here; the sizes of the two spans are all the
    // function is told about the block layout.
    const std::vector<uint8_t> data = {32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17};
    std::array<uint8_t, 10> check{};
    ASSERT_TRUE(yqReedSolomon(kRsPolyQrCode, data, check));
    const std::array<uint8_t, 10> expected = {196, 35, 39, 119, 235, 215, 231, 226, 93, 23};
    EXPECT_EQ(check, expected);
}

TEST(YqReedSolomon, DataMatrixExample)
{
    // "123456" in a 10x10 ECC 200 symbol: data 142 164 186, check 114 25 5 88 102.
    const std::vector<uint8_t> data = {142, 164, 186};
    std::array<uint8_t, 5> check{};
    ASSERT_TRUE(yqReedSolomon(kRsPolyDataMatrix, data, check));
    const std::array<uint8_t, 5> expected = {114, 25, 5, 88, 102};
    EXPECT_EQ(check, expected);
}

TEST(YqReedSolomon, RefusesMoreThanOneCodeWordOrABadField)
{
    // A code word over 256 field elements has at most 255 bytes, data and check together: 250 + 6
    // = 256 is refused, while 249 + 6 = 255 below just fits.
    std::vector<uint8_t> data(250, 7);
    std::array<uint8_t, 6> check{1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(yqReedSolomon(kRsPolyQrCode, data, check));
    // 0x1D has no bit for the eighth power, so it cannot define a field of 256 elements. Only four
    // data bytes are passed, so that the length cannot be the reason for the refusal.
    EXPECT_FALSE(yqReedSolomon(0x1D, std::span<const uint8_t>(data.data(), 4), check));
    EXPECT_FALSE(yqReedSolomon(kRsPolyQrCode, data, std::span<uint8_t>()));
    // Refused calls leave the check bytes as they were; the array was filled with ones to make a
    // write visible.
    EXPECT_EQ(check[0], 1);
    data.resize(249);
    EXPECT_TRUE(yqReedSolomon(kRsPolyQrCode, data, check));
}

namespace {
struct DepthRange : ::testing::Test {
    // The depth range is shared state that a test may replace, so the default is put back for
    // whichever test runs next.
    void TearDown() override { baseState().emuDepthRange = EmuDepthRange{}; }
};
} // namespace

TEST_F(DepthRange, GreyLevelsInsideTheRange)
{
    // The default range runs from 0 to 100 and levels are rounded to the nearest: 0.1 gives 0.255
    // and so 0, 0.3 gives 0.765 and so 1, and 50 gives 127.5 and so 128, or 0x80 in each of the
    // three bytes.
    const std::pair<double, uint32_t> cases[] = {
        {0.0, 0x000000}, {100.0, 0xFFFFFF}, {50.0, 0x808080}, {0.1, 0x000000}, {0.3, 0x010101},
    };
    for (const auto& [value, colour] : cases) {
        // 0x000001 is no grey, as its three bytes differ, so a call that forgot to write the
        // result would be noticed.
        uint32_t out = 1;
        EXPECT_TRUE(yqValueToGray(value, out));
        EXPECT_EQ(out, colour) << value;
    }
    uint32_t out = 1;
    EXPECT_FALSE(yqValueToGray(-0.5, out));
    EXPECT_EQ(out, 0u);
    EXPECT_FALSE(yqValueToGray(100.5, out));
    // NaN compares false with both bounds, so a check that only asks for "below" or "above" would
    // let it through.
    EXPECT_FALSE(yqValueToGray(std::nan(""), out));
}

TEST_F(DepthRange, NarrowSpanIsCappedAndZeroSpanIsSafe)
{
    // The distance from the lower bound is 20 but the span is 10, so the level comes to 2 * 255 =
    // 510 and has to be held at 255.
    baseState().emuDepthRange = EmuDepthRange{10.0, 30.0, 10.0};
    uint32_t out = 0;
    EXPECT_TRUE(yqValueToGray(30.0, out));
    EXPECT_EQ(out, 0xFFFFFFu);
    // With a span of zero the division would be 0 / 0; the answer has to be black instead.
    baseState().emuDepthRange = EmuDepthRange{5.0, 5.0, 0.0};
    EXPECT_TRUE(yqValueToGray(5.0, out));
    EXPECT_EQ(out, 0u);
}

TEST(YqUncompress, UnpacksAndReportsEveryFailureAsMinusOne)
{
    std::vector<uint8_t> plain(1000);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 7 % 13);
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(plain.size())));
    // compress reads the capacity from this variable and writes the length used back into it,
    // hence the resize afterwards.
    uLongf packedLength = static_cast<uLongf>(packed.size());
    ASSERT_EQ(compress(packed.data(), &packedLength, plain.data(), static_cast<uLong>(plain.size())), Z_OK);
    packed.resize(packedLength);

    std::vector<uint8_t> out(2000);
    // The result is the unpacked length, not the size of the buffer, which has 1000 bytes to spare
    // here.
    ASSERT_EQ(yqUncompress(packed, out), 1000);
    out.resize(1000);
    EXPECT_EQ(out, plain);

    // One byte short is already a failure; a cut result is not passed off as success.
    std::vector<uint8_t> small(999);
    EXPECT_EQ(yqUncompress(packed, small), -1);
    // Even where the damaged stream can still be decoded, the checksum at the end of zlib data no
    // longer agrees.
    std::vector<uint8_t> broken = packed;
    broken[broken.size() / 2] ^= 0x55;
    EXPECT_EQ(yqUncompress(broken, out), -1);
    EXPECT_EQ(yqUncompress(std::span<const uint8_t>(packed.data(), packed.size() / 2), out), -1);
    EXPECT_EQ(yqUncompress(std::span<const uint8_t>(), out), -1);
}
