// Adding a placed glyph to the regeneration target: one polygon per contour with the flags of the
// text's style, the second transform, and the glyph's closing mark.
#include "engine/fonts/fonts_state.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

namespace {

// Style bits of a text's glyphs.
constexpr uint32_t kStyleClosed = 0x01;
constexpr uint32_t kStyleFillBits = 0x02 | 0x04 | 0x10;
constexpr uint32_t kStyleMark = 0x08;
constexpr uint32_t kStyleFilled = 0x10;

// Polygon codes: the first polygon of a filled glyph, the last one, and a glyph of one polygon.
constexpr uint8_t kCodeGroupStart = kRegenClosed | kRegenFirst;
constexpr uint8_t kCodeGroupEnd = kRegenClosed | kRegenLast;
constexpr uint8_t kCodeGroupAlone = kRegenClosed | kRegenFirst | kRegenLast;

void SecondTransform(const YqGlyphPlace& place, std::span<CGePoint> points)
{
    if (!place.secondTransform)
        return;
    gePointsRotate(place.centre, points, place.angle);
    gePointsMove(points, place.offset.x, place.offset.y);
}

// Flattens contour n into the target's free points and, when it came out whole and the buffer
// had room, makes it the next polygon. Sets whole to false when points were left out.
bool AddContour(const CYqGlyph& glyph, const YqGlyphPlace& place, uint32_t n, int segments, uint8_t code,
                CRegenBuffer& target, bool& whole)
{
    if (target.PolygonsLeft() == 0) {
        target.cut = true;
        return false;
    }
    const std::span<CGePoint> room(target.points.get() + target.pointCount, target.PointsLeft());
    bool& cut = fontState().glyphCut;
    const bool cutBefore = cut;
    cut = false;
    uint32_t count = 0;
    const bool found = glyph.ContourToPoints(place, n, room, count, segments);
    const bool contourCut = cut;
    cut = cutBefore || contourCut;
    if (!found) {
        whole = false; // counts that claim more points than the glyph has
        return false;
    }
    if (contourCut) {
        whole = false;
        // Filling all the room that was left means the buffer, not a table, was too small.
        if (count == room.size()) {
            target.cut = true;
            return false;
        }
    }
    SecondTransform(place, room.first(count));
    target.pointCount += count;
    target.polygonCounts[target.polygonCount] = count;
    target.polygonFlags[target.polygonCount] = code;
    ++target.polygonCount;
    return true;
}

} // namespace

bool CYqGlyph::AddToPolyBuffer(CRegenBuffer* target, const YqGlyphPlace& place, uint32_t style, int segments) const
{
    if (!target || !target->IsAllocated())
        return false;
    bool whole = true;
    if (segments == 0) {
        if (!AddContour(*this, place, 0, 0, kRegenClosed, *target, whole))
            return false;
        return whole;
    }
    const bool filled = (style & kStyleFillBits) != 0;
    uint8_t code = filled ? kCodeGroupStart : (style & kStyleClosed) ? kRegenClosed : 0;
    uint32_t added = 0;
    for (uint32_t n = 0; n < ContourCount(); ++n) {
        if (!AddContour(*this, place, n, segments, code, *target, whole)) {
            whole = false;
            break;
        }
        ++added;
        if (style & kStyleClosed)
            code = kRegenClosed;
    }
    if (added == 0)
        return whole;
    uint8_t& last = target->polygonFlags[target->polygonCount - 1];
    if (filled) {
        last = added == 1 ? kCodeGroupAlone : kCodeGroupEnd;
        if (style & kStyleMark)
            last |= kStyleMark;
    } else {
        last = code;
    }
    if (style & kStyleFilled)
        last = static_cast<uint8_t>((last & ~kStyleMark) | kStyleFilled);
    return whole;
}
