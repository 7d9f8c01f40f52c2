// Helpers of the terrain tests: models from point lists, and the triangulation by the plain rule
// (every vertex tried for every edge, the front an array) that the indexed one must equal.
#pragma once

#include "engine/features/tin_model.h"
#include "engine/features/tin_triangulator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

struct TinXyz {
    double x, y, z;
};

inline void TinFill(CTinModel& m, const std::vector<TinXyz>& points)
{
    for (const TinXyz& p : points)
        m.AddPoint(p.x, p.y, p.z);
    m.UpdateExtents();
}

inline std::vector<TinXyz> TinRandomPoints(size_t n, uint32_t seed, double size = 1000.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, size);
    std::vector<TinXyz> points;
    for (size_t i = 0; i < n; ++i)
        points.push_back({coordinate(random), coordinate(random), coordinate(random) / 10.0});
    return points;
}

inline std::vector<TinXyz> TinGridPoints(int nx, int ny, double spacing = 1.0)
{
    std::vector<TinXyz> points;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            points.push_back({i * spacing, j * spacing, static_cast<double>((i * 7 + j * 3) % 5)});
    return points;
}

// The plain rule on the triangulator's vertices and front as they stand before a run.
inline std::vector<std::array<int32_t, 3>> TinLiteralRun(const std::vector<TinVertex>& v,
                                                         std::vector<std::array<int32_t, 2>> front, double maxEdge2)
{
    std::vector<std::array<int32_t, 3>> triangles;
    const auto toggle = [&](int32_t a, int32_t b) {
        for (size_t i = 0; i < front.size(); ++i)
            if ((front[i][0] == a && front[i][1] == b) || (front[i][0] == b && front[i][1] == a)) {
                front.erase(front.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        front.push_back({a, b});
    };
    while (!front.empty()) {
        const int32_t a = front[0][0], b = front[0][1];
        double bestT = kTinParamStart;
        int32_t best = -1;
        std::vector<int32_t> ties;
        for (size_t i = 0; i < v.size(); ++i) {
            double t = 0.0;
            if (!tinCandidate(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)], v[i], maxEdge2, t))
                continue;
            if (t < bestT) {
                bestT = t;
                best = static_cast<int32_t>(i);
                ties.assign(1, best);
            } else if (t == bestT && best >= 0) {
                ties.push_back(static_cast<int32_t>(i));
            }
        }
        if (best >= 0)
            best = tinPickTie(v, a, b, ties);
        if (best >= 0) {
            toggle(a, best);
            toggle(best, b);
            triangles.push_back({a, b, best});
            if (triangles.size() > kTinTrianglesPerVertex * v.size())
                return triangles;
        }
        front.erase(front.begin());
    }
    return triangles;
}
