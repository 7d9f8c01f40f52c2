// CYqGlyph: the outline of one character in font-height units, as vector fonts and TrueType faces
// hand it out, and the placeholder for characters that a font lacks.
#pragma once

#include "engine/fonts/yqglyphplace.h"
#include "engine/geometry/ge_values.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A glyph record holds at most this many points: with on-curve bytes, and without them.
inline constexpr size_t kGlyphReadPointsFlagged = 2000;
inline constexpr size_t kGlyphReadPointsPlain = 2500;
// Names of vector glyphs keep at most this many characters.
inline constexpr size_t kGlyphNameMax = 59;

// Width, advance and contour count of a vector glyph record, as stored (font units).
struct YqGlyphRecordHeader {
    int16_t width = 0;
    int16_t advance = 0;
    uint8_t contourCount = 0;
};

class CGePolyline;
class CRegenBuffer;

// One point of a TrueType outline in the face's units.
struct YqTtPoint {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t onCurve = 0;
};

class CYqGlyph {
public:
    // Builds the glyph from a vector record: counts holds the point count of each contour and
    // pointBytes the points (x, y as 16-bit values, then an on-curve byte when flagsPresent).
    // The caller has checked that pointBytes holds exactly the points that the counts add up to.
    void InitFromVector(std::u16string_view glyphName, std::span<const uint8_t> counts,
                        const YqGlyphRecordHeader& header, std::span<const uint8_t> pointBytes, bool flagsPresent,
                        double fontHeight);
    // Builds the glyph from a TrueType outline: the first pointCount points, split by the contour
    // counts; every value is divided by the scale. Counts beyond the points are refused (false).
    bool InitFromOutline(std::span<const uint16_t> contourPoints, std::span<const YqTtPoint> outline, double scale,
                         double inkWidth, double cellAdvance);

    uint32_t GetPointCount() const;
    uint32_t ContourCount() const { return static_cast<uint32_t>(contourCounts.size()); }
    bool HasFlags() const { return !flags.empty(); }
    // Copies outline, counts, width, advance and flags; the name stays as it was.
    void Copy(const CYqGlyph& source);
    // The box placeholder, with the inner frame when innerMark is set; the flags are dropped.
    void MakeMissing(bool innerMark);
    int32_t MemorySize() const;

    // Placing and flattening. Contour n is flattened with s segments per quadratic piece; s = 0
    // stands for the glyph's cell box (contour 0 only). False when there is no contour n.
    void GetPlacedPoint(const YqGlyphPlace& place, uint32_t i, CGePoint& out, uint8_t& flag) const;
    bool ContourToPolyline(const YqGlyphPlace& place, uint32_t n, CGePolyline& polyline, int segments) const;
    static void CurveContourToPolyline(const YqGlyphPlace& place, std::span<const CGePoint> contour,
                                       std::span<const uint8_t> contourFlags, int segments, CGePolyline& polyline);
    // The placed points unflattened, each vertex's value holding the point's flag; closed.
    bool ContourToRawPolyline(CGePolyline& polyline, const YqGlyphPlace& place, uint32_t n) const;
    // The same flattening into an array (no merge rule); never more points than the array holds.
    // Flattening that had to leave points out sets the base state's glyph cut flag.
    bool ContourToPoints(const YqGlyphPlace& place, uint32_t n, std::span<CGePoint> out, uint32_t& count,
                         int segments) const;
    static void CurveContourToPoints(const YqGlyphPlace& place, std::span<const CGePoint> contour,
                                     std::span<const uint8_t> contourFlags, int segments, std::span<CGePoint> out,
                                     uint32_t& count);
    // Adds every contour as one polygon of the regeneration buffer (for s = 0 the cell box),
    // flagged by the style bits: 0x01 closed outlines, 0x02, 0x04 or 0x10 one filled group, 0x08
    // and 0x10 marks on the glyph's last polygon. False when there is no target or not all of
    // the glyph went in; a contour that does not fit is left out whole, with the rest after it.
    bool AddToPolyBuffer(CRegenBuffer* target, const YqGlyphPlace& place, uint32_t style, int segments) const;
    // The insertion point of the next character and, when asked, the end of this one's ink.
    void NextPosition(const YqGlyphPlace& place, CGePoint* widthEnd, CGePoint& next) const;
    void OverlineSegment(CGePoint& start, CGePoint& end, const YqGlyphPlace& place) const;
    void UnderlineSegment(CGePoint& start, CGePoint& end, const YqGlyphPlace& place) const;

    std::vector<CGePoint> points;
    std::vector<uint8_t> flags; // one per point when present: 1 on the curve, 0 a control point
    std::vector<uint32_t> contourCounts;
    double width = 0.0;
    double advance = 0.0;
    std::u16string name;
};
