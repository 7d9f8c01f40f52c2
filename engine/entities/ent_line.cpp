// ZvDbLine: construction, copies, the reporting setters, the change report of compound edits,
// transforms, and the editing helpers that trim, split and offset a line.
#include "engine/entities/ent_line.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqxmltran.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_snapshot.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <cmath>
#include <vector>

namespace {

// The nearest-end choice of MoveClosestEndTo starts from this distance.
inline constexpr double kLineClosestEndStart = 1e12;
// FilletMoveEnd moves the start when the line's direction and the taken one agree this closely.
inline constexpr double kLineFilletAngleTolerance = 1.0;

// The snapshot: start x, y, end x, y.
using LineSnap = std::array<double, 4>;
static_assert(sizeof(LineSnap) == kLineSnapshotSize);

// The order x0, y0, x1, y1 is shared with RestoreSnapshot, which reads the values by index, and
// with the property ids in NotifyPointsChanged. A change of order here has to be made in both.
LineSnap LineSnapOf(const CGePoint& a, const CGePoint& b)
{
    return {a.x, a.y, b.x, b.y};
}

} // namespace

ZvDbLine::ZvDbLine(ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(kEntTypeLine, ownerBlock, entityId), CGeLine{{0.0, 0.0}, {1.0, 0.0}}
{
}

std::unique_ptr<ZvDbLine> ZvDbLine::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbLine>(ownerBlock);
}

// The copy is filled by plain stores before the target takes ownership, so the setters and their
// reports are not involved. The extras are copied whole, arrow style pointers included, which
// means the copy starts out with the same styles as its source.
ZvDbEntity* ZvDbLine::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->start = start;
    made->end = end;
    // The test keeps a line without extras from giving its copy an allocated set of defaults.
    if (ClassSide())
        made->TakeExtras() = Extras();
    return target.AddEntity(std::move(made));
}

// A line without extras has no style pointers to show, so the visit ends at once. The drop
// afterwards covers a visit that leaves both arrows empty while the other fields are at their
// defaults.
void ZvDbLine::VisitClassRecords(DbRecordVisitor& visitor)
{
    if (!ClassSide())
        return;
    ZvLineExtras& extras = TakeExtras();
    visitor.Slot(extras.arrow0);
    visitor.Slot(extras.arrow1);
    DropDefaultExtras();
}

// Reading makes no extras: a line without them answers from one shared constant object. The cast
// relies on a line's side object being a ZvLineExtras, the type TakeExtras makes.
const ZvLineExtras& ZvDbLine::Extras() const
{
    static const ZvLineExtras defaults;
    const DbEntityClassSide* side = ClassSide();
    return side ? static_cast<const ZvLineExtras&>(*side) : defaults;
}

// Callers pair this with DropDefaultExtras, so a line whose optional fields are all default does
// not keep an allocation. The returned reference must not be used after that drop, which may
// delete the object.
ZvLineExtras& ZvDbLine::TakeExtras()
{
    if (DbEntityClassSide* side = ClassSide())
        return static_cast<ZvLineExtras&>(*side);
    auto made = std::make_unique<ZvLineExtras>();
    // The reference is taken before the pointer is moved away; the move changes the owner and
    // leaves the object where it is.
    ZvLineExtras& extras = *made;
    SetClassSide(std::move(made));
    return extras;
}

void ZvDbLine::DropDefaultExtras()
{
    const DbEntityClassSide* side = ClassSide();
    if (side && static_cast<const ZvLineExtras&>(*side).IsDefault())
        SetClassSide(nullptr);
}

// Any value other than kLineArrowStart stores the end arrow, so callers check the selector first,
// as SetArrowStyle does.
void ZvDbLine::StoreArrowStyle(ZvDbDimStyle* style, int32_t which)
{
    ZvLineExtras& extras = TakeExtras();
    (which == kLineArrowStart ? extras.arrow0 : extras.arrow1) = style;
    DropDefaultExtras();
}

double ZvDbLine::Angle() const
{
    return geAngle(start, end);
}

double ZvDbLine::Length() const
{
    return geDistance(start, end);
}

// Snapshots and the change report.

std::array<uint8_t, kLineSnapshotSize> ZvDbLine::Snapshot() const
{
    return dbSnapshotBytes(LineSnapOf(start, end));
}

bool ZvDbLine::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(LineSnapOf(start, end), buffer);
}

// The values are loaded into a local first, so a failed load leaves both ends as they were. A
// successful one stores them without a report.
bool ZvDbLine::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    LineSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    start = {v[0], v[1]};
    end = {v[2], v[3]};
    return true;
}

