// ZvDbDimAng: the setters and their change report, the arc of each mode with the text place and
// the arrowheads, snapshots, grips and transforms.
#include "engine/annotations/ann_dimang.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_undo.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_snapshot.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_intersect.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Rays at most this far apart counter-clockwise make no arc of three points.
inline constexpr double kDimAngMinSweep = 0.0001;
// The text turned by pi still counts as readable this close to its limits.
inline constexpr double kDimAngReadableSlack = 0.001;
// The arrowheads stand outside when this many times their sizes exceed the arc's length.
inline constexpr double kDimAngArrowRoom = 2.5;
// The arc point counts as on its place within this share of the radius.
inline constexpr double kDimAngSamePoint = 1e-9;

// The snapshot: the centre, the four definition points, the arc's ends, the arc point, the text
// point, the radius and the text position.
struct DimAngSnap {
    CGePoint centre;
    std::array<CGePoint, 4> dp;
    CGePoint arcStart;
    CGePoint arcEnd;
    CGePoint arcPoint;
    CGePoint textPoint;
    double radius;
    double textPos;
};
// Nine points of two doubles take 144 bytes, and the radius and text position 16 more, which makes
// 160. A new field must change the constant too, as the Edit buffer is sized by it.
static_assert(sizeof(DimAngSnap) == kDimAngSnapshotSize);

// The report ids of the coordinates, in report order, with the field each one reads.
constexpr std::array<int32_t, 12> kAngCoordIds{kDimAngPropCpX,  kDimAngPropCpY,  kDimAngPropDp1X, kDimAngPropDp1Y,
                                            kDimAngPropDp2X, kDimAngPropDp2Y, kDimAngPropDp3X, kDimAngPropDp3Y,
                                            kDimAngPropDp4X, kDimAngPropDp4Y, kDimAngPropApX,  kDimAngPropApY};

// Whether the direction a lies in the counter-clockwise sweep from `from` (inclusive) to `to`
// (exclusive).
bool AngInSweep(double a, double from, double to)
{
    // Both angles are measured from the start of the sweep, so a sweep across zero works: from 6.0
    // to 0.5, the direction 0.2 gives 0.48 against 0.78 and lies inside.
    return geNormAngle(a - from) < geNormAngle(to - from);
}

} // namespace

ZvDbDimAng::ZvDbDimAng(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbDim(kEntTypeDimAng, ownerBlock, entityId) {}

std::unique_ptr<ZvDbDimAng> ZvDbDimAng::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbDimAng>(ownerBlock);
}

ZvDbEntity* ZvDbDimAng::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    CopyDimTo(*made);
    made->g = g;
    made->arcStart = arcStart;
    made->arcEnd = arcEnd;
    // The block takes ownership of the copy; the returned pointer does not own it.
    return target.AddEntity(std::move(made));
}

// Setters.

double ZvDbDimAng::Coord(int32_t which) const
{
    if (which < 0 || which >= 12)
        return 0.0;
    // Indices run in pairs of x and y: 0 and 1 are the centre, 2 to 9 the definition points, 10
    // and 11 the arc point. Index 7 gives (7 - 2) / 2 = 2, the third definition point, and being
    // odd, its y.
    const CGePoint& p = which < 2 ? g.centre : which < 10 ? g.dp[static_cast<size_t>((which - 2) / 2)] : g.arcPoint;
    return which % 2 == 0 ? p.x : p.y;
}

// Must keep the index mapping of Coord, since NotifyChanged reads by it and SetCoord writes by it.
void ZvDbDimAng::StoreCoord(int32_t which, double value)
{
    if (which < 0 || which >= 12)
        return;
    CGePoint& p = which < 2 ? g.centre : which < 10 ? g.dp[static_cast<size_t>((which - 2) / 2)] : g.arcPoint;
    (which % 2 == 0 ? p.x : p.y) = value;
}

// The old values are copied before the caller changes anything. A snapshot is taken just when the
// entity is not quiet and its drawing is recording undo.
ZvDbDimAng::Edit::Edit(ZvDbDimAng& edited) : dim(edited), before(edited.g)
{
    const ZvDbDrawing* drw = dim.IsQuiet() ? nullptr : dim.GetDrawing();
    recording = drw && drw->UndoManager().IsRecording() && dim.SaveSnapshot(snapshot);
}

