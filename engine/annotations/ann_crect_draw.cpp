// ZvDbClipRect: regeneration with its label in the first vector font, extents, the hit test
// that picks a rectangle by clicking inside it, object snap and the ten grips.
#include "engine/annotations/ann_crect.h"

#include "engine/database/db_aids.h"
#include "engine/database/db_block.h"
#include "engine/database/db_fonts.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_text_walk.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>

namespace {

// The label's height per unit of rectangle height.
inline constexpr double kCRectLabelFactor = 0.2;
// Snap candidates must beat this distance.
inline constexpr double kCRectSnapBound = 1e15;
// Segments per quadratic piece of a label glyph.
inline constexpr int kCRectLabelSegments = 4;

} // namespace

void ZvDbClipRect::AddLabel(CYqList& items) const
{
    DbFontManager& fonts = dbState().fonts;
    // Without a font in the first slot the label is left out; Regen has added the outline by then.
    if (fonts.slotCount == 0 || !fonts.slots[0])
        return;
    YqGlyphPlace place;
    // The text scales with the rectangle: a height of 5 gives a label height of 1.
    place.height = height * kCRectLabelFactor;
    CYqList label;
    // The glyphs are first laid out from the default place into a local list. Only when all are
    // there can the label be measured and centred.
    entWalkTextGlyphs(*fonts.slots[0], Label(), place, [&](char16_t c, const CYqGlyph& glyph, const YqGlyphPlace& at) {
        if (c == u' ')
            return;
        CGePolyline contour;
        // The loop has no count of its own; it ends when the glyph has no contour with index i.
        for (uint32_t i = 0; glyph.ContourToPolyline(at, i, contour, kCRectLabelSegments); ++i)
            gePlineListAdd(label, contour, 0);
    });
    // A name made only of spaces adds no contours, and there would be nothing to measure.
    if (label.Empty())
        return;
    CGeRect box{};
    gePlineListExtents(label, box);
    // Measured before turning. Rotation about this point leaves it in place, so the same point can
    // then be moved onto the rectangle's centre. Measuring after the turn could give a different
    // middle.
    const CGePoint middle{(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0};
    if (angle != 0.0)
        gePlineListRotate(label, middle, angle);
    gePlineListMove(label, centre.x - middle.x, centre.y - middle.y);
    gePlineListCopy(items, label, false, 0);
}

void ZvDbClipRect::Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const
{
    CGePolyline outline;
    GetOutline(outline);
    outline.SetClosed(true);
    outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
    AddLabel(items);
}

void ZvDbClipRect::Update()
{
    // The extents enclose the turned frame, not the plain Box. The setters do not refresh them, so
    // this has to run after a change of geometry and before HitRect relies on them.
    SetExtents(entBoxExtents(entBoxFramePoints(TurnedBox())));
}

bool ZvDbClipRect::HitRect(const CGeRect& rect, bool crossing, bool pick, double) const
{
    CYqList items;
    Regen(items, nullptr, {});
    if (items.Count() == 0)
        return false;
    std::array<CGePoint, 5> corners{};
    GetCorners(corners);
    if (pick) {
        // A pick is reduced to the middle of the pick box. A click inside the rectangle selects
        // it, while one just outside an edge misses even if the pick box touches that edge.
        const CGePoint c{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
        // Only the first four corners are passed, as the fifth repeats the first.
        return gePointInPolygon(c, std::span<const CGePoint>(corners).first(4)) == kGeInside;
    }
    const CGeRect& box = Extents();
    // Extents lying wholly in the window are a hit for both kinds of window.
    if (box.left >= rect.left && box.right <= rect.right && box.bottom >= rect.bottom && box.top <= rect.top)
        return true;
    CGeRect common;
    // A window that is not crossing needs full containment. For a crossing one, separate extents
    // rule out a hit before the outline is built.
    if (!crossing || !geRectIntersect(box, rect, common))
        return false;
    CGePolyline outline;
    GetOutline(outline);
    // The extents of a turned rectangle include empty areas at their corners, so overlapping them
    // is not enough and the outline itself decides.
    return outline.CrossesRect(rect);
}

bool ZvDbClipRect::Osnap(ZvSnapQuery& query) const
{
    EntSnapBest best(kCRectSnapBound);
    // Frame points and outline compete in the same EntSnapBest, so a single best candidate is
    // answered.
    best.OfferFrame(query, centre, entBoxFramePoints(TurnedBox()));
    CGePolyline outline;
    GetOutline(outline);
    best.OfferOutline(query, outline);
    return best.Answer(query);
}

// Grips.

bool ZvDbClipRect::GetGrip(int32_t n, ZvGrip& grip) const
{
    return entBoxGetGrip(*this, TurnedBox(), n, grip);
}

bool ZvDbClipRect::PutGrip(int32_t n, const CGePoint& point, double angleValue, int32_t)
{
    // The helper picks the action for the grip and calls back. All changes go through the
    // reporting setters, and false means nothing here needs updating.
    if (!entBoxPutGrip(n, point, angleValue,
                       {[this](const CGePoint& p) { SetCentre(p); }, [this](double a) { SetAngle(a); },
                        [this](int32_t grip, const CGePoint& p) { ResizeByCorner(grip, p); },
                        [this](int32_t grip, const CGePoint& p) { ResizeByEdge(grip, p); }}))
        return false;
    // Needed because the setters leave the extents alone. It also runs when a resize was refused,
    // and the answer is then still true.
    Update();
    return true;
}

void ZvDbClipRect::ResizeByCorner(int32_t grip, const CGePoint& p)
{
    // The whole target box is worked out before anything is stored, because each setter call would
    // change the box the drag is measured from.
    const EntTurnedBox to = entBoxCornerDrag(TurnedBox(), grip, p, entBoxGripProportional());
    // A size the setters refuse leaves the rectangle where it is rather than moving it alone.
    if (!(to.width > kCRectMinSize) || !(to.height > kCRectMinSize))
        return;
    SetCentre(to.centre);
    SetWidth(to.width);
    SetHeight(to.height);
}

void ZvDbClipRect::ResizeByEdge(int32_t grip, const CGePoint& p)
{
    const EntTurnedBox to = entBoxEdgeDrag(TurnedBox(), grip, p);
    // An edge drag changes one side only, so just that side is tested and set. The test comes
    // before SetCentre, since a refused size must not shift the rectangle.
    const bool acrossWidth = entBoxEdgeAcrossWidth(grip);
    if (!((acrossWidth ? to.width : to.height) > kCRectMinSize))
        return;
    SetCentre(to.centre);
    if (acrossWidth)
        SetWidth(to.width);
    else
        SetHeight(to.height);
}
