// The active viewports of model space: the records' handles, the lookups the window makes while
// the cursor moves, and the view edits of a handle drag, each one undo step.
#include "engine/annotations/ann_actvport.h"

#include "engine/annotations/ann_vport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_undo.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace {

// The model space whose records show each active viewport, so that a viewport being freed finds
// its record without being looked at.
std::unordered_map<const ZvDbEntity*, ZvDbBlock*>& ActiveModels()
{
    // A function-local static is built on first use, so other static objects may call this at
    // start-up in any order. Entries come and go with the records: the constructor adds one, the
    // destructor erases it.
    static std::unordered_map<const ZvDbEntity*, ZvDbBlock*> models;
    return models;
}

// The model space of the viewport's drawing, or null.
ZvDbBlock* ModelOf(const ZvDbViewport& viewport)
{
    const ZvDbBlock* home = viewport.Block();
    return home ? home->Drawing().Blocks().FirstBlock() : nullptr;
}

// One undo step for one view edit, when the drawing has no group open.
class ViewEditStep {
public:
    explicit ViewEditStep(ZvDbViewport& viewport) : drawing(viewport.GetDrawing())
    {
        // The group opens here and closes in the destructor, so this object must outlive the view
        // change it wraps. A viewport without a drawing gets no group.
        if (drawing)
            drawing->UndoManager().BeginGroup();
    }
    ~ViewEditStep()
    {
        if (drawing)
            drawing->UndoManager().EndGroup();
    }
    ViewEditStep(const ViewEditStep&) = delete;
    ViewEditStep& operator=(const ViewEditStep&) = delete;

private:
    ZvDbDrawing* drawing;
};

} // namespace

DbNotice<const ZvActVport&>& annActiveViewFreed()
{
    static DbNotice<const ZvActVport&> notice;
    return notice;
}

// Build a record only for a viewport that has none, as annSetViewportActive checks. The map holds
// one entry per viewport, so a second record would overwrite it, and the death of either would
// erase it.
ZvActVport::ZvActVport(ZvDbViewport& shown, ZvDbBlock& model) : CYqObject(shown.id, 0, 0), viewport(shown)
{
    ActiveModels()[&shown] = &model;
    viewport.StoreActive(true);
}

ZvActVport::~ZvActVport()
{
    // Listeners are told first, while the record is still whole and can be compared with the
    // pointer they hold.
    annActiveViewFreed().Tell(*this);
    ActiveModels().erase(&viewport);
    if (!viewportGone)
        viewport.StoreActive(false);
}

void annActiveViewportFreed(const ZvDbEntity& viewport)
{
    // The search goes by address alone, because a viewport being freed can no longer be asked for
    // its block or drawing.
    const auto found = ActiveModels().find(&viewport);
    if (found == ActiveModels().end())
        return;
    CYqList& list = found->second->ActiveViews();
    for (auto* r = static_cast<ZvActVport*>(list.First()); r; r = r->NextView())
        if (static_cast<const ZvDbEntity*>(&r->viewport) == &viewport) {
            // This must be set before the delete, since the destructor reads it to decide whether
            // to call back into the viewport. The loop ends right after, as r is gone and has no
            // next record to give.
            r->viewportGone = true;
            list.Delete(r);
            return;
        }
}

// The view scale is model units per paper unit. With scale 2 and paper 100 by 80, w is 200 and h
// is 160, so at angle 0 the rotation handle lies 50 to the right of the centre and handle 6 lies
// 20 above it.
void ZvActVport::Refresh()
{
    const CGePoint c = viewport.ViewCentre();
    const double a = viewport.ViewAngle();
    const CGeRect& paper = viewport.Paper();
    const double w = viewport.ViewScale() * (paper.right - paper.left);
    const double h = viewport.ViewScale() * (paper.top - paper.bottom);
    CGePolyline outline;
    viewport.GetModelOutline(outline);
    std::array<CGePoint, 4> corners{};
    outline.GetPoints(corners);
    handles[0] = c;
    // The view angle runs against the direction seen in the model, hence the minus sign;
    // RotateView negates again when it stores an angle. Both must change together.
    gePolarPoint(c, -a, w / 4, handles[1]);
    std::copy(corners.begin(), corners.end(), handles.begin() + 2);
    gePolarPoint(c, std::numbers::pi / 2 - a, h / 8, handles[6]);
    UpdateExtents();
}

