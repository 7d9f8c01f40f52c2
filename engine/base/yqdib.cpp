// CYqDib: creation, copies, pixel and palette access, grey and black-and-white conversion,
// bilinear resampling and the copy through a quadrilateral mapping.
#include "engine/base/yqdib.h"

#include "engine/base/base_state.h"
#include "engine/base/yqpath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Bitmaps are built, copied, read and converted here on one block of padded rows, addressed in
// memory order whichever way up the image is. Create lays down the header, a default palette and a
// zeroed block through Allocate; the conversions, the built-in resampler and CopyQuad make their
// result with it and then write the rows. The in-place variants read from a temporary copy, since
// Create empties its target first. The image library pointer and the extension buffer live in the
// shared base state. This table gives the palette entries by bit depth: 2, 16 and 256 for 1, 4 and
// 8 bits.
constexpr uint32_t kFullPalette[] = {0, 2, 0, 0, 16, 0, 0, 0, 256};

bool MadeDepth(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Each index is its own grey level, which lets ToGray8 store levels directly as pixel indices.
void GreyPalette(std::array<YqRgbQuad, kDibPaletteMax>& palette)
{
    for (uint32_t i = 0; i < kDibPaletteMax; ++i)
        palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
}

} // namespace

IYqImageLibrary* yqImageLibrary()
{
    return baseState().imageLibrary;
}

// The previous library is handed back so that a caller can restore it later.
IYqImageLibrary* yqSetImageLibrary(IYqImageLibrary* library)
{
    IYqImageLibrary* previous = baseState().imageLibrary;
    baseState().imageLibrary = library;
    return previous;
}

uint32_t yqDibStride(uint32_t bits, uint64_t w)
{
    // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31)
    // / 32 is 4 words, so 16 bytes.
    const uint64_t s = ((uint64_t{bits} * w + 31) / 32) * 4;
    return s <= UINT32_MAX ? uint32_t(s) : 0;
}

uint8_t yqRgbToGray(uint8_t red, uint8_t green, uint8_t blue)
{
    // The added 0.5 makes the truncation round to nearest: pure red gives 76.245 + 0.5, stored as
    // 76. White comes to about 255.5, hence the cap.
    const long double g = 0.299L * red + 0.587L * green + 0.114L * blue + 0.5L;
    return g > 255.0L ? 255 : uint8_t(g);
}

const char16_t* yqGetFileExt(std::u16string_view path, std::u16string* dest)
{
    std::u16string& buffer = baseState().fileExtBuffer;
    buffer = yqFileExt(path).value_or(std::u16string());
    if (dest)
        *dest = buffer;
    // The next call rewrites this buffer, so the pointer holds only until then; a caller that
    // needs the text longer passes dest.
    return buffer.empty() ? nullptr : buffer.c_str();
}

void CYqDib::Free()
{
    // With the depth back at 0, the pixel and palette accessors refuse and HeaderSize falls to the
    // bare 40 bytes.
    header = {};
    palette = {};
    pixels.reset();
    stride = 0;
    fileSize = 0;
    height = 0;
}

bool CYqDib::Allocate(uint32_t w, uint32_t h, uint32_t bits)
{
    const uint32_t rowBytes = yqDibStride(bits, w);
    const uint64_t total = uint64_t{rowBytes} * h;
    // A stride of 0 means the row size overflowed 32 bits. The upper limit lies below 2^32, so
    // total fits biSizeImage without loss.
    if (rowBytes == 0 || h == 0 || total > kDibMaxPixelBytes)
        return false;
    // The trailing () zeroes the block; ToMono depends on that because it only ever sets bits.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(total)]());
    if (!block)
        return false;
    pixels = std::move(block);
    stride = rowBytes;
    height = h;
    header.biSizeImage = uint32_t(total);
    return true;
}

