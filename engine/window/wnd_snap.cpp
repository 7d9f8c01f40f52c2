// The drawing window's cursor snapping: the snap sources tried in their fixed order, the grid,
// rectangle, place-point and grip snaps, ortho, and the points a block being placed snaps to.
#include "engine/window/wnd_window.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_event.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_marker.h"
#include "engine/entities/ent_point.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <cmath>

namespace {

// The rectangle snap pulls a point this many pixels outside an edge onto it.
constexpr double kSnapRectPullPixels = 50.0;

CGeRect SnapBoxAround(const CGePoint& point, double half)
{
    return {point.x - half, point.y - half, point.x + half, point.y + half};
}

bool SnapStrictlyInside(const CGePoint& p, const CGeRect& box)
{
    return p.x > box.left && p.x < box.right && p.y > box.bottom && p.y < box.top;
}

// The host's snap event; true, with the handler's point, when it answered non-zero.
bool SnapByHost(ZvWindow& window, const CGePoint& point, double half, bool click, CGePoint& out)
{
    // The payload carries the unsnapped point, the box's half size and the mouse pixel. The
    // handler answers by overwriting the first two reals, so a non-zero answer that leaves them
    // alone snaps to the point itself. A zero answer leaves out untouched.
    ZvEventFiring firing(kEventSnap);
    if (!firing.Active())
        return false;
    ZvEventPayload& p = firing.Payload();
    p.window = window.Handle();
    if (window.Block()) {
        p.block = window.Block()->Handle();
        p.drawing = window.Block()->Drawing().Handle();
    }
    p.reals[0] = point.x;
    p.reals[1] = point.y;
    p.reals[2] = half;
    p.ints[0] = window.MousePos().x;
    p.ints[1] = window.MousePos().y;
    p.ints[2] = click ? 1 : 0;
    if (firing.Fire() == 0)
        return false;
    out = {firing.Payload().reals[0], firing.Payload().reals[1]};
    return true;
}

// One ortho coordinate: the cursor's, or with a distance step the last point's moved by whole
// steps towards it.
double SnapOrthoAxis(double cursor, double last, const ZvPtrack& track)
{
    // Without a positive step the cursor's coordinate passes through. Otherwise halves round away
    // from the last point on both sides: with last 10 and step 5, a cursor at 17.5 gives 20 and
    // one at 2.5 gives 0.
    if (!track.distOn || !(track.distStep > 0.0))
        return cursor;
    const double d = track.distStep;
    if (cursor > last)
        return last + d * std::floor((cursor - last) / d + 0.5);
    return last - d * std::floor(0.5 - (cursor - last) / d);
}

// Rounds half away from the base onto the step; false when the step is not between 0 and the limit.
bool SnapGridAxis(double& value, double base, double step, double limit)
{
    if (!(step > 0.0 && step < limit))
        return false;
    // Adding or taking 0.5 before the cut mirrors the rounding about the base: with base 0 and
    // step 10, 15 becomes 20, -15 becomes -20 and -4 becomes 0.
    const double q = (value - base) / step;
    value = base + step * std::trunc(value > base ? q + 0.5 : q - 0.5);
    return true;
}

// Whether the drawing's name list at the point entity names the block.
bool SnapPointNamesBlock(const ZvDbEntity& entity, const ZvDbBlock& placed)
{
    if (entity.TypeCode() != kEntTypePoint)
        return false;
    // The cast relies on the type check above. The pair's two numbers are not used, only whether
    // the name is found.
    const auto& point = static_cast<const ZvDbPoint&>(entity);
    double first = 0.0;
    double second = 0.0;
    return point.HasNamedPairs() && point.GetNamedPair(placed.Name(), first, second);
}

} // namespace

