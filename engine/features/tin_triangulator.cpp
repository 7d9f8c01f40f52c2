// The triangulator: the vertices taken to a local origin for the mesh, the ring forced into it,
// and the step mode's front, a queue with a table of its edges.
#include "engine/features/tin_triangulator.h"

#include "engine/features/tin_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The dead head of the front is dropped once it is this long and more than half the queue.
constexpr size_t kTinFrontCompact = 4096;

uint64_t TinDirected(int32_t from, int32_t to)
{
    return (uint64_t{static_cast<uint32_t>(from)} << 32) | static_cast<uint32_t>(to);
}

} // namespace

void CTinTriangulator::AddVertex(CTinPoint* p, double x, double y)
{
    vertices.push_back({p, x, y});
}

bool CTinTriangulator::AddFrontEdge(int32_t from, int32_t to)
{
    const auto n = static_cast<int32_t>(vertices.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return false;
    ring.push_back({from, to});
    return true;
}

bool CTinTriangulator::Mesh(TinProgress progress, intptr_t user, std::vector<std::array<int32_t, 3>>& out)
{
    out.clear();
    if (vertices.size() < 3)
        return false;
    // The points as given: the exact tests judge them without a shift to a local origin, which
    // would round some of them and make the mesh Delaunay on other points.
    for (const TinVertex& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
    static_assert(offsetof(TinVertex, y) == offsetof(TinVertex, x) + sizeof(double), "Y right after X");
    TinMesh mesh(vertices.size(), TinMesh::Source(&vertices[0].x, sizeof(TinVertex)));
    // The vertices at the place of an earlier one leave, the ring goes onto those that stay; the
    // mesh forces the ring's edges as given.
    const std::vector<std::array<int32_t, 2>> given = ring;
    if (mesh.Distinct() < vertices.size()) {
        size_t kept = 0;
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (static_cast<size_t>(mesh.Number(static_cast<int32_t>(i))) == kept)
                vertices[kept++] = vertices[i];
            else
                merged.push_back(static_cast<int32_t>(i));
        }
        vertices.resize(kept);
        for (auto& e : ring)
            e = {mesh.Number(e[0]), mesh.Number(e[1])};
    }
    building = true;
    buildingCount = 0;
    const bool built = mesh.Build(kTinProgressSteps, [&](size_t) {
        buildingCount = mesh.TriangleCount();
        return !progress || progress(user, *this) != 0;
    });
    building = false;
    if (!built)
        return false;
    for (const auto& e : given)
        if (!mesh.Constrain(e[0], e[1]))
            return false;
    out = std::move(mesh).Inside(maxEdge2);
    return !out.empty();
}

bool CTinTriangulator::Run(double maxEdge, TinProgress progress, intptr_t user)
{
    if (maxEdge >= 0.0)
        maxEdge2 = maxEdge * maxEdge;
    busy = true;
    const bool done = Mesh(progress, user, triangles);
    busy = false;
    if (!done)
        triangles.clear();
    return done;
}

bool CTinTriangulator::Begin()
{
    std::vector<std::array<int32_t, 3>> mesh;
    triangles.clear();
    waiting.clear();
    if (!Mesh(nullptr, 0, mesh))
        return false;
    waiting.reserve(3 * mesh.size());
    for (const auto& t : mesh)
        for (int k = 0; k < 3; ++k)
            waiting[TinDirected(t[static_cast<size_t>(k)], t[static_cast<size_t>((k + 1) % 3)])] =
                t[static_cast<size_t>((k + 2) % 3)];
    // The front starts as the mesh's outline: the ring's edges in their order, where the mesh
    // kept them whole, then the pieces of those that pass through a vertex.
    front.clear();
    edgeTable.clear();
    frontHead = 0;
    frontLive = 0;
    std::vector<std::array<int32_t, 2>> outline;
    for (const auto& t : mesh)
        for (int k = 0; k < 3; ++k) {
            const int32_t from = t[static_cast<size_t>(k)], to = t[static_cast<size_t>((k + 1) % 3)];
            if (!waiting.count(TinDirected(to, from)))
                outline.push_back({from, to});
        }
    for (const auto& e : ring)
        if (waiting.count(TinDirected(e[0], e[1])) && !edgeTable.count(Key(e[0], e[1])))
            Append(e[0], e[1]);
    for (const auto& e : outline)
        if (!edgeTable.count(Key(e[0], e[1])))
            Append(e[0], e[1]);
    triangles.reserve(mesh.size());
    busy = true;
    return true;
}

bool CTinTriangulator::Step()
{
    if (!busy)
        return false;
    while (frontHead < front.size() && !front[frontHead].alive)
        ++frontHead;
    if (frontLive == 0)
        return false;
    const FrontEdge e = front[frontHead];
    if (const auto it = waiting.find(TinDirected(e.from, e.to)); it != waiting.end()) {
        const int32_t c = it->second;
        waiting.erase(it);
        waiting.erase(TinDirected(e.to, c));
        waiting.erase(TinDirected(c, e.from));
        Toggle(e.from, c);
        Toggle(c, e.to);
        triangles.push_back({e.from, e.to, c});
    }
    // The first edge is taken away whether or not a triangle closed it; one without leaves a gap.
    Kill(frontBase + frontHead);
    ++frontHead;
    Compact();
    return frontLive > 0;
}

uint64_t CTinTriangulator::Key(int32_t a, int32_t b)
{
    const auto lo = static_cast<uint32_t>(std::min(a, b));
    const auto hi = static_cast<uint32_t>(std::max(a, b));
    return (uint64_t{hi} << 32) | lo;
}

void CTinTriangulator::Append(int32_t from, int32_t to)
{
    const uint64_t seq = frontBase + front.size();
    front.push_back({from, to, true});
    ++frontLive;
    auto [it, inserted] = edgeTable.try_emplace(Key(from, to), EdgeSlot{seq, 0});
    ++it->second.count;
}

void CTinTriangulator::Kill(uint64_t seq)
{
    FrontEdge& e = front[static_cast<size_t>(seq - frontBase)];
    e.alive = false;
    --frontLive;
    const uint64_t key = Key(e.from, e.to);
    auto it = edgeTable.find(key);
    if (it == edgeTable.end())
        return;
    if (--it->second.count == 0) {
        edgeTable.erase(it);
        return;
    }
    // Another edge with the same ends is still in the front (a boundary that runs along itself):
    // the next such one in the queue becomes the first.
    for (size_t i = static_cast<size_t>(seq - frontBase) + 1; i < front.size(); ++i)
        if (front[i].alive && Key(front[i].from, front[i].to) == key) {
            it->second.first = frontBase + i;
            return;
        }
}

void CTinTriangulator::Toggle(int32_t from, int32_t to)
{
    const auto it = edgeTable.find(Key(from, to));
    if (it != edgeTable.end())
        Kill(it->second.first);
    else
        Append(from, to);
}

void CTinTriangulator::Compact()
{
    if (frontHead < kTinFrontCompact || frontHead * 2 < front.size())
        return;
    front.erase(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(frontHead));
    frontBase += frontHead;
    frontHead = 0;
}

std::vector<std::array<int32_t, 2>> CTinTriangulator::FrontEdges() const
{
    std::vector<std::array<int32_t, 2>> out;
    for (size_t i = frontHead; i < front.size(); ++i)
        if (front[i].alive)
            out.push_back({front[i].from, front[i].to});
    return out;
}
