// The order of a block's list as a whole: regrouping by layers or sort keys, the travel path of
// one layer, the same path in every pattern cell, sequential chains and the jump length.
#include "engine/database/db_block.h"
#include "engine/database/db_path_items.h"

#include "engine/base/progressbox.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_state.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_travel.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// A block of this many entities or more shows the progress of a regrouping.
inline constexpr int32_t kRegroupProgressFrom = 10000;
// What the path solver is handed besides the items.
inline constexpr double kTspWeight = 1.0;
// The smallest coordinates of a pattern start from here.
inline constexpr double kPatternBaseStart = 9000999000999.0;

// In all travel computations here an entity is reduced to one point, the centre of its extents;
// where its path really begins or ends plays no part. Extents from 0 to 10 across and 0 to 4 up
// give (5, 2).
CGePoint TravelPoint(const ZvDbEntity& e)
{
    const CGeRect& r = e.Extents();
    return {(r.left + r.right) / 2.0, (r.bottom + r.top) / 2.0};
}

// The travel items of the live entities of the layer in list order.
void AddTravelItems(const ZvDbBlock& block, const ZvDbLayer* layer, CYqList& items, int32_t* count)
{
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        // Erased entities and those of other layers are counted too, because the caller sizes its
        // progress range by the whole list and not by the travel items.
        if (count)
            ++*count;
        if (e->Layer() == layer && !e->IsDeleted())
            static_cast<void>(items.Append(std::make_unique<CTravItem>(e, TravelPoint(*e))));
    }
}

std::vector<ZvDbEntity*> ItemEntities(const CYqList& items)
{
    std::vector<ZvDbEntity*> out;
    for (const CYqObject* o = items.First(); o; o = o->Next())
        out.push_back(static_cast<ZvDbEntity*>(static_cast<const CTravItem*>(o)->entity));
    return out;
}

// Rebuilds the list layer by layer in layer-table order, each layer's entities in their previous
// relative order; the given layer's solved entities first in their solved order, its others
// (the erased ones) behind them. Entities of no layer of the table come last.
void Regroup(ZvDbBlock& block, const ZvDbLayer* sorted, const std::vector<ZvDbEntity*>& solved, ProgressBox* progress)
{
    // Solved entities are kept out of the buckets, otherwise they would be placed twice and the
    // second placing would undo the solved order.
    const std::unordered_set<const ZvDbEntity*> inSolved(solved.begin(), solved.end());
    std::unordered_map<const ZvDbLayer*, std::vector<ZvDbEntity*>> buckets;
    // The map has no dependable order, so the layers are also noted in the order in which they
    // first turn up; this decides the place of layers missing from the table.
    std::vector<const ZvDbLayer*> seen;
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity()) {
        if (progress)
            progress->Step();
        if (inSolved.contains(e))
            continue;
        auto [found, added] = buckets.try_emplace(e->Layer());
        if (added)
            seen.push_back(e->Layer());
        found->second.push_back(e);
    }
    std::vector<ZvDbEntity*> order;
    order.reserve(block.Entities().Count());
    // The solved entities go in exactly once, whichever pass reaches their layer first.
    bool solvedTaken = false;
    auto take = [&](const ZvDbLayer* layer) {
        if (layer == sorted && !solvedTaken) {
            order.insert(order.end(), solved.begin(), solved.end());
            solvedTaken = true;
        }
        if (const auto found = buckets.find(layer); found != buckets.end()) {
            order.insert(order.end(), found->second.begin(), found->second.end());
            // An emptied bucket is removed, so the later pass over the seen layers finds only
            // those the table did not supply.
            buckets.erase(found);
        }
    };
    for (const ZvDbLayer* layer = block.Drawing().Layers().FirstLayer(); layer;
         layer = static_cast<const ZvDbLayer*>(layer->NextRecord()))
        take(layer);
    for (const ZvDbLayer* layer : seen)
        take(layer);
    // If the layer is not in the table and all its entities were solved, it has no bucket and was
    // never seen, so its entities are added here.
    if (!solvedTaken)
        order.insert(order.end(), solved.begin(), solved.end());
    // Moving each entity to the end in turn leaves the list in exactly this order: with A B C and
    // the order C A B, the list passes through A B C and B C A to C A B. The order must name every
    // entity, since one left out would drift to the front.
    for (ZvDbEntity* e : order) {
        block.Entities().MoveToEnd(e);
        if (progress)
            progress->Step();
    }
}

