// Contour area and leads in the scrap: exact distances to lines and arcs, the winding number of
// the contour drawn with chords for inside and outside, and a short list of candidate leads each
// checked along its whole length.
#include "app/cam/cam_leads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kLeadPi = std::numbers::pi;
// A lead's margin beyond the kerf radius: half the kerf radius, and at least a tenth of the lead.
constexpr double kMarginOfKerf = 0.5;
constexpr double kMarginOfLength = 0.1;
// Near its contour's start a lead may come no closer to the contour than under this angle.
const double kApproachSine = std::sin(10 * kLeadPi / 180);
// The lengths tried, as shares of the length asked for, longest first.
constexpr std::array kLengthShares{1.0, 0.75, 0.5, 0.35, 0.25, 0.15, 0.1};
// The chords that stand for an arc in the inside test lie within this of it.
constexpr double kChordError = 1e-3;

KsLeadPoint PtAdd(KsLeadPoint a, KsLeadPoint b) { return {a.x + b.x, a.y + b.y}; }
KsLeadPoint PtSub(KsLeadPoint a, KsLeadPoint b) { return {a.x - b.x, a.y - b.y}; }
KsLeadPoint PtMul(KsLeadPoint a, double f) { return {a.x * f, a.y * f}; }
double PtDot(KsLeadPoint a, KsLeadPoint b) { return a.x * b.x + a.y * b.y; }
double PtCross(KsLeadPoint a, KsLeadPoint b) { return a.x * b.y - a.y * b.x; }
double PtLength(KsLeadPoint a) { return std::hypot(a.x, a.y); }
KsLeadPoint PtUnit(KsLeadPoint a)
{
    const double l = PtLength(a);
    return l > 0 ? PtMul(a, 1 / l) : KsLeadPoint{};
}
KsLeadPoint PtLeft(KsLeadPoint a) { return {-a.y, a.x}; }

double ArcRadius(const KsLeadCut& cut) { return PtLength(PtSub(cut.s, cut.c)); }

// The direction of travel at the cut's start or end.
KsLeadPoint CutTangent(const KsLeadCut& cut, bool atEnd)
{
    if (cut.sweep == 0) return PtUnit(PtSub(cut.e, cut.s));
    const KsLeadPoint radial = PtSub(atEnd ? cut.e : cut.s, cut.c);
    return PtUnit(cut.sweep > 0 ? PtLeft(radial) : PtMul(PtLeft(radial), -1));
}

double DistanceToLine(KsLeadPoint p, KsLeadPoint a, KsLeadPoint b)
{
    const KsLeadPoint ab = PtSub(b, a);
    const double l2 = PtDot(ab, ab);
    const double t = l2 > 0 ? std::clamp(PtDot(PtSub(p, a), ab) / l2, 0.0, 1.0) : 0.0;
    return PtLength(PtSub(p, PtAdd(a, PtMul(ab, t))));
}

// Whether the direction from the arc's centre towards p lies within the arc's sweep.
bool WithinSweep(const KsLeadCut& cut, KsLeadPoint p)
{
    if (std::fabs(cut.sweep) >= 2 * kLeadPi - 1e-12) return true;
    const double a0 = std::atan2(cut.s.y - cut.c.y, cut.s.x - cut.c.x);
    double delta = std::atan2(p.y - cut.c.y, p.x - cut.c.x) - a0;
    if (cut.sweep > 0) {
        while (delta < 0) delta += 2 * kLeadPi;
        return delta <= cut.sweep;
    }
    while (delta > 0) delta -= 2 * kLeadPi;
    return delta >= cut.sweep;
}

double DistanceToCut(const KsLeadCut& cut, KsLeadPoint p)
{
    if (cut.sweep == 0) return DistanceToLine(p, cut.s, cut.e);
    if (WithinSweep(cut, p)) return std::fabs(PtLength(PtSub(p, cut.c)) - ArcRadius(cut));
    return std::min(PtLength(PtSub(p, cut.s)), PtLength(PtSub(p, cut.e)));
}

