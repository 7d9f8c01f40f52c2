// Device-independent bitmaps: creation, the BMP file and memory forms, the packed block, pixel and
// palette access, conversions, crafted headers, and BMP files of ImageMagick read both ways.
#include "engine/base/yqdib.h"
#include "engine/base/tests/testfiles.h"
#include "engine/base/yqcompress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The channels are bytes, so the stream operator below casts them to int; otherwise they would
// print as characters.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ')';
}

// The colour of a pixel of any depth; x from the left, y from the top of the picture.
Rgb PixelAt(const CYqDib& dib, uint32_t x, uint32_t y)
{
    const uint32_t row = dib.TopDown() ? y : dib.Height() - 1 - y;
    const uint8_t* p = dib.Row(row);
    uint32_t index = 0;
    switch (dib.Bits()) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 lies in byte 1, shifted down by 7 - 2 = 5.
        index = (p[x / 8] >> (7 - x % 8)) & 1;
        break;
    case 4:
        // An even x is the high half of its byte, an odd x the low half.
        index = (p[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        break;
    case 8:
        index = p[x];
        break;
    // For 24 and 32 bits the bytes are blue, green, red, and the fourth byte of a 32-bit pixel is
    // ignored.
    default: {
        const uint8_t* q = p + size_t(x) * (dib.Bits() / 8);
        return {q[2], q[1], q[0]};
    }
    }
    const YqRgbQuad& e = dib.palette[index];
    return {e.red, e.green, e.blue};
}

// An image of the depth with varied pixels (and for palette depths a palette of varied colours).
void Pattern(CYqDib& dib, uint32_t w, uint32_t h, uint32_t bits, bool topDown = false)
{
    ASSERT_TRUE(dib.Create(h, w, bits, {}, topDown));
    std::mt19937 random(bits * 1000 + w);
    for (uint8_t& b : dib.Pixels())
        b = uint8_t(random());
    // The whole palette is filled, so any random index in the pixels has a colour.
    if (bits <= 8)
        for (YqRgbQuad& q : dib.palette)
            q = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    if (bits == 32)
        for (size_t i = 3; i < dib.Pixels().size(); i += 4)
            dib.Pixels()[i] |= 1; // no alpha of 0, which a file load turns into 255
}

// Compares colours by place in the picture, so images with different row orders or palettes can
// still match. Alpha is not compared. Pass sameDepth as false after a conversion of depth.
void ExpectSameImage(const CYqDib& a, const CYqDib& b, bool sameDepth = true)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    if (sameDepth) {
        ASSERT_EQ(a.Bits(), b.Bits());
    }
    for (uint32_t y = 0; y < a.Height(); ++y)
        for (uint32_t x = 0; x < a.Width(); ++x)
            ASSERT_EQ(PixelAt(a, x, y), PixelAt(b, x, y)) << x << "," << y;
}

Bytes ToMemory(const CYqDib& dib)
{
    // With an empty span SaveToMemory writes nothing and returns the size it needs; the second
    // call must then fill exactly that many bytes.
    Bytes bytes(dib.SaveToMemory({}, false));
    EXPECT_EQ(dib.SaveToMemory(bytes, false), bytes.size());
    return bytes;
}

// Overwrites four bytes in place, lowest first; the vector must already reach to at + 4. The tests
// use it to change one header field of a finished file.
void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void WriteSeed(const char* name, const Bytes& bytes)
{
    // Seeds are written only when this variable names a folder, so an ordinary test run leaves
    // nothing behind.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "bmp";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
    }
}