// The comparison is exact and made per coordinate. Moving a line by (5, 0) reports x0 and x1 and
// says nothing of y0 and y1.
void ZvDbLine::NotifyPointsChanged(std::span<const uint8_t, kLineSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<LineSnap>(snapshot);
    const LineSnap now = LineSnapOf(start, end);
    const std::array<int32_t, 4> ids{kLinePropX0, kLinePropY0, kLinePropX1, kLinePropY1};
    for (size_t i = 0; i < ids.size(); ++i)
        if (old[i] != now[i])
            ReportDouble(ids[i], 0, old[i], now[i]);
}

// Compound edits store both ends before coming here, so the reports go out when the line already
// has its final geometry. The coordinate setters differ: they report after each single value.
void ZvDbLine::EndCompoundEdit(const std::array<uint8_t, kLineSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyPointsChanged(before);
}

// Setters.

bool ZvDbLine::SetCoord(double& field, double value, int32_t propId)
{
    // A NaN passes the equality test as different and is stopped by the finite test, which also
    // refuses infinities.
    if (field == value || !std::isfinite(value))
        return false;
    const double old = field;
    field = value;
    ReportDouble(propId, 0, old, value);
    // A line that bounds a hatch has its block refresh the hatches after each stored coordinate,
    // so setting a point with both x and y changed does this twice.
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
    return true;
}

bool ZvDbLine::SetX0(double x)
{
    return SetCoord(start.x, x, kLinePropX0);
}

bool ZvDbLine::SetY0(double y)
{
    return SetCoord(start.y, y, kLinePropY0);
}

// TakeExtras may create the extras just to offer a field to SetCoord, so the drop must follow even
// when the value is refused. The result is held in a local because the drop can delete the field.
bool ZvDbLine::SetZ0(double z)
{
    const bool changed = SetCoord(TakeExtras().z0, z, kLinePropZ0);
    DropDefaultExtras();
    return changed;
}

bool ZvDbLine::SetX1(double x)
{
    return SetCoord(end.x, x, kLinePropX1);
}

bool ZvDbLine::SetY1(double y)
{
    return SetCoord(end.y, y, kLinePropY1);
}

bool ZvDbLine::SetZ1(double z)
{
    const bool changed = SetCoord(TakeExtras().z1, z, kLinePropZ1);
    DropDefaultExtras();
    return changed;
}

// The two coordinates go through separate setters: at the report of x the line still has its old
// y. SetEndPoints is the way to have both ends in place before any report.
bool ZvDbLine::SetStartPoint(const CGePoint& p)
{
    if (p == start)
        return false;
    SetX0(p.x);
    SetY0(p.y);
    return true;
}

bool ZvDbLine::SetEndPoint(const CGePoint& p)
{
    if (p == end)
        return false;
    SetX1(p.x);
    SetY1(p.y);
    return true;
}

bool ZvDbLine::SetEndPoints(const CGePoint& p0, const CGePoint& p1)
{
    if (p0 == start && p1 == end)
        return false;
    const auto before = Snapshot();
    start = p0;
    end = p1;
    EndCompoundEdit(before);
    return true;
}

// The negated comparison also refuses NaN. The new ends are worked out on a copy, since storing
// coordinates one at a time would disturb the direction being kept. For (0, 0) to (3, 4) and
// length 10 the end becomes (6, 8), and the unchanged start reports nothing.
bool ZvDbLine::SetLength(double length)
{
    if (!(length > 0.0) || length == Length())
        return false;
    CGeLine moved = *this;
    moved.SetLength(length);
    SetX0(moved.start.x);
    SetY0(moved.start.y);
    SetX1(moved.end.x);
    SetY1(moved.end.y);
    return true;
}

// The angle is normalised before it is compared, so a value outside the range of Angle can still
// count as no change. As in SetLength, a copy is turned first and its coordinates are then stored
// one by one.
bool ZvDbLine::SetAngle(double angle)
{
    const double normal = geNormAngle(angle);
    if (normal == Angle())
        return false;
    CGeLine turned = *this;
    turned.SetAngle(normal);
    SetX0(turned.start.x);
    SetY0(turned.start.y);
    SetX1(turned.end.x);
    SetY1(turned.end.y);
    return true;
}

// Zero is accepted and means no width; negative values and NaN fail the negated comparison.
bool ZvDbLine::SetWidth(double& field, double value, int32_t propId)
{
    if (!(value >= 0.0) || field == value)
        return false;
    const double old = field;
    field = value;
    ReportDouble(propId, 0, old, value);
    return true;
}

