// Hatch lines: families of parallel scan lines clipped to a boundary of segments, with an optional
// clearance from the boundary and alternating direction.
#pragma once

#include "engine/geometry/ge_values.h"

#include <span>

class CRegenBuffer;
class CYqList;

// One family of parallel hatch lines. Callers in the engine set spacing, angle and gap and leave
// the rest 0.
struct CGeHatchFamily {
    double spacing = 0.0;   // between consecutive lines; must be positive
    double angle = 0.0;     // of the lines
    double gap = 0.0;       // clearance kept from the boundary
    double startTrim = 0.0; // cut off the left end of every line in the family's frame
    double endTrim = 0.0;   // cut off the right end
    double offset = 0.0;    // of the first line above the lowest boundary point
    double topMargin = 0.0; // no line starts this near the highest boundary point
};

// The hatch segments (CItemLine, tag 0) of the family within the boundary lines (CItemLine), which
// are already turned by minus the family's angle; the output comes back in drawing coordinates.
// Returns the number of segments. A spacing that is not positive, or a boundary without finite
// extents, gives none. Crossings past kGeHatchMaxCrossings on one scan line are left out, and
// cut (when given) tells it.
int geHatchLines(const CGeHatchFamily& family, const CYqList& boundary, CYqList& out, bool* cut = nullptr);
// The same over the closed polylines of a CItemPline list (all of them with the all flag).
int geHatchPlines(const CGeHatchFamily& family, const CYqList& plines, CYqList& out, bool all, bool* cut = nullptr);
// The same over the closed polygons of two or more points of a regeneration buffer.
int geHatchRegenBuffer(const CGeHatchFamily& family, const CRegenBuffer& buffer, CYqList& out, bool* cut = nullptr);

// Keeps the first of every run of exactly equal points, then rounds the count down to even.
void geCrossingsDedup(std::span<CGePoint> points, int& count);
