// ZvDbShape: regeneration, which chains open members that meet into paths and fills an all-closed
// shape as one group, and the contour.
#include "engine/entities/ent_shape.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_layer.h"
#include "engine/entities/ent_tolerances.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Draws a shape by walking its members in list order, regenerating each into a work buffer and
// passing the result to the target. Closed members are copied polygon by polygon, while an open
// member with a single polygon goes into a running chain. The chain grows at either end and is
// handed over when it closes, when a member does not fit, before a closed member and after the
// last one. Only the current chain is tried, so member order decides what joins. The contour is
// gathered separately, from the members' own paths.
bool shapePointsMeet(const CGePoint& a, const CGePoint& b)
{
    return entEndsMeet(a, b, kEntJoinDrawn);
}

// The buffer members regenerate into: the drawing's own one unless that is the shape's target,
// then its hit-test one; a scratch buffer without a drawing.
class ShapeMemberBuffer {
public:
    ShapeMemberBuffer(ZvDbDrawing* drawing, const CRegenBuffer& target)
    {
        if (drawing) {
            buffer = &drawing->RegenBuffer();
            // The work buffer must differ from the target, because it is reset for each member and
            // would wipe the polygons already collected there.
            if (buffer == &target)
                buffer = &drawing->HitRegenBuffer();
        } else {
            scratch = std::make_unique<CRegenBuffer>();
            buffer = scratch.get();
        }
        if (!buffer->IsAllocated())
            buffer->Alloc();
    }
    CRegenBuffer& Get() { return *buffer; }

private:
    std::unique_ptr<CRegenBuffer> scratch;
    CRegenBuffer* buffer = nullptr;
};

class ShapeChain {
public:
    explicit ShapeChain(CRegenBuffer& out) : target(out) {}
    bool Empty() const { return points.empty(); }
    // Copies the points, since the span looks into the work buffer that the next member
    // overwrites.
    void Start(std::span<const CGePoint> from) { points.assign(from.begin(), from.end()); }
    // Joins the member's points at whichever end of the chain one of its ends meets, turned
    // round where needed; a point within the tolerance of the chain's end is merged. False, and
    // nothing joined, when no ends meet.
    bool Join(std::span<const CGePoint> from)
    {
        const CGePoint& first = from.front();
        const CGePoint& last = from.back();
        // The chain's end is tried before its start, so a member that meets both is appended and
        // leaves its far end at the chain's start, where IsClosedLoop finds it.
        if (shapePointsMeet(points.back(), first))
            AppendAtEnd(from, false);
        else if (shapePointsMeet(points.back(), last))
            AppendAtEnd(from, true);
        else if (shapePointsMeet(points.front(), last))
            PrependAtStart(from, false);
        else if (shapePointsMeet(points.front(), first))
            PrependAtStart(from, true);
        else
            return false;
        return true;
    }
    // The chain's ends meet: the last point gives way to the first.
    bool IsClosedLoop() const { return points.size() > 2 && shapePointsMeet(points.front(), points.back()); }
    // Hands the chain to the target as one polygon when it has two points or more; empties it.
    bool Flush(uint8_t polygonFlags)
    {
        // A closed polygon needs no repeated start: A, B, C, A goes out as A, B, C.
        if (polygonFlags & kRegenClosed && IsClosedLoop())
            points.pop_back();
        const bool added = points.size() >= 2;
        if (added)
            target.AppendPolygon(points, polygonFlags);
        points.clear();
        return added;
    }

private:
    void AppendAtEnd(std::span<const CGePoint> from, bool reversed)
    {
        const size_t n = from.size();
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& p = reversed ? from[n - 1 - i] : from[i];
            // Skips the shared point and near-duplicates inside the member: chain A, B with member
            // C, B reversed gives A, B, C.
            if (!shapePointsMeet(points.back(), p))
                points.push_back(p);
        }
    }
    // The member runs into the chain's start: its points go before it, in travel order.
    void PrependAtStart(std::span<const CGePoint> from, bool reversed)
    {
        std::vector<CGePoint> head;
        const size_t n = from.size();
        for (size_t i = 0; i < n; ++i) {
            const CGePoint& p = reversed ? from[n - 1 - i] : from[i];
            if (head.empty() || !shapePointsMeet(head.back(), p))
                head.push_back(p);
        }
        // The shared point is already the chain's first: member A, B before chain B, C leaves head
        // A, giving A, B, C.
        if (!head.empty() && shapePointsMeet(head.back(), points.front()))
            head.pop_back();
        points.insert(points.begin(), head.begin(), head.end());
    }

    CRegenBuffer& target;
    std::vector<CGePoint> points;
};

