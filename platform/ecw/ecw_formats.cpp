// Recognising a raster by its first bytes and reading the layout of baseline TIFF and BMP files;
// the compressed kinds are recognised only to be refused.
#include "platform/ecw/ecw_raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// TIFF tags and field types the reader takes.
constexpr uint16_t kTagWidth = 256;
constexpr uint16_t kTagLength = 257;
constexpr uint16_t kTagBitsPerSample = 258;
constexpr uint16_t kTagCompression = 259;
constexpr uint16_t kTagPhotometric = 262;
constexpr uint16_t kTagStripOffsets = 273;
constexpr uint16_t kTagSamplesPerPixel = 277;
constexpr uint16_t kTagRowsPerStrip = 278;
constexpr uint16_t kTagStripByteCounts = 279;
constexpr uint16_t kTagPlanar = 284;
constexpr uint16_t kTagTileWidth = 322;
constexpr uint16_t kTagSampleFormat = 339;
constexpr uint16_t kTagPixelScale = 33550;
constexpr uint16_t kTagTiepoint = 33922;

constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeDouble = 12;

// A directory longer than this is no baseline TIFF.
constexpr uint16_t kTiffMaxEntries = 1024;
// Tag (2 bytes), type (2), count (4), then the values or their offset (4).
constexpr uint32_t kTiffEntryBytes = 12;

// BMP header sizes and compression codes.
constexpr uint32_t kBmpFileHeaderBytes = 14;
constexpr uint32_t kBmpInfoHeaderBytes = 40;
constexpr uint32_t kBmpRgb = 0;
constexpr uint32_t kBmpPaletteMax = 256;

// Reads numbers in the file's byte order from absolute positions. A false return means the bytes
// could not be read, and out is then unchanged. The source is held by reference and must outlive
// the object.
class Bytes {
public:
    Bytes(EcwSource& from, bool bigEndian) : source(from), big(bigEndian) {}

    bool U16(uint64_t at, uint16_t& out)
    {
        std::array<uint8_t, 2> b{};
        if (!source.ReadAt(at, b))
            return false;
        out = big ? uint16_t((b[0] << 8) | b[1]) : uint16_t(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(uint64_t at, uint32_t& out)
    {
        std::array<uint8_t, 4> b{};
        if (!source.ReadAt(at, b))
            return false;
        out = 0;
        // The most significant byte goes first into the top bits: b[0] in big-endian files, b[3]
        // in little-endian ones. For the little-endian bytes 2A 00 00 00 the last turn puts b[0]
        // at shift 0, which gives 42.
        for (int i = 0; i < 4; ++i)
            out |= uint32_t(b[size_t(big ? i : 3 - i)]) << (8 * (3 - i));
        return true;
    }
    bool F64(uint64_t at, double& out)
    {
        std::array<uint8_t, 8> b{};
        if (!source.ReadAt(at, b))
            return false;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= uint64_t(b[size_t(big ? i : 7 - i)]) << (8 * (7 - i));
        // Copying the bits turns the assembled integer into the double it encodes; a pointer cast
        // would break the aliasing rules.
        __builtin_memcpy(&out, &v, sizeof out);
        return true;
    }

private:
    EcwSource& source;
    bool big;
};

struct TiffEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    // Counts values, not bytes.
    uint32_t count = 0;
    uint64_t valueAt = 0; // where the values lie: in the entry, or at its offset
};

// Size of one value of a field type. 0 marks a type not known here; Read passes over such an
// entry, since its length cannot be told.
uint32_t TypeBytes(uint16_t type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case kTypeShort: case 8: return 2;
    case kTypeLong: case 9: case 11: case 13: return 4;
    case 5: case 10: case kTypeDouble: return 8;
    default: return 0;
    }
}

// Read collects the directory's entries, and Layout then checks them and fills the result with the
// help of Strips and Georef. The entries pile up in the object and are not cleared, so it serves
// for one call of Read.
class TiffReader {
public:
    TiffReader(EcwSource& from, bool bigEndian) : source(from), bytes(from, bigEndian) {}

