// The boundary polygon of the terrain model as the point tests use it: its vertices as the
// polyline keeps them (a point equal to the one before merged) and its box, which answers most
// points without walking the edges.
#pragma once

#include "engine/features/tin_model.h"
#include "engine/geometry/ge_polyline.h"
#include "engine/geometry/ge_ring_edges.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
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
    // As CGePolyline::ContainsPoint: 2 on the outline, 1 inside, 0 outside. Only the edges of
    // the point's band in Y are asked: the others cannot count.
    int Contains(double x, double y) const
    {
        if (points.size() < 3 || !(x <= x1 && x >= x0 - reach && y >= y0 && y <= y1))
            return kGeOutside;
        const size_t band = Band(y);
        return gePointInPolygon({x, y}, points,
                                std::span<const uint32_t>(edges).subspan(start[band], start[band + 1] - start[band]));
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
        Bands();
    }
    // The edges by bands of equal height, each edge in every band its span in Y meets (two
    // passes: the bands' sizes, then their edges).
    void Bands()
    {
        const size_t n = points.size();
        const double height = y1 - y0;
        bands = std::isfinite(height) && height > 0.0 ? std::clamp<size_t>(n, 1, kTinPolygonBandsMax) : 1;
        scale = bands > 1 ? static_cast<double>(bands) / height : 0.0;
        start.assign(bands + 1, 0);
        const auto span = [&](size_t k, size_t& b0, size_t& b1) {
            const CGePoint& a = points[k == 0 ? n - 1 : k - 1];
            const CGePoint& b = points[k];
            b0 = Band(std::min(a.y, b.y));
            b1 = Band(std::max(a.y, b.y));
        };
        for (size_t k = 0; k < n; ++k) {
            size_t b0 = 0, b1 = 0;
            span(k, b0, b1);
            for (size_t b = b0; b <= b1; ++b)
                ++start[b + 1];
        }
        for (size_t b = 1; b <= bands; ++b)
            start[b] += start[b - 1];
        edges.resize(start[bands]);
        std::vector<size_t> fill(start.begin(), start.end() - 1);
        for (size_t k = 0; k < n; ++k) {
            size_t b0 = 0, b1 = 0;
            span(k, b0, b1);
            for (size_t b = b0; b <= b1; ++b)
                edges[fill[b]++] = static_cast<uint32_t>(k);
        }
    }
    // Keeps the order of heights, so that an edge's bands enclose those of the heights it spans;
    // heights outside the box (or none) fall into the end bands.
    size_t Band(double y) const
    {
        const double b = (y - y0) * scale;
        return b > 0.0 ? static_cast<size_t>(std::min(b, static_cast<double>(bands - 1))) : 0;
    }

    static constexpr size_t kTinPolygonBandsMax = 512;
    std::vector<CGePoint> points;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double reach = 0;
    size_t bands = 1;
    double scale = 0.0;
    std::vector<size_t> start{0, 0};
    std::vector<uint32_t> edges;
};
