// Triangulation of the terrain model inside its boundary, in one run or step by step. The new
// mesh is built aside: the old triangles inside the boundary give way to it only when it is done,
// so a cancelled or failed run leaves the model as it was.
#include "engine/features/tin_model.h"

#include "engine/features/tin_place.h"
#include "engine/features/tin_polygon.h"
#include "engine/features/tin_ring_sides.h"
#include "engine/features/tin_triangulator.h"
#include "engine/geometry/ge_polyline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr int32_t kClassFree = 0;
constexpr int32_t kClassBoundary = 1;
constexpr int32_t kClassInner = 2;
// One-shot runs refuse edges longer than this many search distances of the automatic boundary.
constexpr double kTinEdgeLimitFactor = 3.0;

// The points the mesh merged into an earlier one at their place are no vertices.
void TinFreeMerged(const CTinTriangulator& t, std::vector<int32_t>& classes)
{
    const std::vector<int32_t>& merged = t.Merged();
    size_t vertex = 0, next = 0;
    for (int32_t& kind : classes) {
        if (next == merged.size())
            return;
        if (kind == kClassFree)
            continue;
        if (static_cast<int32_t>(vertex++) == merged[next]) {
            kind = kClassFree;
            ++next;
        }
    }
}

} // namespace

bool CTinModel::PrepareTriangulator(CTinTriangulator& t, std::vector<int32_t>& classes) const
{
    // A ring left by an automatic search that did not close covers part of the points only, and
    // points too far out cannot be judged: neither is triangulated.
    if (boundary.size() < 3 || !bndValid || !CoordinatesInRange())
        return false;
    // The boundary points' positions in the list.
    std::unordered_map<const CTinPoint*, size_t> position;
    for (const CTinPoint* b : boundary)
        position.emplace(b, pointCount);
    classes.assign(pointCount, kClassFree);

    CGePolyline line;
    for (const CTinPoint* b : boundary)
        line.AddPoint(b->x, b->y, 0.0);
    line.SetClosed(true);
    std::vector<CGePoint> polygonRing;
    for (const CGeVertex* v = line.FirstVertex(); v; v = v->NextVertex())
        polygonRing.push_back(v->point);
    const TinPolygon polygon(std::move(polygonRing));

    // The ring's corners, one place each time the ring comes to it.
    std::vector<const CTinPoint*> corners;
    for (const CTinPoint* b : boundary)
        if (corners.empty() || corners.back()->x != b->x || corners.back()->y != b->y)
            corners.push_back(b);
    while (corners.size() > 1 && corners.back()->x == corners.front()->x && corners.back()->y == corners.front()->y)
        corners.pop_back();
    if (corners.size() < 3)
        return false;
    std::vector<CGePoint> cornerPlaces;
    double area = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const CTinPoint& p = *corners[i];
        const CTinPoint& q = *corners[(i + 1) % corners.size()];
        const CTinPoint& o = *corners[0];
        area += (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
        cornerPlaces.push_back({p.x, p.y});
    }
    const TinRingSides sides(std::move(cornerPlaces));

    // Points at one place are one vertex, the first in list order (as when duplicates are deleted
    // with no distance): the mesh merges them, but the boundary's points are merged here, so that
    // the ring is known on its vertices. Points along a side, within the tolerance on either
    // hand, are vertices the ring passes through (so that rounding leaves no sliver between the
    // side and them); those at a corner and not inside are that corner.
    struct OnSide {
        size_t side;
        double along;
        int32_t vertex;
    };
    std::vector<OnSide> onSides;
    std::unordered_map<TinPlace, int32_t, TinPlaceHash> ringPlaces;
    t.Reserve(pointCount);
    size_t at = 0;
    for (const CTinPoint* p = FirstPoint(); p && at < pointCount; p = p->NextPoint(), ++at) {
        int32_t& kind = classes[at];
        const auto vertex = static_cast<int32_t>(t.VertexCount());
        size_t side = 0;
        double along = 0.0;
        // The boundary's own points lie at its corners (or are not numbers): only those are
        // looked up.
        const TinRingSides::Place place = sides.Find(p->x, p->y, side, along);
        const auto it = place == TinRingSides::Place::kCorner || std::isnan(p->x) || std::isnan(p->y)
                            ? position.find(p)
                            : position.end();
        if (it != position.end()) {
            it->second = at;
            if (!ringPlaces.try_emplace({p->x, p->y}, vertex).second)
                continue;
            kind = kClassBoundary;
        } else {
            if (place == TinRingSides::Place::kSide) {
                onSides.push_back({side, along, vertex});
                kind = kClassBoundary;
            } else if (polygon.Contains(p->x, p->y) == kGeInside) {
                kind = kClassInner;
            } else {
                continue;
            }
        }
        t.AddVertex(const_cast<CTinPoint*>(p), p->x, p->y);
    }
    for (const CTinPoint* b : boundary)
        if (position.find(b)->second >= pointCount)
            return false;

    // The ring on the vertices through the points along its sides, clockwise (a counter-clockwise
    // one is turned round, its first vertex kept first).
    std::vector<int32_t> ring;
    for (const CTinPoint* c : corners)
        ring.push_back(ringPlaces.find({c->x, c->y})->second);
    // By side (counted), then along it: the points of a surveyed line come in their order
    // already, one way or the other, and are only checked.
    std::vector<size_t> first(ring.size() + 1, 0);
    for (const OnSide& o : onSides)
        ++first[o.side + 1];
    for (size_t k = 1; k < first.size(); ++k)
        first[k] += first[k - 1];
    std::vector<OnSide> bySide(onSides.size());
    std::vector<size_t> next(first.begin(), first.end() - 1);
    for (const OnSide& o : onSides)
        bySide[next[o.side]++] = o;
    const auto ahead = [](const OnSide& a, const OnSide& b) { return a.along < b.along; };
    const auto back = [](const OnSide& a, const OnSide& b) { return a.along > b.along; };
    for (size_t k = 0; k < ring.size(); ++k) {
        const auto from = bySide.begin() + static_cast<std::ptrdiff_t>(first[k]);
        const auto to = bySide.begin() + static_cast<std::ptrdiff_t>(first[k + 1]);
        if (std::is_sorted(from, to, ahead))
            continue;
        if (std::is_sorted(from, to, back))
            std::reverse(from, to);
        else
            std::sort(from, to, ahead);
    }
    onSides.swap(bySide);
    std::vector<int32_t> path;
    path.reserve(ring.size() + onSides.size());
    auto along = onSides.begin();
    for (size_t k = 0; k < ring.size(); ++k) {
        path.push_back(ring[k]);
        for (; along != onSides.end() && along->side == k; ++along)
            path.push_back(along->vertex);
    }
    if (area > 0.0)
        std::reverse(path.begin() + 1, path.end());
    for (size_t i = 0; i < path.size(); ++i)
        t.AddFrontEdge(path[i], path[(i + 1) % path.size()]);
    return true;
}

