// The triangulator of the terrain model: the constrained Delaunay mesh of the vertices inside
// the boundary ring (tin_mesh.h), made in one run, or shown step by step as an advancing front
// that starts from the ring's edges and closes one front edge per step with the mesh's triangle
// on its right.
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
};

// The progress is told after this many vertices are taken in.
inline constexpr int32_t kTinProgressSteps = 101;

class CTinTriangulator {
public:
    void Reserve(size_t n) { vertices.reserve(n); }
    void AddVertex(CTinPoint* p, double x, double y);
    // Appends a ring edge (inside on its right; the step mode's front is made from the ring by
    // Begin) unless both ends are one vertex or either is out of range.
    bool AddFrontEdge(int32_t from, int32_t to);

    // The whole mesh in one call: a limit above 0 leaves out the triangles with a longer edge.
    // False when cancelled, when the ring crosses itself or when nothing could be triangulated.
    bool Run(double maxEdge, TinProgress progress, intptr_t user);
    void SetMaxEdge2(double value) { maxEdge2 = value; }
    // Makes the mesh for the step mode; Step then shows it triangle by triangle.
    bool Begin();
    // One front edge closed; false at the end.
    bool Step();
    void SetBusy(bool on) { busy = on; }

    const std::vector<TinVertex>& Vertices() const { return vertices; }
    // The vertices, by their numbers as added, that the mesh merged into an earlier vertex at
    // their place and left out of Vertices().
    const std::vector<int32_t>& Merged() const { return merged; }
    const std::vector<std::array<int32_t, 3>>& Triangles() const { return triangles; }
    uint32_t VertexCount() const { return static_cast<uint32_t>(vertices.size()); }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(building ? buildingCount : triangles.size()); }
    size_t FrontCount() const { return frontLive; }
    // The live front edges in their order.
    std::vector<std::array<int32_t, 2>> FrontEdges() const;
    bool Busy() const { return busy; }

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
    // The mesh inside the ring, clockwise; false when cancelled or when there is none.
    bool Mesh(TinProgress progress, intptr_t user, std::vector<std::array<int32_t, 3>>& out);
    static uint64_t Key(int32_t a, int32_t b);
    void Append(int32_t from, int32_t to);
    void Toggle(int32_t from, int32_t to);
    // Takes the live edge with the sequence number away from the table.
    void Kill(uint64_t seq);
    void Compact();

    std::vector<TinVertex> vertices;
    std::vector<int32_t> merged;
    std::vector<std::array<int32_t, 2>> ring;
    std::vector<std::array<int32_t, 3>> triangles; // made (one run) or shown so far (step mode)
    std::vector<FrontEdge> front; // from frontHead on; entry i has the sequence number frontBase + i
    size_t frontHead = 0;
    uint64_t frontBase = 0;
    size_t frontLive = 0;
    std::unordered_map<uint64_t, EdgeSlot> edgeTable;
    // The step mode's mesh: for each directed edge of a triangle not yet shown, its third vertex.
    std::unordered_map<uint64_t, int32_t> waiting;
    double maxEdge2 = 0.0;
    bool busy = false;
    bool building = false;
    size_t buildingCount = 0;
};
