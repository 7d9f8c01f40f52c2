// ZvDbHatch: Update, extents, centroid, dash generation and area, regeneration for the painter
// and the export, the hit test and Explode.
#include "engine/annotations/ann_hatch.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_block.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_line.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Explode names its block "Hatch_<n>" with the first free n up to this.
inline constexpr int kHatchBlockNumbersMax = 999;
// With fewer dashes than this, Patterned and HitRect treat the hatch as its boundary loops, and
// GenerateLines answers false though the few dashes stay in the list.
inline constexpr size_t kHatchMinDashes = 3;

// Edges that only touch count as overlap, since each comparison includes equality.
bool RectsTouch(const CGeRect& a, const CGeRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

bool SegmentCrossesRect(const CGePoint& a, const CGePoint& b, const CGeRect& r)
{
    return ZvHatchDash(a, b).HitRect(r);
}

} // namespace

// Seeded from the first point and not from zero, so the origin doesn't stretch the box. With fewer
// than three points the extents become a default rectangle.
void ZvDbHatch::ComputeExtents()
{
    if (points.size() < 3) {
        SetExtents({});
        return;
    }
    CGeRect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const CGePoint& p : points) {
        box.left = std::min(box.left, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
    }
    SetExtents(box);
}

// Averages the edge midpoints weighted by edge length, so extra points along a straight edge don't
// pull the result. A 4 by 2 rectangle with a corner at the origin gives sums 24 and 12 over a
// perimeter of 12, so (2, 1).
void ZvDbHatch::ComputeCentroid()
{
    if (points.size() < 2)
        return;
    double total = 0.0;
    CGePoint sum;
    for (size_t i = 0; i < points.size(); ++i) {
        const CGePoint& a = points[i == 0 ? points.size() - 1 : i - 1];
        const CGePoint& b = points[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        sum = {sum.x + (a.x + b.x) / 2.0 * length, sum.y + (a.y + b.y) / 2.0 * length};
        total += length;
    }
    // With zero or non-finite total length the former centroid stays, which avoids dividing by
    // zero.
    if (total > 0.0 && std::isfinite(total))
        centroid = {sum.x / total, sum.y / total};
}

// Reads the points and Extents(), so both must be current before the call. The old dashes go
// first, so a solid or empty hatch ends with none.
bool ZvDbHatch::GenerateLines()
{
    dashes.clear();
    tooDense = false;
    if (points.empty() || solid)
        return false;
    // The guarded scale overwrites the member, so the hatch keeps the scale its dashes were really
    // made with.
    scale = annHatchGuardScale(scale, Extents(), patternSize);
    std::vector<CGePoint> crossings;
    for (const ZvHatchLineDef& line : lines)
        annHatchGenerateFamily(line, scale, angle, Loops(), Extents(), crossings, dashes);
    // The generation stopped at the cap: what it made is only a part of the pattern, so none of
    // it is kept and the hatch shows as its filled boundary.
    if (dashes.size() >= kHatchDashesMax) {
        dashes = {};
        tooDense = true;
    }
    // Also false after passing the cap, because the list was just emptied.
    return dashes.size() >= kHatchMinDashes;
}

double ZvDbHatch::ComputeArea() const
{
    return annHatchArea(Loops());
}

void ZvDbHatch::Update()
{
    flags &= ~kEntFlagClosed;
    // A boundary entity erased or freed without the hatch being told: the hatch lets go of its
    // boundary and keeps its loops, as when it is told.
    if (associative && !boundary.empty() && !BoundaryLive())
        ClearAssociative();
    // Must come before GenerateLines and ComputeArea, which work on the points settled here.
    if (associative && !boundary.empty())
        RebuildFromBoundary();
    else
        ComputeExtents();
    // Skipped for a solid hatch, whose list may still hold earlier dashes; Patterned, HitRect and
    // Explode therefore test solid themselves.
    if (!solid)
        GenerateLines();
    if (FillColor() != Color())
        SetFillColor(Color());
    area = ComputeArea();
}

bool ZvDbHatch::Patterned(bool ignoreSelection) const
{
    // A selected hatch counts as unpatterned unless the caller ignores selection, so Regen shows
    // its loops while it is selected.
    return (ignoreSelection || !IsSelected()) && !solid && dashes.size() >= kHatchMinDashes;
}

// Usable loops are gathered first so that the last polygon is known when flags are set. Loop sizes
// 4, 2, 5 give two runs: the first gets kRegenFirst, the second kRegenLast. A single run gets
// both.
void ZvDbHatch::RegenLoopsIntoBuffer(CRegenBuffer& target, const CGeXform* xform) const
{
    size_t first = 0;
    size_t shown = 0;
    std::vector<std::span<const CGePoint>> runs;
    for (const uint32_t size : loopSizes) {
        // A size that reaches past the stored points ends the walk instead of reading out of
        // range.
        if (first + size > points.size())
            break;
        if (size >= 3)
            runs.push_back(std::span<const CGePoint>(points).subspan(first, size));
        // Advances past skipped loops too, or the next loop would start at the wrong point.
        first += size;
    }
    for (const std::span<const CGePoint> run : runs) {
        uint8_t polygonFlags = kRegenClosed;
        // Only a fully opaque fill is marked filled; any other alpha leaves just the closed
        // outline.
        if (FillAlpha() == 255)
            polygonFlags |= kRegenFilled;
        if (shown == 0)
            polygonFlags |= kRegenFirst;
        if (shown + 1 == runs.size())
            polygonFlags |= kRegenLast;
        target.AppendPolygon(run, polygonFlags);
        ++shown;
    }
    if (xform)
        CRegenBuffer::Transform(&target, xform);
}

void ZvDbHatch::AddLoopsAsPlines(CYqList& items, const CGeXform* xform) const
{
    size_t first = 0;
    for (const uint32_t size : loopSizes) {
        if (first + size > points.size())
            break;
        if (size >= 3) {
            CItemPline* item =
                gePlineListAddPoints(items, std::span<const CGePoint>(points).subspan(first, size), true, 0);
            if (item && xform)
                item->Transform(xform);
        }
        first += size;
    }
}

void ZvDbHatch::AddDashesAsPlines(CYqList& items, const CGeXform* xform) const
{
    for (const ZvHatchDash& dash : dashes) {
        // Copies are transformed, so the kept dashes stay in the hatch's own coordinates.
        CGePoint a = dash.first;
        CGePoint b = dash.second;
        geXformPoint(a, xform);
        geXformPoint(b, xform);
        if (dash.dot)
            gePlineListAddPoint(items, a);
        else
            gePlineListAddSegment(items, a, b);
    }
}

// With a target buffer the item list is left untouched; without one, dashes or loops are added to
// it as polylines.
void ZvDbHatch::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (context.target) {
        if (!Patterned(false)) {
            RegenLoopsIntoBuffer(*context.target, xform);
            return;
        }
        // The buffer stays empty: its mark has the painter draw the hatch's own dashes, however
        // many more there are than the buffer could hold.
        context.target->painterValue = static_cast<uint32_t>(kHatchDashMark);
        return;
    }
    if (Patterned(false))
        AddDashesAsPlines(items, xform);
    else
        AddLoopsAsPlines(items, xform);
}