// The contour as a ring of points, arcs by chords within kChordError.
std::vector<KsLeadPoint> ChordRing(std::span<const KsLeadCut> cuts)
{
    std::vector<KsLeadPoint> ring;
    for (const KsLeadCut& cut : cuts) {
        ring.push_back(cut.s);
        if (cut.sweep == 0) continue;
        const double r = ArcRadius(cut);
        const double step = r > kChordError ? 2 * std::acos(1 - kChordError / r) : kLeadPi / 2;
        const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(cut.sweep) / step)), 2, 4096);
        const double a0 = std::atan2(cut.s.y - cut.c.y, cut.s.x - cut.c.x);
        for (int i = 1; i < n; ++i) {
            const double a = a0 + cut.sweep * i / n;
            ring.push_back({cut.c.x + r * std::cos(a), cut.c.y + r * std::sin(a)});
        }
    }
    return ring;
}

bool InsideChordRing(const std::vector<KsLeadPoint>& ring, KsLeadPoint p)
{
    int winding = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const KsLeadPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        const double side = PtCross(PtSub(b, a), PtSub(p, a));
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0) ++winding;
        } else if (b.y <= p.y && side < 0) {
            --winding;
        }
    }
    return winding != 0;
}

// The contour and what is asked of its leads, with what every candidate is checked against.
class LeadSearch {
public:
    LeadSearch(std::span<const KsLeadCut> contour, const KsLeadRequest& asked)
        : cuts(contour), request(asked), clearance(camLeadClearance(asked))
    {
        if (request.closed) ring = ChordRing(cuts);
        // The side of the path the scrap lies on, as the sign of the left normal.
        const bool ccw = camContourArea(cuts) > 0;
        switch (request.scrap) {
        case KsScrapSide::inside: side = ccw ? 1 : -1; break;
        case KsScrapSide::outside: side = ccw ? -1 : 1; break;
        case KsScrapSide::left: side = 1; break;
        case KsScrapSide::right: side = -1; break;
        }
    }

    KsLeadPoint Normal(KsLeadPoint t) const { return PtMul(PtLeft(t), side); }

    bool InScrap(KsLeadPoint p) const
    {
        if (request.closed) return InsideChordRing(ring, p) == (request.scrap == KsScrapSide::inside);
        // An open contour: the side of the nearest cut.
        double best = INFINITY;
        bool onSide = false;
        for (const KsLeadCut& cut : cuts) {
            const double d = DistanceToCut(cut, p);
            if (d >= best) continue;
            best = d;
            KsLeadPoint t = CutTangent(cut, false), from = cut.s;
            if (cut.sweep != 0) {
                t = PtUnit(cut.sweep > 0 ? PtLeft(PtSub(p, cut.c)) : PtMul(PtLeft(PtSub(p, cut.c)), -1));
                from = PtAdd(cut.c, PtMul(PtUnit(PtSub(p, cut.c)), ArcRadius(cut)));
            }
            onSide = PtCross(t, PtSub(p, from)) * side > 0;
        }
        return onSide;
    }

    // A lead between the contour point at and the far point p: p clear of the part, every point
    // on the way in the scrap and, near the contour, coming no closer than under a steep angle.
    // The tool's end of a lead-out lies the kerf radius beside p, on the kerf's side.
    bool Fits(KsLeadPoint at, KsLeadPoint p, bool leadOut) const
    {
        if (!Clear(p, clearance)) return false;
        if (leadOut) {
            const KsLeadPoint d = PtUnit(PtSub(p, at));
            if (!Clear(PtAdd(p, PtMul(Normal(d), request.kerfRadius)), clearance)) return false;
        }
        const double length = PtLength(PtSub(p, at));
        const int steps = std::clamp(static_cast<int>(std::ceil(length / (clearance / 4))), 4, 4096);
        for (int i = 1; i < steps; ++i) {
            const KsLeadPoint x = PtAdd(at, PtMul(PtSub(p, at), static_cast<double>(i) / steps));
            if (!Clear(x, std::min(clearance, PtLength(PtSub(x, at)) * kApproachSine))) return false;
        }
        return true;
    }

    // The first fitting far point from the contour point at along each direction in turn, at the
    // length asked for or shorter; shortened says it was shorter.
    bool Along(KsLeadPoint at, std::span<const KsLeadPoint> directions, bool leadOut, KsLeadPoint& found,
               bool& shortened) const
    {
        for (const double share : kLengthShares) {
            const double length = request.length * share;
            if (length < clearance) break;
            for (const KsLeadPoint& d : directions) {
                if (PtLength(d) == 0) continue;
                const KsLeadPoint p = PtAdd(at, PtMul(d, length));
                if (Fits(at, p, leadOut)) {
                    found = p;
                    shortened = share < 1;
                    return true;
                }
            }
        }
        return false;
    }

