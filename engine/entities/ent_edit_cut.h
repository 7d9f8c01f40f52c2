// What extend, trim and break share: the path of a polyline or rectangle measured along its
// length and cut into pieces that keep bulges, widths and z; the new pieces with the common
// properties and extended data of the entity they replace; and the frame that replaces the
// entity by its pieces under one explode record.
#pragma once

#include "engine/database/db_undo_subjects.h"
#include "engine/entities/ent_edit.h"
#include "engine/geometry/ge_values.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ZvDbBlock;
class ZvDbEntity;
class ZvDbPolyline;
class ZvDbRect;

// A sweep from one direction to another the way the entity runs: counter-clockwise in [0, 2 pi),
// clockwise in (-2 pi, 0].
double editSweepBetween(double from, double to, bool ccw);

// The path of a polyline (a bulge polyline exactly, segment by segment; other fit kinds and
// rectangles through their curve points), closed back to its start when the entity is closed.
class ZvCutPath {
public:
    explicit ZvCutPath(const ZvDbPolyline& pline);
    explicit ZvCutPath(const ZvDbRect& rect);

    double Length() const { return length; }
    bool IsClosed() const { return closed; }
    // The fit kind the pieces keep: the polyline's for bulge polylines, otherwise 0.
    int32_t PieceFit() const { return pieceFit; }
    // The distance along the path of the point nearest p, and that point.
    double Locate(const CGePoint& p, CGePoint* nearest = nullptr) const;
    // The vertices from distance s1 to s2 (s1 < s2), the last without bulge and widths.
    std::vector<ZvUndoVertex> Extract(double s1, double s2) const;
    // From s1 over the end (which is the start) to s2, on a closed path.
    std::vector<ZvUndoVertex> ExtractWrapped(double s1, double s2) const;

private:
    struct Segment {
        ZvUndoVertex from;
        CGePoint to;
        double toZ = 0.0;
        double start = 0.0; // distance along the path
        double length = 0.0;
        CGeArc arc;         // when from.bulge is not 0
    };
    void AddSegment(const ZvUndoVertex& from, const CGePoint& to, double toZ);
    void AddPoints(const CGePolyline& curve, double z);
    // The point and vertex at fraction f of segment i, with the bulge of the part from f to g.
    ZvUndoVertex VertexAt(size_t i, double f, double g) const;
    CGePoint PointAt(size_t i, double f) const;
    // The segment that holds distance s and the fraction along it.
    size_t Find(double s, double& f) const;

    std::vector<Segment> segments;
    double length = 0.0;
    bool closed = false;
    int32_t pieceFit = 0;
};

// Replaces one entity by new pieces: refuses an entity that may not be deleted, makes the pieces
// with the entity's properties, deletes it and writes one explode record when undo records.
class ZvCutJob {
public:
    explicit ZvCutJob(ZvDbEntity& entity);
    // False for an entity that may not be deleted: it is not cut.
    bool Allowed() const;
    ZvDbBlock& Block() const { return block; }

    // The pieces, each complete, with the old entity's properties and extended data, and
    // reported once. Null when the factory refused.
    ZvDbEntity* AddLine(const CGePoint& p0, const CGePoint& p1, double z0, double z1, double w0, double w1);
    ZvDbEntity* AddArc(const CGeArc& shape, double prolong);
    ZvDbEntity* AddEllipse(const CGeEllipse& shape, double prolong);
    ZvDbEntity* AddPolyline(const std::vector<ZvUndoVertex>& vertices, int32_t fit, double elevation);
    // A copy of the old polyline's vertices and values with the first or the last vertex moved.
    ZvDbEntity* AddPolylineMoved(const ZvDbPolyline& old, bool last, const CGePoint& p);

    // Deletes the old entity and records the replacement; true when any piece was made.
    bool Finish();

private:
    ZvDbEntity* Complete(ZvDbEntity* piece);

    ZvDbEntity& old;
    ZvDbBlock& block;
    bool record;
    std::vector<ZvDbEntity*> pieces;
};

// The points where the entity meets every other selected entity of its block, in the order the
// selection gives them; with kDbExtendFirst the entity is prolonged beyond its ends.
std::vector<CGePoint> editEdgeIntersections(const ZvDbEntity& entity, int flags);

// The cut list of those points: the position function gives each point's position and whether
// it qualifies; at most kCutListMax are kept, the later ones dropped; sorted by position.
template <class Position> std::vector<ZvCutPos> editMakeCuts(const std::vector<CGePoint>& points, Position&& position)
{
    std::vector<ZvCutPos> cuts;
    for (const CGePoint& p : points) {
        if (cuts.size() >= static_cast<size_t>(kCutListMax))
            break;
        double pos = 0.0;
        if (position(p, pos))
            cuts.push_back({p.x, p.y, pos});
    }
    std::stable_sort(cuts.begin(), cuts.end(), editCompareCutPos);
    return cuts;
}
