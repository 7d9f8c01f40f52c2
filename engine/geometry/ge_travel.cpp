// Path ordering: the candidate list, the greedy solver with its two candidate searches, and the
// ordering rectangle by rectangle after a template.
#include "engine/geometry/ge_travel.h"

#include "engine/base/progressbox.h"
#include "engine/geometry/ge_angle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Fewer remaining items than this are scanned whole; the grid is rebuilt coarser when the items
// left fall below a quarter of those it was built for. A cell holds about two items.
constexpr size_t kGridMinItems = 64;
constexpr size_t kGridRebuildShare = 4;
constexpr double kGridItemsPerCell = 2.0;
// The grid stops its search a little later than the exact bound, so that rounding of the cell
// borders never hides an item that belongs among the candidates.
constexpr double kGridBoundSlack = 1e-9;

using Owned = std::vector<std::unique_ptr<CYqObject>>;

// The square is enough for ranking and saves a root per offer. A NaN would break the strict order
// that std::sort needs in Pick, so it becomes infinity and ranks behind every finite distance.
double SquaredDistance(const CGePoint& a, const CGePoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double d = dx * dx + dy * dy;
    return std::isnan(d) ? kInfinity : d;
}

// Orders candidates by distance, then by place in the list, then by when they were offered. The
// second key matters because Remaining offers its items in a shuffled order: equally distant items
// must not be chosen by the accident of that order.
bool Ranks(const CNearPnt& a, const CNearPnt& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    if (a.item->order != b.item->order)
        return a.item->order < b.item->order;
    return a.sequence < b.sequence;
}

void Put(CYqList& list, std::unique_ptr<CYqObject> item)
{
    [[maybe_unused]] const CYqObject* taken = list.Append(std::move(item));
}

// All four borders are outside, so an item on the edge shared by two rectangles belongs to
// neither.
bool StrictlyInside(const CGeRect& rect, const CGePoint& p)
{
    return p.x > rect.left && p.x < rect.right && p.y > rect.bottom && p.y < rect.top;
}

// The items not yet placed, and how each step's candidates are found among them.
class Remaining {
public:
    // Indices are positions in the vector of all items, which geTspOrder also stores as each
    // item's order. The vector is held by reference and must outlive this object; items already
    // placed never enter.
    Remaining(const std::vector<CTravItem*>& all, const std::vector<char>& placed, GeTravSearch search)
        : items(all), useGrid(search == GeTravSearch::Grid), aliveSlot(all.size(), 0), bucketSlot(all.size(), 0),
          cellOf(all.size(), kLoose)
    {
        for (uint32_t i = 0; i < all.size(); ++i)
            if (!placed[i])
                Add(alive, aliveSlot, i);
        Build();
    }

    bool Empty() const { return alive.empty(); }

    // The item must leave its bucket and the alive list before a rebuild, which reads the alive
    // list. The rebuild keeps cells from becoming mostly empty, which would make searches walk
    // many rings: a grid built for 400 items is rebuilt when 99 are left, since 99 * 4 < 400.
    void Remove(uint32_t index)
    {
        if (gridOn)
            Erase(cellOf[index] == kLoose ? loose : cells[cellOf[index]], bucketSlot, index);
        Erase(alive, aliveSlot, index);
        if (gridOn && alive.size() * kGridRebuildShare < built)
            Build();
    }

