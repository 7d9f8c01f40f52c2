// The triangulator: its front queue with the table of edges, the bucket grid of the vertices and
// the search for the best vertex of an edge, outward from the edge in rings of cells and then
// over the cells the circle of the best vertex so far still reaches.
#include "engine/features/tin_triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A candidate's parameter may come out this much (relative) off its exact value; cells are
// searched as far as such a candidate could lie.
constexpr double kTinParamSlack = 1e-8;
// Vertices per bucket, about.
constexpr double kTinBucketFill = 2.0;
// The dead head of the front is dropped once it is this long and more than half the queue.
constexpr size_t kTinFrontCompact = 4096;

double Dist2ToBox(double px, double py, double x0, double y0, double x1, double y1)
{
    const double dx = px < x0 ? x0 - px : (px > x1 ? px - x1 : 0.0);
    const double dy = py < y0 ? y0 - py : (py > y1 ? py - y1 : 0.0);
    return dx * dx + dy * dy;
}

} // namespace

bool tinCandidate(const TinVertex& a, const TinVertex& b, const TinVertex& p, double maxEdge2, double& t)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
    if (!(cross > kTinRightMargin))
        return false;
    if (maxEdge2 > 0.0) {
        const double ax = p.x - a.x, ay = p.y - a.y;
        const double bx = p.x - b.x, by = p.y - b.y;
        if (ax * ax + ay * ay > maxEdge2 || bx * bx + by * by > maxEdge2)
            return false;
    }
    const double qx = p.x - (a.x + b.x) * 0.5;
    const double qy = p.y - (a.y + b.y) * 0.5;
    const double h2 = (dx * dx + dy * dy) * 0.25;
    t = (qx * qx + qy * qy - h2) / (2.0 * cross) + 0.5;
    return true;
}

int32_t tinPickTie(const std::vector<TinVertex>& v, int32_t a, int32_t b, const std::vector<int32_t>& ties)
{
    if (ties.size() == 1)
        return ties[0];
    const int32_t first = std::min({a, b, *std::min_element(ties.begin(), ties.end())});
    if (first != a && first != b)
        return first;
    // The fan's triangle on A -> B: the candidate next along the circle to the other end, that
    // is the one seen at the fan's vertex under the smallest angle from the edge.
    const TinVertex& at = v[static_cast<size_t>(first)];
    const TinVertex& other = v[static_cast<size_t>(first == a ? b : a)];
    const double ex = other.x - at.x, ey = other.y - at.y;
    int32_t best = ties[0];
    double bestAngle = 10.0;
    for (const int32_t i : ties) {
        const double cx = v[static_cast<size_t>(i)].x - at.x, cy = v[static_cast<size_t>(i)].y - at.y;
        const double angle = std::atan2(std::fabs(ex * cy - ey * cx), ex * cx + ey * cy);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = i;
        }
    }
    return best;
}

void CTinTriangulator::AddVertex(CTinPoint* p, double x, double y)
{
    vertices.push_back({p, x, y, static_cast<int32_t>(vertices.size())});
    indexed = false;
}

