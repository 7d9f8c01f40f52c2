// CGAL's Delaunay triangulation of the same points, the benchmark's peer; built only where the
// bench preset finds CGAL.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The number of finite triangles.
size_t tinPeerCgalTriangles(const std::vector<std::pair<double, double>>& points);
