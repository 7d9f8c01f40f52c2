// CYqDib and its byte forms: BMP files, the BMP image in memory, the clipboard block and the
// zlib-packed block; loading and saving other formats through the image library.
#include "engine/base/yqdib.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqcompress.h"
#include "engine/base/yqfilemap.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>
#include <vector>

namespace {

// Reads and writes uncompressed Windows bitmaps as bytes, filling a CYqDib or reading from it. The
// byte loaders free the old image, parse the info header into the shared header member, hold
// palette and row sizes against the block, and then pass the rows to TakeRows, or to TakeFieldRows
// when bit masks describe an unusual layout. In the other direction SaveToMemory lays out headers,
// palette and rows, and SaveBmp uses it for the headers alone. Load and Save choose between this
// code and the image library by file extension; yqLoadPackedDib unpacks a block and gives it to
// LoadFromMemory.
constexpr uint32_t kBmpHeadersSize = kDibFileHeaderSize + kDibInfoHeaderSize;
constexpr char16_t kLoadCaption[] = u"CYqDib::Load";
// The bit-field masks that describe the plain layouts: red, green, blue.
constexpr YqDibMasks kMasks32 = {0x00FF0000, 0x0000FF00, 0x000000FF};
constexpr YqDibMasks kMasks16 = {0x7C00, 0x03E0, 0x001F};

// Little-endian, with no bounds check: the caller must know that at + 1 lies inside the span. The
// bytes 0x34 0x12 give 0x1234.
uint16_t U16(std::span<const uint8_t> b, size_t at)
{
    return uint16_t(b[at] | (b[at + 1] << 8));
}

uint32_t U32(std::span<const uint8_t> b, size_t at)
{
    // Each byte is widened to unsigned before its shift; as a promoted int, a last byte of 0x80 or
    // more would be shifted into the sign bit.
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// The pointer is taken by reference and left just past the bytes written, so successive calls lay
// out successive fields. The room must have been checked beforehand.
void Put16(uint8_t*& p, uint16_t v)
{
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}

void Put32(uint8_t*& p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        *p++ = uint8_t(v >> (8 * i));
}

// The 40 bytes of an info header at the offset; the caller has checked that they are there.
YqBitmapInfoHeader InfoHeader(std::span<const uint8_t> b, size_t at)
{
    YqBitmapInfoHeader h;
    h.biSize = U32(b, at);
    h.biWidth = int32_t(U32(b, at + 4));
    // The sign is kept: a negative height marks rows stored from the top down, and the loaders use
    // its absolute value as the row count.
    h.biHeight = int32_t(U32(b, at + 8));
    h.biPlanes = U16(b, at + 12);
    h.biBitCount = U16(b, at + 14);
    h.biCompression = U32(b, at + 16);
    h.biSizeImage = U32(b, at + 20);
    h.biXPelsPerMeter = int32_t(U32(b, at + 24));
    h.biYPelsPerMeter = int32_t(U32(b, at + 28));
    h.biClrUsed = U32(b, at + 32);
    h.biClrImportant = U32(b, at + 36);
    return h;
}

// Gives 0 for a depth without a palette, so callers can multiply by 4 to get the palette's bytes
// without testing the depth first; 8 bits give 256 entries, 1024 bytes.
uint32_t FullPalette(uint32_t bits)
{
    return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

bool Palettised(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8;
}

// True when the mask is one run of set bits.
bool OneRun(uint32_t mask)
{
    // Adding the lowest set bit carries through an unbroken run and clears it: 0x7C00 + 0x0400 =
    // 0x8000, which shares no bit with the mask. With a gap, 0x05 + 0x01 = 0x06 still shares bit
    // 2. A run that reaches bit 31 wraps to 0 and passes.
    return mask != 0 && ((mask + (mask & (~mask + 1))) & mask) == 0;
}

// The red, green and blue masks at the offset of a 16- or 32-bit image: each one run of bits
// inside the pixel, no two sharing a bit. Anything else, or too few bytes, is refused.
bool ReadMasks(std::span<const uint8_t> b, size_t at, uint32_t bits, YqDibMasks& masks)
{
    // The offset is compared with the size before the subtraction, which would wrap around for an
    // offset past the end.
    if ((bits != 16 && bits != 32) || at > b.size() || b.size() - at < kDibBitFieldMasksSize)
        return false;
    const uint32_t inside = bits == 32 ? 0xFFFFFFFF : 0xFFFF;
    uint32_t taken = 0;
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t mask = U32(b, at + 4 * i);
        // OneRun also refuses a mask of 0, which Channel could not take because it divides by the
        // mask's highest value.
        if (!OneRun(mask) || (mask & ~inside) != 0 || (mask & taken) != 0)
            return false;
        taken |= mask;
        masks[i] = mask;
    }
    return true;
}

bool PlainMasks(const YqDibMasks& masks, uint32_t bits)
{
    return masks == (bits == 32 ? kMasks32 : kMasks16);
}

// The channel of the pixel under the mask, scaled to 0..255 (truncated, as other readers do).
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    // For the mask 0x7C00 the shift is 10 and top is 31, so a field value of 16 gives 16 * 255 /
    // 31 = 131. The product is made in 64 bits because a wide mask would overflow 32.
    const int shift = std::countr_zero(mask);
    const uint64_t top = mask >> shift;
    return uint8_t(uint64_t((pixel & mask) >> shift) * 255 / top);
}

// The rows of the header's image: their size, when it is within the limits.
bool RowBytes(const YqBitmapInfoHeader& h, uint64_t& total)
{
    if (h.biWidth <= 0 || h.biHeight == 0)
        return false;
    // Widened before the sign is changed, since the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const uint64_t rows = h.biHeight < 0 ? uint64_t(-int64_t(h.biHeight)) : uint64_t(h.biHeight);
    const uint32_t stride = yqDibStride(h.biBitCount, uint64_t(h.biWidth));
    total = uint64_t{stride} * rows;
    return stride != 0 && total <= kDibMaxPixelBytes;
}

} // namespace