// Tries the sources in order of priority and returns at the first that answers, so moving a block
// changes which snap wins. True means snapped holds a snapped point; the last return gives the
// unsnapped point with false.
bool ZvWindow::SnapPoint(const CGePoint& point, CGePoint& snapped, bool click)
{
    const WndState& state = wndState();
    // Half the search box in drawing units: a pickBoxSize of 3 at pixel size 0.5 gives 2 units to
    // each side of the point.
    const double half = (state.pickBoxSize + 1) * pixelSize;
    const CGeRect box = SnapBoxAround(point, half);
    // Cleared on every call, so a marker found for an earlier point does not outlive it.
    curMarker = nullptr;
    // In the needle-entity mode a needle of the selection snaps first. In model space with
    // entered viewports and no handle taken only their handles snap, and that answer is final.
    if (block && needle.mode && wndHooks().needlePick && wndHooks().needlePick(*this, box, snapped))
        return true;
    if (block && HasActiveViewports() && !takenVport) {
        snapped = point;
        return annPickActiveViewportGrip(*block, snapped, click, half);
    }
    if (block && block->Drawing().markersShown && block->Drawing().markersEdit) {
        if (ZvMarker* marker = block->FindMarkerInRect(box)) {
            curMarker = marker;
            snapped = {marker->x, marker->y};
            return true;
        }
    }
    if (SnapByHost(*this, point, half, click, snapped))
        return true;
    if (SnapToPlacePoints(box, snapped) || SnapToGrips(box, snapped))
        return true;

    // Object snap, tracking and ortho need a command that allows them, a grip drag or a taken
    // viewport; otherwise only the rectangle and the grid are left to try.
    if ((CurrentCmd() && CurrentCmd()->osnapAllowed) || GripDrag() || takenVport) {
        ZvOsnap& osnap = *activeOsnap;
        osnap.referenceGiven = LastPoint().set;
        osnap.reference = LastPoint().set ? LastPoint().point : CGePoint{};
        const bool osnapOn = osnap.IsActive();
        if (osnapOn) {
            // The search works on a copy, so a failed one leaves the point intact for tracking and
            // the grid below.
            CGePoint found = point;
            int32_t kind = 0;
            bool inside = false;
            if (FindOsnap(found, kind, inside, state.osnapAperSize * pixelSize)) {
                // A move shows the marker of a candidate beyond the aperture but leaves the cursor.
                if (!click && !inside)
                    return false;
                snapped = found;
                return true;
            }
        }
        if (LastPoint().set) {
            CGePoint tracked = point;
            // Passed in as whether intersections are wanted and read again after the call, when it
            // decides if the tracked point is recorded as an intersection snap.
            bool onObject = osnapOn && osnap.UsesIntersection();
            if (PolarTrack(tracked, onObject, 2.0 * half)) {
                if (onObject) {
                    lastSnap = tracked;
                    lastSnapKind = kOsnapInter;
                }
                snapped = tracked;
                return true;
            }
            if (ortho) {
                const CGePoint& last = LastPoint().point;
                const CGePoint cursor = CursorPoint();
                // The axis with the larger distance stays free and the other takes the last
                // point's value: from (0, 0) a cursor at (3, 8) gives (0, 8) without a distance
                // step. Equal distances run horizontally. This branch always returns, so ortho
                // with a last point never reaches the rectangle or the grid.
                if (std::fabs(cursor.x - last.x) < std::fabs(cursor.y - last.y))
                    snapped = {last.x, SnapOrthoAxis(cursor.y, last.y, *activePtrack)};
                else
                    snapped = {SnapOrthoAxis(cursor.x, last.x, *activePtrack), last.y};
                return true;
            }
        }
    }
    snapped = point;
    // The rectangle goes before the grid, so a point pulled onto an edge is not rounded off it
    // again.
    if (activeRectSnap->snap && SnapToRect(snapped))
        return true;
    if (activeGrid->snap && SnapToGrid(snapped))
        return true;
    snapped = point;
    return false;
}

