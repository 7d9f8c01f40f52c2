// ZvDbImage: the image table record, which names an image file and owns the bitmap read from it,
// or keeps its picture inside the drawing file (embedded, or blank by size and depth).
#pragma once

#include "engine/base/yqdib.h"
#include "engine/database/db_record.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Image record properties (CAD_PROP_IMAGE_*).
inline constexpr int32_t kImagePropFileName = 4401;
inline constexpr int32_t kImagePropSize = 4402;
inline constexpr int32_t kImagePropWPix = 4403;
inline constexpr int32_t kImagePropW = 4404;
inline constexpr int32_t kImagePropHPix = 4405;
inline constexpr int32_t kImagePropH = 4406;
inline constexpr int32_t kImagePropCBit = 4407;
inline constexpr int32_t kImagePropRgb = 4408;
inline constexpr int32_t kImagePropEmbedded = 4409;
inline constexpr int32_t kImagePropCreated = 4410;
inline constexpr int32_t kImagePropColors = 4411;
inline constexpr int32_t kImagePropBits = 4412;
inline constexpr int32_t kImagePropDib = 4413;

// The longest file name the record keeps, searches, writes and reads.
inline constexpr size_t kImageFileNameMax = 255;
// The largest picture a record makes from a drawing file or for a host: the pixel block of a blank
// bitmap and the unpacked BMP file image of an embedded one (a 24-bit picture of about
// 10,000 x 10,000 pixels).
inline constexpr uint32_t kImagePictureBytesMax = 320u * 1024u * 1024u;
// A blank record's sides are stored in 16 bits and read back signed.
inline constexpr int32_t kImageBlankSideMax = 32767;
// The zlib level of the embedded picture.
inline constexpr int kImagePackLevel = 7;
// Files of these versions hold a byte and an int32 after the record; they are skipped.
inline constexpr int32_t kImageTrailerFirstVersion = 61;
inline constexpr int32_t kImageTrailerLastVersion = 64;

class ZvDbImage : public ZvDbTableRecord {
public:
    // A record of that file (cut to kImageFileNameMax), without bitmap until Load.
    explicit ZvDbImage(ZvDbDrawing& drw, std::u16string_view file = {});
    ~ZvDbImage() override;

    bool IsReserved() const override { return false; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;

    // A zeroed bitmap of that size and depth; the record is blank. False when the bitmap cannot
    // be made (the record then has none).
    bool InitBlank(int32_t w, int32_t h, int32_t bits);
    // A copy of the bitmap (none: no bitmap); found and loaded when there is a picture.
    bool InitFromDib(const CYqDib* dib);
    // The BMP file image in memory; found and loaded only when it could be read.
    bool InitFromData(std::span<const uint8_t> data);

    // Reads the picture from the file, searched beside the drawing's file or the engine.
    bool Load();
    // Frees the bitmap of a found record. An embedded record, whose pixels exist nowhere else,
    // and a record with an outside bitmap are refused.
    bool Unload();
    // A loaded record is embedded in the next save and never read from its file again.
    void MarkKeepInMemory();
    // The pixels become a copy of the bitmap.
    bool LoadDib(const CYqDib& dib);
    void SetFileName(std::u16string_view text);
    const std::u16string& FileName() const { return fileName; }
    bool MakeCurrent();
    using ZvDbTableRecord::CopyFrom;
    // The common part, file name, size and a copy of the other's bitmap when it has one.
    bool CopyFrom(const ZvDbImage& other);

    const CYqDib* Dib() const { return dib.get(); }
    CYqDib* Dib() { return dib.get(); }
    bool IsLoaded() const { return (flags & kImageFlagLoaded) != 0 && dib && !dib->Empty(); }
    int32_t StoredWidth() const { return width; }
    int32_t StoredHeight() const { return height; }

    // False for a palette image (1, 4 or 8 bits); true otherwise, also without bitmap.
    bool IsRgb() const;
    // The palette of a 1-, 4- or 8-bit bitmap, else null.
    YqRgbQuad* GetPalette();

    // Pixel access, x the column and y the stored row; false without bitmap, for another depth
    // or outside the bitmap.
    bool SetPixelRGB(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
    bool GetPixelRGB(int32_t x, int32_t y, int32_t& red, int32_t& green, int32_t& blue) const;
    bool SetPixelIndex(int32_t x, int32_t y, uint8_t index);
    bool GetPixelIndex(int32_t x, int32_t y, uint8_t& index) const;
    bool GetPalColor(int32_t index, int32_t& red, int32_t& green, int32_t& blue) const;
    bool SetPalColor(int32_t index, int32_t red, int32_t green, int32_t blue);

private:
    bool SaveEmbedded(CYqStream& stream) const;
    bool LoadEmbedded(CYqStream& stream);
    CYqDib& MakeDib();
    void FreeDib();
    // The entries of the palette for the bitmap's depth; 0 for a bitmap without palette.
    uint32_t PaletteEntries() const;

    std::u16string fileName;
    std::unique_ptr<CYqDib> dib;
    int32_t width = 0;
    int32_t height = 0;
};