    int32_t Read(EcwLayout& layout)
    {
        // The header holds the position of the first directory at byte 4; directories after it are
        // not followed.
        uint32_t ifd = 0;
        uint16_t n = 0;
        if (!bytes.U32(4, ifd) || !bytes.U16(ifd, n))
            return kEcwErrCorrupt;
        if (n == 0 || n > kTiffMaxEntries)
            return kEcwErrCorrupt;
        for (uint32_t i = 0; i < n; ++i) {
            const uint64_t at = uint64_t(ifd) + 2 + uint64_t(i) * kTiffEntryBytes;
            TiffEntry e;
            uint32_t offset = 0;
            if (!bytes.U16(at, e.tag) || !bytes.U16(at + 2, e.type) || !bytes.U32(at + 4, e.count) ||
                !bytes.U32(at + 8, offset))
                return kEcwErrCorrupt;
            const uint32_t size = TypeBytes(e.type);
            if (size == 0)
                continue;
            // In 64 bits, because a count near 2^32 times 8 bytes would wrap in 32 and pass the
            // check below.
            const uint64_t total = uint64_t(size) * e.count;
            // Values of up to 4 bytes sit in the entry itself: one SHORT is read at at + 8, three
            // of them (6 bytes) at the offset. Short values are stored from the field's first
            // byte, so reading them by position is right in both byte orders.
            e.valueAt = total <= 4 ? at + 8 : offset;
            // The values must lie in the file before anything is made of them.
            if (e.count == 0 || e.valueAt > source.Size() || total > source.Size() - e.valueAt)
                return kEcwErrCorrupt;
            entries.push_back(e);
        }
        return Layout(layout);
    }

private:
    // The first entry wins when a tag is repeated. The pointer goes into the vector, which no
    // longer grows once Read has finished its loop.
    const TiffEntry* Find(uint16_t tag) const
    {
        for (const TiffEntry& e : entries)
            if (e.tag == tag)
                return &e;
        return nullptr;
    }

    // The i-th value of a SHORT or LONG field.
    bool Unsigned(const TiffEntry& e, uint32_t i, uint32_t& out)
    {
        if (i >= e.count)
            return false;
        if (e.type == kTypeShort) {
            uint16_t v = 0;
            if (!bytes.U16(e.valueAt + 2ull * i, v))
                return false;
            out = v;
            return true;
        }
        // Other types are refused even if they hold numbers. The ull factor makes the product 64
        // bits wide, so a large index cannot wrap.
        return e.type == kTypeLong && bytes.U32(e.valueAt + 4ull * i, out);
    }
    // A single-valued field, or the default when it is missing.
    bool Single(uint16_t tag, uint32_t fallback, uint32_t& out)
    {
        const TiffEntry* e = Find(tag);
        if (!e) {
            out = fallback;
            return true;
        }
        // A field that is present but has the wrong type fails here; the default is for missing
        // fields only.
        return Unsigned(*e, 0, out);
    }

