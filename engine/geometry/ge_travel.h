// Path ordering: travel items standing for entities, the greedy nearest-neighbour solver with
// its candidate list and turn weight, and the ordering rectangle by rectangle after a template.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <span>

class ProgressBox;

inline constexpr int kGeNearCapacity = 10;
// A candidate farther than this many times the nearest one is not taken.
inline constexpr double kGeNearDropFactor = 5.0;
inline constexpr double kGeTurnWeightMax = 10.0;
// Relative points of a rectangle's items match the template's within this on both axes.
inline constexpr double kGeTravMatchTol = 0.0001;

class CTravItem : public CYqObject {
public:
    CTravItem(CYqObject* itemEntity, const CGePoint& itemPoint) : entity(itemEntity), point(itemPoint) {}
    // A copy of the other's entity and point; the relative point is 0.
    CTravItem(const CTravItem& other) : CYqObject(), entity(other.entity), point(other.point) {}
    CTravItem& operator=(const CTravItem&) = delete;

    CTravItem* NextItem() const { return static_cast<CTravItem*>(Next()); }

    CYqObject* entity = nullptr; // not owned
    CGePoint point;
    CGePoint relative;
    // Its place in the input when an ordering began; equally near candidates go in this order.
    uint32_t order = 0;
};

class CTravList {
public:
    CTravList() = default;
    CTravList(const CTravList&) = delete;
    CTravList& operator=(const CTravList&) = delete;

    CYqList items;    // the input, and after an ordering the ordered items
    CYqList result;   // the output under construction
    CYqList templ;    // the pattern of geTspOrderInRects
    CYqList work;     // the items of the rectangle being ordered
};

// One candidate: the item, its point and its squared distance from the current position, which
// Pick replaces by the distance.
struct CNearPnt {
    CTravItem* item = nullptr;
    CGePoint point;
    double distance = 0.0;
    uint64_t sequence = 0; // offer order, the last tie-breaker
};

// The candidates of one step of the solver: the ten nearest items offered since it was cleared.
// Equally near items rank by their order, then by when they were offered.
class CNearList {
public:
    // A weight outside [0, 10] is taken as 0.
    explicit CNearList(double weight);

    void Offer(CTravItem* item);
    // The chosen item (nearest, or cheapest by turn when a previous position exists and the
    // weight is positive) among those at most 5 times as far as the nearest; null when empty.
    CTravItem* Pick();
    void Clear() { count = 0; }
    bool Full() const { return count == kGeNearCapacity; }
    // The largest squared distance kept; valid while the list is full.
    double WorstDistance() const;
    // Moves on to a point: the current position becomes the previous one.
    void MoveTo(const CGePoint& p);

    std::array<CNearPnt, kGeNearCapacity> candidates{};
    int32_t count = 0;
    double weight = 0.0;
    CGePoint position;
    bool turn = false;
    CGePoint previous;

private:
    uint64_t offered = 0;
};

// How geTspOrder finds each step's candidates. Both give the same order: Scan offers every
// remaining item, Grid only those of the cells around the position that can be among the ten
// nearest.
enum class GeTravSearch { Grid, Scan };

// Orders the items into a short travel path; see the header comment of each case in the source.
// e1 and e2 name the entities of a fixed start (either may be null). True when every item was
// placed; on failure the unplaced items come first, then the placed ones in their order.
bool geTspOrder(CTravList& list, const CYqObject* e1, const CYqObject* e2, ProgressBox* progress, double weight);
bool geTspOrder(CTravList& list, const CYqObject* e1, const CYqObject* e2, ProgressBox* progress, double weight,
                GeTravSearch search);
// Orders the items rectangle by rectangle in the template's order. False when a rectangle's
// items do not match the template or items lie outside every rectangle; the input list then
// holds every item in its first order.
bool geTspOrderInRects(CTravList& list, std::span<const CGeRect> rects);
// Puts the work list into the template's order; false, and the work list unchanged, when a work
// item matches no template item.
bool geTravMatchTemplate(CTravList& list);
// The length of the path through the items' points in list order.
double geTravLength(const CYqList& items);
// Deletes every item whose point is not strictly inside the rectangle; returns the number kept.
int geTravKeepInRect(CYqList& items, const CGeRect& rect);
// Sets every item's relative point from the smallest x and y of the list.
void geTravRelative(CYqList& items);
