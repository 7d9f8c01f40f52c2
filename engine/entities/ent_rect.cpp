// ZvDbRect: construction, copies, frame points and measures, the reporting setters, the change
// report of compound edits, transforms, explode, offset and the intersection outline.
#include "engine/entities/ent_rect.h"
#include "engine/entities/ent_shared.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_snapshot.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intershape.h"
#include "engine/geometry/ge_polyline.h"

#include <algorithm>
#include <cmath>

namespace {

// What a rounded corner takes from the perimeter and the area, per unit of radius.
inline constexpr double kRectRoundPerimeter = 0.42920367320510344; // 2 - pi / 2
// A cut corner drops two lengths of one radius each and gains their diagonal, sqrt 2 times the
// radius.
inline constexpr double kRectCutPerimeter = 0.5857864376;          // 2 - sqrt 2
// A rounded corner loses its square of one radius a side, less the quarter disc that stays inside
// it.
inline constexpr double kRectRoundArea = 0.21460183660255172;      // 1 - pi / 4

// The snapshot: centre, width, height, angle, corner radius and the chamfer flag.
#pragma pack(push, 1)
struct RectSnap {
    double x;
    double y;
    double w;
    double h;
    double a;
    double r;
    // A byte rather than a bool, so a loaded buffer may hold any value here; readers test it
    // against zero.
    uint8_t cut;
};
#pragma pack(pop)
// Six doubles and one byte make 49 only while the struct is packed; padding would change the size,
// and this stops the build before the buffers disagree with the header's constant.
static_assert(sizeof(RectSnap) == kRectSnapshotSize);

} // namespace

ZvDbRect::ZvDbRect(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeRect, ownerBlock, entityId)
{
    flags |= kEntFlagClosed;
}

std::unique_ptr<ZvDbRect> ZvDbRect::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbRect>(ownerBlock);
}

// Writes the fields straight into the new rectangle, past the setters, so no limits are applied
// and no values reported on the way. Ownership moves into the target block, and the pointer
// returned is the one AddEntity gives back. A field added to the class has to be added here by
// hand.
ZvDbEntity* ZvDbRect::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->centre = centre;
    made->width = width;
    made->height = height;
    made->angle = angle;
    made->radius = radius;
    made->chamfer = chamfer;
    made->clockwise = clockwise;
    made->startCorner = startCorner;
    made->grid = grid;
    made->gridColumns = gridColumns;
    made->gridRows = gridRows;
    return target.AddEntity(std::move(made));
}

// Frame points and measures.

CGePoint ZvDbRect::FrameToDrawing(const CGePoint& p) const
{
    return entBoxToDrawing(TurnedBox(), p);
}

void ZvDbRect::GetFramePoints(std::span<CGePoint, kRectFramePoints> points) const
{
    const EntBoxFrame frame = entBoxFramePoints(TurnedBox());
    std::copy(frame.begin(), frame.end(), points.begin());
}

double ZvDbRect::GetPerimeter() const
{
    const double sides = 2.0 * (width + height);
    if (!(radius > 0.0))
        return sides;
    // The radius counts once for each of the four corners. For 10 x 6 with radius 1 the sides give
    // 32; rounded corners leave about 30.283, cut ones about 29.657.
    return sides - 4.0 * radius * (chamfer ? kRectCutPerimeter : kRectRoundPerimeter);
}

double ZvDbRect::GetArea() const
{
    const double whole = width * height;
    if (!(radius > 0.0))
        return whole;
    // Each cut removes a triangle of half the radius squared, so four remove twice the square. For
    // 10 x 6 with radius 1 that leaves 58, against about 59.142 when rounded.
    return chamfer ? whole - 2.0 * radius * radius : whole - 4.0 * radius * radius * kRectRoundArea;
}

// Snapshots and the change report.

std::array<uint8_t, kRectSnapshotSize> ZvDbRect::Snapshot() const
{
    // Direction, start corner and grid are not part of the snapshot, so a restore leaves them
    // alone and the change report does not mention them.
    return dbSnapshotBytes(RectSnap{centre.x, centre.y, width, height, angle, radius, uint8_t{chamfer}});
}

bool ZvDbRect::SaveSnapshot(std::span<uint8_t> buffer) const
{
    return dbSnapshotSave(RectSnap{centre.x, centre.y, width, height, angle, radius, uint8_t{chamfer}}, buffer);
}

// Stores the values as they were saved, without limits, reports or a hatch update. A buffer that
// does not load returns false before any field is touched.
bool ZvDbRect::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    RectSnap s{};
    if (!dbSnapshotLoad(buffer, s))
        return false;
    centre = {s.x, s.y};
    width = s.w;
    height = s.h;
    angle = s.a;
    radius = s.r;
    chamfer = s.cut != 0;
    return true;
}

