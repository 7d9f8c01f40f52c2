// Triangle meshes: STL readers (binary and text), extents and the cut at a height.
#include "engine/geometry/ge_stl.h"

#include "engine/base/yqpath.h"
#include "engine/base/yqstream.h"
#include "engine/base/yqtextin.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_textnum.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr std::string_view kSolid = "solid";

// Built by shifts, so the result does not depend on the machine's byte order: 01 02 00 00 gives
// 513.
uint32_t LittleU32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// A byte that a text STL file does not hold: control characters other than tab and line ends.
bool IsBinaryByte(uint8_t b)
{
    // Bytes from 0x80 up are not counted as binary, so a name with accented letters does not turn
    // a text file into a binary one.
    return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
}

// Whether a file that begins with "solid" is binary after all: it has exactly the size that its
// count gives a binary file, or its first 84 bytes hold a byte that no text file holds (the
// count of a binary file of fewer than 16 million facets has a zero byte).
bool SolidFileIsBinary(std::span<const uint8_t> start, uint64_t fileSize)
{
    // The length test comes first because the count is read from the bytes right after the header.
    // The product is taken in 64 bits, so a huge count cannot wrap round to a matching size. Two
    // facets of 50 bytes after the 84 fixed ones make 184.
    if (start.size() >= kGeStlBinaryFixed &&
        fileSize == kGeStlBinaryFixed + kGeStlFacetBytes * uint64_t{LittleU32(start.data() + kGeStlBinaryHeader)})
        return true;
    return std::any_of(start.begin(), start.end(), IsBinaryByte);
}

CGe3dVertex ReadVertex(CYqStream& stream)
{
    CGe3dVertex v;
    v.x = stream.ReadFloat();
    v.y = stream.ReadFloat();
    v.z = stream.ReadFloat();
    return v;
}

bool LoadBinary(CGe3dModel& model, std::u16string_view fileName)
{
    CYqStream stream;
    if (!stream.OpenFile(fileName, false))
        return false;
    uint8_t header[kGeStlBinaryHeader] = {};
    if (!stream.Read(header, sizeof header))
        return false;
    std::memcpy(model.header.data(), header, sizeof header);
    uint32_t facets = stream.ReadU32();
    if (stream.Error())
        return false;
    // A larger count is cut to the limit, so only the first facets are read and the load still
    // succeeds.
    facets = std::min(facets, kGeStlMaxFacets);
    for (uint32_t i = 0; i < facets; ++i) {
        uint8_t normal[12];
        stream.Read(normal, sizeof normal);
        // The corners are read in separate statements because the order in which function
        // arguments are evaluated is not fixed, and the file order must be kept.
        const CGe3dVertex a = ReadVertex(stream);
        const CGe3dVertex b = ReadVertex(stream);
        const CGe3dVertex c = ReadVertex(stream);
        stream.ReadU16();
        // One check covers the facet's reads, before anything is stored: a facet cut short adds no
        // triangle, but those before it stay in the model.
        if (stream.Error())
            return false;
        model.AddTriangle(a, b, c);
    }
    return true;
}

// One line of at most kGeStlTextLine - 1 bytes with its line end, as the C library's line reader
// hands it over; empty at the end of the file.
std::string ReadLine(YqTextIn& in)
{
    std::string line;
    // A longer line is handed over in pieces, the rest coming back as the next line. A blank line
    // returns its line end, so an empty string means the end of the file to the caller's loop.
    while (line.size() < kGeStlTextLine - 1) {
        const int b = in.GetByte();
        if (b == YqTextIn::kEnd)
            break;
        line.push_back(static_cast<char>(b));
        if (b == '\n')
            break;
    }
    return line;
}

bool StartsWith(std::string_view text, std::string_view word)
{
    return text.substr(0, word.size()) == word;
}

// Up to three numbers; true only when all three were read.
bool ScanVertex(std::string_view text, CGe3dVertex& out)
{
    double v[3] = {};
    // Works on its own copy of the view, which has to advance past each number for the next one to
    // be read. out is written only after all three succeed.
    for (double& value : v)
        if (!geScanReal(text, value))
            return false;
    out = {v[0], v[1], v[2]};
    return true;
}

} // namespace