bool ZvDbLine::SetStartWidth(double w)
{
    const bool changed = SetWidth(TakeExtras().startWidth, w, kLinePropW0);
    DropDefaultExtras();
    return changed;
}

bool ZvDbLine::SetEndWidth(double w)
{
    const bool changed = SetWidth(TakeExtras().endWidth, w, kLinePropW1);
    DropDefaultExtras();
    return changed;
}

// The unchanged case returns first, so the old value passed in the report is simply the opposite
// of the new one.
bool ZvDbLine::SetSolid(bool on)
{
    if (on == IsSolid())
        return false;
    if (on)
        flags |= kEntFlagLineSolid;
    else
        flags &= ~kEntFlagLineSolid;
    // The one setter of the line that reports while its block is quiet.
    if (Block())
        Block()->Drawing().OnEntPropBool(*this, kLinePropSolid, !on, on);
    return true;
}

bool ZvDbLine::SetArrowStyle(ZvDbDimStyle* style, int32_t which)
{
    // The selector is checked before anything is read, because ArrowStyle and StoreArrowStyle both
    // treat every value but kLineArrowStart as the end arrow.
    if (which != kLineArrowStart && which != kLineArrowEnd)
        return false;
    // The line keeps a plain pointer to the style, so a style from another drawing is refused. A
    // line without a drawing can therefore take no style, though its arrow can still be removed.
    if (style && &style->Drawing() != GetDrawing())
        return false;
    ZvDbDimStyle* const old = ArrowStyle(which);
    if (old == style)
        return false;
    const uint64_t oldId = old ? old->id : 0;
    StoreArrowStyle(style, which);
    ReportIds(which == kLineArrowStart ? kLinePropArrow0 : kLinePropArrow1, oldId, style ? style->id : 0);
    return true;
}

// True says that the serial was 0 or was found in the table, not that the arrow changed: the
// answer of SetArrowStyle is dropped.
bool ZvDbLine::SetArrowStyleByKey(int32_t serial, int32_t which)
{
    if (serial == 0) {
        SetArrowStyle(nullptr, which);
        return true;
    }
    ZvDbDrawing* drw = GetDrawing();
    if (!drw)
        return false;
    for (ZvDbTableRecord* r = drw->DimStyles().FirstRecord(); r; r = r->NextRecord()) {
        if (r->Serial() == serial) {
            SetArrowStyle(static_cast<ZvDbDimStyle*>(r), which);
            return true;
        }
    }
    return false;
}

// The name is read from the text register at the moment of the call, so it has to be placed there
// beforehand.
bool ZvDbLine::SetArrowStyleByName(int32_t which)
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw ? drw->DimStyles().FindByName(apiResultText()) : nullptr;
    if (!found)
        return false;
    SetArrowStyle(static_cast<ZvDbDimStyle*>(found), which);
    return true;
}

// Transforms.

void ZvDbLine::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const auto before = Snapshot();
    start = start + vector;
    end = end + vector;
    EndCompoundEdit(before);
}

// Each end keeps its offset from the base, multiplied per axis: with base x 1 and sx 2, an x of 3
// becomes 1 + 2 * (3 - 1) = 5. Unequal factors can change the angle as well as the length.
void ZvDbLine::Scale(const CGePoint& base, double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return;
    const auto before = Snapshot();
    for (CGePoint* p : {&start, &end})
        *p = {base.x + sx * (p->x - base.x), base.y + sy * (p->y - base.y)};
    EndCompoundEdit(before);
}

void ZvDbLine::Rotate(const CGePoint& base, double angle)
{
    if (angle == 0.0)
        return;
    const auto before = Snapshot();
    geRotatePoint(start, base, angle);
    geRotatePoint(end, base, angle);
    EndCompoundEdit(before);
}

// There is no early return here, but a line whose ends the mirroring leaves exactly in place still
// reports nothing, since the snapshot comparison finds no difference.
void ZvDbLine::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    const CGeLine axis{p1, p2};
    geMirrorPoint(start, axis);
    geMirrorPoint(end, axis);
    EndCompoundEdit(before);
}

void ZvDbLine::Displace(const CGePoint&) {}

void ZvDbLine::TransformPoints(const CYqList& transforms)
{
    yqApplyTransforms(transforms, start.x, start.y);
    yqApplyTransforms(transforms, end.x, end.y);
}

bool ZvDbLine::Explode(int32_t* counter, ZvDbEntity** first)
{
    return entNoExplode(counter, first);
}

bool ZvDbLine::SignedDistance(const CGePoint& point, double& out) const
{
    out = geSignedDistToLine(*this, point);
    return true;
}

