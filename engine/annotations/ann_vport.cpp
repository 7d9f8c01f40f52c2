// ZvDbViewport: construction, copies, the paper rectangle and view with their reporting setters,
// the model area shown, regeneration, grips, transforms and the layer overrides.
#include "engine/annotations/ann_vport.h"

#include "engine/annotations/ann_actvport.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_snapshot.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

// Keeps a paper rectangle, a view into model space and a list of layer overrides, and changes them
// so that undo and the active view can follow. A change made through Finish takes Current() first,
// assigns the fields, then hands over the old values, so that each difference is reported and the
// views are refreshed. The extents come from the paper rectangle through Update, which Finish does
// not call; PutGrip and RestoreField call it themselves. The model area is not stored but worked
// out from paper size, view scale, centre and angle. An override starts with its layer's current
// values and is found again by the layer's id.
ZvVpLayer::ZvVpLayer(ZvDbLayer& source)
    : CYqObject(source.id, 0, 0),
      layer(&source),
      on(source.IsVisible()),
      color(source.Color()),
      fillColor(source.FillColor()),
      linetype(source.Linetype()),
      lineweight(source.Lineweight())
{
}

ZvDbViewport::ZvDbViewport(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeViewport, ownerBlock, entityId)
{
    flags |= kEntFlagClosed;
}

ZvDbViewport::~ZvDbViewport() = default;

// Null for a null entity and for one of another type; the type code is tested before the cast.
ZvDbViewport* annAsViewport(ZvDbEntity* entity)
{
    return entity && entity->TypeCode() == kEntTypeViewport ? dynamic_cast<ZvDbViewport*>(entity) : nullptr;
}

ZvDbEntity* ZvDbViewport::Clone(ZvDbBlock& target) const
{
    // The fields are assigned directly, not through the setters, so copying reports no property
    // changes. The active state is not taken over: the copy starts inactive. The target block
    // receives ownership.
    auto made = std::make_unique<ZvDbViewport>(&target);
    made->paper = paper;
    made->viewCentre = viewCentre;
    made->viewScale = viewScale;
    made->viewAngle = viewAngle;
    made->border = border;
    return target.AddEntity(std::move(made));
}

// Geometry.

void ZvDbViewport::Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const
{
    // The corners run left-bottom, left-top, right-top, right-bottom, the same order as
    // GetModelOutline and grips 1 to 4. The border flag plays no part here.
    const std::array<CGePoint, 4> corners{
        {{paper.left, paper.bottom}, {paper.left, paper.top}, {paper.right, paper.top}, {paper.right, paper.bottom}}};
    CGePolyline outline;
    outline.SetPoints(corners, true);
    outline.Transform(xform);
    gePlineListAdd(items, outline, 0);
}

void ZvDbViewport::Update()
{
    SetExtents(paper);
}

// The view scale is model units per paper unit: paper 10 wide at scale 2 shows 20 model units,
// from 10 left to 10 right of the view centre. Resizing the paper rectangle therefore changes the
// model area shown, while moving it does not.
void ZvDbViewport::GetModelOutline(CGePolyline& outline) const
{
    const double w = (paper.right - paper.left) * viewScale;
    const double h = (paper.top - paper.bottom) * viewScale;
    const CGePoint& c = viewCentre;
    const std::array<CGePoint, 4> corners{{{c.x - w / 2, c.y - h / 2},
                                           {c.x - w / 2, c.y + h / 2},
                                           {c.x + w / 2, c.y + h / 2},
                                           {c.x + w / 2, c.y - h / 2}}};
    outline.SetPoints(corners, true);
    if (viewAngle != 0.0)
        outline.Rotate(c, -viewAngle);
}

// After a turn two opposite corners no longer span the outline. A square turned by 45 degrees has
// corners 0 and 2 on one axis, a box without width or height, so corners 1 and 3 must be added as
// well.
CGeRect ZvDbViewport::GetModelExtents() const
{
    CGePolyline outline;
    GetModelOutline(outline);
    std::array<CGePoint, 4> p{};
    outline.GetPoints(p);
    CGeRect box = yqRectFromCorners(p[0], p[2]);
    geRectExtend(p[1], box);
    geRectExtend(p[3], box);
    return box;
}