void ZvDbHatch::ExportPlines(CYqList& outlines, CYqList& dashList) const
{
    AddLoopsAsPlines(outlines, nullptr);
    if (Patterned(true))
        AddDashesAsPlines(dashList, nullptr);
}

bool ZvDbHatch::HitRect(const CGeRect& rect, bool, bool pick, double) const
{
    const CGeRect& box = Extents();
    // A rectangle that encloses the extents hits at once, without looking at dashes or loops.
    if (box.left >= rect.left && box.right <= rect.right && box.bottom >= rect.bottom && box.top <= rect.top)
        return true;
    if (!RectsTouch(box, rect))
        return false;
    // Selection is not considered here, unlike in Regen, so a selected patterned hatch is still
    // hit by its dashes.
    const bool patterned = !solid && dashes.size() >= kHatchMinDashes;
    if (patterned)
        return std::any_of(dashes.begin(), dashes.end(), [&](const ZvHatchDash& d) { return d.HitRect(rect); });
    size_t first = 0;
    // A pick tests the rectangle's centre by the even-odd rule across all loops together. For a
    // square 0 to 10 with a hole 4 to 6, (5, 5) flips twice and misses, while (2, 5) flips three
    // times and hits.
    if (pick) {
        const CGePoint m{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
        bool inside = false;
        for (const uint32_t size : loopSizes) {
            if (first + size > points.size())
                break;
            for (size_t i = 0, j = size - 1; size >= 3 && i < size; j = i++) {
                const CGePoint& a = points[first + i];
                const CGePoint& b = points[first + j];
                // The first test holds only when the edge's ends lie on different sides of m.y, so
                // the division never meets a zero height.
                if ((a.y > m.y) != (b.y > m.y) && m.x < (b.x - a.x) * (m.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            first += size;
        }
        return inside;
    }
    for (const uint32_t size : loopSizes) {
        if (first + size > points.size())
            break;
        // Without pick, only an edge counts, including the closing one from last point to first; a
        // rectangle wholly inside the fill misses.
        for (size_t i = 0; size >= 2 && i < size; ++i)
            if (SegmentCrossesRect(points[first + (i == 0 ? size - 1 : i - 1)], points[first + i], rect))
                return true;
        first += size;
    }
    return false;
}

// Puts the dashes as lines into a new block and inserts one reference to it in the hatch's block.
// The outputs are reset first, so they read zero and null on every failure.
bool ZvDbHatch::Explode(int32_t* counter, ZvDbEntity** made)
{
    if (counter)
        *counter = 0;
    if (made)
        *made = nullptr;
    ZvDbDrawing* drw = GetDrawing();
    if (solid || dashes.empty() || !drw || !Block())
        return false;
    ZvDbBlock* target = nullptr;
    for (int n = 1; n <= kHatchBlockNumbersMax && !target; ++n) {
        const std::string digits = std::to_string(n);
        const std::u16string text = u"Hatch_" + std::u16string(digits.begin(), digits.end());
        // Taken names are passed over; if all up to the limit are taken, target stays null and the
        // call fails.
        if (drw->Blocks().FindBlock(text))
            continue;
        bool existed = false;
        target = drw->Blocks().AddBlock(text, &existed);
        if (existed)
            return false;
    }
    if (!target)
        return false;
    for (const ZvHatchDash& dash : dashes) {
        ZvDbLine* line = entAddLine(*target, dash.first, dash.second);
        if (!line)
            continue;
        line->StoreLayer(Layer());
        line->StoreLinetype(Linetype());
        line->StoreLtScale(LtScale());
        line->StoreLineweight(Lineweight());
        line->StoreColor(Color());
        line->StoreCurveResolution(CurveResolution());
        line->StoreElevation(Elevation());
        line->StoreKey(0);
        // The new lines start unselected and unmarked.
        line->flags &= ~(kEntFlagSelected | kEntFlagMarked);
    }
    // Base point and insertion point are both the centroid, at scale 1 and angle 0, so the lines
    // appear exactly where the dashes were.
    target->SetBasePoint(centroid);
    ZvDbBlockRef* ref = Block()->AddBlockRef(target, centroid, 1.0, 1.0, 0.0);
    if (!ref)
        return false;
    if (counter)
        *counter = 1;
    if (made)
        *made = ref;
    return true;
}