std::u16string WriteBytes(const char* name, const Bytes& bytes)
{
    return testfiles::Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(YqDib, CreateChecksSizeAndDepthAndSetsStrideAndPalette)
{
    struct Case {
        uint32_t w, h, bits;
        bool made;
        uint32_t stride;
    };
    // Strides are whole groups of 4 bytes: 33 pixels of 1 bit need (33 + 31) / 32 * 4 = 8, and 5
    // pixels of 24 bits need 15, padded to 16. Refused are sides of 1, depths of 2 and 16 bits,
    // and sizes whose byte count is too large, such as 70000 x 70000 = 4.9 billion.
    const Case cases[] = {
        {33, 2, 1, true, 8}, {9, 2, 4, true, 8}, {5, 3, 8, true, 8}, {5, 3, 24, true, 16}, {5, 3, 32, true, 20},
        {1, 5, 8, false, 0}, {5, 1, 8, false, 0}, {5, 5, 16, false, 0}, {5, 5, 2, false, 0},
        {70000, 70000, 8, false, 0}, {0x7FFFFFFF, 2, 32, false, 0},
    };
    for (const Case& c : cases) {
        CYqDib dib;
        // Create takes the height first, the reverse of the order in the table.
        EXPECT_EQ(dib.Create(c.h, c.w, c.bits, {}, false), c.made) << c.w << "x" << c.h << "x" << c.bits;
        EXPECT_EQ(dib.Empty(), !c.made);
        if (!c.made)
            continue;
        EXPECT_EQ(dib.Stride(), c.stride);
        EXPECT_EQ(dib.header.biSizeImage, c.stride * c.h);
        EXPECT_EQ(dib.header.biXPelsPerMeter, kDibPelsPerMeter);
    }
    CYqDib mono, grey, top;
    ASSERT_TRUE(mono.Create(2, 2, 1, {}, false));
    uint32_t colour = 0;
    EXPECT_TRUE(mono.GetPalColorRef(1, colour));
    EXPECT_EQ(colour, 0xFFFFFFu);
    EXPECT_FALSE(mono.GetPalColorRef(2, colour));
    ASSERT_TRUE(grey.Create(2, 2, 4, {}, false));
    EXPECT_TRUE(grey.GetPalColorRef(15, colour));
    EXPECT_EQ(colour, 0x0F0F0Fu) << "the 16 darkest greys";
    // Two pixels of 24 bits take 6 bytes, padded to 8, so two rows need all 16 bytes of the
    // source.
    const Bytes source(8 * 2, 7);
    ASSERT_TRUE(top.Create(2, 2, 24, source, true));
    // A negative height in the header marks rows stored from the top down.
    EXPECT_EQ(top.header.biHeight, -2);
    EXPECT_EQ(top.Pixels()[15], 7);
    EXPECT_FALSE(top.Create(2, 2, 24, std::span(source).first(10), true)) << "a source too short";
    // The failed Create has also dropped the image that top held before.
    EXPECT_TRUE(top.Empty());
}

// One image goes through each form in turn: a block in memory with and without the file header, a
// file on disk and a compressed block. Thirteen pixels leave padding in the rows of each depth but
// 32 bits, so strides are tested too.
TEST(YqDib, MemoryFileAndPackedFormsRoundTripEveryDepth)
{
    for (const uint32_t bits : {1u, 4u, 8u, 24u, 32u})
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << topDown);
            CYqDib dib;
            Pattern(dib, 13, 7, bits, topDown);
            const Bytes bytes = ToMemory(dib);
            const uint32_t n = bits <= 8 ? 1u << bits : 0;
            // Two headers of 14 and 40 bytes, the palette at 4 bytes an entry, then the rows. For
            // 4 bits that is 54 + 64 + 8 * 7 = 174.
            EXPECT_EQ(bytes.size(), 54 + 4 * n + dib.header.biSizeImage);
            // With the flag set, the count covers the headers and the palette but not the rows.
            EXPECT_EQ(dib.SaveToMemory({}, true), 54 + 4 * n);
            Bytes small(bytes.size() - 1);
            // A buffer one byte too small gives 0 and not a partial length, so callers can test
            // for failure.
            EXPECT_EQ(dib.SaveToMemory(small, false), 0u);

            CYqDib memory, bare, file, packed;
            // The second argument says whether the block starts with the 14-byte file header; the
            // third asks for 32 bits to be narrowed to 24.
            ASSERT_TRUE(memory.LoadFromMemory(bytes, true, false));
            ExpectSameImage(dib, memory);
            ASSERT_TRUE(bare.LoadFromMemory(std::span(bytes).subspan(14), false, false));
            ExpectSameImage(dib, bare);
            const std::string name = "round" + std::to_string(bits) + (topDown ? "t" : "b") + ".bmp";
            const std::u16string path = testfiles::Scratch().File(name);
            ASSERT_TRUE(dib.SaveBmp(path));
            ASSERT_TRUE(file.Load(path));
            ExpectSameImage(dib, file);
            EXPECT_EQ(file.fileSize, bytes.size());
            EXPECT_EQ(ToMemory(file), bytes) << "saved again, byte for byte";

            // Random pixels hardly compress and may even grow, hence the spare room.
            Bytes zipped(bytes.size() + 1024);
            const int64_t length = yqCompress(bytes, zipped, 6);
            ASSERT_GT(length, 0);
            // A packed block starts with the unpacked size and the compressed length, 4 bytes
            // each, followed by the compressed data.
            Bytes block(8);
            Put32(block, 0, uint32_t(bytes.size()));
            Put32(block, 4, uint32_t(length));
            block.insert(block.end(), zipped.begin(), zipped.begin() + length);
            ASSERT_TRUE(yqLoadPackedDib(block, packed));
            ExpectSameImage(dib, packed);
            // Both sizes in the block must match the data exactly. One more than the true size is
            // refused just as an absurd one is.
            Bytes lying = block;
            Put32(lying, 0, uint32_t(bytes.size() + 1));
            EXPECT_FALSE(yqLoadPackedDib(lying, packed));
            Put32(lying, 0, 0xFFFFFFFF);
            EXPECT_FALSE(yqLoadPackedDib(lying, packed));
            // The first size is put right again, so the refusal that follows is due to the second
            // alone.
            Put32(lying, 0, uint32_t(bytes.size()));
            Put32(lying, 4, uint32_t(length + 1));
            EXPECT_FALSE(yqLoadPackedDib(lying, packed));
            EXPECT_FALSE(yqLoadPackedDib(std::span(block).first(block.size() - 1), packed));
            // The image loaded earlier is gone: a failed load leaves the destination empty, not
            // with its old content.
            EXPECT_TRUE(packed.Empty());
            // The seed names do not carry the row order, so writing the top-down images as well
            // would overwrite the bottom-up ones.
            if (!topDown) {
                const std::string seed = "d" + std::to_string(bits) + ".bmp";
                WriteSeed(seed.c_str(), bytes);
            }
        }
}