    void OfferTo(CNearList& near) const
    {
        if (!gridOn) {
            for (const uint32_t i : alive)
                near.Offer(items[i]);
            return;
        }
        // These items lie in no cell, so no ring would ever reach them; they are offered every
        // time.
        for (const uint32_t i : loose)
            near.Offer(items[i]);
        const CGePoint& p = near.position;
        // The position may lie outside the grid; the search then starts from the nearest border
        // cell.
        const int cx = ColumnOf(p.x);
        const int cy = RowOf(p.y);
        for (int k = 0;; ++k) {
            OfferRing(near, cx, cy, k);
            const double bound = Bound(p, cx, cy, k);
            if (bound == kInfinity)
                return;
            // Both sides are squared distances. Until the list is full any further item still
            // belongs in it, so the search goes on. The comparison is strict because an item
            // exactly as far as the worst can still displace it by its order. With a bound of 5
            // and a worst of 20 the search stops, as 25 > 20.
            if (near.Full() && bound * bound > near.WorstDistance() * (1.0 + kGridBoundSlack))
                return;
        }
    }

private:
    static constexpr uint32_t kLoose = std::numeric_limits<uint32_t>::max();

    // Every index keeps its place in its list so that it leaves in constant time.
    static void Add(std::vector<uint32_t>& list, std::vector<uint32_t>& slots, uint32_t index)
    {
        slots[index] = static_cast<uint32_t>(list.size());
        list.push_back(index);
    }
    static void Erase(std::vector<uint32_t>& list, std::vector<uint32_t>& slots, uint32_t index)
    {
        // The last index moves into the gap and its slot is updated, which scrambles the list's
        // order. When the index is itself the last, the writes change nothing and the pop removes
        // it.
        const uint32_t at = slots[index];
        const uint32_t moved = list.back();
        list[at] = moved;
        slots[moved] = at;
        list.pop_back();
    }

    void Build()
    {
        // Switched off first, so that each early return below leaves a state in which OfferTo
        // scans the alive list and Remove ignores the buckets.
        gridOn = false;
        cells.clear();
        loose.clear();
        if (!useGrid || alive.size() < kGridMinItems)
            return;
        double minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
        size_t finite = 0;
        for (const uint32_t i : alive) {
            const CGePoint& p = items[i]->point;
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            ++finite;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        // Cells are square, sized by the longer extent. 200 finite items spread over 50 by 20 give
        // side = 10 and size = 5, hence 11 columns and 5 rows; the added one takes items lying
        // exactly on the upper border, such as x = 50 in column 10.
        const double side = std::ceil(std::sqrt(double(finite) / kGridItemsPerCell));
        size = std::max(maxX - minX, maxY - minY) / side;
        // Items all at one point give size 0, and an overflowing extent gives infinity. Either way
        // the items are scanned whole, and the conversions to int below are not reached.
        if (finite == 0 || !(size > 0.0) || !std::isfinite(size))
            return;
        left = minX;
        bottom = minY;
        columns = std::min(int(side), int((maxX - minX) / size)) + 1;
        rows = std::min(int(side), int((maxY - minY) / size)) + 1;
        // Rounding errors grow with the size of the coordinates, so the margin does as well.
        margin = kGridBoundSlack * (std::max({std::abs(minX), std::abs(maxX), std::abs(minY), std::abs(maxY)}) + size);
        cells.assign(size_t(columns) * size_t(rows), {});
        for (const uint32_t i : alive) {
            const CGePoint& p = items[i]->point;
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                // The marker tells Remove to look in the loose list instead of a cell.
                cellOf[i] = kLoose;
                Add(loose, bucketSlot, i);
                continue;
            }
            cellOf[i] = uint32_t(ColumnOf(p.x) + RowOf(p.y) * columns);
            Add(cells[cellOf[i]], bucketSlot, i);
        }
        built = alive.size();
        gridOn = true;
    }

    int ColumnOf(double x) const
    {
        const double c = std::floor((x - left) / size);
        // Clamping to the border columns is done on the double, before the conversion to int, so
        // far-off positions cannot overflow it. The negated test also sends NaN to column 0.
        return !(c > 0.0) ? 0 : c >= columns - 1 ? columns - 1 : int(c);
    }
    int RowOf(double y) const
    {
        const double r = std::floor((y - bottom) / size);
        return !(r > 0.0) ? 0 : r >= rows - 1 ? rows - 1 : int(r);
    }

