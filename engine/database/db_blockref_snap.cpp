// ZvDbBlockRef: the hit test through the entities of its block, cell by cell, and object snap:
// the insertion point, or the snap points of the block's entities near the query point, found in
// block coordinates and mapped back.
#include "engine/database/db_blockref.h"

#include "engine/database/db_block.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_kinds.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_rect.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// How deep the reference being asked for a snap now sits.
thread_local int32_t snapDepth = 0;

class SnapDepthGuard {
public:
    SnapDepthGuard() { ++snapDepth; }
    ~SnapDepthGuard() { --snapDepth; }
    SnapDepthGuard(const SnapDepthGuard&) = delete;
    SnapDepthGuard& operator=(const SnapDepthGuard&) = delete;
    bool TooDeep() const { return snapDepth > kBlockRefNestingMax; }
};

// At most this many entities of the block near the query point are asked.
inline constexpr size_t kSnapCandidatesMax = 8;
// A snap answer farther than this is none.
inline constexpr double kSnapFar = 1e14;

// The live, shown entities of the block that the square crosses or holds, in list order.
std::vector<const ZvDbEntity*> EntitiesAt(const ZvDbBlock& block, const CGeRect& square, double step)
{
    std::vector<const ZvDbEntity*> found;
    for (const ZvDbEntity* e = block.FirstEntity(); e && found.size() < kSnapCandidatesMax; e = e->NextEntity())
        if (!e->IsDeleted() && e->IsVisible() && e->HitRect(square, true, false, step))
            found.push_back(e);
    return found;
}

double SnapDistance(const CGePoint& a, const CGePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}


// A list of a filled outline holds the point when its first polygon, of more than two points, does.
bool FilledOutlineHolds(const CYqList& items, const CGePoint& point)
{
    bool marked = false;
    for (const CYqObject* o = items.First(); o && !marked; o = o->Next())
        marked = static_cast<const CItemPline*>(o)->tag == kRegenFilledOutlineMark;
    const auto* first = static_cast<const CItemPline*>(items.First());
    return marked && first && first->Count() > 2 && first->ContainsPoint(point) != kGeOutside;
}
} // namespace

bool ZvDbBlockRef::HitRect(const CGeRect& rect, bool crossing, bool insidePolygons, double step) const
{
    if (ZvDbEntity::HitRect(rect, false, false, step))
        return true;
    const SnapDepthGuard guard;
    if (!crossing || !refBlock || guard.TooDeep())
        return false;
    const CGePoint centre{(rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0};
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < columns; ++j) {
            const CGeXform link = MakeLink(CellPoint(i, j), nullptr);
            for (ZvDbEntity* e = refBlock->FirstEntity(); e; e = e->NextEntity()) {
                if (e->IsDeleted() || !e->IsVisible() || e->TypeCode() == kEntTypeAttrib)
                    continue;
                // TODO: the drawing's first regeneration buffer is tried before the local list
                // once the drawing holds its buffers (texts and hatches fill only the buffer).
                CYqList items;
                e->Regen(items, &link, {.target = nullptr, .step = step});
                for (const CYqObject* o = items.First(); o; o = o->Next())
                    if (dbItemHitsRect(*static_cast<const CItemPline*>(o), rect))
                        return true;
                if (insidePolygons && FilledOutlineHolds(items, centre))
                    return true;
            }
        }
    // The attributes, drawn at the insertion point only.
    if (!HoldsAttribDefs())
        return false;
    const CGeXform link = MakeLink(position, nullptr);
    for (const auto& a : attribs) {
        CYqList items;
        a->Regen(items, &link, {.target = nullptr, .step = step});
        for (const CYqObject* o = items.First(); o; o = o->Next())
            if (dbItemHitsRect(*static_cast<const CItemPline*>(o), rect))
                return true;
    }
    return false;
}

bool ZvDbBlockRef::Osnap(ZvSnapQuery& query) const
{
    if (query.modes & kOsnapInsert) {
        query.resultMode = kOsnapInsert;
        query.resultPoint = position;
        query.resultDistance = SnapDistance(position, query.point);
        return true;
    }
    const SnapDepthGuard guard;
    if (!refBlock || guard.TooDeep())
        return false;
    // The aperture in block units: the larger half-size of the mapped square.
    const double shrink = std::min(std::fabs(scaleX), std::fabs(scaleY));
    const double aperture = shrink > 0.0 ? query.aperture / shrink : query.aperture;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < columns; ++j) {
            const CGeXform link = MakeLink(CellPoint(i, j), nullptr);
            CGePoint mapped = query.point;
            geXformPointInverse(mapped, link);
            const CGeRect square = geRectAroundPoint(mapped, aperture);
            const std::vector<const ZvDbEntity*> near = EntitiesAt(*refBlock, square, query.step);
            if (near.size() >= 2 && (query.modes & kOsnapInter))
                for (size_t a = 0; a < near.size(); ++a)
                    for (size_t b = a + 1; b < near.size(); ++b) {
                        CGePoint meet;
                        if (!geEntIntersectNearest(near[a], near[b], square, meet))
                            continue;
                        geXformPoint(meet, &link);
                        query.resultMode = kOsnapInter;
                        query.resultPoint = meet;
                        query.resultDistance = SnapDistance(meet, query.point);
                        return true;
                    }
            ZvSnapQuery best;
            best.resultDistance = kSnapFar;
            bool answered = false;
            for (const ZvDbEntity* e : near) {
                ZvSnapQuery inner = query;
                inner.point = mapped;
                inner.aperture = aperture;
                inner.pending = nullptr;
                if (query.hasBase)
                    geXformPointInverse(inner.base, link);
                if (e->Osnap(inner) && inner.resultDistance < best.resultDistance) {
                    best = inner;
                    answered = true;
                }
            }
            if (answered) {
                geXformPoint(best.resultPoint, &link);
                query.resultMode = best.resultMode;
                query.resultPoint = best.resultPoint;
                query.resultDistance = best.resultDistance;
                return true;
            }
        }
    return false;
}

bool dbItemHitsRect(const CItemPline& item, const CGeRect& rect)
{
    if (!item.FirstVertex())
        return false;
    CGeRect box;
    gePointListExtents(item.Vertices(), box);
    if (geRectInsideRect(rect, box))
        return true;
    CGeRect common;
    return geRectIntersect(rect, box, common) && item.CrossesRect(rect);
}