TEST(YqDib, MemoryBlockOf32BitsBecomes24BitsOnRequest)
{
    CYqDib dib, narrow;
    Pattern(dib, 5, 3, 32);
    const Bytes bytes = ToMemory(dib);
    ASSERT_TRUE(narrow.LoadFromMemory(bytes, true, true));
    EXPECT_EQ(narrow.Bits(), 24u);
    // Rows have to be packed anew, as 5 pixels go from 20 bytes to 15, padded to 16.
    EXPECT_EQ(narrow.Stride(), ((24u * 5 + 31) / 32) * 4);
    ExpectSameImage(dib, narrow, false); // colours compared, alpha dropped
}

TEST(YqDib, EveryShortenedBlockOrFileFailsWithoutReadingPastIt)
{
    CYqDib dib;
    // Six pixels are padded to 8 bytes, so the file has 54 + 1024 + 4 * 8 = 1110 bytes and each
    // length from 0 to 1109 is tried.
    Pattern(dib, 6, 4, 8);
    const Bytes bytes = ToMemory(dib);
    for (size_t length = 0; length < bytes.size(); ++length) {
        CYqDib out;
        // The copy is exactly as long as the shortened data, so a memory checker can notice a read
        // past its end; a span over the full vector would hide it.
        const Bytes copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(out.LoadFromMemory(copy, true, false)) << length;
        EXPECT_FALSE(out.LoadBmpBytes(copy)) << length;
        // The minimum keeps subspan within the data when fewer than 14 bytes are left; the block
        // is then empty.
        EXPECT_FALSE(out.LoadFromInfoBlock(std::span(copy).subspan(std::min<size_t>(14, copy.size())))) << length;
        EXPECT_TRUE(out.Empty());
    }
    CYqDib out;
    EXPECT_FALSE(out.LoadBmp(testfiles::Scratch().File("missing.bmp")));
    EXPECT_FALSE(out.LoadBmp(WriteBytes("empty.bmp", {})));
}

// A BMP file of 4 x 2 pixels of 8 bits whose header fields the cases change.
Bytes SmallFile(uint32_t bits = 8)
{
    CYqDib dib;
    Pattern(dib, 4, 2, bits);
    return ToMemory(dib);
}

