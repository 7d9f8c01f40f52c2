// Polylines and merge-switch guards for the polyline tests.
#pragma once

#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/tests/ge_test_support.h"

#include <initializer_list>
#include <memory>
#include <vector>

// SetPoints keeps the closed flag only for three or more points and leaves the polyline empty for
// a single one, so a one-vertex polyline has to be built with AddPoint.
inline std::unique_ptr<CGePolyline> MakePline(std::initializer_list<CGePoint> points, bool closed = false)
{
    auto pline = std::make_unique<CGePolyline>();
    pline->SetPoints(std::vector<CGePoint>(points), closed);
    return pline;
}

// Follows the vertex links instead of Count(), which lets PointsNear compare the two.
inline std::vector<CGePoint> PointsOf(const CGePolyline& pline)
{
    std::vector<CGePoint> points;
    for (const CGeVertex* v = pline.FirstVertex(); v; v = v->NextVertex())
        points.push_back(v->point);
    return points;
}

inline ::testing::AssertionResult PointsNear(const CGePolyline& pline, const std::vector<CGePoint>& expected,
                                             double tol = 1e-12)
{
    const std::vector<CGePoint> actual = PointsOf(pline);
    // A stored count that disagrees with the linked vertices fails here too, before the loop
    // indexes expected.
    if (actual.size() != expected.size() || static_cast<size_t>(pline.Count()) != actual.size())
        return ::testing::AssertionFailure()
               << actual.size() << " vertices (count " << pline.Count() << "), expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (!PointNear(actual[i], expected[i], tol))
            return ::testing::AssertionFailure() << "vertex " << i << ": " << PointNear(actual[i], expected[i], tol).message();
    return ::testing::AssertionSuccess();
}

// Sets the vertex merge switch for one test and restores it.
class MergeGuard {
public:
    // The initializer reads the old switch before the body overwrites it. The switch is shared
    // state, so nested guards must end in reverse order of their creation.
    explicit MergeGuard(bool on) : saved(geState().geMergeVertices) { geState().geMergeVertices = on; }
    ~MergeGuard() { geState().geMergeVertices = saved; }
    // A copy would restore the switch a second time, possibly after other code had changed it.
    MergeGuard(const MergeGuard&) = delete;
    MergeGuard& operator=(const MergeGuard&) = delete;

private:
    bool saved;
};
