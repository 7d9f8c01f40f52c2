// Segments and polylines against a rectangle: the crossing test, the clipping of one segment and
// the clipping of a polyline into runs of the process-wide clip buffer.
#pragma once

#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_values.h"

#include <span>

class CGePolyline;

// True when the segment meets the rectangle's edges, or for a horizontal or vertical segment
// when it overlaps the closed rectangle. A slanted segment wholly inside gives false.
bool geSegmentCrossesRect(const CGeLine& segment, const CGeRect& rect);

// Results of geClipSegmentToRect.
inline constexpr int kGeClipOutside = 0;
inline constexpr int kGeClipInside = 1;
inline constexpr int kGeClipAtStart = 2;
inline constexpr int kGeClipAtEnd = 3;
inline constexpr int kGeClipAtBoth = 4;
// Clips the segment to the closed rectangle; the outs receive the (clipped) ends unless the
// segment is outside.
int geClipSegmentToRect(const CGePoint& start, const CGePoint& end, CGePoint& clippedStart, CGePoint& clippedEnd,
                        const CGeRect& rect);

// The vertices of a polyline, handed to the clipper one at a time in order of travel.
class CGeVertexSource {
public:
    virtual ~CGeVertexSource() = default;
    // False when no vertex is left.
    virtual bool NextVertex(CGePoint& point) = 0;
};

// Results of geClipPolylineToRect.
inline constexpr int kGeClipNoVertices = -1;
inline constexpr int kGeClipWhollyOutside = 0;
inline constexpr int kGeClipPartlyInside = 1;
inline constexpr int kGeClipWhollyInside = 2;
// Clips the polyline (with the closing segment when closed) into the clip buffer. The walk
// stops after the segment that takes the buffer past kGeClipBound entries; cut (when given) and
// the buffer's cut flag then tell that segments were left out.
int geClipPolylineToRect(const CGeRect& rect, CGeVertexSource& vertices, bool closed, bool* cut = nullptr);
int geClipPolylineToRect(const CGeRect& rect, std::span<const CGePoint> vertices, bool closed, bool* cut = nullptr);
int geClipPolylineToRect(const CGeRect& rect, const CGePolyline& polyline, bool* cut = nullptr);

// The next run of the clip buffer and its length, or null and 0 when none is left; restart
// begins again at the first entry.
const CGeClipEntry* geClipNextRun(int& count, bool restart);
