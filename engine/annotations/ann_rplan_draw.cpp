// ZvDbRPlan's geometry for the eye and for queries: the centre line and the markers of its
// regeneration, the point at a station, the station of a point and the straight at a point.
#include "engine/annotations/ann_rplan.h"

#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_distance.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Steps of a curve piece: its angle in whole degrees, at least 3.
int RPlanSteps(double angle)
{
    // The clamp keeps a short transition from collapsing into a single chord: 0.5 rad is 28.6
    // degrees and gives 29 steps, while 0.01 rad rounds to 1 and is raised to 3.
    const double degrees = std::round(angle * 180.0 / kGePi);
    return static_cast<int>(std::clamp(degrees, 3.0, 360.0));
}

// The end points come by value because the transform rewrites them in place; a null xform leaves
// them in plan coordinates.
void RPlanAddLine(CYqList& items, CGePoint a, CGePoint b, const CGeXform* xform)
{
    if (xform) {
        geXformPoint(a, xform);
        geXformPoint(b, xform);
    }
    gePlineListAddSegment(items, a, b);
}

CGePoint RPlanAlong(const CGePoint& p, double angle, double distance)
{
    CGePoint out;
    gePolarPoint(p, angle, distance, out);
    return out;
}

// The tick at a curve's start or end: a line across the alignment reaching s into the turn and
// s/5 out of it, with a bar of s/5 along the alignment at its outer end.
void RPlanEndMarker(CYqList& items, const CGePoint& at, double t, double inside, double s, const CGeXform* xform)
{
    // The negative distance steps away from the turn. With s = 15 the tick runs from 15 inside to
    // 3 outside, and the bar reaches 1.5 to each side of that outer end.
    const CGePoint outer = RPlanAlong(at, inside, -s / 5.0);
    RPlanAddLine(items, RPlanAlong(at, inside, s), outer, xform);
    RPlanAddLine(items, RPlanAlong(outer, t, -s / 10.0), RPlanAlong(outer, t, s / 10.0), xform);
}

} // namespace

void ZvDbRPlan::Regen(CYqList& items, const CGeXform* xform, const CRegenContext&) const
{
    RegenLine(items, xform);
    RegenMarkers(items, xform);
}

// Collects one polyline through all vertices. A vertex without a curve gives its own point, one
// with a curve gives points along the curve instead, and the straights arise from joining the last
// point of one vertex to the first of the next. GetDistance measures on this same line, so a
// change here also changes its stations.
void ZvDbRPlan::RegenLine(CYqList& items, const CGeXform* xform) const
{
    CGePolyline line;
    const auto add = [&](const CGePoint& p) { line.AddPoint(p.x, p.y, 0.0); };
    for (const ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec()) {
        if (!v->HasCurve()) {
            add(v->point);
            continue;
        }
        const CGeTransCurve& c = v->curve;
        const auto piece = [&](double from, double span, double angle) {
            // A transition or arc of zero length adds no points; without this test its end point
            // would be repeated at least three times.
            if (!(span > 0.0))
                return;
            const int k = RPlanSteps(angle);
            // Counting starts at 1 because the point at from is already in the line, put there by
            // the curve start or the piece before; i = k gives the piece's far end.
            for (int i = 1; i <= k; ++i) {
                CGePoint p;
                if (v->CurvePoint(from + span * i / k, p, nullptr))
                    add(p);
            }
        };
        CGePoint start;
        if (v->CurvePoint(0.0, start, nullptr))
            add(start);
        piece(0.0, c.entryLength, c.entryAngle);
        piece(c.entryLength, c.arcLength, c.arcAngle);
        // The exit transition is located back from the curve's end: with a total of 60 and an exit
        // length of 20 it runs from 40 to 60.
        piece(c.totalLength - c.exitLength, c.exitLength, c.exitAngle);
    }
    // With fewer than two points nothing is added to items, which GetDistance takes as having no
    // line to measure.
    if (line.Count() < 2)
        return;
    line.Transform(xform);
    gePlineListAdd(items, line, 0);
}

