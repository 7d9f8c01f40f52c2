// The sides of the boundary ring as the triangulation asks them: which side a point lies on
// within the model's tolerance, so that the points along a side become vertices of the mesh
// without being points of the ring. The sides are kept by bands of height.
#pragma once

#include "engine/features/tin_model.h"
#include "engine/geometry/ge_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

class TinRingSides {
public:
    enum class Place { kOff, kCorner, kSide };

    // Side k runs from corner k to corner k + 1 (the last back to the first).
    explicit TinRingSides(std::vector<CGePoint> ring) : corners(std::move(ring))
    {
        const size_t n = corners.size();
        if (n < 3)
            return;
        for (size_t k = 0; k < n; ++k) {
            const CGePoint& a = corners[k];
            const CGePoint& b = corners[(k + 1) % n];
            const double dx = b.x - a.x, dy = b.y - a.y;
            lines.push_back({dx, dy, std::sqrt(dx * dx + dy * dy)});
        }
        y0 = y1 = corners[0].y;
        for (const CGePoint& p : corners) {
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        y0 -= kTinPlaceTol;
        y1 += kTinPlaceTol;
        const double height = y1 - y0;
        bands = std::isfinite(height) && height > 0.0 ? std::clamp<size_t>(n, 1, kBandsMax) : 1;
        scale = bands > 1 ? static_cast<double>(bands) / height : 0.0;
        start.assign(bands + 1, 0);
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint32_t> fill(start.begin(), start.end() - 1);
            if (pass == 1)
                sides.resize(start[bands]);
            for (size_t k = 0; k < n; ++k) {
                const CGePoint& a = corners[k];
                const CGePoint& b = corners[(k + 1) % n];
                const size_t b0 = Band(std::min(a.y, b.y) - kTinPlaceTol);
                const size_t b1 = Band(std::max(a.y, b.y) + kTinPlaceTol);
                for (size_t band = b0; band <= b1; ++band) {
                    if (pass == 0)
                        ++start[band + 1];
                    else
                        sides[fill[band]++] = static_cast<uint32_t>(k);
                }
            }
            if (pass == 0)
                for (size_t band = 1; band <= bands; ++band)
                    start[band] += start[band - 1];
        }
    }

    // Where (x, y) lies: within the tolerance of a corner, on side `side` at `along` from its
    // start (within the tolerance of its line and farther than it from both ends), or off the ring.
    Place Find(double x, double y, size_t& side, double& along) const
    {
        if (sides.empty() || !(y >= y0 && y <= y1))
            return Place::kOff;
        const size_t b0 = Band(y - kTinPlaceTol), b1 = Band(y + kTinPlaceTol);
        Place found = Place::kOff;
        for (size_t band = b0; band <= b1; ++band)
            for (uint32_t i = start[band]; i < start[band + 1]; ++i) {
                const size_t k = sides[i];
                const CGePoint& a = corners[k];
                if (std::fabs(x - a.x) < kTinPlaceTol && std::fabs(y - a.y) < kTinPlaceTol)
                    return Place::kCorner;
                const auto [dx, dy, length] = lines[k];
                if (found != Place::kOff || !(length > 2.0 * kTinPlaceTol))
                    continue;
                const double cross = (x - a.x) * dy - (y - a.y) * dx;
                // Clearly off the side's line: the division would only confirm it.
                if (std::fabs(cross) > 2.0 * kTinPlaceTol * length)
                    continue;
                const double t = ((x - a.x) * dx + (y - a.y) * dy) / length;
                const double off = cross / length;
                if (std::fabs(off) <= kTinPlaceTol && t > kTinPlaceTol && t < length - kTinPlaceTol) {
                    found = Place::kSide;
                    side = k;
                    along = t;
                }
            }
        return found;
    }

private:
    size_t Band(double y) const
    {
        const double b = (y - y0) * scale;
        return b > 0.0 ? static_cast<size_t>(std::min(b, static_cast<double>(bands - 1))) : 0;
    }

    // Side k from its start: the way to its end and its length.
    struct Line {
        double dx, dy, length;
    };

    static constexpr size_t kBandsMax = 512;
    std::vector<CGePoint> corners;
    std::vector<Line> lines;
    double y0 = 0, y1 = 0, scale = 0;
    size_t bands = 1;
    std::vector<uint32_t> start{0, 0};
    std::vector<uint32_t> sides;
};