    void OfferCell(CNearList& near, int c, int r) const
    {
        // Rings around a cell near the border stick out of the grid; those parts hold nothing.
        if (c < 0 || r < 0 || c >= columns || r >= rows)
            return;
        for (const uint32_t i : cells[size_t(c) + size_t(r) * size_t(columns)])
            near.Offer(items[i]);
    }

    void OfferRing(CNearList& near, int cx, int cy, int k) const
    {
        if (k == 0) {
            OfferCell(near, cx, cy);
            return;
        }
        // The top and bottom rows include the corners and the side columns leave them out, so each
        // cell is offered once and no item takes two candidate places. For k = 1 that is 6 cells
        // and then 2.
        for (int c = cx - k; c <= cx + k; ++c) {
            OfferCell(near, c, cy - k);
            OfferCell(near, c, cy + k);
        }
        for (int r = cy - k + 1; r <= cy + k - 1; ++r) {
            OfferCell(near, cx - k, r);
            OfferCell(near, cx + k, r);
        }
    }

    // The least distance from p of any item outside the rings 0 to k; infinite when the rings
    // cover the whole grid.
    double Bound(const CGePoint& p, int cx, int cy, int k) const
    {
        double bound = kInfinity;
        // A side counts only while the grid has cells beyond the ring there. With left = 0, size =
        // 5, p.x = 12, cx = 2 and k = 1, the left side gives 12 - 5 = 7 and the right one 20 - 12
        // = 8, so 7 stands unless a row is nearer.
        if (cx - k > 0)
            bound = std::min(bound, p.x - (left + (cx - k) * size));
        if (cx + k < columns - 1)
            bound = std::min(bound, left + (cx + k + 1) * size - p.x);
        if (cy - k > 0)
            bound = std::min(bound, p.y - (bottom + (cy - k) * size));
        if (cy + k < rows - 1)
            bound = std::min(bound, bottom + (cy + k + 1) * size - p.y);
        // The margin is taken off so that rounding can only prolong the search; the floor of 0
        // keeps a negative bound from turning positive when OfferTo squares it.
        return bound == kInfinity ? bound : std::max(0.0, bound - margin);
    }

    const std::vector<CTravItem*>& items;
    const bool useGrid;
    std::vector<uint32_t> alive;
    std::vector<uint32_t> aliveSlot;
    // The place within the cell or the loose list. One array serves both because an index is in
    // just one of them; it has meaning only while the grid is on.
    std::vector<uint32_t> bucketSlot;
    std::vector<uint32_t> cellOf;
    std::vector<std::vector<uint32_t>> cells;
    std::vector<uint32_t> loose; // items with a coordinate that is not a finite number
    bool gridOn = false;
    size_t built = 0;
    double left = 0.0;
    double bottom = 0.0;
    double size = 0.0;
    double margin = 0.0;
    int columns = 0;
    int rows = 0;
};

} // namespace
// A weight outside the range, or NaN, becomes 0, which makes Pick go by distance alone.
CNearList::CNearList(double turnWeight)
    : weight(turnWeight >= 0.0 && turnWeight <= kGeTurnWeightMax ? turnWeight : 0.0)
{
}

// Keeps the best-ranked offers in no particular order. Once the list is full, the new offer
// replaces the worst-ranked entry only if it ranks before it, so what is kept does not depend on
// the order of offers as long as the items' orders differ.
void CNearList::Offer(CTravItem* item)
{
    const CNearPnt offer{item, item->point, SquaredDistance(position, item->point), offered++};
    if (count < kGeNearCapacity) {
        candidates[size_t(count++)] = offer;
        return;
    }
    size_t worst = 0;
    for (size_t i = 1; i < candidates.size(); ++i)
        if (Ranks(candidates[worst], candidates[i]))
            worst = i;
    if (Ranks(offer, candidates[worst]))
        candidates[worst] = offer;
}

