// The shared bodies of entity operations that a class does not support, and the helpers of the
// editing commands that several entity classes answer with.
#pragma once

#include "engine/database/db_entity.h"
#include "engine/geometry/ge_values.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class CYqList;

// Explode, Offset and Osnap of the classes that have none: nothing is made or found.
inline bool entNoExplode(int32_t*, ZvDbEntity**)
{
    return false;
}
inline bool entNoOffset(double, int32_t*, ZvDbEntity**)
{
    return false;
}
inline bool entNoSnap(ZvSnapQuery&)
{
    return false;
}

// The curve resolutions the classes of arcs take (arc, circle, ellipse, rectangle, spiral and the
// polyline of bulges): the drawing's (-1), by the size on screen (0), or points per turn. The
// property grids of the rectangle and the spiral list them up to 256.
inline constexpr std::array<int32_t, 8> kEntCurveResolutions{-1, 0, 16, 32, 64, 128, 256, 512};
inline constexpr std::span<const int32_t> kEntCurveResolutionsTo256{kEntCurveResolutions.data(), 7};
inline bool entIsCurveResolution(int32_t n)
{
    return std::find(kEntCurveResolutions.begin(), kEntCurveResolutions.end(), n) != kEntCurveResolutions.end();
}

// The image of a vector at a point under the linear part of a list of 2 x 3 affine transforms.
CGePoint entMapVector(const CYqList& transforms, const CGePoint& origin, const CGePoint& v);

// The point at the middle of the arc's sweep.
void editArcMidPoint(const CGeArc& arc, CGePoint& out);
// The ellipse's point at its start angle, and at start angle + sweep brought into [0, 2 pi).
void editEllipseStartPoint(const CGeEllipse& ellipse, CGePoint& out);
void editEllipseEndPoint(const CGeEllipse& ellipse, CGePoint& out);
// True when the sweep is 0 or more.
bool editEllipseIsCcw(const CGeEllipse& ellipse);

// The drawing reader takes at most this many units of one text string; the text setters cut
// what they store to it, so that every saved text reads back.
inline constexpr size_t kEntTextStoredMax = 2045;

// Whether a record of a stream of file version `version` has the layout that began with version
// `since`. A stream without a version (a memory copy) has the layout this engine writes.
inline bool entHasLayout(int32_t version, int32_t since)
{
    return version == 0 || version >= since;
}