// Runs when the setter's scope ends, with the new values already in place.
ZvDbDimAng::Edit::~Edit()
{
    if (dim.IsQuiet())
        return;
    ZvDbDrawing* drw = dim.GetDrawing();
    if (!drw)
        return;
    {
        // Recording is off during the reports so that they add no undo steps of their own; the
        // inner scope ends before the single snapshot step is added.
        const DbUndoOff undo(*drw);
        dim.NotifyChanged(before);
    }
    const Given& now = dim.g;
    // An edit that set the same values again leaves no undo step.
    const bool changed = now.centre != before.centre || now.dp != before.dp || now.arcPoint != before.arcPoint ||
                         now.textPos != before.textPos;
    if (recording && changed)
        drw->UndoManager().AddEntGeometry(dim, std::vector<uint8_t>(snapshot.begin(), snapshot.end()));
}

void ZvDbDimAng::NotifyChanged(const Given& before)
{
    if (IsQuiet())
        return;
    const Given now = g;
    for (size_t i = 0; i < kAngCoordIds.size(); ++i) {
        // The old values are put back briefly so that Coord can read them by index; the new ones
        // are restored before the report goes out, so whoever handles it sees the dimension as
        // changed.
        g = before;
        const double old = Coord(static_cast<int32_t>(i));
        g = now;
        const double value = Coord(static_cast<int32_t>(i));
        if (old != value)
            ReportDouble(kAngCoordIds[i], 0, old, value);
    }
    if (before.textPos != g.textPos)
        ReportDouble(kDimAngPropTPos, 0, before.textPos, g.textPos);
}

void ZvDbDimAng::SetTwoLines(bool on)
{
    dimFlags = on ? dimFlags | kDimFlagTwoLines : dimFlags & ~kDimFlagTwoLines;
}

bool ZvDbDimAng::SetCenter(const CGePoint& p)
{
    if (TwoLines())
        return false;
    // The Edit must be a named object created before the assignment. As an unnamed temporary it
    // would end at once and find no change to report.
    const Edit edit(*this);
    g.centre = p;
    return true;
}

void ZvDbDimAng::SetDefPoint(int32_t n, const CGePoint& p)
{
    // A number outside 1 to 4 is ignored before an Edit is made.
    if (n < 1 || n > 4)
        return;
    const Edit edit(*this);
    g.dp[static_cast<size_t>(n - 1)] = p;
}

void ZvDbDimAng::SetArcPoint(const CGePoint& p)
{
    const Edit edit(*this);
    g.arcPoint = p;
}

void ZvDbDimAng::SetCoord(int32_t which, double value)
{
    // An index outside 0 to 11 stores nothing, so the Edit then finds no difference and stays
    // silent.
    const Edit edit(*this);
    StoreCoord(which, value);
}

bool ZvDbDimAng::SetTextPos(double t)
{
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(t > -kDimAngTextPosLimit && t < kDimAngTextPosLimit))
        return false;
    const Edit edit(*this);
    g.textPos = t;
    return true;
}

// The inverse of PlaceText: turns a point into a text position, using the arc left by the last
// Update. Without a sweep or radius nothing changes.
void ZvDbDimAng::SetTextPoint(const CGePoint& p, double tolerance)
{
    const double sw = Measurement();
    if (!(sw > 0.0) || !(radius > 0.0))
        return;
    const double aS = geAngle(g.centre, arcStart);
    const double b = geNormAngle(geAngle(g.centre, p) - aS);
    double t = 0.0;
    if (b <= sw) {
        // Inside the sweep the position is the share of the angle passed: 0.3 past the start of a
        // sweep of 1.2 gives 0.25.
        t = b / sw;
        double tau = tolerance;
        if (tau < 0.0)
            tau = Style() ? Style()->textHeight * Style()->overallScale * 0.5 : 0.0;
        const CGePoint middle = annPolar(g.centre, aS + sw / 2.0, radius);
        // Near the arc's middle the text snaps to exactly 0.5. A tolerance of 0 turns the snapping
        // off.
        if (tolerance != 0.0 && std::fabs(p.x - middle.x) <= tau && std::fabs(p.y - middle.y) <= tau)
            t = 0.5;
    } else if (arcLength > 0.0) {
        const CGePoint middle = annPolar(g.centre, aS + sw / 2.0, radius);
        // Outside the sweep the side of the line from the centre through the arc's middle decides
        // which end the text belongs to. On an arc of length 40, a point 10 from the start gives
        // -0.25 and one 10 from the end gives 1.25.
        if (geSideOfSegment(p, g.centre, middle) == kGePosRight)
            t = -(geDistance(arcStart, p) / arcLength);
        else
            t = geDistance(arcEnd, p) / arcLength + 1.0;
    }
    // The text grip is an edit like any other: it is reported and undone as the text position.
    SetTextPos(t);
}

