// CYqDib::CopyQuad through the quad mapping: the image copy of a quadrilateral area.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>

// The destination becomes a w x h 24-bit copy of the source's quadrilateral with the corners
// p0 to p3 (source pixel positions): white where the quad reaches outside the source. False,
// with the destination empty, when the corners form no convex quadrilateral.
bool geDibCopyQuad(CYqDib& dest, const std::array<CGePoint, 4>& corners, const CYqDib& source, uint32_t w,
                   uint32_t h);
