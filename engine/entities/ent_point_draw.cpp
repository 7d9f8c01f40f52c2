// ZvDbPoint: the label's outlines, the contour, extents, hit test, node snap and the grips that
// the point's style decides.
#include "engine/entities/ent_point.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_pntstyle.h"
#include "engine/database/db_textstyle.h"
#include "engine/fonts/yqfont.h"
#include "engine/fonts/yqglyph.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Segments per glyph curve by the label height's step count on the display: up to the first
// bound 0 segments, up to the second 1, and so on; 7 above the last.
constexpr std::array<int, 7> kPointLabelSteps{8, 20, 50, 150, 450, 1000, 1500};

// Counts how many bounds the step count exceeds. With 60 steps, the bounds 8, 20 and 50 are passed
// and 150 stops the loop, so the result is 3.
int PointLabelSegments(double height, double pixelSize, const CGeXform* xform)
{
    // Written as a negated comparison so that a NaN pixel size gives 0 as well. Update and HitRect
    // pass 0.0 on purpose to get the coarse outlines.
    if (!(pixelSize > 0.0))
        return 0;
    const int steps = geStepCount(height, pixelSize, xform);
    int segments = 0;
    for (const int bound : kPointLabelSteps) {
        if (steps <= bound)
            return segments;
        ++segments;
    }
    return segments;
}

// Grip numbers of the styled point's further grips.
struct PointGripPlan {
    int32_t blockAngle = -1;
    int32_t labelPosition = -1;
    int32_t labelAngle = -1;
};

// Numbers run on from 1 without gaps, because 0 is the point's own position. With a block the
// label takes 2 and 3; without one it takes 1 and 2. A grip the style does not give stays at -1.
// GetGrip and PutGrip must both number through here, or a dragged grip would change the wrong
// value.
PointGripPlan PlanPointGrips(bool block, bool label)
{
    PointGripPlan plan;
    int32_t next = 1;
    if (block)
        plan.blockAngle = next++;
    if (label) {
        plan.labelPosition = next++;
        plan.labelAngle = next++;
    }
    return plan;
}

} // namespace

bool ZvDbPoint::GripsOfBlock() const
{
    return style && style->Block();
}

bool ZvDbPoint::GripsOfLabel(bool needText) const
{
    return style && style->TextStyle() && (!needText || !text.empty());
}

// Walks the text with a pen that starts at the label position, and adds each glyph's outlines to
// the caller's list. Callers that only measure, such as Update and HitRect, destroy that list
// themselves.
void ZvDbPoint::AppendLabel(CYqList& items, const CGeXform* xform, double pixelSize) const
{
    if (!style || !style->TextStyle() || text.empty())
        return;
    CYqFont& font = style->TextStyle()->Font();
    YqGlyphPlace place;
    place.insertion = LabelPosition();
    place.height = style->textHeight;
    place.widthFactor = style->textWidthScale;
    place.rotation = textAngle;
    const int segments = PointLabelSegments(place.height, pixelSize, xform);
    for (const char16_t c : text) {
        const CYqGlyph* glyph = font.GetGlyph(c, true);
        // A character without a glyph is skipped before the pen moves, so it leaves no gap.
        if (!glyph)
            continue;
        // A space adds no outline but still advances the pen below.
        if (c != u' ') {
            // At 0 segments at most the first contour of each glyph is taken, so inner contours
            // appear only at finer display steps.
            const uint32_t contours = segments > 0 ? glyph->ContourCount() : std::min<uint32_t>(1, glyph->ContourCount());
            for (uint32_t n = 0; n < contours; ++n) {
                CGePolyline outline;
                if (!glyph->ContourToPolyline(place, n, outline, segments))
                    continue;
                // Only the finished vertices are transformed. The pen and the height stay in the
                // drawing's own coordinates, so the transform is not applied twice to later
                // glyphs.
                for (CGeVertex* v = outline.FirstVertex(); v; v = v->NextVertex())
                    geXformPoint(v->point, xform);
                gePlineListAdd(items, outline, 0);
            }
        }
        CGePoint pen;
        glyph->NextPosition(place, nullptr, pen);
        place.insertion = pen;
    }
}

