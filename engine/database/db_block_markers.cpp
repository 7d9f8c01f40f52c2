// The markers of a block: adding them on an entity, following its geometry, linking them after
// reading, finding and copying them, and the block's marker section of the drawing file.
#include "engine/database/db_block.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_marker.h"
#include "engine/geometry/ge_itempline.h"

#include <algorithm>
#include <vector>

namespace {
// The entity's first display polyline at full resolution, regenerated into the list; none when it
// yields no polyline.
CItemPline* FirstPolyline(ZvDbEntity& entity, CYqList& items)
{
    entity.RegenPlines(items);
    return dynamic_cast<CItemPline*>(items.First());
}

ZvMarker* MarkerOf(CYqObject* p)
{
    return static_cast<ZvMarker*>(p);
}

bool Written(const ZvMarker& m)
{
    return m.entity && !m.entity->IsDeleted();
}
} // namespace

ZvMarker* ZvDbBlock::AddMarker(ZvDbEntity& entity, const CGePoint& picked)
{
    CYqList items;
    CItemPline* pline = FirstPolyline(entity, items);
    if (!pline)
        return nullptr;
    CGePoint nearest;
    double along = 0.0;
    pline->NearestPoint(picked, &nearest, &along);
    return markers.Append(std::make_unique<ZvMarker>(this, &entity, along, &nearest));
}

ZvMarker* ZvDbBlock::AddMarkerAt(ZvDbEntity& entity, double distance, const CGePoint* position)
{
    return markers.Append(std::make_unique<ZvMarker>(this, &entity, distance, position));
}

void ZvDbBlock::UpdateMarkers(const ZvDbEntity* entity)
{
    if (!entity) {
        for (CYqObject* p = markers.First(); p; p = p->Next()) {
            ZvMarker& m = *MarkerOf(p);
            m.block = this;
            m.entity = nullptr;
            for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
                if (e->id == m.id) {
                    m.entity = e;
                    break;
                }
            }
        }
        return;
    }
    // A grip drag or a preview moves the entity back and forth; its markers follow the final move.
    if (apiState().wndSuppressMarkerUpdate)
        return;
    for (CYqObject* p = markers.First(); p; p = p->Next()) {
        ZvMarker& m = *MarkerOf(p);
        if (m.entity != entity)
            continue;
        CYqList items;
        CItemPline* pline = FirstPolyline(*m.entity, items);
        if (!pline)
            continue;
        pline->CalcLengths();
        // Outside the polyline's length the answer is false, and the point its nearer end.
        CGePoint at;
        pline->PointAtDistance(m.distance, at, nullptr);
        if (pline->FirstVertex()) {
            m.x = at.x;
            m.y = at.y;
        }
    }
}

ZvMarker* ZvDbBlock::FindMarkerInRect(const CGeRect& rect) const
{
    for (CYqObject* p = markers.First(); p; p = p->Next()) {
        ZvMarker* m = MarkerOf(p);
        if (m->x > rect.left && m->x < rect.right && m->y > rect.bottom && m->y < rect.top)
            return m;
    }
    return nullptr;
}

size_t ZvDbBlock::GetEntityMarkers(const ZvDbEntity& entity, std::span<ZvMarker> out) const
{
    const size_t room = std::min(out.size(), kMarkCopyMax);
    size_t count = 0;
    for (CYqObject* p = markers.First(); p && count < room; p = p->Next()) {
        const ZvMarker& m = *MarkerOf(p);
        if (m.entity == &entity)
            out[count++].CopyFrom(m);
    }
    return count;
}

void ZvDbBlock::DropEntityMarkers(const ZvDbEntity& entity)
{
    for (CYqObject* p = markers.First(); p;) {
        CYqObject* following = p->Next();
        if (MarkerOf(p)->entity == &entity)
            markers.Delete(p);
        p = following;
    }
}

// Every marker of a live entity is written, also on a hidden entity or a layer that is off, so
// that a save and reload keeps it; a marker whose entity was not found has nothing to point at.
bool ZvDbBlock::SaveMarkers(CYqStream& stream) const
{
    int32_t count = 0;
    for (CYqObject* p = markers.First(); p; p = p->Next())
        count += Written(*MarkerOf(p)) ? 1 : 0;
    stream.WriteI32(count);
    for (CYqObject* p = markers.First(); p && !stream.Error(); p = p->Next()) {
        const ZvMarker& m = *MarkerOf(p);
        if (Written(m))
            m.Save(stream);
    }
    return !stream.Error();
}

bool ZvDbBlock::SaveMarkerStates(CYqStream& stream) const
{
    stream.WriteU32(static_cast<uint32_t>(markers.Count()));
    for (CYqObject* p = markers.First(); p && !stream.Error(); p = p->Next())
        MarkerOf(p)->Save(stream);
    return !stream.Error();
}

bool ZvDbBlock::PutMarkerStates(CYqStream& stream)
{
    if (stream.ReadU32() != static_cast<uint32_t>(markers.Count()) || stream.Error())
        return false;
    // All read before any is changed: a state that fails part way changes nothing.
    std::vector<ZvMarker> read(static_cast<size_t>(markers.Count()));
    for (ZvMarker& m : read)
        if (!m.Load(stream))
            return false;
    size_t i = 0;
    for (CYqObject* p = markers.First(); p; p = p->Next()) {
        ZvMarker& m = *MarkerOf(p);
        const ZvMarker& state = read[i++];
        ZvDbEntity* const onEntity = m.entity && m.entity->id == state.id ? m.entity : FindEntityById(state.id);
        m.CopyFrom(state);
        m.block = this;
        m.entity = onEntity;
    }
    return true;
}

// The count is only an upper bound: each record takes bytes of the stream, and reading stops at
// the first failure.
bool ZvDbBlock::LoadMarkers(CYqStream& stream)
{
    markers.Clear();
    const uint32_t count = stream.ReadU32();
    for (uint32_t i = 0; i < count && !stream.Error(); ++i) {
        ZvMarker* m = markers.Append(std::make_unique<ZvMarker>(this, nullptr, 0.0));
        if (!m || !m->Load(stream))
            return false;
    }
    return !stream.Error();
}