bool CYqDib::Create(uint32_t h, uint32_t w, uint32_t bits, std::span<const uint8_t> source, bool topDown)
{
    // The old pixels are released first, so source must not be a span of this image's own
    // Pixels(). Every failure below leaves the image empty.
    Free();
    // The header keeps both sides as signed 32-bit values, and the height may be negated, hence
    // the INT32_MAX limit.
    if (w < kDibMinSide || h < kDibMinSide || !MadeDepth(bits) || w > INT32_MAX || h > INT32_MAX)
        return false;
    header.biSize = kDibInfoHeaderSize;
    header.biWidth = int32_t(w);
    // Only the sign records the row order; source rows are copied in the order they come.
    header.biHeight = topDown ? -int32_t(h) : int32_t(h);
    header.biPlanes = 1;
    header.biBitCount = uint16_t(bits);
    header.biXPelsPerMeter = header.biYPelsPerMeter = kDibPelsPerMeter;
    if (bits == 1) {
        // Entry 0 is already black from Free, so a set bit means white.
        palette[1] = {255, 255, 255, 0};
    } else if (bits <= 8) {
        GreyPalette(palette);
    }
    // The source must include the row padding. If the stride overflows, needed is 0 and this test
    // passes, but Allocate then refuses the size.
    const uint64_t needed = uint64_t{yqDibStride(bits, w)} * h;
    if (!source.empty() && source.size() < needed) {
        Free();
        return false;
    }
    if (!Allocate(w, h, bits)) {
        Free();
        return false;
    }
    if (!source.empty())
        std::memcpy(pixels.get(), source.data(), header.biSizeImage);
    return true;
}

bool CYqDib::Copy(const CYqDib& other)
{
    // Without this test Free would destroy the pixels about to be copied.
    if (&other == this)
        return true;
    Free();
    header = other.header;
    palette = other.palette;
    fileSize = other.fileSize;
    drawMode = other.drawMode;
    transparentColor = other.transparentColor;
    alpha = other.alpha;
    paintFlag = other.paintFlag;
    paintValue = other.paintValue;
    // Copying an empty image succeeds and still takes over its header, palette and drawing fields.
    if (other.Empty())
        return true;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[other.header.biSizeImage]);
    if (!block) {
        // Free clears the header and palette again, but the drawing fields already taken from the
        // other image stay.
        Free();
        return false;
    }
    std::memcpy(block.get(), other.pixels.get(), other.header.biSizeImage);
    pixels = std::move(block);
    stride = other.stride;
    height = other.height;
    return true;
}

void CYqDib::SetRowsReversed(std::span<const uint8_t> rows)
{
    if (Empty() || rows.size() < header.biSizeImage)
        return;
    // Each incoming row must carry the same padding as stride. With 3 rows, incoming row 0 lands
    // in row 2; the sign of biHeight is not touched.
    for (uint32_t r = 0; r < height; ++r)
        std::memcpy(Row(height - 1 - r), rows.data() + size_t(r) * stride, stride);
}

uint32_t CYqDib::HeaderSize() const
{
    // An 8-bit image gives 40 + 4 * 256 = 1064, a 24-bit one 40. The depth test also keeps the
    // index inside the 9-entry table.
    return kDibInfoHeaderSize + 4 * (header.biBitCount <= 8 ? kFullPalette[header.biBitCount] : 0);
}

bool CYqDib::HasPixel(uint32_t column, uint32_t row, uint32_t bits) const
{
    // The depth must match exactly, so GetPixelRgb refuses a 32-bit image. Rows count from the
    // start of memory: row 0 of a bottom-up image is its lowest line.
    return !Empty() && header.biBitCount == bits && column < Width() && row < height;
}

bool CYqDib::GetPixelBit(uint32_t column, uint32_t row, uint8_t& bit) const
{
    if (!HasPixel(column, row, 1))
        return false;
    // The leftmost pixel is the highest bit: column 10 is in byte 1, shifted right by 5.
    bit = (Row(row)[column / 8] >> (7 - column % 8)) & 1;
    return true;
}

