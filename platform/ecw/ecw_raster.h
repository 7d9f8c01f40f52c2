// The raster reader behind the image layer: baseline TIFF (8-bit grey or RGB in uncompressed
// strips) and uncompressed BMP, placed in the world by GeoTIFF tags or a world file beside them.
// Only the rows and columns a window asks for are read; every value taken from a file is checked
// against the file's size and the reader's limits before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Status codes of the layer (0 is success); the functions of the interface answer them.
inline constexpr int32_t kEcwOk = 0;
inline constexpr int32_t kEcwErrOpen = 1;        // the file cannot be opened for reading
inline constexpr int32_t kEcwErrFormat = 2;      // not a raster kind the layer knows
inline constexpr int32_t kEcwErrCompressed = 3;  // ECW, JPEG 2000 or another compression: refused
inline constexpr int32_t kEcwErrCorrupt = 4;     // a size, count or offset that does not fit the file
inline constexpr int32_t kEcwErrNoGeoref = 5;    // no georeference in the file and no world file
inline constexpr int32_t kEcwErrRotated = 6;     // a world file with rotation terms
inline constexpr int32_t kEcwErrHandle = 7;      // not a view of the layer
inline constexpr int32_t kEcwErrView = 8;        // a view rectangle, size or band list refused
inline constexpr int32_t kEcwErrRead = 9;        // reading past the view's lines, or a read failed
inline constexpr int32_t kEcwErrArgument = 10;   // a null pointer where a value is needed

// The largest side in pixels the layer takes, and the largest view side it delivers.
inline constexpr uint32_t kEcwMaxSide = 1u << 24;
inline constexpr uint32_t kEcwMaxViewSide = 1u << 16;
// A world file is a few short lines: anything longer is no world file.
inline constexpr size_t kEcwWorldFileMaxBytes = 4096;
// Coordinates and cell sizes past this are refused.
inline constexpr double kEcwMaxCoordinate = 1e15;

// Bytes read at an offset: the file opened for reading only, or memory.
class EcwSource {
public:
    virtual ~EcwSource() = default;
    virtual uint64_t Size() const = 0;
    // False when the bytes are not all there.
    virtual bool ReadAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

std::unique_ptr<EcwSource> ecwOpenFileSource(const std::u16string& path);
std::unique_ptr<EcwSource> ecwMemorySource(std::span<const uint8_t> bytes);

// Where the image lies: the world position of its top left corner (as the file's rows and
// columns run) and the world size of one pixel; a negative cell size runs the axis the other way.
struct EcwGeoref {
    double originX = 0.0;
    double originY = 0.0;
    double cellX = 0.0;
    double cellY = 0.0;
};

// How the pixels lie in the file.
struct EcwLayout {
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint32_t bands = 0;         // 1 grey, 3 colour
    uint32_t pixelBytes = 0;    // bytes of one pixel in the file: 1, 3 or 4
    uint64_t lineBytes = 0;     // bytes of one row in the file
    bool bgr = false;           // colour samples in blue, green, red order (BMP)
    bool invertGrey = false;    // grey 0 is white
    bool bottomUp = false;      // the first row in the file is the image's last
    std::vector<uint8_t> palette; // blue, green, red per index (8-bit BMP)
    // Each row's offset is the offset of its strip plus its place in the strip.
    std::vector<uint64_t> stripOffsets;
    uint32_t rowsPerStrip = 0;
    bool hasGeoref = false;
    EcwGeoref georef;
};

// The kind a file's first bytes (and its name) say it is, and its layout. ECW (by its name),
// JPEG 2000, JPEG, PNG, GIF and compressed TIFF or BMP give kEcwErrCompressed.
int32_t ecwReadLayout(EcwSource& source, std::u16string_view name, EcwLayout& layout);

// A world file's six numbers (x cell, two rotation terms, y cell, the centre of the top left
// pixel); rotation terms other than 0 give kEcwErrRotated.
int32_t ecwParseWorldFile(std::string_view text, EcwGeoref& georef);
// The names a world file beside the raster may have, in the order they are tried.
std::vector<std::u16string> ecwWorldFileNames(const std::u16string& rasterPath);

// An open raster with its layout and georeference.
class EcwRaster {
public:
    // Opens the file for reading only; the world file beside it stands in when the file carries
    // no georeference.
    int32_t Open(const std::u16string& path);
    // The same from a source; the world file's text, when given, stands in the same way.
    int32_t Open(std::unique_ptr<EcwSource> source, std::u16string_view name, std::string_view worldFile);

    const EcwLayout& Layout() const { return layout; }
    // Columns and rows counted in the world's order: rows from the top, columns from the left.
    // Fills blue, green, red for each wanted column of the world row; the columns are those of
    // the world order too. False when the bytes cannot be read.
    bool ReadRow(uint32_t worldRow, std::span<const uint32_t> worldColumns, std::span<uint8_t> bgr);

private:
    uint32_t FileRow(uint32_t worldRow) const;
    uint32_t FileColumn(uint32_t worldColumn) const;
    uint64_t RowOffset(uint32_t fileRow) const;
    void PutPixel(const uint8_t* at, uint8_t* out) const;

    std::unique_ptr<EcwSource> source;
    EcwLayout layout;
    std::vector<uint8_t> scratch;
};
