// Triangulation of the terrain model inside its boundary, in one run or step by step. The new
// mesh is built aside: the old triangles inside the boundary give way to it only when it is done,
// so a cancelled or failed run leaves the model as it was.
#include "engine/features/tin_model.h"

#include "engine/features/tin_polygon.h"
#include "engine/features/tin_triangulator.h"
#include "engine/geometry/ge_polyline.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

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
    const std::unordered_set<const CTinPoint*> onBoundary(boundary.begin(), boundary.end());
    for (size_t i = 0; i < order.size(); ++i)
        if (onBoundary.count(order[i]))
            classes[i] = kClassBoundary;
    std::vector<CGePoint> ring;
    for (const CGeVertex* v = line.FirstVertex(); v; v = v->NextVertex())
        ring.push_back(v->point);
    // The triangulation works on a clockwise ring: a counter-clockwise one is turned round, its
    // first vertex kept first.
    if (line.Count() < 3 || !(line.Area(false) > 0.0))
        std::reverse(ring.begin() + (ring.empty() ? 0 : 1), ring.end());
    const TinPolygon polygon(std::move(ring));
    for (size_t i = 0; i < order.size(); ++i)
        if (classes[i] == kClassFree && polygon.Contains(order[i]->x, order[i]->y) == kGeInside)
            classes[i] = kClassInner;

    size_t taken = 0;
    for (const int32_t c : classes)
        taken += c != kClassFree ? 1 : 0;
    t.Reserve(taken);
    for (size_t i = 0; i < order.size(); ++i)
        if (classes[i] != kClassFree)
            t.AddVertex(const_cast<CTinPoint*>(order[i]), order[i]->x, order[i]->y);

    std::vector<int32_t> indices;
    for (const CGePoint& p : polygon.Points()) {
        const int32_t v = t.FindVertexNear(p.x, p.y);
        if (v < 0)
            return false;
        indices.push_back(v);
    }
    for (size_t i = 0; i < indices.size(); ++i)
        t.AddFrontEdge(indices[i], indices[(i + 1) % indices.size()]);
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
    if (stepper->Overlapped()) {
        StepAbandon();
        return false;
    }
    size_t i = 0;
    for (CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        p->triClass = stepClasses[i++];
    CommitTriangles(*stepper, true);
    stepTriangleCount = stepper->TriangleCount();
    StepAbandon();
    return true;
}