TEST(YqDib, CraftedHeadersPalettesAndSizesAreRefusedOrCapped)
{
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool loads;
    };
    // Offsets count from the start of the file: 10 is the pixel offset, 14 the header size, 18 the
    // width, 22 the height, 30 the compression and 46 biClrUsed. Too large a colour count is
    // capped, not refused. A pixel offset of 54 + 40 leaves room for ten palette entries and still
    // loads.
    const Case cases[] = {
        {"biClrUsed beyond the palette's room", 46, 300, true},
        {"biClrUsed of all bits", 46, 0xFFFFFFFF, true},
        {"pixel offset past the end", 10, 100000, false},
        {"pixel offset inside the header", 10, 20, false},
        {"pixel offset into the palette: fewer entries", 10, 54 + 40, true},
        {"width 0", 18, 0, false},
        {"negative width", 18, uint32_t(-4), false},
        {"height 0", 22, 0, false},
        {"height so large that stride x height overflows", 22, 0x7FFFFFFF, false},
        {"width so large that the stride overflows", 18, 0x7FFFFFFF, false},
        {"a 108-byte header", 14, 108, false},
        {"a 124-byte header", 14, 124, false},
        {"run-length compression", 30, 1, false},
        {"bit fields on 8 bits", 30, 3, false},
    };
    const Bytes good = SmallFile();
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so one wrong field is tested at a time.
        Bytes bytes = good;
        Put32(bytes, c.at, c.value);
        CYqDib dib;
        EXPECT_EQ(dib.LoadBmpBytes(bytes), c.loads) << c.what;
        EXPECT_EQ(dib.Empty(), !c.loads) << c.what;
        if (c.loads) {
            EXPECT_LE(dib.header.biClrUsed, 256u) << c.what;
        }
    }
    // Every 4-byte field of the headers with every troublesome value: no read past the data.
    for (size_t at = 2; at + 4 <= 54; at += 2)
        for (const uint32_t v : {0u, 1u, 3u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 54u, 1024u}) {
            Bytes bytes = good;
            Put32(bytes, at, v);
            CYqDib dib;
            // The results are ignored on purpose, since some of the values are legal. What counts
            // is that the loads end without a crash or a stray read, also when one image is loaded
            // over another.
            dib.LoadBmpBytes(bytes);
            dib.LoadFromMemory(bytes, true, true);
            dib.LoadFromInfoBlock(std::span(bytes).subspan(14));
        }
}

TEST(YqDib, PaletteOfTheFileAndPixelOffsetAreHonoured)
{
    // 8 bits with biClrUsed 10: ten entries, then two bytes of padding before the rows.
    CYqDib dib;
    Pattern(dib, 4, 2, 8);
    // Entries from 10 up are cut from the file below, so no pixel may refer to them.
    for (uint8_t& b : dib.Pixels())
        b %= 10;
    const Bytes full = ToMemory(dib);
    Bytes bytes(full.begin(), full.begin() + 54 + 40);
    // The two filler bytes show whether the pixel offset is obeyed: a loader that took the rows
    // straight after the palette would read 0xEE as the first index.
    bytes.push_back(0xEE);
    bytes.push_back(0xEE);
    // The full file has 256 entries, so its rows start 1024 bytes after the headers.
    bytes.insert(bytes.end(), full.begin() + 54 + 1024, full.end());
    // The rows now start at byte 96, ten entries are declared, and the file size is set to the new
    // length so that just the layout differs from an ordinary file.
    Put32(bytes, 10, 54 + 40 + 2);
    Put32(bytes, 46, 10);
    Put32(bytes, 2, uint32_t(bytes.size()));
    CYqDib loaded;
    ASSERT_TRUE(loaded.LoadBmp(WriteBytes("clr10.bmp", bytes)));
    ExpectSameImage(dib, loaded);
    EXPECT_EQ(loaded.header.biClrUsed, 10u);
    WriteSeed("clr10.bmp", bytes);

    // 32 bits with bit-field masks before the rows; masks that overlap are refused.
    CYqDib wide;
    Pattern(wide, 3, 2, 32);
    const Bytes plain = ToMemory(wide);
    Bytes fields(plain.begin(), plain.begin() + 54);
    // These masks describe the order the plain file already has, so the same rows can follow
    // unchanged.
    for (const uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu})
        for (int i = 0; i < 4; ++i)
            fields.push_back(uint8_t(mask >> (8 * i)));
    fields.insert(fields.end(), plain.begin() + 54, plain.end());
    // The masks take 12 bytes after the headers, which moves the rows from 54 to 66.
    Put32(fields, 10, 66);
    Put32(fields, 30, kDibCompressionBitFields);
    CYqDib read;
    ASSERT_TRUE(read.LoadBmpBytes(fields));
    ExpectSameImage(wide, read);
    EXPECT_TRUE(read.SaveBmp(testfiles::Scratch().File("fields.bmp")));
    CYqDib again;
    ASSERT_TRUE(again.LoadBmp(testfiles::Scratch().File("fields.bmp"))) << "the file we wrote reads back";
    ExpectSameImage(wide, again);
    WriteSeed("fields.bmp", fields);
    // Byte 54 holds the red mask. Its new value also covers the bits of green, 0x0000FF00.
    Put32(fields, 54, 0x00FFFF00);
    EXPECT_FALSE(read.LoadBmpBytes(fields));
    Put32(fields, 10, 54);
    EXPECT_FALSE(read.LoadBmpBytes(fields)) << "masks need room before the rows";

    // A 32-bit file whose alpha is all 0 loads opaque.
    Bytes clear = plain;
    // The first pixel's alpha is its fourth byte, at 57, and the others follow at steps of 4.
    for (size_t i = 54 + 3; i < clear.size(); i += 4)
        clear[i] = 0;
    ASSERT_TRUE(read.LoadBmpBytes(clear));
    uint8_t r, g, b, a;
    ASSERT_TRUE(read.GetPixelRgba(2, 1, r, g, b, a));
    EXPECT_EQ(a, 255);
}

