// The advancing-front triangulator of the terrain model: a front of directed edges, each closed
// with the vertex whose circle through the edge's ends reaches least into its right side. The
// vertices sit in a grid of buckets and the front in a queue with a table of its edges, so a run
// costs about n log n on ordinary point sets and makes the triangles of the plain rule (every
// vertex tried for every edge, the front an array).
#pragma once

#include "engine/features/tin_model.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct TinVertex {
    CTinPoint* point = nullptr;
    double x = 0.0;
    double y = 0.0;
    int32_t index = 0;
};

// A vertex is a candidate for the edge A -> B when it lies to the right of it by this margin of
// the raw cross product.
inline constexpr double kTinRightMargin = 0.000001;
// A candidate's circumcentre parameter must lie below this.
inline constexpr double kTinParamStart = 10000.0;
// The progress is told after this many steps.
inline constexpr int32_t kTinProgressSteps = 101;
// Boundary vertices are matched to vertices this close on both axes.
inline constexpr double kTinMatchTol = 0.00001;

// Whether P is a candidate for the edge A -> B (to its right, and within the squared maximal edge
// length of both ends when that is above 0), with t, the parameter of the circumcentre of A, B and P
// on the line M + (t - 1/2) (dy, -dx) through the edge's midpoint M.
bool tinCandidate(const TinVertex& a, const TinVertex& b, const TinVertex& p, double maxEdge2, double& t);

// The vertex among candidates of exactly equal t (on one circle with A and B) that closes A -> B
// so that every edge of that circle's polygon closes the same way, whichever comes first: the
// polygon is fanned from its earliest vertex. Taking simply the earliest candidate lets two edges
// of one grid square take crossing diagonals, and the mesh then overlaps itself without end.
int32_t tinPickTie(const std::vector<TinVertex>& v, int32_t a, int32_t b, const std::vector<int32_t>& ties);

// A run that makes more triangles than this many per vertex overlaps itself: it fails.
inline constexpr size_t kTinTrianglesPerVertex = 2;

class CTinTriangulator {
public:
    void Reserve(size_t n) { vertices.reserve(n); }
    void AddVertex(CTinPoint* p, double x, double y);
    // The first vertex within kTinMatchTol of the position on both axes, or -1.
    int32_t FindVertexNear(double x, double y);
    // Appends a front edge unless both ends are one vertex or either is out of range.
    bool AddFrontEdge(int32_t from, int32_t to);

    // A limit of 0 or above sets the squared maximal edge length to its square (0: no limit).
    bool Run(double maxEdge, TinProgress progress, intptr_t user);
    void SetMaxEdge2(double value) { maxEdge2 = value; }
    bool Begin();
    // One front edge closed; false at the end.
    bool Step();
    // The vertex that closes the edge A -> B, or -1.
    int32_t BestVertex(int32_t a, int32_t b);
    void SetBusy(bool on) { busy = on; }

    const std::vector<TinVertex>& Vertices() const { return vertices; }
    const std::vector<std::array<int32_t, 3>>& Triangles() const { return triangles; }
    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices.size()); }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(triangles.size()); }
    size_t FrontCount() const { return frontLive; }
    // The live front edges in their order.
    std::vector<std::array<int32_t, 2>> FrontEdges() const;
    bool Busy() const { return busy; }
    // Whether the run stopped on a mesh that overlaps itself.
    bool Overlapped() const { return overlapped; }

private:
    struct FrontEdge {
        int32_t from;
        int32_t to;
        bool alive;
    };
    struct EdgeSlot {
        uint64_t first; // the sequence number of the earliest live edge with this key
        uint32_t count;
    };
    static uint64_t Key(int32_t a, int32_t b);
    void Append(int32_t from, int32_t to);
    void Toggle(int32_t from, int32_t to);
    // Takes the live edge with the sequence number away from the table.
    void Kill(uint64_t seq);
    void Compact();
    void BuildIndex();
    int32_t CellX(double x) const;
    int32_t CellY(double y) const;
    // The candidates of one cell against the best so far.
    void TryCell(int32_t cell, const TinVertex& a, const TinVertex& b, double& bestT, int32_t& best);
    // Whether the cell may hold a point to the right of A -> B.
    bool CellRight(int32_t ix, int32_t iy, const TinVertex& a, double dx, double dy) const;
    bool CellInReach(int32_t ix, int32_t iy, const TinVertex& a, const TinVertex& b) const;

    std::vector<TinVertex> vertices;
    std::vector<std::array<int32_t, 3>> triangles;
    std::vector<FrontEdge> front; // from frontHead on; entry i has the sequence number frontBase + i
    size_t frontHead = 0;
    uint64_t frontBase = 0;
    size_t frontLive = 0;
    std::unordered_map<uint64_t, EdgeSlot> edgeTable;
    double maxEdge2 = 0.0;
    bool busy = false;

    // The bucket grid: cells of side cell from (gx, gy), nx by ny, the vertex indices of cell k
    // in items[start[k]] to items[start[k + 1]] in ascending order.
    std::vector<int32_t> ties; // the candidates of the best t so far
    bool overlapped = false;
    bool indexed = false;
    double gx = 0.0, gy = 0.0, cell = 1.0;
    int32_t nx = 1, ny = 1;
    std::vector<int32_t> start;
    std::vector<int32_t> items;
    // The vertices again in the order of items, so that a cell's candidates lie side by side.
    std::vector<TinVertex> cellVertices;
    // Rounding slack of the cell tests, a length.
    double slack = 0.0;
};
