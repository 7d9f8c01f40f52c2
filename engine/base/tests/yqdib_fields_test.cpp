// BMP files of 16 and 32 bits in bit-field layouts: every layout read by its masks, checked against
// the masks' own arithmetic and, where it has the layout, against Python's imaging library; masks
// that are empty, overlap, leave the pixel or are not one run of bits are refused.
#include "engine/base/yqdib.h"
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/tests/python_check.h"
#include "engine/base/tests/testfiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fields {

using Bytes = std::vector<uint8_t>;

// Appends the low bytes of v, lowest first, as BMP fields are stored. At most 4 bytes may be asked
// for, since a longer shift of a 32-bit value is undefined.
void Put(Bytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A bit-field BMP file of w x h pixels (bottom row first) with the raw pixel values given, top
// row first in the list.
Bytes FieldFile(uint32_t bits, const YqDibMasks& masks, uint32_t w, uint32_t h, const std::vector<uint32_t>& raw)
{
    // Rows are padded to a multiple of 4 bytes: 7 pixels of 16 bits take 14 bytes, so (14 + 3) / 4
    // * 4 = 16.
    const uint32_t stride = (w * bits / 8 + 3) / 4 * 4;
    // The file header, the info header and three masks of 4 bytes each come before the pixels,
    // which start at byte 66.
    const uint32_t offset = 14 + 40 + 12;
    Bytes b{'B', 'M'};
    Put(b, offset + stride * h, 4);
    Put(b, 0, 4);
    Put(b, offset, 4);
    for (const uint32_t v : {40u, w, h})
        Put(b, v, 4);
    Put(b, 1, 2);
    Put(b, bits, 2);
    for (const uint32_t v : {kDibCompressionBitFields, stride * h, 2835u, 2835u, 0u, 0u})
        Put(b, v, 4);
    // The masks follow the 40-byte header directly, in the order red, green, blue.
    for (const uint32_t m : masks)
        Put(b, m, 4);
    // The test comes before the decrement, so the unsigned counter runs from h - 1 down to 0 and
    // stops there without wrapping into the loop.
    for (uint32_t row = h; row-- > 0;) {
        const size_t start = b.size();
        for (uint32_t x = 0; x < w; ++x)
            Put(b, raw[size_t(row) * w + x], int(bits / 8));
        b.resize(start + stride, 0);
    }
    return b;
}

// The channels are ints, not bytes, so that streams print them as numbers and parse the decimal
// text of the Python script into them.
struct FieldRgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const FieldRgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FieldRgb& c)
{
    return os << '(' << c.r << ',' << c.g << ',' << c.b << ')';
}

// What the masks say of a raw value: each channel shifted down and scaled to 0..255, truncated.
FieldRgb Expected(uint32_t raw, const YqDibMasks& masks)
{
    int out[3];
    for (size_t i = 0; i < 3; ++i) {
        // The largest value the channel can hold. For mask 0x07E0 the shift is 5 and top is 63;
        // raw 0x1234 leaves 0x0220, shifted 17, and 17 * 255 / 63 is 68 after truncation. The
        // product is taken in 64 bits so that wide channels do not overflow it.
        const uint64_t top = masks[i] >> std::countr_zero(masks[i]);
        out[i] = int(uint64_t((raw & masks[i]) >> std::countr_zero(masks[i])) * 255 / top);
    }
    return {out[0], out[1], out[2]};
}

// The colour at x from the left, y from the top, of a 24- or 32-bit image.
FieldRgb At(const CYqDib& dib, uint32_t x, uint32_t y)
{
    const uint8_t* p = dib.Row(dib.TopDown() ? y : dib.Height() - 1 - y) + size_t(x) * (dib.Bits() / 8);
    return {p[2], p[1], p[0]};
}

struct Layout {
    const char* what;
    uint32_t bits;
    YqDibMasks masks;
};

// The order matters: tests below take entry 0 and entry 6 by index. The 5-5-5 and plain 8-8-8
// layouts are left out because a 16-bit 5-5-5 file keeps its depth, while the 16-bit layouts here
// come out as 24 bits.
const Layout kLayouts[] = {
    {"5-6-5", 16, {0xF800, 0x07E0, 0x001F}},
    {"4-4-4 in the low bits", 16, {0x0F00, 0x00F0, 0x000F}},
    {"5-6-5 with blue high", 16, {0x001F, 0x07E0, 0xF800}},
    {"1-14-1", 16, {0x8000, 0x7FFE, 0x0001}},
    {"red, green, blue bytes from the top", 32, {0xFF000000, 0x00FF0000, 0x0000FF00}},
    {"blue, green, red bytes from the bottom", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}},
    {"10-10-10", 32, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    {"3-3-2 in the middle", 32, {0x00E00000, 0x001C0000, 0x00030000}},
};

