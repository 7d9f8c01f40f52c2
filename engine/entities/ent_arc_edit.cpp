// ZvDbArc: the constructions that give it a whole new geometry, the end editing of the trim and
// fillet commands, splits, the transform of a shape's arc, explode and offset.
#include "engine/entities/ent_arc.h"

#include "engine/base/yqxmltran.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

// Division points kept on the stack; more take room from the heap.
inline constexpr size_t kArcSplitLocalPoints = 100;
// The tabulation of an explode: a full turn at the finest resolution, the end and a centre.
inline constexpr size_t kArcExplodePoints = 516;

} // namespace

// The points become a polyline in the source's own block, with the source's common properties.
// Without a block or without points the result is null and nothing is added.
ZvDbPolyline* entAddExplodePolyline(const ZvDbEntity& source, std::span<const CGePoint> points, bool closed)
{
    ZvDbBlock* home = source.Block();
    if (!home || points.empty())
        return nullptr;
    ZvDbPolyline* made = entAddPolyline(*home, kPlineFitBulge, closed, nullptr);
    if (!made)
        return nullptr;
    made->CopyCommon(source, true);
    // The closed state is the polyline's own, whatever the source's flags say.
    made->SetClosed(closed);
    for (const CGePoint& p : points)
        made->AddVertex(p, 0.0, 0.0, 0.0);
    // Complete, not under construction, without a report of its own: the one report follows.
    const bool skipWas = home->skipNextReport;
    home->skipNextReport = true;
    made->EndConstruction();
    // The earlier value is put back instead of false, so a suppression that was already in force
    // before the call remains.
    home->skipNextReport = skipWas;
    // The polyline is brought up to date after its last vertex and before the drawing hears of it,
    // so listeners meet a finished entity.
    made->Update();
    home->Drawing().OnEntityAdded(*made, false);
    return made;
}

// The construction works on a copy of the shape, which is taken over once it has succeeded; a
// refused one leaves the arc as it was. The snapshot has to be taken before the copy back, since
// EndCompoundEdit gets it as the old state of the whole edit.
template <class Fn> bool ZvDbArc::SetWhole(Fn&& construct)
{
    const auto before = Snapshot();
    CGeArc shape;
    shape.Copy(*this);
    if (!construct(shape))
        return false;
    CGeArc::Copy(shape);
    EndCompoundEdit(before);
    return true;
}

bool ZvDbArc::SetBy3Points(const CGePoint& s, const CGePoint& m, const CGePoint& e)
{
    return SetWhole([&](CGeArc& a) { return a.Set3P(s, m, e); });
}

bool ZvDbArc::SetByCenterStartEnd(const CGePoint& c, const CGePoint& s, const CGePoint& e, bool clockwise)
{
    return SetWhole([&](CGeArc& a) { return a.SetCSE(c, s, e, clockwise); });
}

bool ZvDbArc::SetByStartEndAngle(const CGePoint& s, const CGePoint& e, double angle)
{
    return SetWhole([&](CGeArc& a) { return a.SetSEA(s, e, angle); });
}

bool ZvDbArc::SetByStartEndDirection(const CGePoint& s, double direction, const CGePoint& e)
{
    return SetWhole([&](CGeArc& a) { return a.SetSDE(s, direction, e); });
}

bool ZvDbArc::SetByStartEndRadius(const CGePoint& s, const CGePoint& e, bool clockwise, double r)
{
    return SetWhole([&](CGeArc& a) { return a.SetSER(s, e, clockwise, false, r); });
}

// The nearer end moves to p while the centre, the other end and the direction stay; a tie moves
// the end. For a counterclockwise arc about (0,0) from (5,0) to (0,5), p = (4,3) is 3.16 from the
// start and 4.47 from the end, so the start moves.
void ZvDbArc::MoveNearerEndTo(const CGePoint& p)
{
    const CGePoint s = GetStartPoint();
    const CGePoint e = GetEndPoint();
    const bool clockwise = sweep < 0.0;
    const CGePoint c = centre;
    if (geDistance(e, p) <= geDistance(s, p))
        SetByCenterStartEnd(c, s, p, clockwise);
    else
        SetByCenterStartEnd(c, p, e, clockwise);
    Update();
}

void ZvDbArc::FilletMoveEnd(const CGePoint& a, const CGePoint& b)
{
    const bool takeB = std::fabs(CGeArc::SignedDistance(b)) <= std::fabs(CGeArc::SignedDistance(a));
    MoveNearerEndTo(takeB ? b : a);
}

