// Triangle meshes read from STL files (binary or text) and their horizontal cuts.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A binary count above this is cut to it; the rest of the file is not read.
inline constexpr uint32_t kGeStlMaxFacets = 5434782;
inline constexpr size_t kGeStlHeaderBytes = 128;
inline constexpr size_t kGeStlBinaryHeader = 80;
// A binary file: the header, the facet count, then 50 bytes a facet.
inline constexpr uint64_t kGeStlBinaryFixed = 84;
inline constexpr uint64_t kGeStlFacetBytes = 50;
// Text files: the longest line read at once, and the name's place in the "solid" line.
inline constexpr size_t kGeStlTextLine = 310;
inline constexpr size_t kGeStlTextNameAt = 6;
inline constexpr size_t kGeStlTextNameBytes = 120;
inline constexpr size_t kGeStlFolderUnits = 259;

struct CGe3dVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class CGe3dTrian {
public:
    // Stores the vertices in the order given, the horizontal flag and the extents.
    void Set(const CGe3dVertex& a, const CGe3dVertex& b, const CGe3dVertex& c);
    void CalcExtents();
    // The segments where the plane at height z meets the triangle: 0, 1 or 3 (a horizontal
    // triangle lying in the plane gives its three edges).
    int SliceAtZ(double z, std::span<CGeLine, 3> out) const;

    std::array<CGe3dVertex, 3> vertex{};
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double maxZ = 0.0;
    bool horizontal = false;
};

class C3dTrian : public CYqObject, public CGe3dTrian {
public:
    C3dTrian(const CGe3dVertex& a, const CGe3dVertex& b, const CGe3dVertex& c) { Set(a, b, c); }
    C3dTrian* NextTrian() const { return static_cast<C3dTrian*>(Next()); }
};

class CGe3dModel {
public:
    CGe3dModel() = default;
    CGe3dModel(const CGe3dModel&) = delete;
    CGe3dModel& operator=(const CGe3dModel&) = delete;

    void Clear();
    void AddTriangle(const CGe3dVertex& a, const CGe3dVertex& b, const CGe3dVertex& c);
    C3dTrian* FirstTrian() const { return static_cast<C3dTrian*>(triangles.First()); }

    std::array<uint8_t, kGeStlHeaderBytes> header{};
    CYqList triangles; // of C3dTrian
    int32_t count = 0;
    double minX = 0.0;
    double minY = 0.0;
    double minZ = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double maxZ = 0.0;
    double sliceZ = 0.0;
    CYqList slice; // of CItemLine
    std::u16string folder;
};

// Clears the mesh and reads the file, binary or text. A file that begins with "solid" is text
// unless it has the size of a binary file of its count or bytes no text holds in its first 84;
// anything else must hold at least the binary header. True when the file was read whole.
bool geStlLoad(CGe3dModel& model, std::u16string_view fileName);
// Reads a text STL file into the mesh; true when the mesh then holds a triangle.
bool geStlLoadText(std::u16string_view fileName, CGe3dModel& model);
// True with the point where the edge a-b crosses the plane at z, strictly between its ends.
bool geEdgeAtZ(double z, const CGe3dVertex& a, const CGe3dVertex& b, CGePoint& out);
// Replaces the slice list by the cut at z, strictly inside the mesh's height; true when it made
// a segment.
bool geStlSlice(CGe3dModel& model, double z);
