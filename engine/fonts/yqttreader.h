// CYqTtReader: turns the outlines of a TrueType face into the point and contour arrays from
// which glyphs are built.
#pragma once

#include "engine/fonts/yqglyph.h"
#include "engine/fonts/yqttface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

inline constexpr size_t kTtMaxContours = 200;
inline constexpr size_t kTtMaxPoints = 2000;
inline constexpr size_t kTtFaceNameMax = 31;
inline constexpr char16_t kTtEmptySet = 0x2205;
inline constexpr char16_t kTtEmptySetStandIn = 0x00D8;

class CYqTtReader {
public:
    // Creates the face through the platform and measures it; false when there is no such face.
    bool Open(std::u16string_view faceName, bool bold, bool italic);
    // Takes a face that the caller made and measures it the same way.
    bool Open(std::unique_ptr<YqTtFace> newFace);
    void Close() { face.reset(); }
    bool IsOpen() const { return face != nullptr; }

    // Reads the metrics and outline of one character into the arrays below.
    bool Outline(char16_t code);
    // Outlines the character and builds the glyph from it.
    bool LoadGlyph(char16_t code, CYqGlyph& glyph);
    bool HasChar(char16_t code) const { return face && face->HasChar(code); }

    // Of the character last outlined, in face units.
    uint16_t width = 0;   // right edge of the ink
    uint16_t advance = 0; // absolute cell advance
    int16_t originY = 0;
    uint16_t contourCount = 0;
    // Sized to their limits by the first outline read, so that a reader that reads none stays small.
    std::vector<uint16_t> contourPoints;
    std::vector<YqTtPoint> points;
    uint16_t pointCount = 0;
    YqTtCharMetrics lastMetrics;

    // Face units per font height: the top of the capital I once measured.
    double scale = kTtFaceHeight;
    YqTtTextMetrics textMetrics;

private:
    // Appends a point unless it repeats the previous one; false when the array is full.
    bool AddPoint(const YqTtOutlinePoint& p, uint8_t onCurve, bool first);

    std::unique_ptr<YqTtFace> face;
    std::vector<YqTtPolygon> polygons;
};