TEST(YqDib, ClipboardBlocksTakeTheirPaletteAndMasks)
{
    CYqDib dib;
    Pattern(dib, 5, 3, 4);
    const Bytes bytes = ToMemory(dib);
    CYqDib read;
    // Without the file header there is no pixel offset to go by, so the loader must work out from
    // the header and the palette where the rows begin.
    ASSERT_TRUE(read.LoadFromInfoBlock(std::span(bytes).subspan(14)));
    ExpectSameImage(dib, read);
    Bytes sixteen = bytes;
    // The depth is 14 bytes into the info header. Put32 writes four bytes, so the upper two fall
    // into the compression field and set it to 0, which means uncompressed.
    Put32(sixteen, 14 + 14, 16); // 16 bits: refused in clipboard blocks
    EXPECT_FALSE(read.LoadFromInfoBlock(std::span(sixteen).subspan(14)));
    Bytes rle = bytes;
    // Compression 2 is run-length coding for 4 bits, so it fits the depth of this block and is
    // refused for the coding itself.
    Put32(rle, 14 + 16, 2);
    EXPECT_FALSE(read.LoadFromInfoBlock(std::span(rle).subspan(14)));
    WriteSeed("clip4.bmp", bytes);
}

TEST(YqDib, PixelAndPaletteAccessRefusesWhatDoesNotFit)
{
    CYqDib rgb;
    // Three rows of four pixels: x may be 0 to 3 and y 0 to 2, and the two refusals below are each
    // one step too far.
    ASSERT_TRUE(rgb.Create(3, 4, 24, {}, false));
    EXPECT_TRUE(rgb.SetPixelRgb(3, 2, 1, 2, 3));
    EXPECT_FALSE(rgb.SetPixelRgb(4, 2, 1, 2, 3));
    EXPECT_FALSE(rgb.SetPixelRgb(0, 3, 1, 2, 3));
    uint8_t r = 0, g = 0, b = 0, a = 0, index = 0, bit = 0;
    ASSERT_TRUE(rgb.GetPixelRgb(3, 2, r, g, b));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 3);
    // The getters do not convert between depths: each refuses an image whose pixels are not of its
    // own kind, and an image without a palette refuses palette access.
    EXPECT_FALSE(rgb.GetPixelRgba(0, 0, r, g, b, a)) << "not 32 bits";
    EXPECT_FALSE(rgb.GetPixelIndex(0, 0, index));
    EXPECT_FALSE(rgb.GetPixelBit(0, 0, bit));
    EXPECT_FALSE(rgb.SetPalColor(0, 1, 1, 1));
    CYqDib empty;
    EXPECT_FALSE(empty.GetPixelRgb(0, 0, r, g, b));
    CYqDib four;
    ASSERT_TRUE(four.Create(2, 2, 4, {}, false));
    // Four bits allow 16 entries, so 15 is the last one.
    EXPECT_TRUE(four.SetPalColor(15, 9, 8, 7));
    EXPECT_FALSE(four.SetPalColor(16, 9, 8, 7));
    EXPECT_TRUE(four.GetPalColor(15, r, g, b));
    EXPECT_EQ(g, 8);
}