    int32_t Layout(EcwLayout& layout)
    {
        uint32_t compression = 0, photometric = 0, samples = 0, planar = 0, sampleFormat = 0;
        if (!Single(kTagCompression, 1, compression) || !Single(kTagPhotometric, 1, photometric) ||
            !Single(kTagSamplesPerPixel, 1, samples) || !Single(kTagPlanar, 1, planar) ||
            !Single(kTagSampleFormat, 1, sampleFormat))
            return kEcwErrCorrupt;
        // Tested before tiles, planes and colours, so a compressed file gets the error that says
        // so even when its arrangement would be refused too.
        if (compression != 1)
            return kEcwErrCompressed;
        if (Find(kTagTileWidth) || planar != 1 || sampleFormat != 1)
            return kEcwErrFormat;
        // A missing photometric field was read as 1, so a file with one sample counts as grey and
        // one with three is refused.
        const bool grey = (photometric == 0 || photometric == 1) && samples == 1;
        const bool rgb = photometric == 2 && samples == 3;
        if (!grey && !rgb)
            return kEcwErrFormat;
        const TiffEntry* bits = Find(kTagBitsPerSample);
        for (uint32_t i = 0; i < samples; ++i) {
            // Without the tag the depth is 1 bit, TIFF's default, and is refused below. When the
            // tag has fewer values than there are samples, the last one repeats: a single 8 serves
            // all three. count - 1 cannot wrap, since Read refuses a count of 0.
            uint32_t b = 1;
            if (bits && !Unsigned(*bits, std::min(i, bits->count - 1), b))
                return kEcwErrCorrupt;
            if (b != 8)
                return kEcwErrFormat;
        }
        uint32_t columns = 0, rows = 0;
        const TiffEntry* w = Find(kTagWidth);
        const TiffEntry* h = Find(kTagLength);
        if (!w || !h || !Unsigned(*w, 0, columns) || !Unsigned(*h, 0, rows))
            return kEcwErrCorrupt;
        if (columns == 0 || rows == 0 || columns > kEcwMaxSide || rows > kEcwMaxSide)
            return kEcwErrCorrupt;
        uint32_t perStrip = rows;
        if (!Single(kTagRowsPerStrip, rows, perStrip) || perStrip == 0)
            return kEcwErrCorrupt;
        // Some files give a huge number here to mean a single strip: 4294967295 with 100 rows
        // becomes 100, and Strips then expects one offset.
        perStrip = std::min(perStrip, rows);
        layout.columns = columns;
        layout.rows = rows;
        layout.bands = samples;
        layout.pixelBytes = samples;
        // TIFF lines follow each other without padding, unlike those of a BMP: 100 RGB columns
        // take 300 bytes.
        layout.lineBytes = uint64_t(columns) * samples;
        // Photometric 0 means that 0 is white, so the grey values run the other way round.
        layout.invertGrey = photometric == 0;
        layout.rowsPerStrip = perStrip;
        // Strips works from the rows, rowsPerStrip and lineBytes set above, so it has to come
        // after them.
        if (const int32_t status = Strips(layout); status != kEcwOk)
            return status;
        Georef(layout);
        return kEcwOk;
    }

    int32_t Strips(EcwLayout& layout)
    {
        // Rounded up: 100 rows in strips of 16 give (100 + 15) / 16 = 7. The cast comes first so
        // that the sum cannot wrap.
        const uint64_t strips = (uint64_t(layout.rows) + layout.rowsPerStrip - 1) / layout.rowsPerStrip;
        const TiffEntry* offsets = Find(kTagStripOffsets);
        const TiffEntry* counts = Find(kTagStripByteCounts);
        if (!offsets || offsets->count != strips || (counts && counts->count != strips))
            return kEcwErrCorrupt;
        // The size equals the number of offsets, which Read found to lie inside the file, so a
        // small file claiming many rows cannot ask for a huge vector.
        layout.stripOffsets.resize(strips);
        for (uint32_t s = 0; s < strips; ++s) {
            uint32_t at = 0;
            if (!Unsigned(*offsets, s, at))
                return kEcwErrCorrupt;
            const uint32_t first = s * layout.rowsPerStrip;
            // The last strip may be short: with 100 rows and 16 per strip, strip 6 starts at row
            // 96 and needs only 4 lines.
            const uint64_t need = uint64_t(std::min(layout.rowsPerStrip, layout.rows - first)) * layout.lineBytes;
            uint32_t given = 0;
            // Byte counts are optional. A strip may be longer than its lines need, but not
            // shorter.
            if (counts && (!Unsigned(*counts, s, given) || given < need))
                return kEcwErrCorrupt;
            // The first test keeps the subtraction in the second from going below zero.
            if (at > source.Size() || need > source.Size() - at)
                return kEcwErrCorrupt;
            layout.stripOffsets[s] = at;
        }
        return kEcwOk;
    }