void CGe3dTrian::Set(const CGe3dVertex& a, const CGe3dVertex& b, const CGe3dVertex& c)
{
    vertex = {a, b, c};
    // Exact comparison: a triangle that is tilted even slightly is cut along its crossing edges
    // instead of giving its outline in SliceAtZ.
    horizontal = a.z == b.z && b.z == c.z;
    CalcExtents();
}

void CGe3dTrian::CalcExtents()
{
    minX = maxX = vertex[0].x;
    minY = maxY = vertex[0].y;
    minZ = maxZ = vertex[0].z;
    for (const CGe3dVertex& v : std::span(vertex).subspan(1)) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        minZ = std::min(minZ, v.z);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
        maxZ = std::max(maxZ, v.z);
    }
}

int CGe3dTrian::SliceAtZ(double z, std::span<CGeLine, 3> out) const
{
    // Written as a negated condition so that a NaN height is refused too.
    if (!(z >= minZ && z <= maxZ))
        return 0;
    const CGe3dVertex& a = vertex[0];
    const CGe3dVertex& b = vertex[1];
    const CGe3dVertex& c = vertex[2];
    // A flat triangle has minZ equal to maxZ, so the test above lets it through only at exactly
    // its own height, and its whole outline is the cut.
    if (horizontal) {
        out[0] = {{a.x, a.y}, {b.x, b.y}};
        out[1] = {{b.x, b.y}, {c.x, c.y}};
        out[2] = {{c.x, c.y}, {a.x, a.y}};
        return 3;
    }
    CGePoint crossing[3];
    int found = 0;
    const std::pair<const CGe3dVertex*, const CGe3dVertex*> edges[] = {{&b, &a}, {&c, &b}, {&a, &c}};
    // Going round a triangle, at most two edges can have their ends strictly on opposite sides of
    // z, so found never passes 2 and crossing is not overrun.
    for (const auto& [from, to] : edges)
        if (geEdgeAtZ(z, *from, *to, crossing[found]))
            ++found;
    if (found != 2)
        return 0;
    out[0] = {crossing[0], crossing[1]};
    return 1;
}

void CGe3dModel::Clear()
{
    triangles.Clear();
    slice.Clear();
    header.fill(0);
    count = 0;
    minX = minY = minZ = maxX = maxY = maxZ = 0.0;
    sliceZ = 0.0;
}

void CGe3dModel::AddTriangle(const CGe3dVertex& a, const CGe3dVertex& b, const CGe3dVertex& c)
{
    // The list takes ownership; t is only borrowed to widen the model's box.
    const C3dTrian* t = triangles.Append(std::make_unique<C3dTrian>(a, b, c));
    // The first triangle sets the box outright, because the zeros left by Clear would otherwise
    // pull the origin into it.
    if (count == 0) {
        minX = t->minX;
        minY = t->minY;
        minZ = t->minZ;
        maxX = t->maxX;
        maxY = t->maxY;
        maxZ = t->maxZ;
    } else {
        minX = std::min(minX, t->minX);
        minY = std::min(minY, t->minY);
        minZ = std::min(minZ, t->minZ);
        maxX = std::max(maxX, t->maxX);
        maxY = std::max(maxY, t->maxY);
        maxZ = std::max(maxZ, t->maxZ);
    }
    ++count;
}