TEST(YqDib, GreyLevelsAndConversions)
{
    struct Grey {
        uint8_t r, g, b, grey;
    };
    // Full green weighs 0.587, giving 149.7, so the expected 150 shows that the result is rounded
    // and not cut. Blue of 1 gives 0.1 and rounds to 0.
    for (const Grey& c : {Grey{255, 255, 255, 255}, Grey{1, 1, 1, 1}, Grey{0, 0, 1, 0}, Grey{255, 0, 0, 76},
                          Grey{0, 255, 0, 150}, Grey{0, 0, 255, 29}})
        EXPECT_EQ(yqRgbToGray(c.r, c.g, c.b), c.grey);

    CYqDib mono, grey;
    ASSERT_TRUE(mono.Create(2, 9, 1, {}, false));
    // Changing the colour of index 0 would show up below if the conversion looked at the palette;
    // instead a set bit gives 255 and a clear one 0.
    mono.palette[0] = {10, 20, 30, 0};
    // Sets the highest bit, which is the leftmost pixel.
    mono.Row(0)[0] = 0x80;
    ASSERT_TRUE(mono.ToGray8(grey));
    EXPECT_EQ(grey.Row(0)[0], 255);
    EXPECT_EQ(grey.Row(0)[1], 0) << "the palette is not consulted";

    for (const uint32_t bits : {4u}) {
        CYqDib source;
        ASSERT_TRUE(source.Create(2, 2, bits, {}, false));
        CYqDib kept;
        // The destination starts with an image in it, so the test can see that a refusal does not
        // clear it. Loads behave differently and empty their target.
        ASSERT_TRUE(kept.Create(2, 2, 8, {}, false));
        EXPECT_FALSE(source.ToGray8(kept));
        EXPECT_FALSE(kept.Empty()) << "a refused source leaves the destination alone";
    }
    CYqDib rgb, top, g2, bw;
    ASSERT_TRUE(top.Create(2, 3, 24, {}, true));
    // The image is top-down, so row 0 is the top of the picture. The red pixel there turns into
    // grey 76, as in the table above.
    top.SetPixelRgb(0, 0, 255, 0, 0);
    ASSERT_TRUE(top.ToGray8(g2));
    EXPECT_TRUE(g2.TopDown()) << "the rows keep their order in the picture";
    EXPECT_EQ(g2.Row(0)[0], 76);
    ASSERT_TRUE(top.ToMono(bw));
    // The red pixel becomes a set bit and its black neighbours stay clear, with the leftmost pixel
    // in the highest bit.
    EXPECT_EQ(bw.Row(0)[0], 0x80);
    EXPECT_TRUE(bw.TopDown());
    // This converts the image in place, so top no longer has the 24 bits that ToMono needs.
    ASSERT_TRUE(top.ConvertToGray());
    EXPECT_EQ(top.Bits(), 8u);
    EXPECT_FALSE(top.ToMono(bw)) << "only 24 bits";
}

TEST(YqDib, BilinearResamplingOfGreyImages)
{
    CYqDib ramp, out;
    ASSERT_TRUE(ramp.Create(4, 11, 8, {}, false));
    // The columns hold 0, 10, 20 and so on up to 100, so a grey value tells which source column it
    // was taken from.
    for (uint32_t r = 0; r < 4; ++r)
        for (uint32_t c = 0; c < 11; ++c)
            ramp.Row(r)[c] = uint8_t(c * 10);
    ASSERT_TRUE(ramp.ResampleGray(out, 5, 2, 0));
    EXPECT_EQ(out.Width(), 5u);
    for (uint32_t j = 0; j < 5; ++j)
        EXPECT_EQ(out.Row(1)[j], uint8_t(j * 2 * 10));
    // A side of 1 is refused, as it is in Create.
    EXPECT_FALSE(ramp.ResampleGray(out, 1, 2, 0));
    CYqDib rgb;
    ASSERT_TRUE(rgb.Create(4, 4, 24, {}, false));
    // Without an image library 24 bits cannot be resampled, either into another image or in place;
    // the library test below shows the other side.
    EXPECT_FALSE(rgb.ResampleGray(out, 2, 2, 0));
    EXPECT_FALSE(rgb.Resize(2, 2, 0));
    ASSERT_TRUE(ramp.Resize(6, 3, 1));
    EXPECT_EQ(ramp.Width(), 6u);
}