// An item that is neither a line nor a polyline with vertices yields a default point, which the
// caller cannot tell from a real one.
CGePoint ItemStart(const CYqObject* item)
{
    if (const auto* line = dynamic_cast<const CItemLine*>(item))
        return line->start;
    if (const auto* pl = dynamic_cast<const CItemPline*>(item); pl && pl->FirstVertex())
        return pl->FirstVertex()->point;
    return {};
}

// A closed polyline ends where it began, so its first vertex is returned and not its last.
CGePoint ItemEnd(const CYqObject* item)
{
    if (const auto* line = dynamic_cast<const CItemLine*>(item))
        return line->end;
    if (const auto* pl = dynamic_cast<const CItemPline*>(item); pl && pl->FirstVertex())
        return pl->IsClosed() ? pl->FirstVertex()->point : pl->LastVertex()->point;
    return {};
}

bool Near(const CGePoint& a, const CGePoint& b, double tolerance)
{
    return yqPointNear(a.x, a.y, b.x, b.y, tolerance);
}

} // namespace

// Only the first and last items are looked at; gaps between the items in the middle go unnoticed.
// On failure both points keep their old values.
bool dbPathEnds(ZvDbEntity& e, CGePoint& start, CGePoint& end)
{
    CYqList items;
    if (e.GetPath(items, nullptr, nullptr) <= 0 || items.Empty())
        return false;
    start = ItemStart(items.First());
    end = ItemEnd(items.Last());
    return true;
}

void ZvDbBlock::SortEntities(ProgressBox* progress, bool byLayers)
{
    std::vector<uint64_t> before = dbListOrder(*this);
    if (!byLayers) {
        entities.Sort(dbCompareEntitiesBySortKey);
    } else {
        const int32_t n = static_cast<int32_t>(before.size());
        bool opened = false;
        // With 9999 entities no box appears; from 10000 on it does, provided the caller supplied
        // one.
        if (progress && n >= kRegroupProgressFrom) {
            opened = progress->Create(0, 0, YqWindowHandle{}, yqLangText(u"LAYERS_ORDER"));
            progress->SetText(yqLangText(u"ORDER_SORTING"));
            progress->SetRange(0, 2 * n);
            progress->SetPosition(kRegroupProgressFrom);
        }
        // No layer and no solved entities are given, so each layer keeps its inner order and only
        // the layers are brought together.
        Regroup(*this, nullptr, {}, opened ? progress : nullptr);
        if (opened)
            progress->Close();
    }
    dbFinishOrder(*this, std::move(before));
}

// The solver orders a separate list of travel items, and the block follows only once the result is
// accepted. A solver failure leaves the length outputs unwritten, while a refusal by the threshold
// still fills them.
bool ZvDbBlock::SortTSP(const ZvDbLayer* layer, const ZvDbEntity* first, const ZvDbEntity* last,
                        ProgressBox* progress, double* lengthBefore, double* lengthAfter, double threshold)
{
    if (progress) {
        progress->Create(0, 0, YqWindowHandle{}, yqLangText(u"DG_TSP"));
        progress->SetText(yqLangText(u"TSP_ADDING"));
    }
    CTravList list;
    int32_t count = 0;
    AddTravelItems(*this, layer, list.items, &count);
    const bool measure = lengthBefore || lengthAfter || threshold > 0.0;
    const double before = measure ? geTravLength(list.items) : 0.0;
    if (progress)
        progress->SetText(yqLangText(u"TSP_SORTING"));
    if (!geTspOrder(list, first, last, progress, kTspWeight))
        return false;
    const double after = measure ? geTravLength(list.items) : 0.0;
    if (lengthBefore)
        *lengthBefore = before;
    if (lengthAfter)
        *lengthAfter = after;
    // The gain is the old length over the new: 1200 against 1000 gives 1.2, which passes a
    // threshold of 1.1 but not 1.25. The negated test also refuses the undefined quotient of two
    // zero lengths.
    if (threshold > 0.0 && !(before / after > threshold))
        return false;
    if (progress) {
        progress->SetText(yqLangText(u"TSP_UPDATING"));
        // Regrouping steps once per entity while collecting and once while moving, hence twice the
        // count.
        progress->SetRange(0, 2 * count);
    }
    std::vector<uint64_t> order = dbListOrder(*this);
    Regroup(*this, layer, ItemEntities(list.items), progress);
    dbFinishOrder(*this, std::move(order));
    return true;
}