// The flag is not part of the snapshot, so the change is reported directly and not through an
// Edit. The bit means hidden, hence it is cleared to show the line.
bool ZvDbDimAng::SetExtLine1(bool shown)
{
    const bool was = ExtLineShown(1);
    dimFlags = shown ? dimFlags & ~kDimAngFlagHideExt1 : dimFlags | kDimAngFlagHideExt1;
    if (was != shown)
        ReportBool(kDimAngPropExt1, was, shown);
    return true;
}

bool ZvDbDimAng::SetExtLine2(bool shown)
{
    const bool was = ExtLineShown(2);
    dimFlags = shown ? dimFlags & ~kDimAngFlagHideExt2 : dimFlags | kDimAngFlagHideExt2;
    if (was != shown)
        ReportBool(kDimAngPropExt2, was, shown);
    return true;
}

// Update.

bool ZvDbDimAng::ArcOfTwoLines()
{
    const std::array<CGePoint, 4>& dp = g.dp;
    double t = 0.0;
    // The first line runs through points 1 and 3, the second through 2 and 4, and t is the
    // crossing's place along the first. Lines that do not meet give no arc.
    if (geLineParam(CGeLine{dp[0], dp[2]}, CGeLine{dp[1], dp[3]}, t) != kGeLinesMeet || !std::isfinite(t))
        return false;
    const CGePoint c{dp[0].x + t * (dp[2].x - dp[0].x), dp[0].y + t * (dp[2].y - dp[0].y)};
    // The arc point sets the radius by its distance from the crossing, and further down its
    // direction picks the sector.
    const double r = geDistance(c, g.arcPoint);
    if (!(r > 0.0) || !std::isfinite(r))
        return false;
    // A line through the centre at its first point takes its direction from the other one.
    const double aM = c == dp[0] ? geAngle(c, dp[2]) : geAngle(c, dp[0]);
    const double aN = c == dp[1] ? geAngle(c, dp[3]) : geAngle(c, dp[1]);
    const CGePoint uM{std::cos(aM), std::sin(aM)};
    const CGePoint uN{std::cos(aN), std::sin(aN)};
    const auto along = [&](const CGePoint& p, const CGePoint& u) { return (p.x - c.x) * u.x + (p.y - c.y) * u.y; };
    // Signed distances from the centre along each line's unit vector; a negative one lies on the
    // opposite ray.
    const double s1 = along(dp[0], uM);
    const double s3 = along(dp[2], uM);
    const double s2 = along(dp[1], uN);
    const double s4 = along(dp[3], uN);
    struct Ray {
        double angle;
        double origin; // signed distance of the extension line's origin along the ray's line
        const CGePoint* unit;
    };
    // Each line gives two opposite rays, and the extension line starts at the definition point
    // farthest out in the ray's direction. With points at 3 and 8 the positive ray starts at 8;
    // the opposite ray has no point of its own and starts at 3, across the centre.
    const Ray pM{aM, std::max(s1, s3), &uM};
    const Ray nM{aM + kGePi, std::min(s1, s3), &uM};
    const Ray pN{aN, std::max(s2, s4), &uN};
    const Ray nN{aN + kGePi, std::min(s2, s4), &uN};
    std::array<std::array<const Ray*, 2>, 4> sectors{};
    // Lists the four sectors counter-clockwise, so neighbours share a ray. With the lines at 0 and
    // 1 they are 0 to 1, 1 to pi, pi to pi + 1, and from there back to 0.
    if (geNormAngle(aN - aM) < kGePi)
        sectors = {{{&pM, &pN}, {&pN, &nM}, {&nM, &nN}, {&nN, &pM}}};
    else
        sectors = {{{&pN, &pM}, {&pM, &nN}, {&nN, &nM}, {&nM, &pN}}};
    const double aP = geAngle(c, g.arcPoint);
    size_t k = 0;
    // The last sector is taken without a test, so an arc point that rounding keeps out of the
    // first three still gets a sector.
    while (k + 1 < sectors.size() && !AngInSweep(aP, sectors[k][0]->angle, sectors[k][1]->angle))
        ++k;
    const Ray& first = *sectors[k][0];
    const Ray& second = *sectors[k][1];
    // Results are stored from here on, after the checks that can fail, so a failed attempt leaves
    // the previous arc untouched.
    g.centre = c;
    radius = r;
    // Both rays of a line share one unit vector, which is why the signed origin is used and not
    // the ray's own angle.
    ext1 = {c.x + first.origin * first.unit->x, c.y + first.origin * first.unit->y};
    ext2 = {c.x + second.origin * second.unit->x, c.y + second.origin * second.unit->y};
    arcStart = annPolar(c, first.angle, r);
    arcEnd = annPolar(c, second.angle, r);
    return true;
}