bool CYqDib::GetPixelIndex(uint32_t column, uint32_t row, uint8_t& index) const
{
    if (!HasPixel(column, row, 8))
        return false;
    index = Row(row)[column];
    return true;
}

bool CYqDib::GetPixelRgb(uint32_t column, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    if (!HasPixel(column, row, 24))
        return false;
    // Pixels are stored blue, green, red, the reverse of the parameter order.
    const uint8_t* p = Row(row) + size_t(column) * 3;
    blue = p[0];
    green = p[1];
    red = p[2];
    return true;
}

bool CYqDib::GetPixelRgba(uint32_t column, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue,
                          uint8_t& alphaOut) const
{
    if (!HasPixel(column, row, 32))
        return false;
    const uint8_t* p = Row(row) + size_t(column) * 4;
    blue = p[0];
    green = p[1];
    red = p[2];
    alphaOut = p[3];
    return true;
}

bool CYqDib::SetPixelRgb(uint32_t column, uint32_t row, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!HasPixel(column, row, 24))
        return false;
    uint8_t* p = Row(row) + size_t(column) * 3;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
    return true;
}

bool CYqDib::SetPalColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue)
{
    const uint32_t bits = header.biBitCount;
    // The depth is tested first because kFullPalette ends at index 8; 24 or 32 would read past it.
    if ((bits != 1 && bits != 4 && bits != 8) || index >= kFullPalette[bits])
        return false;
    palette[index].red = red;
    palette[index].green = green;
    palette[index].blue = blue;
    return true;
}

bool CYqDib::GetPalColor(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const
{
    const uint32_t bits = header.biBitCount;
    if ((bits != 1 && bits != 4 && bits != 8) || index >= kFullPalette[bits])
        return false;
    red = palette[index].red;
    green = palette[index].green;
    blue = palette[index].blue;
    return true;
}

bool CYqDib::GetPalColorRef(uint32_t index, uint32_t& colour) const
{
    uint8_t r = 0, g = 0, b = 0;
    if (!GetPalColor(index, r, g, b))
        return false;
    // Red goes in the low byte: red 1, green 2, blue 3 give 0x030201.
    colour = uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
    return true;
}

bool CYqDib::ToGray8(CYqDib& dest) const
{
    const uint32_t bits = header.biBitCount;
    if (Empty() || (bits != 1 && bits != 8 && bits != 24 && bits != 32) || &dest == this)
        return false;
    // Create gives dest the grey palette, so the levels written below are valid indices as they
    // stand.
    if (!dest.Create(height, Width(), 8, {}, TopDown()))
        return false;
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* in = Row(r);
        uint8_t* out = dest.Row(r);
        for (uint32_t c = 0; c < Width(); ++c) {
            if (bits == 1) {
                out[c] = ((in[c / 8] >> (7 - c % 8)) & 1) ? 255 : 0;
            } else if (bits == 8) {
                const YqRgbQuad& q = palette[in[c]];
                out[c] = yqRgbToGray(q.red, q.green, q.blue);
            } else {
                // The step is 3 or 4 bytes; the fourth byte of a 32-bit pixel is ignored.
                const uint8_t* p = in + size_t(c) * (bits / 8);
                out[c] = yqRgbToGray(p[2], p[1], p[0]);
            }
        }
    }
    return true;
}

bool CYqDib::ConvertToGray()
{
    CYqDib copy;
    // ToGray8 recreates its destination, so the source has to be a copy. An unsupported depth is
    // refused before that, leaving this image as it was.
    return copy.Copy(*this) && copy.ToGray8(*this);
}

bool CYqDib::ToMono(CYqDib& dest) const
{
    if (Empty() || header.biBitCount != 24 || &dest == this)
        return false;
    if (!dest.Create(height, Width(), 1, {}, TopDown()))
        return false;
    for (uint32_t r = 0; r < height; ++r) {
        const uint8_t* in = Row(r);
        uint8_t* out = dest.Row(r);
        for (uint32_t c = 0; c < Width(); ++c) {
            const uint8_t* p = in + size_t(c) * 3;
            // Any pixel that is not pure black becomes white; there is no brightness threshold.
            // Column 10 sets 0x20 in byte 1.
            if (p[0] || p[1] || p[2])
                out[c / 8] = uint8_t(out[c / 8] | (0x80 >> (c % 8)));
        }
    }
    return true;
}