// Used in two stages: without a pattern it builds one from the first rectangle and leaves this
// block's order alone; with a pattern it reorders the layer by it.
bool ZvDbBlock::SortTSPInRects(const ZvDbBlock* pattern, const ZvDbLayer* layer, std::span<const CGeRect> rects,
                               std::unique_ptr<ZvDbBlock>* patternOut)
{
    if (rects.empty())
        return false;
    CTravList list;
    AddTravelItems(*this, layer, list.items, nullptr);
    if (!pattern) {
        if (!patternOut || geTravKeepInRect(list.items, rects.front()) < 2)
            return false;
        // The pattern block stays out of the block table, so no name of a user's block can
        // reach it and no user block is ever emptied for it.
        auto made = std::make_unique<ZvDbBlock>(Drawing(), kBlockOrdinary);
        // The smallest x and the smallest y are found separately, so centres (3, 8) and (5, 2)
        // give the base (3, 2), which belongs to neither entity.
        CGePoint base{kPatternBaseStart, kPatternBaseStart};
        for (const CYqObject* o = list.items.First(); o; o = o->Next()) {
            const auto* item = static_cast<const CTravItem*>(o);
            static_cast<const ZvDbEntity*>(item->entity)->CloneTo(made.get());
            base = {std::min(base.x, item->point.x), std::min(base.y, item->point.y)};
        }
        made->Update();
        made->SetBasePoint(base);
        *patternOut = std::move(made);
        return true;
    }
    // The template takes the pattern's own list order, and live entities count here whatever their
    // layer.
    for (ZvDbEntity* e = pattern->FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted())
            static_cast<void>(list.templ.Append(std::make_unique<CTravItem>(e, TravelPoint(*e))));
    if (!geTspOrderInRects(list, rects))
        return false;
    std::vector<uint64_t> order = dbListOrder(*this);
    Regroup(*this, layer, ItemEntities(list.items), nullptr);
    dbFinishOrder(*this, std::move(order));
    return true;
}

bool ZvDbBlock::HasUnsequenced(const ZvDbEntity* after) const
{
    const ZvDbEntity* e = after ? after->NextEntity() : FirstEntity();
    // Without a given entity the first one counts as the start of the chain, so the search begins
    // at the second.
    if (!after && e)
        e = e->NextEntity();
    for (; e; e = e->NextEntity())
        if (!e->IsDeleted() && !(e->flags & kEntFlagSequenced) && !(e->Layer() && !e->Layer()->IsPrintable()))
            return true;
    return false;
}

// Pulls every entity that continues the path up behind the chain and returns the last one. An
// entity without path ends is returned as a chain of its own.
ZvDbEntity* ZvDbBlock::ChainFrom(double tolerance, ZvDbEntity& from)
{
    CGePoint start;
    CGePoint current;
    if (!dbPathEnds(from, start, current))
        return &from;
    ZvDbEntity* chainEnd = &from;
    ZvDbEntity* e = from.NextEntity();
    while (e) {
        ZvDbEntity* following = e->NextEntity();
        const ZvDbLayer* layer = e->Layer();
        const bool skip = e->IsDeleted() || (e->flags & kEntFlagSequenced) || (layer && !layer->IsPrintable()) ||
                          !e->IsVisible();
        CGePoint s;
        CGePoint t;
        bool continues = false;
        if (!skip && dbPathEnds(*e, s, t)) {
            // A matching start is preferred; a matching end needs the reversal hook. The ends are
            // then read again, so that an entity from (20, 0) to (10, 0) joined at (10, 0) leaves
            // the chain at (20, 0).
            if (Near(s, current, tolerance))
                continues = true;
            else if (Near(t, current, tolerance) && dbState().reverseEntity && dbState().reverseEntity(*e))
                continues = dbPathEnds(*e, s, t);
        }
        if (!continues) {
            e = following;
            continue;
        }
        entities.MoveAfter(e, chainEnd);
        e->flags |= kEntFlagSequenced;
        chainEnd = e;
        current = t;
        // The search resumes right behind the chain, so entities passed over earlier get another
        // chance. In A C B, where B follows A and C follows B, C is first skipped, then B is moved
        // up and C is taken.
        e = e->NextEntity();
    }
    return chainEnd;
}

// Adds the distances between centres in list order: (0, 0), (3, 4) and (3, 10) give 5 + 6 = 11.
// Fewer than two live entities on the layer give 0.
double ZvDbBlock::GetJumpsLength(const ZvDbLayer* layer) const
{
    double total = 0.0;
    bool have = false;
    CGePoint last;
    for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (e->IsDeleted() || e->Layer() != layer)
            continue;
        const CGePoint p = TravelPoint(*e);
        if (have)
            total += std::hypot(p.x - last.x, p.y - last.y);
        last = p;
        have = true;
    }
    return total;
}

CGePoint dbPathItemStart(const CYqObject* item)
{
    return ItemStart(item);
}

CGePoint dbPathItemEnd(const CYqObject* item)
{
    return ItemEnd(item);
}