// Copies rows that already have the stored layout. The header must describe the new image
// beforehand, and its height must have passed RowBytes; on failure no pixels are kept.
bool CYqDib::TakeRows(std::span<const uint8_t> rows)
{
    const uint32_t w = Width();
    const uint64_t h = header.biHeight < 0 ? uint64_t(-int64_t(header.biHeight)) : uint64_t(header.biHeight);
    // biSizeImage is compared only after Allocate has succeeded, and the same number is the length
    // of the copy, so memcpy stays within the rows given.
    if (!Allocate(w, uint32_t(h), header.biBitCount) || rows.size() < header.biSizeImage) {
        pixels.reset();
        return false;
    }
    std::memcpy(pixels.get(), rows.data(), header.biSizeImage);
    return true;
}

// Rebuilds each pixel from its masked fields in the byte order blue, green, red. 16-bit input
// becomes 24-bit, and 32-bit input stays 32-bit with its alpha set to 255. The masks must have
// passed ReadMasks.
bool CYqDib::TakeFieldRows(std::span<const uint8_t> rows, const YqDibMasks& masks)
{
    // Input depth and stride are taken before biBitCount changes to the output depth; read later,
    // the depth would be that of the new rows.
    const uint32_t inBits = header.biBitCount;
    const uint32_t inStride = yqDibStride(inBits, Width());
    const uint64_t h = header.biHeight < 0 ? uint64_t(-int64_t(header.biHeight)) : uint64_t(header.biHeight);
    const uint32_t outBits = inBits == 16 ? 24 : 32;
    header.biBitCount = uint16_t(outBits);
    if (uint64_t{inStride} * h > rows.size() || !Allocate(Width(), uint32_t(h), outBits)) {
        pixels.reset();
        return false;
    }
    for (uint32_t r = 0; r < height; ++r) {
        const std::span<const uint8_t> in = rows.subspan(size_t(r) * inStride, inStride);
        uint8_t* out = Row(r);
        for (uint32_t c = 0; c < Width(); ++c) {
            const uint32_t pixel = inBits == 16 ? U16(in, size_t(c) * 2) : U32(in, size_t(c) * 4);
            *out++ = Channel(pixel, masks[2]);
            *out++ = Channel(pixel, masks[1]);
            *out++ = Channel(pixel, masks[0]);
            if (outBits == 32)
                *out++ = 255;
        }
    }
    return true;
}