bool geStlLoad(CGe3dModel& model, std::u16string_view fileName)
{
    // The old model is dropped before the file is even opened. After a failed load the model may
    // hold the triangles read so far, so callers have to go by the return value.
    model.Clear();
    std::error_code error;
    const uintmax_t fileSize = std::filesystem::file_size(std::filesystem::path(std::u16string(fileName)), error);
    CYqStream probe;
    if (error || !probe.OpenFile(fileName, false))
        return false;
    uint8_t start[kGeStlBinaryFixed] = {};
    // A text file may be shorter than the fixed part of a binary one, so only the bytes that exist
    // are probed. The binary reader is tried only when the full fixed part is there.
    const size_t held = static_cast<size_t>(std::min<uintmax_t>(fileSize, kGeStlBinaryFixed));
    const bool startRead = probe.Read(start, held);
    probe.Close();
    if (!startRead)
        return false;
    const std::span<const uint8_t> first(start, held);
    bool read = false;
    // The word alone does not settle the format, since a binary header may begin with it too; both
    // conditions are needed to choose the text reader.
    if (held >= kSolid.size() && std::memcmp(start, kSolid.data(), kSolid.size()) == 0 &&
        !SolidFileIsBinary(first, fileSize))
        read = geStlLoadText(fileName, model);
    else
        read = held == kGeStlBinaryFixed && LoadBinary(model, fileName);
    if (read)
        model.folder = yqFileDir(fileName, false).substr(0, kGeStlFolderUnits);
    return read;
}

bool geStlLoadText(std::u16string_view fileName, CGe3dModel& model)
{
    YqTextIn in;
    if (!in.Open(fileName))
        return false;
    CGe3dVertex corner[3];
    size_t index = 0;
    for (std::string raw = ReadLine(in); !raw.empty(); raw = ReadLine(in)) {
        std::string_view line(raw);
        // A line of spaces alone gives npos, which min turns into the full length, leaving an
        // empty view that matches no keyword.
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        // A further "solid" line replaces the header name but keeps the triangles, so a file with
        // several solids loads as one model.
        if (StartsWith(line, kSolid)) {
            std::string_view name = line.substr(0, line.find('\n'));
            name.remove_prefix(std::min(kGeStlTextNameAt, name.size()));
            name = name.substr(0, kGeStlTextNameBytes);
            model.header.fill(0);
            std::memcpy(model.header.data(), name.data(), name.size());
            index = 0;
        } else if (StartsWith(line, "facet")) {
            // The normal is not used.
        } else if (StartsWith(line, "vertex")) {
            // 7 skips the word and one separator. An unreadable vertex does not advance the index.
            // After the third corner the index stays at 2, so extra vertices of a loop overwrite
            // the last corner instead of running past the array.
            if (ScanVertex(line.substr(std::min<size_t>(7, line.size())), corner[index]))
                index = std::min<size_t>(index + 1, 2);
        } else if (StartsWith(line, "outer") || StartsWith(line, "endsolid")) {
            index = 0;
        } else if (StartsWith(line, "endloop")) {
            model.AddTriangle(corner[0], corner[1], corner[2]);
            index = 0;
        }
    }
    return model.count > 0;
}

bool geEdgeAtZ(double z, const CGe3dVertex& a, const CGe3dVertex& b, CGePoint& out)
{
    // Both comparisons are strict, so a level edge never reaches the division below. From z 0 to z
    // 10, a cut at 2.5 gives f = 0.25, a quarter of the way from a to b.
    if (!((z > a.z && z < b.z) || (z > b.z && z < a.z)))
        return false;
    const double f = (z - a.z) / (b.z - a.z);
    out = {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    return true;
}

bool geStlSlice(CGe3dModel& model, double z)
{
    // The old slice goes first, so a refused height leaves an empty slice. The model's own lowest
    // and highest z are refused as well, and with them every height for a completely flat model.
    model.slice.Clear();
    if (!(z > model.minZ && z < model.maxZ))
        return false;
    std::array<CGeLine, 3> segments;
    bool made = false;
    for (const C3dTrian* t = model.FirstTrian(); t; t = t->NextTrian()) {
        const int n = t->SliceAtZ(z, segments);
        for (int i = 0; i < n; ++i)
            geAddItemLine(segments[static_cast<size_t>(i)].start, segments[static_cast<size_t>(i)].end, model.slice, 0);
        made = made || n > 0;
    }
    // sliceZ keeps its former value when no triangle gave a segment.
    if (made)
        model.sliceZ = z;
    return made;
}