void CTinModel::CommitTriangles(const CTinTriangulator& t, bool check)
{
    DeleteTrianglesInBoundary();
    for (const auto& tri : t.Triangles()) {
        const auto& v = t.Vertices();
        AddTriangle(v[static_cast<size_t>(tri[0])].point, v[static_cast<size_t>(tri[1])].point,
                    v[static_cast<size_t>(tri[2])].point, check);
    }
    view[kTinViewTriangles] = true;
}

bool CTinModel::Triangulate(uint32_t* pointsOut, uint32_t* trianglesOut, TinProgress progress, intptr_t user)
{
    if (pointsOut)
        *pointsOut = 0;
    if (trianglesOut)
        *trianglesOut = 0;
    CTinTriangulator t;
    std::vector<int32_t> classes;
    if (!PrepareTriangulator(t, classes))
        return false;
    const bool done = t.Run(kTinEdgeLimitFactor * bndDistance, progress, user);
    if (pointsOut)
        *pointsOut = t.VertexCount();
    if (!done)
        return false;
    TinFreeMerged(t, classes);
    size_t i = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        p->triClass = classes[i++];
    CommitTriangles(t, false);
    if (trianglesOut)
        *trianglesOut = t.TriangleCount();
    return true;
}

bool CTinModel::StepStart()
{
    stepVertexCount = stepTriangleCount = 0;
    stepRunning = false;
    auto t = std::make_unique<CTinTriangulator>();
    std::vector<int32_t> classes;
    if (!PrepareTriangulator(*t, classes))
        return false;
    t->SetMaxEdge2(0.0);
    if (!t->Begin())
        return false;
    TinFreeMerged(*t, classes);
    stepVertexCount = t->VertexCount();
    stepHandles.clear();
    stepHandles.reserve(t->Vertices().size());
    for (const TinVertex& v : t->Vertices())
        stepHandles.push_back(v.point ? v.point->Handle() : 0);
    stepper = std::move(t);
    stepClasses = std::move(classes);
    stepRunning = true;
    view[kTinViewTriangles] = true;
    return true;
}

bool CTinModel::StepPointsLive() const
{
    if (!stepper || stepHandles.size() != stepper->Vertices().size() || stepClasses.size() != pointCount)
        return false;
    const std::vector<TinVertex>& v = stepper->Vertices();
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].point && apiHandleGet<CTinPoint>(stepHandles[i]) != v[i].point)
            return false;
    return true;
}

void CTinModel::StepAbandon()
{
    stepRunning = false;
    stepper.reset();
    stepClasses.clear();
    stepHandles.clear();
}

bool CTinModel::StepOne()
{
    if (!stepRunning || !stepper)
        return false;
    if (!StepPointsLive()) {
        StepAbandon();
        return false;
    }
    return stepper->Step();
}

bool CTinModel::StepFinish()
{
    if (!stepRunning || !stepper)
        return false;
    if (!StepPointsLive()) {
        StepAbandon();
        return false;
    }
    stepper->SetBusy(false);
    size_t i = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        p->triClass = stepClasses[i++];
    CommitTriangles(*stepper, true);
    stepTriangleCount = stepper->TriangleCount();
    StepAbandon();
    return true;
}