bool ZvDbDimAng::ArcOfThreePoints()
{
    const CGePoint& c = g.centre;
    const CGePoint& p1 = g.dp[0];
    const CGePoint& p2 = g.dp[1];
    const double r = geDistance(c, g.arcPoint);
    // A definition point on the centre has no direction, and a zero or non-finite radius makes no
    // arc.
    if (!(r > 0.0) || !std::isfinite(r) || p1 == c || p2 == c)
        return false;
    const double aM = geAngle(c, p1);
    const double aN = geAngle(c, p2);
    if (aM == aN || geNormAngle(aN - aM) <= kDimAngMinSweep)
        return false;
    radius = r;
    // The arc point chooses between the two angles of the rays. With rays at 0 and 90 degrees, an
    // arc point at 45 gives the 90 degree arc; one at 200 gives the 270 degree arc from the second
    // ray round to the first, with the extension lines exchanged.
    if (AngInSweep(geAngle(c, g.arcPoint), aM, aN)) {
        ext1 = p1;
        ext2 = p2;
        arcStart = annPolar(c, aM, r);
        arcEnd = annPolar(c, aN, r);
    } else {
        ext1 = p2;
        ext2 = p1;
        arcStart = annPolar(c, aN, r);
        arcEnd = annPolar(c, aM, r);
    }
    return true;
}

bool ZvDbDimAng::ComputeArc()
{
    const bool made = TwoLines() ? ArcOfTwoLines() : ArcOfThreePoints();
    if (!made)
        return false;
    // Both modes leave the start and end in counter-clockwise order, so the normalised difference
    // is the measured angle in radians, and the arc length is that angle times the radius.
    const double dS = geAngle(g.centre, arcStart);
    const double sweep = geNormAngle(geAngle(g.centre, arcEnd) - dS);
    SetMeasurement(sweep);
    arcLength = std::fabs(sweep) * radius;
    // Kept when it lies there already, so that Update after Update (or after a reload) changes
    // nothing by rounding.
    const CGePoint onArc = annPolar(g.centre, dS + sweep / 4.0, radius);
    // The arc point settles a quarter of the way along the arc, which keeps it inside the chosen
    // sector for the next Update. At radius 50 it stays where it is when within 0.00000005 of that
    // place. The negated test also replaces a point whose distance is NaN.
    if (!(geDistance(onArc, g.arcPoint) <= kDimAngSamePoint * std::max(1.0, radius)))
        g.arcPoint = onArc;
    return true;
}

