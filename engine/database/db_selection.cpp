// ZvDbSelection: selecting and deselecting entities, building the grips of the selection, the
// point-entity lookup and letting go of freed entities.
#include "engine/database/db_selection.h"

#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_grip.h"
#include "engine/geometry/ge_rect.h"

#include <array>
#include <cmath>
#include <memory>

ZvEntPtr::ZvEntPtr(ZvDbEntity& ent) : CYqObject(ent.id, 0, 0), entity(&ent) {}

ZvGrip* ZvDbSelection::FirstGrip() const
{
    return static_cast<ZvGrip*>(grips.First());
}

bool ZvDbSelection::Contains(const ZvDbEntity& entity) const
{
    for (const ZvEntPtr* node = FirstNode(); node; node = node->NextNode())
        if (node->entity == &entity)
            return true;
    return false;
}

std::vector<uint64_t> ZvDbSelection::EntityIds() const
{
    std::vector<uint64_t> ids;
    ids.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (const ZvEntPtr* node = FirstNode(); node; node = node->NextNode())
        if (node->entity)
            ids.push_back(node->entity->id);
    return ids;
}

void ZvDbSelection::Clear()
{
    for (ZvEntPtr* node = FirstNode(); node; node = node->NextNode())
        node->entity->flags &= ~(kEntFlagSelected | kEntFlagWork1);
    entities.Clear();
    walk = nullptr;
    grips.Clear();
    count = 0;
    gripCount = 0;
    wholeMode = false;
}

bool ZvDbSelection::SetEntity(ZvDbEntity& entity, bool on)
{
    // A node of this set must only point at an entity of this block: the block's entities are
    // the ones whose freeing takes their nodes along.
    if (entity.Block() != &block)
        return false;
    if (on) {
        if (entity.IsSelected())
            return false;
        static_cast<void>(entities.Append(std::make_unique<ZvEntPtr>(entity)));
        walk = nullptr;
        entity.flags |= kEntFlagSelected;
        ++count;
        return true;
    }
    if (!entity.IsSelected())
        return false;
    // Every node of the entity goes, also duplicates left by an entity that lost its flag while
    // selected; the count follows the nodes.
    for (ZvEntPtr* node = FirstNode(); node;) {
        ZvEntPtr* following = node->NextNode();
        if (node->entity == &entity || (entity.id != 0 && node->id == entity.id)) {
            entities.Delete(node);
            --count;
        }
        node = following;
    }
    walk = nullptr;
    entity.flags &= ~kEntFlagSelected;
    return true;
}

void ZvDbSelection::DropGrips()
{
    grips.Clear();
    gripCount = 0;
}

void ZvDbSelection::UpdateGrips(bool whole)
{
    DropGrips();
    if (!block.Drawing().settings.gripsEnabled)
        return;
    if (whole)
        wholeMode = true;
    if (wholeMode)
        BuildWholeGrips();
    else
        BuildEntityGrips();
}

void ZvDbSelection::BuildWholeGrips()
{
    // Without a selection there is nothing to place handles around.
    if (count == 0)
        return;
    CGeRect ext;
    block.GetSelExtents(ext);
    const CGePoint centre{(ext.left + ext.right) / 2.0, (ext.bottom + ext.top) / 2.0};
    std::array<CGePoint, 8> handles;
    geRectHandlePoints(ext, handles);
    for (int32_t i = 0; i < kWholeSelGrips; ++i) {
        auto grip = std::make_unique<ZvGrip>();
        if (i == 0)
            grip->Init(nullptr, i, centre, kGripPoint);
        else if (i == 1)
            grip->Init(nullptr, i, centre, kGripCenRot);
        else
            grip->Init(nullptr, i, handles[static_cast<size_t>(i - 2)], kGripPoint);
        if (grips.Append(std::move(grip)))
            ++gripCount;
    }
}

void ZvDbSelection::BuildEntityGrips()
{
    if (count > block.Drawing().settings.gripsLimit)
        return;
    for (const ZvEntPtr* node = FirstNode(); node; node = node->NextNode()) {
        ZvDbEntity* entity = node->entity;
        for (int32_t n = 0; n < kGripsPerEntityMax; ++n) {
            ZvGrip filled;
            if (!entity->GetGrip(n, filled))
                break;
            auto grip = std::make_unique<ZvGrip>();
            grip->InitFrom(filled, n);
            grip->entity = entity;
            grip->locked = entity->IsLocked();
            if (grips.Append(std::move(grip)))
                ++gripCount;
        }
    }
}

ZvDbEntity* ZvDbSelection::FindPointNear(const CGePoint& point, double tolerance) const
{
    for (const ZvEntPtr* node = FirstNode(); node; node = node->NextNode()) {
        const ZvDbEntity* entity = node->entity;
        if (entity->TypeCode() != kEntTypePoint)
            continue;
        // A point entity's grip 0 is its position.
        ZvGrip at;
        if (!entity->GetGrip(0, at))
            continue;
        if (std::fabs(at.position.x - point.x) <= tolerance && std::fabs(at.position.y - point.y) <= tolerance)
            return node->entity;
    }
    return nullptr;
}

void ZvDbSelection::DeleteGripsOf(const ZvDbEntity& entity)
{
    for (ZvGrip* grip = FirstGrip(); grip;) {
        ZvGrip* following = grip->NextGrip();
        if (grip->entity == &entity) {
            grips.Delete(grip);
            --gripCount;
        }
        grip = following;
    }
}

void ZvDbSelection::DropEntity(const ZvDbEntity& entity)
{
    // The pointer decides: a freed entity may already have given up its identifier (entities
    // are freed with identifier 0), and another node with the same identifier would name an
    // entity that is still alive.
    for (ZvEntPtr* node = FirstNode(); node;) {
        ZvEntPtr* following = node->NextNode();
        if (node->entity == &entity) {
            entities.Delete(node);
            --count;
            walk = nullptr;
        }
        node = following;
    }
    DeleteGripsOf(entity);
}

ZvDbEntity* ZvDbSelection::WalkFirst()
{
    walk = FirstNode();
    return walk ? walk->entity : nullptr;
}

ZvDbEntity* ZvDbSelection::WalkNext()
{
    if (walk)
        walk = walk->NextNode();
    return walk ? walk->entity : nullptr;
}
