// CGAL's Delaunay triangulation with exact predicates, its points inserted as one range (which
// sorts them along a space-filling curve first).
#include "engine/features/bench/tin_peer.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

size_t tinPeerCgalTriangles(const std::vector<std::pair<double, double>>& points)
{
    using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Triangulation = CGAL::Delaunay_triangulation_2<Kernel>;
    std::vector<Kernel::Point_2> p;
    p.reserve(points.size());
    for (const auto& [x, y] : points)
        p.emplace_back(x, y);
    Triangulation t;
    t.insert(p.begin(), p.end());
    return t.number_of_faces();
}
