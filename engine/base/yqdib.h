// CYqDib: the engine's device-independent bitmap, kept in the Windows DIB layout (info header,
// palette, pixel rows) so that header and palette together form a bitmap info block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The 40-byte bitmap info header, field for field.
struct YqBitmapInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // negative: top-down, the first row in memory is the top row
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct YqRgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
};

inline constexpr uint32_t kDibInfoHeaderSize = 40;
inline constexpr uint32_t kDibFileHeaderSize = 14;
inline constexpr uint32_t kDibPaletteMax = 256;
inline constexpr uint32_t kDibCompressionNone = 0;
inline constexpr uint32_t kDibCompressionBitFields = 3;
inline constexpr uint32_t kDibBitFieldMasksSize = 12;
inline constexpr int32_t kDibPelsPerMeter = 5905;
inline constexpr uint32_t kDibMinSide = 2;
// The largest pixel block; creation fails at this size plus one and above.
inline constexpr uint64_t kDibMaxPixelBytes = 4200100099;
inline constexpr uint32_t kDibDefaultTransparent = 0xFFFFFF;
inline constexpr int32_t kDibDefaultAlpha = 128;
// How Draw puts the image down.
inline constexpr int32_t kDibDrawOpaque = 0;
inline constexpr int32_t kDibDrawTransparent = 1;
inline constexpr int32_t kDibDrawBlend = 2;
// A zlib stream unpacks to at most this many times its size.
inline constexpr uint64_t kDibZlibMaxRatio = 1032;

// The placement record of CYqDib::Draw.
struct YqDibPlace {
    void* dc = nullptr; // the device context
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0; // 0 in either: the image's own size
    int32_t height = 0;
    int32_t corner = 0; // at own size: non-zero puts the bottom-left corner at x, y
    uint8_t clip = 0;
    int32_t clipLeft = 0;
    int32_t clipRight = 0;
    int32_t clipTop = 0;
    int32_t clipBottom = 0;
};

class CYqDib;

// The red, green and blue masks of a bit-field image, in this order.
using YqDibMasks = std::array<uint32_t, 3>;

// Maps unit-square coordinates (u along a row, v across the rows) to a source pixel position;
// false where it has no answer. CopyQuad takes the quad mapping of the geometry kernel this way.
using YqDibMapping = std::function<bool(double u, double v, double& x, double& y)>;

// The image library of other formats, filled in by the platform when the library is loaded.
class IYqImageLibrary {
public:
    virtual ~IYqImageLibrary() = default;
    virtual bool LoadViaLibrary(CYqDib& image, std::u16string_view fileName) = 0;
    virtual bool SaveViaLibrary(const CYqDib& image, std::u16string_view fileName) = 0;
    virtual bool ResizeViaLibrary(const CYqDib& source, int32_t filter, CYqDib& dest, uint32_t width,
                                  uint32_t height) = 0;
    // A rotated copy of the source (angle in radians) into the destination.
    virtual bool RotateViaLibrary(const CYqDib& /*source*/, CYqDib& /*dest*/, double /*angle*/) { return false; }
    // Mirrors the image in place, top to bottom when vertical, else left to right.
    virtual bool FlipViaLibrary(CYqDib& /*image*/, bool /*vertical*/) { return false; }
};
// The loaded image library (not owned), or null.
IYqImageLibrary* yqImageLibrary();
IYqImageLibrary* yqSetImageLibrary(IYqImageLibrary* library);

class CYqDib {
public:
    CYqDib() = default;
    CYqDib(const CYqDib&) = delete;
    CYqDib& operator=(const CYqDib&) = delete;

    // Empties the image; the drawing fields stay.
    void Free();
    // A new image of h rows of w pixels (both at least 2) of 1, 4, 8, 24 or 32 bits, filled from
    // the source (which must hold the whole pixel block) or zero.
    bool Create(uint32_t h, uint32_t w, uint32_t bits, std::span<const uint8_t> source, bool topDown);
    bool Copy(const CYqDib& other);
    // Copies height rows of stride bytes into the pixel block, the last first.
    void SetRowsReversed(std::span<const uint8_t> rows);
    uint32_t HeaderSize() const;
    bool Empty() const { return !pixels; }
    uint32_t Width() const { return header.biWidth > 0 ? uint32_t(header.biWidth) : 0; }
    uint32_t Height() const { return height; }
    uint32_t Stride() const { return stride; }
    uint32_t Bits() const { return header.biBitCount; }
    bool TopDown() const { return header.biHeight < 0; }
    std::span<uint8_t> Pixels() { return {pixels.get(), pixels ? header.biSizeImage : 0}; }
    std::span<const uint8_t> Pixels() const { return {pixels.get(), pixels ? header.biSizeImage : 0}; }
    uint8_t* Row(uint32_t row) { return pixels.get() + size_t(row) * stride; }
    const uint8_t* Row(uint32_t row) const { return pixels.get() + size_t(row) * stride; }

