// Contours from tables of cuts, laid into a drawing through the engine, and the sample part.
#include "app/cam/cam_contours.h"

#include "app/shell/ks_engine_ids.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Turns a table of cuts into engine entities. A running point starts at the contour's start and
// moves to each cut's end, so a cut stores only where it ends. Arcs get their extent from Sweep,
// which feeds both the arc entities and the polyline bulges, and OnLayer finishes every entity and
// reports a refusal.
constexpr double kPi = std::numbers::pi;
// Ends closer than this make an arc a full circle.
constexpr double kSamePoint = 1e-9;

// The signed sweep of an arc from (sx, sy) to the cut's end in the cut's turn, in (0, 2pi] by size.
double Sweep(double sx, double sy, const KsCamCut& cut)
{
    // Needs an arc; callers sort out lines first. The raw difference can point the wrong way
    // round: the plate's last corner, clockwise from (10, 0) to (0, 10) around (10, 10), gives pi
    // - (-pi/2) = 3pi/2, and one turn less makes it -pi/2.
    const double a0 = std::atan2(sy - cut.cy, sx - cut.cx);
    const double a1 = std::atan2(cut.y - cut.cy, cut.x - cut.cx);
    double sweep = a1 - a0;
    if (cut.turn == KsCamCut::kCcw) {
        while (sweep <= kSamePoint) sweep += 2 * kPi;
    } else {
        while (sweep >= -kSamePoint) sweep -= 2 * kPi;
    }
    return sweep;
}

bool FullCircle(double sx, double sy, const KsCamCut& cut)
{
    return cut.turn != KsCamCut::kLine && std::fabs(cut.x - sx) < kSamePoint && std::fabs(cut.y - sy) < kSamePoint;
}

bool OnLayer(ZVHANDLE entity, std::u16string_view layer)
{
    if (entity <= 0) return false;
    // The copy supplies the closing zero that a string_view does not promise.
    const std::u16string name(layer);
    return zvPropPutStr(entity, CAD_PROP_ENT_LAYER, reinterpret_cast<const ZVCHAR*>(name.c_str())) != 0;
}

bool AddPolyline(ZVHANDLE block, const KsCamContour& contour)
{
    zvPlineAddVer(0, 1, 0, 0);
    double x = contour.x, y = contour.y;
    for (const KsCamCut& cut : contour.cuts) {
        // A vertex carries the bulge of the cut that leaves it, hence the 0 on the last one. A
        // counter-clockwise half circle gives tan(pi/4) = 1; clockwise arcs come out negative.
        const double bulge = cut.turn == KsCamCut::kLine ? 0.0 : std::tan(Sweep(x, y, cut) / 4);
        zvPlineAddVer2(0, 0, x, y, bulge, 0, 0);
        x = cut.x;
        y = cut.y;
    }
    zvPlineAddVer2(0, 0, x, y, 0, 0, 0);
    return OnLayer(zvBlockAddPolyline(block, CAD_PLFIT_NONE, 0, 0), contour.layer);
}

} // namespace

bool CAM_AddContour(ZVHANDLE ADrawing, const KsCamContour& AContour)
{
    const ZVHANDLE block = zvDrwGetFirstObject(ADrawing, CAD_OBJ_BLOCK);
    if (block <= 0) return false;
    if (AContour.asPolyline) return AddPolyline(block, AContour);
    double x = AContour.x, y = AContour.y;
    for (const KsCamCut& cut : AContour.cuts) {
        ZVHANDLE entity = 0;
        if (cut.turn == KsCamCut::kLine) {
            entity = zvBlockAddLine(block, x, y, cut.x, cut.y);
        } else if (FullCircle(x, y, cut)) {
            entity = zvBlockAddCircle(block, cut.cx, cut.cy, std::hypot(x - cut.cx, y - cut.cy), 0);
            if (entity > 0 && cut.turn == KsCamCut::kCw) zvPropPutBool(entity, CAD_PROP_CIRCLE_DIRCW, 1);
        } else {
            // The radius comes from the running point, not the cut's end, and the sign of the
            // sweep carries the turn.
            entity = zvBlockAddArc(block, cut.cx, cut.cy, std::hypot(x - cut.cx, y - cut.cy),
                                   std::atan2(y - cut.cy, x - cut.cx), Sweep(x, y, cut));
        }
        // Stops at the first refusal; entities laid before it stay in the drawing.
        if (!OnLayer(entity, AContour.layer)) return false;
        x = cut.x;
        y = cut.y;
    }
    return true;
}

std::span<const KsCamContour> CAM_SamplePart()
{
    using C = KsCamCut;
    constexpr auto hole = [](double cx, double cy) {
        return KsCamContour{u"Innercontour-Clockwise", cx + 6, cy, {{cx + 6, cy, cx, cy, C::kCw}}};
    };
    // Static, because the returned span points into it. The outer contour's last cut returns to
    // its start (0, 10), which closes the plate.
    static const std::vector<KsCamContour> part{
        hole(20, 20), hole(100, 20), hole(100, 60), hole(20, 60),
        {u"Innercontour-Counterclockwise", 45, 34,
         {{75, 34}, {75, 46, 75, 40, C::kCcw}, {45, 46}, {45, 34, 45, 40, C::kCcw}}},
        {u"Outercontour-Clockwise", 0, 10,
         {{0, 70}, {10, 80, 10, 70, C::kCw}, {110, 80}, {120, 70, 110, 70, C::kCw}, {120, 10},
          {110, 0, 110, 10, C::kCw}, {10, 0}, {0, 10, 10, 10, C::kCw}}},
    };
    return part;
}

bool CAM_AddSamplePart(ZVHANDLE ADrawing)
{
    for (const KsCamContour& contour : CAM_SamplePart())
        if (!CAM_AddContour(ADrawing, contour)) return false;
    return true;
}