bool CYqDib::LoadBmpBytes(std::span<const uint8_t> file)
{
    Free();
    if (file.size() < kBmpHeadersSize || file[0] != 'B' || file[1] != 'M')
        return false;
    const uint32_t pixelOffset = U32(file, 10);
    header = InfoHeader(file, kDibFileHeaderSize);
    const uint32_t bits = header.biBitCount;
    const bool bitFields = header.biCompression == kDibCompressionBitFields;
    if (header.biSize != kDibInfoHeaderSize || (header.biCompression != kDibCompressionNone && !bitFields))
        return false;
    if (!Palettised(bits) && bits != 16 && bits != 24 && bits != 32)
        return false;
    size_t paletteAt = kBmpHeadersSize;
    YqDibMasks masks{};
    if (bitFields) {
        if (!ReadMasks(file, paletteAt, bits, masks))
            return false;
        paletteAt += kDibBitFieldMasksSize;
        // The plain layouts are kept as read; any other is read by its masks.
        header.biCompression = kDibCompressionNone;
    }
    uint64_t total = 0;
    // The sum is made in 64 bits because an offset near 4 GiB would wrap in 32. The first test
    // also keeps pixelOffset - paletteAt, used for the palette below, from wrapping.
    if (pixelOffset < paletteAt || !RowBytes(header, total) || uint64_t{pixelOffset} + total > file.size())
        return false;
    if (Palettised(bits)) {
        const uint32_t asked = header.biClrUsed ? header.biClrUsed : FullPalette(bits);
        // The smallest of three counts wins: what the header asks for, what the palette holds and
        // what fits before the pixels. A 4-bit file with biClrUsed 0 gets (118 - 54) / 4 = 16
        // entries when its pixels start at 118, but only 8 when they start at 86.
        const uint32_t entries = uint32_t(std::min<uint64_t>({asked, kDibPaletteMax, (pixelOffset - paletteAt) / 4}));
        std::memcpy(palette.data(), file.data() + paletteAt, size_t(entries) * 4);
        if (header.biClrUsed)
            header.biClrUsed = entries;
        header.biClrImportant = std::min(header.biClrImportant, entries);
    } else {
        header.biClrUsed = header.biClrImportant = 0;
    }
    if (bitFields && !PlainMasks(masks, bits))
        return TakeFieldRows(file.subspan(pixelOffset), masks);
    if (!TakeRows(file.subspan(pixelOffset)))
        return false;
    // Plain 32-bit files often leave the fourth byte at 0, and yqDibPlanDraw turns opaque drawing
    // of 32-bit images into blending by pixel alpha, so such pixels would be invisible. Other
    // alpha values stay as read.
    if (bits == 32)
        for (size_t i = 3; i < header.biSizeImage; i += 4)
            if (pixels[i] == 0)
                pixels[i] = 255;
    return true;
}

bool CYqDib::LoadBmp(std::u16string_view fileName)
{
    Free();
    return yqUseFileBytes(fileName, kLoadCaption, [this](std::span<const uint8_t> bytes) { return LoadBmpBytes(bytes); });
}

// Expects the layout that SaveToMemory writes: a palette with the full number of entries for the
// depth and the rows right behind it, whatever biClrUsed or the file header's pixel offset says.
bool CYqDib::LoadFromMemory(std::span<const uint8_t> block, bool withFileHeader, bool make24)
{
    Free();
    size_t at = 0;
    if (withFileHeader) {
        if (block.size() < kDibFileHeaderSize || block[0] != 'B' || block[1] != 'M')
            return false;
        at = kDibFileHeaderSize;
    }
    if (block.size() < at + kDibInfoHeaderSize)
        return false;
    header = InfoHeader(block, at);
    const uint32_t bits = header.biBitCount;
    if (header.biSize != kDibInfoHeaderSize ||
        (header.biCompression != kDibCompressionNone && header.biCompression != kDibCompressionBitFields))
        return false;
    header.biCompression = kDibCompressionNone;
    if (!Palettised(bits) && bits != 24 && bits != 32)
        return false;
    const size_t paletteAt = at + kDibInfoHeaderSize;
    // An 8-bit block with a file header has its rows at 14 + 40 + 1024 = 1078, a 24-bit one at 54.
    const size_t rowsAt = paletteAt + 4 * size_t(FullPalette(bits));
    uint64_t total = 0;
    if (!RowBytes(header, total) || rowsAt + total > block.size())
        return false;
    std::memcpy(palette.data(), block.data() + paletteAt, rowsAt - paletteAt);
    if (bits != 32 || !make24)
        return TakeRows(block.subspan(rowsAt));
    const uint32_t inStride = yqDibStride(32, Width());
    header.biBitCount = 24;
    const uint64_t rows = header.biHeight < 0 ? uint64_t(-int64_t(header.biHeight)) : uint64_t(header.biHeight);
    if (!Allocate(Width(), uint32_t(rows), 24))
        return false;
    // The total checked above was worked out for 32 bits per pixel, so it covers these reads.
    // Three bytes of each pixel are kept and the fourth, its alpha, is dropped.
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* in = block.data() + rowsAt + size_t(r) * inStride;
        uint8_t* out = Row(r);
        for (uint32_t c = 0; c < Width(); ++c)
            std::memcpy(out + size_t(c) * 3, in + size_t(c) * 4, 3);
    }
    return true;
}