void ZvActVport::UpdateExtents()
{
    // Opposite corners 2 and 4 start the box, and 3 and 5 widen it for a turned view. For a square
    // standing on its tip at (0,-1), (1,0), (0,1), (-1,0), the first pair alone would give a box
    // without width.
    extents = yqRectFromCorners(handles[2], handles[4]);
    geRectExtend(handles[3], extents);
    geRectExtend(handles[5], extents);
}

bool ZvActVport::ContainsPoint(const CGePoint& p) const
{
    return gePointInPolygon(p, std::span<const CGePoint>(handles).subspan(2, 4)) == kGeInside;
}

// A null scale or angle keeps the viewport's present value. The handles are taken over as moved,
// not recomputed, so the caller must pass a centre, scale and angle that match them.
void ZvActVport::Apply(const ZvActVportHandles& moved, const CGePoint& centre, const double* scale,
                       const double* angle)
{
    handles = moved;
    UpdateExtents();
    const ViewEditStep step(viewport);
    viewport.SetViewAsGiven(centre, scale ? *scale : viewport.ViewScale(), angle ? *angle : viewport.ViewAngle());
}

void ZvActVport::MoveView(const CGePoint& p, std::span<CGePoint, kActVportHandles> preview)
{
    // Handle 0 is the centre, so it lands exactly on p. With the centre at (10,5) and p at (13,9),
    // the whole set shifts by (3,4).
    const CGePoint d{p.x - handles[0].x, p.y - handles[0].y};
    for (size_t i = 0; i < kActVportHandles; ++i)
        preview[i] = {handles[i].x + d.x, handles[i].y + d.y};
}

void ZvActVport::MoveView(const CGePoint& p)
{
    ZvActVportHandles moved{};
    MoveView(p, moved);
    Apply(moved, p, nullptr, nullptr);
}

void ZvActVport::RotateView(const CGePoint& p, std::span<CGePoint, kActVportHandles> preview)
{
    const CGePoint c = handles[0];
    // The set turns by the difference between the pointer's direction and the rotation handle's,
    // which brings that handle into line with p. With the handle at 30 degrees and p at 90, the
    // turn is 60 and the stored view angle is minus 90.
    const double t = geNormAngle(geAngle(c, p));
    const double r = geNormAngle(geAngle(c, handles[1]));
    preview[0] = c;
    for (size_t i = 1; i < kActVportHandles; ++i)
        geRotatePointTo(handles[i], c, t - r, preview[i]);
}

void ZvActVport::RotateView(const CGePoint& p)
{
    ZvActVportHandles moved{};
    RotateView(p, moved);
    const double angle = -geNormAngle(geAngle(handles[0], p));
    Apply(moved, handles[0], nullptr, &angle);
}

void ZvActVport::ScaleView(const CGePoint& p, std::span<CGePoint, kActVportHandles> preview)
{
    const CGePoint c = handles[0];
    // Corner 2 is the measure whichever corner is dragged, which relies on the four corners lying
    // equally far from the centre. If it is 50 away and p is 100 away, k is 2 and a view scale of
    // 3 becomes 6.
    const double d0 = geDistance(c, handles[2]);
    const double d = geDistance(c, p);
    // Copying first leaves the preview filled with the unmoved handles when a zero or NaN distance
    // ends the method early.
    std::copy(handles.begin(), handles.end(), preview.begin());
    if (!(d > 0.0) || !(d0 > 0.0))
        return;
    const double k = d / d0;
    for (size_t i = 1; i < kActVportHandles; ++i)
        preview[i] = {c.x + k * (handles[i].x - c.x), c.y + k * (handles[i].y - c.y)};
}

void ZvActVport::ScaleView(const CGePoint& p)
{
    // The distances are tested again here because the preview form cannot report that it gave up;
    // returning now avoids an empty undo step.
    const double d0 = geDistance(handles[0], handles[2]);
    const double d = geDistance(handles[0], p);
    if (!(d > 0.0) || !(d0 > 0.0))
        return;
    ZvActVportHandles moved{};
    ScaleView(p, moved);
    const double scale = viewport.ViewScale() * d / d0;
    Apply(moved, handles[0], scale > 0.0 ? &scale : nullptr, nullptr);
}