// The add runs with its report suppressed, so the drawing is told once, after the common
// properties, the flag and the extents are final. SplitIntoParts and Offset both build their
// results here; a source without a block gives null.
ZvDbArc* entAddArcPiece(const ZvDbEntity& source, const CGeArc& shape)
{
    ZvDbBlock* home = source.Block();
    if (!home)
        return nullptr;
    home->skipNextReport = true;
    ZvDbArc* piece = entAddArc(*home, shape.centre, shape.radius, shape.startAngle, shape.sweep);
    home->skipNextReport = false;
    if (!piece)
        return nullptr;
    piece->CopyCommon(source, true);
    // A sector, or a circle, closes its own outline; the new arc is open.
    piece->flags &= ~kEntFlagClosed;
    piece->Update();
    home->Drawing().OnEntityAdded(*piece, false);
    return piece;
}

// Both outputs are cleared before the first check, so they are defined on each failure. The pieces
// are added beside this arc, which is not removed here.
bool ZvDbArc::SplitIntoParts(int32_t n, int32_t* count, ZvDbArc** first)
{
    if (count)
        *count = 0;
    if (first)
        *first = nullptr;
    if (n < 2 || n > kArcSplitMax)
        return false;
    std::array<CGePoint, kArcSplitLocalPoints + 2> local{};
    std::vector<CGePoint> heap;
    std::span<CGePoint> points(local);
    // The room asked for is n + 2 points: 100 parts need 102 and fit the local array, while 101
    // parts need 103 and go to the heap.
    if (static_cast<size_t>(n) + 2 > local.size()) {
        heap.resize(static_cast<size_t>(n) + 2);
        points = heap;
    }
    if (Divide(points, n) == 0)
        return false;
    const bool clockwise = sweep < 0.0;
    int32_t made = 0;
    // Part k runs from point k - 1 to point k, so n parts use the points 0 to n. A part that
    // cannot be constructed is skipped; a failed add ends the loop but keeps the pieces already
    // made.
    for (int32_t k = 1; k <= n; ++k) {
        CGeArc part{1.0, 0.0, 1.0, {}, 0};
        if (!part.SetCSE(centre, points[static_cast<size_t>(k - 1)], points[static_cast<size_t>(k)], clockwise))
            continue;
        ZvDbArc* piece = entAddArcPiece(*this, part);
        if (!piece)
            break;
        if (made == 0 && first)
            *first = piece;
        ++made;
    }
    if (count)
        *count = made;
    // One piece is enough for success, so the caller should read the count instead of assuming n.
    return made > 0;
}

// The arc is fitted again through its three moved points, so a mirrored arc gets its new direction
// from their order.
void ZvDbArc::TransformPoints(const CYqList& transforms)
{
    CGePoint s = GetStartPoint();
    CGePoint m = MiddlePoint();
    CGePoint e = GetEndPoint();
    for (CGePoint* p : {&s, &m, &e})
        yqApplyTransforms(transforms, p->x, p->y);
    Set3P(s, m, e);
}

// The arc becomes one polyline, closed for a sector. The outputs are written on success alone, and
// the arc itself is not removed here.
bool ZvDbArc::Explode(int32_t* counter, ZvDbEntity** first)
{
    const ZvDrwSettings& settings = DrawingSettings();
    if (!settings.explodeArcs)
        return false;
    // An explode has no step to adapt to, so a resolution of 0 or below takes the drawing's count.
    const int32_t n = CurveResolution() > 0 ? CurveResolution() : settings.arcResolution;
    std::array<CGePoint, kArcExplodePoints> points{};
    const int count = GetPoints(n, points, true);
    ZvDbPolyline* made = entAddExplodePolyline(*this, std::span<const CGePoint>(points.data(), static_cast<size_t>(count)),
                                               IsSector());
    if (!made)
        return false;
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}

bool ZvDbArc::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    if (IsLocked())
        return false;
    // An offset onto or past the centre leaves no arc: refused rather than made at radius 1.
    const double grown = radius + distance;
    // The distance is signed: radius 5 with -2 gives 3, with -5 it gives 0 and is refused. Written
    // as a negated comparison, the test also refuses a NaN.
    if (!(grown > kArcMinRadius))
        return false;
    CGeArc shape;
    shape.Copy(*this);
    shape.radius = grown;
    ZvDbArc* made = entAddArcPiece(*this, shape);
    if (!made)
        return false;
    if (counter)
        *counter = 1;
    if (first)
        *first = made;
    return true;
}