// Turns the text position into a point and an angle, and needs the arc and measurement from
// ComputeArc.
void ZvDbDimAng::PlaceText()
{
    const double dS = geAngle(g.centre, arcStart);
    const double dE = geAngle(g.centre, arcEnd);
    const double t = g.textPos;
    double h = dS;
    dimFlags &= ~kDimAngFlagTextOnArc;
    if (t >= 0.0 && t <= 1.0) {
        dimFlags |= kDimAngFlagTextOnArc;
        h = dS + t * Measurement();
        textPoint = annPolar(g.centre, h, radius);
    } else if (t < 0.0) {
        // Beyond an end the text follows the tangent there, away from the arc, and the excess
        // counts in arc lengths: with a length of 40, position -0.25 lies 10 before the start and
        // 1.25 lies 10 past the end.
        textPoint = annPolar(arcStart, dS - kGeHalfPi, -t * arcLength);
    } else {
        h = dE;
        textPoint = annPolar(arcEnd, dE + kGeHalfPi, (t - 1.0) * arcLength);
    }
    textAngle = geNormAngle(h + kGeHalfPi);
    const bool readable = (textAngle > 0.0 && textAngle < kGeHalfPi + kDimAngReadableSlack) ||
                          (textAngle > 3.0 * kGeHalfPi + kDimAngReadableSlack && textAngle < kGeTwoPi - kDimAngReadableSlack);
    // When the text has to be turned to be readable, its upper side changes from the centre's side
    // to the outer side. The probe point q lies half a radius towards the upper side, so the flag
    // tells whether that side is in the circle. On the arc at direction pi/2 the text is turned
    // and q is 1.5 radii out; at 5.0 it is not, and q is half a radius from the centre.
    const double b = h != 0.0 && !readable ? h + kGePi : h;
    const CGePoint q = annPolar(textPoint, b, -radius / 2.0);
    if (geDistance(g.centre, q) < radius)
        dimFlags |= kDimAngFlagTextInCircle;
    else
        dimFlags &= ~kDimAngFlagTextInCircle;
}

void ZvDbDimAng::PlaceArrows()
{
    double a1 = 0.0;
    double a2 = 0.0;
    double setback = 0.0;
    if (const ZvDbDimStyle* st = Style()) {
        st->GetArrowSize(kDimArrowFirst, a1, setback);
        st->GetArrowSize(kDimArrowSecond, a2, setback);
    }
    const double dS = geAngle(g.centre, arcStart);
    const double dE = geAngle(g.centre, arcEnd);
    // Arrowheads of 3 and 3 need 15 units: an arc of length 14 puts them outside, one of 15 keeps
    // them inside. Without a style both sizes are 0 and they count as inside.
    arrowsOutside = (a1 + a2) * kDimAngArrowRoom > arcLength;
    if (arrowsOutside) {
        // Outside, the bodies lie on the tangents beyond the arc's ends; inside, they lie on the
        // arc itself, where a size divided by the radius is an angle, so 3 at radius 50 is 0.06.
        body1 = annPolar(arcStart, dS - kGeHalfPi, a1);
        body2 = annPolar(arcEnd, dE + kGeHalfPi, a2);
    } else {
        body1 = annPolar(g.centre, dS + a1 / radius, radius);
        body2 = annPolar(g.centre, dS + (arcLength - a2) / radius, radius);
    }
}

// Both steps read the arc's ends, length and radius, and PlaceArrows divides by the radius, so
// ComputeArc must have succeeded before.
void ZvDbDimAng::UpdateDerived()
{
    PlaceText();
    PlaceArrows();
}

void ZvDbDimAng::Update()
{
    // Cleared first, so that a dimension whose points form an arc again loses the flag.
    dimFlags &= ~kDimAngFlagNoArc;
    if (!ComputeArc()) {
        dimFlags |= kDimAngFlagNoArc;
        return;
    }
    ZvDbDim::Update();
}

// Snapshots and grips.

bool ZvDbDimAng::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // The values must stand in the order of the fields of DimAngSnap.
    return dbSnapshotSave(DimAngSnap{g.centre, g.dp, arcStart, arcEnd, g.arcPoint, textPoint, radius, g.textPos},
                          buffer);
}

bool ZvDbDimAng::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    // Loaded into a local first, so a buffer that cannot be read leaves the dimension as it was.
    // The extension origins, arrow bodies, arc length and text angle are not in the snapshot and
    // stay old until the next Update.
    DimAngSnap v{};
    if (!dbSnapshotLoad(buffer, v))
        return false;
    g.centre = v.centre;
    g.dp = v.dp;
    arcStart = v.arcStart;
    arcEnd = v.arcEnd;
    g.arcPoint = v.arcPoint;
    textPoint = v.textPoint;
    radius = v.radius;
    g.textPos = v.textPos;
    return true;
}