// The same seed gives the same values, so a failure can be repeated. n must be at least 2, because
// the first two values are overwritten with the extremes.
std::vector<uint32_t> RandomRaw(uint32_t bits, size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> raw(n);
    for (uint32_t& v : raw)
        v = bits == 16 ? uint32_t(random() & 0xFFFF) : uint32_t(random());
    // The extremes of every channel appear.
    raw[0] = 0;
    // With all bits set each channel holds its top value, which must scale to exactly 255.
    raw[1] = bits == 16 ? 0xFFFF : 0xFFFFFFFF;
    return raw;
}

void WriteSeed(int index, const Bytes& bytes)
{
    yqWriteFuzzSeed("bmp", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), index);
}

TEST(YqDibBitFields, EveryLayoutIsReadByItsMasks)
{
    // Seven pixels of 16 bits leave two bytes of padding in each row, so a reader that ignores the
    // stride goes wrong from the second row on.
    constexpr uint32_t w = 7, h = 5;
    unsigned seed = 1;
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.what);
        const std::vector<uint32_t> raw = RandomRaw(l.bits, size_t(w) * h, seed++);
        const Bytes file = FieldFile(l.bits, l.masks, w, h, raw);
        CYqDib dib;
        ASSERT_TRUE(dib.LoadBmpBytes(file));
        // Files of 16 bits are widened to 24, while those of 32 keep their depth but get their
        // channels rearranged. The header must then say uncompressed, since the masks no longer
        // describe the pixels.
        EXPECT_EQ(dib.Bits(), l.bits == 16 ? 24u : 32u);
        EXPECT_EQ(dib.header.biCompression, kDibCompressionNone);
        EXPECT_EQ(dib.header.biSizeImage, dib.Stride() * dib.Height());
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                ASSERT_EQ(At(dib, x, y), Expected(raw[size_t(y) * w + x], l.masks)) << x << "," << y;
                uint8_t r, g, b, a;
                // GetPixelRgba counts rows as stored, hence the turned y. It refuses 24 bits, so
                // the alpha check takes effect for the 32-bit layouts; their files have no alpha
                // mask and must load opaque.
                if (dib.GetPixelRgba(x, dib.Height() - 1 - y, r, g, b, a)) {
                    ASSERT_EQ(a, 255);
                }
            }
        // What we read saves as a plain file that reads back alike.
        const std::u16string saved = testfiles::Scratch().File("fields-saved.bmp");
        ASSERT_TRUE(dib.SaveBmp(saved));
        CYqDib again;
        ASSERT_TRUE(again.LoadBmp(saved));
        ASSERT_EQ(again.Bits(), dib.Bits());
        EXPECT_TRUE(std::equal(dib.Pixels().begin(), dib.Pixels().end(), again.Pixels().begin()));
        // The same rows in a clipboard block: 32 bits are read alike, 16 bits are not taken there.
        CYqDib clip;
        // Dropping the 14-byte file header leaves the info header, masks and rows, the form a
        // clipboard block has.
        EXPECT_EQ(clip.LoadFromInfoBlock(std::span(file).subspan(14)), l.bits == 32);
        if (l.bits == 32) {
            EXPECT_TRUE(std::equal(dib.Pixels().begin(), dib.Pixels().end(), clip.Pixels().begin()));
        }
    }
    WriteSeed(565, FieldFile(16, kLayouts[0].masks, 3, 2, {1, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x1234}));
    WriteSeed(101010, FieldFile(32, kLayouts[6].masks, 2, 2, {0, 0x3FFFFFFF, 0x12345678, 0x9ABCDEF0}));
}

TEST(YqDibBitFields, ThePlainLayoutsStayAsTheyWereRead)
{
    const std::vector<uint32_t> raw16 = RandomRaw(16, 6, 40);
    CYqDib dib;
    // These masks are those of an ordinary uncompressed 16-bit file, so the pixels stay as they
    // are, without widening to 24 bits.
    ASSERT_TRUE(dib.LoadBmpBytes(FieldFile(16, {0x7C00, 0x03E0, 0x001F}, 3, 2, raw16)));
    EXPECT_EQ(dib.Bits(), 16u);
    // The file is bottom-up with two rows, so Row(1) is the top one and its first pixel is
    // raw16[0].
    EXPECT_EQ(dib.Row(1)[0] | (dib.Row(1)[1] << 8), int(raw16[0])) << "the top row, first pixel, as read";
    const std::vector<uint32_t> raw32 = RandomRaw(32, 6, 41);
    ASSERT_TRUE(dib.LoadBmpBytes(FieldFile(32, {0x00FF0000, 0x0000FF00, 0x000000FF}, 3, 2, raw32)));
    EXPECT_EQ(dib.Bits(), 32u);
    const uint8_t* p = dib.Row(1);
    // The top byte lies outside the three masks and is left out of the comparison.
    EXPECT_EQ(uint32_t(p[0] | (p[1] << 8) | (p[2] << 16)), raw32[0] & 0xFFFFFF);
}