    // The first tie point and the pixel scale; anything else (no tags, a scale of 0, numbers out
    // of range) leaves the raster without a georeference of its own.
    void Georef(EcwLayout& layout)
    {
        const TiffEntry* scale = Find(kTagPixelScale);
        const TiffEntry* tie = Find(kTagTiepoint);
        if (!scale || !tie || scale->type != kTypeDouble || tie->type != kTypeDouble || scale->count < 2 ||
            tie->count < 6)
            return;
        std::array<double, 2> s{};
        // A tie point is a raster position in t[0] to t[2] and the world position it stands for in
        // t[3] to t[5]. The two third coordinates are range-checked but not used.
        std::array<double, 6> t{};
        for (uint32_t i = 0; i < 2; ++i)
            if (!bytes.F64(scale->valueAt + 8ull * i, s[i]))
                return;
        for (uint32_t i = 0; i < 6; ++i)
            if (!bytes.F64(tie->valueAt + 8ull * i, t[i]))
                return;
        const auto fits = [](double v) { return std::isfinite(v) && std::fabs(v) <= kEcwMaxCoordinate; };
        if (!std::all_of(s.begin(), s.end(), fits) || !std::all_of(t.begin(), t.end(), fits) || s[0] == 0.0 ||
            s[1] == 0.0)
            return;
        // The scale's y runs down the rows; the cell size counts up the world's y.
        const double cellX = s[0];
        const double cellY = -s[1];
        // Steps back from the tie point to raster position 0, 0. With a scale of 2, 2 and raster
        // point 10, 20 tied to 500, 900, cellY is -2 and the origin is 500 - 20 = 480 and 900 + 40
        // = 940.
        const double originX = t[3] - t[0] * cellX;
        const double originY = t[4] - t[1] * cellY;
        // Checked again because values within range can still give a product or difference outside
        // it.
        if (!fits(originX) || !fits(originY))
            return;
        layout.georef = {originX, originY, cellX, cellY};
        layout.hasGeoref = true;
    }

    EcwSource& source;
    Bytes bytes;
    std::vector<TiffEntry> entries;
};

// Reads the headers at fixed positions: 14 bytes of file header, then the info header. BMP numbers
// are little-endian, hence the false.
int32_t ReadBmp(EcwSource& source, EcwLayout& layout)
{
    Bytes bytes(source, false);
    uint32_t dataAt = 0, infoSize = 0, widthBits = 0, heightBits = 0, compression = 0, used = 0;
    uint16_t planes = 0, depth = 0;
    if (!bytes.U32(10, dataAt) || !bytes.U32(14, infoSize) || !bytes.U32(18, widthBits) ||
        !bytes.U32(22, heightBits) || !bytes.U16(26, planes) || !bytes.U16(28, depth) || !bytes.U32(30, compression) ||
        !bytes.U32(46, used))
        return kEcwErrCorrupt;
    // A shorter header would not hold all the fields just read.
    if (infoSize < kBmpInfoHeaderBytes || infoSize > source.Size())
        return kEcwErrCorrupt;
    // Codes 1 and 2 are run-length packing, 4 and 5 an embedded JPEG or PNG; other codes, such as
    // bit fields, are refused as an unsupported format.
    if (compression != kBmpRgb)
        return compression == 4 || compression == 5 || compression == 1 || compression == 2 ? kEcwErrCompressed
                                                                                            : kEcwErrFormat;
    if (planes != 1 || (depth != 8 && depth != 24 && depth != 32))
        return kEcwErrFormat;
    const auto width = static_cast<int32_t>(widthBits);
    const auto height = static_cast<int32_t>(heightBits);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it below would be undefined.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return kEcwErrCorrupt;
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    const uint32_t columns = static_cast<uint32_t>(width);
    if (columns > kEcwMaxSide || rows > kEcwMaxSide)
        return kEcwErrCorrupt;
    layout.columns = columns;
    layout.rows = rows;
    layout.bgr = true;
    // A positive height means that the file starts with the bottom row; a negative one means top
    // row first.
    layout.bottomUp = height > 0;
    layout.pixelBytes = depth / 8u;
    // Three even at 8 bits, where each pixel is one byte that the palette turns into three; at 32
    // bits a pixel takes four bytes but still has three bands.
    layout.bands = 3;
    // Lines are padded to a multiple of 4 bytes: 5 columns at 24 bits are 120 bits, and (120 + 31)
    // / 32 * 4 gives 16 bytes.
    layout.lineBytes = (uint64_t(columns) * depth + 31) / 32 * 4;
    if (depth == 8) {
        // A count of 0 stands for the full palette of 256.
        const uint32_t entries = used == 0 ? kBmpPaletteMax : used;
        if (entries > kBmpPaletteMax)
            return kEcwErrCorrupt;
        // Zero-filled to full length, so that each 8-bit index has a colour: with 16 stored
        // entries, index 200 gives black.
        layout.palette.assign(size_t(kBmpPaletteMax) * 3, 0);
        std::vector<uint8_t> quads(size_t(entries) * 4);
        if (!source.ReadAt(uint64_t(kBmpFileHeaderBytes) + infoSize, quads))
            return kEcwErrCorrupt;
        // Stored entries take four bytes, blue, green, red and one unused. Copying the first three
        // keeps blue in front, as layout.bgr says.
        for (uint32_t i = 0; i < entries; ++i)
            std::copy_n(quads.begin() + std::ptrdiff_t(i) * 4, 3, layout.palette.begin() + std::ptrdiff_t(i) * 3);
    }
    const uint64_t pixels = layout.lineBytes * rows;
    if (dataAt > source.Size() || pixels > source.Size() - dataAt)
        return kEcwErrCorrupt;
    // The whole picture is described as one strip, the same form that TIFF files use.
    layout.rowsPerStrip = rows;
    layout.stripOffsets = {dataAt};
    return kEcwOk;
}