bool ZvActVport::DragGrip(const CGePoint& p)
{
    // Handle 6 is outside the range, so it cannot be dragged.
    if (grip < 0 || grip > 5)
        return false;
    if (grip == 0) {
        MoveView(p);
    } else if (grip == 1) {
        RotateView(p);
    } else if (viewport.IsFixedScale()) {
        // A corner of a fixed-scale view drags the whole view, keeping the corner under the
        // pointer. With the centre at (0,0), the corner at (50,40) and p at (60,45), the centre
        // goes to (10,5).
        const CGePoint& corner = handles[static_cast<size_t>(grip)];
        MoveView({handles[0].x + p.x - corner.x, handles[0].y + p.y - corner.y});
    } else {
        ScaleView(p);
    }
    return true;
}

// The model-space list.

ZvActVport* annFindActiveView(const ZvDbBlock& model, const ZvDbViewport& viewport)
{
    for (auto* r = static_cast<ZvActVport*>(model.ActiveViews().First()); r; r = r->NextView())
        if (&r->Viewport() == &viewport)
            return r;
    return nullptr;
}

void annUpdateActiveViews(ZvDbViewport& viewport, ZvActVport* record)
{
    if (!record && viewport.IsActive())
        if (const ZvDbBlock* model = ModelOf(viewport))
            record = annFindActiveView(*model, viewport);
    if (record)
        record->Refresh();
}

void annSetViewportActive(bool on, ZvDbBlock& model, ZvDbViewport* viewport)
{
    CYqList& list = model.ActiveViews();
    if (!viewport) {
        if (!on)
            list.Clear();
        return;
    }
    ZvActVport* record = annFindActiveView(model, *viewport);
    if (record && !on) {
        list.Delete(record);
    } else if (!record && on) {
        record = list.Append(std::make_unique<ZvActVport>(*viewport, model));
        // The constructor leaves the handles at zero, so the record needs this before its first
        // lookup.
        record->Refresh();
    }
}

ZvDbViewport* annFindViewportAt(const ZvDbBlock& block, const CGePoint& p)
{
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        ZvDbViewport* v = e->IsDeleted() ? nullptr : annAsViewport(e);
        if (v && p.x > v->Paper().left && p.x < v->Paper().right && p.y > v->Paper().bottom && p.y < v->Paper().top)
            return v;
    }
    return nullptr;
}

ZvActVport* annFindActiveViewportAt(const ZvDbBlock& model, const CGePoint& p)
{
    // Where active views overlap, the record earliest in the list wins.
    for (auto* r = static_cast<ZvActVport*>(model.ActiveViews().First()); r; r = r->NextView())
        if (r->ContainsPoint(p))
            return r;
    return nullptr;
}

ZvActVport* annGetGrippedActiveViewport(const ZvDbBlock& model)
{
    for (auto* r = static_cast<ZvActVport*>(model.ActiveViews().First()); r; r = r->NextView())
        if (r->grip >= 0)
            return r;
    return nullptr;
}

bool annPickActiveViewportGrip(ZvDbBlock& model, CGePoint& p, bool take, double tolerance)
{
    // Read before the search, so a handle taken on one record also stops a second being taken on
    // another.
    const bool anyTaken = annGetGrippedActiveViewport(model) != nullptr;
    for (auto* r = static_cast<ZvActVport*>(model.ActiveViews().First()); r; r = r->NextView())
        for (int32_t i = 0; i <= 5; ++i) {
            const CGePoint& h = r->Handles()[static_cast<size_t>(i)];
            if (std::fabs(p.x - h.x) > tolerance || std::fabs(p.y - h.y) > tolerance)
                continue;
            // The handle already taken leaves p as it is, so a drag can start from the pointer's
            // own position; other handles snap p to themselves.
            if (r->grip == i)
                return true;
            p = h;
            if (take && !anyTaken)
                r->grip = i;
            return true;
        }
    return false;
}
