// ZvLtPattern: a linetype prepared for one painting of a block, its elements scaled by the
// linetype's own scale and its embedded texts and shapes laid out as small polylines, and the
// walk that lays the pattern along a polyline segment by segment, keeping its phase across
// vertices.
#pragma once

#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <vector>

class WndCanvas;
class ZvWindow;

inline constexpr size_t kLtPatternElemMax = 15;

inline constexpr int32_t kLtPatDot = 0;
inline constexpr int32_t kLtPatGap = 1;
inline constexpr int32_t kLtPatDash = 2;
inline constexpr int32_t kLtPatShape = 3;

// Segments shorter than this are left out of the walk.
inline constexpr double kLtPatMinSegment = 1e-6;
// A segment is laid dashed through at most this many whole pattern periods (on a canvas: those
// that reach into the view; without one, the emulator's path: all of them). A segment needing
// more is laid as one continuous dash and the pattern's phase carried on past it, so neither the
// walk's time nor the emulator path it feeds grows without bound with the segment's length.
inline constexpr double kLtPatWalkPeriodsMax = 65536.0;
// Past this many periods in one segment the distances along it no longer place the elements (nor
// move the walk on): the segment is laid as one continuous dash and the walk stays where it was
// in its pattern.
inline constexpr double kLtPatPeriodsPrecise = 1099511627776.0; // 2^40
// Glyph contours of embedded texts and shapes flatten with this many segments per curve piece.
inline constexpr int kLtPatGlyphSegments = 4;

// How many shape fonts the painters' preparation of linetypes has opened in this process: each
// shape element opens its font once, whatever the number of paints. The tests read it.
int64_t wndShapeFontOpens();

struct ZvLtPatElem {
    int32_t kind = kLtPatDot;
    double length = 0.0; // drawing units; 0 for dots and shapes
    // The stroke of a shape element, owned by the element.
    std::vector<CGePoint> points;
};

class ZvLtPattern {
public:
    // Empties every element; count and total 0.
    void Clear();
    // Element upkeep: room for the points of a shape stroke, and letting go of them.
    bool SetShapePoints(ZvLtPatElem& element, size_t count);
    static void FreeShapePoints(ZvLtPatElem& element);

    // Begins a walk at the point with the entity's linetype scale.
    void Start(const CGePoint& point, double walkScale);
    // Walks from the last point to the end point drawing the elements on the way; without a
    // canvas the dots and dashes go to the window's emulator path. final: the closing segment
    // of a closed figure.
    void LaySegment(WndCanvas* canvas, ZvWindow& window, const CGePoint& end, bool final);

    void DrawDot(WndCanvas* canvas, ZvWindow& window, const CGePoint& at);
    void DrawDash(WndCanvas* canvas, ZvWindow& window, const CGePoint& from, const CGePoint& to);
    void DrawShape(WndCanvas* canvas, ZvWindow& window, const ZvLtPatElem& element, const CGePoint& origin,
                   double sine, double cosine);

    // True when the walk has a length to advance by: otherwise it is laid as continuous.
    bool CanAdvance() const;
    // Ends a preparation: the total length, and how far the shape strokes reach from where they
    // are drawn (the walk's view test widens the view by it).
    void Finish();

    std::array<ZvLtPatElem, kLtPatternElemMax> elements{};
    int32_t count = 0;
    double total = 0.0;
    CGePoint last;
    double scale = 1.0;
    int32_t current = 0;
    double remaining = 0.0;
    // Set by Finish: the largest distance of a shape stroke's point from its origin, unscaled.
    double shapeReach = 0.0;

private:
    // The length one pass through the elements advances the walk at its scale; 0 when it cannot
    // advance (no element, a count out of range, a scale that is not above 0, a length that is
    // not a number, a sum that overflows, or nothing but dots and shapes).
    double Period() const;
    // Where on the segment (distances from its start) a canvas shows anything; the whole segment
    // without a canvas.
    void VisibleSpan(const WndCanvas* canvas, const ZvWindow& window, double ux, double uy, double length,
                     double& from, double& to) const;
};
