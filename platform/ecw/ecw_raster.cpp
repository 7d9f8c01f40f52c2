// EcwRaster: an open raster placed in the world, read row by row in the world's order (rows from
// the top, columns from the left), only at the columns asked for; and the world files beside it.
#include "platform/ecw/ecw_raster.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// A row's span is read in one piece up to this many bytes, or up to this many times the columns
// asked for; a wider spread reads pixel by pixel, so a thinned-out window of a very wide raster
// costs what it shows.
constexpr uint64_t kEcwSpanBytes = 256 * 1024;
// This limit looks at the spread and the number of columns wanted, not at bytes, so a dense but
// very wide window is still read in one piece.
constexpr uint64_t kEcwSpanFactor = 4;

// A missing file gives empty text with found false. A file that is too large or fails to read
// gives a single NUL, which ecwParseWorldFile refuses as kEcwErrCorrupt, so the caller can tell an
// unusable world file from an absent one.
std::string ReadSmallFile(const std::u16string& path, bool& found)
{
    found = false;
    std::unique_ptr<EcwSource> source = ecwOpenFileSource(path);
    if (!source)
        return {};
    found = true;
    if (source->Size() > kEcwWorldFileMaxBytes)
        return std::string(1, '\0');
    std::string text(size_t(source->Size()), '\0');
    if (!source->ReadAt(0, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size())))
        return std::string(1, '\0');
    return text;
}

} // namespace

// Writes georef only when every check has passed. For "2 0 0 -2 101 199" the origin becomes 101 -
// 1 = 100 and 199 + 1 = 200, with cells 2 and -2.
int32_t ecwParseWorldFile(std::string_view text, EcwGeoref& georef)
{
    std::array<double, 6> v{};
    size_t n = 0;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
            continue;
        }
        // A seventh token is refused before it is parsed, which also keeps v[n] inside the array.
        if (n == v.size())
            return kEcwErrCorrupt;
        const char* first = text.data() + at;
        const char* last = text.data() + text.size();
        // std::from_chars takes a minus sign but no leading plus.
        if (*first == '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, v[n]);
        // The number must end at white space or at the end of the text; otherwise "1,5" would pass
        // as 1.
        if (error != std::errc() || (end != last && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n'))
            return kEcwErrCorrupt;
        // std::from_chars also accepts "inf" and "nan", which would spoil the origin arithmetic
        // below.
        if (!std::isfinite(v[n]) || std::fabs(v[n]) > kEcwMaxCoordinate)
            return kEcwErrCorrupt;
        ++n;
        at = size_t(end - text.data());
    }
    // Tested before rotation, so a short file counts as corrupt even when its second or third
    // number is not 0.
    if (n != v.size() || v[0] == 0.0 || v[3] == 0.0)
        return kEcwErrCorrupt;
    if (v[1] != 0.0 || v[2] != 0.0)
        return kEcwErrRotated;
    // The file names the centre of the top left pixel; the origin is that pixel's corner.
    georef = {v[4] - v[0] / 2.0, v[5] - v[3] / 2.0, v[0], v[3]};
    return kEcwOk;
}

// For "map.tif" the names are map.tfw, map.tifw and map.wld; for "MAP.TIF" they are MAP.TFW,
// MAP.TIFW and MAP.WLD. The first letter of the extension alone decides the case of what is added.
std::vector<std::u16string> ecwWorldFileNames(const std::u16string& rasterPath)
{
    const size_t dot = rasterPath.find_last_of(u'.');
    const size_t slash = rasterPath.find_last_of(u"/\\");
    // A dot before the last slash belongs to a folder, and a trailing dot leaves no extension.
    // Past this test ext has at least one character, which ext[0], front() and back() rely on.
    if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash) || dot + 1 >= rasterPath.size())
        return {rasterPath + u".wld"};
    const std::u16string stem = rasterPath.substr(0, dot + 1);
    const std::u16string ext = rasterPath.substr(dot + 1);
    const bool upper = ext[0] >= u'A' && ext[0] <= u'Z';
    const std::u16string w = upper ? u"W" : u"w";
    std::vector<std::u16string> names{stem + ext.front() + ext.back() + w, stem + ext + w,
                                      stem + (upper ? u"WLD" : u"wld")};
    return names;
}

int32_t EcwRaster::Open(const std::u16string& path)
{
    std::unique_ptr<EcwSource> file = ecwOpenFileSource(path);
    if (!file)
        return kEcwErrOpen;
    int32_t status = ecwReadLayout(*file, path, layout);
    if (status != kEcwOk)
        return status;
    if (!layout.hasGeoref) {
        // Stays the answer when none of the names exists.
        status = kEcwErrNoGeoref;
        for (const std::u16string& name : ecwWorldFileNames(path)) {
            bool found = false;
            const std::string text = ReadSmallFile(name, found);
            if (!found)
                continue;
            // The first name that exists decides: if its text is refused, the later names are not
            // tried.
            status = ecwParseWorldFile(text, layout.georef);
            break;
        }
        if (status != kEcwOk)
            return status;
        layout.hasGeoref = true;
    }
    // Kept only once the layout and georeference are complete; ReadRow answers false while source
    // is null.
    source = std::move(file);
    return kEcwOk;
}