// Compares exactly, without a tolerance, so the smallest difference is reported. The rectangle
// must already hold its new values, since the current fields serve as the new side of each report.
void ZvDbRect::NotifyChanged(std::span<const uint8_t, kRectSnapshotSize> snapshot)
{
    const auto old = dbSnapshotValues<RectSnap>(snapshot);
    const std::array<double, 6> was{old.x, old.y, old.w, old.h, old.a, old.r};
    const std::array<double, 6> now{centre.x, centre.y, width, height, angle, radius};
    // The three arrays are matched by index: an identifier must stand at the same place as its
    // value in both lists, and this order is also the order of the reports.
    const std::array<int32_t, 6> ids{kRectPropX, kRectPropY, kRectPropW, kRectPropH, kRectPropAngle, kRectPropR};
    for (size_t i = 0; i < ids.size(); ++i)
        if (was[i] != now[i])
            ReportDouble(ids[i], 0, was[i], now[i]);
    if ((old.cut != 0) != chamfer)
        ReportBool(kRectPropChamfer, old.cut != 0, chamfer);
    // Runs even when no value differed.
    UpdateHatches();
}

// Closes an edit that began with Snapshot() and then wrote the fields directly. A quiet entity
// skips the hatch update along with the reports.
void ZvDbRect::EndCompoundEdit(const std::array<uint8_t, kRectSnapshotSize>& before)
{
    if (!IsQuiet())
        NotifyChanged(before);
}

void ZvDbRect::UpdateHatches()
{
    if ((flags & kEntFlagHatchBoundary) != 0 && Block())
        Block()->UpdateHatchesOf(this);
}

// Setters.

bool ZvDbRect::SetCenterX(double x)
{
    if (x == centre.x)
        return false;
    const double old = centre.x;
    centre.x = x;
    // A quiet entity still takes the value and answers true; it leaves out both the report and the
    // hatch update.
    if (IsQuiet())
        return true;
    ReportDouble(kRectPropX, 0, old, x);
    UpdateHatches();
    return true;
}

bool ZvDbRect::SetCenterY(double y)
{
    if (y == centre.y)
        return false;
    const double old = centre.y;
    centre.y = y;
    if (IsQuiet())
        return true;
    ReportDouble(kRectPropY, 0, old, y);
    UpdateHatches();
    return true;
}

bool ZvDbRect::SetCenter(const CGePoint& p)
{
    if (p == centre)
        return false;
    const CGePoint old = centre;
    centre = p;
    if (IsQuiet())
        return true;
    // Each coordinate is reported by itself, so a move along one axis produces one report, while
    // the hatches are updated once for both.
    if (old.x != p.x)
        ReportDouble(kRectPropX, 0, old.x, p.x);
    if (old.y != p.y)
        ReportDouble(kRectPropY, 0, old.y, p.y);
    UpdateHatches();
    return true;
}

void ZvDbRect::ClampRadius()
{
    radius = std::min(radius, std::min(width, height) / 2.0);
}

// The shared body of SetWidth and SetHeight; field refers to the member that propId names, and the
// two must match. For a 10 x 6 rectangle with radius 3, setting the height to 4 cuts the radius to
// 2 and reports the height 6 to 4, then the radius 3 to 2.
bool ZvDbRect::SetSide(double& field, double value, int32_t propId)
{
    // Written as a negated comparison so that a NaN is refused too.
    if (!(value > kRectMinSize))
        return false;
    if (value == field)
        return true;
    const double old = field;
    const double oldRadius = radius;
    field = value;
    // Must follow the assignment, because the limit is taken from the stored sides.
    ClampRadius();
    if (IsQuiet())
        return true;
    ReportDouble(propId, 0, old, value);
    if (radius != oldRadius)
        ReportDouble(kRectPropR, 0, oldRadius, radius);
    UpdateHatches();
    return true;
}

bool ZvDbRect::SetWidth(double w)
{
    return SetSide(width, w, kRectPropW);
}

bool ZvDbRect::SetHeight(double h)
{
    return SetSide(height, h, kRectPropH);
}

bool ZvDbRect::SetRadius(double r)
{
    // A radius too small to count becomes exactly 0, which the rest of the class reads as sharp
    // corners.
    double value = r > kRectMinSize ? r : 0.0;
    value = std::min(value, std::min(width, height) / 2.0);
    // The test comes after the limit. On a 10 x 6 rectangle a radius of 8 is stored as 3, and
    // asking for 8 again then returns false.
    if (value == radius)
        return false;
    const double old = radius;
    radius = value;
    ReportDouble(kRectPropR, 0, old, value);
    UpdateHatches();
    return true;
}