// This is a squared distance, and 0 for an empty list. It is meaningful only before Pick, which
// replaces the stored squares by their roots.
double CNearList::WorstDistance() const
{
    double worst = 0.0;
    for (int i = 0; i < count; ++i)
        worst = std::max(worst, candidates[size_t(i)].distance);
    return worst;
}

// The last two positions form the heading that Pick measures turns against; from the first move
// on, turns count.
void CNearList::MoveTo(const CGePoint& p)
{
    previous = position;
    position = p;
    turn = true;
}

// Sorts the candidates, drops those much farther than the nearest, and weighs the rest by turn. It
// alters the stored distances, so geTspOrder clears the list before each new round of offers.
CTravItem* CNearList::Pick()
{
    if (count == 0)
        return nullptr;
    const auto end = candidates.begin() + count;
    std::sort(candidates.begin(), end, Ranks);
    for (auto it = candidates.begin(); it != end; ++it)
        it->distance = std::sqrt(it->distance);
    const double nearest = candidates[0].distance;
    // Relies on the ascending order: everything from the first too distant candidate on is
    // dropped. If the nearest is at distance 0 the limit is 0 too, and only candidates at the same
    // spot remain.
    const auto kept = std::find_if(candidates.begin() + 1, end,
                                   [nearest](const CNearPnt& c) { return c.distance > kGeNearDropFactor * nearest; });
    // With a single position there is no heading yet, so the nearest wins.
    if (!turn)
        return candidates[0].item;
    // The cheapest by turn; the first of equally cheap ones. Any distance can win, however far.
    const CNearPnt* best = nullptr;
    double bestCost = 0.0;
    for (auto it = candidates.begin(); it != kept; ++it) {
        const double t = geTurnAngle(previous.x, previous.y, position.x, position.y, it->point.x, it->point.y);
        // With weight 0.5, a candidate 10 away at a turn of 2 costs 10 * (0.5 * 2 + 1) = 20 and
        // loses to one 15 away straight ahead.
        const double cost = weight > 0.0 && t != 0.0 ? it->distance * (weight * std::abs(t) + 1.0) : it->distance;
        // The first candidate is taken whatever its cost, so best is never null after the loop,
        // even when all costs are infinite.
        if (!best || cost < bestCost) {
            best = &*it;
            bestCost = cost;
        }
    }
    return best->item;
}

bool geTspOrder(CTravList& list, const CYqObject* e1, const CYqObject* e2, ProgressBox* progress, double weight)
{
    return geTspOrder(list, e1, e2, progress, weight, GeTravSearch::Grid);
}