bool CYqDib::ResampleGray(CYqDib& dest, uint32_t w, uint32_t h, int32_t filter) const
{
    if (&dest == this)
        return false;
    // An installed library takes the whole job, including the checks on depth and size; filter has
    // no effect on the bilinear code below.
    if (IYqImageLibrary* library = yqImageLibrary())
        return library->ResizeViaLibrary(*this, filter, dest, w, h);
    if (Empty() || header.biBitCount != 8 || Width() < kDibMinSide || height < kDibMinSide)
        return false;
    if (!dest.Create(h, w, 8, {}, TopDown()))
        return false;
    // Going from 4 columns to 8 gives a step of 3 / 8 = 0.375, so the last output column samples
    // at 2.625, between source columns 2 and 3.
    const double sx = double(Width() - 1) / w;
    const double sy = double(height - 1) / h;
    for (uint32_t i = 0; i < h; ++i) {
        const double fy = i * sy;
        // The limit keeps row r + 1 inside the image; the column below is held back in the same
        // way.
        const uint32_t r = std::min(uint32_t(fy), height - 2);
        const double dy = fy - r;
        uint8_t* out = dest.Row(i);
        for (uint32_t j = 0; j < w; ++j) {
            const double fx = j * sx;
            const uint32_t c = std::min(uint32_t(fx), Width() - 2);
            const double dx = fx - c;
            const double p00 = Row(r)[c], p01 = Row(r)[c + 1], p10 = Row(r + 1)[c], p11 = Row(r + 1)[c + 1];
            // The four weights add up to 1, so the result stays within 0..255 and is truncated. At
            // 2.625 with dy 0 it is 0.375 * p00 + 0.625 * p01.
            out[j] = uint8_t(dx * dy * p11 + (1 - dx) * dy * p10 + (1 - dx) * (1 - dy) * p00 + dx * (1 - dy) * p01);
        }
    }
    return true;
}

bool CYqDib::Resize(uint32_t w, uint32_t h, int32_t filter)
{
    CYqDib copy;
    return copy.Copy(*this) && copy.ResampleGray(*this, w, h, filter);
}

bool CYqDib::CopyQuad(const YqDibMapping& mapping, const CYqDib& source, uint32_t w, uint32_t h)
{
    // Emptying comes before the checks, so every false return leaves this image empty.
    Free();
    const uint32_t bits = source.header.biBitCount;
    if (&source == this || source.Empty() || (bits != 24 && bits != 32) || !mapping)
        return false;
    if (!Create(h, w, 24, {}, false))
        return false;
    const uint32_t bytes = bits / 8;
    for (uint32_t i = 0; i < h; ++i) {
        uint8_t* out = Row(i);
        for (uint32_t j = 0; j < w; ++j) {
            uint8_t* p = out + size_t(j) * 3;
            double x = 0.0, y = 0.0;
            // Sampling is at pixel centres: with w = 4, column 0 asks for u = 0.125.
            const bool mapped = mapping((j + 0.5) / w, (i + 0.5) / h, x, y);
            const double c = std::floor(x);
            const double r = std::floor(y);
            // The range is tested on the doubles, before the casts, because converting a negative
            // or too large value to an unsigned integer is undefined. The pixel that contains the
            // point is taken without blending.
            if (mapped && c >= 0.0 && r >= 0.0 && c < source.Width() && r < source.height) {
                const uint8_t* s = source.Row(uint32_t(r)) + size_t(c) * bytes;
                p[0] = s[0];
                p[1] = s[1];
                p[2] = s[2];
            } else {
                p[0] = p[1] = p[2] = 255;
            }
        }
    }
    return true;
}