TEST(YqDib, FileExtensions)
{
    struct Case {
        const char16_t* path;
        const char16_t* ext;
    };
    // The extension is lower-cased and cut after five characters. It is missing when nothing
    // follows the dot or when the last dot belongs to a folder.
    const Case cases[] = {{u"a.JPEG", u"jpeg"}, {u"photo.", nullptr}, {u"x.abcdefg", u"abcde"},
                          {u"ab", nullptr},     {u"c:\\dir.d\\name", nullptr}, {u"c:\\d\\image.Bmp", u"bmp"}};
    for (const Case& c : cases) {
        // The old text shows that a path without an extension clears the destination and does not
        // leave it as it was.
        std::u16string dest = u"junk";
        const char16_t* got = yqGetFileExt(c.path, &dest);
        if (c.ext) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(std::u16string(got), c.ext);
            EXPECT_EQ(dest, c.ext);
        } else {
            EXPECT_EQ(got, nullptr);
            EXPECT_TRUE(dest.empty());
        }
    }
}

// Records what reaches the image library and answers as told.
class FakeLibrary final : public IYqImageLibrary {
public:
    bool LoadViaLibrary(CYqDib& image, std::u16string_view) override
    {
        ++loads;
        return image.Create(2, 2, 24, {}, false);
    }
    // The increment comes first, so the call is counted and the answer is true from the first save
    // on.
    bool SaveViaLibrary(const CYqDib&, std::u16string_view) override { return ++saves > 0; }
    bool ResizeViaLibrary(const CYqDib& source, int32_t, CYqDib& dest, uint32_t, uint32_t) override
    {
        return dest.Copy(source);
    }
    int loads = 0;
    int saves = 0;
};

TEST(YqDib, OtherFormatsGoToTheImageLibraryWhenThereIsOne)
{
    CYqDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 24, {}, false));
    const std::u16string png = WriteBytes("not really.png", {1, 2, 3});
    // The refusals below hold only while no library is set, so a test that installs one must put
    // the former one back.
    ASSERT_EQ(yqImageLibrary(), nullptr);
    EXPECT_FALSE(dib.Save(testfiles::Scratch().File("a.jpg")));
    EXPECT_FALSE(dib.Load(png));
    EXPECT_FALSE(dib.Load(testfiles::Scratch().File("missing.png")));
    FakeLibrary library;
    // The former library is kept and restored below, because the fake lives on this function's
    // stack and must not stay installed after it.
    IYqImageLibrary* before = yqSetImageLibrary(&library);
    // The loads that failed above can have emptied the image, so it is made anew before saving.
    ASSERT_TRUE(dib.Create(2, 2, 24, {}, false));
    EXPECT_TRUE(dib.Save(testfiles::Scratch().File("a.jpg")));
    EXPECT_TRUE(dib.Load(png));
    // The size comes from the three bytes on disk; the fake sets no size itself.
    EXPECT_EQ(dib.fileSize, 3u);
    CYqDib out;
    EXPECT_TRUE(dib.ResampleGray(out, 9, 9, 0)) << "any depth through the library";
    yqSetImageLibrary(before);
    // The calls made before the library was set did not reach it, so one load and one save are
    // counted.
    EXPECT_EQ(library.loads, 1);
    EXPECT_EQ(library.saves, 1);
}

#ifndef _WIN32
// ImageMagick writes BMP files of every depth from a picture written here, and reads ours.
class YqDibMagick : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kConvert))
            GTEST_SKIP() << "ImageMagick is not installed";
    }
    // Returns the raw status of the shell, where 0 means success. The program's output is thrown
    // away, so a failure shows just the command.
    static int Run(const std::string& arguments)
    {
        return std::system((std::string(kConvert) + " " + arguments + " >/dev/null 2>&1").c_str());
    }
    // The path is quoted for the shell because the scratch folder may contain spaces.
    static std::string At(const char* name) { return "\"" + (testfiles::Scratch().Path() / name).string() + "\""; }
    static constexpr const char* kConvert = "/usr/bin/convert";
    // Picture and WritePpm have 11 and 6 written out, so a change of size must be made in all
    // three places.
    static constexpr uint32_t kW = 11;
    static constexpr uint32_t kH = 6;
};

// Each kind fits a depth: 0 has 66 colours, few enough for 256 palette entries; 1 has six, enough
// for 4 bits but too many for 1; any other kind is a black and white chessboard. The largest
// products, 230, 205 and 195, still fit a byte.
std::vector<Rgb> Picture(int kind)
{
    const Rgb six[] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 99, 199}, {200, 100, 50}};
    std::vector<Rgb> out;
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 11; ++x)
            out.push_back(kind == 0   ? Rgb{uint8_t(x * 23), uint8_t(y * 41), uint8_t((x + y) * 13)}
                          : kind == 1 ? six[(x + 2 * y) % 6]
                                      : ((x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}));
    return out;
}