bool StartsWith(std::span<const uint8_t> head, std::initializer_list<uint8_t> signature)
{
    // The length test comes first, because equal reads as many bytes of head as the signature has;
    // a file that is too short just does not match.
    return head.size() >= signature.size() && std::equal(signature.begin(), signature.end(), head.begin());
}

// Only the name is folded, and only A to Z, so the extension must be passed in lower case: ".ECW"
// in a name fits u".ecw".
bool HasExtension(std::u16string_view name, std::u16string_view extension)
{
    if (name.size() < extension.size())
        return false;
    const std::u16string_view tail = name.substr(name.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), [](char16_t a, char16_t b) {
        return (a >= u'A' && a <= u'Z' ? char16_t(a + 32) : a) == b;
    });
}

} // namespace

// The layout is reset first, so what a format does not set keeps its default. A later check may
// fail after some fields are filled, so the layout counts only when kEcwOk is returned.
int32_t ecwReadLayout(EcwSource& source, std::u16string_view name, EcwLayout& layout)
{
    layout = {};
    std::array<uint8_t, 12> head{};
    // A file of fewer than 12 bytes is read only as far as it goes.
    const size_t got = size_t(std::min<uint64_t>(source.Size(), head.size()));
    if (!source.ReadAt(0, std::span(head).first(got)))
        return kEcwErrOpen;
    const std::span<const uint8_t> h(head.data(), got);
    // JPEG 2000 as a file of boxes or as a bare code stream; ECW by its name, as ECW files are
    // known; the other compressed picture kinds by their signatures.
    if (StartsWith(h, {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A}) ||
        StartsWith(h, {0xFF, 0x4F, 0xFF, 0x51}) || HasExtension(name, u".ecw") || HasExtension(name, u".jp2") ||
        HasExtension(name, u".j2k") || HasExtension(name, u".jpx") || StartsWith(h, {0xFF, 0xD8, 0xFF}) ||
        StartsWith(h, {0x89, 'P', 'N', 'G'}) || StartsWith(h, {'G', 'I', 'F', '8'}))
        return kEcwErrCompressed;
    // TIFF's number 42 follows in the byte order that the letters announce: 2A 00 after II, 00 2A
    // after MM. BigTIFF has 43 there and so ends as an unsupported format.
    if (StartsWith(h, {'I', 'I', 42, 0}))
        return TiffReader(source, false).Read(layout);
    if (StartsWith(h, {'M', 'M', 0, 42}))
        return TiffReader(source, true).Read(layout);
    if (StartsWith(h, {'B', 'M'}))
        return ReadBmp(source, layout);
    return kEcwErrFormat;
}
