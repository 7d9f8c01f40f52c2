// The automatic boundary's search for its next point: a k-d tree over the points that answers
// "the free point with the smallest turn from the way back, within a reach" exactly as a scan of
// the whole point list would (the same turn numbers, ties to the earliest point in the list).
#pragma once

#include "engine/features/tin_model.h"

#include <cstdint>
#include <vector>

// The walk's marks of the points.
inline constexpr uint8_t kTinBndFree = 0;
inline constexpr uint8_t kTinBndStart = 1;
inline constexpr uint8_t kTinBndTaken = 2;
inline constexpr uint8_t kTinBndRefused = 3;

// Whether b is within d of a (any distance where d <= 0); points farther than 1e23 never are.
bool tinBndWithin(const CTinPoint& a, const CTinPoint& b, double d);
// The turn from the direction back to previous, clockwise, to the direction of p, in [0, 2 pi).
double tinBndTurn(double back, const CTinPoint& current, const CTinPoint& p);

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