// Snapshots.

bool ZvDbViewport::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // The snapshot: the paper rectangle.
    using VportSnap = std::array<double, 4>;
    // GetSnapshotSize promises this many bytes, so the stored type has to stay at four doubles, 4
    // * 8 = 32.
    static_assert(sizeof(VportSnap) == kVportSnapshotSize);
    return dbSnapshotSave(VportSnap{paper.left, paper.bottom, paper.right, paper.top}, buffer);
}

// The values come back in the order SaveSnapshot wrote them. Only the rectangle is set, with no
// report, view refresh or Update here; a buffer that fails to load leaves the viewport as it was.
bool ZvDbViewport::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    std::array<double, 4> v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    paper = {v[0], v[1], v[2], v[3]};
    return true;
}

// Setters: each reports the values that changed and refreshes the active view.

void ZvDbViewport::Finish(const Values& before)
{
    // The three arrays run in parallel: entry i of was, now and ids must mean the same field.
    // Width and height have no entry, since changing them shows up as a change of right or top.
    const std::array<double, 8> was{before.paper.left, before.paper.bottom, before.paper.right, before.paper.top,
                                    before.centre.x,   before.centre.y,     before.scale,       before.angle};
    const std::array<double, 8> now{paper.left, paper.bottom, paper.right, paper.top,
                                    viewCentre.x, viewCentre.y, viewScale, viewAngle};
    const std::array<int32_t, 8> ids{kVportPropLeft,  kVportPropBottom, kVportPropRight, kVportPropTop,
                                     kVportPropViewX, kVportPropViewY,  kVportPropScale, kVportPropAngle};
    for (size_t i = 0; i < ids.size(); ++i)
        if (was[i] != now[i])
            ReportDouble(ids[i], 0, was[i], now[i]);
    UpdateViews();
}

// Restores left <= right and bottom <= top after one side has moved past the other.
void ZvDbViewport::OrderPaper()
{
    if (paper.left > paper.right)
        std::swap(paper.left, paper.right);
    if (paper.bottom > paper.top)
        std::swap(paper.bottom, paper.top);
}

// Stores the sides as given, without ordering them; PutGrip sorts its values before calling.
void ZvDbViewport::SetPaperRect(double left, double bottom, double right, double top)
{
    const Values before = Current();
    paper = {left, bottom, right, top};
    Finish(before);
}

// Shifts the rectangle and keeps its width: 0 to 10 with x = 3 becomes 3 to 13. The width must be
// read before left is overwritten.
void ZvDbViewport::SetLeft(double x)
{
    const Values before = Current();
    const double w = paper.right - paper.left;
    paper.left = x;
    paper.right = x + w;
    OrderPaper();
    Finish(before);
}

void ZvDbViewport::SetBottom(double y)
{
    const Values before = Current();
    const double h = paper.top - paper.bottom;
    paper.bottom = y;
    paper.top = y + h;
    OrderPaper();
    Finish(before);
}

// Resizes, unlike SetLeft: the left side stays. A value beyond it swaps the two, so 0 to 10 with x
// = -4 becomes -4 to 0, and both sides are reported.
void ZvDbViewport::SetRight(double x)
{
    const Values before = Current();
    paper.right = x;
    OrderPaper();
    Finish(before);
}

void ZvDbViewport::SetTop(double y)
{
    const Values before = Current();
    paper.top = y;
    OrderPaper();
    Finish(before);
}

// Left stays and right follows: left 2 with width 5 gives right 7. A width not above 0 changes
// nothing and returns false.
bool ZvDbViewport::SetWidth(double w)
{
    const Values before = Current();
    if (w > 0.0)
        paper.right = paper.left + w;
    Finish(before);
    return w > 0.0;
}

bool ZvDbViewport::SetHeight(double h)
{
    const Values before = Current();
    if (h > 0.0)
        paper.top = paper.bottom + h;
    Finish(before);
    return h > 0.0;
}