void ZvDbRPlan::RegenMarkers(CYqList& items, const CGeXform* xform) const
{
    if (!showMarkers)
        return;
    const double s = markerSize;
    for (const ZvRPlanRec* v = FirstVertex(); v; v = v->NextRec()) {
        if (!v->HasCurve())
            continue;
        const CGeTransCurve& c = v->curve;
        // Adding this to a direction of travel points into the turn: a quarter turn
        // counterclockwise for a left curve, clockwise for a right one.
        const double side = c.left ? kGeHalfPi : -kGeHalfPi;
        CGePoint p;
        if (v->CurvePoint(0.0, p, nullptr)) {
            const double t = v->IncomingDirection();
            RPlanEndMarker(items, p, t, t + side, s, xform);
        }
        // The joints between transition and arc. Without an entry transition the first joint would
        // fall on the curve's start, and without an exit one the second on its end, where the end
        // markers already stand.
        for (const auto& [station, present] : {std::pair{c.entryLength, c.entryLength > 0.0},
                                               std::pair{c.totalLength - c.exitLength, c.exitLength > 0.0}}) {
            double direction = 0.0;
            if (present && v->CurvePoint(station, p, &direction))
                RPlanAddLine(items, RPlanAlong(p, direction + side, s / 2.0), p, xform);
        }
        if (v->CurvePoint(c.totalLength, p, nullptr)) {
            const double t = v->OutgoingDirection();
            RPlanEndMarker(items, p, t, t + side, s, xform);
        }
    }
}

// Walks the vertices in order, testing each curve and then the straight leading to it. The answer
// depends on the stations of the last Update; a station past the last vertex, or a plan of one
// vertex, gives false.
bool ZvDbRPlan::GetPointAt(double x, CGePoint& point, double& direction, int32_t& elementKind) const
{
    // Written as a negation so that a NaN station is refused along with negative ones.
    if (!(x >= 0.0) || !FirstVertex())
        return false;
    CGePoint prevEnd = FirstVertex()->point;
    double prevStation = 0.0;
    for (const ZvRPlanRec* b = FirstVertex()->NextRec(); b; b = b->NextRec()) {
        CGePoint s = b->point;
        CGePoint e = b->point;
        if (b->HasCurve()) {
            const int32_t turn = b->curve.left ? 1 : -1;
            const double total = b->curve.totalLength;
            double endDirection = 0.0;
            b->CurvePoint(0.0, s, nullptr);
            b->CurvePoint(total, e, &endDirection);
            // The snaps come before the straight's test so that a station at the joint counts as
            // the curve's: with a start at 80, 79.9995 answers the curve's start point and its
            // turn, not kind 0.
            if (std::fabs(x - b->startStation) < kRPlanStationSnap) {
                b->CurvePoint(0.0, point, &direction);
                elementKind = turn;
                return true;
            }
            if (std::fabs(x - b->endStation) < kRPlanStationSnap) {
                point = e;
                direction = endDirection;
                elementKind = turn;
                return true;
            }
            if (b->startStation < x && x < b->endStation && b->CurvePoint(x - b->startStation, point, &direction)) {
                elementKind = turn;
                return true;
            }
        } else if (std::fabs(x - b->startStation) < kRPlanStationSnap) {
            point = b->point;
            direction = b->IncomingDirection();
            elementKind = 0;
            return true;
        }
        // Measures from where the previous curve ended, not from the previous vertex: if that end
        // is at station 120, station 150 lies 30 along the straight towards s.
        if (prevStation <= x && x <= b->startStation) {
            gePolarPoint(prevEnd, geAngle(prevEnd, s), x - prevStation, point);
            direction = b->IncomingDirection();
            elementKind = 0;
            return true;
        }
        prevEnd = e;
        prevStation = b->endStation;
    }
    return false;
}

// Measures on the chords RegenLine draws, without a transform, so on curves the station can fall
// slightly short of the one GetPointAt uses.
bool ZvDbRPlan::GetDistance(const CGePoint& p, CGePoint& foot, double& station, double& offset) const
{
    CYqList items;
    RegenLine(items, nullptr);
    const auto* line = static_cast<const CItemPline*>(items.First());
    if (!line || line->Count() < 2)
        return false;
    offset = line->NearestPoint(p, &foot, &station);
    return true;
}

ZvRPlanRec* ZvDbRPlan::FindStraightAt(const CGePoint& p, double tolerance, CGePoint& start) const
{
    for (ZvRPlanRec* q = FirstVertex(); q && q->NextRec(); q = q->NextRec()) {
        const ZvRPlanRec* n = q->NextRec();
        const double direction = geAngle(q->point, n->point);
        // The tangent lengths trim the leg to its straight part: vertices 100 apart with T2 = 20
        // and T1 = 30 leave a straight from 20 to 70, so span is 50 and along must lie between
        // 0.01 and 49.99.
        const CGePoint from = RPlanAlong(q->point, direction, q->T2());
        const CGePoint to = RPlanAlong(n->point, direction, -n->T1());
        const double span = geDistance(from, to);
        double along = 0.0;
        double off = 0.0;
        geProjectPointOnLine(nullptr, {from, to}, p, &along, &off);
        if (off < tolerance && along > kRPlanStraightEndGap && along < span - kRPlanStraightEndGap) {
            start = from;
            return q;
        }
    }
    start = {};
    return nullptr;
}