// Takes info headers longer than 40 bytes too, but stores the image under a plain one, so biSize
// has to locate the palette before it is overwritten. Masks are of use only to 32-bit images here,
// as 16 bits are refused before the masks are read.
bool CYqDib::LoadFromInfoBlock(std::span<const uint8_t> block)
{
    Free();
    if (block.size() < kDibInfoHeaderSize)
        return false;
    header = InfoHeader(block, 0);
    const uint32_t bits = header.biBitCount;
    if (header.biSize < kDibInfoHeaderSize || header.biSize > block.size())
        return false;
    if (!Palettised(bits) && bits != 24 && bits != 32)
        return false;
    size_t paletteAt = header.biSize;
    YqDibMasks masks{};
    const bool bitFields = header.biCompression == kDibCompressionBitFields;
    if (bitFields) {
        // The masks follow a plain info header; a longer header holds them itself.
        const bool after = header.biSize == kDibInfoHeaderSize;
        if (!ReadMasks(block, after ? paletteAt : kDibInfoHeaderSize, bits, masks))
            return false;
        if (after)
            paletteAt += kDibBitFieldMasksSize;
    } else if (header.biCompression != kDibCompressionNone) {
        return false;
    }
    header.biSize = kDibInfoHeaderSize;
    header.biCompression = kDibCompressionNone;
    // Unlike in LoadFromMemory, the palette is as long as biClrUsed says: an 8-bit block with
    // biClrUsed 16 has its rows 64 bytes after the start of the palette.
    const uint32_t entries =
        Palettised(bits) ? std::min(header.biClrUsed ? header.biClrUsed : FullPalette(bits), kDibPaletteMax) : 0;
    const uint64_t rowsAt = paletteAt + 4 * uint64_t{entries};
    uint64_t total = 0;
    if (!RowBytes(header, total) || rowsAt + total > block.size())
        return false;
    std::memcpy(palette.data(), block.data() + paletteAt, size_t(entries) * 4);
    if (header.biClrUsed)
        header.biClrUsed = entries;
    header.biClrImportant = std::min(header.biClrImportant, entries);
    if (bitFields && !PlainMasks(masks, bits))
        return TakeFieldRows(block.subspan(size_t(rowsAt)), masks);
    return TakeRows(block.subspan(size_t(rowsAt)));
}