void WritePpm(const char* name, const std::vector<Rgb>& pixels)
{
    // Binary PPM is a short text header with width, height and top value, then red, green and blue
    // bytes from the top row down. Binary mode keeps the bytes from being changed as line ends.
    std::ofstream out(testfiles::Scratch().Path() / name, std::ios::binary);
    out << "P6 11 6 255\n";
    for (const Rgb& p : pixels)
        out << char(p.r) << char(p.g) << char(p.b);
}

TEST_F(YqDibMagick, FilesOfEveryDepthReadWithTheRightPixels)
{
    WritePpm("colours.ppm", Picture(0));
    WritePpm("six.ppm", Picture(1));
    WritePpm("chess.ppm", Picture(2));
    struct Case {
        const char* what;
        const char* input;
        const char* arguments;
        const char* output;
        int picture;
        uint32_t bits;
    };
    // The 8-bit case turns compression off because run-length files are refused by the loader.
    const Case cases[] = {
        {"1 bit", "chess.ppm", "-type Bilevel", "m1.bmp", 2, 1},
        {"4 bits", "six.ppm", "-type Palette", "p4.bmp", 1, 4},
        {"8 bits", "colours.ppm", "-type Palette -compress None", "p8.bmp", 0, 8},
        {"24 bits", "colours.ppm", "-type TrueColor", "t24.bmp", 0, 24},
        {"32 bits", "colours.ppm", "-alpha on -define bmp3:alpha=true", "t32.bmp", 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The BMP3 prefix asks for the 40-byte header; the loader refuses the longer ones of 108
        // and 124 bytes.
        const std::string command = At(c.input) + " " + c.arguments + " BMP3:" + At(c.output);
        ASSERT_EQ(Run(command), 0) << command;
        CYqDib dib;
        ASSERT_TRUE(dib.Load(testfiles::Scratch().File(c.output)));
        EXPECT_EQ(dib.Bits(), c.bits);
        const std::vector<Rgb> expected = Picture(c.picture);
        ASSERT_EQ(dib.Width(), kW);
        ASSERT_EQ(dib.Height(), kH);
        // The colours must match exactly at each place, which also shows that palette entries and
        // row order were read properly.
        for (uint32_t y = 0; y < kH; ++y)
            for (uint32_t x = 0; x < kW; ++x)
                ASSERT_EQ(PixelAt(dib, x, y), expected[y * kW + x]) << x << "," << y;
        std::ifstream in(testfiles::Scratch().Path() / c.output, std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
        WriteSeed(c.output, bytes);
    }
}

TEST_F(YqDibMagick, OurFilesReadBackByImageMagick)
{
    for (const uint32_t bits : {1u, 4u, 8u, 24u, 32u})
        for (const bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, top-down " << topDown);
            CYqDib dib;
            Pattern(dib, kW, kH, bits, topDown);
            const std::string name = "ours" + std::to_string(bits) + (topDown ? "t" : "b");
            ASSERT_TRUE(dib.SaveBmp(testfiles::Scratch().File(name + ".bmp")));
            // The raw output has no header, just three bytes for each pixel from the top row down,
            // whatever depth and row order our file had.
            ASSERT_EQ(Run(At((name + ".bmp").c_str()) + " -depth 8 rgb:" + At((name + ".rgb").c_str())), 0);
            std::ifstream in(testfiles::Scratch().Path() / (name + ".rgb"), std::ios::binary);
            const Bytes rgb{std::istreambuf_iterator<char>(in), {}};
            // That is 11 * 6 * 3 = 198 bytes. The check comes first because the loops below index
            // the data without looking at its length.
            ASSERT_EQ(rgb.size(), size_t(kW) * kH * 3);
            for (uint32_t y = 0; y < kH; ++y)
                for (uint32_t x = 0; x < kW; ++x) {
                    const uint8_t* p = &rgb[(size_t(y) * kW + x) * 3];
                    // The brackets around Rgb keep the preprocessor from taking the commas inside
                    // the braces as separate macro arguments.
                    ASSERT_EQ(PixelAt(dib, x, y), (Rgb{p[0], p[1], p[2]})) << x << "," << y;
                }
        }
}
#endif

} // namespace
