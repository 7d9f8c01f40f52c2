// The boundary polygon of the terrain model as the point tests use it: its vertices as the
// polyline keeps them (a point equal to the one before merged) and its box, which answers most
// points without walking the edges.
#pragma once

#include "engine/features/tin_model.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <vector>

class TinPolygon {
public:
    // The model's boundary; empty when it has fewer than three points.
    explicit TinPolygon(const CTinModel& model)
    {
        CGePolyline line;
        if (model.BndPolygon(line))
            Take(line);
    }
    explicit TinPolygon(std::vector<CGePoint> ring) : points(std::move(ring)) { Box(); }

    size_t Size() const { return points.size(); }
    const std::vector<CGePoint>& Points() const { return points; }
    // As CGePolyline::ContainsPoint: 2 on the outline, 1 inside, 0 outside.
    int Contains(double x, double y) const
    {
        if (points.size() < 3 || !(x <= x1 && x >= x0 - reach && y >= y0 && y <= y1))
            return kGeOutside;
        return gePointInPolygon({x, y}, points);
    }
    // True when the point lies strictly inside the box.
    bool InBox(double x, double y) const { return x > x0 && x < x1 && y > y0 && y < y1; }

private:
    void Take(const CGePolyline& line)
    {
        for (const CGeVertex* v = line.FirstVertex(); v; v = v->NextVertex())
            points.push_back(v->point);
        Box();
    }
    void Box()
    {
        if (points.empty())
            return;
        x0 = x1 = points[0].x;
        y0 = y1 = points[0].y;
        for (const CGePoint& p : points) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        reach = 2.0 * geState().gePointTol;
    }

    std::vector<CGePoint> points;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double reach = 0;
};