    // The centre of a closed contour's area, where a small hole is pierced.
    KsLeadPoint Centre() const
    {
        double a = 0, cx = 0, cy = 0;
        for (size_t i = 0; i < ring.size(); ++i) {
            const KsLeadPoint p = ring[i], q = ring[(i + 1) % ring.size()];
            const double f = PtCross(p, q);
            a += f;
            cx += (p.x + q.x) * f;
            cy += (p.y + q.y) * f;
        }
        return a != 0 ? KsLeadPoint{cx / (3 * a), cy / (3 * a)} : KsLeadPoint{};
    }

    std::span<const KsLeadCut> cuts;
    const KsLeadRequest& request;
    double clearance;
    std::vector<KsLeadPoint> ring;
    double side = 1;

private:
    bool Clear(KsLeadPoint p, double distance) const
    {
        return InScrap(p) && camDistanceToCuts(cuts, p) >= distance;
    }
};

} // namespace

double camContourArea(std::span<const KsLeadCut> cuts)
{
    double area = 0;
    for (const KsLeadCut& cut : cuts) {
        area += PtCross(cut.s, cut.e) / 2;
        if (cut.sweep != 0) {
            const double r = ArcRadius(cut);
            area += r * r * (cut.sweep - std::sin(cut.sweep)) / 2;
        }
    }
    if (!cuts.empty()) area += PtCross(cuts.back().e, cuts.front().s) / 2;
    return area;
}

double camLeadClearance(const KsLeadRequest& request)
{
    return request.kerfRadius + std::max(kMarginOfKerf * request.kerfRadius, kMarginOfLength * request.length);
}

double camDistanceToCuts(std::span<const KsLeadCut> cuts, KsLeadPoint p)
{
    double best = INFINITY;
    for (const KsLeadCut& cut : cuts) best = std::min(best, DistanceToCut(cut, p));
    return best;
}

bool camInScrap(std::span<const KsLeadCut> cuts, const KsLeadRequest& request, KsLeadPoint p)
{
    return LeadSearch(cuts, request).InScrap(p);
}

KsLeads camFindLeads(std::span<const KsLeadCut> cuts, const KsLeadRequest& request)
{
    KsLeads leads;
    if (cuts.empty() || !(request.length > 0)) return leads;
    const LeadSearch search(cuts, request);
    const KsLeadCut& first = cuts.front();
    const KsLeadCut& last = cuts.back();
    const KsLeadPoint start = first.s, end = last.e;
    const KsLeadPoint t0 = CutTangent(first, false), te = CutTangent(last, true);
    // At a closed contour's start the cut before is its last one, at its end the next its first.
    const KsLeadPoint before = request.closed ? te : t0, after = request.closed ? t0 : te;
    const KsLeadPoint n0 = search.Normal(t0), ne = search.Normal(te);
    const std::array inDirections{PtUnit(PtSub(n0, t0)), PtUnit(PtAdd(n0, search.Normal(before))), n0};
    const std::array outDirections{PtUnit(PtAdd(ne, te)), PtUnit(PtAdd(ne, search.Normal(after))), ne};

    bool shortIn = false, shortOut = false;
    bool in = search.Along(start, inDirections, false, leads.in, shortIn);
    bool out = search.Along(end, outDirections, true, leads.out, shortOut);
    // A closed contour too small for a lead at an angle: from its centre, and back there.
    if (request.closed && (!in || !out)) {
        const KsLeadPoint centre = search.Centre();
        if (!in && search.Fits(start, centre, false)) {
            leads.in = centre;
            in = shortIn = true;
        }
        if (!out && search.Fits(end, centre, true)) {
            leads.out = centre;
            out = shortOut = true;
        }
    }
    // The way in is a way out too.
    if (in && !out && request.closed && search.Fits(end, leads.in, true)) {
        leads.out = leads.in;
        out = true;
        shortOut = shortIn;
    }
    leads.found = in && out;
    leads.shortened = shortIn || shortOut;
    return leads;
}