// The assignment copies just the two ends, the CGeLine part of this object. The outline parameter
// is not used for a straight line.
bool ZvDbLine::GetInterShape(CGeInterShape& shape, CGePolyline&) const
{
    shape.kind = GeShapeKind::Line;
    shape.line = *this;
    return true;
}

// Editing helpers.

void ZvDbLine::MoveNearerEndTo(const CGePoint& p)
{
    // When both ends are equally far from the point, the end is moved, not the start.
    if (geDistance(end, p) > geDistance(start, p))
        SetStartPoint(p);
    else
        SetEndPoint(p);
    Update();
}

void ZvDbLine::MoveClosestEndTo(const CGePoint& p, const CGePoint& q, int32_t* index)
{
    // The order carries the meaning of the index: index / 2 gives the end of the line and index %
    // 2 the point. Index 2, for example, is the end paired with p.
    const std::array<double, 4> distances{geDistance(start, p), geDistance(start, q), geDistance(end, p),
                                          geDistance(end, q)};
    size_t best = 0;
    // The cap makes pair 0 the fallback: when no distance is below it, the start goes to p. The
    // strict comparison in the loop keeps the earlier pair on a tie.
    double bestDistance = std::min(distances[0], kLineClosestEndStart);
    for (size_t i = 1; i < distances.size(); ++i) {
        if (distances[i] < bestDistance) {
            bestDistance = distances[i];
            best = i;
        }
    }
    const CGePoint& target = best % 2 == 0 ? p : q;
    if (best < 2)
        SetStartPoint(target);
    else
        SetEndPoint(target);
    Update();
    if (index)
        *index = static_cast<int32_t>(best % 2);
}

// The point nearer to the line is taken, q on a tie, together with its own angle. That angle then
// picks the end to move: for a line at angle 0 a taken angle near 0 moves the start, one of pi the
// end.
void ZvDbLine::FilletMoveEnd(const CGePoint& p, const CGePoint& q, double angleP, double angleQ)
{
    const bool takeQ = std::fabs(geSignedDistToLine(*this, q)) <= std::fabs(geSignedDistToLine(*this, p));
    const CGePoint& taken = takeQ ? q : p;
    const double takenAngle = takeQ ? angleQ : angleP;
    if (geAnglesNear(Angle(), takenAngle, kLineFilletAngleTolerance))
        SetStartPoint(taken);
    else
        SetEndPoint(taken);
    Update();
}

// Since entAddLine does not report the new line, the report is made here and comes last, after the
// common settings are copied and the extents computed. A listener thus receives a finished piece.
ZvDbLine* ZvDbLine::AddPiece(const CGePoint& p0, const CGePoint& p1) const
{
    ZvDbBlock* home = Block();
    if (!home)
        return nullptr;
    ZvDbLine* piece = entAddLine(*home, p0, p1);
    if (!piece)
        return nullptr;
    piece->CopyCommon(*this, true);
    piece->Update();
    home->Drawing().OnEntityAdded(*piece, false);
    return piece;
}

bool ZvDbLine::SplitIntoParts(int32_t n, int32_t* count, ZvDbLine** first)
{
    // Both outputs are cleared before the range test, so a refused call leaves no stale values
    // with the caller.
    if (count)
        *count = 0;
    if (first)
        *first = nullptr;
    if (n < 2 || n > kLineSplitMax)
        return false;
    // n parts need n + 1 division points, neighbours sharing one. For (0, 0) to (8, 0) and n = 4
    // these lie at x 0, 2, 4, 6 and 8.
    std::vector<CGePoint> points(static_cast<size_t>(n) + 1);
    if (Divide(n, points) == 0)
        return false;
    int32_t made = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        ZvDbLine* piece = AddPiece(points[i], points[i + 1]);
        // Pieces already added stay in the block when a later one fails. The call then still
        // returns true, and count tells how many were made.
        if (!piece)
            break;
        if (made == 0 && first)
            *first = piece;
        ++made;
    }
    if (count)
        *count = made;
    return made > 0;
}

bool ZvDbLine::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    if (IsLocked())
        return false;
    // A quarter turn clockwise from the line's direction: a positive distance goes to the right of
    // start to end, a negative one to the left. Offsetting (0, 0) to (10, 0) by 2 gives (0, -2) to
    // (10, -2).
    const double across = Angle() - kGeHalfPi;
    CGePoint p0 = start;
    CGePoint p1 = end;
    geMovePolar(p0, across, distance);
    geMovePolar(p1, across, distance);
    ZvDbLine* made = AddPiece(p0, p1);
    if (!made)
        return false;
    // Both outputs are written on success alone; a locked line or a failed piece leaves them
    // untouched.
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}