// An empty dest asks for the size needed. An empty image or a dest that is too small gives 0 and
// nothing is written. With headerOnly the rows are neither written nor counted in the result.
uint32_t CYqDib::SaveToMemory(std::span<uint8_t> dest, bool headerOnly) const
{
    if (Empty())
        return 0;
    const uint32_t n = FullPalette(header.biBitCount);
    const uint32_t headers = kBmpHeadersSize + 4 * n;
    // The total must fit the file header's 32-bit size field, so it is summed in 64 bits first. A
    // 24-bit image with 15000 bytes of rows gives 54 + 15000 = 15054.
    const uint64_t total = uint64_t{headers} + header.biSizeImage;
    if (total > UINT32_MAX)
        return 0;
    const uint32_t size = headerOnly ? headers : uint32_t(total);
    if (dest.empty())
        return size;
    if (dest.size() < size)
        return 0;
    uint8_t* p = dest.data();
    *p++ = 'B';
    *p++ = 'M';
    // This is the size of the whole file even with headerOnly, because SaveBmp writes the rows
    // behind these headers itself.
    Put32(p, uint32_t(total));
    Put32(p, 0);
    Put32(p, headers);
    Put32(p, header.biSize);
    Put32(p, uint32_t(header.biWidth));
    Put32(p, uint32_t(header.biHeight));
    Put16(p, header.biPlanes);
    Put16(p, header.biBitCount);
    Put32(p, header.biCompression);
    Put32(p, header.biSizeImage);
    Put32(p, uint32_t(header.biXPelsPerMeter));
    Put32(p, uint32_t(header.biYPelsPerMeter));
    Put32(p, header.biClrUsed);
    Put32(p, header.biClrImportant);
    for (uint32_t i = 0; i < n; ++i) {
        *p++ = palette[i].blue;
        *p++ = palette[i].green;
        *p++ = palette[i].red;
        *p++ = palette[i].reserved;
    }
    if (!headerOnly)
        std::memcpy(p, pixels.get(), header.biSizeImage);
    return size;
}

bool CYqDib::SaveBmp(std::u16string_view fileName) const
{
    if (Empty())
        return false;
    // The first call only returns the size; the second fills a vector of exactly that size.
    std::vector<uint8_t> headers(SaveToMemory({}, true));
    SaveToMemory(headers, true);
    YqCFile file = yqOpenCFile(fileName, true);
    if (!file)
        return false;
    const bool written = std::fwrite(headers.data(), 1, headers.size(), file.get()) == headers.size() &&
                         std::fwrite(pixels.get(), 1, header.biSizeImage, file.get()) == header.biSizeImage;
    // The close stands first so that it runs even after a failed write, and its own result counts
    // towards the save.
    return yqCloseCFile(file) && written;
}

bool CYqDib::Load(std::u16string_view fileName)
{
    Free();
    std::error_code error;
    // The error code makes a missing file a plain false here, before either loader is tried.
    const uintmax_t size = std::filesystem::file_size(std::filesystem::path(std::u16string(fileName)), error);
    if (error)
        return false;
    const char16_t* ext = yqGetFileExt(fileName, nullptr);
    bool loaded = false;
    if (ext && std::u16string_view(ext) == u"bmp")
        loaded = LoadBmp(fileName);
    else if (IYqImageLibrary* library = yqImageLibrary())
        loaded = library->LoadViaLibrary(*this, fileName);
    if (loaded)
        fileSize = uint32_t(size);
    return loaded;
}

bool CYqDib::Save(std::u16string_view fileName) const
{
    const char16_t* ext = yqGetFileExt(fileName, nullptr);
    if (ext && std::u16string_view(ext) == u"bmp")
        return SaveBmp(fileName);
    IYqImageLibrary* library = yqImageLibrary();
    return library && library->SaveViaLibrary(*this, fileName);
}

// The block holds two 32-bit lengths, unpacked then packed, and after them the zlib data, which
// must unpack to a BMP image with its file header.
bool yqLoadPackedDib(std::span<const uint8_t> packed, CYqDib& target)
{
    target.Free();
    if (packed.size() < 8)
        return false;
    const uint32_t unpackedSize = U32(packed, 0);
    const uint32_t packedSize = U32(packed, 4);
    // The subtraction cannot wrap because blocks under 8 bytes were refused above. The ratio test
    // ties the buffer to the data really present, so a few bytes that claim a huge image cause no
    // huge allocation.
    if (packedSize > packed.size() - 8 || unpackedSize < kBmpHeadersSize ||
        unpackedSize > uint64_t{packedSize} * kDibZlibMaxRatio + kBmpHeadersSize)
        return false;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[unpackedSize]);
    if (!buffer)
        return false;
    const std::span<uint8_t> unpacked(buffer.get(), unpackedSize);
    // Any other length is a failure: the buffer is not initialised, so a short result would leave
    // undefined bytes at its end.
    if (yqUncompress(packed.subspan(8, packedSize), unpacked) != int64_t{unpackedSize})
        return false;
    return target.LoadFromMemory(unpacked, true, false);
}