// A scale not above 0 keeps the old one, but the centre and angle are still taken.
void ZvDbViewport::SetView(const CGePoint& centre, double scale, double angle)
{
    const Values before = Current();
    viewCentre = centre;
    if (scale > 0.0)
        viewScale = scale;
    viewAngle = geNormAngle(angle);
    Finish(before);
}

void ZvDbViewport::SetViewAsGiven(const CGePoint& centre, double scale, double angle)
{
    const Values before = Current();
    viewCentre = centre;
    viewScale = scale;
    viewAngle = angle;
    Finish(before);
}

// Reports by itself instead of through Finish, because the view refresh is optional here. The
// negated test also refuses NaN, which a plain scale <= 0 would let through.
bool ZvDbViewport::SetScale(bool refresh, double scale)
{
    if (!(scale > 0.0))
        return false;
    const double old = viewScale;
    viewScale = scale;
    if (old != scale)
        ReportDouble(kVportPropScale, 0, old, scale);
    if (refresh)
        UpdateViews();
    return true;
}

void ZvDbViewport::SetViewCentreX(double x)
{
    const Values before = Current();
    viewCentre.x = x;
    Finish(before);
}

void ZvDbViewport::SetViewCentreY(double y)
{
    const Values before = Current();
    viewCentre.y = y;
    Finish(before);
}

void ZvDbViewport::SetViewAngle(double angle)
{
    const Values before = Current();
    viewAngle = angle;
    Finish(before);
}

// The flag is not among the values Finish compares, so it is reported here, and only on a real
// change. No view refresh is needed, as the view itself stays the same.
void ZvDbViewport::SetFixedScale(bool on)
{
    if (on == IsFixedScale())
        return;
    flags = on ? (flags | kEntFlagVportFixedScale) : (flags & ~kEntFlagVportFixedScale);
    ReportBool(kVportPropFixScale, !on, on);
}

// Assigns one raw field without OrderPaper or the width-keeping of SetLeft. Fields may come back
// one at a time: going from 20..30 back to 0..10, restoring right first gives 20..10 for a moment,
// and a swap there would put the next value on the wrong side.
void ZvDbViewport::RestoreField(int32_t propId, double value)
{
    const Values before = Current();
    switch (propId) {
    case kVportPropLeft:
        paper.left = value;
        break;
    case kVportPropBottom:
        paper.bottom = value;
        break;
    case kVportPropRight:
        paper.right = value;
        break;
    case kVportPropTop:
        paper.top = value;
        break;
    case kVportPropViewX:
        viewCentre.x = value;
        break;
    case kVportPropViewY:
        viewCentre.y = value;
        break;
    case kVportPropScale:
        viewScale = value;
        break;
    case kVportPropAngle:
        viewAngle = value;
        break;
    default:
        // An unknown id leaves without a report or refresh.
        return;
    }
    Finish(before);
    Update();
}

void ZvDbViewport::UpdateViews()
{
    annUpdateActiveViews(*this, nullptr);
}

// Grips and transforms.

bool ZvDbViewport::GetGrip(int32_t n, ZvGrip& grip) const
{
    // Grip 0 is the centre and 1 to 4 are the corners; PutGrip's cases rely on these numbers.
    const std::array<CGePoint, 5> at{{{(paper.left + paper.right) / 2, (paper.bottom + paper.top) / 2},
                                      {paper.left, paper.bottom},
                                      {paper.left, paper.top},
                                      {paper.right, paper.top},
                                      {paper.right, paper.bottom}}};
    if (n < 0 || n > kVportGripLast)
        return false;
    grip.Init(const_cast<ZvDbViewport*>(this), n, at[static_cast<size_t>(n)], kGripPoint);
    return true;
}