int32_t EcwRaster::Open(std::unique_ptr<EcwSource> from, std::u16string_view name, std::string_view worldFile)
{
    if (!from)
        return kEcwErrOpen;
    int32_t status = ecwReadLayout(*from, name, layout);
    if (status != kEcwOk)
        return status;
    if (!layout.hasGeoref) {
        // Empty text counts as no world file, not as a corrupt one.
        if (worldFile.empty())
            return kEcwErrNoGeoref;
        if ((status = ecwParseWorldFile(worldFile, layout.georef)) != kEcwOk)
            return status;
        layout.hasGeoref = true;
    }
    source = std::move(from);
    return kEcwOk;
}

// The two flips are independent and cancel out. With 100 rows stored bottom up and a negative
// cellY, world row 0 is file row 99; with a positive cellY it is file row 0. worldRow must be
// below layout.rows, or the unsigned subtraction wraps.
uint32_t EcwRaster::FileRow(uint32_t worldRow) const
{
    // The image's own rows run from its top; a positive y cell puts its first row at the bottom.
    const uint32_t imageRow = layout.georef.cellY > 0.0 ? layout.rows - 1 - worldRow : worldRow;
    return layout.bottomUp ? layout.rows - 1 - imageRow : imageRow;
}

uint32_t EcwRaster::FileColumn(uint32_t worldColumn) const
{
    return layout.georef.cellX < 0.0 ? layout.columns - 1 - worldColumn : worldColumn;
}

// With 8 rows to a strip, file row 19 lies in strip 2, 3 lines past that strip's offset.
uint64_t EcwRaster::RowOffset(uint32_t fileRow) const
{
    const uint32_t strip = fileRow / layout.rowsPerStrip;
    return layout.stripOffsets[strip] + uint64_t(fileRow % layout.rowsPerStrip) * layout.lineBytes;
}

// Writes three bytes in blue, green, red order whatever the file holds. The fourth byte of a
// 4-byte pixel is ignored.
void EcwRaster::PutPixel(const uint8_t* at, uint8_t* out) const
{
    if (layout.bands == 1) {
        const uint8_t g = layout.invertGrey ? uint8_t(255 - at[0]) : at[0];
        out[0] = out[1] = out[2] = g;
    } else if (!layout.palette.empty()) {
        // Index 5 takes palette bytes 15 to 17, so the palette must hold three bytes for every
        // index a pixel can carry.
        std::copy_n(layout.palette.begin() + std::ptrdiff_t(at[0]) * 3, 3, out);
    } else if (layout.bgr) {
        std::copy_n(at, 3, out);
    } else {
        out[0] = at[2];
        out[1] = at[1];
        out[2] = at[0];
    }
}

// Columns may come in any order and repeat; the output follows their order. After a false answer
// bgr may be partly filled, since the pixel by pixel path writes as it goes.
bool EcwRaster::ReadRow(uint32_t worldRow, std::span<const uint32_t> worldColumns, std::span<uint8_t> bgr)
{
    if (!source || worldRow >= layout.rows || bgr.size() < worldColumns.size() * 3)
        return false;
    if (worldColumns.empty())
        return true;
    // The bounds are taken in file columns, because a negative cellX mirrors the order and the
    // smallest world column is then the largest file column.
    uint32_t low = layout.columns;
    uint32_t high = 0;
    for (const uint32_t c : worldColumns) {
        if (c >= layout.columns)
            return false;
        low = std::min(low, FileColumn(c));
        high = std::max(high, FileColumn(c));
    }
    const uint64_t rowAt = RowOffset(FileRow(worldRow));
    const uint64_t span = uint64_t(high - low + 1);
    const uint32_t px = layout.pixelBytes;
    // Either limit is enough. 65536 wanted columns spread over 262144 RGB pixels are 786432 bytes,
    // past the byte limit, yet are read at once because the spread is just 4 times the count.
    if (span * px <= kEcwSpanBytes || span <= kEcwSpanFactor * worldColumns.size()) {
        // A member, so its memory is reused from row to row; two calls on one raster must
        // therefore not run at the same time.
        scratch.resize(size_t(span * px));
        if (!source->ReadAt(rowAt + uint64_t(low) * px, scratch))
            return false;
        for (size_t i = 0; i < worldColumns.size(); ++i)
            PutPixel(scratch.data() + size_t(FileColumn(worldColumns[i]) - low) * px, bgr.data() + i * 3);
        return true;
    }
    // Four bytes hold the largest pixel; first(px) needs px to be no more than that.
    std::array<uint8_t, 4> one{};
    for (size_t i = 0; i < worldColumns.size(); ++i) {
        if (!source->ReadAt(rowAt + uint64_t(FileColumn(worldColumns[i])) * px, std::span(one).first(px)))
            return false;
        PutPixel(one.data(), bgr.data() + i * 3);
    }
    return true;
}
