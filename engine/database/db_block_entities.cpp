// ZvDbBlock: its entity list: lookup (the last open polyline too), counts, clear and purge,
// whole-block move, scale and rotate, and copying the content of another block.
#include "engine/database/db_block.h"

#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"
#include "engine/database/db_state.h"
#include "engine/database/db_layer.h"

#include <algorithm>

namespace {
ZvDbEntity* AsEntity(CYqObject* object)
{
    return static_cast<ZvDbEntity*>(object);
}

// Destroys the entities of the list that the test picks, keeping the order of the others; how
// many went.
template <class Pick> int32_t DeleteEntitiesIf(CYqList& list, Pick pick)
{
    int32_t deleted = 0;
    CYqObject* item = list.First();
    while (item) {
        CYqObject* following = item->Next();
        if (pick(*AsEntity(item))) {
            list.Delete(item);
            ++deleted;
        }
        item = following;
    }
    return deleted;
}

} // namespace

int dbCompareEntitiesBySortKey(const CYqObject* a, const CYqObject* b)
{
    const uint64_t ka = static_cast<const ZvDbEntity*>(a)->SortKey();
    const uint64_t kb = static_cast<const ZvDbEntity*>(b)->SortKey();
    return (ka > kb) - (ka < kb);
}

ZvDbEntity* ZvDbBlock::FirstEntity() const
{
    return AsEntity(entities.First());
}

ZvDbEntity* ZvDbBlock::FindEntityById(uint64_t entityId) const
{
    // A freed entity marks the index to be built again through the freeing hook, so every entity
    // it names is alive; one whose identifier changed since, or that left the block, does the same.
    // An identifier the index does not hold may belong to an entity whose identifier was set after
    // the index was built, so a miss looks again in a fresh index before it answers none.
    bool rebuilt = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (idIndexStale) {
            idIndex.clear();
            for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
                idIndex.try_emplace(e->id, e);
            idIndexStale = false;
            rebuilt = true;
        }
        const auto found = idIndex.find(entityId);
        if (found == idIndex.end()) {
            if (rebuilt)
                return nullptr;
            idIndexStale = true;
            continue;
        }
        ZvDbEntity* e = found->second;
        if (e->id == entityId && entities.Contains(e))
            return e;
        idIndexStale = true;
    }
    return nullptr;
}

ZvDbEntity* ZvDbBlock::ShapeSource() const
{
    if (shapeSourceId == 0)
        return nullptr;
    for (const ZvDbBlock* b = Drawing().Blocks().FirstBlock(); b; b = b->NextBlock())
        if (ZvDbEntity* e = b->FindEntityById(shapeSourceId); e && e->TypeCode() == kEntTypeShape)
            return e;
    return nullptr;
}

void ZvDbBlock::DropFromIdIndex(const ZvDbEntity&)
{
    // Another entity of the same identifier may stand behind the one that goes.
    idIndexStale = true;
}

ZvDbEntity* ZvDbBlock::FindEntityByKey(int32_t key) const
{
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted() && e->Key() == key)
            return e;
    return nullptr;
}

int32_t ZvDbBlock::CountLiveEntities() const
{
    return CountEntities(nullptr);
}

ZvDbEntity* ZvDbBlock::FindLastOpenPolyline() const
{
    const DbEntityClass* polyline = dbFindEntityClass(kEntTypePolyline);
    if (!polyline || !polyline->vertexList)
        return nullptr;
    for (CYqObject* item = entities.Last(); item; item = item->Previous()) {
        ZvDbEntity* e = AsEntity(item);
        if (e->IsDeleted() || e->TypeCode() != kEntTypePolyline)
            continue;
        int32_t count = 0;
        bool closed = false;
        polyline->vertexList(*e, count, closed);
        if (!closed && count >= 2)
            return e;
    }
    return nullptr;
}

uint64_t ZvDbBlock::GetMaxEntityId() const
{
    if (readNotes.whole)
        return readNotes.largestId;
    return entities.GetMaxId();
}

void ZvDbBlock::ClearEntities()
{
    selection.Clear();
    idIndex.clear();
    idIndexStale = true;
    readNotes = DbReadNotes{};
    entities.Clear();
}

int32_t ZvDbBlock::Clear(const ZvDbLayer* layer)
{
    if (!layer) {
        ClearEntities();
        return 0;
    }
    selection.Clear();
    return DeleteEntitiesIf(entities, [layer](const ZvDbEntity& e) { return e.Layer() == layer; });
}

int32_t ZvDbBlock::Purge()
{
    return DeleteEntitiesIf(entities, [](const ZvDbEntity& e) { return e.IsDeleted(); });
}

int32_t ZvDbBlock::CountEntities(const ZvDbLayer* layer) const
{
    int32_t count = 0;
    for (const ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted() && (!layer || e->Layer() == layer))
            ++count;
    return count;
}

void ZvDbBlock::MoveAll(double dx, double dy)
{
    if (dx == 0.0 && dy == 0.0)
        return;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted())
            e->Move({dx, dy});
}

void ZvDbBlock::ScaleAll(const CGePoint& base, double sx, double sy)
{
    if (!(sx > 0.0) || !(sy > 0.0))
        return;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted())
            e->Scale(base, sx, sy);
}

void ZvDbBlock::RotateAll(const CGePoint& base, double angle)
{
    if (angle == 0.0)
        return;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted())
            e->Rotate(base, angle);
}

int32_t ZvDbBlock::DeleteMarked()
{
    return DeleteEntitiesIf(entities, [](const ZvDbEntity& e) { return (e.flags & kEntFlagMarked) != 0; });
}

void ZvDbBlock::UpdateEntities()
{
    DbClassHasMemo updatedLate(kDbClassUpdatedLate);
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (!updatedLate(e->TypeCode()) && LoadPassUpdates(*e))
            e->Update();
    }
}

bool ZvDbBlock::LoadPassUpdates(const ZvDbEntity& entity)
{
    return !entity.IsDeleted() && !(entity.Layer() && !entity.Layer()->IsVisible());
}

bool ZvDbBlock::UpdateHatchesOf(const ZvDbEntity* entity)
{
    if (!entity)
        return false;
    bool any = false;
    uint16_t lastCode = 0;
    const DbEntityClass* lastClass = nullptr;
    for (ZvDbEntity* e = FirstEntity(); e; e = e->NextEntity()) {
        if (e == entity || e->IsDeleted())
            continue;
        if (!lastClass || e->TypeCode() != lastCode) {
            lastCode = e->TypeCode();
            lastClass = dbFindEntityClass(lastCode);
        }
        if (lastClass && lastClass->followReference && lastClass->followReference(*e, *entity))
            any = true;
    }
    return any;
}

int32_t ZvDbBlock::CopyContentFrom(const ZvDbBlock& source)
{
    // Copying a block onto itself would empty it first.
    if (&source == this)
        return 0;
    ClearEntities();
    int32_t copies = 0;
    for (const ZvDbEntity* e = source.FirstEntity(); e; e = e->NextEntity())
        if (!e->IsDeleted() && e->CloneTo(this))
            ++copies;
    basePoint = source.basePoint;
    units = source.units;
    quiet = false;
    return copies;
}