void ZvDbPoint::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    AppendLabel(items, xform, context.step);
}

int32_t ZvDbPoint::GetPath(CYqList& items, CYqList*, const CGeXform* xform)
{
    CGePoint at{x, y};
    geXformPoint(at, xform);
    geAddItemLine(at, at, items, 0);
    return 1;
}

// The box starts with no size at the point and grows to take in the label. A point at 3,4 with a
// label spanning 3.5,4.5 to 5,6 gets 3,4 to 5,6.
void ZvDbPoint::Update()
{
    CGeRect box{x, y, x, y};
    CYqList outlines;
    AppendLabel(outlines, nullptr, 0.0);
    // Without outlines the box stays at the point, and no empty label rectangle is merged into it.
    if (outlines.First()) {
        CGeRect label;
        gePlineListExtents(outlines, label);
        box = {std::min(box.left, label.left), std::min(box.bottom, label.bottom), std::max(box.right, label.right),
               std::max(box.top, label.top)};
    }
    gePlineListDestroy(outlines);
    SetExtents(box);
}

// Tries the cheap tests first: the base class with crossing off, then the point's position, and
// only for a crossing pick the label's outlines.
bool ZvDbPoint::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    // The position alone is enough, even if the label reaches outside. The comparisons are strict,
    // so a point exactly on the rectangle's edge does not count here.
    if (x > rect.left && x < rect.right && y > rect.bottom && y < rect.top)
        return true;
    CGeRect common;
    // This depends on the extents Update stored; a label outside stale extents would never reach
    // the outline test.
    if (!crossing || !geRectIntersect(Extents(), rect, common))
        return false;
    CYqList outlines;
    AppendLabel(outlines, nullptr, 0.0);
    const bool touched = gePlineListCrossesRect(outlines, rect);
    gePlineListDestroy(outlines);
    return touched;
}

// Reports the distance without comparing it with a limit or an earlier result, so that choice is
// left to the caller.
bool ZvDbPoint::Osnap(ZvSnapQuery& query) const
{
    if (!(query.modes & kOsnapNode))
        return false;
    query.resultMode = kOsnapNode;
    query.resultPoint = {x, y};
    query.resultDistance = geDistance(query.resultPoint, query.point);
    return true;
}

bool ZvDbPoint::GetGrip(int32_t n, ZvGrip& grip) const
{
    auto* self = const_cast<ZvDbPoint*>(this);
    if (n == 0) {
        grip.Init(self, n, Position(), kGripPoint);
        return true;
    }
    // Text is required here, so an empty label offers no grips of its own.
    const PointGripPlan plan = PlanPointGrips(GripsOfBlock(), GripsOfLabel(true));
    if (n == plan.blockAngle) {
        grip.Init(self, n, Position(), kGripCenRot);
        grip.angle = blockAngle;
        return true;
    }
    if (n == plan.labelPosition) {
        grip.Init(self, n, LabelPosition(), kGripPoint);
        return true;
    }
    if (n == plan.labelAngle) {
        grip.Init(self, n, LabelPosition(), kGripCenRot);
        grip.angle = textAngle;
        return true;
    }
    return false;
}

bool ZvDbPoint::PutGrip(int32_t n, const CGePoint& point, double angle, int32_t)
{
    if (n == 0) {
        SetPos(point);
        return true;
    }
    // The label's grips follow the style alone, whatever the label holds.
    const PointGripPlan plan = PlanPointGrips(GripsOfBlock(), GripsOfLabel(false));
    // The setter's answer is not passed on: an angle equal to the one held still counts as a
    // handled grip.
    if (n == plan.blockAngle) {
        SetBlockAngle(angle);
        return true;
    }
    if (n == plan.labelPosition) {
        // The grip arrives as an absolute position but is stored relative to the point: 3.5,4.5
        // for a point at 3,4 gives the offset 0.5,0.5.
        SetTextOffset(point.x - x, point.y - y);
        return true;
    }
    if (n == plan.labelAngle) {
        SetTextAngle(angle);
        return true;
    }
    return false;
}
