// ZvDbTextWin: measuring the string, the box by the alignment, extents, regeneration into the
// box polygon, the hit test and the insertion snap.
#include "engine/entities/ent_textwin.h"

#include "engine/base/yqlist.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_textwin_measure.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/geometry/ge_transform.h"

// Turns the text's values into its box and extents and answers drawing, picking and snapping from
// them. Update calls Measure for the string's width, Measure hands over to CalcBox for the four
// turned corners, and Update then sets the extents around them. Regen, GetOutline and HitRect read
// the box as last stored, so a changed value shows there only after another Update. A screen text
// skips the measuring and has its position as its whole extent.
void ZvDbTextWin::Measure()
{
    const double h = EffHeight();
    measuredWidth = h;
    if (!style)
        return;
    const double w = EffWidth();
    double width = 0.0;
    if (!entTextWinSystemWidth(*style, text, h, w, width))
        width = entTextWinPortableWidth(*style, text, h, w);
    measuredWidth = width;
    CalcBox();
}

void ZvDbTextWin::CalcBox()
{
    const double w = measuredWidth;
    const double h = EffHeight();
    // The file reader stores the alignment byte unchecked, so a value above 8 is treated here as
    // 0, lower left.
    const int32_t known = align >= 0 && align <= kTextWinAlignLast ? align : 0;
    // Columns left, centre, right; rows bottom, middle, top.
    const double gx = (known % 3) * w / 2.0;
    // gx and gy are the distances from the box's left and bottom edges to the position. With width
    // 10, height 2 and alignment 4 they are 5 and 1, which centres the box on the position;
    // alignment 8 gives 10 and 2, which puts its upper right corner there.
    const double gy = (known / 3) * h / 2.0;
    const double fx = w - gx;
    const double fy = h - gy;
    const CGePoint& p = position;
    boxOrigin = {p.x - gx, p.y - gy};
    box = {CGePoint{p.x - gx, p.y - gy}, CGePoint{p.x + fx, p.y - gy}, CGePoint{p.x + fx, p.y + fy},
           CGePoint{p.x - gx, p.y + fy}};
    // The corners are laid out unturned and then rotated about the position, not about the box's
    // centre, so the position stays the fixed point for every alignment.
    for (CGePoint& corner : box)
        geRotatePoint(corner, p, angle);
    geRotatePoint(boxOrigin, p, angle);
}

void ZvDbTextWin::Update()
{
    if (IsPixelSized()) {
        SetExtents(yqRectFromCorners(position, position));
        return;
    }
    Measure();
    // Starting from a corner rather than an empty rectangle keeps the drawing's origin out of the
    // extents.
    CGeRect rect{box[0].x, box[0].y, box[0].x, box[0].y};
    for (const CGePoint& corner : box)
        geRectExtend(corner, rect);
    SetExtents(rect);
}

void ZvDbTextWin::GetOutline(CGePolyline& out) const
{
    out.SetPoints(box, true);
}

void ZvDbTextWin::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    if (CRegenBuffer* target = context.target) {
        // The target buffer is emptied first, so it ends up with this polygon alone. The outline
        // is added to items as well, whether or not there is a target.
        target->Reset();
        target->AppendPolygon(box, kRegenClosed);
        if (xform)
            CRegenBuffer::Transform(context.target, xform);
    }
    CGePolyline outline;
    GetOutline(outline);
    outline.Transform(xform);
    // The mark lets a block reference's hit test take a pick inside the box.
    gePlineListAdd(items, outline, kRegenFilledOutlineMark);
}

int32_t ZvDbTextWin::GetPath(CYqList&, CYqList*, const CGeXform*)
{
    return 0;
}

bool ZvDbTextWin::HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const
{
    // The base test runs with crossing and pick off; those two are answered below from the turned
    // box, which can be much smaller than its upright extents.
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    if (IsPixelSized())
        return false;
    CGePolyline outline;
    GetOutline(outline);
    // A pick counts as a hit when the middle of the pick rectangle is not outside the box, so a
    // click within the text works without touching an edge.
    const CGePoint centre{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    if (pick && outline.ContainsPoint(centre) != kGeOutside)
        return true;
    return crossing && outline.CrossesRect(rect);
}

bool ZvDbTextWin::Osnap(ZvSnapQuery& query) const
{
    if (!(query.modes & kOsnapInsert))
        return false;
    query.resultMode = kOsnapInsert;
    query.resultPoint = position;
    query.resultDistance = geDistance(position, query.point);
    return true;
}