bool geTspOrder(CTravList& list, const CYqObject* e1, const CYqObject* e2, ProgressBox* progress, double weight,
                GeTravSearch search)
{
    CNearList near(weight);
    // The items leave the list here and are owned by this vector until the end, so every way out
    // must pass the loops that put them back. The raw pointers in all stay valid because moving a
    // unique_ptr does not move its object.
    Owned owned = list.items.DetachAll();
    const size_t n = owned.size();
    std::vector<CTravItem*> all(n);
    for (size_t i = 0; i < n; ++i) {
        all[i] = static_cast<CTravItem*>(owned[i].get());
        // The order doubles as the index into all, placed and owned, which is how a picked item is
        // traced back below.
        all[i]->order = static_cast<uint32_t>(i);
    }
    std::vector<char> placed(n, 0);
    std::vector<uint32_t> path;
    path.reserve(n);
    const auto place = [&](size_t i) {
        placed[i] = 1;
        path.push_back(static_cast<uint32_t>(i));
    };
    if (progress) {
        // The range is a signed 32-bit number, so larger counts are capped.
        progress->SetRange(static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)), 0);
        progress->Paint();
    }

    bool ok = true;
    bool started = false;
    if (e1 && e2) {
        // Everything before the first item of e1 keeps its place ahead of it; the item of e2
        // after it is the second stop.
        size_t i = 0;
        // For items of A, B, e1, C, e2 the path begins A, B, e1, e2, and C is left to the solver.
        while (i < n && all[i]->entity != e1)
            place(i++);
        size_t k = i + 1;
        while (k < n && all[k]->entity != e2)
            ++k;
        // If e1 was not found, k is n + 1, so both failures are caught here before any indexing.
        if (i == n || k >= n) {
            ok = false;
        } else {
            place(i);
            place(k);
            near.position = all[i]->point;
            // Going through MoveTo sets the heading from e1 to e2, so the very next pick already
            // weighs turns.
            near.MoveTo(all[k]->point);
            started = true;
        }
    } else {
        // The value n stands for no start found. The scan does not stop at the first match, so of
        // several items of e1 the last is the start.
        size_t start = n;
        if (e1)
            for (size_t i = 0; i < n; ++i)
                if (all[i]->entity == e1)
                    start = i;
        if (start == n) {
            // The lowest x, where it is not above the start's y either; any coordinates qualify.
            double bestX = std::numeric_limits<double>::infinity();
            double bestY = bestX;
            for (size_t i = 0; i < n; ++i)
                if (all[i]->point.x <= bestX && all[i]->point.x <= bestY) {
                    start = i;
                    bestX = all[i]->point.x;
                    bestY = all[i]->point.y;
                }
            if (start == n && n > 0)
                start = 0; // only items whose x is not a number
        }
        if (start < n) {
            place(start);
            // Only the position is set, not a heading, so the second stop is simply the nearest
            // item. An empty list gets no start and still counts as success.
            near.position = all[start]->point;
            started = true;
        }
    }

    if (ok && started) {
        Remaining remaining(all, placed, search);
        while (!remaining.Empty()) {
            // Each round offers afresh from the new position, since the earlier distances no
            // longer hold. The chosen item is then removed from the remaining ones, which makes
            // the loop end.
            near.Clear();
            remaining.OfferTo(near);
            CTravItem* next = near.Pick();
            if (!next) {
                ok = false;
                break;
            }
            near.MoveTo(next->point);
            place(next->order);
            remaining.Remove(next->order);
            if (progress)
                progress->Step();
        }
    }

    // Together the two loops return each item to the list once, whatever the outcome. After a
    // completed run nothing is unplaced and the first loop adds nothing.
    for (size_t i = 0; i < n; ++i)
        if (!placed[i])
            Put(list.items, std::move(owned[i]));
    for (const uint32_t i : path)
        Put(list.items, std::move(owned[i]));
    list.result.Clear();
    return ok;
}

// Puts the work items in the order of the template by comparing relative positions, so
// geTravRelative must have run on both lists. For the template (0, 0), (5, 0) and the work items
// (5, 0), (0, 0) the matches are 1, 0, and the work list is turned round.
bool geTravMatchTemplate(CTravList& list)
{
    Owned owned = list.work.DetachAll();
    std::vector<char> taken(owned.size(), 0);
    std::vector<size_t> matched;
    matched.reserve(owned.size());
    for (const CYqObject* t = list.templ.First(); t; t = t->Next()) {
        const CGePoint& pattern = static_cast<const CTravItem*>(t)->relative;
        for (size_t i = 0; i < owned.size(); ++i) {
            const CGePoint& r = static_cast<const CTravItem*>(owned[i].get())->relative;
            // The scan goes on after a match, so one template item takes all free work items
            // within the tolerance, in their list order.
            if (!taken[i] && std::abs(r.x - pattern.x) < kGeTravMatchTol && std::abs(r.y - pattern.y) < kGeTravMatchTol) {
                taken[i] = 1;
                matched.push_back(i);
            }
        }
    }
    // Only work items must all be matched; template items without a partner are passed over. An
    // empty work list therefore succeeds, and a rectangle without items does no harm.
    const bool ok = matched.size() == owned.size();
    if (ok) {
        for (const size_t i : matched)
            Put(list.work, std::move(owned[i]));
    } else {
        // Without a full match the items go back in the order they came.
        for (auto& item : owned)
            Put(list.work, std::move(item));
    }
    return ok;
}