bool ZvDbDimAng::GetGrip(int32_t n, ZvGrip& grip) const
{
    std::array<const CGePoint*, 6> at{};
    // With two lines, the two ends of the first line come before those of the second. With three
    // points the sixth entry is null, so grip 5 is refused.
    if (TwoLines())
        at = {&g.dp[0], &g.dp[2], &g.dp[1], &g.dp[3], &g.arcPoint, &textPoint};
    else
        at = {&g.centre, &g.dp[0], &g.dp[1], &g.arcPoint, &textPoint, nullptr};
    if (n < 0 || n >= static_cast<int32_t>(at.size()) || !at[static_cast<size_t>(n)])
        return false;
    grip.Init(const_cast<ZvDbDimAng*>(this), n, *at[static_cast<size_t>(n)], kGripPoint);
    return true;
}

bool ZvDbDimAng::PutGrip(int32_t n, const CGePoint& point, double, int32_t)
{
    // The definition point each grip moves (0 the centre, -1 the arc point, -2 the text).
    constexpr std::array<int32_t, 6> kThreePoints{0, 1, 2, -1, -2, -3};
    // Both tables must follow the order of GetGrip: grip 1 between two lines shows the third
    // definition point, hence the 3 here. The value -3 marks a grip that does not exist.
    constexpr std::array<int32_t, 6> kTwoLines{1, 3, 2, 4, -1, -2};
    if (n < 0 || n >= 6)
        return false;
    const int32_t what = (TwoLines() ? kTwoLines : kThreePoints)[static_cast<size_t>(n)];
    if (what == -3)
        return false;
    if (what == 0)
        SetCenter(point);
    else if (what > 0)
        SetDefPoint(what, point);
    else if (what == -1)
        SetArcPoint(point);
    else
        SetTextPoint(point, -1.0);
    // The setter's Edit has already closed, so its report and undo step hold the given change, and
    // the arc is then formed anew from it.
    Update();
    return true;
}

// Transforms: the seven given points move; the derived ones follow with the next Update.

template <class Fn> void ZvDbDimAng::EachPoint(Fn&& fn)
{
    // The points go through whatever the mode, including those the current mode does not read. The
    // text point is no given value, so its shift is not reported.
    for (CGePoint* p : {&g.dp[0], &g.dp[1], &g.dp[2], &g.dp[3], &g.centre, &g.arcPoint, &textPoint})
        fn(*p);
}

void ZvDbDimAng::Move(const CGePoint& vector)
{
    const Edit edit(*this);
    EachPoint([&](CGePoint& p) { p = p + vector; });
}

// The radius and arc ends are not scaled here; the next Update measures them from the moved
// points, so unequal factors can change the angle. With base 10 and factor 0.5, an x of 14 becomes
// 12.
void ZvDbDimAng::Scale(const CGePoint& base, double sx, double sy)
{
    const Edit edit(*this);
    EachPoint([&](CGePoint& p) { p = {base.x + (p.x - base.x) * sx, base.y + (p.y - base.y) * sy}; });
}

void ZvDbDimAng::Rotate(const CGePoint& base, double a)
{
    const Edit edit(*this);
    EachPoint([&](CGePoint& p) { geRotatePoint(p, base, a); });
}

void ZvDbDimAng::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    // A mirrored arc runs the other way round, so the extension lines change places.
    const bool shown1 = ExtLineShown(1);
    // Both states are read before either is set; otherwise the second line would receive the value
    // just written to the first.
    const bool shown2 = ExtLineShown(2);
    SetExtLine1(shown2);
    SetExtLine2(shown1);
    // Created after the flags, which report themselves; the Edit covers the mirrored points.
    const Edit edit(*this);
    // The definition points keep their numbers. Rays at 0 and 90 degrees mirrored in the x axis
    // lie at 0 and 270, with the arc point between 270 and 360, so the next Update starts the arc
    // at the second point.
    const CGeLine axis{p1, p2};
    EachPoint([&](CGePoint& p) { geMirrorPoint(p, axis); });
}