bool CTinTriangulator::AddFrontEdge(int32_t from, int32_t to)
{
    const auto n = static_cast<int32_t>(vertices.size());
    if (from == to || from < 0 || to < 0 || from >= n || to >= n)
        return false;
    Append(from, to);
    return true;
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

void CTinTriangulator::BuildIndex()
{
    indexed = true;
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    double maxAbs = 0.0;
    size_t n = 0;
    for (const TinVertex& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            continue;
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
        maxAbs = std::max({maxAbs, std::fabs(v.x), std::fabs(v.y)});
        ++n;
    }
    gx = n ? x0 : 0.0;
    gy = n ? y0 : 0.0;
    const double w = n ? x1 - x0 : 0.0;
    const double h = n ? y1 - y0 : 0.0;
    const double target = std::max(1.0, static_cast<double>(n) / kTinBucketFill);
    cell = (w > 0.0 && h > 0.0) ? std::sqrt(w * h / target) : std::max(w, h) / target;
    if (!(cell > 0.0) || !std::isfinite(cell) || !std::isfinite(w) || !std::isfinite(h))
        cell = std::isfinite(std::max(w, h)) && std::max(w, h) > 0.0 ? std::max(w, h) : 1.0;
    const double maxCells = 4.0 * static_cast<double>(n) + 16.0;
    double cx = std::floor(w / cell) + 1.0, cy = std::floor(h / cell) + 1.0;
    while (cx * cy > maxCells) {
        cell *= 1.5;
        cx = std::floor(w / cell) + 1.0;
        cy = std::floor(h / cell) + 1.0;
    }
    nx = static_cast<int32_t>(cx);
    ny = static_cast<int32_t>(cy);
    slack = 1e-9 * (1.0 + maxAbs + std::max(w, h));
    const size_t cells = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    start.assign(cells + 1, 0);
    std::vector<int32_t> cellOf(vertices.size(), -1);
    for (const TinVertex& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            continue;
        const int32_t k = CellY(v.y) * nx + CellX(v.x);
        cellOf[static_cast<size_t>(v.index)] = k;
        ++start[static_cast<size_t>(k) + 1];
    }
    for (size_t k = 0; k < cells; ++k)
        start[k + 1] += start[k];
    items.assign(static_cast<size_t>(start[cells]), 0);
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i < vertices.size(); ++i)
        if (cellOf[i] >= 0)
            items[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int32_t>(i);
    cellVertices.resize(items.size());
    for (size_t s = 0; s < items.size(); ++s)
        cellVertices[s] = vertices[static_cast<size_t>(items[s])];
}

int32_t CTinTriangulator::CellX(double x) const
{
    const double f = std::floor((x - gx) / cell);
    if (!(f >= 0.0))
        return 0;
    return f >= static_cast<double>(nx - 1) ? nx - 1 : static_cast<int32_t>(f);
}

int32_t CTinTriangulator::CellY(double y) const
{
    const double f = std::floor((y - gy) / cell);
    if (!(f >= 0.0))
        return 0;
    return f >= static_cast<double>(ny - 1) ? ny - 1 : static_cast<int32_t>(f);
}

int32_t CTinTriangulator::FindVertexNear(double x, double y)
{
    if (!indexed)
        BuildIndex();
    const double reach = kTinMatchTol + slack;
    int32_t found = -1;
    for (int32_t iy = CellY(y - reach); iy <= CellY(y + reach); ++iy)
        for (int32_t ix = CellX(x - reach); ix <= CellX(x + reach); ++ix) {
            const size_t k = static_cast<size_t>(iy) * static_cast<size_t>(nx) + static_cast<size_t>(ix);
            for (int32_t s = start[k]; s < start[k + 1]; ++s) {
                const TinVertex& v = vertices[static_cast<size_t>(items[static_cast<size_t>(s)])];
                if (std::fabs(v.x - x) < kTinMatchTol && std::fabs(v.y - y) < kTinMatchTol &&
                    (found < 0 || v.index < found))
                    found = v.index;
            }
        }
    return found;
}

void CTinTriangulator::TryCell(int32_t k, const TinVertex& a, const TinVertex& b, double& bestT, int32_t& best)
{
    for (int32_t s = start[static_cast<size_t>(k)]; s < start[static_cast<size_t>(k) + 1]; ++s) {
        const TinVertex& p = cellVertices[static_cast<size_t>(s)];
        const int32_t i = p.index;
        double t = 0.0;
        if (!tinCandidate(a, b, p, maxEdge2, t))
            continue;
        if (t < bestT) {
            bestT = t;
            best = i;
            ties.assign(1, i);
        } else if (t == bestT && best >= 0) {
            ties.push_back(i);
        }
    }
}

bool CTinTriangulator::CellRight(int32_t ix, int32_t iy, const TinVertex& a, double dx, double dy) const
{
    const double x0 = gx + ix * cell - slack, x1 = gx + (ix + 1) * cell + slack;
    const double y0 = gy + iy * cell - slack, y1 = gy + (iy + 1) * cell + slack;
    const double cx = dy >= 0.0 ? x1 : x0;
    const double cy = dx >= 0.0 ? y0 : y1;
    return (cx - a.x) * dy - (cy - a.y) * dx > 0.0;
}

bool CTinTriangulator::CellInReach(int32_t ix, int32_t iy, const TinVertex& a, const TinVertex& b) const
{
    if (!(maxEdge2 > 0.0))
        return true;
    const double x0 = gx + ix * cell - slack, x1 = gx + (ix + 1) * cell + slack;
    const double y0 = gy + iy * cell - slack, y1 = gy + (iy + 1) * cell + slack;
    const double reach2 = maxEdge2 * (1.0 + 1e-9);
    return Dist2ToBox(a.x, a.y, x0, y0, x1, y1) <= reach2 && Dist2ToBox(b.x, b.y, x0, y0, x1, y1) <= reach2;
}

int32_t CTinTriangulator::BestVertex(int32_t ia, int32_t ib)
{
    if (!indexed)
        BuildIndex();
    const TinVertex& a = vertices[static_cast<size_t>(ia)];
    const TinVertex& b = vertices[static_cast<size_t>(ib)];
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0.0 && dy == 0.0) || items.empty())
        return -1;
    const double len = std::hypot(dx, dy);
    const double half = len * 0.5;
    const double mx = (a.x + b.x) * 0.5, my = (a.y + b.y) * 0.5;
    const int32_t i0 = CellX(mx), j0 = CellY(my);
    const double reach = maxEdge2 > 0.0 ? std::sqrt(maxEdge2) + half + 2.0 * slack : 0.0;

    double bestT = kTinParamStart;
    int32_t best = -1;
    ties.clear();
    // Rings of cells around the midpoint until one holds a candidate.
    int32_t done = -1;
    for (int32_t k = 0;; ++k) {
        for (int32_t iy = j0 - k; iy <= j0 + k; ++iy) {
            if (iy < 0 || iy >= ny)
                continue;
            const bool edgeRow = iy == j0 - k || iy == j0 + k;
            for (int32_t ix = i0 - k; ix <= i0 + k; ix += (edgeRow || k == 0) ? 1 : 2 * k) {
                if (ix < 0 || ix >= nx)
                    continue;
                if (CellRight(ix, iy, a, dx, dy) && CellInReach(ix, iy, a, b))
                    TryCell(iy * nx + ix, a, b, bestT, best);
            }
        }
        if (best >= 0) {
            done = k;
            break;
        }
        if (i0 - k <= 0 && i0 + k >= nx - 1 && j0 - k <= 0 && j0 + k >= ny - 1)
            return -1;
        const double r = k * cell - slack;
        if (maxEdge2 > 0.0 && r > reach)
            return -1;
        if (r > half && (r * r - half * half) / (2.0 * len * r) + 0.5 > kTinParamStart * (1.0 + kTinParamSlack))
            return -1;
    }

    // Every vertex with a parameter up to the best lies in the best circle's part right of the
    // edge; the cells it reaches are searched, the circle shrinking as better vertices come.
    const double ux = dy / len, uy = -dx / len;
    double ox = 0.0, oy = 0.0, rho = 0.0;
    const auto circle = [&] {
        const double s = bestT + kTinParamSlack * (1.0 + std::fabs(bestT)) - 0.5;
        ox = mx + s * dy;
        oy = my - s * dx;
        rho = std::sqrt(half * half + s * s * len * len) + slack;
        return s;
    };
    const double s0 = circle();
    double bx0, by0, bx1, by1;
    if (s0 < 0.0) {
        const double depth = rho - std::fabs(s0) * len + slack;
        bx0 = std::min({a.x, b.x, a.x + depth * ux, b.x + depth * ux}) - slack;
        bx1 = std::max({a.x, b.x, a.x + depth * ux, b.x + depth * ux}) + slack;
        by0 = std::min({a.y, b.y, a.y + depth * uy, b.y + depth * uy}) - slack;
        by1 = std::max({a.y, b.y, a.y + depth * uy, b.y + depth * uy}) + slack;
    } else {
        bx0 = ox - rho;
        bx1 = ox + rho;
        by0 = oy - rho;
        by1 = oy + rho;
    }
    for (int32_t iy = CellY(by0); iy <= CellY(by1); ++iy) {
        const double y0 = gy + iy * cell - slack, y1 = gy + (iy + 1) * cell + slack;
        const double dyBand = oy < y0 ? y0 - oy : (oy > y1 ? oy - y1 : 0.0);
        if (dyBand > rho)
            continue;
        const double w = std::sqrt(rho * rho - dyBand * dyBand);
        const int32_t ixLo = CellX(std::max(bx0, ox - w)), ixHi = CellX(std::min(bx1, ox + w));
        for (int32_t ix = ixLo; ix <= ixHi; ++ix) {
            if (std::abs(ix - i0) <= done && std::abs(iy - j0) <= done)
                continue;
            const double x0 = gx + ix * cell - slack, x1 = gx + (ix + 1) * cell + slack;
            if (Dist2ToBox(ox, oy, x0, y0, x1, y1) > rho * rho || !CellRight(ix, iy, a, dx, dy) ||
                !CellInReach(ix, iy, a, b))
                continue;
            const double beforeT = bestT;
            TryCell(iy * nx + ix, a, b, bestT, best);
            if (bestT != beforeT)
                circle();
        }
    }
    return best < 0 ? -1 : tinPickTie(vertices, ia, ib, ties);
}

bool CTinTriangulator::Begin()
{
    if (vertices.size() < 3)
        return false;
    triangles.clear();
    triangles.reserve(kTinTrianglesPerVertex * vertices.size());
    overlapped = false;
    if (!indexed)
        BuildIndex();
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
    const int32_t c = BestVertex(e.from, e.to);
    if (c >= 0) {
        Toggle(e.from, c);
        Toggle(c, e.to);
        triangles.push_back({e.from, e.to, c});
        if (triangles.size() > kTinTrianglesPerVertex * vertices.size()) {
            overlapped = true;
            return false;
        }
    }
    // The first edge is taken away whether or not a vertex closed it; one without leaves a gap.
    Kill(frontBase + frontHead);
    ++frontHead;
    Compact();
    return frontLive > 0;
}

bool CTinTriangulator::Run(double maxEdge, TinProgress progress, intptr_t user)
{
    if (maxEdge >= 0.0)
        maxEdge2 = maxEdge * maxEdge;
    if (!Begin())
        return false;
    for (;;) {
        for (int32_t i = 0; i < kTinProgressSteps; ++i)
            if (!Step()) {
                busy = false;
                return !overlapped;
            }
        if (progress && progress(user, *this) == 0) {
            busy = false;
            return false;
        }
    }
}
