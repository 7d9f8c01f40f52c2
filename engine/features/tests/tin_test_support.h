// Helpers of the terrain tests: models from point lists.
#pragma once

#include "engine/features/tin_model.h"
#include "engine/features/tin_triangulator.h"

#include <cstdint>
#include <random>
#include <vector>

// Makes point lists and loads them into models for the terrain tests. The generators return plain
// values, which TinJoin can chain before TinFill adds them in list order and then brings the
// model's extents up to date.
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
    // The braces draw x, y and z in that order; with the default size, heights run from 0 to 100.
    for (size_t i = 0; i < n; ++i)
        points.push_back({coordinate(random), coordinate(random), coordinate(random) / 10.0});
    return points;
}

inline std::vector<TinXyz> TinGridPoints(int nx, int ny, double spacing = 1.0)
{
    std::vector<TinXyz> points;
    // Row by row, so point (i, j) has index j * nx + i.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            points.push_back({i * spacing, j * spacing, static_cast<double>((i * 7 + j * 3) % 5)});
    return points;
}


inline std::vector<TinXyz> TinJoin(std::vector<TinXyz> a, const std::vector<TinXyz>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