// Each rectangle's items are moved to the work list, made relative to their own lowest corner, and
// ordered by the one template. The results are joined in the order of the rectangles, and a single
// mismatch undoes the whole ordering.
bool geTspOrderInRects(CTravList& list, std::span<const CGeRect> rects)
{
    list.result.Clear();
    list.work.Clear();
    geTravRelative(list.templ);
    Owned remaining = list.items.DetachAll();
    // The first order is recorded so that a failure can restore it.
    for (size_t i = 0; i < remaining.size(); ++i)
        static_cast<CTravItem*>(remaining[i].get())->order = static_cast<uint32_t>(i);
    Owned ordered;
    ordered.reserve(remaining.size());
    bool ok = true;
    for (const CGeRect& rect : rects) {
        // An item moved to the work list leaves a null pointer behind. Hence the test before the
        // cast, and hence an item in two overlapping rectangles goes to the earlier one.
        for (auto& item : remaining)
            if (item && StrictlyInside(rect, static_cast<const CTravItem*>(item.get())->point))
                Put(list.work, std::move(item));
        geTravRelative(list.work);
        if (!geTravMatchTemplate(list)) {
            ok = false;
            break;
        }
        // Detaching also empties the work list for the next rectangle.
        for (auto& item : list.work.DetachAll())
            ordered.push_back(std::move(item));
    }
    // An item still here lay strictly inside no rectangle, which counts as failure.
    ok = ok && std::none_of(remaining.begin(), remaining.end(), [](const auto& item) { return item != nullptr; });
    if (!ok) {
        // Every item goes back in its first order.
        for (auto& item : list.work.DetachAll())
            ordered.push_back(std::move(item));
        for (auto& item : remaining)
            if (item)
                ordered.push_back(std::move(item));
        std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
            return static_cast<const CTravItem*>(a.get())->order < static_cast<const CTravItem*>(b.get())->order;
        });
    }
    for (auto& item : ordered)
        Put(list.items, std::move(item));
    return ok;
}

// The path is open, with no leg back to the start: (0, 0), (3, 4), (3, 10) gives 5 + 6 = 11. Fewer
// than two items give 0.
double geTravLength(const CYqList& items)
{
    double length = 0.0;
    for (const CTravItem* a = static_cast<const CTravItem*>(items.First()); a && a->Next(); a = a->NextItem()) {
        const CTravItem* b = a->NextItem();
        length += std::hypot(b->point.x - a->point.x, b->point.y - a->point.y);
    }
    return length;
}

int geTravKeepInRect(CYqList& items, const CGeRect& rect)
{
    int kept = 0;
    for (CYqObject* item = items.First(); item;) {
        // The successor is read first, because the item may be deleted below.
        CYqObject* next = item->Next();
        if (StrictlyInside(rect, static_cast<const CTravItem*>(item)->point))
            ++kept;
        else
            items.Delete(item);
        item = next;
    }
    return kept;
}

// The least x and the least y are sought separately, so the origin need not be an item: (4, 9) and
// (6, 2) become (0, 7) and (2, 0). The results go stale when points or the list's members change,
// which is why geTspOrderInRects calls this for each rectangle.
void geTravRelative(CYqList& items)
{
    double minX = kInfinity;
    double minY = kInfinity;
    for (const CYqObject* item = items.First(); item; item = item->Next()) {
        minX = std::min(minX, static_cast<const CTravItem*>(item)->point.x);
        minY = std::min(minY, static_cast<const CTravItem*>(item)->point.y);
    }
    for (CYqObject* item = items.First(); item; item = item->Next()) {
        auto* t = static_cast<CTravItem*>(item);
        t->relative = {t->point.x - minX, t->point.y - minY};
    }
}