// A member without a layer takes part. One that is left out does not end the chain, so its
// neighbours can still join if their ends meet.
bool shapeMemberTakesPart(const ZvDbEntity& member)
{
    if (member.IsDeleted() || member.IsHidden())
        return false;
    const ZvDbLayer* layer = member.Layer();
    return !layer || layer->IsVisible();
}

} // namespace

void ZvDbShape::Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const
{
    (void)items;
    CRegenBuffer* target = context.target;
    if (!target)
        return;
    RegenChained(*target, xform);
}

ZvDbShape::Chaining ZvDbShape::RegenChained(CRegenBuffer& out, const CGeXform* xform) const
{
    out.Reset();
    Chaining found;
    ShapeChain chain(out);
    ShapeMemberBuffer memberBuffer(GetDrawing(), out);
    CRegenBuffer& work = memberBuffer.Get();
    for (CYqObject* item = members.First(); item; item = item->Next()) {
        auto* member = static_cast<ZvDbEntity*>(item);
        if (!shapeMemberTakesPart(*member))
            continue;
        work.Reset();
        {
            CYqList unused;
            member->Regen(unused, xform, {.target = &work});
        }
        if (work.pointCount == 0)
            continue;
        const std::span<const CGePoint> all(work.points.get(), work.pointCount);
        if (member->IsClosed()) {
            // The pending open chain goes out first, which keeps the polygons in member order and
            // stops later members from joining across the closed one.
            if (chain.Flush(0)) {
                ++found.paths;
                found.allClosed = false;
            }
            for (uint32_t i = 0; i < work.polygonCount; ++i)
                out.AppendPolygon(work.PolygonPoints(i), work.polygonFlags[i]);
            // One closed member counts as one path, however many polygons it produced.
            ++found.paths;
        } else if (work.polygonCount > 1) {
            for (uint32_t i = 0; i < work.polygonCount; ++i)
                out.AppendPolygon(work.PolygonPoints(i), work.polygonFlags[i]);
            ++found.paths;
        } else if (chain.Empty()) {
            chain.Start(all);
        } else if (chain.Join(all)) {
            if (chain.IsClosedLoop() && chain.Flush(kRegenClosed))
                ++found.paths;
        } else {
            // The member meets neither end, so the chain goes out open and a new one starts from
            // this member.
            if (chain.Flush(0))
                ++found.paths;
            chain.Start(all);
            found.allClosed = false;
        }
    }
    if (chain.Flush(0)) {
        ++found.paths;
        found.allClosed = false;
    }
    if (found.allClosed && Filling() && Filling()->fillKind == kFillTypeSolid)
        FillAsOneGroup(out);
    return found;
}

// Overwrites the flags the members brought, so that the first and last marks span the whole
// buffer: of three polygons, 0 gets the first mark and 2 the last; a lone polygon gets both.
void ZvDbShape::FillAsOneGroup(CRegenBuffer& out) const
{
    const uint8_t base = static_cast<uint8_t>(kRegenClosed | (Lineweight() != 0 ? 8 : 0));
    const uint32_t n = out.polygonCount;
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t f = base;
        if (i == 0)
            f |= kRegenFirst;
        if (i + 1 == n)
            f |= kRegenLast;
        out.polygonFlags[i] = f;
    }
}

int32_t ZvDbShape::GetPath(CYqList& items, CYqList* points, const CGeXform* xform)
{
    // Members write to a private list so that only line segments, with their tags, reach the
    // caller; the points list is passed straight through. The result counts successful appends
    // only.
    CYqList work;
    for (CYqObject* item = members.First(); item; item = item->Next())
        static_cast<ZvDbEntity*>(item)->GetPath(work, points, xform);
    int32_t copied = 0;
    for (const CYqObject* item = work.First(); item; item = item->Next()) {
        const auto* segment = dynamic_cast<const CItemLine*>(item);
        if (!segment)
            continue;
        if (items.Append(std::make_unique<CItemLine>(static_cast<const CGeLine&>(*segment), segment->tag)))
            ++copied;
    }
    return copied;
}
