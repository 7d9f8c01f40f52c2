// Rasters the layer's tests and benchmark write: baseline TIFF (grey or RGB, in strips, with or
// without GeoTIFF tags, either byte order) and BMP (8, 24 or 32 bits, bottom-up or top-down), with
// a pixel pattern each test can recompute.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The pattern: red from the column, green from the row, blue from both.
inline std::array<uint8_t, 3> ecwTestRgb(uint32_t column, uint32_t row)
{
    // Each channel wraps modulo 256 in the cast, so the pattern is defined for images of any size.
    // Column 4, row 3 gives red 31, green 38 and blue 91, since 4 ^ 3 is 7 and 7 * 13 is 91.
    return {uint8_t(column * 7 + 3), uint8_t(row * 11 + 5), uint8_t((column ^ row) * 13)};
}
inline uint8_t ecwTestGrey(uint32_t column, uint32_t row)
{
    return uint8_t(column * 5 + row * 3);
}

// One TIFF to be written. The defaults give 12 rows in strips of 5, 5 and 2. compression and
// photometric only change their tags: the samples are written raw and never inverted, whatever the
// two fields say.
struct EcwTestTiff {
    uint32_t columns = 16;
    uint32_t rows = 12;
    uint32_t samples = 3;      // 1 grey, 3 RGB
    uint32_t rowsPerStrip = 5;
    uint32_t compression = 1;
    int32_t photometric = -1;  // -1: by the samples (1 grey, 2 RGB)
    bool bigEndian = false;
    bool georef = true;
    double scaleX = 0.5;
    double scaleY = 0.5;
    std::array<double, 6> tiepoint{0, 0, 0, 1000, 5000, 0};
};

// Appends numbers to a growing byte buffer in the byte order chosen at construction. Size()
// doubles as the offset at which the next value will land, which is how the writers below learn
// where they put things.
class EcwTestBytes {
public:
    explicit EcwTestBytes(bool bigEndian) : big(bigEndian) {}
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) { Put(v, 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void F64(double v)
    {
        // The bit pattern is copied into an integer so that Put can order its bytes like those of
        // any other number.
        uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        Put(u, 8);
    }
    // Overwrites four bytes already written, for an offset known only later; at + 4 must not
    // exceed Size().
    void PatchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(v >> (8 * (big ? 3 - i : i)));
    }
    size_t Size() const { return bytes.size(); }
    std::vector<uint8_t> bytes;

private:
    void Put(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes.push_back(uint8_t(v >> (8 * (big ? n - 1 - i : i))));
    }
    bool big;
};

// Writes the header, the strips, the arrays the tags point to and last the directory, so every
// offset is known by the time its entry is written. Only the header's pointer to the directory has
// to be patched. rowsPerStrip must not be 0, as it divides.
inline std::vector<uint8_t> ecwTestTiffBytes(const EcwTestTiff& t)
{
    EcwTestBytes b(t.bigEndian);
    b.U8(t.bigEndian ? 'M' : 'I');
    b.U8(t.bigEndian ? 'M' : 'I');
    b.U16(42);
    b.U32(0); // the directory's offset, patched
    // Rounded up so that a short last strip counts: 12 rows at 5 per strip give 16 / 5 = 3, and at
    // 100 per strip 111 / 100 = 1.
    const uint32_t strips = (t.rows + t.rowsPerStrip - 1) / t.rowsPerStrip;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;
    for (uint32_t s = 0; s < strips; ++s) {
        offsets.push_back(uint32_t(b.Size()));
        const uint32_t first = s * t.rowsPerStrip;
        // The last strip stops at the image's end; with the defaults it covers rows 10 and 11
        // only.
        const uint32_t last = std::min(t.rows, first + t.rowsPerStrip);
        for (uint32_t r = first; r < last; ++r)
            for (uint32_t c = 0; c < t.columns; ++c) {
                if (t.samples == 1) {
                    b.U8(ecwTestGrey(c, r));
                } else {
                    const auto rgb = ecwTestRgb(c, r);
                    b.U8(rgb[0]);
                    b.U8(rgb[1]);
                    b.U8(rgb[2]);
                }
            }
        counts.push_back(uint32_t(last - first) * t.columns * t.samples);
    }
    // Arrays that do not fit an entry go after the pixels.
    const auto longs = [&b](const std::vector<uint32_t>& values) {
        const uint32_t at = uint32_t(b.Size());
        for (const uint32_t v : values)
            b.U32(v);
        return at;
    };
    // A single 4-byte value fits the entry's value field, so with one strip the entry holds the
    // offset itself and not the place of an array. The byte count below follows the same rule.
    const uint32_t offsetsAt = strips > 1 ? longs(offsets) : offsets[0];
    const uint32_t countsAt = strips > 1 ? longs(counts) : counts[0];
    uint32_t bitsAt = 0;
    // Three 2-byte depths take six bytes, more than the value field holds, so they are stored
    // apart; the one depth of a grey image goes into the entry.
    if (t.samples == 3) {
        bitsAt = uint32_t(b.Size());
        for (int i = 0; i < 3; ++i)
            b.U16(8);
    }
    // Scale and tiepoint are written even without georef; the file then merely has no tags that
    // lead to them.
    const uint32_t scaleAt = uint32_t(b.Size());
    b.F64(t.scaleX);
    b.F64(t.scaleY);
    b.F64(0.0);
    const uint32_t tieAt = uint32_t(b.Size());
    for (const double v : t.tiepoint)
        b.F64(v);
    // TIFF wants the directory on an even offset, and a grey image with an odd number of pixels
    // would leave an odd one.
    if (b.Size() % 2)
        b.U8(0);
    b.PatchU32(4, uint32_t(b.Size()));
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    const uint32_t photometric = t.photometric >= 0 ? uint32_t(t.photometric) : (t.samples == 1 ? 1u : 2u);
    // Entries must stay in ascending order of tag, as TIFF requires; the two georeference tags are
    // higher than these, so appending them keeps the order.
    std::vector<Entry> entries{
        {256, 4, 1, t.columns},
        {257, 4, 1, t.rows},
        {258, 3, t.samples, t.samples == 3 ? bitsAt : 8},
        {259, 3, 1, t.compression},
        {262, 3, 1, photometric},
        {273, 4, strips, offsetsAt},
        {277, 3, 1, t.samples},
        {278, 4, 1, t.rowsPerStrip},
        {279, 4, strips, countsAt},
    };
    if (t.georef) {
        entries.push_back({33550, 12, 3, scaleAt});
        entries.push_back({33922, 12, 6, tieAt});
    }
    b.U16(uint16_t(entries.size()));
    for (const Entry& e : entries) {
        b.U16(e.tag);
        b.U16(e.type);
        b.U32(e.count);
        // Written as a 4-byte number, a short 8 in a big-endian file would become 00 00 00 08, and
        // its first two bytes would read as 0.
        if (e.type == 3 && e.count == 1) {
            // A short sits in the first two bytes of the value field.
            b.U16(uint16_t(e.value));
            b.U16(0);
        } else {
            b.U32(e.value);
        }
    }
    // A next-directory offset of 0 ends the chain: the file holds one image.
    b.U32(0);
    return b.bytes;
}

