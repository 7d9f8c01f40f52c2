// Triangulation of the terrain model inside its boundary, in one run or step by step. The new
// mesh is built aside: the old triangles inside the boundary give way to it only when it is done,
// so a cancelled or failed run leaves the model as it was.
#include "engine/features/tin_model.h"

#include "engine/features/tin_polygon.h"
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

} // namespace

bool CTinModel::PrepareTriangulator(CTinTriangulator& t, std::vector<int32_t>& classes) const
{
    if (boundary.size() < 3)
        return false;
    std::vector<const CTinPoint*> order;
    order.reserve(pointCount);
    for (const CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        order.push_back(p);
    classes.assign(order.size(), kClassFree);

    CGePolyline line;
    for (const CTinPoint* b : boundary)
        line.AddPoint(b->x, b->y, 0.0);
    line.SetClosed(true);
    // The boundary points' positions in the list.
    std::unordered_map<const CTinPoint*, size_t> position;
    for (const CTinPoint* b : boundary)
        position.emplace(b, order.size());
    for (size_t i = 0; i < order.size(); ++i)
        if (const auto it = position.find(order[i]); it != position.end())
            it->second = i;
    for (const CTinPoint* b : boundary)
        if (const auto it = position.find(b); it != position.end() && it->second < order.size())
            classes[it->second] = kClassBoundary;
    std::vector<CGePoint> polygonRing;
    for (const CGeVertex* v = line.FirstVertex(); v; v = v->NextVertex())
        polygonRing.push_back(v->point);
    const TinPolygon polygon(std::move(polygonRing));
    for (size_t i = 0; i < order.size(); ++i)
        if (classes[i] == kClassFree && polygon.Contains(order[i]->x, order[i]->y) == kGeInside)
            classes[i] = kClassInner;

    // Points at one place are one vertex: the first in list order stays, as when duplicates are
    // deleted with no distance.
    struct Place {
        double x, y;
        size_t i;
    };
    std::vector<Place> taken;
    for (size_t i = 0; i < order.size(); ++i)
        if (classes[i] != kClassFree)
            taken.push_back({order[i]->x, order[i]->y, i});
    std::sort(taken.begin(), taken.end(), [](const Place& p, const Place& q) {
        return p.x < q.x || (p.x == q.x && (p.y < q.y || (p.y == q.y && p.i < q.i)));
    });
    std::vector<size_t> keeper(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        keeper[i] = i;
    for (size_t k = 1; k < taken.size(); ++k) {
        const Place &p = taken[k], &q = taken[k - 1];
        if (p.x == q.x && p.y == q.y) {
            keeper[p.i] = keeper[q.i];
            classes[p.i] = kClassFree;
        }
    }

    std::vector<int32_t> vertexOf(order.size(), -1);
    t.Reserve(taken.size());
    for (size_t i = 0; i < order.size(); ++i)
        if (classes[i] != kClassFree) {
            vertexOf[i] = static_cast<int32_t>(t.VertexCount());
            t.AddVertex(const_cast<CTinPoint*>(order[i]), order[i]->x, order[i]->y);
        }

    // The ring on the vertices, clockwise (a counter-clockwise one is turned round, its first
    // vertex kept first), without repeats.
    std::vector<int32_t> ring;
    for (const CTinPoint* b : boundary) {
        const auto it = position.find(b);
        if (it == position.end() || it->second >= order.size())
            return false;
        const int32_t v = vertexOf[keeper[it->second]];
        if (v >= 0 && (ring.empty() || ring.back() != v))
            ring.push_back(v);
    }
    while (ring.size() > 1 && ring.back() == ring.front())
        ring.pop_back();
    if (ring.size() < 3)
        return false;
    const auto& v = t.Vertices();
    double area = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const TinVertex& p = v[static_cast<size_t>(ring[i])];
        const TinVertex& q = v[static_cast<size_t>(ring[(i + 1) % ring.size()])];
        const TinVertex& o = v[static_cast<size_t>(ring[0])];
        area += (p.x - o.x) * (q.y - o.y) - (q.x - o.x) * (p.y - o.y);
    }
    if (area > 0.0)
        std::reverse(ring.begin() + 1, ring.end());
    for (size_t i = 0; i < ring.size(); ++i)
        t.AddFrontEdge(ring[i], ring[(i + 1) % ring.size()]);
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
    if (pointsOut)
        *pointsOut = t.VertexCount();
    if (!t.Run(kTinEdgeLimitFactor * bndDistance, progress, user))
        return false;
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