// The order of the restores does not matter this way. If the height is still 4 when a recorded
// radius of 3 comes back, SetRadius would store 2, whereas this stores 3 and the height follows
// with its own restore.
bool ZvDbRect::RestoreShape(int32_t propId, double value)
{
    double* field = nullptr;
    if (propId == kRectPropW)
        field = &width;
    else if (propId == kRectPropH)
        field = &height;
    else if (propId == kRectPropR)
        field = &radius;
    if (!field || *field == value)
        return false;
    const double old = *field;
    *field = value;
    ReportDouble(propId, 0, old, value);
    UpdateHatches();
    return true;
}

bool ZvDbRect::SetAngle(double a)
{
    // Normalised before the comparison, so a change is judged by the value that would be stored,
    // not by the argument.
    const double value = geNormAngle(a);
    if (value == angle)
        return false;
    const double old = angle;
    angle = value;
    ReportDouble(kRectPropAngle, 0, old, value);
    UpdateHatches();
    return true;
}

bool ZvDbRect::SetChamfer(bool on)
{
    if (on == chamfer)
        return false;
    chamfer = on;
    // The value differs from the old one here, so the old one is its negation.
    ReportBool(kRectPropChamfer, !on, on);
    UpdateHatches();
    return true;
}

bool ZvDbRect::SetStartCorner(uint32_t n)
{
    if (n > 3)
        return false;
    startCorner = static_cast<uint8_t>(n);
    return true;
}

bool ZvDbRect::SetResolution(int32_t n)
{
    if (!entIsCurveResolution(n))
        return false;
    ChangeCurveResolution(n, kRectPropResol);
    return true;
}

// The column count stays and the whole side changes: three columns of 2.5 make a width of 7.5.
// Going through SetWidth brings its refusal of tiny sizes, its radius limit and its reports.
bool ZvDbRect::SetCellWidth(double c)
{
    return SetWidth(gridColumns * c);
}

bool ZvDbRect::SetCellHeight(double c)
{
    return SetHeight(gridRows * c);
}

bool ZvDbRect::StoreGridColumns(int32_t n)
{
    // Checked before the narrowing cast, which could otherwise wrap a large number into the range.
    // The lower bound also keeps the divisor in CellWidth() away from zero.
    if (n < kRectGridMin || n > kRectGridMax)
        return false;
    gridColumns = static_cast<uint16_t>(n);
    return true;
}

bool ZvDbRect::StoreGridRows(int32_t n)
{
    if (n < kRectGridMin || n > kRectGridMax)
        return false;
    gridRows = static_cast<uint16_t>(n);
    return true;
}

void ZvDbRect::SetParams(const CGePoint& centrePoint, double w, double h, double r, double a, bool isChamfer,
                         bool report)
{
    const auto before = Snapshot();
    centre = centrePoint;
    if (w > kRectMinSize)
        width = w;
    if (h > kRectMinSize)
        height = h;
    if (r > kRectMinSize)
        radius = r;
    // Comes after both sides and the radius, since any of them may be a kept value. A 10 x 6
    // rectangle with radius 2 given width 3, height 0 and radius 0 ends as 3 x 6 with radius 1.5.
    ClampRadius();
    angle = a;
    chamfer = isChamfer;
    if (report)
        EndCompoundEdit(before);
}

// Transforms.

void ZvDbRect::Move(const CGePoint& vector)
{
    if (vector.x == 0.0 && vector.y == 0.0)
        return;
    const CGePoint old = centre;
    centre = centre + vector;
    if (IsQuiet())
        return;
    UpdateHatches();
    // Compares the stored results, not the vector: a component too small to alter the coordinate
    // in double precision gives no report.
    if (old.x != centre.x)
        ReportDouble(kRectPropX, 0, old.x, centre.x);
    if (old.y != centre.y)
        ReportDouble(kRectPropY, 0, old.y, centre.y);
}

void ZvDbRect::Scale(const CGePoint& base, double sx, double sy)
{
    // A zero factor would collapse the rectangle, so the call is ignored.
    if (sx == 0.0 || sy == 0.0)
        return;
    const auto before = Snapshot();
    // A rectangle stays a rectangle of its own orientation: its sides take the smaller factor.
    radius *= entBoxScaleEven(centre, width, height, base, sx, sy);
    EndCompoundEdit(before);
}

void ZvDbRect::Rotate(const CGePoint& base, double a)
{
    if (a == 0.0)
        return;
    const auto before = Snapshot();
    entBoxRotate(centre, angle, base, a);
    EndCompoundEdit(before);
}