    // Files: "bmp" is read and written here, any other extension through the image library.
    bool Load(std::u16string_view fileName);
    bool LoadBmp(std::u16string_view fileName);
    bool Save(std::u16string_view fileName) const;
    bool SaveBmp(std::u16string_view fileName) const;
    // The bytes of a BMP file: "BM", info header with biSize 40, compression none or bit fields
    // (three masks, each one run of bits inside the pixel, no two sharing a bit: the plain 32-bit
    // and 5-5-5 layouts are kept as they are, any other 16-bit layout becomes 24 bits and any other
    // 32-bit layout 32 bits of full alpha, each channel scaled to 0..255), a palette of
    // biClrUsed entries (all of the depth's when 0; at most 256 and what lies before the pixels),
    // the pixel rows at the file header's offset. Anything else, or too few bytes, fails.
    bool LoadBmpBytes(std::span<const uint8_t> file);
    // The BMP file image: the total size (54 + palette + pixels), or with headerOnly the size
    // without the pixels. An empty destination asks only the size; one too small gets nothing
    // and the result is 0.
    uint32_t SaveToMemory(std::span<uint8_t> dest, bool headerOnly) const;
    // A BMP image in a block of the given size, with or without its file header; the palette is
    // always the full one of the depth and the rows follow it.
    bool LoadFromMemory(std::span<const uint8_t> block, bool withFileHeader, bool make24);
    // A clipboard bitmap block: info header, (bit-field masks, read as for a file,) palette of
    // biClrUsed entries or the depth's full one, rows.
    bool LoadFromInfoBlock(std::span<const uint8_t> block);
    // Win32: the clipboard's global memory block through LoadFromInfoBlock.
    bool LoadFromGlobal(void* global);
    // Win32: a device-dependent bitmap of the image for the device context, or null.
    void* MakeBitmap(void* dc) const;
    bool Draw(const YqDibPlace& place) const;
    bool StretchTo(void* dc, int32_t width, int32_t height) const;

    // Pixels and palette; a coordinate, depth or index that does not fit is refused (false).
    bool GetPixelBit(uint32_t column, uint32_t row, uint8_t& bit) const;
    bool GetPixelIndex(uint32_t column, uint32_t row, uint8_t& index) const;
    bool GetPixelRgb(uint32_t column, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool GetPixelRgba(uint32_t column, uint32_t row, uint8_t& red, uint8_t& green, uint8_t& blue,
                      uint8_t& alpha) const;
    bool SetPixelRgb(uint32_t column, uint32_t row, uint8_t red, uint8_t green, uint8_t blue);
    bool SetPalColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
    bool GetPalColor(uint32_t index, uint8_t& red, uint8_t& green, uint8_t& blue) const;
    bool GetPalColorRef(uint32_t index, uint32_t& colour) const;

    // Conversions into another image, which keeps this image's row order.
    bool ToGray8(CYqDib& dest) const;
    bool ConvertToGray();
    bool ToMono(CYqDib& dest) const;
    bool ResampleGray(CYqDib& dest, uint32_t width, uint32_t h, int32_t filter) const;
    bool Resize(uint32_t width, uint32_t h, int32_t filter);
    // Rotation and mirroring go through the image library (yqimagelib.h); without it they fail,
    // and only a rotation by exactly 0 succeeds.
    bool RotateViaLibrary(CYqDib& dest, double angle) const;
    bool Rotate(double angle);
    bool FlipHorizontal();
    bool FlipVertical();
    // This image becomes a white-backed 24-bit w x h copy of the source (24 or 32 bits) through
    // the mapping; see engine/geometry/ge_dibquad.h for the quad's.
    bool CopyQuad(const YqDibMapping& mapping, const CYqDib& source, uint32_t w, uint32_t h);

    YqBitmapInfoHeader header;
    std::array<YqRgbQuad, kDibPaletteMax> palette{}; // right behind the header
    uint32_t fileSize = 0;
    int32_t drawMode = kDibDrawOpaque;
    uint32_t transparentColor = kDibDefaultTransparent;
    int32_t alpha = kDibDefaultAlpha;
    int32_t paintFlag = 0;
    double paintValue = 0.0;

private:
    // Checks the size, allocates a zeroed block and sets biSizeImage, stride and height.
    bool Allocate(uint32_t w, uint32_t h, uint32_t bits);
    bool HasPixel(uint32_t column, uint32_t row, uint32_t bits) const;
    // The header and palette taken, the pixel rows that follow are copied.
    bool TakeRows(std::span<const uint8_t> rows);
    // The same for rows of 16 or 32 bits in a layout of other masks, read into 24 or 32 bits.
    bool TakeFieldRows(std::span<const uint8_t> rows, const YqDibMasks& masks);

    std::unique_ptr<uint8_t[]> pixels;
    uint32_t stride = 0;
    uint32_t height = 0;
};

// The bytes of a row of w pixels of the depth, padded to 4; 0 when it does not fit 32 bits.
uint32_t yqDibStride(uint32_t bits, uint64_t w);
// g = 0.299 red + 0.587 green + 0.114 blue + 0.5, truncated, at most 255.
uint8_t yqRgbToGray(uint8_t red, uint8_t green, uint8_t blue);
// Unpacks a packed block (unpacked size, packed size, zlib stream of a BMP file image).
bool yqLoadPackedDib(std::span<const uint8_t> packed, CYqDib& target);
// The extension after the last '.', at most 5 characters, lower case, in a buffer shared by all
// callers; null (and an empty destination) when there is none.
const char16_t* yqGetFileExt(std::u16string_view path, std::u16string* dest);