bool ZvWindow::SnapToGrid(CGePoint& point) const
{
    const ZvGrid& grid = *activeGrid;
    // A step must be below a quarter of the longer visible side: a view of 200 by 100 refuses
    // steps of 50 and more.
    const double limit = std::max(visible.right - visible.left, visible.top - visible.bottom) / 4.0;
    // Both axes are worked out before they are joined; calling them inside the || would skip y
    // whenever x had snapped.
    const bool x = SnapGridAxis(point.x, grid.baseX, grid.stepX, limit);
    const bool y = SnapGridAxis(point.y, grid.baseY, grid.stepY, limit);
    return x || y;
}

bool ZvWindow::SnapToRect(CGePoint& point) const
{
    const auto& [l, b, r, t] = activeRectSnap->rect;
    const double g = kSnapRectPullPixels * pixelSize;
    if (point.x > l && point.x < r && point.y > b && point.y < t)
        return false;
    if (!(point.x > l - g && point.x < r + g && point.y > b - g && point.y < t + g))
        return false;
    // Each axis is clamped on its own, so a point beyond a corner lands on it: for a rectangle
    // from 0 to 100 and a pull of 5, (-3, 50) becomes (0, 50) and (-3, 104) becomes (0, 100). A
    // point already on an edge does not move and gives false, which lets the grid try.
    const CGePoint was = point;
    if (point.x > l - g && point.x < l)
        point.x = l;
    else if (point.x > r && point.x < r + g)
        point.x = r;
    if (point.y > b - g && point.y < b)
        point.y = b;
    else if (point.y > t && point.y < t + g)
        point.y = t;
    return point.x != was.x || point.y != was.y;
}

bool ZvWindow::SnapToPlacePoints(const CGeRect& box, CGePoint& out) const
{
    const ZvDbDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    // The first point in list order wins, not the nearest, and one exactly on the box's edge does
    // not count.
    for (const ZvDbDrawing::PlacePoint& place : drawing->placePoints) {
        if (SnapStrictlyInside(place.point, box)) {
            out = place.point;
            return true;
        }
    }
    return false;
}

bool ZvWindow::SnapToGrips(const CGeRect& box, CGePoint& out) const
{
    const double gripSize = wndState().gripSize;
    // The window's own grips take precedence over those of the block's selection.
    if (ZvDbBlock::FindGripInRect(grips, gripSize, pixelSize, box, out, true))
        return true;
    return block && block->SnapSelectionGrips(out, pixelSize, gripSize, box, GripDrag());
}

// Sets both flags to initial, then clears the one matching the track line's direction. True means
// a flag was cleared; a line shorter than the tolerance both ways counts as horizontal.
bool ZvWindow::TrackAlign(bool initial, bool& horizontal, bool& vertical)
{
    horizontal = initial;
    vertical = initial;
    CGePoint a;
    CGePoint b;
    if (!activePtrack->on || !activePtrack->GetTrackLine(a, b))
        return false;
    constexpr double kAlignTol = 0.001;
    if (std::fabs(a.y - b.y) < kAlignTol) {
        horizontal = false;
        return true;
    }
    if (std::fabs(a.x - b.x) < kAlignTol) {
        vertical = false;
        return true;
    }
    return false;
}

void ZvWindow::CollectPlacePoints(const ZvDbBlock& placed)
{
    ZvDbDrawing* drawing = GetDrawing();
    if (!drawing)
        return;
    // Emptied first, so points collected for a previously placed block stop snapping.
    drawing->placePoints.clear();
    for (ZvDbEntity* e = block->FirstEntity(); e; e = e->NextEntity()) {
        // The name check accepts only point entities, which the cast depends on. The position is
        // stored as it is now; a later move of the entity shows only after collecting again.
        if (!e->IsDeleted() && SnapPointNamesBlock(*e, placed))
            drawing->placePoints.push_back({static_cast<const ZvDbPoint*>(e)->Position(), e->Handle()});
    }
}

// The list belongs to the drawing, so its points keep snapping until it is emptied here or
// collected anew.
void ZvWindow::ClearPlacePoints()
{
    if (ZvDbDrawing* drawing = GetDrawing())
        drawing->placePoints.clear();
}