// Grip 0 moves the whole rectangle, while a corner grip moves its two sides and leaves the
// opposite corner fixed. Dragging past that corner is allowed, as the sides are sorted afterwards:
// 0,0,10,10 with grip 3 at (-5,4) becomes -5,0,0,4.
bool ZvDbViewport::PutGrip(int32_t n, const CGePoint& p, double, int32_t)
{
    CGeRect r = paper;
    switch (n) {
    case 0: {
        const double dx = p.x - (r.left + r.right) / 2;
        const double dy = p.y - (r.bottom + r.top) / 2;
        r = {r.left + dx, r.bottom + dy, r.right + dx, r.top + dy};
        break;
    }
    case 1:
        r.left = p.x;
        r.bottom = p.y;
        break;
    case 2:
        r.left = p.x;
        r.top = p.y;
        break;
    case 3:
        r.right = p.x;
        r.top = p.y;
        break;
    case 4:
        r.right = p.x;
        r.bottom = p.y;
        break;
    default:
        return false;
    }
    SetPaperRect(std::min(r.left, r.right), std::min(r.bottom, r.top), std::max(r.left, r.right),
                 std::max(r.bottom, r.top));
    Update();
    return true;
}

void ZvDbViewport::Move(const CGePoint& v)
{
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const Values before = Current();
    paper = {paper.left + v.x, paper.bottom + v.y, paper.right + v.x, paper.top + v.y};
    Finish(before);
}

// The centre is scaled about the base and the half sizes by the absolute factors, so a negative
// factor mirrors the position without inverting the rectangle: 0 to 10 with base 0 and sx = -2
// gives centre -10 and -20 to 0. The view scale stays.
void ZvDbViewport::Scale(const CGePoint& base, double sx, double sy)
{
    const Values before = Current();
    const CGePoint c{base.x + sx * ((paper.left + paper.right) / 2 - base.x),
                     base.y + sy * ((paper.bottom + paper.top) / 2 - base.y)};
    const double w2 = (paper.right - paper.left) / 2 * std::fabs(sx);
    const double h2 = (paper.top - paper.bottom) / 2 * std::fabs(sy);
    paper = {c.x - w2, c.y - h2, c.x + w2, c.y + h2};
    Finish(before);
}

// Only the centre turns about the base; the rectangle stays parallel to the axes with its size,
// and the view angle is untouched. Paper 0,0,10,4 whose centre goes from (5,2) to (-2,5) becomes
// -7,3,3,7.
void ZvDbViewport::Rotate(const CGePoint& base, double angle)
{
    const Values before = Current();
    CGePoint c{(paper.left + paper.right) / 2, (paper.bottom + paper.top) / 2};
    const double w2 = (paper.right - paper.left) / 2;
    const double h2 = (paper.top - paper.bottom) / 2;
    geRotatePoint(c, base, angle);
    paper = {c.x - w2, c.y - h2, c.x + w2, c.y + h2};
    Finish(before);
}

// Layer overrides.

ZvVpLayer* ZvDbViewport::AddVpLayer(ZvDbLayer& shown)
{
    if (FindVpLayer(shown))
        return nullptr;
    return vpLayers.Append(std::make_unique<ZvVpLayer>(shown));
}

// Compares ids rather than pointers, so each override's id has to match its layer's;
// VisitClassRecords keeps it so.
ZvVpLayer* ZvDbViewport::FindVpLayer(const ZvDbLayer& shown) const
{
    for (auto* o = static_cast<ZvVpLayer*>(vpLayers.First()); o; o = o->NextOverride())
        if (o->id == shown.id)
            return o;
    return nullptr;
}

bool ZvDbViewport::RemoveVpLayer(const ZvDbLayer& shown)
{
    ZvVpLayer* o = FindVpLayer(shown);
    return o && vpLayers.Delete(o);
}

// The Contains test comes first so that an override from another viewport's list is refused.
bool ZvDbViewport::DeleteVpLayer(ZvVpLayer& override)
{
    return vpLayers.Contains(&override) && vpLayers.Delete(&override);
}

void ZvDbViewport::VisitClassRecords(DbRecordVisitor& visitor)
{
    for (auto* o = static_cast<ZvVpLayer*>(vpLayers.First()); o; o = o->NextOverride()) {
        // The layer slot must be visited before the id is taken from it below, or the id would
        // still be that of the old layer.
        visitor.Slot(o->layer);
        visitor.Slot(o->linetype);
        // A copy into another drawing names that drawing's layer, and the override follows it.
        if (o->layer)
            o->id = o->layer->id;
    }
}