TEST(YqDibBitFields, MasksThatDoNotDescribeAPixelAreRefused)
{
    struct Case {
        const char* what;
        uint32_t bits;
        YqDibMasks masks;
    };
    // Each case breaks one rule. In the second, for example, 0xF800 and 0x0FE0 share bit 0x0800;
    // in the fourth, 0x0011 has bits 0 and 4 with a gap between them.
    const Case cases[] = {
        {"an empty mask", 16, {0xF800, 0, 0x001F}},
        {"overlapping masks", 16, {0xF800, 0x0FE0, 0x001F}},
        {"a mask wider than 16 bits", 16, {0x1F800, 0x07E0, 0x001F}},
        {"a mask of two runs", 16, {0xF800, 0x07E0, 0x0011}},
        {"overlapping 32-bit masks", 32, {0x00FF0000, 0x0000FF00, 0x0000FFFF}},
        {"an empty 32-bit mask", 32, {0, 0x0000FF00, 0x000000FF}},
        {"a 32-bit mask of two runs", 32, {0xFF00FF00, 0x00FF0000, 0x000000FF}},
    };
    for (const Case& c : cases) {
        const Bytes file = FieldFile(c.bits, c.masks, 3, 2, RandomRaw(c.bits, 6, 7));
        CYqDib dib;
        EXPECT_FALSE(dib.LoadBmpBytes(file)) << c.what;
        EXPECT_TRUE(dib.Empty()) << c.what;
        // Clipboard blocks of 16 bits are refused for their depth anyway, so trying them here
        // would say nothing about the masks.
        if (c.bits == 32) {
            EXPECT_FALSE(dib.LoadFromInfoBlock(std::span(file).subspan(14))) << c.what;
        }
    }
    // Bit fields need room for the masks, and rows for every pixel.
    Bytes file = FieldFile(16, kLayouts[0].masks, 3, 2, RandomRaw(16, 6, 8));
    // The whole file has 66 + 2 * 8 = 82 bytes. Each shorter length must fail, even 80 and 81,
    // which lack nothing but padding of the last row.
    for (size_t cut = 0; cut < file.size(); ++cut) {
        CYqDib dib;
        EXPECT_FALSE(dib.LoadBmpBytes(std::span(file).first(cut))) << cut;
    }
}

#ifndef _WIN32
// Python's imaging library reads the files of the layouts it knows; its colours must be ours.
TEST(YqDibBitFields, PythonsImagingLibraryReadsTheSameColours)
{
    const std::string python = testfiles::PythonWith("PIL");
    if (python.empty())
        GTEST_SKIP() << "python3 with PIL is not installed";
    constexpr uint32_t w = 9, h = 4;
    const std::filesystem::path folder = testfiles::Scratch().Path();
    std::ostringstream list;
    std::vector<CYqDib> read(std::size(kLayouts));
    for (size_t i = 0; i < std::size(kLayouts); ++i) {
        const Layout& l = kLayouts[i];
        const Bytes file = FieldFile(l.bits, l.masks, w, h, RandomRaw(l.bits, size_t(w) * h, unsigned(100 + i)));
        const std::string name = "pil" + std::to_string(i) + ".bmp";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before Python opens it.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        ASSERT_TRUE(read[i].LoadBmpBytes(file)) << l.what;
        list << (folder / name).string() << "\n";
    }
    // The script prints one line for each file, either its pixels from the top left or the word
    // unknown, so the output stays in step with kLayouts. It splits the list at white space, so
    // the scratch folder's path must contain none.
    const std::string script = R"(import sys
from PIL import Image
for name in open(sys.argv[1]).read().split():
    try:
        im = Image.open(name).convert('RGB')
        print(' '.join('%d,%d,%d' % im.getpixel((x, y)) for y in range(im.size[1]) for x in range(im.size[0])))
    except Exception:
        print('unknown')
)";
    std::istringstream out(testfiles::RunPython(python, script, list.str()));
    size_t compared = 0;
    for (size_t i = 0; i < std::size(kLayouts); ++i) {
        SCOPED_TRACE(kLayouts[i].what);
        std::string line;
        ASSERT_TRUE(std::getline(out, line));
        if (line == "unknown")
            continue;
        std::istringstream pixels(line);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                FieldRgb theirs;
                char comma = 0;
                ASSERT_TRUE(pixels >> theirs.r >> comma >> theirs.g >> comma >> theirs.b) << line;
                // The match must be exact, which ties our scaling to PIL's: truncated, not
                // rounded.
                ASSERT_EQ(At(read[i], x, y), theirs) << x << "," << y;
            }
        ++compared;
    }
    // Without this floor the test would pass even if PIL had rejected all the files.
    EXPECT_GE(compared, 2u) << "PIL knows at least 5-6-5 and one 32-bit layout";
}
#endif

} // namespace fields
} // namespace