// Maps unit vectors along the two sides and reads the length of each image as that side's factor.
// At angle 0, a scaling by 2 and 3 gives those factors for width and height, and sqrt 6, about
// 2.449, for the radius. The new angle comes from the width's image alone, so a skew between the
// sides is not kept.
void ZvDbRect::TransformPoints(const CYqList& transforms)
{
    const double c = std::cos(Angle());
    const double s = std::sin(Angle());
    const CGePoint w = entMapVector(transforms, Centre(), {c, s});
    const CGePoint h = entMapVector(transforms, Centre(), {-s, c});
    const double sw = std::hypot(w.x, w.y);
    const double sh = std::hypot(h.x, h.y);
    // A side direction mapped to nothing leaves the rectangle as it was.
    if (sw <= 0.0 || sh <= 0.0)
        return;
    CGePoint mapped = Centre();
    yqApplyTransforms(transforms, mapped.x, mapped.y);
    const double scale = std::sqrt(sw * sh);
    SetParams(mapped, Width() * sw, Height() * sh, Radius() * scale, std::atan2(w.y, w.x), IsChamfered(), false);
}

void ZvDbRect::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    const auto before = Snapshot();
    entBoxMirror(centre, angle, p1, p2);
    EndCompoundEdit(before);
}

bool ZvDbRect::Explode(int32_t* counter, ZvDbEntity** first)
{
    std::array<CGePoint, kRectFramePoints> corners{};
    // Asks for the corner points without tabulated arcs, so the rounded corners can become bulges
    // below. The test that follows also catches the 0 returned for an outline that could not be
    // made.
    const int32_t n = MakeOutline(corners, true, 0);
    ZvDbBlock* home = Block();
    if (n < 4 || !home)
        return false;
    ZvDbPolyline* made = entAddPolyline(*home, kPlineFitBulge, true, nullptr);
    if (!made)
        return false;
    made->CopyCommon(*this, true);
    for (int32_t i = 0; i < n; ++i)
        made->AddVertex(corners[static_cast<size_t>(i)], 0.0, 0.0, 0.0);
    if (radius > 0.0 && !chamfer) {
        const double bulge = clockwise ? -kRectQuarterBulge : kRectQuarterBulge;
        // Outline edges alternate between corner and side, beginning with a corner, so the even
        // vertices start the arcs. A quarter turn has a bulge of tan(22.5 degrees), about 0.4142;
        // cut corners keep the 0 given to AddVertex.
        for (int32_t i = 0; i < n; i += 2)
            made->Vertex(i)->value = bulge;
    }
    // The polyline is reported once, whatever the block's skip flag says; the flag stays as found.
    const bool skipWas = home->skipNextReport;
    home->skipNextReport = false;
    made->EndConstruction();
    home->skipNextReport = skipWas;
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

bool ZvDbRect::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    if (IsLocked() || !Block())
        return false;
    // The distance applies on both sides of the centre, which stays in place. A 10 x 6 rectangle
    // offset by 1 becomes 12 x 8; by -3 its height would be 0 and no copy is made.
    const double w = width + 2.0 * distance;
    const double h = height + 2.0 * distance;
    // A side the setters would refuse makes no copy, rather than one of the default size.
    if (!(w > kRectMinSize) || !(h > kRectMinSize))
        return false;
    // A rounded corner follows the distance until it turns sharp: radius 1 becomes 2 at distance 1
    // and 0 at -2. A corner that is sharp already stays sharp.
    const double r = radius > 0.0 ? std::max(0.0, radius + distance) : 0.0;
    ZvDbRect* made = entAddRectUnreported(*Block(), centre, w, h, r, angle, chamfer);
    if (!made)
        return false;
    // The copy was added unreported, so its common properties and extents are in place before the
    // drawing is told of it.
    made->CopyCommon(*this, true);
    made->Update();
    Block()->Drawing().OnEntityAdded(*made, false);
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

// Measures against the outline with its arcs tabulated, so near a rounded corner the result is
// that of the chords. The caller's out is written even when the answer is false.
bool ZvDbRect::SignedDistance(const CGePoint& point, double& out) const
{
    CGePolyline outline;
    OutlineToPolyline(outline, false, kRectDistanceResolution);
    out = -outline.SignedOffsetOf(point);
    return out != 0.0;
}

bool ZvDbRect::GetInterShape(CGeInterShape& shape, CGePolyline& outline) const
{
    AddOutlineTo(outline);
    if (outline.Count() == 0)
        return false;
    shape.kind = GeShapeKind::Rect;
    // The shape keeps a pointer to the caller's polyline, which must outlive it. Without an
    // outline the shape is left untouched.
    shape.outline = &outline;
    return true;
}
