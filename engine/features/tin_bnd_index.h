// The automatic boundary's search for its next point: a k-d tree over the points that answers
// "the free point with the smallest turn from the way back, within a reach" exactly as a scan of
// the whole point list would. Turns within kTinBndTurnTie of the smallest are told apart by the
// exact side of one direction from the other, then by distance (the farthest of points on one
// line, so that a ring keeps its corners and the points along a side stay off it), then by the
// list (the earliest).
#pragma once

#include "engine/features/tin_model.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

// The walk's marks of the points.
inline constexpr uint8_t kTinBndFree = 0;
inline constexpr uint8_t kTinBndStart = 1;
inline constexpr uint8_t kTinBndTaken = 2;
inline constexpr uint8_t kTinBndRefused = 3;

// Turns this close are judged by the exact test, beyond any rounding of the directions.
inline constexpr double kTinBndTurnTie = 1e-9;

// Whether b is within d of a (any distance where d <= 0); points farther than 1e23 never are.
bool tinBndWithin(const CTinPoint& a, const CTinPoint& b, double d);
// The turn from the direction back to previous, clockwise, to the direction of p, in [0, 2 pi).
double tinBndTurn(double back, const CTinPoint& current, const CTinPoint& p);
// Of two points seen from `from` in directions within a tie of each other: true when a lies
// exactly counter-clockwise of b, or on b's line and farther.
bool tinBndAhead(const CTinPoint& from, const CTinPoint& a, const CTinPoint& b);
// Of points seen from `from`, the one the walk takes: among those whose value (a turn, or minus
// an angle) lies within the tie of the least, counter-clockwise first, then farthest, then, as
// `laterWins` says, the latest or the earliest in the list (by their orders).
struct TinBndCandidate {
    CTinPoint* point;
    double value;
    uint32_t order;
};
CTinPoint* tinBndChoose(const CTinPoint& from, const std::vector<TinBndCandidate>& found, bool laterWins);

class TinBndIndex {
public:
    // The points in list order; the order breaks ties.
    explicit TinBndIndex(std::vector<CTinPoint*> points);
    // The point a walk from previous to current takes next: free or the start, not previous or
    // current, within reach of current (every point where reach <= 0, none farther than the far
    // limit), with the smallest turn inside (turnMin, turnMax); nullptr where none.
    // The tree is split where a search first needs it, so a walk along the outside of many
    // points sorts few of them.
    CTinPoint* Next(const CTinPoint& previous, const CTinPoint& current, double back, double reach,
                    double turnMin, double turnMax);

private:
    struct Node {
        double xmin, ymin, xmax, ymax;
        uint32_t begin, end;
        int32_t low = -1, high = -1;
    };
    struct Entry {
        double x, y;
        uint32_t order;
    };
    struct Query;
    Node Box(uint32_t begin, uint32_t end) const;
    void Split(size_t node);
    double LowestTurn(const Node& node, const Query& q) const;
    void Visit(int32_t node, Query& q);

    std::vector<CTinPoint*> points;
    std::vector<Entry> entries;
    std::vector<Node> nodes;
};

// The ring's segments so far by square cells, so that the walk asks only the segments near a
// new one whether they cross it; a segment over too many cells is asked every time.
class TinBndSegments {
public:
    // Cells of the given size from (x0, y0); segments are entered with the margin round them
    // within which two of them may still be found to meet.
    TinBndSegments(double x0, double y0, double cell, double margin);
    void Add(uint32_t index, const CTinPoint& a, const CTinPoint& b);
    // True when `crosses` says yes for one of the segments entered near a -> b (some are asked
    // more than once); `all` is the count of segments entered, asked in turn where a -> b is long.
    bool Any(const CTinPoint& a, const CTinPoint& b, uint32_t all, const std::function<bool(uint32_t)>& crosses) const;

private:
    // The cells round a -> b in turn; false (none visited) when they are too many.
    bool Cells(const CTinPoint& a, const CTinPoint& b, std::vector<uint64_t>& out) const;

    double x0, y0, cell, margin;
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    std::vector<uint32_t> everywhere;
    mutable std::vector<uint64_t> scratch;
};