// One BMP to be written. compression only sets the header field; the rows are stored uncompressed
// whatever it says.
struct EcwTestBmp {
    uint32_t columns = 13;
    uint32_t rows = 9;
    uint32_t depth = 24; // 8 (a grey palette), 24 or 32
    bool topDown = false;
    uint32_t compression = 0;
};

inline std::vector<uint8_t> ecwTestBmpBytes(const EcwTestBmp& t)
{
    EcwTestBytes b(false);
    // Rows are padded to a multiple of four bytes: 13 pixels of 24 bits are 312 bits, (312 + 31) /
    // 32 = 10 words, so 40 bytes of which 39 are pixels.
    const uint32_t stride = (t.columns * t.depth + 31) / 32 * 4;
    const uint32_t palette = t.depth == 8 ? 256 * 4 : 0;
    const uint32_t dataAt = 14 + 40 + palette;
    b.U8('B');
    b.U8('M');
    b.U32(dataAt + stride * t.rows);
    b.U32(0);
    b.U32(dataAt);
    b.U32(40);
    b.U32(t.columns);
    // A negative height is BMP's mark for rows stored from the top down.
    b.U32(t.topDown ? uint32_t(-int32_t(t.rows)) : t.rows);
    b.U16(1);
    b.U16(uint16_t(t.depth));
    b.U32(t.compression);
    b.U32(stride * t.rows);
    b.U32(2835);
    b.U32(2835);
    b.U32(0);
    b.U32(0);
    for (uint32_t i = 0; i < palette / 4; ++i) {
        // Index i is the grey 255 - i, so that a palette that is not read gives other colours.
        b.U8(uint8_t(255 - i));
        b.U8(uint8_t(255 - i));
        b.U8(uint8_t(255 - i));
        b.U8(0);
    }
    for (uint32_t k = 0; k < t.rows; ++k) {
        // Maps the k-th stored row to its image row, so the pattern is the same either way up:
        // bottom-up with 9 rows, the first stored row is row 8.
        const uint32_t r = t.topDown ? k : t.rows - 1 - k;
        const size_t start = b.Size();
        for (uint32_t c = 0; c < t.columns; ++c) {
            if (t.depth == 8) {
                // Undoes the reversed palette: grey 29 is stored as index 226, whose palette entry
                // is 255 - 226 = 29.
                b.U8(uint8_t(255 - ecwTestGrey(c, r)));
                continue;
            }
            const auto rgb = ecwTestRgb(c, r);
            b.U8(rgb[2]);
            b.U8(rgb[1]);
            b.U8(rgb[0]);
            if (t.depth == 32)
                b.U8(0);
        }
        // Padding is measured from the row's start, not from the file's, because the pixel data
        // need not begin at a multiple of four.
        while (b.Size() - start < stride)
            b.U8(0);
    }
    return b.bytes;
}

// The temporary stream is closed at the end of the statement, so the file can be opened by a
// reader as soon as this returns.
inline void ecwTestWrite(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

inline void ecwTestWrite(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

// The seeds of the raster reader's fuzz target, when a folder is named for them.
inline void ecwTestSeed(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Without the variable nothing is written, so ordinary test runs leave no seeds behind.
    if (const char* corpus = std::getenv("ZV_FUZZ_CORPUS")) {
        const std::filesystem::path folder = std::filesystem::path(corpus) / "ecw";
        std::filesystem::create_directories(folder);
        ecwTestWrite(folder / name, bytes);
    }
}
