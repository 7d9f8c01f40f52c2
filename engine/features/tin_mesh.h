// The constrained Delaunay mesh of the terrain's vertices: the points inserted one by one in
// rounds of growing size, each in a space-filling order (each split in the triangle that holds it, then edges flipped until every
// circle is empty), the ring's edges forced in by flips, and the triangles inside the ring kept.
// Orientation and in-circle tests are exact; points on one circle are settled as if each point's
// height above the paraboloid were lowered a little more the earlier the point (so such a polygon
// is fanned from its earliest vertex), which makes the mesh one fixed Delaunay triangulation
// whatever the order of insertion.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class TinMesh {
public:
    struct Xy {
        double x, y;
    };
    // The points as given, read where they lie: point i's X, with its Y right after it, `step`
    // bytes after point i - 1's.
    class Source {
    public:
        explicit Source(std::span<const Xy> points) : Source(points.empty() ? nullptr : &points[0].x, sizeof(Xy)) {}
        Source(const double* firstX, size_t step) : first(reinterpret_cast<const std::byte*>(firstX)), stride(step) {}
        Xy operator()(size_t i) const
        {
            Xy p{};
            std::memcpy(&p, first + i * stride, sizeof p);
            return p;
        }

    private:
        const std::byte* first;
        size_t stride;
    };
    // The points 0 to count - 1; the earliest is preferred in ties. Points at one place are one vertex, the earliest of them.
    TinMesh(size_t count, const Source& point);

    // The number of each point among the distinct ones in their order; one merged into an
    // earlier point has that point's number. The triangles are given in these numbers.
    int32_t Number(int32_t v) const { return Rank(slot[static_cast<size_t>(v)]); }
    size_t Distinct() const { return pts.size(); }

    // Inserts every point, asking `goOn` after every `every` insertions; false when it said no,
    // when all points lie on one line or when a walk went round.
    bool Build(size_t every, const std::function<bool(size_t inserted)>& goOn);
    // Forces the edge a - b (points as given) into the mesh; false when it would cross an edge
    // forced before.
    bool Constrain(int32_t a, int32_t b);
    // The triangles inside the forced ring (reached across an odd number of its edges from
    // outside), clockwise, those with an edge longer than the square root of maxEdge2 left out
    // when that is above 0. The mesh is used up.
    std::vector<std::array<int32_t, 3>> Inside(double maxEdge2) &&;
    // Triangles of the mesh so far (the hull's outside not counted).
    size_t TriangleCount() const { return tv.size() - ghosts; }

private:
    int32_t Inf() const { return static_cast<int32_t>(pts.size()); }
    bool IsGhost(int32_t t) const;
    int Orient(int32_t a, int32_t b, int32_t c) const;
    // Whether p lies inside the circle of the triangle t (for the outside of the hull: beyond
    // its edge, or on the edge between its ends), ties settled by the fixed rule.
    bool Conflict(int32_t t, int32_t p) const;
    int InCircle(int32_t a, int32_t b, int32_t c, int32_t d) const;
    // The fixed rule for four points on one circle.
    int OnCircle(int32_t a, int32_t b, int32_t c, int32_t d) const;
    int32_t NewTriangle(int32_t a, int32_t b, int32_t c);
    void Link(int32_t c, int32_t d);
    // The triangle that holds p, with the corner facing an edge through p and the number of such
    // edges (two: p is a vertex).
    int32_t Locate(int32_t p, int32_t& onEdge, int32_t& zeros);
    void Insert(int32_t p);
    void Split3(int32_t t, int32_t p);
    void Split4(int32_t c, int32_t p);
    void Legalize(int32_t corner);
    void Flip(int32_t c);
    void IndexVertices();
    // A corner whose opposite edge joins u and v, or -1.
    int32_t FindEdge(int32_t u, int32_t v) const;
    void MarkEdge(int32_t c);
    // The steps of Constrain for a segment a -> b between vertices. FirstCrossing: the corner at
    // a whose far edge the segment crosses, or -1 with `split` set to a vertex on the segment
    // (or -1 too when neither is found). CrossedEdges: the edges crossed from that corner up to b
    // or up to a vertex on the segment (`end`); false at a forced edge or the hull's outside.
    // FlipCrossed: flips them away until none crosses a -> end, the new edges in `made`; false
    // when one cannot be found or the flips go round. Relegalize: those new edges flipped back to
    // Delaunay where no forced edge stands in the way.
    using Edge = std::pair<int32_t, int32_t>;
    int32_t FirstCrossing(int32_t a, int32_t b, int32_t& split) const;
    bool CrossedEdges(int32_t c, int32_t a, int32_t b, int32_t& end, std::vector<Edge>& crossed) const;
    bool FlipCrossed(int32_t a, int32_t end, std::vector<Edge>& crossed, std::vector<Edge>& made);
    void Relegalize(std::vector<Edge>& made);
    // The distinct points along the curve; those merged are marked in slot.
    std::vector<int32_t> Order(size_t count, const Source& point);
    // Marks a point given at the place of an earlier one as that one (slot holds -1 - its number).
    void Merge(int32_t later, int32_t earliest);
    // The points of one cell of the order (in list order) appended at order[kept], merged ones
    // left out: a few compared pair by pair, a crowd sorted by place and then by medians.
    void OrderFewInCell(std::span<const int32_t> cell, const Source& point,
                        std::vector<int32_t>& order, size_t& kept);
    struct CellScratch;
    void OrderCrowdedCell(std::span<const int32_t> cell, const Source& point,
                          CellScratch& scratch, std::vector<int32_t>& order, size_t& kept);

    int32_t Rank(int32_t v) const { return rank[static_cast<size_t>(v)]; }
    // The vertex at corner c.
    int32_t Vertex(int32_t c) const { return tv[static_cast<size_t>(c / 3)][static_cast<size_t>(c % 3)]; }
    int32_t& Vertex(int32_t c) { return tv[static_cast<size_t>(c / 3)][static_cast<size_t>(c % 3)]; }

    std::vector<Xy> pts;     // along the curve of the order
    std::vector<int32_t> insertion; // the vertices in their order of insertion (rounds)
    std::vector<int32_t> rank; // for each vertex, its number among the distinct points
    std::vector<int32_t> slot; // for each point as given, the vertex
    std::vector<std::array<int32_t, 3>> tv; // three vertices a triangle, counter-clockwise
    std::vector<int32_t> tn; // for each corner, the corner across its opposite edge
    // For each corner once edges are forced: its opposite edge forced (1), in the ring an odd
    // number of times (2); at the first corner, the triangle's side of the ring (Inside).
    std::vector<uint8_t> flags;
    std::vector<int32_t> vtri;  // for each vertex, a corner at it
    std::vector<int32_t> stack;
    // Constrain's lists, kept from edge to edge (a ring has an edge for each point along it).
    struct Forcing {
        std::vector<Edge> work, crossed, made;
    } forcing;
    size_t merged = 0;  // points given at the place of an earlier one
    bool spread = false; // three points off one line: a mesh can be built
    bool lost = false;   // a walk went round: the tests disagree, the build fails
    size_t ghosts = 0;
    int32_t last = 0;
    uint32_t random = 2463534242u;
};
